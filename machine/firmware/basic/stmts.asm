* Statements: assignment, control flow, FOR/NEXT, GOSUB/RETURN, DIM, DATA,
* memory and machine code, NEW, CLEAR, RUN, CONT (DEF FN: expr.asm, with FN).
*
* The control stack holds, newest lowest: FOR frames (the variable's
* address, step and limit packed, the step's sign, the text and line of the
* loop body) and GOSUB frames (the text and line to return to), each opening
* with its type, which is its size (FR_FOR = FORSIZE, FR_GOSUB = GOSSIZE).
*
* The statements (ST_..., reached through STMTAB) take TXTPTR just past their
* keyword and return TXTPTR at the end of the statement, or where a jump goes
* on (with CURLPTR and CURLIN); unless said otherwise they destroy A, B, X and
* the scratch of what they call, and an error ends in BASIC_ERROR.

*---------------------------------------------------------------- LET

ST_LET: LBSR    PTRNEW
        PSHX
        LDAA    VARTYPE
        PSHA
        LDAA    #'='
        LBSR    EXPECTX
        PULA
        PULX
* X = a variable's value, A = its type: the value just evaluated goes in.
        IF      FEAT_INTEGER
ASSIGN: TSTA
        BMI     AS_STR
        TST     VALTYP
        BMI     AS_BAD
        TSTA
        BNE     AS_INT
        LBRA    FSTORE
AS_INT: PSHX
        LBSR    FINT
        LBSR    FFIX
        BCS     AS_FC
        PULX
        STD     0,X
        RTS
AS_FC:  LBRA    FCERR
AS_STR: LDAA    VALTYP
        BPL     AS_BAD
        LBRA    STRASG
        ELSE
ASSIGN: EORA    VALTYP          ; a string to a number or the other way?
        BMI     AS_BAD
        LDAA    VALTYP
        LBPL    FSTORE
        LBRA    STRASG
        ENDIF
AS_BAD: LBRA    ERRTYPE

*---------------------------------------------------------------- FOR / NEXT

ST_FOR: LBSR    PTRNEW
        LDAA    VARTYPE
        BNE     AS_BAD
        STX     NXVAR           ; the loop's variable, kept here till the end
        LDAA    #'='
        LBSR    EXPECTN
        LDX     NXVAR
        LBSR    FSTORE          ; (X kept)
        LBSR    NXFIND          ; an open loop on the same variable goes, with
        LDAB    #FORSIZE        ; every loop opened after it (C kept)
        BCS     FS_NEW
        ABX
        STX     CSP
FS_NEW: LBSR    PUSHFR          ; the new frame, filled as the statement goes
        LDD     NXVAR
        STD     1,X
        LDAA    #TK_TO
        LBSR    EXPECTN
        LDX     CSP             ; the limit
        LDAB    #8
        ABX
        LBSR    FSTORE
        LBSR    F_LD1           ; the step: 1 unless STEP gives it
        LBSR    PEEKC
        CMPA    #TK_STEP
        BNE     FR_STEP
        INX
        STX     TXTPTR
        LBSR    NUMEXPR
FR_STEP:
        LDX     CSP             ; the step
        INX
        INX
        INX
        LBSR    FSTORE
        LDX     CSP
        LDAA    FACEXP          ; the step's sign, from FAC: 0, 1 or $FF
        BEQ     FS_SGN
        LDAA    FACSGN
        ORAA    #1
FS_SGN: STAA    13,X
        LDD     TXTPTR
        STD     14,X
        LDD     CURLPTR
        STD     16,X
        IF      FEAT_INTEGER
        CLR     18,X
* When the start, the step and the limit are all 16-bit integers, NEXT counts
* in integers as long as the variable keeps the value it last gave it.
        LDX     NXVAR
        LBSR    PK2INT
        BCS     FI_NO
        LDX     CSP
        STD     19,X
        INX                     ; the step
        INX
        INX
        LBSR    PK2INT
        BCS     FI_NO
        LDX     CSP
        STD     21,X
        LDAB    #8              ; the limit
        ABX
        LBSR    PK2INT
        BCS     FI_NO
        LDX     CSP
        STD     23,X
        LDX     NXVAR
        LDAA    4,X
        PSHA
        LDD     2,X
        STD     T1
        LDD     0,X
        LDX     CSP
        STD     25,X
        LDD     T1
        STD     27,X
        PULA
        STAA    29,X
        INC     18,X
FI_NO:  RTS

* Takes X = a packed number. Returns D = its value and C = 0 when it is an
* integer from -32768 to 32767, else C = 1; X kept. Destroys IPEXP.
PK2INT: LDAA    0,X
        BEQ     PI_ZERO
        CMPA    #$90
        BHI     PI_NO
        LDD     3,X
        BNE     PI_NO
        LDAA    #$90
        SUBA    0,X             ; bits below the integer part, 0 to 15
        CMPA    #15
        BHI     PI_NO
        STAA    IPEXP
        LDD     1,X
        ORAA    #$80
        TST     IPEXP
        BEQ     PI_SGN
        PSHA
        LDAA    IPEXP
        SUBA    #8
        BCS     PI_BYTE
        STAA    IPEXP           ; 8 places or more: the low byte is all fraction
        PULA
        TSTB
        BNE     PI_NO
        LDAB    IPEXP           ; A >> n as the high byte of A x 2^(8-n), whose
        BEQ     PI_BY0          ; low byte holds the bits that fall out
        PSHX
        LDX     #PI_P2-1
        ABX
        LDAB    0,X
        PULX
        MUL
        TSTB
        BNE     PI_NO           ; a fraction
PI_BY0: TAB
        CLRA
        BRA     PI_SGN
PI_P2:  FCB     128,64,32,16,8,4,2
PI_BYTE:
        PULA
PI_SH:  LSRD
        BCS     PI_NO           ; a fraction
        DEC     IPEXP
        BNE     PI_SH
PI_SGN: TST     1,X
        BMI     PI_NEG
        TSTA
        BMI     PI_NO
        CLC
        RTS
PI_NEG: COMA
        COMB
        ADDD    #1
        BPL     PI_NO
        CLC
        RTS
PI_ZERO:
        LDD     #0
        CLC
        RTS
PI_NO:  SEC
        RTS

* Takes D = a signed 16-bit integer, X = where its packed number goes.
* Returns X kept. Destroys A, B, IPSGN and IPEXP.
INT2PK: STAA    IPSGN
        TSTA
        BPL     IP_POS
        COMA
        COMB
        ADDD    #1
IP_POS: TSTA
        BNE     IP_WORD
        TSTB
        BEQ     IP_ZERO
        TBA                     ; below 256: the byte alone, B counting
        LDAB    #$88
        TSTA
        BMI     IP_BDONE
IP_BSH: DECB
        ASLA
        BPL     IP_BSH
IP_BDONE:
        STAB    IPEXP
        CLRB
        BRA     IP_DONE
IP_WORD:
        CMPA    #$10
        BHS     IP_W16
        ASLD                    ; below 4096: four places at once
        ASLD
        ASLD
        ASLD
        PSHA
        LDAA    #$8C
        BRA     IP_WEXP
IP_W16: PSHA
        LDAA    #$90
IP_WEXP:
        STAA    IPEXP
        PULA
        TSTA
        BMI     IP_DONE
IP_SH:  DEC     IPEXP
        ASLD
        BPL     IP_SH
IP_DONE:
        ANDA    #$7F
        TST     IPSGN
        BPL     IP_PS
        ORAA    #$80
IP_PS:  STD     1,X
        LDAA    IPEXP
        STAA    0,X
        CLR     3,X
        CLR     4,X
        RTS
IP_ZERO:
        CLR     0,X
        CLR     1,X
        CLR     2,X
        CLR     3,X
        CLR     4,X
        RTS
        ELSE
        RTS
        ENDIF

* Takes NXVAR, a variable (0: any). Returns X = the innermost FOR frame of
* that variable and C = 0, looking no further than the FOR frames on top of
* the control stack; C = 1 when there is none. Destroys A and B.
NXFIND: LDX     CSP
NX_LP:  CPX     #CSTOP
        BEQ     NX_NO
        LDAA    0,X
        CMPA    #FR_FOR
        BNE     NX_NO
        LDD     NXVAR           ; (C = 0 from here)
        BEQ     NX_YES
        SUBD    1,X
        BEQ     NX_YES
        LDAB    #FORSIZE
        ABX
        BRA     NX_LP
NX_NO:  SEC
NX_YES: RTS

* CONT: the program goes on where END, STOP or the break key left it.
ST_CONT:
        LDAA    OLDTXT
        LBEQ    ERRCONT
        LDX     OLDTXT
        STX     TXTPTR
        STX     STMTST          ; where a statement may start
        LDX     OLDLP
        LBRA    SETLP

* RETURN drops the FOR frames opened since its GOSUB (a frame's type is its
* size).
ST_RETURN:
        LDX     CSP
RT_LP:  CPX     #CSTOP
        LBEQ    ERRRET
        LDAB    0,X
        CMPB    #FR_GOSUB
        BEQ     RT_HIT
        ABX
        BRA     RT_LP
RT_HIT: PSHX
        ABX                     ; (B = GOSSIZE)
        STX     CSP
        PULX
        LDD     1,X
        STD     TXTPTR
        LDX     3,X             ; the line, CURLPTR and CURLIN again
        LBRA    SETLP

* NEXT [v [, v ...]]: without a name, the innermost loop.
ST_NEXT:
        LDX     #0
        STX     NXVAR
        LDX     TXTPTR          ; (PEEKC, in line: NEXT is hot)
        LDAA    0,X
        CMPA    #'A'            ; a name: the loop's variable (PTRGET refuses
        BLO     NX_ANY          ; what is no letter from 'A' up)
NX_VAR: LBSR    PTRGET
        STX     NXVAR
NX_ANY: LBSR    NXFIND
        LBCS    ERRNEXT
NX_HIT: STX     CSP
        IF      FEAT_INTEGER
        TST     18,X
        BEQ     NX_FLT
        LDX     1,X             ; the variable as NEXT left it? (an integer's
        LDD     3,X             ; last two bytes are 0, as in the copy)
        BNE     NX_OFFV
        LDD     0,X
        STD     T0
        LDAA    2,X
        LDX     CSP
        CMPA    27,X
        BNE     NX_OFF
        LDD     T0
        SUBD    25,X
        BNE     NX_OFF
        LDD     19,X
        ADDD    21,X
        BVS     NX_OFF
        STD     19,X
        SUBD    23,X            ; the sign of value - limit
        BEQ     NI_EQ
        BLT     NI_LT
        LDAA    #1
        BRA     NI_CMP
NI_LT:  LDAA    #$FF
        BRA     NI_CMP
NI_EQ:  CLRA
NI_CMP: PSHA
        LDD     19,X            ; the variable takes the new value
        LDX     1,X
        LBSR    INT2PK
        LDD     0,X             ; and the copy its first three bytes (the
        STD     T0              ; last two stay 0)
        LDAA    2,X
        LDX     CSP
        STAA    27,X
        LDD     T0
        STD     25,X
        PULA
        BRA     NX_TEST
NX_OFFV:
        LDX     CSP
NX_OFF: CLR     18,X
        ENDIF
NX_FLT: LDX     1,X
        LBSR    FLOAD
        LDX     CSP
        LDAB    #3
        ABX
        LBSR    FADDX
        LDX     CSP
        LDX     1,X
        LBSR    FSTORE
        LDX     CSP
        LDAB    #8
        ABX
        LBSR    FLOADA          ; the limit
        LBSR    FCMP
NX_TEST:
        LDX     CSP
        CMPA    13,X
        BEQ     NX_END
        LDD     14,X
        STD     TXTPTR
        LDX     16,X
* Takes X = a line. Returns CURLPTR = X and CURLIN = its number; X kept,
* D destroyed.
SETLP:  STX     CURLPTR
        LDD     2,X
        STD     CURLIN
        RTS
NX_END: LDAB    #FORSIZE
        ABX
        STX     CSP
        LBSR    ISCOMMA
        LBEQ    NX_VAR
        RTS

* The errors of CONT, RETURN, NEXT and the jumps: each entry loads its code
* and passes over the next LDAB (SKIP2, as BASIC_ERROR's own entries do).
ERRCONT:
        LDAB    #ERR_CONT
        FCB     SKIP2
ERRRET: LDAB    #ERR_RETURN
        FCB     SKIP2
ERRNEXT:
        LDAB    #ERR_NEXT
        FCB     SKIP2
ERRLINE:
        LDAB    #ERR_LINE
        LBRA    BASIC_ERROR

*---------------------------------------------------------------- END, STOP, RUN

* END: EX_END (run.asm), beside the break key's DOBRK, which keeps the
* place for CONT as END does. EN_DONE: the prompt, within reach.
EN_DONE:
        LBRA    READY

* RUN [line]: the variables cleared, from the first line or from that one.
ST_RUN: LBSR    CLEARV
        LBSR    LS_NUM          ; C = 1: the line to start from
        BCC     RU_START
        LDX     #$FFFF
        STX     CURLIN
        LBRA    GOTOD
RU_START:
        LDX     #TXTTAB
        LDD     0,X
        LBEQ    EN_DONE         ; no program
        LBRA    GOTOX

* NEW: the program and its variables gone; back to the prompt.
ST_NEW: LBSR    DONEW
        LBRA    EN_DONE

*---------------------------------------------------------------- IF, jumps

* REM, and an IF whose condition is false: the rest of the line is passed over.
ST_REM:
IF_FALSE:
        LDX     CURLPTR
        LDX     0,X
        DEX
        STX     TXTPTR
IF_DONE:
        STX     STMTST          ; the statement after THEN starts here
        RTS
IF_BAD: LBRA    SYNERR

* IF: a false condition skips the rest of the line; THEN line and GOTO line
* go on into GOTO.
ST_IF:  LBSR    NUMEXPR
        LDAA    FACEXP
        BEQ     IF_FALSE
        LBSR    GETC
        CMPA    #TK_GOTO
        LBEQ    ST_GOTO
        CMPA    #TK_THEN
        BNE     IF_BAD
        LDAA    0,X
        CMPA    #INTTOK         ; THEN line: as GOTO line
        BNE     IF_DONE
        IF      FEAT_SPEED
ST_GOTO:
        LBSR    GETTGT
        BRA     GOTOX
        ELSE
ST_GOTO:
        LBSR    GETLNUM         ; D = the line number, into GOTOD
        ENDIF
* D = line number: run goes on there.
GOTOD:  BSR     LOCATE
* X = a line: run goes on there.
GOTOX:  LBSR    SETLP
        LDAB    #4
        ABX
        STX     TXTPTR
        STX     STMTST          ; a statement starts here
        IF      FEAT_EXTRA
        LDAA    TRFLG
        BEQ     GX_DONE
        LBRA    TRACE
        ENDIF
GX_DONE:
        RTS
        IF      FEAT_SPEED == 0
* Takes TXTPTR at a line number (INTTOK). Returns X = its line, TXTPTR past the
* number. Destroys A, B, T4 and LINNUM.
GETTGT: LBSR    GETLNUM         ; into LOCATE
        ENDIF
* D = line number: X = its line. A later line is searched from the current
* one, an earlier one from the start.
LOCATE: STD     LINNUM
        LDX     #TXTTAB
        SUBD    CURLIN
        BLS     GD_FIND
        LDX     CURLPTR
        LDX     0,X
GD_FIND:
        LDD     LINNUM
        LBSR    FINDFR
        LBCC    ERRLINE
        RTS

* ON n GOTO / GOSUB list: the n-th line; past the list, the next statement.
ST_ON:  LBSR    GETBYTE
        STAB    T0
        LBSR    GETC
        STAA    T0+1
        CMPA    #TK_GOTO
        BEQ     ON_LP
        CMPA    #TK_GOSUB
        BNE     IF_BAD
ON_LP:  DEC     T0
        BEQ     ON_HIT
        LBSR    GETLNUM
        LBSR    ISCOMMA
        BEQ     ON_LP
        RTS
ON_HIT: LBSR    GETTGT
        LDAA    T0+1
        CMPA    #TK_GOSUB
        LBEQ    GS_PUSH
        LBRA    GOTOX

* GOSUB line: a frame that returns to the end of the statement, the rest of
* it passed over unread as RETURN would (GOSUB 100"NOTE), then the jump.
ST_GOSUB:
        LBSR    GETTGT
GS_PUSH:
        PSHX
        LBSR    SKIPSTMT
        LDAB    #GOSSIZE        ; the frame returns to TXTPTR
        BSR     PUSHFR
        LDD     TXTPTR
        STD     1,X
        LDD     CURLPTR
        STD     3,X
        PULX
        BRA     GOTOX

* Takes B = a frame's size, which is also its type. Returns X = a new frame on
* the control stack (CSP), its type set, or the memory error. Destroys A and
* B.
PUSHFR: PSHB
        NEGB                    ; D = -size
        LDAA    #$FF
        ADDD    CSP
        STD     CSP             ; (on the error BASIC_ERROR sets CSP again)
        SUBD    #CSLOW
        BLO     PG_FULL
        LDX     CSP
        PULB
        STAB    0,X
        RTS
PG_FULL:
        LBRA    ERRMEM

* CLEAR: the variables gone; the rest of the statement passed over.
ST_CLEAR:
        LBSR    CLEARV
        LBRA    SKIPSTMT

        IF      FEAT_EXTRA
* TRON, TROFF: the number of each line shown as it starts, or not.
ST_TRON:
        LDAA    #1
        STAA    TRFLG
        RTS
ST_TROFF:
        CLR     TRFLG
        RTS

* AUTO [start [, step]]: the prompt offers the line numbers (10, 10 when not
* given) until an empty line or Escape.
ST_AUTO:
        LDD     #10
        STD     AUTOLN
        STD     AUTOST
        LBSR    ISEND
        BEQ     AU_ON
        LBSR    GETADDR
        STD     AUTOLN
        LBSR    ISEND
        BEQ     AU_ON
        LDAA    #','
        LBSR    EXPECT
        LBSR    GETADDR
        STD     AUTOST
AU_ON:  LDAA    #1
        STAA    AUTOON
        RTS
        ENDIF

*---------------------------------------------------------------- DIM, DEF

ST_DIM: LDAA    #1
        STAA    DIMFLG
        LBSR    PTRGET
        CLR     DIMFLG
        LBSR    ISCOMMA
        BEQ     ST_DIM
        RTS

* DEF FN: with FN in expr.asm.
        IF      FEAT_DEFFN == 0
ST_DEF  EQU     SYNERR
        ENDIF
* DATA: passed over when run (READ reads it).
ST_DATA EQU     SKIPSTMT

*---------------------------------------------------------------- memory

ST_POKE:
        LBSR    GETADDR
        PSHB
        PSHA
        LBSR    COMMABYTE
        PULX
        STAB    0,X
        RTS

* CALL address: machine code run with JSR; it comes back with RTS.
ST_CALL:
        LBSR    GETADDR
        PSHB                    ; the address as a return address: RTS
        PSHA                    ; goes there
        RTS

* CLS: the screen cleared, the column 0.
ST_CLS: LDAA    #CH_FF
        LBRA    PUTCH

        IF      FEAT_EXTRA

* GET v: the key waiting, or "" (0 for a number) when there is none.
ST_GET: LBSR    PTRNEW
        PSHX
        LDAA    VARTYPE
        PSHA
        LBSR    INKEY
        BCS     GT_KEY
        CLRA
GT_KEY: PULB
        PSHB
        TSTB
        BMI     GT_STR
        SUBA    #'0'
        CMPA    #9
        BLS     GT_NUM
        CLRA
GT_NUM: TAB
        CLRA
        LBSR    FFLOATU
        CLR     VALTYP
        BRA     GT_SET
GT_STR: TAB
        BEQ     GT_EMPTY
        LBSR    STR1
        BRA     GT_SET
GT_EMPTY:
        LDX     #0
        LBSR    PUSHTD
GT_SET: PULA
        PULX
        LBRA    ASSIGN
        ENDIF
