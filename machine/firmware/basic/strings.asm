* Strings: temporary descriptors, allocation from the top of memory down,
* the garbage collector, concatenation, comparison, assignment and the
* string functions.
*
* Every string value in an expression is a temporary descriptor (length,
* address) in TDSTK, so the collector sees it and moves it with the rest.
* Allocation comes first and the operands are read from their descriptors
* only afterwards; assignments copy into fresh space (a literal in a program
* line is pointed at instead), so a string in the string space has exactly
* one owner besides the temporaries that copy its descriptor.

* A = length, X = address: a new temporary, SDSC = it, VALTYP = string.
PUSHTD: PSHX
        LDX     TDP
        CPX     #TDEND
        BHS     PT_FULL
        STAA    0,X
        PULA
        STAA    1,X
        PULA
        STAA    2,X
        STX     SDSC
        INX
        INX
        INX
        STX     TDP
        LDAA    #$FF
        STAA    VALTYP
        RTS
PT_FULL:
        JMP     ERRCPLX

* X = a descriptor: released if it is the newest temporary. X kept.
FRETMP: STX     SAT
        LDD     SAT
        ADDD    #3
        SUBD    TDP
        BNE     FT_KEEP
        LDX     SAT
        STX     TDP
FT_KEEP:
        LDX     SAT
        RTS

* A string literal after its opening quote (the closing one may be missing
* at the end of a line).
STRLIT: LDX     TXTPTR
        STX     T0
        CLRB
SL_LP:  LDAA    0,X
        BEQ     SL_END
        INX
        CMPA    #'"'
        BEQ     SL_END
        INCB
        BRA     SL_LP
SL_END: STX     TXTPTR
        TBA
        LDX     T0
        BRA     PUSHTD

* B = length (1-255): X = fresh space for it.
STRALLOC:
        STAB    SALEN
        BSR     SA_TRY
        BCC     SA_OK
        JSR     GC
        BSR     SA_TRY
        BCC     SA_OK
        LDAB    #ERR_STRSPACE
        JMP     BASIC_ERROR
SA_TRY: LDAB    SALEN
        CLRA
        STD     SAT
        LDD     FRETOP
        SUBD    SAT
        BCS     SA_NO
        SUBD    STREND
        BCS     SA_NO
        ADDD    STREND
        STD     FRETOP
        STD     SAT
        LDX     SAT
        CLC
SA_OK:  RTS
SA_NO:  SEC
        RTS

*---------------------------------------------------------------- collector

* Moves every live string to the top of the string space, highest first.
* Strings below FRETOP (literals in the program, the line buffers) stay.
GC:     LDD     MEMSIZ
        STD     GCTOP
        STD     GCLIM
GC_LP:  LDD     #0
        STD     GCBEST
        CLR     GCMODE
        BSR     WALK
        LDD     GCBEST
        BEQ     GC_DONE
        LDAB    GCLEN
        CLRA
        STD     MCNT
        ADDD    GCBEST
        STD     MSRC
        LDD     GCTOP
        STD     MDST
        SUBD    MCNT
        STD     GCNEW
        STD     GCTOP
        JSR     MOVEUP
        INC     GCMODE
        BSR     WALK
        LDD     GCBEST
        STD     GCLIM
        BRA     GC_LP
GC_DONE:
        LDD     GCTOP
        STD     FRETOP
        RTS

* Calls GC_ONE for every descriptor: string variables, string arrays,
* temporaries.
WALK:   LDX     VARTAB
WK_V:   CPX     ARYTAB
        BEQ     WK_A0
        TST     1,X
        BPL     WK_VN
        TST     0,X
        BMI     WK_VN           ; a function
        INX
        INX
        BSR     GC_ONE
        DEX
        DEX
WK_VN:  LDAB    #7
        ABX
        BRA     WK_V
WK_A0:  LDX     ARYTAB
WK_A:   CPX     STREND
        BEQ     WK_T
        STX     GCT0
        LDD     2,X
        ADDD    GCT0
        STD     GCT1
        TST     1,X
        BPL     WK_AN
        TST     0,X
        BMI     WK_AN
        LDAB    4,X
        ASLB
        ADDB    #5
        ABX
WK_AE:  CPX     GCT1
        BEQ     WK_AN
        BSR     GC_ONE
        INX
        INX
        INX
        BRA     WK_AE
WK_AN:  LDX     GCT1
        BRA     WK_A
WK_T:   LDX     #TDSTK
WK_TL:  CPX     TDP
        BEQ     WK_DONE
        BSR     GC_ONE
        INX
        INX
        INX
        BRA     WK_TL
WK_DONE:
        RTS

* X = a descriptor. Mode 0: the highest string below GCLIM in the string
* space so far is noted. Mode 1: a descriptor of that string is moved on.
GC_ONE: TST     0,X
        BEQ     GO_DONE
        TST     GCMODE
        BNE     GO_MOVE
        LDD     1,X
        SUBD    FRETOP
        BLO     GO_DONE
        LDD     1,X
        SUBD    GCLIM
        BHS     GO_DONE
        LDD     1,X
        SUBD    GCBEST
        BLS     GO_DONE
        LDD     1,X
        STD     GCBEST
        LDAB    0,X
        STAB    GCLEN
GO_DONE:
        RTS
GO_MOVE:
        LDD     1,X
        SUBD    GCBEST
        BNE     GO_DONE
        LDD     GCNEW
        STD     1,X
        RTS

*---------------------------------------------------------------- operations

* X = left descriptor, SDSC = right: SDSC = the joined string.
CONCAT: STX     CL
        LDD     SDSC
        STD     CR
        LDAA    0,X
        LDX     CR
        ADDA    0,X
        BCS     CC_LONG
        STAA    CLEN
        BEQ     CC_EMPTY
        TAB
        JSR     STRALLOC
        STX     CDST
        LDX     CL
        BSR     APPEND
        LDX     CR
        BSR     APPEND
CC_EMPTY:
        LDX     CR
        JSR     FRETMP
        LDX     CL
        JSR     FRETMP
        LDD     CDST
        SUBB    CLEN
        SBCA    #0
        STD     SAT
        LDX     SAT
        LDAA    CLEN
        JMP     PUSHTD
CC_LONG:
        LDAB    #ERR_STRLONG
        JMP     BASIC_ERROR

* The string of descriptor X copied to CDST, CDST moved past it.
APPEND: LDAB    0,X
        BEQ     AP_DONE
        CLRA
        STD     MCNT
        LDD     1,X
        STD     MSRC
        LDD     CDST
        STD     MDST
        JSR     MOVEDN
        LDD     MDST
        STD     CDST
AP_DONE:
        RTS

* X = left descriptor, SDSC = right: A = $FF, 0 or 1 as left <, =, > right;
* both released.
STRCMP: STX     CL
        LDD     SDSC
        STD     CR
        LDAA    0,X
        STAA    CLEN
        LDD     1,X
        STD     CP1
        LDX     CR
        LDAA    0,X
        STAA    CLEN2
        LDD     1,X
        STD     CP2
SC_LP:  TST     CLEN
        BEQ     SC_LEND
        TST     CLEN2
        BEQ     SC_GT
        LDX     CP1
        LDAA    0,X
        INX
        STX     CP1
        LDX     CP2
        LDAB    0,X
        INX
        STX     CP2
        CBA
        BLO     SC_LT
        BHI     SC_GT
        DEC     CLEN
        DEC     CLEN2
        BRA     SC_LP
SC_LEND:
        TST     CLEN2
        BEQ     SC_EQ
SC_LT:  LDAA    #$FF
        BRA     SC_FIN
SC_EQ:  CLRA
        BRA     SC_FIN
SC_GT:  LDAA    #1
SC_FIN: PSHA
        LDX     CR
        JSR     FRETMP
        LDX     CL
        JSR     FRETMP
        PULA
        RTS

* X = a variable's descriptor, SDSC = the value: the variable gets its own
* copy (or points at a literal in the program text).
STRASG: PSHX
        LDX     SDSC
        LDAB    0,X
        BEQ     SA_SET
        LDD     1,X
        SUBD    #TXTTAB
        BLO     SA_COPY
        LDD     1,X
        SUBD    VARTAB
        BLO     SA_SET
SA_COPY:
        LDAB    0,X
        JSR     STRALLOC
        STX     CDST
        LDX     SDSC
        JSR     APPEND
        LDX     SDSC
        LDAB    0,X
        LDD     CDST
        SUBB    0,X
        SBCA    #0
        STD     1,X             ; the temporary now names the copy
SA_SET: LDX     SDSC
        JSR     FRETMP
        LDAA    0,X
        LDAB    1,X
        STAB    T0
        LDAB    2,X
        PULX
        STAA    0,X
        STAB    2,X
        LDAB    T0
        STAB    1,X
        RTS

*---------------------------------------------------------------- functions

FN_LEN: JSR     PARSTR
        LDX     SDSC
        JSR     FRETMP
        LDAB    0,X
FL_B:   CLRA
        CLR     VALTYP
        JMP     FFLOATU

FN_ASC: JSR     PARSTR
        LDX     SDSC
        JSR     FRETMP
        LDAB    0,X
        BEQ     FS_FC
        LDX     1,X
        LDAB    0,X
        BRA     FL_B
FS_FC:  JMP     FCERR

* VAL: the number at the start of the string (0 if none), read with the byte
* after the string set to $00 for the time of the reading.
FN_VAL: JSR     PARSTR
        LDX     SDSC
        JSR     FRETMP
        LDAB    0,X
        BEQ     FV_ZERO
        LDX     1,X
        STX     CP1
        ABX
        STX     CP2
        LDAA    0,X
        PSHA
        CLR     0,X
        LDX     CP1
        JSR     SKIPSP
        JSR     SIGNFIN
        LDX     CP2
        PULA
        STAA    0,X
        CLR     VALTYP
        RTS
FV_ZERO:
        LDX     #ZERO5
        CLR     VALTYP
        JMP     FLOAD

* X = text: an optional sign and a number into FAC; C = 1 when there is no
* number (FAC = 0). X past the number.
SIGNFIN:
        LDAA    0,X
        CMPA    #'-'
        BEQ     SF_NEG
        CMPA    #'+'
        BNE     SF_PL
        INX
SF_PL:  JMP     FIN
SF_NEG: INX
        JSR     FIN
        BCS     SF_DONE
        PSHX
        JSR     FNEG
        PULX
        CLC
SF_DONE:
        RTS

FN_STR: JSR     PARNUM
        JSR     FOUT
        STX     CP1
        CLRB
FS_LEN: LDAA    0,X
        BEQ     FS_GOT
        INX
        INCB
        BRA     FS_LEN
FS_GOT: STAB    CLEN
        JSR     STRALLOC
        STX     CDST
        LDAB    CLEN
        CLRA
        STD     MCNT
        LDD     CP1
        STD     MSRC
        LDD     CDST
        STD     MDST
        JSR     MOVEDN
        LDX     CDST
        LDAA    CLEN
        JMP     PUSHTD

FN_CHR: JSR     PARNUM
        JSR     GETBYTEF
        PSHB
        LDAB    #1
        JSR     STRALLOC
        PULA
        STAA    0,X
        LDAA    #1
        JMP     PUSHTD

FN_INKEY:
        JSR     INKEY
        BCC     FI_NONE
        PSHA
        LDAB    #1
        JSR     STRALLOC
        PULA
        STAA    0,X
        LDAA    #1
        JMP     PUSHTD
FI_NONE:
        CLRA
        LDX     #0
        JMP     PUSHTD

* LEFT$ ( s , n ), RIGHT$ ( s , n ), MID$ ( s , m [, n] ): the part is
* copied into fresh space.
FN_LEFT:
        BSR     SUBARGS
        LDAB    CLEN2
        JSR     CLAMPN
        CLR     CP1
        JMP     SUBSTR
FN_RIGHT:
        BSR     SUBARGS
        LDAB    CLEN2
        BSR     CLAMPN
        LDX     CL
        LDAA    0,X
        SBA
        STAA    CP1
        BRA     SUBSTR
FN_MID: BSR     SUBARGS
        LDAB    CLEN2
        BNE     *+5
        JMP     FS_FC
        DECB
        STAB    CP1             ; start offset
        LDAB    #255
        LDX     TXTPTR
        LDAA    0,X
        CMPA    #','
        BNE     FM_TWO
        INX
        STX     TXTPTR
        LDD     CL              ; the count's expression may use strings too
        PSHB
        PSHA
        LDAA    CP1
        PSHA
        JSR     GETBYTE
        PULA
        STAA    CP1
        PULA
        STAA    CL
        PULA
        STAA    CL+1
        PSHB
        LDAA    #')'
        JSR     EXPECT
        PULB
FM_TWO: LDX     CL
        LDAA    0,X
        SUBA    CP1
        BHI     FM_LEFT
        CLRB                    ; starts past the end: ""
        BRA     SUBSTR
FM_LEFT:
        CBA
        BHS     SUBSTR
        TAB
        BRA     SUBSTR

* '(' string ',' count: CL = the string's descriptor, CLEN2 = the count.
* LEFT$ and RIGHT$ also take the closing parenthesis.
SUBARGS:
        LDAA    #'('
        JSR     EXPECT
        JSR     EXPR
        JSR     CHKSTR
        LDD     SDSC
        PSHB
        PSHA
        LDAA    #','
        JSR     EXPECT
        JSR     GETBYTE
        STAB    CLEN2
        PULA
        PULB
        STD     CL
        LDX     TXTPTR
        LDAA    0,X
        CMPA    #','
        BEQ     SA_MORE
        LDAA    #')'
        JSR     EXPECT
SA_MORE:
        RTS

* B = wanted count: B = at most the length of string CL.
CLAMPN: LDX     CL
        CMPB    0,X
        BLS     CN_OK
        LDAB    0,X
CN_OK:  RTS

* B = count, CP1 = start offset in string CL: SDSC = the copy.
SUBSTR: STAB    CLEN
        BEQ     SU_EMPTY
        JSR     STRALLOC
        STX     CDST
        LDX     CL
        LDD     1,X
        ADDB    CP1
        ADCA    #0
        STD     MSRC
        LDAB    CLEN
        CLRA
        STD     MCNT
        LDD     CDST
        STD     MDST
        JSR     MOVEDN
SU_EMPTY:
        LDX     CL
        JSR     FRETMP
        LDX     CDST
        LDAA    CLEN
        JMP     PUSHTD
