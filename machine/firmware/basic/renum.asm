* RENUM [new [, old [, step]]]: the lines from old on (the first line when not
* given) take the numbers new, new + step, ... (10, the first line and 10 by
* default), and every line number that GOTO, GOSUB, THEN, ON ... GOTO / GOSUB
* and RUN name follows its line. A number that names no line stays as it is,
* with a warning line saying where it is. Line numbers keep their two bytes,
* so no line moves.

RNFROM  EQU     T3              ; the first line renumbered
RNLINE  EQU     T4              ; the line being looked through
RNPTR   EQU     T5              ; the number being looked at

* Takes TXTPTR = the arguments. Returns to the prompt with the program
* renumbered and its variables cleared; a new number that would not stay
* above the line before or below 64000, or a step of 0, is an illegal
* quantity and changes nothing. Destroys everything.
ST_RENUM:
        LDD     #10
        STD     RNNEW
        STD     RNSTEP
        LDD     #0
        STD     RNOLD
        LDX     #RNNEW
        BSR     RN_ARG
        BCS     RN_GO
        LDX     #RNOLD
        BSR     RN_ARG
        BCS     RN_GO
        LDX     #RNSTEP
        BSR     RN_ARG
RN_GO:  LBSR    ISEND
        BNE     RN_SYN
        LDD     RNSTEP
        BEQ     RN_FC
        LDD     RNOLD
        LBSR    FINDLN
        STX     RNFROM
        LDD     0,X
        BEQ     RN_DONE         ; no line from there on: nothing to do
        LDX     #TXTTAB         ; the lines before keep below the new numbers
RN_PREV:
        CPX     RNFROM
        BEQ     RN_CNT
        LDD     2,X
        SUBD    RNNEW
        BHS     RN_FC
        LDX     0,X
        BRA     RN_PREV
RN_CNT: LDD     RNNEW           ; and the last new number below 64000
RN_CLP: STD     RNCUR
        SUBD    #64000
        BHS     RN_FC
        LDX     0,X
        LDD     0,X
        BEQ     RN_REFS
        LDD     RNCUR
        ADDD    RNSTEP
        BCS     RN_FC
        BRA     RN_CLP
RN_SYN: LBRA    SYNERR
RN_FC:  LBRA    FCERR
RN_REFS:
        BSR     RN_TARGETS
        LDX     RNFROM          ; then the lines themselves
        LDD     RNNEW
RN_NUM: STD     2,X
        ADDD    RNSTEP
        STD     RNCUR
        LDX     0,X
        LDD     0,X
        BEQ     RN_DONE
        LDD     RNCUR
        BRA     RN_NUM
RN_DONE:
        CLR     JMPOK           ; kept jump addresses are looked up again
        LBSR    CLEARV
        LBRA    READY

* Takes X = where an argument of RENUM goes, TXTPTR at it. Returns C = 1 when
* the statement ends there; else C = 0 and TXTPTR past the argument and its
* ','. The word at X is set when the argument is given (a ',' alone keeps
* it). Destroys A, B, X and what an expression destroys.
RN_ARG: PSHX
        LBSR    ISEND
        BEQ     RA_END
        CMPA    #','
        BEQ     RA_NEXT
        LBSR    GETADDR
        PULX
        STD     0,X
        PSHX
        LBSR    ISEND
        BEQ     RA_END
RA_NEXT:
        LDAA    #','
        LBSR    EXPECT
        PULX
        CLC
        RTS
RA_END: PULX
        SEC
        RTS

* Takes the program, RNFROM, RNNEW and RNSTEP. Returns every number after
* GOTO, GOSUB, THEN and RUN (and in their lists) changed to the one its line
* takes; a warning line for each that names no line. Destroys A, B, X, T0-T2,
* RNLINE, RNPTR, RNCUR, RNCTX and RNAFT.
RN_TARGETS:
        CLR     RNAFT
        LDX     #TXTTAB
        STX     RNLINE
RT_LINE:
        LDX     RNLINE
        LDD     0,X
        BNE     RT_MORE
        RTS
RT_MORE:
        CPX     RNFROM          ; RNCUR = the number this line takes
        BNE     RT_A
        INC     RNAFT
        LDD     RNNEW
        BRA     RT_SET
RT_A:   TST     RNAFT
        BEQ     RT_OWN
        LDD     RNCUR
        ADDD    RNSTEP
        BRA     RT_SET
RT_OWN: LDD     2,X
RT_SET: STD     RNCUR
        CLR     RNCTX
        LDAB    #4
        ABX
RT_TOK: LDAA    0,X
        BEQ     RT_NEXT
        INX
        CMPA    #INTTOK
        BEQ     RT_INT
        CMPA    #NUMTOK
        BEQ     RT_5
        CMPA    #HEXTOK
        BEQ     RT_5
        CMPA    #'"'
        BEQ     RT_QUOTE
        CMPA    #TK_REM
        BEQ     RT_NEXT
        CMPA    #TK_DATA
        BEQ     RT_DATA
        CMPA    #','            ; a list of numbers goes on
        BEQ     RT_TOK
        CLR     RNCTX
        CMPA    #TK_GOTO
        BEQ     RT_CTX
        CMPA    #TK_GOSUB
        BEQ     RT_CTX
        CMPA    #TK_THEN
        BEQ     RT_CTX
        CMPA    #TK_RUN
        BNE     RT_TOK
RT_CTX: INC     RNCTX
        BRA     RT_TOK
RT_5:   CLR     RNCTX
        LDAB    #FSIZE
        ABX
        BRA     RT_TOK
RT_QUOTE:
        CLR     RNCTX
RT_Q1:  LDAA    0,X
        BEQ     RT_NEXT
        INX
        CMPA    #'"'
        BNE     RT_Q1
        BRA     RT_TOK
RT_DATA:
        LDAA    0,X             ; DATA text: up to a ':' outside quotes
        BEQ     RT_NEXT
        INX
        CMPA    #':'
        BEQ     RT_DEND
        CMPA    #'"'
        BNE     RT_DATA
RT_DQ:  LDAA    0,X
        BEQ     RT_NEXT
        INX
        CMPA    #'"'
        BNE     RT_DQ
        BRA     RT_DATA
RT_DEND:
        CLR     RNCTX
        BRA     RT_TOK
RT_NEXT:
        LDX     RNLINE
        LDX     0,X
        STX     RNLINE
        LBRA    RT_LINE
RT_INT: TST     RNCTX
        BEQ     RT_SKIP
        STX     RNPTR
        LDD     0,X
        BSR     RN_MAP
        BCC     RT_MISS
        LDX     RNPTR
        STD     0,X
        BRA     RT_PAST
RT_MISS:
        BSR     RN_WARN
RT_PAST:
        LDX     RNPTR
RT_SKIP:
        INX                     ; the number and its kept address
        INX
        INX
        INX
        LBRA    RT_TOK

* Takes D = a line number. Returns C = 1 and D = the number its line takes
* (its own before RNFROM), C = 0 and D kept when no line has it. Destroys X,
* T0-T2.
RN_MAP: STD     T0
        CLR     T1              ; RNFROM reached
        LDX     #TXTTAB
RM_LP:  LDD     0,X
        BEQ     RM_NO
        CPX     RNFROM
        BNE     RM_1
        INC     T1
        LDD     RNNEW
        BRA     RM_SET
RM_1:   TST     T1
        BEQ     RM_CMP
        LDD     T2
        ADDD    RNSTEP
RM_SET: STD     T2
RM_CMP: LDD     2,X
        SUBD    T0
        BEQ     RM_HIT
        BHI     RM_NO           ; past it: the lines are in order
        LDX     0,X
        BRA     RM_LP
RM_HIT: LDD     T0
        TST     T1
        BEQ     RM_OWN
        LDD     T2
RM_OWN: SEC
        RTS
RM_NO:  LDD     T0
        CLC
        RTS

* Takes D = a number that names no line, RNCUR = the number of the line that
* names it. Returns the warning line printed: ?LIGNE INEXISTANTE n EN LIGNE m.
* Destroys A, B, X, T0 and T2.
RN_WARN:
        PSHB
        PSHA
        LBSR    NLIFCOL
        LDX     #MSG_NOLINE
        LBSR    PRSTR
        PULA
        PULB
        LBSR    PRTUNS
        LDX     #MSG_INLINE
        LBSR    PRSTR
        LDD     RNCUR
        LBSR    PRTUNS
        LBRA    NEWLINE
