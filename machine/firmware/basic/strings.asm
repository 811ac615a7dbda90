* Strings: temporary descriptors, allocation from the top of memory down,
* the garbage collector, concatenation, comparison, assignment and the
* string functions.
*
* Every string value in an expression is a temporary descriptor (length,
* address) in TDSTK. Allocation comes first and the operands are read from
* their descriptors only afterwards. A string in the string space is
* followed by a trailer: its length and the address of its one owner, the
* descriptor of a variable, an array element or a temporary (a literal in a
* program line is pointed at, never copied). A string is live when its owner
* still points at it; the collector walks the trailers from the top down in
* one pass, and temporaries that copy an owner's descriptor follow the move.
* The routines are laid out so that most calls between them are short
* branches: the operations, then the functions about the temporaries and the
* allocation they share, then the collector. The string functions (see the
* functions in expr.asm) are LEN(s), ASC(s), VAL(s), STR$(x), CHR$(n),
* INKEY$, LEFT$, RIGHT$ and MID$.

* The string of descriptor X (COPYB: B bytes from MSRC) copied to MDST, MDST
* moved past it. Destroys A, B, X, MSRC and MCNT.
APPEND: LDAB    0,X
        LDX     1,X
        STX     MSRC
COPYB:  CLRA
        STD     MCNT
        LBRA    MOVEDN

* X = left descriptor, SDSC = right: A = 1, 0 or $FF as left <, =, > right
* (the sign of right - left, as the numbers compare); both released.
STRCMP: STX     CL
        LDAA    0,X
        STAA    CLEN
        LDD     1,X
        STD     CP1
        LDX     SDSC
        STX     CR
        LDAA    0,X
        STAA    CLEN2
        LDD     1,X
        STD     CP2
SC_LP:  LDAA    CLEN
        BEQ     SC_LEND
        LDAA    CLEN2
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
        LDAA    CLEN2
        BEQ     SC_FIN          ; both at their end: equal, A = 0
SC_LT:  LDAA    #1
        LBRA    FRE2
SC_GT:  LDAA    #$FF
SC_FIN:
* The temporaries of descriptors CR and CL released (the newest first).
* Destroys X; A and B kept.
FRE2:   LDX     CR
        LBSR    FRETMP
        LDX     CL
        LBRA    FRETMP

* SDSC (FRESD) or X = a descriptor: released if it is the newest temporary.
* X = the descriptor; A and B kept.
FRESD:  LDX     SDSC
FRETMP: PSHX
        INX
        INX
        INX
        CPX     TDP
        PULX
        BNE     FT_KEEP
        STX     TDP
FT_KEEP:
        RTS

* X = left descriptor, SDSC = right: SDSC = the joined string.
CONCAT: STX     CL
        LDAA    0,X
        LDX     SDSC
        STX     CR
        ADDA    0,X
        LBCS    CC_LONG
        STAA    CLEN
        TAB
        LBSR    STRALLOC        ; (an empty result too: its 3 bytes are garbage)
        LDX     CL
        LBSR    APPEND
        LDX     CR
        LBSR    APPEND
        LBSR    FRE2
        LBRA    PUSHCL

* A string literal after its opening quote (the closing one may be missing
* at the end of a line).
STRLIT: LDX     TXTPTR
STRLITX:                        ; (INPUT's prompt: X past the quote)
        BSR     STRSCAN
        STX     TXTPTR
STRTMP: TBA                     ; (STRTMP: the temporary of STRSCAN's text)
        LDX     T0
        LBRA    PUSHTD
* Takes X = a text. Returns T0 = X, B = its length up to a '"' or the $00
* that ends it, X past the '"' (or on the $00). Destroys A.
STRSCAN:
        STX     T0
        CLRB
SL_LP:  LDAA    0,X
        BEQ     SL_END
        INX
        CMPA    #'"'
        BEQ     SL_END
        INCB
        BRA     SL_LP
SL_END: RTS

* X = a variable's descriptor, SDSC = the value. A string just made is taken
* over, one of the string space copied; a literal in a program line is
* pointed at.
STRASG: PSHX
        LDX     SDSC
        LDAB    0,X
        BEQ     SA_SET
        LDX     1,X
        CPX     #TXTTAB         ; a direct line's or a buffer's text
        BLO     SA_COPY
        CPX     VARTAB          ; in the program
        BLO     SA_SET
        ABX                     ; the trailer: owned by this temporary, taken over
        LDD     1,X
        SUBD    SDSC
        BEQ     SA_SET
SA_COPY:
        LBSR    COPYTD
SA_SET: LBSR    FRESD
        LDAA    0,X
        LDX     1,X
        STX     T0
        PULX
        STAA    0,X
        LDD     T0
        STD     1,X
        SUBD    FRETOP          ; in the string space: the variable owns it
        LBHS    SETOWN
        RTS

* STR$(x): x as PRINT shows it, its leading space or sign included.
FN_STR: LBSR    PARNUM
        LBSR    FOUT
        LBSR    STRSCAN         ; a temporary naming FOUT's text,
        LBSR    STRTMP
        LBRA    COPYTD          ; copied into the string space

* The errors of CONCAT and STRALLOC, within their branches' reach.
CC_LONG:
        LDAB    #ERR_STRLONG
        FCB     SKIP2
SA_FULL:
        LDAB    #ERR_STRSPACE
        LBRA    BASIC_ERROR

* A = length, X = address: a new temporary, SDSC = it, VALTYP = string.
PUSHTD: PSHX
        LDX     TDP
        CPX     #TDEND
        BHS     PT_FULL
        STAA    0,X
        PULA
        PULB
        STD     1,X
        STX     SDSC
        LDAB    #3
        ABX
        STX     TDP
        LDAA    #$FF
        STAA    VALTYP
        RTS
PT_FULL:
        LBRA    ERRCPLX

* PUSHTD for the string just allocated (at FRETOP; A = its length, CLEN for
* PUSHCL): the new temporary owns it.
PUSHCL: LDAA    CLEN
PUSHNEW:
        LDX     FRETOP
        BSR     PUSHTD
        LDX     SDSC
* X = a descriptor: made the owner of its string (in the string space).
* Destroys A, B, X.
SETOWN: LDAB    0,X
        BEQ     SO_DONE
        PSHX
        LDX     1,X
        ABX
        PULA
        PULB
        STD     1,X
SO_DONE:
        RTS

* Takes SDSC = a temporary (not empty). Returns SDSC = a new temporary naming
* and owning a copy of its string in fresh space, the old one released: the
* whole string as a substring. Destroys what SUBSTR destroys.
COPYTD: LDX     SDSC
        STX     CL
        LDAB    0,X
        LBRA    FL_ALL

* CHR$(n): the one character of code n (0-255).
FN_CHR: LBSR    PARNUM
        LBSR    GETBYTEF
* Takes B = a character code. Returns SDSC = a new temporary string of that one
* character, VALTYP a string (CHR$, INKEY$ and GET all build theirs here).
* Destroys A, B, X and what STRALLOC destroys.
STR1:   PSHB
        LDAB    #1
        LBSR    STRALLOC
        PULA
        STAA    0,X
        LDAA    #1
        LBRA    PUSHNEW

        IF      FEAT_EXTRA
* INKEY$: the key waiting, or "" when there is none.
FN_INKEY:
        LBSR    INKEY
        BCC     FI_NONE
        TAB
        LBRA    STR1
FI_NONE:
        CLRA
        LDX     #0
        LBRA    PUSHTD
        ENDIF

* '(' string ',' count: CL = the string's descriptor, B = the count. LEFT$
* and RIGHT$ also take the closing parenthesis. Destroys A, X and what EXPR
* destroys.
SUBARGS:
        LDAA    #'('
        LBSR    EXPECTX
        LBSR    CHKSTR
        LDX     SDSC
        PSHX
        LBSR    COMMABYTE
        PULX
        STX     CL
        LBSR    PEEKC
        CMPA    #','
        BEQ     SA_MORE
        LBSR    PARCLOSE
SA_MORE:
        RTS

* Takes B = length (0-255). Returns X = MDST = fresh space for it at the new
* FRETOP, its trailer written (no owner yet). Destroys A, B and what ROOMC
* destroys; out of string space when the strings, compacted, leave no room.
STRALLOC:
        PSHB
        CLRA
        ADDD    #3              ; and its trailer
        LBSR    ROOMC
        LBCS    SA_FULL
        ADDD    STREND          ; D = FRETOP less the room taken
        STD     FRETOP
        STD     MDST
        LDX     MDST
        PULB
        ABX
        STAB    0,X
        CLR     1,X
        CLR     2,X
        LDX     MDST
        RTS

* LEFT$ ( s , n ), RIGHT$ ( s , n ), MID$ ( s , m [, n] ): each finds the
* start offset of its part (CP1) and the count it wants (B), and SUBSTR copies
* what of that the string holds into fresh space.
FN_LEFT:
        LBSR    SUBARGS
FL_ALL: CLRA                    ; (COPYTD: from the start)
        BRA     FR_OFF
FN_RIGHT:
        LBSR    SUBARGS
        LDX     CL
        LDAA    0,X
        SBA
        BHS     FR_OFF
        CLRA                    ; more than it holds: all of it
FR_OFF: STAA    CP1
        BRA     FM_TWO
FN_MID: LBSR    SUBARGS
        TSTB
        LBEQ    FS_FC
        DECB
        PSHB                    ; start offset
        LDAB    #255
        LBSR    ISCOMMA
        BNE     FM_ONE
        LDX     CL              ; the count's expression may use strings too
        PSHX
        LBSR    GETBYTE
        PULX
        STX     CL
        LBSR    PARCLOSE        ; B kept
FM_ONE: PULA
        STAA    CP1
FM_TWO: LDX     CL              ; B = at most what is left from CP1
        LDAA    0,X
        SUBA    CP1
        BHI     FM_LEFT
        CLRA                    ; starts past the end: ""
FM_LEFT:
        CBA
        BHS     SUBSTR
        TAB

* B = count, CP1 = start offset in string CL (at most what it holds from
* there): SDSC = the copy.
SUBSTR: STAB    CLEN
        LBSR    STRALLOC        ; (an empty part too)
        LDX     CL
        LDD     1,X
        ADDB    CP1
        ADCA    #0
        STD     MSRC
        LDAB    CLEN
        LBSR    COPYB
        LDX     CL
        LBSR    FRETMP
        LBRA    PUSHCL

* LEN(s): its length.
FN_LEN: LBSR    PARSTRX
FL_X:   LDAB    0,X             ; (ASC: its first character)
        CLRA
        STAA    VALTYP
        LBRA    FFLOATU

* ASC(s): the code of its first character; an empty string is an illegal
* quantity.
FN_ASC: LBSR    PARSTRX
        LDAB    0,X
        LBEQ    FS_FC
        LDX     1,X
        LBRA    FL_X
FS_FC:  LBRA    FCERR

* VAL: the number at the start of the string (0 if none), read with the byte
* after the string set to $00 for the time of the reading.
FN_VAL: LBSR    PARSTRX
        CLR     VALTYP
        LDAB    0,X
        BEQ     FV_ZERO
        LDX     1,X
        STX     CP1
        ABX
        LDAA    0,X
        PSHA
        PSHX
        CLR     0,X
        LDX     CP1
        LBSR    SKIPSP
        LBSR    SIGNFIN
        PULX
        PULA
        STAA    0,X
        RTS
FV_ZERO:
        LBRA    F_ZERO

* X = text: an optional sign and a number into FAC (with FEAT_EXTRA an &H
* number too); C = 1 when there is no number (FAC = 0). X past the number.
        IF      FEAT_EXTRA
NUMFIN  EQU     HEXFIN
        ELSE
NUMFIN  EQU     FIN
        ENDIF
SIGNFIN:
        LDAA    0,X
        CMPA    #'-'
        BEQ     SF_NEG
        CMPA    #'+'
        BNE     SF_PL
        INX
SF_PL:  LBRA    NUMFIN
SF_NEG: INX
        LBSR    NUMFIN
        BCS     SF_DONE
        LBSR    FNEG            ; (X kept)
        CLC
SF_DONE:
        RTS

*---------------------------------------------------------------- collector

* Moves every live string to the top of the string space, from the top
* down, and points its owner (and any temporary copy) at the new place. MDST
* is where the next live string ends, MSRC the end of the next string looked
* at and MCNT its size with the trailer, as MOVEUP takes them. Destroys A, B,
* X, MSRC, MDST, MCNT, GCBEST, GCNEW and GCT0.
GC:     LDD     MEMSIZ
        STD     MDST
GC_NX:  STD     MSRC
        SUBD    FRETOP
        BLS     GC_DONE
        LDX     MSRC
        DEX
        DEX
        DEX
        LDAB    0,X
        CLRA
        ADDD    #3
        STD     MCNT
        LDD     MSRC
        SUBD    MCNT
        STD     GCT0            ; its start
        LDX     1,X
        STX     GCBEST          ; its owner
        BEQ     GC_DEAD
        CPX     TDP             ; a temporary that has been released?
        BLO     GC_OWNER        ; (TDSTK <= TDP <= TDEND)
        CPX     #TDEND
        BLO     GC_DEAD
GC_OWNER:
        TST     0,X
        BEQ     GC_DEAD
        LDD     1,X
        SUBD    GCT0
        BNE     GC_DEAD
        LDD     MDST
        SUBD    MCNT
        STD     GCNEW
        SUBD    GCT0
        BEQ     GC_STAY
        LBSR    MOVEUP
GC_STAY:
        LDX     GCBEST
        LDD     GCNEW
        STD     1,X
        LDX     #TDSTK
GC_TMP: CPX     TDP             ; (an empty one moved too does no harm)
        BEQ     GC_TDONE
        LDD     1,X
        SUBD    GCT0
        BNE     GC_TNX
        LDD     GCNEW
        STD     1,X
GC_TNX: LDAB    #3
        ABX
        BRA     GC_TMP
GC_TDONE:
        LDD     GCNEW
        STD     MDST
GC_DEAD:
        LDD     GCT0
        BRA     GC_NX
GC_DONE:
        LDD     MDST
        STD     FRETOP
        RTS

* The arrays are to move up by 7 bytes: the trailers of the strings their
* elements own (an owner from ARYTAB to STREND) follow, dead strings' too.
* Destroys A, B, X and GCT0.
FIXOWN: LDX     MEMSIZ
FO_LP:  CPX     FRETOP
        BEQ     FO_DONE
        DEX
        DEX
        DEX
        LDD     1,X
        SUBD    ARYTAB
        BLO     FO_NEXT
        LDD     1,X
        SUBD    STREND
        BHS     FO_NEXT
        LDD     1,X
        ADDD    #7
        STD     1,X
FO_NEXT:
        STX     GCT0            ; to the trailer below
        LDD     GCT0
        SUBB    0,X
        SBCA    #0
        STD     GCT0
        LDX     GCT0
        BRA     FO_LP
FO_DONE:
        RTS
