* The floating-point routines of BASIC 14K's 5-byte numbers (a 32-bit
* mantissa, 9 digits): fast paths that skip zero bytes, unrolled shifts. Each
* part is assembled where float.asm sets F_PART to its number, between the
* routines both formats share; float4.asm has the same parts for 4 bytes.

*======== part 1: FLOAD, FLOADA, FSTORE, FMOVAF, FMOVFA, F_ROUND
        IF      F_PART == 1
* Takes X. Returns FAC = the packed number at X; X kept. Destroys A and B.
FLOAD   LDD     3,X
        STD     FACM+2
        LDD     1,X
        STAB    FACM+1
        TAB
        ORAA    #$80
        STAA    FACM
        ASLB
        LDAB    #0
        SBCB    #0              ; $FF when the sign bit was set
        STAB    FACSGN
        LDAA    0,X
        STAA    FACEXP
        CLR     FACEXT
        RTS

* Takes X. Returns ARG = the packed number at X; X kept. Destroys A and B.
FLOADA  LDD     3,X
        STD     ARGM+2
        LDD     1,X
        STAB    ARGM+1
        TAB
        ORAA    #$80
        STAA    ARGM
        ASLB
        LDAB    #0
        SBCB    #0
        STAB    ARGSGN
        LDAA    0,X
        STAA    ARGEXP
        CLR     ARGEXT
        RTS

* Takes X. Returns the packed number at X = FAC, rounded; X kept. Destroys A
* and B.
FSTORE  LDAA    FACEXT          ; FAC is most often rounded already
        BEQ     F_STR
        BSR     F_ROUND
F_STR   LDAA    FACEXP
        BEQ     F_ST0
        STAA    0,X
        LDD     FACM+2
        STD     3,X
        LDD     FACM
        ANDA    #$7F
        TST     FACSGN
        BPL     F_ST1
        ORAA    #$80
F_ST1   STD     1,X
        RTS
F_ST0   CLRB
        STD     0,X
        STD     2,X
        STAA    4,X
        RTS


* Takes FAC. Returns ARG = FAC, both rounded. Destroys A and X.
FMOVAF  BSR     F_ROUND
        LDX     FACEXP
        STX     ARGEXP
        LDX     FACM+1
        STX     ARGM+1
        LDX     FACM+3
        STX     ARGM+3
        LDAA    FACSGN
        STAA    ARGSGN
        RTS

* Takes ARG. Returns FAC = ARG, with its extension. Destroys A and X.
FMOVFA  LDX     ARGEXP
        STX     FACEXP
        LDX     ARGM+1
        STX     FACM+1
        LDX     ARGM+3
        STX     FACM+3
        LDAA    ARGSGN
        STAA    FACSGN
        RTS

* Takes the 40-bit FAC. Returns it rounded to its 32-bit mantissa, to nearest,
* ties to even, FACEXT 0. Keeps X and B; destroys A.
F_ROUND LDAA    FACEXT
        BEQ     F_RNX
        CLR     FACEXT
        ASLA                    ; C = the half bit, Z = nothing below it
        BCC     F_RNX
        BNE     F_RUP
        LDAA    FACM+3          ; exactly half way: up only to make it even
        LSRA
        BCC     F_RNX
F_RUP   PSHB
        LDD     FACM+2
        ADDD    #1
        STD     FACM+2
        BCC     F_RUPX
        LDD     FACM
        ADDD    #1
        STD     FACM
        BCC     F_RUPX
        ROR     FACM            ; carried out: mantissa becomes $80000000
        INC     FACEXP
        BEQ     F_OVF
F_RUPX  PULB
F_RNX   RTS
        ENDIF

*======== part 2: F_ADD, F_NORM, F_ZERO
        IF      F_PART == 2
* FAC = FAC + ARG on 40-bit mantissas, not rounded. The smaller operand is
* shifted right in place (X points at its mantissa), the lost bits ORed into
* the sticky bit; FAC takes the larger exponent. Takes FAC and ARG; returns
* FAC. Destroys A, B, X, F_W+6, F_W+7 and ARG's mantissa.
F_ADD   LDAA    ARGEXP
        BEQ     F_RNX           ; + 0
        LDAA    FACEXP
        BEQ     FMOVFA          ; 0 + ARG
        LDX     #ARGM
        SUBA    ARGEXP
        BCC     F_AD1
        NEGA                    ; ARG is the larger: FAC moves
        LDAB    ARGEXP
        STAB    FACEXP
        LDX     #FACM
F_AD1   CMPA    #40
        BCS     F_AD1A
        CPX     #FACM           ; the smaller lies below every bit that can
        BNE     F_RNX           ; matter: the result is the larger
        LBRA    FMOVFA
F_AD1A  CLR     F_W+7           ; sticky: ORs what falls out
F_AD2   SUBA    #8
        BCS     F_AD3
        STAA    F_W+6
        LDAB    4,X
        ORAB    F_W+7
        STAB    F_W+7
        LDD     2,X
        STD     3,X
        LDD     0,X
        STD     1,X
        CLR     0,X
        LDAA    F_W+6
        BRA     F_AD2
F_AD3   ADDA    #8
        BEQ     F_AD5
        CMPA    #4
        BCS     F_AD3A
        NEGA                    ; 4 to 7 places: multiplying each byte by
        ADDA    #8              ; 2^(8 - n) splits it into the part that stays
        LDAB    #1              ; and the part for the byte below
F_AD3C  ASLB
        DECA
        BNE     F_AD3C
        STAB    F_W
        LDAA    0,X
        MUL
        STAA    0,X
        STAB    F_W+1
        LDAA    1,X
        LDAB    F_W
        MUL
        ORAA    F_W+1
        STAA    1,X
        STAB    F_W+1
        LDAA    2,X
        LDAB    F_W
        MUL
        ORAA    F_W+1
        STAA    2,X
        STAB    F_W+1
        LDAA    3,X
        LDAB    F_W
        MUL
        ORAA    F_W+1
        STAA    3,X
        STAB    F_W+1
        LDAA    4,X
        LDAB    F_W
        MUL
        ORAA    F_W+1
        STAA    4,X
        ORAB    F_W+7           ; what fell out of the extension byte
        STAB    F_W+7
        BRA     F_AD5
F_AD3A  LDAB    F_W+7
F_AD4   LSR     0,X
        ROR     1,X
        ROR     2,X
        ROR     3,X
        ROR     4,X
        BCC     F_AD4A
        LDAB    #1
F_AD4A  DECA
        BNE     F_AD4
        STAB    F_W+7
F_AD5   LDAB    F_W+7
        BEQ     F_AD6
        LDAB    4,X
        ORAB    #1
        STAB    4,X
F_AD6   LDAA    FACSGN
        EORA    ARGSGN
        BMI     F_AD8
        LDAA    FACEXT          ; same signs: add the magnitudes
        ADDA    ARGEXT
        STAA    FACEXT
        LDD     FACM+2
        ADCB    ARGM+3
        ADCA    ARGM+2
        STD     FACM+2
        LDD     FACM
        ADCB    ARGM+1
        ADCA    ARGM
        STD     FACM
        BCC     F_AD7
        ROR     FACM
        ROR     FACM+1
        ROR     FACM+2
        ROR     FACM+3
        ROR     FACEXT
        BCC     F_AD6A
        LDAA    FACEXT
        ORAA    #1
        STAA    FACEXT
F_AD6A  INC     FACEXP
        BNE     F_AD7
        LBRA    F_OVF
F_AD7   RTS
F_AD8   LDAA    FACEXT          ; opposite signs: subtract them
        SUBA    ARGEXT
        STAA    FACEXT
        LDD     FACM+2
        SBCB    ARGM+3
        SBCA    ARGM+2
        STD     FACM+2
        LDD     FACM
        SBCB    ARGM+1
        SBCA    ARGM
        STD     FACM
        BCC     F_NORM
        COM     FACSGN          ; ARG was the larger: negate the difference
        CLRA
        SUBA    FACEXT
        STAA    FACEXT
        LDD     #0
        SBCB    FACM+3
        SBCA    FACM+2
        STD     FACM+2
        LDD     #0
        SBCB    FACM+1
        SBCA    FACM
        STD     FACM

* Takes the 40-bit FAC. Returns it shifted left until its top bit is set; 0
* or underflow gives 0. Destroys A and X.
F_NORM  LDAA    FACM
        BMI     F_NRX
        BNE     F_NR3
        ORAA    FACM+1
        ORAA    FACM+2
        ORAA    FACM+3
        ORAA    FACEXT
        BEQ     F_ZERO
        LDAA    FACEXP          ; a whole byte at a time
        SUBA    #8
        BLS     F_ZERO
        STAA    FACEXP
        LDX     FACM+1
        STX     FACM
        LDX     FACM+3
        STX     FACM+2
        CLR     FACEXT
        BRA     F_NORM
F_NR3   ASL     FACEXT
        ROL     FACM+3
        ROL     FACM+2
        ROL     FACM+1
        ROL     FACM
        DEC     FACEXP
        BEQ     F_ZERO
        TST     FACM
        BPL     F_NR3
F_NRX   RTS

* Returns FAC = 0 (FACEXP, FACEXT and FACSGN cleared). Keeps A, B and X.
F_ZERO  CLR     FACEXP
        CLR     FACEXT
        CLR     FACSGN
        RTS
        ENDIF

*======== part 3: F_MUL, F_SETEX, F_MULP
        IF      F_PART == 3
* FAC = FAC * ARG, not rounded (FACEXT of the entry is ignored). ARG is not
* kept: its mantissa may have been exchanged with FAC's. Destroys A, B, X and
* F_W.
F_MUL   LDAA    FACEXP
        BEQ     F_ZERO
        LDAA    ARGEXP
        BEQ     F_ZERO
        LDAA    FACSGN
        EORA    ARGSGN
        STAA    FACSGN
        BSR     F_MULP
        LDAB    FACEXP
        CLRA
        ADDB    ARGEXP
        ADCA    #0
        SUBD    #128
        TST     F_W
        BMI     F_MU1
        ASL     F_W+5           ; product below 1/2: one place left
        ROL     F_W+4
        ROL     F_W+3
        ROL     F_W+2
        ROL     F_W+1
        ROL     F_W
        SUBD    #1
F_MU1   LDX     F_W
        STX     FACM
        LDX     F_W+2
        STX     FACM+2
        PSHA
        LDAA    F_W+5
        ORAA    F_W+6
        ORAA    F_W+7
        BEQ     F_MU2
        LDAA    #1              ; sticky
F_MU2   ORAA    F_W+4
        STAA    FACEXT
        PULA
* Takes D, an exponent. Returns FACEXP = D: above 255 overflows, below 1 gives
* FAC = 0 (F_ZERO). Keeps A, B and X.
F_SETEX TSTA
        LBMI    F_ZERO
        BNE     F_OVF2
        TSTB
        LBEQ    F_ZERO
        STAB    FACEXP
        RTS
F_OVF2  LBRA    F_OVF

* F_W[0..7] = FACM * ARGM, the full 64-bit product, a row for each byte b of
* ARGM from the bottom: FACM * b (40 bits) is added into the product one byte
* at a time, the high byte of each byte product and the carry riding into the
* next step (at most $FE01 + $FF + $FF, so it never overflows); the row's top
* byte lands on a byte no earlier row has touched. Zero bytes of ARGM skip
* their row, so the operand with the zero low byte goes to ARGM: small integers
* and short decimals cost one or two rows. ARGEXT holds b, FACEXT the carry.
* Destroys A, B, X and FACEXT; ARGEXT is left 0.
F_MULP  LDD     #0
        STD     F_W
        STD     F_W+2
        STD     F_W+4
        STD     F_W+6
        LDAA    ARGM+3
        BEQ     F_MP0
        LDAA    FACM+3
        BNE     F_MP0
        LDX     FACM            ; FACM ends in a zero byte, ARGM does not
        LDD     ARGM
        STX     ARGM
        STD     FACM
        LDX     FACM+2
        LDD     ARGM+2
        STX     ARGM+2
        STD     FACM+2
F_MP0   LDX     #ARGM+3         ; X = ARGM + j; the row lands on F_W[j..j+4]
F_MP1   LDAB    0,X
        BEQ     F_MP2
        STAB    ARGEXT
        LDAA    FACM+3
        BEQ     F_MP3           ; low zero bytes of FACM: the row starts later
        MUL
        ADDB    F_W-ARGM+4,X
        ADCA    #0
        STAB    F_W-ARGM+4,X
        STAA    FACEXT
        LDAA    FACM+2
        LDAB    ARGEXT
        MUL
        ADDB    FACEXT
        ADCA    #0
        ADDB    F_W-ARGM+3,X
        ADCA    #0
        STAB    F_W-ARGM+3,X
        STAA    FACEXT
F_MP5   LDAA    FACM+1
        LDAB    ARGEXT
        MUL
        ADDB    FACEXT
        ADCA    #0
        ADDB    F_W-ARGM+2,X
        ADCA    #0
        STAB    F_W-ARGM+2,X
        STAA    FACEXT
F_MP6   LDAA    FACM
        LDAB    ARGEXT
        MUL
        ADDB    FACEXT
        ADCA    #0
        ADDB    F_W-ARGM+1,X
        ADCA    #0
        STAB    F_W-ARGM+1,X
        STAA    F_W-ARGM,X
F_MP2   DEX
        CPX     #ARGM
        BCC     F_MP1
        CLR     ARGEXT
        RTS
F_MP3   LDAA    FACM+2          ; the row from FACM+2, nothing carried yet
        BEQ     F_MP4
        MUL
        ADDB    F_W-ARGM+3,X
        ADCA    #0
        STAB    F_W-ARGM+3,X
        STAA    FACEXT
        BRA     F_MP5
F_MP4   LDAA    FACM+1          ; from FACM+1
        LDAB    ARGEXT
        MUL
        ADDB    F_W-ARGM+2,X
        ADCA    #0
        STAB    F_W-ARGM+2,X
        STAA    FACEXT
        BRA     F_MP6
        ENDIF

*======== part 4: F_DIV
        IF      F_PART == 4
* Takes FAC and ARG. Returns FAC = FAC / ARG, not rounded: 33 quotient bits by
* shift and subtract (the mantissa and the half bit), the remainder giving the
* sticky bit; by a 16-bit mantissa a remainder that becomes 0 ends it early. Destroys A,
* B, X, F_W. The remainder R sits in F_W[0..3]; its 33rd bit travels in the
* carry between steps.
F_DIV   LDAA    ARGEXP
        BNE     F_DV1
F_DIVZ  LDAB    #ERR_DIV_ZERO
        LBRA    BASIC_ERROR
F_DV1   LDAA    FACEXP
        BNE     F_DV2
        LBRA    F_ZERO
F_DV2   LDAA    FACSGN
        EORA    ARGSGN
        STAA    FACSGN
        CLR     F_W+6           ; 1 when the quotient is below 1
        LDX     ARGM+2          ; a power of two: the mantissa stays
        BNE     F_DV2A
        LDX     ARGM
        CPX     #$8000
        BNE     F_DV2A
        LBRA    F_DV7
F_DV2A  LDX     FACM
        STX     F_W
        LDX     FACM+2
        STX     F_W+2
        LDX     #$0101          ; each quotient byte starts as a marker bit;
        STX     FACM            ; FACEXT gets just the half bit
        STX     FACM+2
        LDAA    #$80
        STAA    FACEXT
        LDX     F_W             ; FACM < ARGM ?
        CPX     ARGM
        BNE     F_DV3
        LDX     F_W+2
        CPX     ARGM+2
F_DV3   BCC     F_DV4
        INC     F_W+6           ; yes: start from 2R, its 33rd bit set
        LDD     F_W+2
        ASLD
        STD     F_W+2
        LDD     F_W
        ROLB
        ROLA
        STD     F_W
        SEC
        BRA     F_DV5
F_DV4   CLC
F_DV5   LDX     ARGM+2          ; (C kept) the low half of ARGM zero: a
        BNE     F_DV5A          ; shorter loop, and shorter still when R's
        LDX     F_W+2           ; low half is zero too (it then stays so)
        BNE     F_DV5B
        LDX     #FACM
        BRA     F_DTL
F_DV5B  LDX     #FACM
        LBRA    F_DSL
F_DV5A  LDX     #FACM
F_DVL   BCS     F_DVS           ; 33rd bit set: R exceeds ARGM for sure
        LDD     F_W             ; the high halves decide, unless equal
        SUBD    ARGM
        BCS     F_DV0
        BNE     F_DVH
        LDD     F_W+2
        SUBD    ARGM+2
        BCS     F_DV0
        STD     F_W+2
        LDD     #0
        STD     F_W
        SEC
        BRA     F_DVQ
F_DVH   STD     F_W             ; subtract: the high half is done but for
        LDD     F_W+2           ; the borrow of the low one
        SUBD    ARGM+2
        STD     F_W+2
        BCC     F_DVQ1
        LDD     F_W
        SUBD    #1
        STD     F_W
        BRA     F_DVQ1
F_DVS   LDD     F_W+2
        SUBD    ARGM+2
        STD     F_W+2
        LDD     F_W
        SBCB    ARGM+1
        SBCA    ARGM
        STD     F_W
F_DVQ1  SEC
        BRA     F_DVQ
F_DV0   CLC
F_DVQ   ROL     0,X
        BCC     F_DVN
        INX                     ; the marker came out: byte complete
        CPX     #FACEXT+1
        BEQ     F_DVE
F_DVN   LDD     F_W+2
        ASLD
        STD     F_W+2
        LDD     F_W
        ROLB
        ROLA
        STD     F_W
        BRA     F_DVL
* The same with the low halves of R and ARGM zero: R stays in D (C kept by
* the load), restored by adding ARGM back when it was below.
F_DTL   LDD     F_W
F_DTB   BCS     F_DTF
        SUBD    ARGM
        BCC     F_DT1
        ADDD    ARGM
        CLC
        BRA     F_DTQ
F_DTF   SUBD    ARGM
F_DT1   BEQ     F_DTZ           ; (Z of the subtraction) nothing left
        SEC
F_DTQ   ROL     0,X
        BCC     F_DTN
        INX
        CPX     #FACEXT+1
        BEQ     F_DTE
F_DTN   ASLD
        BRA     F_DTB
F_DTZ   SEC                     ; an exact quotient: this bit 1, every later one 0
F_DTZ1  ROL     0,X
        BCS     F_DTZ2
        CLC
        BRA     F_DTZ1
F_DTZ2  INX
        CPX     #FACEXT+1
        BEQ     F_DTE
        CLR     0,X
        BRA     F_DTZ2
F_DTE   STD     F_W
        BRA     F_DVE
* The same with ARGM's low half zero: only the high halves subtract (part of
* F_DIV, with its registers).
F_DSL   BCS     F_DSF
        LDD     F_W
        SUBD    ARGM
        BCS     F_DS0
        STD     F_W
        SEC
        BRA     F_DSQ
F_DSF   LDD     F_W
        SUBD    ARGM
        STD     F_W
        SEC
        BRA     F_DSQ
F_DS0   CLC
F_DSQ   ROL     0,X
        BCC     F_DSN
        INX
        CPX     #FACEXT+1
        BEQ     F_DVE
F_DSN   LDD     F_W+2
        ASLD
        STD     F_W+2
        LDD     F_W
        ROLB
        ROLA
        STD     F_W
        BRA     F_DSL
F_DVE   LDAA    FACEXT          ; the half bit to the top
        LSRA
        RORA
        LDAB    F_W
        ORAB    F_W+1
        ORAB    F_W+2
        ORAB    F_W+3
        BEQ     F_DV6
        ORAA    #1              ; sticky
F_DV6   STAA    FACEXT
F_DV7   LDAB    FACEXP
        CLRA
        SUBB    ARGEXP
        SBCA    #0
        ADDD    #129
        SUBB    F_W+6
        SBCA    #0
        LBRA    F_SETEX
        ENDIF

*======== part 5: FCMP
        IF      F_PART == 5
* Takes FAC and ARG. Returns A = $FF, $00 or $01 as FAC <, = or > ARG, flags
* as after TSTA. Destroys X.
FCMP    LDAA    FACEXP
        BNE     F_CP1
        LDAA    ARGEXP
        BEQ     F_CPX           ; both 0
        LDAA    ARGSGN          ; 0 against ARG: the opposite of ARG's sign
        COMA
        BRA     F_CP3
F_CP1   LDAA    ARGEXP
        BEQ     F_CP4           ; FAC against 0: FAC's sign
        LDAA    FACSGN
        CMPA    ARGSGN
        BNE     F_CP4
        LDAA    FACEXP          ; same signs: compare the magnitudes
        CMPA    ARGEXP
        BNE     F_CP2
        LDX     FACM
        CPX     ARGM
        BNE     F_CP2
        LDX     FACM+2
        CPX     ARGM+2
        BNE     F_CP2
        CLRA
F_CPX   RTS
F_CP2   LDAA    FACSGN          ; C set: |FAC| < |ARG|
        BCC     F_CP3
        COMA
F_CP3   ORAA    #1
        TSTA
        RTS
F_CP4   LDAA    FACSGN
        BRA     F_CP3
        ENDIF

*======== part 6: FINT
        IF      F_PART == 6
* Takes FAC. Returns FAC = the largest integer not above it. Destroys A, B,
* X and F_FLAG, and for a negative number with a fraction ARG and F_W.
FINT    LDAA    FACEXP
        CMPA    #160
        BCC     F_NGX           ; no fraction bits left
        CMPA    #129
        BCC     F_IN1
        TSTA                    ; below 1 in size: 0 or -1
        BEQ     F_NGX
        TST     FACSGN
        BMI     F_ONES
        LBRA    F_ZERO
F_IN1   CLR     F_FLAG          ; ORs the fraction bits cleared
        LDX     #FACM+3
        LDAB    #160
        SUBB    FACEXP          ; number of fraction bits, 1 to 31
F_IN2   CMPB    #8
        BCS     F_IN3
        LDAA    0,X
        ORAA    F_FLAG
        STAA    F_FLAG
        CLR     0,X
        DEX
        SUBB    #8
        BRA     F_IN2
F_IN3   TSTB
        BEQ     F_IN5
        LDAA    #$FF
F_IN4   ASLA
        DECB
        BNE     F_IN4
        TAB                     ; B = mask of the integer bits of this byte
        COMB
        ANDB    0,X
        ORAB    F_FLAG
        STAB    F_FLAG
        ANDA    0,X
        STAA    0,X
F_IN5   TST     FACSGN
        BPL     F_NGX
        TST     F_FLAG
        BEQ     F_NGX
        LDX     #FONE           ; negative with a fraction: one further down
        LBRA    FSUBX
        ENDIF

*======== part 7: FFLOATD, FFLOATU
        IF      F_PART == 7
* Takes D. Returns FAC = the signed 16-bit integer in D. Destroys A, B, X and
* F_W[0..1] (FFLOATU: the same, unsigned).
FFLOATD CLR     FACSGN
        TSTA
        BPL     F_FL1
        COM     FACSGN
        NEGA                    ; D = -D (not through FFIX's: a relation's
        NEGB                    ; true, -1, comes here)
        SBCA    #0
        BRA     F_FL1
* FAC = the unsigned 16-bit integer in D; destroys the same.
FFLOATU CLR     FACSGN
F_FL1   LDX     #0
        STX     FACM+2
        CLR     FACEXT
        LDX     #144            ; X counts the exponent while D is normalised
        TSTA
        BNE     F_FL2
        TSTB
        BNE     F_FL4
        LBRA    F_ZERO
F_FL4   TBA                     ; a whole byte at once
        CLRB
        LDX     #136
F_FL2   TSTA
        BMI     F_FL3
F_FL5   DEX
        ASLD
        BPL     F_FL5
F_FL3   STD     FACM
        STX     F_W
        LDAA    F_W+1
        STAA    FACEXP
        RTS
        ENDIF

*======== part 8: F_FXSH
        IF      F_PART == 8
* Takes FAC. Returns D = the integer part of |FAC|, C = 1 when it is 65536 or
* more. Destroys F_CNT. Below 256 only the top byte of the mantissa shifts.
F_FXSH  LDAA    FACEXP
        CMPA    #129
        BCS     F_FS2
        CMPA    #137
        BCC     F_FS4
        LDAB    FACM            ; 1 to 255: B = FACM >> (136 - FACEXP)
        SUBA    #136
        BEQ     F_FS6
F_FS5   LSRB
        INCA
        BNE     F_FS5
F_FS6   CLC                     ; A = 0
        RTS
F_FS4   EQU     *
        CMPA    #145
        BCC     F_FXO
        NEGA                    ; 144 - FACEXP places
        ADDA    #144
        STAA    F_CNT
        LDD     FACM
F_FS1   DEC     F_CNT
        BMI     F_FS3
        LSRD
        BRA     F_FS1
F_FS2   LDD     #0
F_FS3   CLC
        RTS
        ENDIF

*======== part 9: F_SCALE
        IF      F_PART == 9
* FAC = FAC * 10^F_DEXP (F_DEXP signed, kept), FACEXT not yet rounded.
* Destroys A, B, X, ARG, F_W, F_TA and F_CNT. One rounding only when |F_DEXP|
* <= 13, those powers being exact.
F_SCALE LDAB    F_DEXP
        BEQ     F_SC9
        BPL     F_SC1
        NEGB
F_SC1   STAB    F_CNT
F_SC2   LDAB    F_CNT
        CMPB    #32
        BCS     F_SC3
        SUBB    #32
        STAB    F_CNT
        LDX     #F_P32
        BSR     F_SCOP
        BRA     F_SC2
F_SC3   TSTB
        BEQ     F_SC9
        LBSR    F_STTA
        LBSR    F_ZERO          ; no factor yet
        LDX     #F_P1
F_SC4   LSR     F_CNT
        BCC     F_SC5
        PSHX
        LDAA    FACEXP
        BNE     F_SC8
        LBSR    FLOAD
        BRA     F_SC10
F_SC8   LBSR    FMULX
F_SC10  PULX
F_SC5   LDAB    #FSIZE
        ABX
        TST     F_CNT
        BNE     F_SC4
        LBSR    FMOVAF
        LBSR    F_LDTA
        TST     F_DEXP          ; the last step is left unrounded
        BMI     F_SC6
        LBRA    F_MUL
F_SC6   LBRA    F_DIV
F_SCOP  TST     F_DEXP
        BMI     F_SC7
        LBRA    FMULX
F_SC7   LBRA    FDIVX
F_SC9   RTS
        ENDIF

*======== part 10: FIN, F_DIGIT
        IF      F_PART == 10
* Takes X: the text of a number, digits, '.', E with a sign; spaces between
* the digits are passed over as in program text ("1 2" is 12), a run of them
* before anything but a digit or '.' ends the number. Returns FAC = the number,
* X on the first character not used; C = 1 (FAC = 0, X unchanged) when there
* is no digit. Destroys A, B and the package's scratch. Up to 10 digits are
* kept exactly in FACM[0..3]; the first digit dropped rounds them.
FIN     STX     F_PX
        LDD     #0
        STD     FACM
        STD     FACM+2
        STAA    F_CNT           ; 1 once a digit has been dropped
        STD     F_DEXP          ; and F_FLAG: bit 7 '.' seen, bit 6 a digit seen
        BRA     F_IP1
F_IPS   PSHX                    ; the first space of a run
F_IPT   INX
        LDAA    0,X
        CMPA    #' '
        BEQ     F_IPT
        CMPA    #'.'
        BEQ     F_IPU
        LBSR    F_DIG1
        BCS     F_IPU
        PULX                    ; the run ends the number
        LBRA    F_IP9
F_IPU   INS                     ; the number goes on after the run
        INS
F_IP1   LDAA    0,X
        CMPA    #' '
        BEQ     F_IPS
        CMPA    #'.'
        BNE     F_IP2
        LDAB    F_FLAG
        BMI     F_IP9           ; a second '.' ends the number
        ORAB    #$80
        STAB    F_FLAG
        INX
        BRA     F_IP1
F_IP2   BSR     F_DIG1
        BCC     F_IP9
        LDAB    F_FLAG
        ORAB    #$40
        STAB    F_FLAG
        STAA    F_SGN           ; room for the digit while FACM * 10 + A < 2^32
        LDD     FACM
        SUBD    #$1999
        BCS     F_IP3
        BNE     F_IPR
        LDD     FACM+2
        SUBD    #$9999
        BCS     F_IP3
        BNE     F_IPR
        LDAA    F_SGN
        CMPA    #6
        BCS     F_IP3
F_IPR   LDAA    F_SGN
        BRA     F_IP5
F_IP3   LDAA    F_SGN
        LBSR    F_M10
        TST     F_FLAG
        BPL     F_IP4
        DEC     F_DEXP          ; a digit after the point
F_IP4   INX
        BRA     F_IP1
F_IP5   TST     F_FLAG          ; no room: the digit only moves the point
        BMI     F_IP6
        INC     F_DEXP
F_IP6   TST     F_CNT
        BNE     F_IP4
        INC     F_CNT
        CMPA    #5
        BCS     F_IP4
        LDD     FACM+2
        ADDD    #1
        STD     FACM+2
        BCC     F_IP4
        LDD     FACM
        ADDD    #1
        STD     FACM
        BCC     F_IP4
        LDD     #$FFFF          ; 2^32 - 1 rounded up: stay at the top
        STD     FACM
        STD     FACM+2
        BRA     F_IP4
F_IP9   LDAB    F_FLAG
        ASLB                    ; a digit seen?
        BMI     F_IPA
        LDX     F_PX
        LBSR    F_ZERO
        SEC
        RTS

* Takes X (F_DIGIT) or A, a character. Returns A = its value less '0' and C = 1
* when it is a digit. Keeps B and X.
F_DIGIT LDAA    0,X
F_DIG1  SUBA    #'0'
        CMPA    #10
        RTS
F_IPA   LDAA    0,X
        CMPA    #'E'
        BNE     F_IPE
        STX     F_PX            ; back here when no exponent digit follows
        CLR     F_FLAG
        INX
        LDAA    0,X
        CMPA    #'+'
        BEQ     F_IPB
        CMPA    #'-'
        BNE     F_IPC
        COM     F_FLAG
F_IPB   INX
F_IPC   BSR     F_DIGIT
        BCS     F_IPD
        LDX     F_PX
        BRA     F_IPE
F_IPD   CLRB                    ; B = the exponent, held below 120 once past it
F_IPF   BSR     F_DIGIT
        BCC     F_IPG
        INX
        CMPB    #11             ; from 11 on, 11 * 10 + the digit: 110 to 119
        BCS     F_IPQ
        LDAB    #11
F_IPQ   STAA    F_SGN
        LDAA    #10
        MUL
        ADDB    F_SGN
        BRA     F_IPF
F_IPG   TST     F_FLAG
        BPL     F_IPH
        NEGB
F_IPH   ADDB    F_DEXP
        BVC     F_IPI
        BPL     F_IPJ           ; out of the signed range: keep the direction
        LDAB    #100
        BRA     F_IPI
F_IPJ   LDAB    #-100
F_IPI   STAB    F_DEXP
F_IPE   PSHX
        LDAA    F_DEXP          ; a power that is not exact: bring the digits to
        ADDA    #13             ; 9 first, as FOUT has them, so that the errors
        CMPA    #27             ; of the power cancel between the two
        BCS     F_IPK
F_IPL   LDX     FACM
        BNE     F_IPN
        LDX     FACM+2
        BEQ     F_IPK           ; 0 stays 0
        BRA     F_IPM
F_IPN   CPX     #$05F5
        BHI     F_IPK
        BCS     F_IPM
        LDX     FACM+2
        CPX     #$E100
        BCC     F_IPK
F_IPM   CLRA
        LBSR    F_M10
        DEC     F_DEXP
        BVC     F_IPL
        INC     F_DEXP          ; not past -128 (the number is 0 anyway)
F_IPK   CLR     FACSGN
        LDX     FACM
        BNE     F_IPO
        LDD     FACM+2          ; below 65536: as FFLOATU, faster
        LBSR    F_FL1
        BRA     F_IPP
F_IPO   LDAA    #160
        STAA    FACEXP
        CLR     FACEXT
        LBSR    F_NORM
F_IPP   LBSR    F_SCALE
        LBSR    F_ROUND
        PULX
        CLC
        RTS
        ENDIF

*======== part 11: FOUT
        IF      F_PART == 11
* Formats FAC into FBUF as BASIC prints a number; returns X = FBUF.
* |FAC| is scaled by a power of ten into [1E8, 1E9) and
* rounded to the integer of its F_DIGS significant digits; the first guess of
* the decimal exponent comes from the binary one and is corrected by looking
* at that integer. Destroys A, B, ARG and the package's scratch (FBUF holds
* the text; F_DIGS and the F_D constants below are FOUT's).
F_DIGS  EQU     2*FSIZE-1       ; significant digits printed: 9
F_DHI   EQU     $3B9A           ; 10^F_DIGS, high and low halves
F_DLO   EQU     $CA00
F_D1HI  EQU     $05F5           ; 10^(F_DIGS - 1)
F_D1LO  EQU     $E100
FOUT    LDAA    FACSGN
        STAA    F_SGN
        LDAA    FACEXP
        BNE     F_OU1
        CLRB                    ; 0: no significant digit, a 0 before the
        STAB    F_FLAG          ; point and no sign, " 0"
        STAB    F_SGN
        LBRA    F_OUB
F_OU1   CLR     FACSGN
        LBSR    F_STTB
        LDAA    FACM            ; floor(log10(FAC)) from the exponent and the
        ANDA    #$7C            ; 5 mantissa bits after the leading one, in
        LSRA                    ; 1/256 of a decade: exact at the powers of
        LSRA                    ; ten, sometimes one too high just below them
        LDX     #F_LG10
        TAB
        ABX
        LDAA    FACEXP
        DECA
        PSHA
        LDAB    #77             ; 256 log10(2) = 77.06
        MUL
        ADDB    0,X
        ADCA    #0
        STD     F_W
        PULB
        LSRB
        LSRB
        LSRB
        LSRB
        CLRA
        ADDD    F_W
        SUBD    #9864           ; 128 * 77.06
        CLRB                    ; a flag on the stack: set once the search
        PSHB                    ; went up
F_OU2   STAA    F_FLAG          ; the decimal exponent being tried
        NEGA
        ADDA    #F_DIGS-1
        STAA    F_DEXP
        LBSR    F_LDTB
        LBSR    F_SCALE
        LBSR    F_OINT
        LDX     F_W             ; 10^F_DIGS or more: one decade higher,
        CPX     #F_DHI          ; and no going down again
        BCS     F_OU4
        BHI     F_OU3
        LDX     F_W+2
        CPX     #F_DLO
        BCS     F_OU4
F_OU3   TSX
        INC     0,X
        LDAA    F_FLAG
        INCA
        BRA     F_OU2
F_OU4   TSX                     ; below 10^(F_DIGS - 1) before rounding: one
        TST     0,X             ; decade lower (999999999 is not 1E+09)
        BNE     F_OU6
        LDX     F_W
        CPX     #F_D1HI
        BCS     F_OU5
        BHI     F_OU6
        LDX     F_W+2
        CPX     #F_D1LO
        BCS     F_OU5
        BHI     F_OU6
        TST     F_W+4           ; exactly 10^(F_DIGS - 1): was it rounded up?
        BPL     F_OU6
F_OU5   LDAA    F_FLAG
        DECA
        BRA     F_OU2
F_OU6   INS                     ; the flag
        LDX     #FBUF+6         ; the digits go to FBUF+6..FBUF+14
        STX     F_W+6
        LDX     #F_DTABE-32
F_OU7   LDAA    #'0'
        STAA    F_CNT
F_OU8   LDD     F_W+2           ; count the subtractions of this power
        SUBD    2,X
        STD     F_W+4
        LDD     F_W
        SBCB    1,X
        SBCA    0,X
        BCS     F_OU9
        STD     F_W
        LDD     F_W+4
        STD     F_W+2
        INC     F_CNT
        BRA     F_OU8
F_OU9   STX     F_PX
        LDX     F_W+6
        LDAA    F_CNT
        STAA    0,X
        INX
        STX     F_W+6
        LDX     F_PX
        LDAB    #4
        ABX
        CPX     #F_DTABE
        BNE     F_OU7
        LDAA    F_W+3
        ADDA    #'0'
        LDX     F_W+6
        STAA    0,X
        LDAB    #F_DIGS         ; F_CNT = significant digits, zeros dropped
F_OUA   LDAA    0,X
        CMPA    #'0'
        BNE     F_OUB
        DEX
        DECB
        BRA     F_OUA
F_OUB   STAB    F_CNT
        LDX     #FBUF+6
        STX     F_W+6
        LDX     #FBUF           ; the text is written over the digits it reads,
        LDAA    #' '            ; never ahead of them
        TST     F_SGN
        BPL     F_OUC
        LDAA    #'-'
F_OUC   BSR     F_OPUT
        LDAB    F_FLAG
        ADDB    #2
        CMPB    #F_DIGS+2
        BCC     F_OUH           ; outside 1E-2 .. 999999999 (9999999): E notation
        LDAB    F_FLAG
        BMI     F_OUE
        INCB                    ; digits before the point, zeros if none left
F_OUD   BSR     F_ODIG
        DECB
        BNE     F_OUD
        BSR     F_OFRAC
F_OUZ   CLR     0,X
        LDX     #FBUF
        RTS
F_OUE   LDAA    #'.'            ; below 1: the point, then zeros
        BSR     F_OPUT
        LDAA    #'0'
F_OUE1  INCB
        BEQ     F_OUF
        BSR     F_OPUT
        BRA     F_OUE1
F_OUF   BSR     F_ODIGS         ; the remaining digits
        BRA     F_OUZ
F_OUH   BSR     F_ODIG
        BSR     F_OFRAC
        LDAA    #'E'
        BSR     F_OPUT
        LDAA    #'+'
        LDAB    F_FLAG
        BPL     F_OUK
        LDAA    #'-'
        NEGB
F_OUK   BSR     F_OPUT
        LDAA    #'0'-1
F_OUL   INCA
        SUBB    #10
        BCC     F_OUL
        BSR     F_OPUT
        TBA
        ADDA    #'0'+10
        BSR     F_OPUT
        BRA     F_OUZ
        ENDIF

*======== part 12: F_OINT and FOUT's tables
        IF      F_PART == 12
* Takes the 40-bit FAC. Returns F_W[0..3] = it rounded to an integer (half
* up), all ones when it is 2^32 or more; F_W+4 the fraction. Destroys A, B
* and X.
F_OINT  LDX     FACM
        STX     F_W
        LDX     FACM+2
        STX     F_W+2
        LDAA    FACEXT
        STAA    F_W+4
        LDAB    #160
        SUBB    FACEXP
        BCS     F_OI3
        BEQ     F_OI0
F_OI1   LSR     F_W
        ROR     F_W+1
        ROR     F_W+2
        ROR     F_W+3
        ROR     F_W+4
        DECB
        BNE     F_OI1
F_OI0   TST     F_W+4
        BPL     F_OI2
        LDD     F_W+2
        ADDD    #1
        STD     F_W+2
        BCC     F_OI2
        LDX     F_W
        INX
        STX     F_W
F_OI2   RTS
F_OI3   LDX     #$FFFF
        STX     F_W
        STX     F_W+2
        RTS

* 256 log10(1 + t/32) + 4, the 4 covering the error of the estimate
F_LG10  FCB     4,7,10,13,17,20,23,25,28,31,34,36,39,41,44,46
        FCB     49,51,53,55,57,60,62,64,66,68,70,72,73,75,77,79

* The powers of ten below the first digit, from the highest.
        FCB     $05,$F5,$E1,$00 ; 100000000
        FCB     $00,$98,$96,$80 ; 10000000
        FCB     $00,$0F,$42,$40 ; 1000000
        FCB     $00,$01,$86,$A0 ; 100000
        FCB     $00,$00,$27,$10 ; 10000
        FCB     $00,$00,$03,$E8 ; 1000
        FCB     $00,$00,$00,$64 ; 100
        FCB     $00,$00,$00,$0A ; 10
F_DTABE
        ENDIF

*======== part 13: the constants FONE, FTEN, ...
        IF      F_PART == 13
FTEN    EQU     F_P1
FZERO   FCB     $00,$00,$00,$00,$00
FONE    FCB     $81,$00,$00,$00,$00
FHALF   FCB     $80,$00,$00,$00,$00
* 10^1, 10^2, 10^4, 10^8, 10^16, 10^32: F_SCALE walks them in this order.
F_P1    FCB     $84,$20,$00,$00,$00
F_P2    FCB     $87,$48,$00,$00,$00
F_P4    FCB     $8E,$1C,$40,$00,$00
F_P8    FCB     $9B,$3E,$BC,$20,$00
F_P16   FCB     $B6,$0E,$1B,$C9,$BF
F_P32   FCB     $EB,$1D,$C5,$AD,$A8
        ENDIF

*======== part 14: FRND
        IF      F_PART == 14
* RND: a 32-bit linear congruential generator, seed * 1664525 + 1013904223;
* the number is the seed / 2^32. RND(0) repeats it, RND(negative) first takes
* the seed from the argument. Takes and returns FAC; destroys A, B, X, ARG and
* F_W.
FRND    LDAA    FACEXP
        BEQ     F_RN2
        TST     FACSGN
        BPL     F_RN1
        LDAA    FACM+3          ; the seed: the bytes in reverse order and the
        LDAB    FACM+2          ; exponent in the lowest, so that arguments
        STD     F_SEED          ; close together differ in the low bits, which
        LDAA    FACM+1          ; the generator carries up to the high ones
        LDAB    FACM
        EORB    FACEXP
        STD     F_SEED+2
F_RN1   LDX     F_SEED
        STX     FACM
        LDX     F_SEED+2
        STX     FACM+2
        LDX     #$0019
        STX     ARGM
        LDX     #$660D
        STX     ARGM+2
        LBSR    F_MULP
        LDD     F_W+6
        ADDD    #$F35F
        STD     F_SEED+2
        LDD     F_W+4
        ADCB    #$6E
        ADCA    #$3C
        STD     F_SEED
F_RN2   LDX     F_SEED
        STX     FACM
        LDX     F_SEED+2
        STX     FACM+2
        LDAA    #128
        STAA    FACEXP
        CLR     FACSGN
        CLR     FACEXT
        LBRA    F_NORM
        ENDIF

*======== part 15: the constants and series of the functions
        IF      F_PART == 15
        IF      FEAT_ATN
F_PIO2  FCB     $81,$49,$0F,$DA,$A2     ; pi/2
F_PIO6  FCB     $80,$06,$0A,$91,$C1     ; pi/6
F_SQR3  FCB     $81,$5D,$B3,$D7,$43     ; sqrt 3
F_TAN15 FCB     $7F,$09,$30,$A2,$F5     ; tan(pi/12) = 2 - sqrt 3
        ENDIF
        IF      FEAT_EXPLOG
F_LN2A  FCB     $80,$B1,$72,$17,$00     ; -(ln 2 to 24 bits)
F_LN2B  FCB     $68,$F7,$D1,$CF,$7A     ; -(ln 2 - the above)
F_LN2   FCB     $80,$31,$72,$17,$F8     ; ln 2
        ENDIF

* sqrt m, 1/4 <= m < 1, to start Newton's iteration (5E-3).
F_SQRT  FCB     2
        FCB     $7F,$A1,$F4,$D0,$36     ; -0.3163209024
        FCB     $81,$06,$A8,$92,$35     ; 1.052019382
        FCB     $7F,$04,$BF,$FF,$00     ; 0.2592773139
* The series below are minimax polynomials (largest relative error of the
* polynomial itself in brackets), coefficients from the highest degree down.
        IF      FEAT_TRIG
* sin r / r in z = r^2, |r| <= pi/4 (5E-12).
F_SINT  FCB     4
        FCB     $6E,$36,$58,$54,$52     ; 2.71715278374e-06
        FCB     $74,$D0,$07,$63,$8D     ; -0.000198391783524
        FCB     $7A,$08,$88,$83,$8C     ; 0.00833332869014
        FCB     $7E,$AA,$AA,$AA,$A4     ; -0.166666666304
        FCB     $81,$00,$00,$00,$00     ; 0.999999999995
* cos r in z = r^2 (6E-11).
F_COST  FCB     4
        FCB     $71,$4C,$73,$EE,$19     ; 2.43726792116e-05
        FCB     $77,$B6,$03,$75,$B5     ; -0.00138865291475
        FCB     $7C,$2A,$AA,$9C,$53     ; 0.0416666132335
        FCB     $7F,$FF,$FF,$FF,$DB     ; -0.499999995716
        FCB     $81,$00,$00,$00,$00     ; 0.999999999944
        ENDIF
        IF      FEAT_EXPLOG
* e^r, |r| <= ln 2 / 2 (4E-11).
F_EXPT  FCB     7
        FCB     $74,$4F,$5B,$93,$8B     ; 0.000197751731954
        FCB     $77,$36,$D2,$56,$3C     ; 0.00139481833142
        FCB     $7A,$08,$89,$7D,$15     ; 0.00833356108694
        FCB     $7C,$2A,$AA,$34,$39     ; 0.0416662254257
        FCB     $7E,$2A,$AA,$A9,$A2     ; 0.166666651262
        FCB     $80,$00,$00,$00,$2D     ; 0.500000010454
        FCB     $81,$00,$00,$00,$01     ; 1.00000000024
        FCB     $81,$00,$00,$00,$00     ; 0.999999999962
* 2 atanh(s) / s in z = s^2, |s| <= 0.172 (5E-12).
F_LOGT  FCB     4
        FCB     $7E,$71,$FD,$EA,$8A     ; 0.236320175829
        FCB     $7F,$12,$18,$63,$9A     ; 0.285342323871
        FCB     $7F,$4C,$CD,$52,$49     ; 0.400003978151
        FCB     $80,$2A,$AA,$AA,$6B     ; 0.666666651815
        FCB     $82,$00,$00,$00,$00     ; 2.00000000001
        ENDIF
        IF      FEAT_ATN
* atn(t) / t in z = t^2, |t| <= tan(pi/12) (3E-10).
F_ATNT  FCB     4
        FCB     $7D,$44,$F4,$7B,$49     ; 0.0961694365983
        FCB     $7E,$91,$58,$DC,$AB     ; -0.141940544088
        FCB     $7E,$4C,$C6,$AE,$EB     ; 0.199976666514
        FCB     $7F,$AA,$AA,$A3,$A5     ; -0.333333124083
        FCB     $80,$7F,$FF,$FF,$FF     ; 0.999999999699
        ENDIF
        ENDIF

*======== part 17: SIN, COS, TAN (F_TRED and its pi/8, F_PIO8)
        IF      F_PART == 17
* Width of the remainder of F_TRED: at most F_TRW bytes (and as many of
* F_PIO8), so its frame on the stack takes at most 2 * F_TRW + 1 bytes of the
* 64 the interpreter keeps for the processor below its expressions.
F_TRW   EQU     20

* Takes FAC = x. Returns FAC = r and B = n mod 4, where x = n * pi/2 + r and
* |r| <= pi/4, r not yet rounded. The reduction is exact division: |x| =
* m * 2^e, m in [1/2, 1), and the remainder of m/4 by pi/8 is doubled e + 1
* times (it starts as m/256, six doublings earlier, so that m needs no
* shift), pi/8 subtracted whenever it fits (each time a quotient bit of n,
* kept in F_DEXP, inverted), with pi/8 and the remainder carried to
* (e + 72) / 8 bytes, at most F_TRW (160 bits): n * the error of pi/8 stays
* below 2^-60 for |x| < 2^88 and 2^-31 up to the largest number, so that n is
* right and r keeps every digit for every argument but the largest. The last
* doubling finds the octant; an odd one takes r = R - pi/2 (the quadrant
* above). A negative x gives -n and -r, so that SIN and TAN are odd and COS
* even exactly. Both live in a frame on the stack: the remainder R, F_TRW
* bytes, then pi/8 (R + F_TRW). Destroys A, X, F_CNT, F_DEXP and F_FLAG.
F_TRED  LDAB    FACSGN
        PSHB                    ; the sign of x
        CLR     FACSGN
        CLRB                    ; |x| < 1/2: r = x, n = 0
        LDAA    FACEXP
        SUBA    #128
        LBCS    F_TRS
        ADDA    #7
        STAA    F_CNT           ; e + 7 doublings (below)
        ADDA    #72-7
        LSRA
        LSRA
        LSRA
        CMPA    #F_TRW
        BLS     F_TR0
        LDAA    #F_TRW
F_TR0   STAA    F_FLAG          ; w, the bytes carried
        TAB
        LDX     #F_PIO8-1       ; pi/8 to w bytes, below the remainder
        ABX
F_TR1   LDAA    0,X
        PSHA
        DEX
        DECB
        BNE     F_TR1
        LDAB    #F_TRW-5        ; the remainder: m / 256 (a zero byte, m,
        CLRA                    ; then zeros), which the first six doublings
F_TR2   PSHA                    ; bring to m / 4, below pi/8, without a
        DECB                    ; subtraction
        BNE     F_TR2
        LDX     FACM+2
        PSHX
        LDX     FACM
        PSHX
        PSHA
        LDAA    #$FF
        STAA    F_DEXP          ; the quotient bits, inverted
F_TRL   BSR     F_TRE           ; R = 2R, from its last byte
F_TR4   ROL     0,X
        DEX
        DECB
        BNE     F_TR4
        INX                     ; R >= pi/8 ?
        LDAB    F_FLAG
F_TR5   LDAA    0,X
        CMPA    F_TRW,X
        BNE     F_TR6
        INX
        DECB
        BNE     F_TR5
F_TR6   BCS     F_TR8           ; no: a quotient bit 0 (C = 1 inverted)
        BSR     F_TRE           ; yes: R = R - pi/8, a bit 1 (C = 0)
F_TR7   LDAA    0,X
        SBCA    F_TRW,X
        STAA    0,X
        DEX
        DECB
        BNE     F_TR7
F_TR8   ROL     F_DEXP
        DEC     F_CNT
        BNE     F_TRL
        COM     F_DEXP          ; the octant of |x| in its low 3 bits
        LDAA    F_DEXP
        INC     F_DEXP          ; the quadrant: (octant + 1) / 2
        LSR     F_DEXP
        LSRA
        BCC     F_TR9
        BSR     F_TRE           ; odd: R = pi/8 - R, r negative
F_TRN   LDAA    F_TRW,X
        SBCA    0,X
        STAA    0,X
        DEX
        DECB
        BNE     F_TRN
        COM     FACSGN
F_TR9   TSX                     ; r = 2 R, normalised from its first
        LDAA    #129            ; nonzero byte (15 zero: r is below 2^-119)
F_TRA   TST     0,X
        BNE     F_TRB
        INX
        SUBA    #8
        CMPA    #129-15*8
        BNE     F_TRA
F_TRB   STAA    FACEXP
        LDD     0,X
        STD     FACM
        LDD     2,X
        STD     FACM+2
        LDAA    4,X
        STAA    FACEXT
        LBSR    F_NORM
        TSX                     ; the frame dropped
        LDAB    F_FLAG
        ADDB    #F_TRW
        ABX
        TXS
        LDAB    F_DEXP
F_TRS   PULA                    ; a negative x: -n, -r
        TSTA
        BPL     F_TRX
        NEGB
        COM     FACSGN
F_TRX   RTS

* Takes F_TRED's frame, above the caller's return. Returns X on the last byte
* of the remainder, B = its width (F_FLAG) and C = 0, for a loop from there.
F_TRE   TSX
        LDAB    F_FLAG
        ABX
        INX
        CLC
        RTS

* SIN and COS: x = n * pi/2 + r, then the sine or cosine series of r as n mod 4
* says. Like every function below: takes and returns FAC, destroys A, B, X,
* ARG, F_W, the temporaries F_TA-F_TC (in FBUF) and the scratch bytes.
FCOS    LDAA    #1
        BRA     F_SN0
FSIN    CLRA
F_SN0   STAA    F_SGN           ; quadrant offset
        LBSR    F_TRED
        ADDB    F_SGN
        STAB    F_SGN
        LBSR    F_SQUARE
        LDAA    F_SGN
        LSRA
        BCS     F_SN1
        LDX     #F_SINT
        LBSR    F_POLYT
        BRA     F_SN2
F_SN1   LDX     #F_COST
        LBSR    F_POLY
F_SN2   LDAA    F_SGN
        ANDA    #2
        BEQ     F_SN3
        LBRA    FNEG
F_SN3   RTS

* TAN = SIN / COS, each to its last place (COS is never exactly 0). Takes and
* returns FAC; destroys what SIN does.
FTAN    LDX     #F_TC
        LBSR    FSTORE          ; x
        BSR     FCOS
        LDX     #F_TC
        LBSR    FLOADA
        LBSR    FSTORE          ; cos x, and x to FAC
        LBSR    FMOVFA
        BSR     FSIN
        LDX     #F_TC
        LBRA    FDIVX

* pi/8 to 160 bits, truncated, as F_TRED's remainder carries it.
F_PIO8  FCB     $64,$87,$ED,$51,$10,$B4,$61,$1A,$62,$63
        FCB     $31,$45,$C0,$6E,$0E,$68,$94,$81,$27,$04
        ENDIF
