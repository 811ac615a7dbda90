* Typed lines: the tokeniser, program line insertion and deletion, the line
* search, block moves, NEW and CLEAR.

*---------------------------------------------------------------- tokeniser

* Takes X = a typed line. Tokenises it into KBUF+4. Returns T5 = its length
* with the ending $00, two more $00 after it (the end link of a direct line);
* a line that does not fit is refused (LIGNE TROP LONGUE). Destroys A, B, X,
* T0-T4, MSRC, MDST and the tokeniser's flags.
CRUNCH: STX     MSRC
        LDX     #KBUF+4
        STX     MDST
        CLR     CRMODE
        CLR     INNAME
        CLR     LNCTX
CR_LP:  LDX     MSRC
        LDAA    0,X
        LBEQ    CR_END
        INX
        CMPA    #'"'
        LBEQ    CR_QUOTE
        TST     CRMODE
        LBNE    CR_DATA
        CMPA    #' '
        LBEQ    CR_SKIP
        CMPA    #$C1            ; the keyboard's lower case letters
        BLO     CR_UP
        CMPA    #$DA
        BHI     CR_UP
        SUBA    #$80
CR_UP:  CMPA    #'?'
        BNE     CR_NQ
        STX     MSRC
        LDAA    #TK_PRINT
        LBRA    CR_TOK
CR_NQ:
        IF      FEAT_EXTRA
        CMPA    #'&'
        BNE     CR_NAMP
        LBSR    HEXCON
        BCC     CR_NHEX
        CLR     INNAME
        CLR     LNCTX
        LBRA    CR_LP
CR_NHEX:
        LDAA    #'&'
        ENDIF
CR_NAMP:
        LBSR    ISDIG
        BCC     CR_NDIG
        TST     INNAME
        BNE     CR_CHAR         ; a digit inside a variable name
        LBRA    CR_NUM
CR_NDIG:
        CMPA    #'.'
        LBEQ    CR_NUM
        LDAB    0,X             ; the reversed relations =< => ><
        CMPA    #'='
        BNE     CR_NREL
        LDAA    #TK_LE
        CMPB    #'<'
        BEQ     CR_REL
        LDAA    #TK_GE
        CMPB    #'>'
        BEQ     CR_REL
        BRA     CR_KW
CR_NREL:
        CMPA    #'>'
        BNE     CR_KW
        LDAA    #TK_NE
        CMPB    #'<'
        BNE     CR_KW
CR_REL: INX
        STX     MSRC
        LBRA    CR_TOK
CR_KW:  LBSR    KWMATCH
        BCS     CR_TOK
        LDX     MSRC
        LDAA    0,X
        INX
        CMPA    #$C1            ; the keyboard's lower case letters
        BLO     CR_UP2
        CMPA    #$DA
        BHI     CR_UP2
        SUBA    #$80
CR_UP2: CLR     INNAME
        LBSR    ISLET
        BCC     CR_CHAR
        INC     INNAME
CR_CHAR:
        STX     MSRC
        LBSR    EMIT
        CMPA    #','            ; a list of line numbers or a LIST range goes on
        BEQ     CR_KEEP
        CMPA    #'-'
        BEQ     CR_KEEP
        CMPA    #'#'
        BEQ     CR_KEEP
        CLR     LNCTX
CR_KEEP:
        LBRA    CR_LP
CR_SKIP:
        STX     MSRC
        LBRA    CR_LP
CR_DATA:
        CMPA    #':'
        BNE     CR_CHAR
        CLR     CRMODE
        BRA     CR_CHAR
CR_TOK: CLR     INNAME
        BSR     EMIT
        CLR     LNCTX           ; line numbers follow these keywords
        CMPA    #TK_GOTO
        BEQ     CR_LN
        CMPA    #TK_GOSUB
        BEQ     CR_LN
        CMPA    #TK_THEN
        BEQ     CR_LN
        CMPA    #TK_RUN
        BEQ     CR_LN
        CMPA    #TK_LIST
        BEQ     CR_LN
        CMPA    #TK_AUTO
        BEQ     CR_LN
        CMPA    #TK_RENUM
        BNE     CR_NLN
CR_LN:  INC     LNCTX
CR_NLN:
        CMPA    #TK_DATA
        BNE     CR_NDATA
        INC     CRMODE
CR_NDATA:
        CMPA    #TK_REM
        LBNE    CR_LP
CR_REM: LDX     MSRC            ; the rest of the line as typed
        LDAA    0,X
        BEQ     CR_END
        INX
        STX     MSRC
        BSR     EMIT
        BRA     CR_REM
CR_QUOTE:
        STX     MSRC
        BSR     EMIT
        CLR     INNAME
CR_Q1:  LDX     MSRC
        LDAA    0,X
        BEQ     CR_END
        INX
        STX     MSRC
        BSR     EMIT
        CMPA    #'"'
        BNE     CR_Q1
        LBRA    CR_LP
CR_END: CLRA
        BSR     EMIT
        LDD     MDST
        SUBD    #KBUF+4
        STD     T5
        CLRA
        BSR     EMIT
        BSR     EMIT
        RTS

* Takes A: the next byte of the tokenised line at MDST. Returns A kept, MDST
* advanced. Destroys X.
EMIT:   LDX     MDST
        CPX     #KBUF+KBUFMAX
        BHS     EM_FULL
        STAA    0,X
        INX
        STX     MDST
        RTS
EM_FULL:
        LDAB    #ERR_LONGLINE
        LBRA    BASIC_ERROR

* A number at MSRC: where a line number is expected, INTTOK and the value
* for plain digits up to 65535; otherwise NUMTOK and the packed value, which
* an expression loads without converting.
CR_NUM: LBSR    SQZNUM
        TST     LNCTX
        BEQ     CN_FLT
        LDX     MSRC
        LDD     #0
        STD     T0
CN_LP:  LDAA    0,X
        LBSR    ISDIG
        BCC     CN_END
        SUBA    #'0'
        STAA    T1
        LDD     T0
        ASLD
        BCS     CN_FLT
        STD     T2
        ASLD
        BCS     CN_FLT
        ASLD
        BCS     CN_FLT
        ADDD    T2
        BCS     CN_FLT
        ADDB    T1
        ADCA    #0
        BCS     CN_FLT
        STD     T0
        INX
        BRA     CN_LP
CN_END: CMPA    #'.'
        BEQ     CN_FLT
        CMPA    #'E'
        BEQ     CN_FLT
        CMPA    #'e'
        BEQ     CN_FLT
        STX     MSRC
        LDAA    #INTTOK
        BSR     EMIT
        LDAA    T0
        BSR     EMIT
        LDAA    T0+1
        BSR     EMIT
        CLRA                    ; no line found yet
        BSR     EMIT
        BSR     EMIT
        LBRA    CR_LP
CN_FLT: LDX     MSRC
        LBSR    FIN
        BCS     CN_DOT
        STX     MSRC
        LDAA    #NUMTOK
        BSR     EMIT
        LDX     MDST
        CPX     #KBUF+KBUFMAX-FSIZE
        BHS     EM_FULL
        LBSR    FSTORE
        LDX     MDST
        LDAB    #FSIZE
        ABX
        STX     MDST
        LBRA    CR_LP
CN_DOT: LDX     MSRC            ; a '.' that starts no number
        LDAA    0,X
        INX
        LBRA    CR_CHAR

* Spaces between the digits of a number are dropped, as the BASICs of the
* time did ("1 000" is 1000, "GOTO 1 00" goes to 100): the number's
* characters move right over its spaces and MSRC moves to the first of them.
* Spaces after the number, before anything but a digit or '.', stay outside.
SQZNUM: LDX     MSRC
SQ_IN:  INX                     ; past a digit or '.'
SQ_LP:  LDAA    0,X
        CMPA    #'.'
        BEQ     SQ_IN
        LBSR    ISDIG
        BCS     SQ_IN
        CMPA    #' '
        BNE     SQ_END
        STX     T0              ; the first space of a run
SQ_SP:  INX
        LDAA    0,X
        CMPA    #' '
        BEQ     SQ_SP
        CMPA    #'.'
        BEQ     SQ_IN
        LBSR    ISDIG
        BCS     SQ_IN
        LDX     T0              ; the run ends the number
SQ_END: STX     T0              ; reading, downwards from the end
        STX     T2              ; writing, downwards from the end
SQ_CP:  LDX     T0
        CPX     MSRC
        BEQ     SQ_DONE
        DEX
        STX     T0
        LDAA    0,X
        CMPA    #' '
        BEQ     SQ_CP
        LDX     T2
        DEX
        STAA    0,X
        STX     T2
        BRA     SQ_CP
SQ_DONE:
        LDX     T2
        STX     MSRC
        RTS

* The keyword at MSRC: C = 1, A = its token and MSRC past it; C = 0 if none.
KWMATCH:
        LDX     #KWTAB
        STX     T3
        LDAA    #$80
        STAA    T4
KM_KW:  LDX     T3
        LDAA    0,X
        BEQ     KM_NONE
        LDD     MSRC
        STD     T2
KM_CH:  LDX     T3
        LDAA    0,X
        STAA    T4+1
        ANDA    #$7F
        LDX     T2
        LDAB    0,X
        INX
        STX     T2
        CMPB    #$C1            ; lower case matches too
        BLO     KM_CMP
        CMPB    #$DA
        BHI     KM_CMP
        SUBB    #$80
KM_CMP: CBA
        BNE     KM_FAIL
        LDX     T3
        INX
        STX     T3
        TST     T4+1
        BPL     KM_CH
        LDD     T2
        STD     MSRC
        LDAA    T4
        SEC
        RTS
KM_FAIL:
        LDX     T3
KM_SKIP:
        LDAA    0,X
        INX
        TSTA
        BPL     KM_SKIP
        STX     T3
        INC     T4
        BRA     KM_KW
KM_NONE:
        CLC
        RTS

*---------------------------------------------------------------- line editing

* Takes X = a typed line that starts with its number. Returns to MAINLP with
* the line replaced, inserted or deleted (number alone), the variables
* cleared; a line that does not fit is refused. Destroys everything.
EDITLN: LDD     #0
        STD     LINNUM
EL_DIG: LDAA    0,X
        LBSR    ISDIG
        BCC     EL_NUM
        SUBA    #'0'
        STAA    T1
        LDD     LINNUM
        ASLD
        BCS     EL_BAD
        STD     T2
        ASLD
        BCS     EL_BAD
        ASLD
        BCS     EL_BAD
        ADDD    T2
        BCS     EL_BAD
        ADDB    T1
        ADCA    #0
        BCS     EL_BAD
        STD     LINNUM
        INX
        BRA     EL_DIG
EL_BAD: LBRA    SYNERR
EL_NUM: LDD     LINNUM
        SUBD    #64000
        BHS     EL_BAD
        LBSR    CRUNCH
        LDD     LINNUM
        LBSR    FINDLN
        STX     T0              ; where the line is or goes
        BCC     EL_INS
        LDD     0,X             ; delete the old line
        SUBD    T0
        STD     T1              ; its size
        LDD     0,X
        STD     MSRC
        LDD     VARTAB
        SUBD    MSRC
        STD     MCNT
        LDD     T0
        STD     MDST
        LBSR    MOVEDN
        LDD     VARTAB
        SUBD    T1
        STD     VARTAB
        LDX     #TXTTAB
WD_LP:  LDD     0,X
        BEQ     EL_INS
        SUBD    T0
        BLS     WD_NX
        LDD     0,X
        SUBD    T1
        STD     0,X
WD_NX:  LDX     0,X
        BRA     WD_LP
EL_INS: LDD     T5
        SUBD    #1
        BLS     EL_DONE         ; nothing after the number: deleted only
        LDD     T5
        ADDD    #4
        STD     T1              ; size of the new line
        ADDD    VARTAB
        BCS     EL_FULL
        ADDD    #32
        BCS     EL_FULL
        SUBD    MEMSIZ
        BHI     EL_FULL
        LDD     VARTAB          ; open the gap
        STD     MSRC
        ADDD    T1
        STD     MDST
        LDD     VARTAB
        SUBD    T0
        STD     MCNT
        LBSR    MOVEUP
        LDD     VARTAB
        ADDD    T1
        STD     VARTAB
        LDX     #TXTTAB         ; links past the gap move up
WI_LP:  CPX     T0
        BNE     WI_1
        LDD     T0
        ADDD    T1
        STD     T2
        LDX     T2
WI_1:   LDD     0,X
        BEQ     WI_DONE
        SUBD    T0
        BLS     WI_2
        LDD     0,X
        ADDD    T1
        STD     0,X
WI_2:   LDX     0,X
        BRA     WI_LP
WI_DONE:
        LDX     T0              ; the new line
        LDD     T0
        ADDD    T1
        STD     0,X
        LDD     LINNUM
        STD     2,X
        INX
        INX
        INX
        INX
        STX     MDST
        LDX     #KBUF+4
        STX     MSRC
        LDD     T5
        STD     MCNT
        LBSR    MOVEDN
EL_DONE:
        INC     PDIRTY
        LBSR    CLEARV
        LBRA    MAINLP
EL_FULL:
        LBSR    CLEARV
        LBRA    ERRMEM

* D = a line number: X = the first line at or after it (or the end of the
* program), C = 1 when it is that line. FINDFR searches from the line at X.
FINDLN: LDX     #TXTTAB
FINDFR: STD     T4
FL_LP:  LDD     0,X
        BEQ     FL_NO
        LDD     2,X
        SUBD    T4
        BHS     FL_GE
        LDX     0,X
        BRA     FL_LP
FL_GE:  BNE     FL_NO
        SEC
        RTS
FL_NO:  CLC
        RTS

* MCNT bytes from MSRC to MDST, upward copy order (MDST below MSRC or apart).
MOVEDN: LDD     MCNT
        BEQ     MV_DONE
MD_LP:  LDX     MSRC
        LDAA    0,X
        INX
        STX     MSRC
        LDX     MDST
        STAA    0,X
        INX
        STX     MDST
        LDD     MCNT
        SUBD    #1
        STD     MCNT
        BNE     MD_LP
MV_DONE:
        RTS

* MCNT bytes ending at MSRC (exclusive) to the block ending at MDST, copied
* from the top down (MDST above MSRC).
MOVEUP: LDD     MCNT
        BEQ     MV_DONE
MU_LP:  LDX     MSRC
        DEX
        LDAA    0,X
        STX     MSRC
        LDX     MDST
        DEX
        STAA    0,X
        STX     MDST
        LDD     MCNT
        SUBD    #1
        STD     MCNT
        BNE     MU_LP
        RTS

*---------------------------------------------------------------- NEW, CLEAR

DONEW:  LDX     #TXTTAB
        CLR     0,X
        CLR     1,X
        INX
        INX
        STX     VARTAB

* Variables, arrays, strings, FOR and GOSUB frames and the READ position
* forgotten; nothing can be continued.
CLEARV: LDX     VARTAB
        STX     ARYTAB
        STX     STREND
        LDX     MEMSIZ
        STX     FRETOP
        LDX     #FASTVAR
CV_LP:  CLR     0,X
        INX
        CPX     #FASTVAR+130
        BNE     CV_LP
        LDX     #CSTOP
        STX     CSP
        LDX     #TDSTK
        STX     TDP
        LDX     #0
        STX     OLDTXT
RESTOR: LDX     #0
        STX     DATPTR
        LDX     #TXTTAB
        STX     DATLP
        RTS
