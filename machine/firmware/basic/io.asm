* Input and output statements: PRINT, INPUT, READ / DATA / RESTORE, LIST,
* CSAVE and CLOAD. They take and return what the statements of stmts.asm do.

*---------------------------------------------------------------- PRINT

* #2: the printer only, screen and keyboard inhibited until the program
* reset; #3: screen and printer for this statement.
CHANNEL:
        LBSR    PEEKC
        CMPA    #'#'
        BNE     CH_DONE
        BSR     ADVBYTE
        LDAA    #OM_PRINTER_ONLY+OM_PRINTER
        SUBB    #2
        BEQ     CH_SET          ; #2
        DECB
        LBNE    GB_BAD          ; (GETBYTE's FCERR, often within reach)
        LDAA    #OM_SCREEN+OM_PRINTER
        LDAB    OUTMODE         ; #3 leaves printer-only output as it is
        BMI     CH_SEP
CH_SET: STAA    OUTMODE
CH_SEP: LBSR    ISCOMMA         ; (X = TXTPTR both ways)
        BEQ     CH_DONE
        CMPA    #';'
        BNE     CH_DONE
        INX
        STX     TXTPTR
CH_DONE:
        RTS

* X = TXTPTR on a token or '#': the number after it, 0-255, into B, TXTPTR
* past it; destroys what GETBYTE destroys.
ADVBYTE:
        INX
        STX     TXTPTR
        LBRA    GETBYTE

* PRINT [#n] items: takes TXTPTR past the keyword. Returns TXTPTR at the end
* of the statement, the items printed. Destroys A, B, X and what expressions
* destroy.
ST_PRINT:
        BSR     CHANNEL
PR_LP:  LBSR    ISEND
        BEQ     PR_CR
PR_ITEM:
        CMPA    #';'
        BEQ     PR_SEMI
        CMPA    #','
        BEQ     PR_COMMA
        CMPA    #TK_TAB
        BEQ     PR_TAB
        CMPA    #TK_SPC
        BEQ     PR_SPC
        LBSR    EXPR
        LDAA    VALTYP
        BMI     PR_STR
        LBSR    FOUT
        LBSR    PRSTR
        LBSR    PUTSP
        BRA     PR_LP
PR_STR: LBSR    PRTSD
        BRA     PR_LP
PR_COMMA:
        LDAA    PCOL            ; (X = TXTPTR, on the ',', kept below)
        CMPA    #48
        BLO     PR_ZONE
        LBSR    NEWLINE
        BRA     PR_SEMI
PR_ZONE:
        LBSR    PUTSP
        LDAA    PCOL
        ANDA    #15
        BNE     PR_ZONE
PR_SEMI:
        INX
        STX     TXTPTR
PR_AFTER:
        LBSR    ISEND
        BNE     PR_ITEM
        BRA     PR_END
* TAB(n): spaces up to column n; past the width they go on into the next
* row, as SPC(n) does, rather than taking n modulo 64.
PR_TAB: BSR     PR_ARG
        SUBB    PCOL
        BLS     PR_LP           ; already at or past the column
        BRA     PS_LP
PR_SPC: BSR     PR_ARG
PS_LP:  TSTB
        BEQ     PR_LP
        LBSR    PUTSP
        DECB
        BRA     PS_LP
PR_CR:  LBSR    NEWLINE
PR_END: LBRA    RSTOUT

* The count of TAB( and SPC( with its closing parenthesis, into B.
PR_ARG: BSR     ADVBYTE
        LBRA    PARCLOSE        ; B kept

*---------------------------------------------------------------- INPUT

* INPUT ["prompt";] variables: takes TXTPTR past the keyword. Returns TXTPTR at
* the end of the statement, the answers assigned; a bad answer prints
* ?RECOMMENCEZ and the whole statement starts again. Destroys A, B, X, INPTR,
* INTGT, FLDDATA and what assignments destroy.
ST_INPUT:
        LBSR    CHKDIRECT
        LBSR    PEEKC
        CMPA    #'"'
        BNE     IN_NOPR
        INX
        LBSR    STRLITX         ; (TXTPTR past the string)
        LBSR    PRTSD
        LBSR    CH_SEP          ; past the ';' or ',' after the prompt
IN_NOPR:
        BSR     IN_LINE         ; (TXTPTR stays on the variables)
        LDAA    0,X
        BNE     IN_GO
        LBRA    SKIPSTMT        ; nothing typed: the variables keep their values
IN_GO:  CLR     FLDDATA         ; an answer may hold a ':'
IN_VAR: BSR     IOVAR
        LBSR    FIELD
        BCS     IN_REDO
        LBSR    ISCOMMA
        BNE     IN_END
        LDX     INPTR
        LDAA    0,X
        BEQ     IN_MORE
        INX
        STX     INPTR
        BRA     IN_VAR
IN_MORE:
        LDAA    #'?'
        LBSR    PUTCH
        BSR     IN_LINE
        BRA     IN_VAR
IN_END: LDX     INPTR
        LDAA    0,X
        BEQ     IN_RET
        LDX     #MSG_EXTRA
        LBRA    PRLN
IN_REDO:
        LDX     #MSG_REDO
        LBSR    PRLN
        LDX     STMTST          ; the whole statement again, its prompt first
        INX
        STX     TXTPTR
        LBRA    ST_INPUT
* "? " and an answer. Returns X = INPTR = the line typed. Escape ends in
* IN_BRK, an answer too long for the line in IN_REDO. Destroys A, B.
IN_LINE:
        LDAA    #'?'
        LBSR    PUTCH
        LBSR    PUTSP
        CLR     PCOL            ; where the answer's Return leaves the cursor
        LBSR    GETLINE         ; (its echo does not pass through PUTCH)
        BCS     IN_BRK
        LDAA    LFULL           ; an answer too long for the line: asked again
        BNE     IN_LONG
        STX     INPTR
IN_RET: RTS
IN_LONG:
        INS                     ; the statement starts again: IN_LINE's
        INS                     ; return address goes
        BRA     IN_REDO
IN_BRK: LDX     STMTST          ; CONT asks again
        STX     TXTPTR
        LBRA    DOBRK

* The variable named at TXTPTR, made if new, as INPUT's and READ's target:
* INTGT, its type VARTYPE (which nothing changes before FIELD has read the
* answer). Destroys what PTRNEW does.
IOVAR:  LBSR    PTRNEW
        STX     INTGT
        RTS

* One answer at INPTR into the variable INTGT of type VARTYPE. C = 1 when a
* number is expected and the answer is not one. An answer ends at ',' or at
* the end of the text (also at FLDDATA, ':' for DATA, 0 for none); INPTR is
* left there.
FIELD:  LDX     INPTR
        LBSR    SKIPSP
        LDAB    VARTYPE         ; (B is free: A holds the character)
        BMI     FD_STR
        LBSR    SIGNFIN
        BCC     FD_NUM
        BSR     FD_ENDQ         ; an empty field reads as 0
        BNE     FD_BAD
FD_NUM: LBSR    SKIPSP
        BSR     FD_ENDQ
        BNE     FD_BAD
        STX     INPTR
        CLR     VALTYP
        BRA     FD_SET
FD_BAD: SEC
        RTS
FD_STR: CMPA    #'"'
        BEQ     FD_QUOTE
        STX     T0
        CLRB
FD_SL:  BSR     FD_ENDQ
        BEQ     FD_SEND
        INX
        INCB
        BRA     FD_SL
FD_QUOTE:
        INX                     ; up to the closing quote, as a literal
        LBSR    STRSCAN
        LBSR    SKIPSP
FD_SEND:
        STX     INPTR
        LBSR    STRTMP
FD_SET: LDX     INTGT           ; the value into the variable
        LDAA    VARTYPE
        LBSR    ASSIGN
        CLC
        RTS

* Z = 1 when the answer ends at X; A = the character there.
FD_ENDQ:
        LDAA    0,X
        BEQ     FE_DONE
        CMPA    #','
        BEQ     FE_DONE
        CMPA    FLDDATA         ; (0, for none, is not A here)
FE_DONE:
        RTS

*---------------------------------------------------------------- READ, DATA

* READ variables: takes TXTPTR past the keyword. Returns TXTPTR at the end of
* the statement, DATPTR and DATLP past the items read; an item that cannot be
* read is an error in its DATA line. Destroys A, B, X, INPTR, INTGT,
* FLDDATA.
ST_READ:
        LDAA    #':'            ; a DATA item also ends at a ':'
        STAA    FLDDATA
RD_VAR: BSR     IOVAR
        BSR     FINDDATA
        STX     INPTR
        LDX     CURLIN          ; an item that cannot be read (1E99 overflows)
        PSHX                    ; is reported in the DATA line
        BSR     DATCUR
        LBSR    FIELD
        BCS     RD_BAD          ; (CURLIN still the DATA line's)
        PULX
        STX     CURLIN
        LDX     INPTR
        STX     DATPTR
        LBSR    ISCOMMA
        BEQ     RD_VAR
        RTS
RD_BAD: LBRA    SYNERR          ; (the error sets the stack again)

* Takes DATPTR and DATLP. Returns X on the next item to read: past the ','
* at the READ position, else just past the next DATA token from there on,
* DATLP its line; none left is an error. Destroys A, B.
FINDDATA:
        LDX     DATPTR
        BEQ     FD_TOP
        LDAA    0,X
        CMPA    #','
        BNE     FD_SCAN
        INX
        RTS
FD_SCAN:
        LDAA    0,X
        BEQ     FD_EOL
        LBSR    NEXTTOK
        CMPA    #TK_REM
        BEQ     FD_EOL
        CMPA    #TK_DATA
        BNE     FD_SCAN
        RTS
FD_EOL: LDX     DATLP           ; the next line
        LDX     0,X
        FCB     SKIP2
FD_TOP: LDX     DATLP           ; DATPTR = 0: DATLP = TXTTAB (RESTOR)
FD_LINE:
        LDD     0,X
        BEQ     FD_NONE
        STX     DATLP
        LDAB    #4
        ABX
        BRA     FD_SCAN
FD_NONE:
        LDAB    #ERR_DATA
        LBRA    BASIC_ERROR

* RESTORE: STMTAB runs RESTOR (edit.asm) itself.

* CURLIN = the number of the DATA line (DATCUR) or of the line at X (CURX).
* Destroys D; X = the line. (Between READ and LIST, within reach of both.)
DATCUR: LDX     DATLP
CURX:   LDD     2,X
        STD     CURLIN
        RTS

*---------------------------------------------------------------- LIST

* Takes D and TXTPTR. Returns D = the line number at TXTPTR and TXTPTR past
* it, C = 1; or D kept and C = 0 when there is none. Destroys X.
LS_NUM: LDX     TXTPTR
        PSHB
        LDAB    0,X
        CMPB    #INTTOK
        PULB                    ; the flags kept
        CLC                     ; (Z kept)
        BNE     LN_DONE
        LBSR    GETLNUM
        SEC
LN_DONE:
        RTS

* LIST [from][-[to]], also LIST#2 and LIST#3.
ST_LIST:
        LBSR    CHANNEL
        CLRA
        CLRB
        BSR     LS_NUM          ; C = 1: a first number
        STD     LINNUM
        BCS     LS_DASH         ; that line alone, unless a '-' follows
        LDD     #$FFFF          ; none: up to the end
LS_DASH:
        STD     LSTTO
        LBSR    PEEKC
        CMPA    #'-'
        BNE     LS_GO
        INX
        STX     TXTPTR
        LDD     #$FFFF
        BSR     LS_NUM
        STD     LSTTO
LS_GO:  LDD     LINNUM
        LBSR    FINDLN
LS_LP:  LDD     0,X
        BEQ     LS_END
        LDD     2,X
        SUBD    LSTTO
        BHI     LS_END
        STX     LSTPTR
        LBSR    BRKCHK
        BCS     LS_BRK
        LDD     2,X
        LBSR    PRTUNS
        LBSR    PUTSP
        LDX     LSTPTR
        LDAB    #4
        ABX
* The line's text, printed as it reads (numbers in decimal, &H constants in
* hexadecimal, spaces around keywords), from X, after the space in A; LASTCH
* is the last character printed ('0' after a number or a string, which are
* spaced alike), LSTRAW says whether REM or DATA text is
* being listed, OPTMP holds the keyword, T3 where the text goes on. The
* line's end is LL_DONE.
        STAA    LASTCH
        CLR     LSTRAW
LL_LP:  LDAA    0,X
        BEQ     LL_DONE
        INX
        CMPA    #'"'
        BEQ     LL_QUOTE
        LDAB    LSTRAW          ; REM and DATA text is kept as typed: its
        BEQ     LL_TOKS         ; lower case and graphics are no keywords
        BMI     LL_CH
        CMPA    #':'            ; a DATA ends at a colon outside quotes
        BNE     LL_CH
        CLR     LSTRAW
        BRA     LL_CH
LL_TOKS:
        STX     T3              ; where a number or keyword goes on
        CMPA    #INTTOK
        BEQ     LL_INT
        CMPA    #NUMTOK
        BEQ     LL_NUM
        IF      FEAT_EXTRA
        CMPA    #HEXTOK
        LBEQ    LL_HEX
        ENDIF
        TSTA
        BMI     LL_KW
LL_CH:  STAA    LASTCH
        LBSR    PUTCH
        BRA     LL_LP
LL_DONE:
        LBSR    NEWLINE
        LDX     LSTPTR          ; the next line
        LDX     0,X
        BRA     LS_LP
LS_END: LBRA    RSTOUT
LS_BRK: LBSR    CURX            ; (X = LSTPTR, kept by BRKCHK)
        LBRA    BRKMSG
LL_INT: LDD     0,X
        LBSR    PRTUNS
        IF      FSIZE == 4      ; the number and its line's address
        BRA     LL_N4
        ELSE
        LDAB    #4
        BRA     LL_NEND
        ENDIF
LL_NUM: LBSR    FLOAD
        LBSR    PRFAC
LL_N4:  LDAB    #FSIZE
LL_NEND:
        LDX     T3
        ABX
LL_DIG: LDAA    #'0'            ; as after a digit
        STAA    LASTCH
LL_BACK:
        BRA     LL_LP
LL_QUOTE:
        LBSR    PUTCH
LL_Q1:  LDAA    0,X
        BEQ     LL_DONE
        INX
        LBSR    PUTCH
        CMPA    #'"'
        BNE     LL_Q1
        BRA     LL_DIG          ; a keyword after a string is spaced as after a digit
LL_KW:  STAA    OPTMP
        CMPA    #TK_DATA        ; (B = LSTRAW = 0 here)
        BNE     LL_KWD
        INCB
LL_KWD: CMPA    #TK_REM
        BNE     LL_KW0
        DECB
LL_KW0: STAB    LSTRAW
        CMPA    #TK_LE          ; <= >= <>: no space before (nor after: they
        BLO     LL_KW1          ; end in neither a letter nor a digit)
        CMPA    #TK_NE
        BLS     LL_NSPB
LL_KW1: LDAA    LASTCH          ; a space before, after a name, number, string
        LBSR    ISALNUM         ; or ')'
        BCS     LL_SPB
        CMPA    #')'
        BEQ     LL_SPB
        CMPA    #'$'
        BNE     LL_NSPB
LL_SPB: LBSR    PUTSP
LL_NSPB:
        LDAA    OPTMP
        BSR     PRKW
        LDAA    LASTCH          ; and after, unless the keyword ends in ( or $
        LBSR    ISALNUM         ; (the others end in a letter)
        BCC     LL_KWE
        LDX     T3
        LDAA    0,X
        BEQ     LL_KWE
        BMI     LL_SPA          ; a keyword
        CMPA    #HEXTOK         ; a number (INTTOK, NUMTOK, HEXTOK)
        BLS     LL_SPA
        CMPA    #'"'
        BEQ     LL_SPA
        CMPA    #'.'
        BEQ     LL_SPA
        CMPA    #'-'
        BEQ     LL_SPA
        CMPA    #'('            ; a parenthesis after a statement keyword or
        BEQ     LL_PAR          ; an operator, not after a function
        LBSR    ISALNUM
        BCC     LL_KWE
LL_PAR: LDAA    OPTMP
        CMPA    #TK_SGN
        BHS     LL_KWE
LL_SPA: LBSR    PUTSP
        STAA    LASTCH
LL_KWE: LDX     T3
        BRA     LL_BACK

* Prints the keyword of token A; LASTCH = its last character.
* Destroys A and X.
PRKW:   LDX     #KWTAB
        SUBA    #$80            ; the keywords before it, passed over
        BEQ     PK_PUT
PK_SKIP:
        TST     0,X
        INX                     ; (N kept)
        BPL     PK_SKIP
        DECA
        BNE     PK_SKIP
PK_PUT: LDAA    0,X
        ANDA    #$7F
        STAA    LASTCH
        LBSR    PUTCH           ; (X kept)
        TST     0,X             ; its last character has bit 7 set
        INX
        BPL     PK_PUT
        RTS

*---------------------------------------------------------------- tape

* The optional name: a string of which the first 5 characters other than
* spaces go to TNAME; no name: TNAME empty.
TAPENAME:
        CLR     TNAME
        LBSR    ISEND
        BEQ     TN_DONE
        LBSR    EXPR
        LBSR    CHKSTR
        LBSR    FRESD
        LDAB    0,X
        LDX     1,X             ; X: the string
        PSHX
        ABX
        STX     T1              ; its end
        PULX
        CLRB                    ; the characters kept
TN_LP:  CPX     T1
        BEQ     TN_DONE
        LDAA    0,X
        INX
        CMPA    #' '
        BEQ     TN_LP
        PSHX
        LDX     #TNAME
        ABX
        STAA    0,X
        CLR     1,X             ; the name ended after it
        PULX
        INCB
        CMPB    #5
        BNE     TN_LP
TN_DONE:
        RTS

* CSAVE ["name"]: the program as a tape record of type BASIC_RECORD.
ST_CSAVE:
        BSR     TAPENAME
        LDAA    #BASIC_RECORD
        STAA    TTYPE
        LDD     #TXTTAB
        STD     TSTART
        LDD     VARTAB
        SUBD    #TXTTAB
        STD     TLEN
        LBRA    TAPE_WRITE

* CLOAD ["name"]: the next BASIC program (of that name) on the tape. It is
* read above the program in memory and checked before it replaces it, so a
* damaged record leaves the program as it was.
ST_CLOAD:
        BSR     TAPENAME
CL_FIND:
        LBSR    TAPE_FIND
        LBCS    CL_FAIL
        LDAA    TTYPE
        CMPA    #OTHER_RECORD   ; the other BASIC's program: a tape error
        LBEQ    CL_BAD
        CMPA    #BASIC_RECORD
        BNE     CL_FIND
        LBSR    CLEARV
        LDD     MEMSIZ          ; room for it below the strings' top, above
        SUBD    TLEN            ; the program
        BLO     CL_FULL
        STD     MSRC            ; where it is read (and moved down from)
        SUBD    VARTAB
        BLO     CL_FULL
        LDX     MSRC
        LBSR    TAPE_READ       ; (X kept)
        BCS     CL_FAIL
        LDD     MEMSIZ          ; its lines must end where the record does, at
        SUBD    #2              ; the strings' top
        LBSR    RELINK          ; (a record of less than 2 bytes fails here)
        BCS     CL_BAD
        CPX     MEMSIZ          ; the $0000 link must be the record's last two
        BNE     CL_BAD          ; bytes: RELINK returns X past it
        LDD     #TXTTAB         ; into place
        STD     MDST
        LDD     TLEN
        STD     MCNT
        LBSR    MOVEDN
        LDX     #TXTTAB         ; links for where it now is
        LDD     MDST
        SUBD    #2
        LBSR    RELINK
        STX     VARTAB
        LBSR    CLEARV
        LBRA    READY
CL_FULL:
        LBRA    ERRMEM
CL_FAIL:
        CMPA    #TAPE_ERR_BREAK
        BNE     CL_BAD
        LBRA    BRKMSG
CL_BAD: LBRA    ERRTAPE
