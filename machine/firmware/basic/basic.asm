* BASIC 14K interpreter. The boot prints the first banner line and calls
* BASIC_FREE (D = free bytes, shown in the banner: it agrees with FRE(0)),
* then jumps to BASIC_COLD after a hard reset; the program reset jumps to
* BASIC_WARM (the program and its variables stay in memory).
*
* Program lines are kept tokenised from TXTTAB: a link to the next line, the
* line number, the tokens, $00; a link of $0000 ends the program. Keywords are
* bytes $80 and up; a number is INTTOK + 2 bytes + 2 bytes where a line
* number is expected (the number, and the address of its line once a jump has
* found it) or NUMTOK + the packed value (FSIZE bytes), so running never
* converts text; LIST prints them back in decimal (HEXTOK + FSIZE bytes: a
* constant written &H1F, listed back in hexadecimal). Spaces are dropped
* outside strings, REM and DATA, and LIST puts them back around keywords.
*
* RAM from $0200: the one-letter numeric variables A-Z (fixed slots, no
* search), the tokenised direct line, the temporary string descriptors, the
* control stack of FOR and GOSUB frames, the line input buffer (256 bytes,
* logical lines of 255 characters), then the program, the simple
* variables (7 bytes: two name bytes and a 5-byte value slot), the arrays,
* free memory, the strings (growing down from MEMSIZ) and the processor stack
* at the top of RAM.

        INCLUDE "errors.inc"
        IFNDEF  BASIC_PARTS
        INCLUDE "../float/float.asm"
        ENDIF

*---------------------------------------------------------------- memory map

* From $0200, laid out by RMB: nothing overlaps, and the program starts just
* past the console's line input buffer.
BASIC_CODE EQU  *
        ORG     $0200
FASTVAR RMB     26*5            ; A to Z
SUBBUF  RMB     2*8             ; subscripts of one array reference (MAXDIMS)
AUTOON  RMB     1               ; AUTO: nonzero while numbering lines
AUTOLN  RMB     2               ; the next number
AUTOST  RMB     3               ; the step
TDSTK   RMB     8*3             ; 8 temporary string descriptors of 3 bytes
TDEND   EQU     *
CRLIM   RMB     2               ; tokeniser: the end of the room for the line
* A typed line grows as it is tokenised (a one-digit number takes 1+FSIZE
* bytes): a numbered line may go on past KBUF into the control stack, which
* every edit and every error empties, up to LONGBUF; a direct line, which
* runs beside the stack, stops at the end of KBUF.
KBUFMAX EQU     300             ; (a direct line of 255 characters, 32 numbers)
KBUF    RMB     KBUFMAX         ; the direct line: link, $FFFF, tokens, $00 $00 $00
CSLOW   RMB     LONGBUF-*       ; control stack: FOR and GOSUB frames, growing down
CSTOP   EQU     *
* LONGBUF-LONGBUF+255: the console's line input (hardware.inc)
        RMB     LONGMAX+1
TXTTAB  EQU     *               ; first program line
        ORG     BASIC_CODE
        ASSERT  CSTOP == LONGBUF && TXTTAB == $06AE
        ASSERT  CSTOP-CSLOW >= 15*FORSIZE, "room for 15 FOR loops at the least"
* A value slot (the fixed A-Z, a simple variable, the FOR frame's step and
* limit, an operand waiting on the stack) holds 5 bytes: a packed number, an
* integer or a string descriptor.
        ASSERT  FSIZE <= 5, "a packed number must fit a value slot"
        ASSERT  FEAT_INTEGER == 0 || FSIZE == 5, "integer FOR loops compare 5-byte copies"
CPUSTK  EQU     384             ; bytes kept for the processor stack at the top

FORSIZE EQU     30              ; type, variable, step (5), limit (5), sign, text, line,
                                ; integer mode, value, step, limit, the variable's last value (5)
GOSSIZE EQU     5               ; type, text, line
FR_FOR  EQU     FORSIZE         ; a frame's type is its size (RETURN steps by it)
FR_GOSUB EQU    GOSSIZE

* Direct page $00-$8F, laid out by RMB so that no two variables overlap.
BASIC_HERE EQU  *
        ORG     $00
TXTPTR  RMB     2               ; the text being run
CURLPTR RMB     2               ; header of the line being run (KBUF when direct)
CURLIN  RMB     2               ; its number, $FFFF when direct
VARTAB  RMB     2               ; simple variables (just past the program)
ARYTAB  RMB     2               ; arrays
STREND  RMB     2               ; end of the arrays
FRETOP  RMB     2               ; lowest string
MEMSIZ  RMB     2               ; top of the string space
CSP     RMB     2               ; top frame of the control stack
DATPTR  RMB     2               ; READ position, 0 = start of the program
DATLP   RMB     2               ; line of the READ position
OLDTXT  RMB     2               ; where CONT resumes; high byte 0 = it cannot
OLDLP   RMB     2               ; the line CONT resumes in
STKLIM  RMB     2               ; the processor stack may not go below
TDP     RMB     2               ; next free temporary string descriptor
SDSC    RMB     2               ; descriptor of the string just evaluated
VALTYP  RMB     1               ; 0 number, $FF string
VARTYPE RMB     1               ; of the variable PTRGET found: 0 real, 1 integer, $80 string
DIMFLG  RMB     1               ; nonzero: PTRGET dimensions the array (after VARTYPE: ARYGET)
CREATE  RMB     1               ; nonzero: PTRGET creates a missing simple variable
VNAME   RMB     2               ; the name PTRGET or FNNAME read, its type in bit 7
PCOL    RMB     1               ; output column
TRFLG   RMB     1               ; TRON
LASTCH  RMB     1               ; LIST: last character printed
OPTMP   RMB     1               ; the operator being applied; LIST: the keyword; scratch
STMTST  RMB     2               ; start of the statement being run
T0      RMB     2               ; T0-T5: scratch words of the statements and routines,
T1      RMB     2               ; each routine's header says which it destroys
T2      RMB     2
T3      RMB     2
T4      RMB     2
T5      RMB     2
MSRC    RMB     2               ; MOVEUP / MOVEDN: source, destination, count;
MDST    RMB     2               ; the tokeniser: the text read, the tokens written;
MCNT    RMB     2               ; the collector: a string's end, its new end, its size
GCBEST  RMB     2               ; collector: the owner of the string looked at
GCNEW   RMB     2               ; its new start
GCT0    RMB     2               ; its start (also scratch of FIXOWN)
RNEED   RMB     2               ; ROOMD, ROOMC: the bytes asked for
INPTR   RMB     2               ; INPUT / READ: the answer text
INTGT   RMB     2               ; INPUT / READ: the variable
FLDDATA RMB     1               ; a field also ends at this character: ':' (DATA), 0 (none)
FTEMP   RMB     5               ; a packed number set aside by an operator or TI
NXVAR   RMB     2               ; NEXT: the variable named, 0 for none; FOR: its variable
CL      RMB     2               ; string operations: descriptors, lengths, pointers
CR      RMB     2               ; (CL left, CR right operand; CLEN, CLEN2 their
CLEN    RMB     1               ; lengths; CP1, CP2 positions)
CLEN2   RMB     1
CP1     RMB     2
CP2     RMB     2
SUBCNT  RMB     1               ; ARYGET: the number of subscripts
ARYPTR  RMB     2               ; ARYGET: the array's header
ESIZE   RMB     1               ; ARYGET: the size of an element
CRMODE  RMB     1               ; tokeniser: nonzero inside a DATA statement
INNAME  RMB     1               ; tokeniser: a name is being read (a digit goes on it)
LSTTO   RMB     2               ; LIST: the last line listed
LSTPTR  RMB     2               ; LIST: the line being listed
LINNUM  RMB     2               ; the line number looked for (LOCATE, EDITLN)
OPNXT   RMB     2               ; the operator that ended the last expression level (EVALP)
RNNEW   RMB     2               ; RENUM: the first new number
RNOLD   RMB     2               ; the first line renumbered
RNSTEP  RMB     2               ; the step
RNCUR   RMB     2               ; the number the line looked at takes
RNCTX   RMB     1               ; a jump's line number may come next
RNAFT   RMB     1               ; the lines renumbered have been reached
LNCTX   RMB     1               ; tokeniser: a line number may come next
IPSGN   RMB     1               ; INT2PK: the sign of the integer
IPEXP   RMB     1               ; PK2INT, INT2PK: the places shifted
JMPOK   RMB     1               ; 0: the line addresses kept by jumps may be stale
LSTRAW  RMB     1               ; LIST: in the text of a REM ($FF) or a DATA (1)
        ASSERT  * <= $90, "the interpreter's direct page runs into the floating-point package's"
        ORG     BASIC_HERE

MAXDIMS EQU     8

INTTOK  EQU     $01
NUMTOK  EQU     $02
HEXTOK  EQU     $03             ; &H1F: as NUMTOK, listed back in hexadecimal
        ASSERT  INTTOK == 1 && NUMTOK == 2 && HEXTOK == 3, "the number tokens are told apart by range"

* Tokens: statements first (dispatched through STMTAB), then the others.
TK_END    EQU   $80
TK_FOR    EQU   $81
TK_NEXT   EQU   $82
TK_DATA   EQU   $83
TK_INPUT  EQU   $84
TK_DIM    EQU   $85
TK_READ   EQU   $86
TK_LET    EQU   $87
TK_GOTO   EQU   $88
TK_RUN    EQU   $89
TK_IF     EQU   $8A
TK_RESTORE EQU  $8B
TK_GOSUB  EQU   $8C
TK_RETURN EQU   $8D
TK_REM    EQU   $8E
TK_STOP   EQU   $8F
TK_ON     EQU   $90
TK_DEF    EQU   $91
TK_POKE   EQU   $92
TK_PRINT  EQU   $93
TK_CONT   EQU   $94
TK_LIST   EQU   $95
TK_CLEAR  EQU   $96
TK_NEW    EQU   $97
TK_CALL   EQU   $98
TK_CLS    EQU   $99
TK_GET    EQU   $9A
TK_CSAVE  EQU   $9B
TK_CLOAD  EQU   $9C
TK_TRON   EQU   $9D
TK_TROFF  EQU   $9E
TK_AUTO   EQU   $9F
        IF      FEAT_EXTRA
TK_LASTST EQU   $9F
        ELSE
TK_LASTST EQU   $9C             ; CLOAD: TRON, TROFF and AUTO are not statements here
        ENDIF
TK_TAB    EQU   $A0
TK_TO     EQU   $A1
TK_FN     EQU   $A2
TK_SPC    EQU   $A3
TK_THEN   EQU   $A4
TK_NOT    EQU   $A5
TK_STEP   EQU   $A6
TK_AND    EQU   $A7
TK_OR     EQU   $A8
TK_LE     EQU   $A9
TK_GE     EQU   $AA
TK_NE     EQU   $AB
TK_SGN    EQU   $AC
TK_PEEK   EQU   $B7
TK_TI     EQU   $C3
        IF      FEAT_EXTRA
TK_LAST   EQU   $C3             ; the last function
        ELSE
TK_LAST   EQU   $C1             ; MID$: INKEY$ and TI are not functions here
        ENDIF
TK_RENUM  EQU   $C4             ; a statement after the functions, so that the
                                ; tokens of stored programs keep their values

OP_POW  EQU     4
OP_AND  EQU     5
OP_OR   EQU     6
OP_REL  EQU     8

*---------------------------------------------------------------- entry points

BASIC_FREE:
        LDD     RAMTOP
        SUBD    #CPUSTK+TXTTAB+2
        RTS

BASIC_COLD:
        LDX     RAMTOP
        TXS
        LBSR    SETMEM
        IF      FEAT_EXTRA
        CLR     TRFLG
        ENDIF
        CLR     PCOL
        IF      FEAT_EXTRA
        CLR     AUTOON
        ENDIF
        LBSR    DONEW
        LBRA    READY

* The warm start trusts nothing a program could have POKEd: a program whose
* lines do not chain is lost (cold start; BASIC 8K chains them again from
* their text, and loses the program only when it does not end below the
* strings' top); VARTAB is set from where the lines end, and variables that do
* not walk up to the strings are cleared (BASIC 8K clears them all); the rest
* is set again. Takes nothing,
* never returns; destroys everything.
BASIC_WARM:
        LDX     RAMTOP
        TXS
        LBSR    SETMEM
        IF      FEAT_EXTRA
        LBSR    PROGOK
        ELSE
        LDX     #TXTTAB         ; the lines chained again from their text,
        LDD     MEMSIZ          ; below the strings' top
        SUBD    #2
        LBSR    RELINK
        ENDIF
        LBCS    BASIC_COLD
BW_PROG:
        IF      FEAT_EXTRA
        CPX     VARTAB
        BEQ     BW_VCHK
        STX     VARTAB
        BRA     BW_CLEAR
BW_VCHK:
        LBSR    VARSOK
        BCS     BW_CLEAR
        LDX     #CSTOP          ; the variables kept, the rest set again
        STX     CSP
        LDX     #TDSTK
        STX     TDP
        CLR     OLDTXT
        BRA     BW_VARS
        ELSE
        STX     VARTAB
        ENDIF
BW_CLEAR:
        LBSR    CLEARV
BW_VARS:
        IF      FEAT_SPEED && FEAT_EXTRA
        CLR     JMPOK           ; kept jump addresses are looked up again
        ENDIF                   ; (RELINK does it in BASIC 8K)
        LDAA    #OM_SCREEN
        STAA    OUTMODE
        IF      FEAT_EXTRA
        CLR     AUTOON
        ENDIF
        LBSR    NEWLINE         ; (the column 0 again)
        LBRA    READY

        IF      FEAT_EXTRA
* C = 0 when the program is credible: its lines chain from TXTTAB with links
* going up, each line ending with $00 just before the next, up to the $0000
* link that ends them, all below MEMSIZ; X is then just past that link.
* Destroys A, B, X, T0.
PROGOK: LDX     #TXTTAB
PO_LINE:
        STX     T0
        LDD     T0
        ADDD    #2
        SUBD    MEMSIZ
        BHI     PO_BAD          ; not even the link fits
        LDD     0,X
        BEQ     PO_END
        SUBD    T0              ; links go up: no line can loop back
        BCS     PO_BAD
        SUBD    #5              ; link, number, $00 at the least
        BCS     PO_BAD
        LDX     0,X
        DEX
        TST     0,X             ; the line before it ends with $00
        BNE     PO_BAD
        INX
        BRA     PO_LINE
PO_END: INX
        INX
        CLC
        RTS
PO_BAD: SEC
        RTS

* C = 0 when the variables are credible: simple variables of 7 bytes from
* VARTAB up to ARYTAB, arrays (each with its size) from there up to STREND,
* the pointers in order below MEMSIZ. Destroys A, B, X, T0.
VARSOK: LDD     VARTAB
        SUBD    ARYTAB
        BHI     VO_BAD
        LDD     ARYTAB
        SUBD    STREND
        BHI     VO_BAD
        LDD     STREND
        SUBD    FRETOP
        BHI     VO_BAD
        LDD     FRETOP
        SUBD    MEMSIZ
        BHI     VO_BAD
        LDX     VARTAB
VO_SIMPLE:
        CPX     ARYTAB
        BEQ     VO_ARRAYS
        STX     T0
        LDD     T0
        SUBD    ARYTAB
        BCC     VO_BAD          ; stepped over ARYTAB
        LDAB    #7
        ABX
        BRA     VO_SIMPLE
VO_ARRAYS:
        CPX     STREND
        BEQ     VO_OK
        STX     T0
        LDD     T0
        SUBD    STREND
        BCC     VO_BAD
        LDD     2,X
        SUBD    #7              ; name, size, dimensions, one count at the least
        BCS     VO_BAD
        LDD     2,X
        ADDD    T0
        STD     T0
        LDX     T0
        BRA     VO_ARRAYS
VO_OK:  CLC
        RTS
VO_BAD: SEC
        RTS
        ENDIF

* Takes RAMTOP. Returns MEMSIZ, the top of the string space (CPUSTK bytes are
* kept above it for the processor stack), and STKLIM, the lowest the stack may
* go. Destroys A and B.
SETMEM: LDD     RAMTOP
        SUBD    #CPUSTK
        STD     MEMSIZ
        ADDD    #64
        STD     STKLIM
        RTS

*---------------------------------------------------------------- the prompt

* READY prints the prompt, MAINLP reads typed lines: a numbered one edits the
* program, any other runs at once; one of more than 255 characters is refused
* (LIGNE TROP LONGUE). Takes nothing, never returns; destroys everything. The
* processor stack is set again at MAINLP (what READY calls needs only a few of
* its bytes, wherever it stands).
READY:  LBSR    RSTOUT
        LBSR    NLIFCOL
        LDX     #MSG_READY
        LBSR    PRLN
* MAINLP: the next typed line.
MAINLP: LDX     RAMTOP
        TXS
        LDX     #TDSTK
        STX     TDP
        LDX     #$FFFF
        STX     CURLIN
        LBSR    RSTOUT
        IF      FEAT_EXTRA
        TST     AUTOON
        BNE     ML_AUTO
        ENDIF
        LBSR    GETLINE
        BCS     MAINLP
        LDAA    LFULL
        BNE     ML_LONG
        CLR     PCOL
        LBSR    SKIPSP
        TSTA
        BEQ     MAINLP
        LBSR    ISDIG
        BCC     ML_DIRECT
        LBRA    EDITLN
        IF      FEAT_EXTRA
ML_AUTO:
        LDD     AUTOLN          ; AUTO: the number is offered, the text typed
        LBSR    PRTUNS
        LBSR    PUTSP
        LBSR    GETLINE
        CLR     PCOL
        BCS     ML_AEND
        TST     LFULL
        BNE     ML_LONG
        TST     0,X
        BEQ     ML_AEND         ; an empty line ends AUTO
        LDD     AUTOLN
        STD     LINNUM
        ADDD    AUTOST
        BCS     ML_ALAST
        STD     AUTOLN
        SUBD    #64000
        BLO     ML_ANEXT
ML_ALAST:
        CLR     AUTOON
ML_ANEXT:
        LBRA    EL_NUM
ML_AEND:
        CLR     AUTOON
        LBRA    MAINLP
        ENDIF
ML_LONG:
        LBRA    EM_FULL         ; more than 255 characters: nothing is kept
ML_DIRECT:
        LDD     #KBUF+KBUFMAX
        LBSR    CRUNCH
        LDX     #KBUF
        STX     CURLPTR
        LDD     #KBUF+4
        ADDD    T5              ; length of the crunched line with its $00
        STD     0,X             ; the link points at the two $00 past the line
        LDD     CURLIN          ; $FFFF, as MAINLP set it
        STD     2,X
        LDX     #KBUF+3         ; as past a ':' before the line
        LBRA    RL_COL

* X = text: skips spaces; A = the first other character.
SKIPSP: LDAA    0,X
        INX
        CMPA    #' '
        BEQ     SKIPSP
        DEX
        RTS

*---------------------------------------------------------------- errors

* The errors most often raised, each an entry that loads its code into B and
* goes on to BASIC_ERROR: the byte $8C after each LDAB is the opcode of CPX
* immediate, which takes the next LDAB as its operand, so the entries below
* the one jumped to are passed over without effect (only the flags change).
SKIP2   EQU     $8C             ; CPX #: passes over the next two bytes
* CHKDIRECT: an error in direct mode (ILLEGAL DIRECT); X destroyed.
CHKDIRECT:
        LDX     CURLIN
        INX
        BEQ     ERRDIRECT
        RTS
SYNERR: LDAB    #ERR_SYNTAX
        FCB     SKIP2
FCERR:  LDAB    #ERR_ILLEGAL_QTY
        FCB     SKIP2
ERRTYPE:
        LDAB    #ERR_TYPE
        FCB     SKIP2
ERRMEM: LDAB    #ERR_MEMORY
        FCB     SKIP2
ERRSUB: LDAB    #ERR_SUBSCRIPT
        FCB     SKIP2
ERRCPLX:
        LDAB    #ERR_COMPLEX
        FCB     SKIP2
ERRDIRECT:
        LDAB    #ERR_DIRECT
        FCB     SKIP2
ERRTAPE:
        LDAB    #ERR_TAPE

* B = error code. Prints the message and the line, back to the prompt with
* the program intact. Nothing of the failed statement can be continued.
BASIC_ERROR:
        LDX     RAMTOP
        TXS
        LBSR    RSTOUT          ; (B kept, as by NLIFCOL; A destroyed)
        LDX     #CSTOP
        STX     CSP
        CLRA
        STAA    OLDTXT
        STAA    DIMFLG          ; a DIM cut short by the error (DIM 5, DIM
        IF      FEAT_EXTRA      ; A(9),) must not leave the next array
        STAA    AUTOON          ; reference dimensioning
        ENDIF
        LBSR    NLIFCOL
        IF      LANG_FR
        LDX     #ERRMSGS        ; message B: past the B - 1 before it
BE_MSG: DECB
        BEQ     BE_PRINT
BE_SKIP:
        LDAA    0,X
        INX
        TSTA
        BNE     BE_SKIP
        BRA     BE_MSG
BE_PRINT:
        LBSR    PRSTR
        ELSE
        LDAA    #'?'            ; "?", the code's two letters, " ERROR"
        LBSR    PUTCH
        ASLB
        LDX     #ERRMSGS-2
        ABX
        LDD     0,X
        LBSR    PUTCH           ; (B kept)
        TBA
        LBSR    PUTCH
        LDX     #MSG_ERROR
        LBSR    PRSTR
        ENDIF
* BE_LINE: " EN LIGNE n" (" IN n") when a program line is running, then the
* prompt on a new line: the message starts in column 0 and is shorter than a
* row, so READY's NLIFCOL ends it (BRKMSG ends here too).
BE_LINE:
        LDX     CURLIN
        INX
        BEQ     BE_READY
        LDX     #MSG_INLINE
        LBSR    PRSTR
        LDD     CURLIN
        LBSR    PRTUNS
BE_READY:
        LBRA    READY

* OUTMODE back to the screen unless printer-only output is on (PRINT#2
* keeps it until the program reset).
RSTOUT: LDAA    OUTMODE
        BMI     RO_DONE
        LDAA    #OM_SCREEN
        STAA    OUTMODE
RO_DONE:
        RTS

*---------------------------------------------------------------- output

* A to the outputs, keeping the column. A, B and X kept.
PUTCH:  PSHA
        CMPA    #$20
        BLO     PC_CTRL
        LDAA    PCOL            ; a printable character: the next column
        INCA
        CMPA    #64
        BLO     PC_SET
PC_ZERO:
        CLRA
PC_SET: STAA    PCOL
PC_OUT: PULA
        LBRA    OUTCH
PC_CTRL:
        CMPA    #CH_CR
        BEQ     PC_ZERO
        CMPA    #CH_FF
        BEQ     PC_ZERO
        CMPA    #CH_BS
        BNE     PC_OUT
        LDAA    PCOL            ; back one column, not before the first
        BEQ     PC_OUT
        DECA
        BRA     PC_SET

* A space to the outputs; A = ' ', B and X kept.
PUTSP:  LDAA    #' '
        BRA     PUTCH

* A new line to the outputs; A, B and X kept.
NEWLINE:
        PSHA
        LDAA    #CH_CR
        BSR     PUTCH
        PULA
        RTS

* New line unless the column is 0; A destroyed, B and X kept.
NLIFCOL:
        LDAA    PCOL
        BNE     NEWLINE
        RTS

* PRLN: the string at X, then a new line; A destroyed, X left on the $00.
PRLN:   BSR     PRSTR
        BRA     NEWLINE

* Prints the string at X up to its $00; X left on the $00.
PRSTR:  LDAA    0,X
        BEQ     PS_END
        BSR     PUTCH
        INX
        BRA     PRSTR
PS_END: RTS

* Takes D. Prints it as an unsigned decimal number, through the floating-point
* package's FOUT without its sign's space. Destroys A, B, X, FAC and FBUF.
PRTUNS: LBSR    FFLOATU
* PRFAC: the same for FAC (not negative), as LIST shows the numbers of a line.
PRFAC:  LBSR    FOUT
        INX
        BRA     PRSTR

* The string of descriptor SDSC, then its temporary is released.
PRTSD:  LDX     SDSC
        LDAB    0,X
        LDX     1,X
PD_LP:  TSTB
        BEQ     PD_END
        LDAA    0,X
        LBSR    PUTCH
        INX
        DECB
        BRA     PD_LP
PD_END: LBRA    FRESD

*---------------------------------------------------------------- text helpers

* Returns A = the character at TXTPTR, Z as A, and TXTPTR (and X) past it.
GETC:   BSR     PEEKC
ADVX:   INX
        STX     TXTPTR
        RTS

* Takes A = the character required at TXTPTR (PARCLOSE: a ')'). Returns it
* consumed (X = TXTPTR past it), or a syntax error. A and B kept.
PARCLOSE:
        LDAA    #')'
EXPECT: LDX     TXTPTR
        CMPA    0,X
        BNE     SYNERR2
        BRA     ADVX
* EXPECT's syntax error, within its reach.
SYNERR2:
        LBRA    SYNERR

* Takes TXTPTR. Returns Z = 1 and TXTPTR (and X) past a ',' found there,
* otherwise Z = 0 and X = TXTPTR; A = the character. Destroys nothing else.
ISCOMMA:
        BSR     PEEKC
        CMPA    #','
        BNE     IC_DONE
        BSR     ADVX
        CMPA    #','            ; Z = 1 again
IC_DONE:
        RTS

* Z = 1 when the statement ends at TXTPTR; X = TXTPTR, A = the character.
ISEND:  BSR     PEEKC
        BEQ     IE_DONE
        CMPA    #':'
IE_DONE:
        RTS

* Returns X = TXTPTR and A = the character there, Z as A; B and C kept.
PEEKC:  LDX     TXTPTR
        LDAA    0,X
        RTS

* C = 1 when A is a letter / a digit / either; A and X kept (the other flags
* are not the answer).
ISALNUM:
        BSR     ISDIG
        BCS     IS_YES
ISLET:  CMPA    #'A'
        BLO     IS_NO
        CMPA    #'Z'+1          ; C = 1 below '[': a letter
IS_YES: RTS
ISDIG:  CMPA    #'0'
        BLO     IS_NO
        CMPA    #'9'+1
        RTS
IS_NO:  CLC
        RTS

* Takes TXTPTR in a statement. Returns TXTPTR (and X) on the ':' or $00 that
* ends it, past strings and numbers. Destroys A.
SKIPSTMT:
        LDX     TXTPTR
SK_LP:  LDAA    0,X
        BEQ     SK_END
        CMPA    #':'
        BEQ     SK_END
        BSR     NEXTTOK
        BRA     SK_LP
SK_END: STX     TXTPTR
        RTS

* Takes X at a byte of a program line other than its ending $00. Returns A =
* that byte, X past it and, when it starts a number, past the number; when it
* opens a string, past the closing quote (or on the $00 of a line that ends
* the string). Destroys nothing else.
NEXTTOK:
        LDAA    0,X
        INX
        CMPA    #'"'
        BEQ     NT_QUOTE
        CMPA    #HEXTOK         ; INTTOK, NUMTOK, HEXTOK: a number
        BHI     NT_DONE
        IF      FSIZE == 5
        CMPA    #INTTOK
        BEQ     NT_4
NT_5:   INX
        ELSE
NT_5:                           ; NUMTOK takes as many bytes as INTTOK
        ENDIF
NT_4:   INX
        INX
        INX
        INX
NT_DONE:
        RTS
NT_QUOTE:
        TST     0,X
        BEQ     NT_DONE
        CMPA    0,X
        BEQ     NT_QEND
        INX
        BRA     NT_QUOTE
NT_QEND:
        INX
        RTS

* The line number at TXTPTR (INTTOK) into D.
GETLNUM:
        LBSR    PEEKC
        CMPA    #INTTOK
        BNE     SYNERR2
        LDD     1,X
        INX
        INX
        INX
        INX
        LBRA    ADVX

        IF      FEAT_SPEED
* Takes TXTPTR at a line number (INTTOK). Returns X = its line, TXTPTR past the
* number; the address is kept beside the number after the first search.
* Whatever moves the lines (RELINK: an edit, CLOAD, BASIC 8K's warm start)
* marks these addresses stale (JMPOK 0), RENUM too; the first jump after
* that forgets them all (a RUN keeps them). Destroys A, B, T2-T4 and LINNUM.
GETTGT: LDAA    JMPOK
        BNE     GT_CLEAN
        LBSR    CLRCACHE
GT_CLEAN:
        LBSR    PEEKC
        CMPA    #INTTOK
        LBNE    SYNERR2         ; (the short form, where it reaches)
        STX     T3
        LDAB    #5
        ABX
        STX     TXTPTR
        LDX     T3
        LDX     3,X
        BNE     GT_HIT
        LDX     T3
        LDD     1,X
        LBSR    LOCATE
        PSHX                    ; kept beside the number, and taken from there
        PULA
        PULB
        LDX     T3
        STD     3,X
        LDX     3,X
GT_HIT: RTS

* Takes the program, JMPOK 0. Returns every line address kept in it
* forgotten, JMPOK 1. Destroys A, B, X and T2.
CLRCACHE:
        INC     JMPOK
        LDX     #TXTTAB
CC_LINE:
        LDD     0,X
        BEQ     CC_DONE
        STX     T2
        LDAB    #4              ; past the link and the number
        ABX
CC_LP:  LDAA    0,X
        BEQ     CC_NEXT
        CMPA    #INTTOK
        BNE     CC_SKIP
        CLR     3,X             ; the kept address, past the number
        CLR     4,X
CC_SKIP:
        LBSR    NEXTTOK
        BRA     CC_LP
CC_NEXT:
        LDX     T2
        LDX     0,X
        BRA     CC_LINE
CC_DONE:
        RTS

        ENDIF                   ; (without FEAT_SPEED: GETTGT in stmts.asm)

* NUMEXPR: a numeric expression into FAC (EXPR, then a type mismatch for a
* string); destroys what EXPR destroys. EXPECTN: the character in A first.
EXPECTN:
        LBSR    EXPECT
NUMEXPR:
        LBSR    EXPR
        LBRA    CHKNUM

* Numeric expression to B (0-255); COMMABYTE: a ',' first.
COMMABYTE:
        LDAA    #','
        LBSR    EXPECT
GETBYTE:
        LBSR    EXPR
* GETBYTEF: the same for the value just evaluated. Both destroy A, X and what
* EXPR destroys.
GETBYTEF:
        LBSR    CHKNUM
        LBSR    FFIX
        BCS     GB_BAD
        TSTA
        BNE     GB_BAD
        RTS
GB_BAD: LBRA    FCERR

* Numeric expression to D (0-65535).
GETADDR:
        LBSR    NUMEXPR
        LBSR    FFIXU
        BCS     GB_BAD
        RTS

* The parts of the interpreter, and the floating-point package above. A top
* file that defines BASIC_PARTS includes them itself, in an order of its own
* (BASIC 8K's ROM flows them around its pinned key routine).
        IFNDEF  BASIC_PARTS
        INCLUDE "run.asm"
        INCLUDE "edit.asm"
        INCLUDE "expr.asm"
        INCLUDE "vars.asm"
        INCLUDE "strings.asm"
        INCLUDE "stmts.asm"
        IF      FEAT_EXTRA
        INCLUDE "renum.asm"
        ENDIF
        INCLUDE "io.asm"
        INCLUDE "texts.asm"
        ENDIF
