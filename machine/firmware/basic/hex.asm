* Hexadecimal constants (&H1F): read by the tokeniser into HEXTOK and a packed
* value, listed back by LIST, and read the same way by VAL and INPUT.
* Self-contained, so that BASIC 14K can place it in the room its boot leaves
* below the keyboard wait.

* Takes X = the text just past a '&'. Returns C = 1 when an H and hexadecimal
* digits follow (&H1F, &hff, up to FFFF): HEXTOK and the packed value emitted,
* MSRC past the digits; C = 0 otherwise, nothing done. More than 16 bits
* overflow. Destroys A, B, X, T0 and T1.
HEXCON: BSR     HEXNUM
        BCC     HX_NO
        STX     MSRC
        LDAA    #HEXTOK
        LBSR    EMIT
        LDX     MDST
        CPX     CRLIM
        BHS     HX_FULL
        LDD     T0
        LBSR    FFLOATU
        LDX     MDST
        LBSR    FSTORE
        LDAB    #FSIZE
        ABX
        STX     MDST
        SEC
        RTS
HX_NO:  CLC
        RTS
HX_FULL:
        LBRA    EM_FULL

* Takes X = the text just past a '&'. Returns C = 1, T0 = the value and X past
* the digits when an H (either case) and hexadecimal digits follow; C = 0
* otherwise. More than 16 bits overflow. Destroys A, B and T1.
HEXNUM: LDAA    0,X
        LBSR    UPCASE
        CMPA    #'H'
        BNE     HX_NO
        INX
        LDAA    0,X
        BSR     HEXDIG
        BCC     HX_NO
        LDD     #0
        STD     T0
HX_LP:  LDAA    0,X
        BSR     HEXDIG
        BCC     HX_END
        STAA    T1
        LDAA    T0
        ANDA    #$F0
        BNE     HX_OVF
        LDD     T0
        ASLD
        ASLD
        ASLD
        ASLD
        ORAB    T1
        STD     T0
        INX
        BRA     HX_LP
HX_END: SEC
        RTS
HX_OVF: LDAB    #ERR_OVERFLOW
        LBRA    BASIC_ERROR

* FIN that also reads &H text as the constant reads it, for VAL and INPUT.
* Takes X = text. Returns FAC, C = 1 when there is no number (FAC = 0), X past
* the number. Destroys A, B, T0, T1 and what FIN destroys.
HEXFIN: LDAA    0,X
        CMPA    #'&'
        BNE     HF_DEC
        PSHX
        INX
        BSR     HEXNUM
        BCC     HF_NOT
        INS
        INS
        PSHX
        LDD     T0
        LBSR    FFLOATU
        PULX
        CLC
        RTS
HF_NOT: PULX
HF_DEC: LBRA    FIN

* Takes A. Returns C = 1 and A = 0-15 for a hexadecimal digit of either case,
* else C = 0. Destroys nothing else.
HEXDIG: LBSR    UPCASE
        SUBA    #'0'
        BCS     HD_NO
        CMPA    #9
        BLS     HD_YES
        SUBA    #'A'-'0'
        BCS     HD_NO
        CMPA    #5
        BHI     HD_NO
        ADDA    #10
HD_YES: SEC
        RTS
HD_NO:  CLC
        RTS

* (LIST) X past HEXTOK: &H and the constant's digits, without leading
* zeros; back to LL_LP past the value (T3 = X, kept by LIST).
LL_HEX: LBSR    FLOAD
        LBSR    FFIXU
        STD     T0
        LDAA    #'&'
        LBSR    PUTCH
        LDAA    #'H'
        LBSR    PUTCH
        LDAB    #4
        STAB    T1              ; digits left
        CLR     T1+1            ; a digit printed
LH_LP:  LDAA    T0
        LSRA
        LSRA
        LSRA
        LSRA
        LDAB    #4
LH_SH:  ASL     T0+1
        ROL     T0
        DECB
        BNE     LH_SH
        TSTA
        BNE     LH_PUT
        TST     T1+1
        BNE     LH_PUT
        LDAB    T1
        CMPB    #1              ; the last digit is always printed
        BNE     LH_NEXT
LH_PUT: INC     T1+1
        ADDA    #'0'
        CMPA    #'9'
        BLS     LH_OUT
        ADDA    #'A'-'9'-1
LH_OUT: LBSR    PUTCH
LH_NEXT:
        DEC     T1
        BNE     LH_LP
        LDAA    #'0'
        STAA    LASTCH
        LDX     T3
        LDAB    #FSIZE
        ABX
        LBRA    LL_LP
