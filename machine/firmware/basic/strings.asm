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
        INX
        INX
        INX
        STX     TDP
        LDAA    #$FF
        STAA    VALTYP
        RTS
PT_FULL:
        LBRA    ERRCPLX

* PUSHTD for a string just allocated: the new temporary owns it.
PUSHNEW:
        BSR     PUSHTD
        LDX     SDSC
* X = a descriptor: made the owner of its string (in the string space).
SETOWN: STX     SAT
        LDAB    0,X
        BEQ     SO_DONE
        LDX     1,X
        ABX
        LDD     SAT
        STD     1,X
SO_DONE:
        RTS

* X = a descriptor: released if it is the newest temporary. X kept.
FRETMP: STX     SAT
        LDD     SAT
        ADDD    #3
        SUBD    TDP
        BNE     FT_KEEP
        STX     TDP
FT_KEEP:
        RTS

* A string literal after its opening quote (the closing one may be missing
* at the end of a line).
STRLIT: LDX     TXTPTR
        BSR     STRSCAN
        STX     TXTPTR
STRTMP: TBA                     ; (STRTMP: the temporary of STRSCAN's text)
        LDX     T0
        BRA     PUSHTD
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

* B = length (1-255): X = fresh space for it.
STRALLOC:
        STAB    SALEN
        BSR     SA_TRY
        BCC     SA_OK
        LBSR    GC
        BSR     SA_TRY
        BCC     SA_OK
        LDAB    #ERR_STRSPACE
        LBRA    BASIC_ERROR
SA_TRY: LDAB    SALEN
        CLRA
        ADDD    #3              ; and its trailer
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
        LDAB    SALEN
        ABX
        STAB    0,X             ; no owner yet
        CLR     1,X
        CLR     2,X
        LDX     SAT
        CLC
SA_OK:  RTS
SA_NO:  SEC
        RTS

*---------------------------------------------------------------- collector

* Moves every live string to the top of the string space, from the top
* down, and points its owner (and any temporary copy) at the new place.
GC:     LDD     MEMSIZ
        STD     GCTOP           ; where the next live string ends
        STD     GCLIM           ; the end of the next string to look at
GC_LP:  LDD     GCLIM
        SUBD    FRETOP
        LBLS    GC_DONE
        LDX     GCLIM
        DEX
        DEX
        DEX
        LDD     1,X
        STD     GCBEST          ; its owner
        LDAB    0,X
        CLRA
        ADDD    #3
        STD     GCLEN           ; its size with the trailer
        LDD     GCLIM
        SUBD    GCLEN
        STD     GCT0            ; its start
        LDX     GCBEST
        BEQ     GC_DEAD
        CPX     #TDSTK          ; a temporary that has been released?
        BLO     GC_OWNER
        CPX     #TDEND
        BHS     GC_OWNER
        CPX     TDP
        BHS     GC_DEAD
GC_OWNER:
        TST     0,X
        BEQ     GC_DEAD
        LDD     1,X
        SUBD    GCT0
        BNE     GC_DEAD
        LDD     GCTOP
        SUBD    GCLEN
        STD     GCNEW
        SUBD    GCT0
        BEQ     GC_STAY
        LDD     GCLEN
        STD     MCNT
        LDD     GCLIM
        STD     MSRC
        LDD     GCTOP
        STD     MDST
        LBSR    MOVEUP
GC_STAY:
        LDX     GCBEST
        LDD     GCNEW
        STD     1,X
        LDX     #TDSTK
GC_TMP: CPX     TDP
        BEQ     GC_TDONE
        TST     0,X
        BEQ     GC_TNX
        LDD     1,X
        SUBD    GCT0
        BNE     GC_TNX
        LDD     GCNEW
        STD     1,X
GC_TNX: INX
        INX
        INX
        BRA     GC_TMP
GC_TDONE:
        LDD     GCNEW
        STD     GCTOP
GC_DEAD:
        LDD     GCT0
        STD     GCLIM
        LBRA    GC_LP
GC_DONE:
        LDD     GCTOP
        STD     FRETOP
        RTS

* The arrays moved up by 7 bytes: the trailers of the strings their elements
* own follow.
FIXOWN: LDX     ARYTAB
FO_A:   CPX     STREND
        BEQ     FO_DONE
        STX     GCT0
        LDD     2,X
        ADDD    GCT0
        STD     GCT1
        TST     1,X
        BPL     FO_NEXT
        TST     0,X
        BMI     FO_NEXT
        LDAB    4,X
        ASLB
        ADDB    #5
        ABX
FO_E:   CPX     GCT1
        BEQ     FO_NEXT
        TST     0,X
        BEQ     FO_EN
        LDD     1,X
        SUBD    FRETOP
        BLO     FO_EN
        STX     GCT0
        LDAB    0,X
        LDX     1,X
        ABX
        LDD     1,X
        ADDD    #7
        STD     1,X
        LDX     GCT0
FO_EN:  INX
        INX
        INX
        BRA     FO_E
FO_NEXT:
        LDX     GCT1
        BRA     FO_A
FO_DONE:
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
        LBSR    STRALLOC
        STX     CDST
        LDX     CL
        BSR     APPEND
        LDX     CR
        BSR     APPEND
CC_EMPTY:
        BSR     FRE2
        LDD     CDST
        SUBB    CLEN
        SBCA    #0
        STD     SAT
        LDX     SAT
        LDAA    CLEN
        LBRA    PUSHNEW
CC_LONG:
        LDAB    #ERR_STRLONG
        LBRA    BASIC_ERROR

* The string of descriptor X copied to CDST, CDST moved past it.
APPEND: LDAB    0,X
        BEQ     AP_DONE
        CLRA
        STD     MCNT
        LDD     1,X
        STD     MSRC
        LDD     CDST
        STD     MDST
        LBSR    MOVEDN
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
SC_LT:  LDAA    #$FF
        BRA     SC_FIN
SC_GT:  LDAA    #1
SC_FIN: PSHA
        BSR     FRE2
        PULA
        RTS

* The temporaries of descriptors CR and CL released (the newest first).
* Destroys A, B, X.
FRE2:   LDX     CR
        LBSR    FRETMP
        LDX     CL
        LBRA    FRETMP

* X = a variable's descriptor, SDSC = the value. A string just made is taken
* over, one of the string space copied; a literal in a program line is
* pointed at.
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
        LDAB    0,X             ; owned by this temporary: taken over
        LDX     1,X
        ABX
        LDD     1,X
        SUBD    SDSC
        BEQ     SA_SET
SA_COPY:
        BSR     COPYTD
SA_SET: LDX     SDSC
        LBSR    FRETMP
        LDAA    0,X
        LDX     1,X
        STX     T0
        PULX
        STAA    0,X
        LDD     T0
        STD     1,X
        TST     0,X
        BEQ     SA_DONE
        LDD     1,X             ; in the string space: the variable owns it
        SUBD    FRETOP
        BLO     SA_DONE
        LBRA    SETOWN
SA_DONE:
        RTS

* Takes SDSC = a temporary. Returns its string copied into fresh space and
* the temporary naming the copy (not yet its owner). Destroys A, B, X, CDST and
* what STRALLOC and APPEND destroy.
COPYTD: LDX     SDSC
        LDAB    0,X
        LBSR    STRALLOC
        STX     CDST
        LDX     SDSC
        LBSR    APPEND
        LDX     SDSC
        LDD     CDST
        SUBB    0,X
        SBCA    #0
        STD     1,X
        RTS

*---------------------------------------------------------------- functions

* The string functions (see the functions in expr.asm): LEN(s), ASC(s),
* VAL(s), STR$(x), CHR$(n), INKEY$, LEFT$, RIGHT$ and MID$.
* LEN(s): its length.
FN_LEN: LBSR    PARSTRX
        LDAB    0,X
FL_B:   CLRA
        STAA    VALTYP
        LBRA    FFLOATU

* ASC(s): the code of its first character; an empty string is an illegal
* quantity.
FN_ASC: LBSR    PARSTRX
        LDAB    0,X
        BEQ     FS_FC
        LDX     1,X
        LDAB    0,X
        BRA     FL_B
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
        STX     CP2
        LDAA    0,X
        PSHA
        CLR     0,X
        LDX     CP1
        LBSR    SKIPSP
        LBSR    SIGNFIN
        LDX     CP2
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

* STR$(x): x as PRINT shows it, its leading space or sign included.
FN_STR: LBSR    PARNUM
        LBSR    FOUT
        LBSR    STRSCAN         ; a temporary naming FOUT's text,
        LBSR    STRTMP
        LBSR    COPYTD          ; copied into the string space,
        LDX     SDSC            ; which the temporary owns
        LBRA    SETOWN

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
        BRA     STR1
FI_NONE:
        CLRA
        LDX     #0
        LBRA    PUSHTD
        ENDIF

* LEFT$ ( s , n ), RIGHT$ ( s , n ), MID$ ( s , m [, n] ): the part is
* copied into fresh space.
FN_LEFT:
        BSR     SUBARGS
        LBSR    CLAMPN
        CLR     CP1
        LBRA    SUBSTR
FN_RIGHT:
        BSR     SUBARGS
        BSR     CLAMPN
        LDX     CL
        LDAA    0,X
        SBA
        STAA    CP1
        BRA     SUBSTR
FN_MID: BSR     SUBARGS
        TSTB
        LBEQ    FS_FC
        DECB
        STAB    CP1             ; start offset
        LDAB    #255
        LBSR    ISCOMMA
        BNE     FM_TWO
        LDX     CL              ; the count's expression may use strings too
        PSHX
        LDAA    CP1
        PSHA
        LBSR    GETBYTE
        PULA
        STAA    CP1
        PULX
        STX     CL
        LBSR    PARCLOSE        ; B kept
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

* B = wanted count: B = at most the length of string CL.
CLAMPN: LDX     CL
        CMPB    0,X
        BLS     CN_OK
        LDAB    0,X
CN_OK:  RTS

* B = count, CP1 = start offset in string CL: SDSC = the copy.
SUBSTR: STAB    CLEN
        BEQ     SU_EMPTY
        LBSR    STRALLOC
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
        LBSR    MOVEDN
SU_EMPTY:
        LDX     CL
        LBSR    FRETMP
        LDX     CDST
        LDAA    CLEN
        LBRA    PUSHNEW
