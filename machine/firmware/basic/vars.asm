* Variables and arrays. A name is two bytes: the first letter (bit 7 set for
* an integer A%, and for a function name) and the second character or 0 (bit 7
* set for a string A$, and for a function name). A simple variable is 7
* bytes: the name and 5 bytes of value (packed number, 2-byte integer, or a
* string descriptor: length, address). An array is the name, its size in
* bytes (2), the number of dimensions, each dimension's count (2), then the
* elements (5, 2 or 3 bytes).
*
* Only assignments create simple variables (CREATE): an expression that reads
* an unknown one gets 0 or "" without moving the arrays, so an array element
* being assigned keeps its address while the right-hand side is evaluated.

* PTRGET for an assignment: the variable is created if it does not exist.
* Takes and returns what PTRGET does; destroys what it destroys, CREATE left 0.
PTRNEW: LDAA    #1
        STAA    CREATE
        BSR     PTRGET
        CLR     CREATE
        RTS

* Takes the variable's name at TXTPTR (CREATE and DIMFLG as wanted). Returns
* X = the address of its value, VARTYPE set, TXTPTR past the name and its
* subscripts. Destroys A, B, VNAME and the scratch of the subscripts. A lone
* letter (nothing after it that continues a name) is a fixed slot.
PTRGET:
        IF      FEAT_SPEED
        LDX     TXTPTR
        LDAA    0,X
        SUBA    #'A'
        CMPA    #'Z'-'A'
        BHI     PG_LONG
        LDAB    1,X
        CMPB    #'Z'
        BHI     PG_FAST
        CMPB    #'A'
        BHS     PG_LONG
        CMPB    #'9'
        BHI     PG_FAST
        CMPB    #'0'
        BHS     PG_LONG
        CMPB    #'('
        BEQ     PG_LONG
        SUBB    #'$'            ; '$' or '%'
        CMPB    #'%'-'$'
        BLS     PG_LONG
PG_FAST:
        INX
        STX     TXTPTR
        CLR     VARTYPE
        TAB                     ; X = FASTVAR + 5 x the letter
        ASLA
        ASLA
        ABA
        TAB
        LDX     #FASTVAR
        ABX
        RTS
        ENDIF
PG_LONG:
        LBSR    GETC
        LBSR    ISLET
        BCC     PG_BAD
        STAA    VNAME
        CLRB
        STAB    VNAME+1
        STAB    VARTYPE
        LDAA    0,X
        LBSR    ISALNUM
        BCC     PG_SUF
        STAA    VNAME+1
PG_SKIP:
        INX
        LDAA    0,X
        LBSR    ISALNUM
        BCS     PG_SKIP
        STX     TXTPTR
PG_SUF: CMPA    #'$'
        IF      FEAT_INTEGER
        BNE     PG_INT
        ELSE
        BNE     PG_ARR
        ENDIF
        LDAA    #$80
        STAA    VARTYPE
        ORAA    VNAME+1
        STAA    VNAME+1
        IF      FEAT_INTEGER
        BRA     PG_SFX
PG_INT: CMPA    #'%'
        BNE     PG_ARR
        LDAA    #1
        STAA    VARTYPE
        LDAA    VNAME
        ORAA    #$80
        STAA    VNAME
        ENDIF
PG_SFX: INX
        STX     TXTPTR
        LDAA    0,X
PG_ARR: CMPA    #'('
        IF      FEAT_SPEED
        BNE     PG_SIMPLE
        ELSE
        BNE     FINDVAR         ; a simple variable
        ENDIF
        LBRA    ARYGET
        IF      FEAT_SPEED
PG_SIMPLE:
        LDAA    VNAME+1
        ORAA    VARTYPE
        BNE     FINDVAR
        LDAB    VNAME           ; A to Z: a fixed slot
        SUBB    #'A'
        LDAA    #5
        MUL
        ADDD    #FASTVAR
        STD     T5
        LDX     T5
        RTS
        ENDIF
PG_BAD: LBRA    SYNERR

* The simple variable VNAME: X = its value; created when CREATE is set,
* otherwise X = ZERO5 when it does not exist.
FINDVAR:
        LDX     VARTAB
FV_LP:  CPX     ARYTAB
        BEQ     FV_NEW
        LDD     0,X
        SUBD    VNAME
        BEQ     FV_HIT
        LDAB    #7
        ABX
        BRA     FV_LP
FV_HIT: INX
        INX
        RTS
FV_NEW: LDAA    CREATE
        BNE     FV_MAKE
        LDX     #ZERO5
        RTS
FV_MAKE:
        LDD     #7
        LBSR    ROOMD
        LBSR    FIXOWN
        LDD     STREND          ; the arrays move up by 7
        STD     MSRC
        SUBD    ARYTAB
        STD     MCNT
        LDD     STREND
        ADDD    #7
        STD     MDST
        STD     STREND
        LBSR    MOVEUP          ; (MSRC, MDST: the old and new ARYTAB)
        LDD     MDST
        STD     ARYTAB
        LDX     MSRC            ; the new variable, where the arrays began
        LDD     VNAME
        STD     0,X
        CLRA
        CLRB
        STD     2,X
        STD     4,X
        STAA    6,X
        INX                     ; its value
        INX
        RTS

* Takes X = TXTPTR on the '(' after the name VNAME, VARTYPE, DIMFLG. Returns
* X = the element, TXTPTR past the ')'; with DIMFLG the array is created with
* those bounds instead. Unknown arrays get 0 to 10 in each dimension. One
* subscript goes straight to the search. Destroys A, B, T0-T4, SUBBUF,
* SUBCNT, ESIZE, OPTMP and ARYPTR.
ARYGET: INX
        STX     TXTPTR
        ASSERT  DIMFLG == VARTYPE+1
        LDX     VNAME
        PSHX
        LDX     VARTYPE         ; and DIMFLG, just after it
        PSHX
        CLRB
        STAB    DIMFLG
        PSHB
AG_LP:  LBSR    NUMEXPR
        LBSR    FFIX
        BCS     AG_FC           ; a negative or huge subscript is no quantity
        TSTA
        BMI     AG_FC
        STD     T0
        PULB
        INCB
        IF      FEAT_SPEED
        LDX     TXTPTR          ; a single subscript: straight to the search
        LDAA    0,X
        CMPA    #')'
        BNE     AG_MORE
        CMPB    #1
        BNE     AG_MORE
        INX
        STX     TXTPTR
        STAB    SUBCNT
        LDD     T0
        STD     SUBBUF
        BRA     AG_POPD
AG_MORE:
        ENDIF
        LDX     T0
        PSHX
        PSHB
        LBSR    GETC
        CMPA    #','
        BEQ     AG_LP
        CMPA    #')'
        LBNE    PG_BAD
        PULB
        CMPB    #MAXDIMS
        BHI     AG_BADS
        STAB    SUBCNT
        ASLB
        LDX     #SUBBUF
        ABX
AG_POP: CPX     #SUBBUF
        BEQ     AG_POPD
        DEX
        DEX
        PULA
        PULB
        STD     0,X
        BRA     AG_POP
AG_BADS:
        LBRA    ERRSUB
AG_FC:  LBRA    FCERR
AG_POPD:
        PULX
        STX     VARTYPE         ; and DIMFLG
        PULX
        STX     VNAME
        LDAB    #FSIZE          ; element size
        LDAA    VARTYPE
        BEQ     AG_ES
        LDAB    #3
        IF      FEAT_INTEGER
        TSTA
        BMI     AG_ES
        LDAB    #2
        ENDIF
AG_ES:  STAB    ESIZE
        LDX     ARYTAB
AF_LP:  CPX     STREND
        LBEQ    AF_NEW
        LDD     0,X
        SUBD    VNAME
        BEQ     AF_HIT
        STX     T0
        LDD     2,X
        ADDD    T0
        STD     T0
        LDX     T0
        BRA     AF_LP
AF_HIT: LDAA    DIMFLG
        BEQ     AF_USE
        LDAB    #ERR_REDIM
        LBRA    BASIC_ERROR
AF_USE: LDAA    4,X
        CMPA    SUBCNT
        BNE     AG_BADS
        STX     ARYPTR
        IF      FEAT_SPEED
        CMPA    #1
        BNE     AF_DIMS
        LDD     SUBBUF          ; one dimension: the offset is the subscript
        SUBD    5,X
        LBHS    AG_BADS
        LDD     SUBBUF
        STD     T3
        LDAB    #7
        ABX
        STX     T2
        BRA     AO_SIZE
AF_DIMS:
        ENDIF
        LDD     #0              ; offset = ((s1 x d2) + s2) x d3 + ...
        STD     T3
        LDAB    #5
        ABX
        STX     T2              ; dimension counts
        LDX     #SUBBUF
        STX     T4
        LDAA    SUBCNT
        STAA    OPTMP
AO_LP:  LDX     T2
        LDD     0,X
        STD     T0
        LDX     T4
        LDD     0,X
        SUBD    T0
        LBHS    AG_BADS
        LDD     T3              ; nothing to multiply in the first dimension
        BEQ     AO_FIRST
        STD     T1
        LBSR    MUL16
AO_FIRST:
        LDX     T4
        ADDD    0,X
        STD     T3
        INX
        INX
        STX     T4
        LDX     T2
        INX
        INX
        STX     T2
        DEC     OPTMP
        BNE     AO_LP
AO_SIZE:
        IF      FEAT_SPEED
        LDD     T3              ; x element size
        LDAA    ESIZE
        IF      FEAT_INTEGER
        CMPA    #2
        BEQ     AO_X2
        ENDIF
        CMPA    #3
        BEQ     AO_X3
        LDD     T3              ; a number: x 4, x 5
        ASLD
        ASLD
        IF      FSIZE == 5
        ADDD    T3
        ENDIF
        BRA     AO_ADD
AO_X3:  LDD     T3
        ASLD
        ADDD    T3
        IF      FEAT_INTEGER
        BRA     AO_ADD
AO_X2:  LDD     T3
        ASLD
        ENDIF
        ELSE
        LDD     T3              ; x element size
        LBSR    MULES           ; cannot overflow: the array has that size
        ENDIF
AO_ADD: ADDD    T2
        STD     T0
        LDX     T0
        RTS

* D = D x ESIZE (MULES, which sets T0 and T1 to them) or T0 x T1 (MUL16); C
* = 1 when it does not fit in 16 bits. Destroys T5.
MULES:  STD     T0
        LDAB    ESIZE
        CLRA
        STD     T1
MUL16:  LDAA    T0              ; one high byte at most: its cross product
        BEQ     MU_A0
        LDAB    T1
        BNE     MU_OVF
        LDAB    T1+1
        BRA     MU_X
MU_A0:  LDAA    T0+1
        LDAB    T1
MU_X:   MUL
        TSTA
        BNE     MU_OVF
        STAB    T5
MU_LO:  LDAA    T0+1
        LDAB    T1+1
        MUL
        ADDA    T5
        RTS
MU_OVF: SEC
        RTS

* A new array at STREND. Its counts (bound + 1 with DIM, 11 otherwise) wait on
* the stack until the room is found, and go into the header from the last.
AF_NEW: LDX     #SUBBUF
        LDAB    SUBCNT
        STAB    OPTMP
        LDD     #1
        STD     T1              ; elements
AN_LP:  LDD     #11
        TST     DIMFLG
        BEQ     AN_CNT
        LDD     0,X
        ADDD    #1
AN_CNT: PSHB
        PSHA
        STD     T0
        PSHX
        BSR     MUL16
        PULX
        BCS     AN_FULL
        STD     T1
        INX
        INX
        DEC     OPTMP
        BNE     AN_LP
        LDD     T1              ; bytes = elements x size + 5 + 2 x dimensions
        BSR     MULES
        BCS     AN_FULL
        STD     T3              ; data bytes
        LDAB    SUBCNT
        ASLB
        ADDB    #5
        CLRA
        ADDD    T3
        BCS     AN_FULL
        STD     T4              ; total
        BSR     ROOMD
        LDX     STREND
        STX     ARYPTR
        LDD     VNAME
        STD     0,X
        LDD     T4
        STD     2,X
        LDAB    SUBCNT
        STAB    4,X
        STAB    OPTMP
        ASLB
        ADDB    #5
        ABX
        STX     T2              ; the elements
AN_PC:  DEX
        DEX
        PULA
        PULB
        STD     0,X
        DEC     OPTMP
        BNE     AN_PC
        LDX     T2
AN_ZERO:
        LDD     T3              ; zero the elements
        BEQ     AN_Z0
AN_Z:   CLR     0,X
        INX
        SUBD    #1
        BNE     AN_Z
AN_Z0:  STX     STREND
        LDX     ARYPTR
        LDAA    DIMFLG
        BNE     RM_OK           ; (an RTS)
        LBRA    AF_USE

* Takes D = bytes wanted between the arrays and the strings; the strings are
* compacted if need be. ROOMD: then out of memory. ROOMC returns C = 1 when
* they are not there, else C = 0 and D = the bytes that stay free. Both
* destroy RNEED and, when they compact, what GC destroys.
ROOMD:  BSR     ROOMC
        BCC     RM_OK
AN_FULL:
        LBRA    ERRMEM
ROOMC:  STD     RNEED
        BSR     RM_TRY
        BCC     RM_OK
        LBSR    GC
RM_TRY: LDD     FRETOP
        SUBD    STREND
        SUBD    RNEED
RM_OK:  RTS

ZERO5:  FCB     0,0,0,0,0
