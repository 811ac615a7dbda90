* The statement loop: break test, statement separators, the step to the next
* line, and the dispatch of a statement by its token.

* Takes X = TXTPTR = STMTST, A = the statement's first byte. Runs the
* statement and goes back to RUNLP. Destroys everything. (It sits before
* RUNLP, so that a statement returns straight into the loop.)
EXEC:   LDAB    #TDSTK&$FF      ; no temporary string outlives a statement:
        STAB    TDP+1           ; TDP's high byte is always TDSTK's
        ASSERT  TDSTK/256 == TDEND/256, "the temporary descriptors must share one page"
        TSTA
        BPL     EX_LET
        INX
        STX     TXTPTR
        CMPA    #TK_LASTST
        BHI     EX_MORE
        ASLA
        TAB
        LDX     #STMTAB
        ABX
        LDX     0,X
        JSR     0,X
* A statement starts only where STMTST = TXTPTR: past a ':', at the start of a
* line (GOTOX), after THEN, where CONT resumes. Anywhere else the statement
* before ended without a separator: a syntax error. The break test comes
* after, so that CONT never resumes between two such statements.
RUNLP:
RL_1:   LDX     TXTPTR
        LDAA    0,X
        BEQ     RL_EOL
        CMPA    #':'
        BNE     RL_ST
RL_COL: INX
        STX     TXTPTR
        STX     STMTST
        BRA     RL_1
RL_ST:  CPX     STMTST
        BNE     EX_BAD
        LDAB    KEYLATCH        ; a key waiting? only then ask BRKCHK
        BNE     RL_KEY
        TST     IO_KEY_STATUS
        BPL     EXEC
RL_KEY: LBSR    BRKCHK          ; (A and X kept)
        BCC     EXEC
* Break key: the statement to run next is kept for CONT. STOP (STMTAB) comes
* here too: as the break key, at this statement. BRKMSG prints BREAK (ARRET)
* and the line, then the prompt. Neither returns.
DOBRK:  BSR     KEEPCONT
BRKMSG: LBSR    NLIFCOL
        LDX     #MSG_BREAK
        LBSR    PRSTR
        LBRA    BE_LINE
* END (STMTAB): as STOP, without the message.
EX_END: BSR     KEEPCONT
        BRA     RL_READY
* In a program, CONT will resume at TXTPTR, in the line CURLPTR (OLDTXT,
* OLDLP); in direct mode they stay. Destroys X.
KEEPCONT:
        LDX     CURLIN
        INX
        BEQ     KC_DONE
        LDX     TXTPTR
        STX     OLDTXT
        LDX     CURLPTR
        STX     OLDLP
KC_DONE:
        RTS

EX_LET: LBSR    ST_LET
        BRA     RUNLP
EX_MORE:
        IF      FEAT_EXTRA
        CMPA    #TK_RENUM
        BNE     EX_BAD
        LBRA    ST_RENUM
        ENDIF
EX_BAD: LBRA    SYNERR

RL_EOL: LDX     CURLPTR
        LDX     0,X
        LDD     0,X
        BEQ     RL_END
        LBSR    GOTOX           ; the next line
        BRA     RL_1
RL_END: LDX     CURLIN          ; the end of the program cannot be continued
        INX
        BEQ     RL_READY
        CLR     OLDTXT
RL_READY:
        LBRA    READY

        IF      FEAT_EXTRA
* TRON: the number of each line as it starts.
TRACE:  LDAA    #'['
        LBSR    PUTCH
        LDD     CURLIN
        LBSR    PRTUNS
        LDAA    #']'
        LBRA    PUTCH
        ENDIF

STMTAB: FDB     EX_END,ST_FOR,ST_NEXT,ST_DATA,ST_INPUT,ST_DIM,ST_READ,ST_LET
        FDB     ST_GOTO,ST_RUN,ST_IF,RESTOR,ST_GOSUB,ST_RETURN,ST_REM,DOBRK
        IF      FEAT_EXTRA
        FDB     ST_ON,ST_DEF,ST_POKE,ST_PRINT,ST_CONT,ST_LIST,ST_CLEAR,ST_NEW
        FDB     ST_CALL,ST_CLS,ST_GET,ST_CSAVE,ST_CLOAD,ST_TRON,ST_TROFF,ST_AUTO
        ELSE
        FDB     ST_ON,ST_DEF,ST_POKE,ST_PRINT,ST_CONT,ST_LIST,ST_CLEAR,ST_NEW
        FDB     ST_CALL,ST_CLS,SYNERR,ST_CSAVE,ST_CLOAD
        ENDIF
        ASSERT  *-STMTAB == 2*(TK_LASTST-TK_END+1)
