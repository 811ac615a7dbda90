* Expressions: precedence climbing over the operators of Microsoft BASIC
* (^, unary minus, * /, + -, relations, NOT, AND, OR), operands, functions.
* A number ends in FAC with VALTYP = 0; a string is a temporary descriptor
* (SDSC) with VALTYP = $FF. A left operand waits on the processor stack as
* 5 bytes (packed number, or the descriptor address), its type, the
* operator's precedence and code.

* EXPR takes the expression at TXTPTR; EVALP takes A = the lowest precedence
* that may be taken. Returns FAC (VALTYP 0) or SDSC (VALTYP $FF), TXTPTR past
* the expression, OPNXT = the operator that stopped it (precedence 0: none),
* which the level above takes without decoding it again. Destroys A, B, X and
* the scratch of the operations.
* EXPECTX: first A, the character required at TXTPTR (EXPECT).
EXPECTX:
        LBSR    EXPECT
EXPR:   CLRA
EVALP:  TSX
        CPX     STKLIM
        BLO     EV_DEEP
        PSHA
        LBSR    OPERAND
EV_LP:  LDX     TXTPTR          ; the operator at TXTPTR: A = precedence, B = code
        LDAB    0,X
        BMI     EV_TOKOP
        CLRA
        SUBB    #'*'
        BLO     EV_GOT
        CMPB    #'^'-'*'
        BEQ     EV_CARET
        CMPB    #'>'-'*'
        BHI     EV_GOT
        CMPB    #'/'-'*'
        BLS     EV_OPTAB        ; * + , - . /: rows 0 to 5
        SUBB    #'<'-'*'-6      ; < = >: rows 6 to 8
        BMI     EV_GOT          ; the digits, ':' and ';' between: none
        CMPB    #6
        BLO     EV_GOT
EV_OPTAB:
        ASLB
        LDX     #OPCHR
        ABX
        LDAA    0,X
        LDAB    1,X
        BRA     EV_GOT
EV_CARET:
        LDAA    #8
        LDAB    #OP_POW
        BRA     EV_GOT
EV_TOKOP:
        CLRA
        CMPB    #TK_AND
        BLO     EV_GOT
        CMPB    #TK_NE
        BHI     EV_GOT
        SUBB    #TK_AND-(OPTOK-OPCHR)/2     ; OPTOK follows OPCHR
        BRA     EV_OPTAB
* Not above the precedence of the level: the operator is left to it.
EV_RET: STD     OPNXT
        INS
        RTS
EV_GOT: TSX
        CMPA    0,X
        BLS     EV_RET
        LDX     TXTPTR
        INX
        STX     TXTPTR
        PSHB
        PSHA
        DES
        DES
        DES
        DES
        DES
        LDAA    VALTYP
        BMI     EV_PSTR
        TSX
        LBSR    FSTORE
        CLRA
        BRA     EV_PTYP
EV_DEEP:
        LBRA    ERRCPLX
EV_PSTR:
        LDD     SDSC
        TSX
        STD     0,X
        LDAA    #$FF
EV_PTYP:
        PSHA
        TSX
        LDAA    6,X
        LBSR    EVALP
        PULA                    ; the left operand's type
        TSX
        LDAB    6,X
        STAB    OPTMP
        CMPA    VALTYP
        BNE     EV_MIX
        TSTA
        LBMI    EV_STR
        CMPB    #OP_REL
        LBHS    EV_REL
        CMPB    #OP_AND
        BHS     EV_LOGIC
        IF      FEAT_SPEED
        CMPB    #1
        BLO     EV_ADD
        BEQ     EV_SUB
        CMPB    #2
        BEQ     EV_MUL
        LDX     #FTEMP          ; left / right, left ^ right
        LBSR    FSTORE
        TSX
        LBSR    FLOAD
        LDX     #FTEMP
        LDAB    OPTMP
        CMPB    #OP_POW
        BEQ     EV_POW
        LBSR    FDIVX
        BRA     EV_POP
EV_SUB: LBSR    FNEG            ; left + -right
EV_ADD: TSX
        LBSR    FADDX
        BRA     EV_POP
EV_MUL: TSX
        LBSR    FMULX
        BRA     EV_POP
EV_POW: LBSR    FLOADA
        LBSR    FPOW
        ELSE
        LDX     #FTEMP          ; left op right, the operation from a table
        LBSR    FSTORE
        TSX
        LBSR    FLOAD
        LDX     #FTEMP
        LBSR    FLOADA
        LDX     #ARITAB
        LDAB    OPTMP
        ASLB
        ABX
        LDX     0,X
        JSR     0,X
        ENDIF
EV_POP: CLR     VALTYP
EV_DROP:
        TSX                     ; the left operand, its type and the operator
        LDAB    #7
        ABX
        TXS
EV_NXT: LDD     OPNXT           ; TXTPTR has not moved since the operand ended
        LBRA    EV_GOT
EV_MIX: LBRA    ERRTYPE
        IF      FEAT_SPEED == 0
* The arithmetic operators in the order of their codes (OP_POW the last).
ARITAB: FDB     FADD,FSUB,FMUL,FDIV,FPOW
        ENDIF
EV_LOGIC:
        BSR     FIXFLR          ; right
        STD     T0
        TSX
        LBSR    FLOAD
        BSR     FIXFLR          ; left
        LSR     OPTMP           ; OP_AND odd, OP_OR even
        BCC     EV_OR
        ANDA    T0
        ANDB    T0+1
        BRA     EV_LGOT
EV_OR:  ORAA    T0
        ORAB    T0+1
EV_LGOT:
        LBSR    FFLOATD
        BRA     EV_POP
EV_REL: TSX
        LBSR    FLOADA          ; ARG = left
        LBSR    FCMP            ; sign of right - left
EV_RELA:
        LDAB    #1              ; equal
        TSTA
        BEQ     EV_RMSK
        BMI     EV_RGT
        LDAB    #2              ; left < right
        BRA     EV_RMSK
EV_RGT: LDAB    #4              ; left > right
EV_RMSK:
        ANDB    OPTMP           ; true: -1, false: 0
        BEQ     EV_FALSE
        LDAB    #$FF
EV_FALSE:
        TBA
        BRA     EV_LGOT
EV_STR: LDX     0,X             ; left descriptor
        LDAB    OPTMP
        BEQ     EV_CAT
        CMPB    #OP_REL
        BLO     EV_MIX
        LBSR    STRCMP          ; A = sign of right - left, as the numbers
        BRA     EV_RELA
EV_CAT: LBSR    CONCAT
        BRA     EV_DROP
* PEEK(address): the byte there (reached through FUNTAB, placed here to share
* the error's jump).
FN_PEEK:
        LBSR    FFIXU
        BCS     EV_FC
        PSHB
        PSHA
        PULX
        LDAB    0,X
        CLRA
        BRA     OP_FLTU
EV_FC:  LBRA    FCERR
* FAC rounded down (as INT) to a 16-bit integer in D, as AND, OR and NOT
* take their operands.
FIXFLR: LBSR    FINT
        LBSR    FFIX
        BCS     EV_FC
        RTS

* Operators by character, '*' to '/' then '<' to '>': precedence (0: none)
* and code.
OPCHR:  FCB     6,2,5,0,0,0,5,1,0,0,6,3
        FCB     4,OP_REL+2,4,OP_REL+1,4,OP_REL+4
* Operator tokens AND OR <= >= <>.
OPTOK:  FCB     2,OP_AND,1,OP_OR,4,OP_REL+3,4,OP_REL+5,4,OP_REL+6
        ASSERT  OPTOK == OPCHR+2*9, "EVALP finds OPTOK's rows past OPCHR's"

*---------------------------------------------------------------- operands

* Takes the operand at TXTPTR. Returns FAC (VALTYP 0) or a temporary string
* (VALTYP $FF), TXTPTR past it. Destroys A, B, X and the scratch of what it
* calls.
OPERAND:
        CLR     VALTYP          ; a number, unless a string says otherwise
        LDX     TXTPTR
        LDAA    0,X
        INX
        STX     TXTPTR
        CMPA    #INTTOK
        BNE     OP_1
        LDD     0,X
        INX
        INX
        INX
        INX
        STX     TXTPTR
OP_FLTU:
        LBRA    FFLOATU
OP_1:   CMPA    #NUMTOK
        IF      FEAT_EXTRA
        BEQ     OP_NUM
        CMPA    #HEXTOK         ; (&H: only with FEAT_EXTRA)
        ENDIF
        BNE     OP_2
OP_NUM: LBSR    FLOAD
        LDX     TXTPTR
        LDAB    #FSIZE
        ABX
        STX     TXTPTR
        RTS
OP_2:   LBSR    ISLET           ; a letter: a variable
        BCC     OP_3
        DEX
        STX     TXTPTR
        LBSR    PTRGET
        LDAA    VARTYPE
        BMI     OP_SVAR
        IF      FEAT_INTEGER
        TSTA
        BNE     OP_IVAR
        LBRA    FLOAD
OP_IVAR:
        LDD     0,X
        LBRA    FFLOATD
        ELSE
        LBRA    FLOAD
        ENDIF
OP_SVAR:
        LDAA    0,X
        LDX     1,X
        LBRA    PUSHTD
OP_3:   CMPA    #'"'
        BNE     OP_4
        LBRA    STRLIT
OP_4:   CMPA    #'('
        BNE     OP_5
        LBSR    EXPR
        LBRA    PARCLOSE
OP_5:   CMPA    #'-'
        BNE     OP_6
        LDAA    #7
        LBSR    EVALP
        LBSR    CHKNUM
        LBRA    FNEG
OP_6:   CMPA    #'+'
        BEQ     OPERAND
        CMPA    #TK_NOT
        BNE     OP_7
        LDAA    #3
        LBSR    EVALP
        LBSR    CHKNUM
        LBSR    FIXFLR
        COMA
        COMB
        LBRA    FFLOATD
OP_7:
        IF      FEAT_DEFFN
        CMPA    #TK_FN
        BNE     OP_8
* FN name ( numeric argument ): the function's parameter variable is saved on
* the stack, set to the argument while the body is evaluated, then restored.
* The stack holds the caller's text, the saved value, the parameter's address.
FNCALL: CLRA                    ; (not created: an unknown name is no function)
        LBSR    FNNAME
        LDD     0,X             ; the body's text; 0: never defined, or its DEF
        BEQ     FC_UNDEF        ; failed before the end
        PSHX
        LBSR    PARNUM          ; (X = TXTPTR past the ')')
        PULX
        LDD     TXTPTR
        PSHB
        PSHA
        LDD     0,X
        STD     TXTPTR
        LDX     2,X             ; the parameter
        IF      FSIZE == 5
        LDAA    4,X
        PSHA
        ENDIF
        LDD     0,X
        PSHB
        PSHA
        LDD     2,X
        PSHB
        PSHA
        PSHX
        LBSR    FSTORE          ; the argument in its place (X kept)
        LBSR    NUMEXPR
        PULX
        PULA
        PULB
        STD     2,X
        PULA
        PULB
        STD     0,X
        IF      FSIZE == 5
        PULA
        STAA    4,X
        ENDIF
        PULX
        STX     TXTPTR
        RTS
FC_UNDEF:
        LDAB    #ERR_UNDEF_FN
        LBRA    BASIC_ERROR
        ENDIF
OP_8:   SUBA    #TK_SGN         ; (below TK_SGN: above the last)
        CMPA    #TK_LAST-TK_SGN
        BHI     OP_BAD
        ASLA
        TAB
        LDX     #FUNTAB
        ABX
        LDX     0,X
        CMPB    #2*(TK_PEEK-TK_SGN) ; SGN to PEEK: their (number) first
        BHI     OP_GO
        PSHX
        BSR     PARNUM
        PULX
OP_GO:  JMP     0,X
OP_BAD: LBRA    SYNERR

* A type mismatch unless the value just evaluated is a number (CHKNUM) or a
* string (CHKSTR); A, B and X kept.
CHKNUM: TST     VALTYP
        BMI     CK_BAD
CK_OK:  RTS
CHKSTR: TST     VALTYP
        BMI     CK_OK
CK_BAD: LBRA    ERRTYPE

        IF      FEAT_DEFFN
* Takes A = CREATE for the entry, TXTPTR on the name after FN. Returns X =
* the function's entry (FINDVAR: ZERO5 when unknown and not created), VNAME
* = the name with bit 7 set in both bytes (no variable's name is so marked),
* TXTPTR past the name. Destroys A, B and what FINDVAR destroys.
FNNAME: STAA    CREATE
        LBSR    GETC
        LBSR    ISLET
        BCC     OP_BAD
        ORAA    #$80
        STAA    VNAME
        CLRB                    ; the second character, if any; the others
FN_LP:  LDAA    0,X             ; are passed over
        LBSR    ISALNUM
        BCC     FN_END
        INX
        TSTB
        BNE     FN_LP
        TAB
        BRA     FN_LP
FN_END: ORAB    #$80
        STAB    VNAME+1
        STX     TXTPTR
        LBRA    FINDVAR

* DEF FN name ( variable ) = expression: the function's entry, a simple
* variable named as FNNAME marks it, keeps the text of the expression and the
* address of the variable (created now, so that a call creates nothing).
ST_DEF: LBSR    CHKDIRECT
        LDAA    #TK_FN
        LBSR    EXPECT
        LDAA    #1
        LBSR    FNNAME
        PSHX
        LDAA    #'('
        LBSR    EXPECT
        LBSR    PTRNEW
        LDAA    VARTYPE
        BNE     CK_BAD          ; a numeric parameter only
        PSHX
        LBSR    PARCLOSE
        LDAA    #'='
        LBSR    EXPECT
        PULA
        PULB
        PULX
        STD     2,X
        LDD     TXTPTR          ; set last: a DEF that fails leaves 0 (FNCALL)
        STD     0,X
        LBRA    SKIPSTMT
        ENDIF

* PAREXP takes TXTPTR on a '(' and returns the value of '(' expression ')' as
* EXPR does, TXTPTR past the ')'; PARNUM and PARSTR also check its type. They
* destroy what EXPR destroys.
PAREXP: LDAA    #'('
        LBSR    EXPECTX
        LBRA    PARCLOSE
PARNUM: BSR     PAREXP
        BRA     CHKNUM
PARSTR: BSR     PAREXP
        BRA     CHKSTR
* '(' string ')' for a function that only reads it: X = its descriptor,
* released.
PARSTRX:
        BSR     PARSTR
PS_FREE:
        LBRA    FRESD

*---------------------------------------------------------------- functions

* The functions by token from TK_SGN. Those up to PEEK take a number in
* parentheses, which OPERAND evaluates before it jumps: SGN to LOG are the
* floating-point package's own routines on FAC.
FUNTAB: FDB     FSGN,FINT,FABS,FSQR,FRND,FN_SIN,FN_COS,FN_TAN
        FDB     FN_ATN,FN_EXP,FN_LOG,FN_PEEK,FN_FRE,FN_POS,FN_LEN,FN_ASC
        FDB     FN_VAL,FN_STR,FN_CHR,FN_LEFT,FN_RIGHT,FN_MID
        IF      FEAT_EXTRA
        FDB     FN_INKEY,FN_TI
        ENDIF
        ASSERT  *-FUNTAB == 2*(TK_LAST-TK_SGN+1)
        ASSERT  TK_PEEK-TK_SGN == 11, "the functions of a number in parentheses end at PEEK"

* The other functions, reached through FUNTAB: each takes TXTPTR just past its
* keyword (past its argument up to PEEK) and returns its value in FAC
* (VALTYP 0) or as a new temporary string (SDSC, VALTYP $FF), TXTPTR past its
* ')'; each destroys A, B, X and the scratch of what it calls. A function this
* BASIC leaves out is the syntax error.
        IF      FEAT_TRIG
FN_SIN  EQU     FSIN
FN_COS  EQU     FCOS
FN_TAN  EQU     FTAN
        ELSE
FN_SIN  EQU     SYNERR
FN_COS  EQU     SYNERR
FN_TAN  EQU     SYNERR
        ENDIF
        IF      FEAT_ATN
FN_ATN  EQU     FATN
        ELSE
FN_ATN  EQU     SYNERR
        ENDIF
        IF      FEAT_EXPLOG
FN_EXP  EQU     FEXP
FN_LOG  EQU     FLOG
        ELSE
FN_EXP  EQU     SYNERR
FN_LOG  EQU     SYNERR
        ENDIF
        IF      FEAT_EXTRA == 0
FN_POS  EQU     SYNERR
        ENDIF
* FRE(x): the bytes free between the arrays and the strings, the strings
* compacted first.
FN_FRE: LBSR    PAREXP
        LDAA    VALTYP
        BPL     FF_NUM
        BSR     PS_FREE
FF_NUM: LBSR    GC
        LDD     FRETOP
        SUBD    STREND
        CLR     VALTYP
        LBRA    FFLOATU
        IF      FEAT_EXTRA
* POS(x): the output column.
FN_POS: LBSR    PAREXP
        LDAA    VALTYP
        BPL     FP_NUM
        LBSR    FRESD
FP_NUM: LDAB    PCOL
        CLRA
        CLR     VALTYP
        LBRA    FFLOATU
* TI: the tick counter (TICKS, 32 bits) as a number.
FN_TI:  TPA                     ; the four bytes read with the interrupt held off
        PSHA
        SEI
        LDD     TICKS
        STD     T0
        LDD     TICKS+2
        STD     T1
        PULA
        TAP
        LDD     T0
        LBSR    FFLOATU
        LDX     #F65536
        LBSR    FMULX
        LDX     #FTEMP
        LBSR    FSTORE
        LDD     T1
        LBSR    FFLOATU
        LDX     #FTEMP
        LBSR    FADDX
        CLR     VALTYP
        RTS

F65536: FCB     $91,$00,$00,$00,$00
        ENDIF
