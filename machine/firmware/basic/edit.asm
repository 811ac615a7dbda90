* Typed lines: the tokeniser, program line insertion and deletion, the line
* search, block moves, NEW and CLEAR.

*---------------------------------------------------------------- tokeniser

* CRUNCH's parts come in an order that keeps its branches short: the numbers,
* keywords and strings, the ending and EMIT, single characters, then the
* entry and the loop that reads the line.

* A number at X: where a line number is expected, INTTOK and the value for
* plain digits up to 65535; otherwise NUMTOK and the packed value, which an
* expression loads without converting.
CR_NUM: DEX
        STX     MSRC
        LDAA    LNCTX
        BEQ     CN_FLT
        CLRA
        CLRB
        STD     T0
        DEX
CN_SP:  INX
CN_LP:  LDAA    0,X
        CMPA    #' '            ; spaces between the digits are dropped, as
        BEQ     CN_SP           ; FIN drops them ("GOTO 1 00" goes to 100)
        LBSR    DIGIT10
        BCS     CN_FLT
        BNE     CN_LP
CN_END: CMPA    #'.'            ; (A: the character after the digits)
        BEQ     CN_FLT
        ORAA    #$20            ; E or e
        CMPA    #'e'
        BEQ     CN_FLT
        LDAA    #INTTOK
        LBSR    EMIT
        LDD     T0
        BSR     EMIT
        TBA
        BSR     EMIT
        CLRA                    ; no line found yet
        BSR     EMIT
        BSR     EMIT
        BRA     CN_KEEP

CN_FLT: LDX     MSRC
        LBSR    FIN
        BCS     CN_DOT
        LDAA    #NUMTOK
        BSR     EMIT
        PSHX
        LDX     MDST
        CPX     CRLIM
        BHS     EM_FULL
        LBSR    FSTORE
        LDAB    #FSIZE
        ABX
        STX     MDST
        PULX
CN_KEEP:
        BRA     CR_KEEP
CN_DOT: LDAA    0,X             ; a '.' that starts no number (X on it)
        INX
        BRA     CR_CHAR

* A keyword's token: a line number may follow some, DATA and REM change what
* follows.
CR_TOK: CLRB
        STAB    INNAME
        BSR     EMIT
        CMPA    #TK_GOTO        ; line numbers follow these keywords
        BEQ     CR_LN
        CMPA    #TK_GOSUB
        BEQ     CR_LN
        CMPA    #TK_THEN
        BEQ     CR_LN
        CMPA    #TK_RUN
        BEQ     CR_LN
        IF      FEAT_EXTRA
        CMPA    #TK_AUTO
        BEQ     CR_LN
        CMPA    #TK_RENUM
        BEQ     CR_LN
        ENDIF
        CMPA    #TK_LIST
        BNE     CR_NLN
CR_LN:  INCB
CR_NLN: STAB    LNCTX
        CMPA    #TK_DATA
        BNE     CR_NDATA
        STAA    CRMODE          ; (nonzero)
CR_NDATA:
        CMPA    #TK_REM         ; REM: the rest of the line as typed (B = 0:
        BNE     CR_KEEP         ; no character ends it)
CR_COPY:
        LDAA    0,X
        BEQ     CR_KEEP         ; (the line's end, seen again there)
        INX
        BSR     EMIT
        CBA
        BNE     CR_COPY
        BRA     CR_KEEP
CR_QUOTE:
        BSR     EMIT
        CLR     INNAME
        LDAB    #'"'            ; up to the closing quote
        BRA     CR_COPY
CR_END: CLRA
        BSR     EMIT
        LDD     MDST
        SUBD    #KBUF+4
        STD     T5
        CLRA
        BSR     EMIT
* EMIT takes A: the next byte of the tokenised line at MDST. Returns A, B and
* X kept, MDST advanced.
EMIT:   PSHX
        LDX     MDST
        CPX     CRLIM
        BHS     EM_FULL
        STAA    0,X
        INX
        STX     MDST
        PULX
        RTS
EM_FULL:
        LDAB    #ERR_LONGLINE
        LBRA    BASIC_ERROR

* A character kept as typed.
CR_DATA:
        CMPA    #':'
        BNE     CR_CHAR
        CLR     CRMODE
CR_CHAR:
        BSR     EMIT
        CMPA    #'#'            ; a list of line numbers or a LIST range goes
        BEQ     CR_KEEP         ; on after # , -
        SUBA    #','
        CMPA    #'-'-','
        BLS     CR_KEEP
        CLR     LNCTX
CR_KEEP:
        BRA     CR_LP
* Takes X = a typed line, D = the end of the room for its tokens (kept in
* CRLIM). Tokenises it into KBUF+4. Returns T5 = its length with the ending
* $00, two more $00 after it (the end link of a direct line); a line that
* does not fit is refused (LIGNE TROP LONGUE: its last number may lie up to
* FSIZE-1 bytes past the end, in the stack that the error empties).
* Destroys A, B, X, T0-T4, MSRC, MDST and the tokeniser's flags; the
* reversed relations of the typed line are turned round in it. X follows the
* text throughout.
        ASSERT  INNAME == CRMODE+1, "CRUNCH clears both flags with one STD"
CRUNCH: STD     CRLIM
        CLRA
        CLRB
        STD     CRMODE          ; and INNAME
        STAA    LNCTX
        LDD     #KBUF+4
        STD     MDST
CR_LP:  LDAA    0,X
        BEQ     CR_END
        INX
        CMPA    #'"'
        BEQ     CR_QUOTE
        LDAB    CRMODE          ; (B is free: A holds the character)
        BNE     CR_DATA
        CMPA    #' '
        BEQ     CR_LP
        LBSR    UPCASE
        CMPA    #'?'
        BNE     CR_NQ
        LDAA    #TK_PRINT
        BRA     CR_TOKB
CR_NQ:
        IF      FEAT_EXTRA
        CMPA    #'&'
        BNE     CR_NAMP
        STX     MSRC
        LBSR    HEXCON
        LDX     MSRC            ; (C kept) past the constant, or as it was
        BCC     CR_NHEX
        CLR     INNAME
        CLR     LNCTX
        BRA     CR_LP
CR_NHEX:
        LDAA    #'&'
        ENDIF
CR_NAMP:
        CMPA    #'.'
        BEQ     CR_NUMB
        LBSR    ISDIG
        BCC     CR_NDIG
        LDAB    INNAME
        BNE     CR_CHAR         ; a digit inside a variable name
CR_NUMB:
        LBRA    CR_NUM
CR_NDIG:
        DEX                     ; the reversed relations =< => >< turned
        LDD     0,X             ; round in the typed text, for the keyword
        SUBD    #'='*256+'<'    ; table to take as <= >= <>
        BEQ     CR_SWAP
        SUBD    #('='*256+'>')-('='*256+'<')
        BEQ     CR_SWAP
        SUBD    #('>'*256+'<')-('='*256+'>')
        BNE     CR_KW
CR_SWAP:
        LDD     0,X
        STAA    1,X
        STAB    0,X
CR_KW:  BSR     KWMATCH
        BCC     CR_NKW
CR_TOKB:
        LBRA    CR_TOK
CR_NKW:
        LDAA    0,X
        INX
        BSR     UPCASE
        LBSR    ISLET           ; INNAME = 1 after a letter, else 0
        LDAB    #0
        ROLB
        STAB    INNAME
        LBRA    CR_CHAR

* Takes X at a typed character. Returns C = 1, A = the token of the keyword
* that starts there and X past it; C = 0 and X kept if none does. Destroys B,
* T4 and MSRC.
KWMATCH:
        STX     MSRC
        LDX     #KWTAB
        LDAA    #$80
        STAA    T4
KM_KW:  TST     0,X             ; (C = 0)
        BEQ     KM_NONE
        CLRB                    ; the characters matched so far
KM_CH:  PSHX
        LDX     MSRC
        ABX
        LDAA    0,X
        PULX
        INCB
        BSR     UPCASE          ; lower case matches too
        TSTA                    ; a character past $7F matches none
        BMI     KM_SKIP
        EORA    0,X             ; the keyword's character, bit 7 on its last:
        ASLA                    ; Z when they match, C on the last
        BNE     KM_SKIP
        INX
        BCC     KM_CH
        LDAA    T4              ; (C = 1)
        FCB     $21             ; BRN: passes over the CLRB, flags kept
KM_NONE:
        CLRB                    ; (C = 0) X past the B characters matched
        LDX     MSRC
        ABX
        RTS
KM_SKIP:
        LDAA    0,X             ; past the keyword's last character
        INX
        TSTA
        BPL     KM_SKIP
        INC     T4
        BRA     KM_KW

* Takes A. Returns A in capitals when it is one of the keyboard's lower case
* letters ($C1-$DA). Destroys nothing else.
UPCASE: CMPA    #$C1
        BLO     UC_DONE
        CMPA    #$DA
        BHI     UC_DONE
        SUBA    #$80
UC_DONE:
        RTS

* Takes X at a character and T0. A digit: returns T0 = T0 x 10 + the digit,
* X past it, C = 0 and Z = 0, or C = 1 (T0 then meaningless) when that passes
* 65535. Any other character: returns A = it, X kept, C = 0 and Z = 1.
* Destroys A, B, T1 and T2.
DIGIT10:
        LDAA    0,X
        LBSR    ISDIG
        BCC     DG_NOT
        SUBA    #'0'
        STAA    T1
        LDD     T0
        ASLD
        BCS     DG_OVER
        STD     T2
        ASLD
        BCS     DG_OVER
        ASLD
        BCS     DG_OVER
        ADDD    T2
        BCS     DG_OVER
        ADDB    T1
        ADCA    #0
        STD     T0              ; C kept from the addition
        INX                     ; (Z = 0: X never wraps to 0 here)
DG_OVER:
        RTS
DG_NOT: CLRB                    ; Z = 1, C = 0
        RTS

*---------------------------------------------------------------- line editing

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

EL_BAD: LBRA    SYNERR

* Takes X = a typed line that starts with its number. Returns to MAINLP with
* the line replaced, inserted or deleted (number alone), the variables
* cleared; a line that does not fit is refused before anything moves (the
* line it was to replace kept), the variables cleared all the same. A line
* no longer than the one it replaces, and a number alone, need no room.
* Destroys everything.
EDITLN: CLRA
        CLRB
        STD     T0
EL_DIG: BSR     DIGIT10
        BCS     EL_BAD
        BNE     EL_DIG
        LDD     T0
        STD     LINNUM
        IF      FEAT_EXTRA
EL_NUM: LDD     LINNUM          ; (AUTO comes in here, the number its own)
        ENDIF
        SUBD    #64000
        BHS     EL_BAD
        LDD     #CSTOP          ; (the stack is emptied below, or by the error)
        LBSR    CRUNCH
        LDD     LINNUM
        BSR     FINDLN
        STX     T0              ; where the line is or goes
        LDD     T5              ; what the line adds, less 4: its text (the
        BCC     EL_ROOM         ; length counts the ending $00), less the
        ADDD    T0              ; whole old line when it replaces one (LDD
        SUBD    0,X             ; keeps C)
EL_ROOM:
        LDX     T5
        DEX
        BEQ     EL_FITS         ; a number alone needs no room
        ADDD    #3              ; 1 below where the program will end: a carry
        ADDD    VARTAB          ; only when the line adds nothing (RAM and a
        STD     T1              ; line end below $8000)
        BCS     EL_FITS
        ADDD    #33             ; 32 bytes left free at the least
        SUBD    MEMSIZ
        BHI     EL_FULL
EL_FITS:
        LDD     LINNUM          ; found again: the flag did not survive
        BSR     FINDLN
        BCC     EL_INS
        LDD     0,X             ; delete the old line: the lines after it
        STD     MSRC            ; move down onto it
        LDD     VARTAB
        SUBD    MSRC
        STD     MCNT
        STX     MDST
        BSR     MOVEDN
        LDX     MDST            ; where they now end
        STX     VARTAB
EL_INS: LDX     T5
        DEX
        BEQ     EL_DONE         ; deleted only
        LDD     VARTAB          ; open the gap
        STD     MSRC
        SUBD    T0
        STD     MCNT
        LDX     T1
        INX
        STX     MDST            ; where the lines after it will end
        STX     VARTAB
        BSR     MOVEUP
        LDX     T0              ; the new line, its link set below
        STX     0,X
        LDD     LINNUM
        STD     2,X
        LDD     T5              ; its text, up to where MOVEUP left MDST
        STD     MCNT
        ADDD    #KBUF+4
        STD     MSRC
        BSR     MOVEUP
EL_DONE:
        LDX     #MAINLP
EL_END: PSHX                    ; where CLEARV returns to
        LDX     T0              ; the links from the line edited on: those
        LDD     VARTAB          ; before it still point where they should
        BSR     RELINK          ; (the lines are sound: VARTAB bounds them)
        BRA     CLEARV
EL_FULL:
        LDX     #ERRMEM
        BRA     EL_END

* Takes X = a program line whose link, and those of the lines after it, may
* be stale, and D = the bound no line may reach (where the $0000 link that
* ends the program lies, at the most). Returns the links set again from the lines' text (a line ends
* at its first $00 outside numbers and strings), X just past the $0000 link,
* C = 0; C = 1 when a line runs into D. The line addresses jumps keep are
* marked stale (JMPOK 0): lines that move are relinked. Destroys A, B, T2 and
* T3.
RELINK:
        IF      FEAT_SPEED
        CLR     JMPOK           ; (set, not counted: a count of edits wraps)
        ENDIF
        STD     T3
RK_LINE:
        LDD     0,X
        BEQ     RK_END
        STX     T2              ; the line whose link is set
        INX
        INX
        INX
        INX
RK_TOK: CPX     T3
        BHS     RK_BAD
        LDAA    0,X
        BEQ     RK_EOL
        LBSR    NEXTTOK
        BRA     RK_TOK
RK_EOL: INX                     ; the next line
        PSHX
        PSHX
        LDX     T2
        PULA
        PULB
        STD     0,X
        PULX
        BRA     RK_LINE
RK_END: INX
        INX
        CLC
        RTS
RK_BAD: SEC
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
        LDX     MCNT
        DEX
        STX     MCNT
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
        LDX     MCNT
        DEX
        STX     MCNT
        BNE     MU_LP
        RTS

*---------------------------------------------------------------- NEW, CLEAR

* DONEW: the program forgotten as well; destroys A, B and X.
DONEW:  CLRA
        CLRB
        STD     TXTTAB          ; the $0000 link that ends it
        LDX     #TXTTAB+2
        STX     VARTAB

* Variables, arrays, strings, FOR and GOSUB frames and the READ position
* forgotten; nothing can be continued.
CLEARV: LDX     VARTAB
        STX     ARYTAB
        STX     STREND
        LDX     MEMSIZ
        STX     FRETOP
        IF      FEAT_SPEED
        LDX     #FASTVAR
CV_LP:  CLR     0,X
        INX
        CPX     #FASTVAR+130
        BNE     CV_LP
        ENDIF
        LDX     #CSTOP
        STX     CSP
        LDX     #TDSTK
        STX     TDP
        CLR     OLDTXT
* RESTOR: the next READ from the first DATA of the program; destroys X.
RESTOR: LDX     #0
        STX     DATPTR
        LDX     #TXTTAB
        STX     DATLP
        RTS
