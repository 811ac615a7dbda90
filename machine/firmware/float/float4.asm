* The floating-point routines of BASIC 8K's 4-byte numbers (a 24-bit
* mantissa, 7 digits), written for size: loops over the bytes in place of
* float5.asm's unrolled fast paths. FAC and ARG keep their 32-bit mantissa,
* whose low byte is 0 between operations and holds rounding bits during one.
* Each part is assembled where float.asm sets F_PART to its number, between
* the routines both formats share; float5.asm has the same parts for 5 bytes.

*======== part 1: FLOAD, FLOADA, FSTORE, FMOVAF, FMOVFA, F_ROUND
        IF      F_PART == 1
* Takes X. Returns FAC = the 4-byte number at X; X kept. Destroys A and B.
FLOAD   CLRA
        CLRB
        STD     FACM+3          ; the low byte and the extension
        LDD     2,X
        STD     FACM+1
        LDD     0,X
        STAA    FACEXP
        TBA
        ORAA    #$80
        STAA    FACM
        ASLB
        LDAB    #0
        SBCB    #0              ; $FF when the sign bit was set
        STAB    FACSGN
        RTS

* Takes X. Returns ARG = the 4-byte number at X; X kept. Destroys A and B.
FLOADA  CLRA
        CLRB
        STD     ARGM+3          ; the low byte and the extension
        LDD     2,X
        STD     ARGM+1
        LDD     0,X
        STAA    ARGEXP
        TBA
        ORAA    #$80
        STAA    ARGM
        ASLB
        LDAB    #0
        SBCB    #0
        STAB    ARGSGN
        RTS

* Takes X. Returns the 4-byte number at X = FAC, rounded; X kept. Destroys A
* and B.
FSTORE  BSR     F_ROUND
        LDAA    FACEXP
        BEQ     F_ST0
        STAA    0,X
        LDD     FACM+1
        STD     2,X
        LDAA    FACM            ; the sign in place of the top bit
        ASLA
        LDAB    FACSGN
        ASLB
        RORA
        STAA    1,X
        RTS
F_ST0   CLRB
        STD     0,X
        STD     2,X
        RTS

* Takes FAC. Returns ARG = FAC, both rounded. Destroys A and X.
FMOVAF  BSR     F_ROUND
        LDX     #ARGSGN-ARGEXP+1 ; a byte at a time
F_MAF   LDAA    FACEXP-1,X
        STAA    ARGEXP-1,X
        DEX
        BNE     F_MAF
        RTS

* Takes ARG. Returns FAC = ARG, with its extension. Destroys A and X.
FMOVFA  LDX     #ARGSGN-ARGEXP+1 ; a byte at a time
F_MFA   LDAA    ARGEXP-1,X
        STAA    FACEXP-1,X
        DEX
        BNE     F_MFA
        RTS

* Takes FAC. Returns FAC rounded to its 24-bit mantissa, to nearest, ties to
* even: FACM+3 holds the half bit and those below it, FACEXT more of them.
* Keeps X and B; destroys A.
F_ROUND LDAA    FACM+3
        ASLA                    ; C = the half bit, then Z = nothing below it
        ORAA    FACEXT
        BCC     F_RN0
        BNE     F_RUP
        LDAA    FACM+2          ; exactly half way: up only to make it even
        LSRA
        BCC     F_RN0
F_RUP   INC     FACM+2          ; C stays 1 through the increments
        BNE     F_RN0
        INC     FACM+1
        BNE     F_RN0
        INC     FACM
        BNE     F_RN0
        ROR     FACM            ; carried out: the mantissa becomes $800000
        INC     FACEXP
        BEQ     F_OVF
F_RN0   CLRA
        STAA    FACM+3
        STAA    FACEXT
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
        LDAA    #40             ; shifted out whole, it leaves just the
                                ; sticky bit
F_AD1A  CLR     F_W+7           ; sticky: ORs what falls out
F_AD2   SUBA    #8
        BCS     F_AD3
        PSHA
        LDAB    4,X
        ORAB    F_W+7
        STAB    F_W+7
        LDD     2,X
        STD     3,X
        LDD     0,X
        STD     1,X
        CLR     0,X
        PULA
        BRA     F_AD2
F_AD3   LDAB    F_W+7           ; the sticky bit in B
        ADDA    #8
        BEQ     F_AD5
F_AD4   LBSR    F_SHR
        BCC     F_AD4A
        LDAB    #1
F_AD4A  DECA
        BNE     F_AD4
F_AD5   TSTB
        BEQ     F_AD6
        LDAB    4,X
        ORAB    #1
        STAB    4,X
F_AD6   LDAA    FACSGN
        EORA    ARGSGN
        BMI     F_AD8
        LDX     #5              ; same signs: add the magnitudes, from FACEXT
        CLC                     ; up (DEX keeps the carry)
F_AD6L  LDAA    FACEXP,X
        ADCA    ARGEXP,X
        STAA    FACEXP,X
        DEX
        BNE     F_AD6L
        BCC     F_AD7
        LDX     #FACM           ; the carry back in from the top (C kept)
        LBSR    F_RORX
        BCC     F_AD6A
        LDAB    #1
        ORAB    FACEXT
        STAB    FACEXT
F_AD6A  INC     FACEXP
        BNE     F_AD7
        LBRA    F_OVF
F_AD7   RTS
F_AD8   LDX     #5              ; opposite signs: subtract them
        CLC
F_AD8L  LDAA    FACEXP,X
        SBCA    ARGEXP,X
        STAA    FACEXP,X
        DEX
        BNE     F_AD8L
        BCC     F_NORM
        COM     FACSGN          ; ARG was the larger: negate the difference
        LDX     #5
        CLC
F_AD8N  LDAA    #0
        SBCA    FACEXP,X
        STAA    FACEXP,X
        DEX
        BNE     F_AD8N

* Takes the 40-bit FAC. Returns it shifted left until its top bit is set; 0
* or underflow gives 0. Destroys A and X.
F_NORM  LDAA    FACM
        BMI     F_NRX
        BNE     F_NR3
                                ; (0 runs the exponent down to 0)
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
F_NR3   LDX     #FACM           ; shifted by X
F_NR4   LBSR    F_SHL
        DEC     FACEXP
        BEQ     F_ZERO
        TST     0,X
        BPL     F_NR4
F_NRX   RTS

* Returns FAC = 0 (FACEXP, FACM+3, FACEXT and FACSGN cleared, so that
* F_ROUND leaves a 0 alone) and A = 0. Keeps B and X.
F_ZERO  CLRA
        STAA    FACEXP
        STAA    FACM+3
        STAA    FACEXT
        STAA    FACSGN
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
        LDX     #F_W            ; the product has 7 bytes; the bit
        LBSR    F_SHL           ; of F_W+5 that would come up is in the
        SUBD    #1              ; sticky bit anyway
F_MU1   LDX     F_W
        STX     FACM
        LDX     F_W+2
        STX     FACM+2
        PSHA
        LDAA    F_W+5
        ORAA    F_W+6
        BEQ     F_MU2
        LDAA    #1              ; sticky
F_MU2   ORAA    F_W+4
        STAA    FACEXT
        PULA
* Takes D, an exponent. Returns FACEXP = D: above 255 overflows, below 1 gives
* FAC = 0 (F_ZERO). Keeps B and X, and A but for a 0.
F_SETEX TSTA
        LBMI    F_ZERO
        BNE     F_OVF2
F_SEZ   TSTB                    ; (F_DIV: B = 0 gives 0)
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
* Destroys A, B, X and FACEXT; ARGEXT keeps the last
* byte b, ARG being reloaded before any further use).
* ARGM has 3 bytes (the 4th is 0) and the rows are never
* shortened: FACM may carry 32 bits there (F_SCALE), and the code stays short.
F_MULP  LDD     #0
        STD     F_W
        STD     F_W+2
        STD     F_W+4
        STD     F_W+6
        LDX     #ARGM+2         ; ARGM+3 is 0
F_MP1   LDAB    0,X
        BEQ     F_MP2
        STAB    ARGEXT
        CLR     FACEXT          ; no carry into the row's first step
        INX                     ; (each step takes X a byte lower)
        LDAA    FACM+3
        BSR     F_MST
        LDAA    FACM+2
        BSR     F_MST
        LDAA    FACM+1
        BSR     F_MST
        LDAA    FACM
        BSR     F_MST
        LDAA    FACEXT          ; the row's top byte
        STAA    F_W-ARGM+3,X
        INX
        INX
        INX
F_MP2   DEX
        CPX     #ARGM
        BCC     F_MP1
        RTS
* One step of a row: A * ARGEXT + FACEXT added into the byte of F_W at
* X + F_W - ARGM + 3, the high byte of the sum the next carry (FACEXT); X one
* lower. Destroys A and B.
F_MST   LDAB    ARGEXT
        MUL
        ADDB    FACEXT
        ADCA    #0
        ADDB    F_W-ARGM+3,X
        ADCA    #0
        STAB    F_W-ARGM+3,X
        STAA    FACEXT
        DEX
        RTS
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
F_DV1   LDAB    FACEXP          ; 0 / ARG = 0
        BEQ     F_SEZ
        LDAA    FACSGN
        EORA    ARGSGN
        STAA    FACSGN
        CLR     F_W+6           ; 1 when the quotient is below 1
F_DV2A  LDX     FACM
        STX     F_W
        LDX     FACM+2
        STX     F_W+2
        LDX     #$0101          ; each quotient byte starts as a marker bit;
        STX     FACM            ; FACEXT gets just the half bit
        STX     FACM+2
        LDAA    #$80
        STAA    FACEXT
* The 33 quotient bits (F_SCALE carries 32 bits in FAC) on a 24-bit
* remainder R in F_W[0..2], whose 25th bit travels in the carry; the
* dividend's 32 bits enter R from F_W+3 as it shifts.
        BSR     F_DVT           ; R < ARGM ?
        LDX     #FACM           ; (C kept)
        BCC     F_DVL           ; no: the loop starts with C = 0
        INC     F_W+6           ; yes: it starts from 2R, its 25th bit set
        BRA     F_DVN
F_DV0   CLC                     ; R < ARGM: R stays
        BRA     F_DVQ
F_DVL   BCS     F_DVS           ; 25th bit set: R exceeds ARGM for sure
        BSR     F_DVT
        BCS     F_DV0
F_DVS   LDD     F_W+1
        SUBD    ARGM+1
        STD     F_W+1
        LDAA    F_W
        SBCA    ARGM
        STAA    F_W
        SEC
F_DVQ   ROL     0,X
        BCC     F_DVN
        INX                     ; the marker came out: byte complete
        CPX     #FACEXT+1
        BEQ     F_DVE
F_DVN   ASL     F_W+3           ; R and the dividend's low byte one place
        ROL     F_W+2           ; left, C = the bit out of R
        ROL     F_W+1
        ROL     F_W
        BRA     F_DVL
* C = 1 when R (F_W[0..2]) < ARGM. Destroys A and B.
F_DVT   LDD     F_W+1
        SUBD    ARGM+1
        LDAA    F_W
        SBCA    ARGM
        RTS
F_DVE   LDAA    FACEXT          ; the half bit to the top
        LSRA
        RORA
        LDAB    F_W
        ORAB    F_W+1
        ORAB    F_W+2
                                ; (F_W+3 is 0, shifted out)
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
        LDX     #FACEXP         ; same signs: compare the magnitudes, the
F_CPL   LDAA    0,X             ; exponent then the 3 mantissa bytes (the
        CMPA    ARGEXP-FACEXP,X ; the 4th is 0)
        BNE     F_CP2
        INX
        CPX     #FACM+3
        BNE     F_CPL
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
* Takes FAC. Returns FAC = the largest integer not above it: |FAC| + 2^31,
* not rounded, leaves the integer in FACM below its top bit and the fraction
* in FACEXT (with the sticky bit), then the sign and, for a negative number
* with a fraction, one further down. Destroys A, B, X, ARG, F_W+6 and F_W+7.
FINT    LDAA    FACEXP
        CMPA    #160
        BCC     F_NGX           ; no fraction bits left
        LDAB    FACSGN
        PSHB
        CLR     FACSGN
        LDX     #FONE
        LBSR    FLOADA
        LDAA    #160            ; ARG = 2^31
        STAA    ARGEXP
        LBSR    F_ADD
        LDAB    FACEXT          ; the fraction
        CLR     FACEXT
        LDAA    FACM            ; less 2^31
        ANDA    #$7F
        STAA    FACM
        LBSR    F_NORM
        PULA
        STAA    FACSGN
        TSTA
        BPL     F_NGX
        TSTB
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
F_FL1   STD     FACM            ; normalised as any other number
        LDX     #0
        STX     FACM+2
        STX     FACM+3          ; and FACEXT
        LDAA    #144
        STAA    FACEXP
        LBRA    F_NORM
        ENDIF

*======== part 8: F_FXSH
        IF      F_PART == 8
* Takes FAC. Returns D = the integer part of |FAC|, C = 1 when it is 65536 or
* more. Destroys F_CNT.
F_FXSH  LDAA    FACEXP
        CMPA    #129
        BCS     F_FS2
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
* Takes FAC (its 32 bits) and F_DEXP (signed, kept). Returns FAC = FAC *
* 10^F_DEXP, not rounded. Destroys A, B, X, ARG, F_W and F_CNT. Steps of
* 10^8, 10^4, 10^2 and 10, all exact in 24 bits, each left unrounded with 32
* bits, so that the 7 digits of FIN and FOUT come out right at every exponent.
F_SCALE LDAB    F_DEXP
        BPL     F_SC1
        NEGB
F_SC1   STAB    F_CNT
F_SC2   LDAB    F_CNT           ; the largest step not above what is left
        BEQ     F_SC9
        LDX     #F_P8
        LDAA    #8
F_SC3   CBA
        BLS     F_SC4
        DEX
        DEX
        DEX
        DEX
        LSRA
        BRA     F_SC3
F_SC4   NEGA                    ; what is left after this step
        ABA
        STAA    F_CNT
        LBSR    FLOADA
        LDAB    F_DEXP
        BMI     F_SC6
        LBSR    F_MUL
        BRA     F_SC2
F_SC6   LBSR    F_DIV
        BRA     F_SC2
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
        LDAB    FACM            ; digits are kept while FACM is below
        CMPB    #$19            ; $19000000 (8 or 9 of them, enough for 24
        BCC     F_IP5           ; bits), the others only move the point
        LBSR    F_M10
        LDAB    F_FLAG
        BPL     F_IP4
        DEC     F_DEXP          ; a digit after the point
F_IP4   INX
        BRA     F_IP1
F_IP5   LDAB    F_FLAG
        BMI     F_IP4
        INC     F_DEXP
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
F_IPR   LDX     F_PX            ; an E without a digit: the number ends at it
        BRA     F_IPE
F_IPA   LDAA    0,X
        CMPA    #'E'
        BNE     F_IPE
        STX     F_PX            ; back here when no exponent digit follows
        INX
        LDAB    0,X
        CMPB    #'+'
        BEQ     F_IPB
        CMPB    #'-'
        BNE     F_IPC
F_IPB   INX
F_IPC   STAB    F_FLAG          ; '-' for a negative exponent
        CLRB                    ; B = the exponent, held below 120 once past it
        BSR     F_DIGIT
        BCC     F_IPR
F_IPF   INX
        CMPB    #11             ; from 11 on, 11 * 10 + the digit: 110 to 119
        BCS     F_IPQ
        LDAB    #11
F_IPQ   STAA    F_SGN
        LDAA    #10
        MUL
        ADDB    F_SGN
        BSR     F_DIGIT
        BCS     F_IPF
        LDAA    F_FLAG
        CMPA    #'-'
        BNE     F_IPH
        NEGB
F_IPH   ADDB    F_DEXP
        BVC     F_IPI
        RORB                    ; out of the signed range: the carry is the
F_IPI   STAB    F_DEXP          ; sign, 64 or more in size (no digit survives)
F_IPE   PSHX
F_IPK   LDD     #160*256
        STAA    FACEXP
        STAB    FACEXT
        STAB    FACSGN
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
* |FAC| is scaled by a power of ten into [1E6, 1E7) and
* rounded to the integer of its F_DIGS significant digits; the first guess of
* the decimal exponent comes from the binary one and is corrected by looking
* at that integer (made in FACM). Destroys A, B, FAC, ARG and the
* package's scratch (FBUF holds the text; F_DIGS and the F_D constants below
* are FOUT's).
F_DIGS  EQU     2*FSIZE-1       ; significant digits printed: 7
F_DHI   EQU     $0098
F_DLO   EQU     $9680
F_D1HI  EQU     $000F
F_D1LO  EQU     $4240
        ASSERT  FBUF+6+F_DIGS <= 255, "FOUT counts its digits by the low byte"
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
        LDAA    FACEXP          ; floor(log10(FAC)) from the exponent alone,
        DECA                    ; at most one decade low above 1 (one high
        LDAB    #77             ; below): the search corrects it
        MUL
        SUBD    #128*77
        CLRB                    ; a flag in F_PX: set once the search went
        STAB    F_PX            ; up
F_OU2   STAA    F_FLAG          ; the decimal exponent being tried
        NEGA
        ADDA    #F_DIGS-1
        STAA    F_DEXP
        LBSR    F_LDTB
        LBSR    F_SCALE
        LDAB    #160            ; FACM[0..3] = FAC rounded to an integer (half
        SUBB    FACEXP          ; up), in place, FACEXT the fraction: the
        LDX     #FACM           ; number is below 10^8, there is always a
F_OI1   LBSR    F_SHR           ; shift
        DECB
        BNE     F_OI1
        TST     4,X
        BPL     F_OI2
        LDD     FACM+2
        ADDD    #1
        STD     FACM+2
        BCC     F_OI2
        LDX     FACM
        INX
        STX     FACM
F_OI2
        LDD     FACM+2          ; 10^7 or more: one decade higher,
        SUBD    #F_DLO          ; and no going down again (LDD keeps C)
        LDD     FACM
        SBCB    #F_DHI&$FF
        SBCA    #F_DHI>>8
        BCS     F_OU4
F_OU3   INC     F_PX
        LDAA    F_FLAG
        INCA
        BRA     F_OU2
F_OU4   LDAB    F_PX            ; below 10^(F_DIGS - 1) before rounding: one
        BNE     F_OU6           ; decade lower (999999999 is not 1E+09)
        LDAA    FACEXT          ; below 10^6 + the half bit (1 when
        ASLA                    ; it was rounded up)? The number is below
        LDD     FACM+2          ; 10^7 here: FACM is 0
        SBCB    #F_D1LO&$FF
        SBCA    #F_D1LO>>8
        LDAA    FACM+1
        SBCA    #F_D1HI
        BCC     F_OU6
F_OU5   LDAA    F_FLAG
        DECA
        BRA     F_OU2
F_OU6   LDX     #FBUF+6+F_DIGS  ; the digits from the last, each the
        LDAA    #F_DIGS         ; remainder of FACM[1..3] divided by 10 (the
        STAA    F_DEXP          ; number is below 2^24), the zeros at the end
F_OU7   CLRA                    ; left out: they end below FBUF+6+F_DIGS
        LDAB    #24
F_OU8   ASL     FACM+3
        ROL     FACM+2
        ROL     FACM+1
        ROLA
        CMPA    #10
        BCS     F_OU9
        SUBA    #10
        INC     FACM+3          ; the quotient bit
F_OU9   DECB
        BNE     F_OU8
        TSTA
        BNE     F_OUA
        CPX     #FBUF+6+F_DIGS  ; a zero with none but zeros after it
        BEQ     F_OUS
F_OUA   ADDA    #'0'
        DEX
        STAA    0,X
F_OUS   DEC     F_DEXP
        BNE     F_OU7
        STX     F_W+6           ; the first digit, and F_CNT = significant
        LDAB    #FBUF+6+F_DIGS  ; digits
        SUBB    F_W+7
F_OUB   STAB    F_CNT
        LDX     #FBUF           ; the text is written over the digits it reads,
        LDAA    #' '            ; never ahead of them
        LDAB    F_SGN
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

*======== part 12: nothing with 4 bytes (FOUT rounds its integer in line)

*======== part 13: the constants FONE, FTEN, ...
        IF      F_PART == 13
FTEN    EQU     F_P1
        IF      FEAT_EXPLOG
* e^r, |r| <= ln 2 / 2, its last three coefficients those of the Taylor
* series, 1/2, 1 and 1, which end it on FHALF and FONE (polynomial 4E-9, the
* same 8E-8 as a term more once evaluated in 24 bits).
F_EXPT  FCB     6
        FCB     $77,$35,$B7,$26 ; 0.00138637866836
        FCB     $7A,$09,$17,$BD ; 0.00836747581137
        FCB     $7C,$2A,$AB,$44 ; 0.0416672375798
        FCB     $7E,$2A,$AA,$52 ; 0.166665340597
FHALF   FCB     $80,$00,$00,$00 ; 0.5
        FCB     $81,$00,$00,$00 ; 1
        ENDIF
FONE    FCB     $81,$00,$00,$00 ; (and EXP's last coefficient)
F_P1    FCB     $84,$20,$00,$00
F_P2    FCB     $87,$48,$00,$00
F_P4    FCB     $8E,$1C,$40,$00
F_P8    FCB     $9B,$3E,$BC,$20
        ENDIF

*======== part 14: FRND
        IF      F_PART == 14
* Takes FAC. Returns FAC = RND: a 24-bit linear congruential generator, seed *
* 1664525 + 1013904223 modulo 2^24 in F_SEED[0..2], the number being the seed /
* 2^24. RND(0) repeats it, RND(negative) first takes the seed from the
* argument. Destroys A, B, X, ARG and F_W.
FRND    LDAA    FACEXP
        BEQ     F_RN2
        LDAB    FACSGN
        BPL     F_RN1
        LDAA    FACM+2          ; the seed: the bytes in reverse order and the
        LDAB    FACM+1          ; exponent in the lowest, so that arguments
        STD     F_SEED          ; close together differ in the low bits
        LDAA    FACM
        EORA    FACEXP
        STAA    F_SEED+2
F_RN1   BSR     F_RNS
        LDX     #$1966
        STX     ARGM
        LDAA    #$0D
        STAA    ARGM+2
        LBSR    F_MULP          ; the low 24 bits of the product: F_W[3..5]
        LDD     F_W+4
        ADDD    #$F35F
        STD     F_SEED+1
        LDAA    F_W+3
        ADCA    #$6E
        STAA    F_SEED
F_RN2   BSR     F_RNS
        LDD     #128*256
        STAA    FACEXP
        STAB    FACSGN
        STAB    FACEXT          ; (F_MULP's carry; FACM+3 is 0 throughout)
        LBRA    F_NORM
* FACM[0..2] = the seed. Destroys A and X.
F_RNS   LDX     F_SEED
        STX     FACM
        LDAA    F_SEED+2
        STAA    FACM+2
        RTS
        ENDIF

*======== part 15: the constants and series of the functions
        IF      F_PART == 15
        IF      FEAT_ATN
F_PIO2  FCB     $81,$49,$0F,$DB ; pi/2
        ENDIF
        IF      FEAT_EXPLOG
F_LN2A  FCB     $80,$B1,$72,$00 ; -(ln 2 to 16 bits)
F_LN2B  FCB     $6D,$BF,$BE,$8E ; -(ln 2 - the above)
F_LN2   FCB     $80,$31,$72,$18 ; ln 2
        ENDIF

* The series below are minimax polynomials (largest relative error of the
* polynomial itself in brackets), coefficients from the highest degree down.
        IF      FEAT_TRIG
* (sin r / r - 1) / z in z = r^2, |r| <= pi/4 (3E-9 in sin r / r).
F_SINT  FCB     2
        FCB     $74,$CC,$7D,$CE ; -0.000195018219529
        FCB     $7A,$08,$83,$03 ; 0.00833201687783
        FCB     $7E,$AA,$AA,$A0 ; -0.166666507721
* cos r in z = r^2 (6E-11), 1 at its end: cos r <= 1 after rounding.
F_COST  FCB     4
        FCB     $71,$4C,$73,$EE ; 2.43726792116e-05
        FCB     $77,$B6,$03,$76 ; -0.00138865291475
        FCB     $7C,$2A,$AA,$9C ; 0.0416666132335
        FCB     $80,$80,$00,$00 ; -0.499999995716
        FCB     $81,$00,$00,$00 ; 0.999999999944
* pi/4 to 183 bits, truncated, as SIN's and COS's remainder carries it (one
* bit above the point).
F_PI4   FCB     $64,$87,$ED,$51,$10,$B4,$61,$1A,$62,$63,$31,$45
        FCB     $C0,$6E,$0E,$68,$94,$81,$27,$04,$45,$33,$E6
        ENDIF
        IF      FEAT_EXPLOG
* 2 atanh(s) / s in z = s^2, |s| <= 0.172 (8E-10).
F_LOGT  FCB     3
        FCB     $7F,$18,$F0,$95 ; 0.298710492134
        FCB     $7F,$4C,$AF,$67 ; 0.3997757019
        FCB     $80,$2A,$AA,$BD ; 0.666667761134
        FCB     $82,$00,$00,$00 ; 2
        ENDIF
        IF      FEAT_ATN
* atn(t) / t in z = t^2, |t| <= 1 (2E-8, 1E-7 like a term more once evaluated
* in 24 bits): four terms more than over |t| <= tan(pi/12), but no pi/6 step.
F_ATNT  FCB     8
        FCB     $78,$3F,$62,$29 ; 0.00292027947487
        FCB     $7B,$86,$12,$99 ; -0.0163662901947
        FCB     $7C,$30,$FC,$29 ; 0.0432092273908
        FCB     $7D,$9A,$AA,$34 ; -0.0755199469497
        FCB     $7D,$5A,$70,$0E ; 0.106659039136
        FCB     $7E,$91,$85,$5D ; -0.142110305602
        FCB     $7E,$4C,$BC,$78 ; 0.199937699459
        FCB     $7F,$AA,$AA,$6E ; -0.333331526215
        FCB     $81,$00,$00,$00 ; 1
        ENDIF
        ENDIF

*======== part 16: F_SHL, F_SHR (where the top file puts them: BASIC 8K's
* below its key routine, to fill the space there)
        IF      F_PART == 16
* Takes X. Shifts the 40 bits at X one place left (F_SHL) or right (F_SHR;
* F_RORX: C comes in at the top), C = the bit shifted out. Keeps A, B and X.
F_SHL   ASL     4,X
        ROL     3,X
        ROL     2,X
        ROL     1,X
        ROL     0,X
        RTS
F_SHR   CLC
F_RORX  ROR     0,X
        ROR     1,X
        ROR     2,X
        ROR     3,X
        ROR     4,X
        RTS
        ENDIF

*======== part 17: SIN, COS, TAN
        IF      F_PART == 17
* The remainder of SIN's and COS's reduction takes w = (e + 64) / 8 bytes for
* |x| = m * 2^e, at most F_TRW (and as many of F_PI4): 8 w - 1 bits of pi/4
* keep n times their error below 2^-26 of r for every 4-byte number, r being
* at least 2^-29.2 for all of them (the closest, 16367173 * 2^72, found by
* trying every mantissa at every exponent). Its frame on the stack takes at
* most 2 * F_TRW bytes: with F_TRED's call, F_TRE's and an interrupt's 7
* bytes, within the 64 the interpreter keeps for the processor below its
* expressions.
F_TRW   EQU     23

* TAN = sin x / cos x from one reduction, x = q * pi/2 + r: the series of
* the order q + 1 (cos x) over that of q (sin x), x's sign kept on r, which
* one of the two carries (the sine's), so that TAN is odd to the bit; cos x is
* never 0. Takes and returns FAC; destroys what SIN does.
FTAN    CLRB                    ; q0 = 0: the octant of x, signed
        BSR     F_TRX
        LBSR    F_SQUARE
        INC     F_SGN
        BSR     F_SER           ; cos x
        LDX     #F_TC
        LBSR    FSTORE
        DEC     F_SGN
        BSR     F_SER           ; sin x
        LDX     #F_TC
        LBRA    FDIVX

* SIN and COS: F_TRED's r and q, then the series of the order q. Like every
* function here: takes and returns FAC; destroys A, B, X, ARG, F_W, the
* temporaries F_TA-F_TC (in FBUF) and the scratch bytes.
FSIN    LDAB    FACSGN
        ANDB    #2              ; q0 = 2 for x < 0: sin(-x) = sin(|x| + pi)
        FCB     $8C             ; (CPX #: passes over the LDAB)
FCOS    LDAB    #1              ; q0 = 1: cos x = sin(|x| + pi/2)
        BSR     F_TRED
F_SNS   LBSR    F_SQUARE
* Takes F_TA = z = r^2 and F_TB = r, |r| <= pi/4, as F_SQUARE leaves them, and
* F_SGN = q. Returns FAC = sin r for an even q, cos r for an odd one, negated
* for q = 2 or 3. Each stays within [-1, 1]: sin r = r + r z Q(z), which also
* keeps Q's roundings in the small term; the cosine's last step adds a
* negative term to 1. Destroys what SIN does but F_TA, F_TB and F_SGN.
F_SER   LDAA    F_SGN
        LSRA
        BCS     F_SN1
        LDX     #F_SINT
        LBSR    F_POLYT         ; r Q(z)
        LDX     #F_TA
        LBSR    FMULX
        IF      FEAT_EXPLOG
        LBSR    F_ADTB
        ELSE
        LDX     #F_TB
        LBSR    FADDX
        ENDIF
        BRA     F_SN2
F_SN1   LDX     #F_COST
        LBSR    F_POLY
F_SN2   LDAA    F_SGN
        ANDA    #2
        BEQ     F_SN3
        COM     FACSGN
F_SN3   RTS

* Takes the reduction's frame, above the caller's return. Returns X on the
* last byte of the remainder, B = its width (F_FLAG) and C = 0, for a loop
* from there. Destroys nothing else.
F_TRE   TSX
        LDAB    F_FLAG
        ABX
        INX
        CLC
F_TRR   RTS

* Takes FAC = x and B = q0. Returns FAC = r, not rounded, and F_SGN = q, with
* |x| + q0 * pi/2 = q * pi/2 + r and |r| <= pi/4 (F_TRED; F_TRX keeps x's
* sign on r). |x| = n * pi/4 + R, 0 <= R < pi/4, in the octant o = n + 2 q0:
* q = (o + 1) / 2, r = R, or R - pi/4 in an odd octant. The reduction is
* exact division: m / 2^7 doubled e + 7 times, pi/4 subtracted whenever it
* fits (a quotient bit of n, inverted, into F_DEXP), pi/4 - R taken in place
* for an odd o, so that r keeps every digit near the zeros of SIN and COS.
* Below 1/2, n = 0 and r = |x| (F_TRX: x). Destroys A, B, X, F_CNT, F_DEXP,
* F_FLAG and F_PX.
F_TRED  CLR     FACSGN
F_TRX   STAB    F_SGN
        LDAB    FACEXP
        BPL     F_TRR           ; |x| < 1/2: q = q0, r = x
        SUBB    #121
        STAB    F_CNT           ; N = e + 7 doublings, at least 7
        STS     F_PX            ; the stack without the frame
        ADDB    #57             ; w = (e + 64) / 8 bytes
        LSRB
        LSRB
        LSRB
        STAB    F_FLAG
        LDX     #F_PI4-1        ; pi/4 to w bytes, below the remainder
        ABX
F_TR1   LDAA    0,X
        PSHA
        DEX
        DECB
        BNE     F_TR1
        LDAB    #F_TRW-4        ; the remainder: m / 2^7 (a zero byte, m,
        CLRA                    ; then zeros; past w bytes unused)
F_TR2   PSHA
        DECB
        BNE     F_TR2
        LDAB    FACM+2
        PSHB
        LDX     FACM
        PSHX
        PSHA
F_TRL   BSR     F_TRE           ; R = 2R, from its last byte
F_TR4   ROL     0,X
        DEX
        DECB
        BNE     F_TR4
        INX                     ; R >= pi/4 ?
        LDAB    F_FLAG
F_TR5   LDAA    0,X
        CMPA    F_TRW,X
        BNE     F_TR6
        INX
        DECB
        BNE     F_TR5
F_TR6   BCS     F_TR8           ; no: a quotient bit 0 (C = 1 inverted)
        BSR     F_TRE           ; yes: R = R - pi/4, a bit 1 (C = 0)
F_TR7   LDAA    0,X
        SBCA    F_TRW,X
        STAA    0,X
        DEX
        DECB
        BNE     F_TR7
F_TR8   ROL     F_DEXP
        DEC     F_CNT
        BNE     F_TRL
        LDAB    F_SGN           ; o + 1 = 2 q0 + n + 1 (F_DEXP holds -n - 1)
        ASLB
        SUBB    F_DEXP
        LSRB
        STAB    F_SGN           ; q
        BCS     F_TR9
        BSR     F_TRE           ; an odd octant: r = -(pi/4 - R)
F_TRN   LDAA    F_TRW,X
        SBCA    0,X
        STAA    0,X
        DEX
        DECB
        BNE     F_TRN
        COM     FACSGN
F_TR9   LDAA    #129+8          ; |r| from the remainder's first nonzero
F_TRA   SUBA    #8              ; byte, pulled from the frame (it is never 0:
        PULB                    ; pi/4 to any width has an odd part above
        TSTB                    ; 2^25), with 4 more: 33 bits at least
        BEQ     F_TRA
        STAA    FACEXP
        STAB    FACM
        PULX
        STX     FACM+1
        PULX
        STX     FACM+3
        LDS     F_PX            ; the frame dropped
        LBRA    F_NORM
        ENDIF
