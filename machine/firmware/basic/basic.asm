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
* converts text; LIST prints them back in decimal (HEXTOK + FSIZE: a constant written
* &H1F, listed back in hexadecimal). Spaces are dropped
* outside strings, REM and DATA, and LIST puts them back around keywords.
*
* RAM from $0200: the one-letter numeric variables A-Z (fixed slots, no
* search), the tokenised direct line, the temporary string descriptors, the
* control stack of FOR and GOSUB frames, the line input buffer (256 bytes,
* logical lines of 255 characters), then the program, the simple
* variables (7 bytes: two name bytes and a 5-byte value slot), the arrays, free memory,
* the strings (growing down from MEMSIZ) and the processor stack at the top
* of RAM.

        INCLUDE "errors.inc"
        INCLUDE "../float/float.asm"

*---------------------------------------------------------------- memory map

FASTVAR EQU     $0200           ; 26 x 5 bytes: A to Z
KBUF    EQU     $0282           ; the direct line: link, $FFFF, tokens, $00 $00 $00
KBUFMAX EQU     300             ; (a line of 255 characters with its numbers)
SUBBUF  EQU     $03AE           ; subscripts of one array reference (8 x 2)
AUTOON  EQU     $03BE           ; AUTO: nonzero while numbering lines
AUTOLN  EQU     $03BF           ; 2: the next number
AUTOST  EQU     $03C1           ; 2: the step
TDSTK   EQU     $03C4           ; 8 temporary string descriptors of 3 bytes
TDEND   EQU     $03DC
CSLOW   EQU     $03DC           ; control stack: FOR and GOSUB frames, growing down
CSTOP   EQU     $05AE
* LONGBUF-LONGBUF+255: the console's line input (hardware.inc)
TXTTAB  EQU     $06AE           ; first program line
        ASSERT  KBUF+KBUFMAX == SUBBUF && AUTOST+3 == TDSTK && TDSTK+24 == TDEND
        ASSERT  CSTOP == LONGBUF && LONGBUF+LONGMAX+1 == TXTTAB
* A value slot (the fixed A-Z, a simple variable, the FOR frame's step and
* limit, an operand waiting on the stack) holds 5 bytes: a packed number, an
* integer or a string descriptor.
        ASSERT  FSIZE <= 5, "a packed number must fit a value slot"
        ASSERT  FEAT_INTEGER == 0 || FSIZE == 5, "integer FOR loops compare 5-byte copies"
CPUSTK  EQU     384             ; bytes kept for the processor stack at the top

FORSIZE EQU     30              ; type, variable, step (5), limit (5), sign, text, line,
                                ; integer mode, value, step, limit, the variable's last value (5)
GOSSIZE EQU     5               ; type, text, line
FR_FOR  EQU     1
FR_GOSUB EQU    2

* Direct page $00-$8F
TXTPTR  EQU     $00             ; the text being run
CURLPTR EQU     $02             ; header of the line being run (KBUF when direct)
CURLIN  EQU     $04             ; its number, $FFFF when direct
VARTAB  EQU     $06             ; simple variables (just past the program)
ARYTAB  EQU     $08             ; arrays
STREND  EQU     $0A             ; end of the arrays
FRETOP  EQU     $0C             ; lowest string
MEMSIZ  EQU     $0E             ; top of the string space
CSP     EQU     $10             ; top frame of the control stack
DATPTR  EQU     $12             ; READ position, 0 = start of the program
DATLP   EQU     $14             ; line of the READ position
OLDTXT  EQU     $16             ; where CONT resumes, 0 = it cannot
OLDLP   EQU     $18
STKLIM  EQU     $1A             ; the processor stack may not go below
TDP     EQU     $1C             ; next free temporary string descriptor
SDSC    EQU     $1E             ; descriptor of the string just evaluated
VALTYP  EQU     $20             ; 0 number, $FF string
VARTYPE EQU     $21             ; of the variable PTRGET found: 0 real, 1 integer, $80 string
CREATE  EQU     $22             ; nonzero: PTRGET creates a missing simple variable
DIMFLG  EQU     $23             ; nonzero: PTRGET dimensions the array
VNAME   EQU     $24             ; 2 bytes
PCOL    EQU     $26             ; output column
TRFLG   EQU     $27             ; TRON
LASTCH  EQU     $28             ; LIST: last character printed
OPTMP   EQU     $29
STMTST  EQU     $2A             ; 2: start of the statement being run
T0      EQU     $2C
T1      EQU     $2E
T2      EQU     $30
T3      EQU     $32
T4      EQU     $34
T5      EQU     $36
MSRC    EQU     $38
MDST    EQU     $3A
MCNT    EQU     $3C
GCTOP   EQU     $3E             ; collector: where the next live string ends
GCLIM   EQU     $40             ; end of the next string looked at
GCBEST  EQU     $42             ; its owner
GCNEW   EQU     $44             ; its new start
GCLEN   EQU     $46             ; its length
GCT0    EQU     $48             ; its start (also scratch of FIXOWN)
GCT1    EQU     $4A
RNEED   EQU     $4C
SALEN   EQU     $4E
SAT     EQU     $4F             ; 2
INPTR   EQU     $51             ; INPUT / READ: the answer text
INPVAR  EQU     $53             ; INPUT: the variable list
INTGT   EQU     $55             ; INPUT / READ: the variable
INTYP   EQU     $57
FLDDATA EQU     $58             ; field ends at ':' too (DATA)
FTEMP   EQU     $59             ; 5
FLIM    EQU     $5E             ; 5
FORVAR  EQU     $63
NXVAR   EQU     $65
CL      EQU     $67             ; string operations: descriptors, lengths, pointers
CR      EQU     $69
CLEN    EQU     $6B
CLEN2   EQU     $6C
CDST    EQU     $6D
CP1     EQU     $6F
CP2     EQU     $71
SUBCNT  EQU     $73
ARYPTR  EQU     $74
ESIZE   EQU     $76
CRMODE  EQU     $77
INNAME  EQU     $78
LSTTO   EQU     $79
LSTPTR  EQU     $7B
LINNUM  EQU     $7D
OPNXT   EQU     $7F             ; 2: the operator that ended the last expression level (EVALP)
RNNEW   EQU     $81             ; RENUM: 2, the first new number
RNOLD   EQU     $83             ; 2: the first line renumbered
RNSTEP  EQU     $85             ; 2: the step
RNCUR   EQU     $87             ; 2: the number the line looked at takes
RNCTX   EQU     $89             ; a jump's line number may come next
RNAFT   EQU     $8A             ; the lines renumbered have been reached
LNCTX   EQU     $8B             ; tokeniser: a line number may come next
IPSGN   EQU     $8C
IPEXP   EQU     $8D
PDIRTY  EQU     $8E             ; the program changed: kept line addresses are stale
LSTRAW  EQU     $8F             ; LIST: in the text of a REM ($FF) or a DATA (1)

MAXDIMS EQU     8

INTTOK  EQU     $01
NUMTOK  EQU     $02
HEXTOK  EQU     $03             ; &H1F: as NUMTOK, listed back in hexadecimal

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
TK_LASTST EQU   $9F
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
TK_TI     EQU   $C3
TK_LAST   EQU   $C3             ; the last function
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
        INC     PDIRTY
        LBRA    READY

* The warm start trusts nothing a program could have POKEd: a program whose
* lines do not chain is lost (cold start); when they do, VARTAB is set from
* where they end, and variables that do not walk up to the strings are
* cleared; the rest is set again.
BASIC_WARM:
        LDX     RAMTOP
        TXS
        LBSR    SETMEM
        LBSR    PROGOK
        BCC     BW_PROG
        LBRA    BASIC_COLD
BW_PROG:
        CPX     VARTAB
        BEQ     BW_VCHK
        STX     VARTAB
        BRA     BW_CLEAR
BW_VCHK:
        LBSR    VARSOK
        BCC     BW_VARS
BW_CLEAR:
        LBSR    CLEARV
BW_VARS:
        LDAA    #1              ; kept jump addresses are looked up again
        STAA    PDIRTY
        LDX     #CSTOP
        STX     CSP
        LDX     #TDSTK
        STX     TDP
        LDX     #0
        STX     OLDTXT
        LDAA    #OM_SCREEN
        STAA    OUTMODE
        CLR     PCOL
        IF      FEAT_EXTRA
        CLR     AUTOON
        ENDIF
        LBSR    NEWLINE
        LBRA    READY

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

SETMEM: LDD     RAMTOP
        SUBD    #CPUSTK
        STD     MEMSIZ
        ADDD    #64
        STD     STKLIM
        RTS

*---------------------------------------------------------------- the prompt

* READY prints the prompt, MAINLP reads typed lines: a numbered one edits the
* program, any other runs at once; one of more than 255 characters is refused
* (LIGNE TROP LONGUE). Takes nothing, never returns; destroys everything.
READY:  LDX     RAMTOP
        TXS
        LBSR    RSTOUT
        LDX     #TDSTK
        STX     TDP
        LBSR    NLIFCOL
        LDX     #MSG_READY
        LBSR    PRSTR
        LBSR    NEWLINE
MAINLP: LDX     RAMTOP
        TXS
        LDX     #$FFFF
        STX     CURLIN
        LBSR    RSTOUT
        IF      FEAT_EXTRA
        TST     AUTOON
        BNE     ML_AUTO
        ENDIF
        LBSR    GETLINE
        BCS     MAINLP
        TST     LFULL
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
        LDAA    #' '
        LBSR    PUTCH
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
        LDAB    #ERR_LONGLINE   ; more than 255 characters: nothing is kept
        LBRA    BASIC_ERROR
ML_DIRECT:
        LBSR    CRUNCH
        LDX     #KBUF
        STX     CURLPTR
        LDD     #KBUF+4
        ADDD    T5              ; length of the crunched line with its $00
        STD     0,X             ; the link points at the two $00 past the line
        LDD     #$FFFF
        STD     2,X
        STD     CURLIN
        LDX     #KBUF+4
        STX     TXTPTR
        LBRA    RL_1

* X = text: skips spaces; A = the first other character.
SKIPSP: LDAA    0,X
        CMPA    #' '
        BNE     SS_DONE
        INX
        BRA     SKIPSP
SS_DONE:
        RTS

*---------------------------------------------------------------- errors

SYNERR: LDAB    #ERR_SYNTAX
        BRA     BASIC_ERROR
FCERR:  LDAB    #ERR_ILLEGAL_QTY
        BRA     BASIC_ERROR
ERRTYPE:
        LDAB    #ERR_TYPE
        BRA     BASIC_ERROR
ERRMEM: LDAB    #ERR_MEMORY
        BRA     BASIC_ERROR
ERRSUB: LDAB    #ERR_SUBSCRIPT
        BRA     BASIC_ERROR
ERRCPLX:
        LDAB    #ERR_COMPLEX
        BRA     BASIC_ERROR
ERRDIRECT:
        LDAB    #ERR_DIRECT
        BRA     BASIC_ERROR
ERRTAPE:
        LDAB    #ERR_TAPE

* B = error code. Prints the message and the line, back to the prompt with
* the program intact. Nothing of the failed statement can be continued.
BASIC_ERROR:
        LDX     RAMTOP
        TXS
        PSHB
        LBSR    RSTOUT
        LDX     #TDSTK
        STX     TDP
        LDX     #CSTOP
        STX     CSP
        LDX     #0
        STX     OLDTXT
        IF      FEAT_EXTRA
        CLR     AUTOON
        ENDIF
        LBSR    NLIFCOL
        IF      LANG_FR
        ELSE
        LDAA    #'?'
        LBSR    PUTCH
        ENDIF
        PULB
        DECB
        ASLB
        LDX     #ERRTAB
        ABX
        LDX     0,X
        LBSR    PRSTR
        IF      LANG_FR
        ELSE
        LDX     #MSG_ERROR
        LBSR    PRSTR
        ENDIF
        LBSR    PRLINE
        LBSR    NEWLINE
        LBRA    READY

* " EN LIGNE n" (" IN n") when a program line is running.
PRLINE: LDX     CURLIN
        INX
        BEQ     PL_DONE
        LDX     #MSG_INLINE
        LBSR    PRSTR
        LDD     CURLIN
        LBRA    PRTUNS
PL_DONE:
        RTS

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
        INC     PCOL
        LDAA    PCOL
        CMPA    #64
        BLO     PC_OUT
        CLR     PCOL
        BRA     PC_OUT
PC_CTRL:
        CMPA    #CH_CR
        BEQ     PC_ZERO
        CMPA    #CH_FF
        BEQ     PC_ZERO
        CMPA    #CH_BS
        BNE     PC_OUT
        TST     PCOL
        BEQ     PC_OUT
        DEC     PCOL
        BRA     PC_OUT
PC_ZERO:
        CLR     PCOL
PC_OUT: PULA
        LBRA    OUTCH

NEWLINE:
        PSHA
        LDAA    #CH_CR
        BSR     PUTCH
        PULA
        RTS

* New line unless the column is 0.
NLIFCOL:
        TST     PCOL
        BNE     NEWLINE
        RTS

* Prints the string at X up to its $00; X left on the $00.
PRSTR:  LDAA    0,X
        BEQ     PS_END
        BSR     PUTCH
        INX
        BRA     PRSTR
PS_END: RTS

* D as an unsigned decimal number.
PRTUNS: STD     T0
        CLR     T2
        LDX     #POW10
PU_DIG: LDAA    #'0'
        STAA    T2+1
        LDD     T0
PU_SUB: SUBD    0,X
        BCS     PU_GOT
        INC     T2+1
        BRA     PU_SUB
PU_GOT: ADDD    0,X
        STD     T0
        LDAA    T2+1
        CMPA    #'0'
        BNE     PU_PUT
        TST     T2
        BEQ     PU_NEXT
PU_PUT: BSR     PUTCH
        STAA    T2
PU_NEXT:
        INX
        INX
        CPX     #POW10+8
        BNE     PU_DIG
        LDAA    T0+1
        ADDA    #'0'
        BRA     PUTCH

POW10:  FDB     10000,1000,100,10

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
PD_END: LDX     SDSC
        LBRA    FRETMP

*---------------------------------------------------------------- text helpers

GETC:   LDX     TXTPTR
        LDAA    0,X
        INX
        STX     TXTPTR
        RTS

* A = the character required at TXTPTR: consumed, or a syntax error.
EXPECT: LDX     TXTPTR
        CMPA    0,X
        BNE     SYNERR2
        INX
        STX     TXTPTR
        RTS
SYNERR2:
        LBRA    SYNERR

* Z = 1 when the statement ends at TXTPTR; X = TXTPTR, A = the character.
ISEND:  LDX     TXTPTR
        LDAA    0,X
        BEQ     IE_DONE
        CMPA    #':'
IE_DONE:
        RTS

* C = 1 when A is a letter / a digit / either; A and X kept.
ISLET:  CMPA    #'A'
        BLO     IS_NO
        CMPA    #'Z'
        BHI     IS_NO
        SEC
        RTS
ISDIG:  CMPA    #'0'
        BLO     IS_NO
        CMPA    #'9'
        BHI     IS_NO
        SEC
        RTS
IS_NO:  CLC
        RTS
ISALNUM:
        BSR     ISDIG
        BCS     IA_DONE
        BSR     ISLET
IA_DONE:
        RTS

* Error in direct mode.
CHKDIRECT:
        LDX     CURLIN
        INX
        BNE     CD_OK
        LBRA    ERRDIRECT
CD_OK:  RTS

* Takes TXTPTR in a statement. Returns TXTPTR (and X) on the ':' or $00 that
* ends it, past strings and numbers. Destroys A.
SKIPSTMT:
        LDX     TXTPTR
SK_LP:  LDAA    0,X
        BEQ     SK_END
        CMPA    #':'
        BEQ     SK_END
        INX
        CMPA    #INTTOK
        BEQ     SK_2
        CMPA    #NUMTOK
        BEQ     SK_5
        CMPA    #HEXTOK
        BEQ     SK_5
        CMPA    #'"'
        BNE     SK_LP
SK_Q:   LDAA    0,X
        BEQ     SK_END
        INX
        CMPA    #'"'
        BNE     SK_Q
        BRA     SK_LP
        IF      FSIZE == 5
SK_5:   INX
        ELSE
SK_5:
        ENDIF
SK_2:   INX
        INX
        INX
        INX
        BRA     SK_LP
SK_END: STX     TXTPTR
        RTS

* The line number at TXTPTR (INTTOK) into D.
GETLNUM:
        LDX     TXTPTR
        LDAA    0,X
        CMPA    #INTTOK
        BNE     SYNERR2
        LDD     1,X
        INX
        INX
        INX
        INX
        INX
        STX     TXTPTR
        RTS

* Takes TXTPTR at a line number (INTTOK). Returns X = its line, TXTPTR past the
* number; the address is kept beside the number after the first search.
* Editing or loading a program marks these addresses stale (PDIRTY); the first
* jump after that forgets them all. Destroys A, B, T2-T4 and LINNUM.
GETTGT: TST     PDIRTY
        BEQ     GT_CLEAN
        LBSR    CLRCACHE
GT_CLEAN:
        LDX     TXTPTR
        LDAA    0,X
        CMPA    #INTTOK
        LBNE    SYNERR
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
        STX     T2
        LDX     T3
        LDD     T2
        STD     3,X
        LDX     T2
GT_HIT: RTS

* Takes the program. Returns every line address kept in it forgotten, PDIRTY
* cleared. Destroys A, B, X and T2.
CLRCACHE:
        CLR     PDIRTY
        LDX     #TXTTAB
CC_LINE:
        LDD     0,X
        BEQ     CC_DONE
        STX     T2
        INX
        INX
        INX
        INX
CC_LP:  LDAA    0,X
        BEQ     CC_NEXT
        INX
        CMPA    #NUMTOK
        BEQ     CC_5
        CMPA    #HEXTOK
        BEQ     CC_5
        CMPA    #INTTOK
        BNE     CC_LP
        CLR     2,X             ; the kept address, past the number
        CLR     3,X
        IF      FSIZE == 5
        DEX                     ; INTTOK takes 5 bytes, NUMTOK 6
CC_5:   INX
        ELSE
CC_5:                           ; INTTOK and NUMTOK take 5 bytes
        ENDIF
        INX
        INX
        INX
        INX
        BRA     CC_LP
CC_NEXT:
        LDX     T2
        LDX     0,X
        BRA     CC_LINE
CC_DONE:
        RTS

* Numeric expression to B (0-255).
GETBYTE:
        LBSR    EXPR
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
        LBSR    EXPR
        LBSR    CHKNUM
        LBSR    FFIXU
        BCS     GB_BAD
        RTS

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
