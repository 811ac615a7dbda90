* Floating-point package of both BASICs.
*
* Numbers are FSIZE bytes (float.inc): an excess-128 exponent (0 for the number
* 0) and a mantissa 0.1mmm... whose always-set top bit carries the sign
* instead, 32 bits in BASIC 14K (FSIZE 5, 9 digits), 24 bits in BASIC 8K
* (FSIZE 4, 7 digits). FAC and ARG (float.inc) keep a 32-bit mantissa either
* way; with FSIZE 4 its low byte is 0 between operations, and the 4-byte code
* below (IF FSIZE == 4) trades speed for size. The arithmetic rounds every
* result to nearest, ties to even: the operations compute 8 more bits in FACEXT
* (with FSIZE 4, also the low mantissa byte), the lowest of which is sticky
* (set when anything nonzero was shifted out below), and F_ROUND folds them
* back. Errors load B and jump to BASIC_ERROR
* (ERR_OVERFLOW, ERR_DIV_ZERO, ERR_ILLEGAL_QTY); an underflow gives 0.
*
* Entry points (JSR; A, B and X are not kept unless said):
*   FLOAD, FLOADA   FAC, ARG = the packed number at X (X kept)
*   FSTORE          the packed number at X = FAC (X kept)
*   FMOVAF, FMOVFA  ARG = FAC, FAC = ARG
*   FADD FSUB FMUL FDIV FPOW   FAC = FAC op ARG; the X forms FADDX FSUBX
*                   FMULX FDIVX first load ARG from X
*   FCMP            A = $FF, 0, 1 as FAC <, =, > ARG, flags as after TSTA
*   FNEG FABS FSGN FINT   on FAC (FINT: the largest integer not above)
*   FFLOATD, FFLOATU   FAC = D, signed or unsigned
*   FFIX, FFIXU     D = FAC truncated, signed or unsigned; C = 1 out of range
*   FIN             the number in the text at X; X past it, C = 1 if none
*   FOUT            FAC as BASIC prints it, in FBUF ($00 ended); X = FBUF
*   FSQR FSIN FCOS FTAN FATN FEXP FLOG FRND   on FAC

        INCLUDE "float.inc"
        IFNDEF  ERR_OVERFLOW
        INCLUDE "../basic/errors.inc"
        ENDIF

*---------------------------------------------------------------- moves

        IF      FSIZE == 5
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

        ELSE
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
        ENDIF

* Takes FAC. Returns ARG = FAC, both rounded. Destroys A and X.
FMOVAF  BSR     F_ROUND
        IF      FSIZE == 4
        LDX     #ARGSGN-ARGEXP+1 ; FSIZE 4: a byte at a time
F_MAF   LDAA    FACEXP-1,X
        STAA    ARGEXP-1,X
        DEX
        BNE     F_MAF
        ELSE
        LDX     FACEXP
        STX     ARGEXP
        LDX     FACM+1
        STX     ARGM+1
        LDX     FACM+3
        STX     ARGM+3
        LDAA    FACSGN
        STAA    ARGSGN
        ENDIF
        RTS

* Takes ARG. Returns FAC = ARG, with its extension. Destroys A and X.
        IF      FSIZE == 4
FMOVFA  LDX     #ARGSGN-ARGEXP+1 ; FSIZE 4: a byte at a time
F_MFA   LDAA    ARGEXP-1,X
        STAA    FACEXP-1,X
        DEX
        BNE     F_MFA
        ELSE
FMOVFA  LDX     ARGEXP
        STX     FACEXP
        LDX     ARGM+1
        STX     FACM+1
        LDX     ARGM+3
        STX     FACM+3
        LDAA    ARGSGN
        STAA    FACSGN
        ENDIF
        RTS

        IF      FSIZE == 5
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
        ELSE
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

F_OVF   LDAB    #ERR_OVERFLOW
        FCB     $8C             ; CPX #: passes over the LDAB below
F_ILLQ  LDAB    #ERR_ILLEGAL_QTY
        LBRA    BASIC_ERROR

*---------------------------------------------------------------- + and -

FSUBX   LBSR    FLOADA
FSUB    COM     ARGSGN
        BRA     FADD
FADDX   LBSR    FLOADA
FADD    BSR     F_ADD
        BRA     F_ROUND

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
        IF      FSIZE == 5
        CPX     #FACM           ; the smaller lies below every bit that can
        BNE     F_RNX           ; matter: the result is the larger
        LBRA    FMOVFA
        ELSE
        LDAA    #40             ; FSIZE 4: shifted out whole, it leaves just
        ENDIF                   ; the sticky bit
F_AD1A  CLR     F_W+7           ; sticky: ORs what falls out
F_AD2   SUBA    #8
        BCS     F_AD3
        IF      FSIZE == 5
        STAA    F_W+6
        ELSE
        PSHA
        ENDIF
        LDAB    4,X
        ORAB    F_W+7
        STAB    F_W+7
        LDD     2,X
        STD     3,X
        LDD     0,X
        STD     1,X
        CLR     0,X
        IF      FSIZE == 5
        LDAA    F_W+6
        ELSE
        PULA
        ENDIF
        BRA     F_AD2
        IF      FSIZE == 5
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
        ELSE
F_AD3   LDAB    F_W+7           ; FSIZE 4: the sticky bit in B
        ADDA    #8
        BEQ     F_AD5
        ENDIF
F_AD4   LSR     0,X
        ROR     1,X
        ROR     2,X
        ROR     3,X
        ROR     4,X
        BCC     F_AD4A
        LDAB    #1
F_AD4A  DECA
        BNE     F_AD4
        IF      FSIZE == 5
        STAB    F_W+7
F_AD5   LDAB    F_W+7
        ELSE
F_AD5   TSTB
        ENDIF
        BEQ     F_AD6
        LDAB    4,X
        ORAB    #1
        STAB    4,X
F_AD6   LDAA    FACSGN
        EORA    ARGSGN
        BMI     F_AD8
        IF      FSIZE == 5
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
        ELSE
        LDX     #5              ; same signs: add the magnitudes, from FACEXT
        CLC                     ; up (DEX keeps the carry)
F_AD6L  LDAA    FACEXP,X
        ADCA    ARGEXP,X
        STAA    FACEXP,X
        DEX
        BNE     F_AD6L
        ENDIF
        BCC     F_AD7
        IF      FSIZE == 5
        ROR     FACM
        ROR     FACM+1
        ROR     FACM+2
        ROR     FACM+3
        ROR     FACEXT
        ELSE
        LDX     #FACM           ; the carry back in from the top (C kept)
        LDAB    #5
F_AD6R  ROR     0,X
        INX
        DECB
        BNE     F_AD6R
        BCC     F_AD6A
        INCB                    ; B was 0
        ORAB    FACEXT
        STAB    FACEXT
        ENDIF
        IF      FSIZE == 5
        BCC     F_AD6A
        LDAA    FACEXT
        ORAA    #1
        STAA    FACEXT
        ENDIF
F_AD6A  INC     FACEXP
        BNE     F_AD7
        LBRA    F_OVF
F_AD7   RTS
        IF      FSIZE == 5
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
        ELSE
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
        ENDIF

* Takes the 40-bit FAC. Returns it shifted left until its top bit is set; 0
* or underflow gives 0. Destroys A and X.
F_NORM  LDAA    FACM
        BMI     F_NRX
        BNE     F_NR3
        IF      FSIZE == 5
        ORAA    FACM+1
        ORAA    FACM+2
        ORAA    FACM+3
        ORAA    FACEXT
        BEQ     F_ZERO
        ENDIF                   ; (FSIZE 4: 0 runs the exponent down to 0)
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
        IF      FSIZE == 5
F_NR3   ASL     FACEXT
        ROL     FACM+3
        ROL     FACM+2
        ROL     FACM+1
        ROL     FACM
        DEC     FACEXP
        BEQ     F_ZERO
        TST     FACM
        BPL     F_NR3
        ELSE
F_NR3   LDX     #FACM           ; FSIZE 4: shifted by X
F_NR4   ASL     4,X
        ROL     3,X
        ROL     2,X
        ROL     1,X
        ROL     0,X
        DEC     FACEXP
        BEQ     F_ZERO
        TST     0,X
        BPL     F_NR4
        ENDIF
F_NRX   RTS

* Returns FAC = 0 (FACEXP, FACEXT and FACSGN cleared; with FSIZE 4 also
* FACM+3, so that F_ROUND leaves a 0 alone). Keeps B and X, and with FSIZE 5
* A (FSIZE 4: A = 0).
        IF      FSIZE == 5
F_ZERO  CLR     FACEXP
        CLR     FACEXT
        CLR     FACSGN
        ELSE
F_ZERO  CLRA
        STAA    FACEXP
        STAA    FACM+3
        STAA    FACEXT
        STAA    FACSGN
        ENDIF
        RTS

*---------------------------------------------------------------- multiply

FMULX   LBSR    FLOADA
FMUL    BSR     F_MUL
        LBRA    F_ROUND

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
        IF      FSIZE == 5
        ASL     F_W+5           ; product below 1/2: one place left
        ROL     F_W+4
        ROL     F_W+3
        ROL     F_W+2
        ROL     F_W+1
        ROL     F_W
        ELSE
        LDX     #F_W            ; FSIZE 4: the product has 7 bytes; the bit
        ASL     4,X             ; of F_W+5 that would come up is in the
        ROL     3,X             ; sticky bit anyway
        ROL     2,X
        ROL     1,X
        ROL     0,X
        ENDIF
        SUBD    #1
F_MU1   LDX     F_W
        STX     FACM
        LDX     F_W+2
        STX     FACM+2
        PSHA
        LDAA    F_W+5
        ORAA    F_W+6
        IF      FSIZE == 5
        ORAA    F_W+7
        ENDIF
        BEQ     F_MU2
        LDAA    #1              ; sticky
F_MU2   ORAA    F_W+4
        STAA    FACEXT
        PULA
* Takes D, an exponent. Returns FACEXP = D: above 255 overflows, below 1 gives
* FAC = 0 (F_ZERO). Keeps B and X, and A but for a 0 with FSIZE 4.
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
* Destroys A, B, X and FACEXT; ARGEXT is left 0 (FSIZE 4: it keeps the last
* byte b, ARG being reloaded before any further use).
* With FSIZE 4 ARGM has 3 bytes (the 4th is 0) and the rows are never
* shortened: FACM may carry 32 bits there (F_SCALE), and the code stays short.
F_MULP  LDD     #0
        STD     F_W
        STD     F_W+2
        STD     F_W+4
        STD     F_W+6
        IF      FSIZE == 5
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
        ELSE
        LDX     #ARGM+2         ; FSIZE 4: ARGM+3 is 0
        ENDIF
F_MP1   LDAB    0,X
        BEQ     F_MP2
        STAB    ARGEXT
        LDAA    FACM+3
        IF      FSIZE == 5
        BEQ     F_MP3           ; low zero bytes of FACM: the row starts later
        ENDIF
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
        IF      FSIZE == 5
        CLR     ARGEXT
        ENDIF
        RTS
        IF      FSIZE == 5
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

*---------------------------------------------------------------- divide

FDIVX   LBSR    FLOADA
FDIV    BSR     F_DIV
        LBRA    F_ROUND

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
        IF      FSIZE == 5
        LDX     ARGM+2          ; a power of two: the mantissa stays
        BNE     F_DV2A
        LDX     ARGM
        CPX     #$8000
        BNE     F_DV2A
        LBRA    F_DV7
        ENDIF
F_DV2A  LDX     FACM
        STX     F_W
        LDX     FACM+2
        STX     F_W+2
        LDX     #$0101          ; each quotient byte starts as a marker bit;
        STX     FACM            ; FACEXT gets just the half bit
        STX     FACM+2
        LDAA    #$80
        STAA    FACEXT
        IF      FSIZE == 5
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
* The same with ARGM's low half zero: only the high halves subtract.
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
        ELSE
* FSIZE 4: the 33 quotient bits (F_SCALE carries 32 bits in FAC) on a 24-bit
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
        ENDIF
F_DVE   LDAA    FACEXT          ; the half bit to the top
        LSRA
        RORA
        LDAB    F_W
        ORAB    F_W+1
        ORAB    F_W+2
        IF      FSIZE == 5
        ORAB    F_W+3
        ENDIF                   ; (FSIZE 4: F_W+3 is 0, shifted out)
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

*---------------------------------------------------------------- compare, sign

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
        IF      FSIZE == 5
        LDAA    FACEXP          ; same signs: compare the magnitudes
        CMPA    ARGEXP
        BNE     F_CP2
        LDX     FACM
        CPX     ARGM
        BNE     F_CP2
        LDX     FACM+2
        CPX     ARGM+2
        BNE     F_CP2
        ELSE
        LDX     #FACEXP         ; same signs: compare the magnitudes, the
F_CPL   LDAA    0,X             ; exponent then the 3 mantissa bytes (FSIZE 4:
        CMPA    ARGEXP-FACEXP,X ; the 4th is 0)
        BNE     F_CP2
        INX
        CPX     #FACM+3
        BNE     F_CPL
        ENDIF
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

* FAC = -FAC (0 stays 0); destroys A. FABS: FAC = |FAC|, nothing destroyed.
FNEG    LDAA    FACEXP
        BEQ     F_NGX
        COM     FACSGN
F_NGX   RTS

FABS    CLR     FACSGN
        RTS

* FAC = -1, 0 or 1 as FAC's sign. Destroys A and B.
FSGN    LDAA    FACEXP
        BEQ     F_NGX
F_ONES  LDD     #$8180          ; 1 with FACSGN kept
        STAA    FACEXP
        STAB    FACM
        LDD     #0
        STD     FACM+1
        STD     FACM+3          ; and FACEXT
        RTS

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
        IF      FSIZE == 4
F_IN1   LDX     #FACM           ; FSIZE 4: the fraction shifted out, the ones
        LDAB    #160            ; counted in A, and the integer normalised back
        SUBB    FACEXP
        CLRA
F_IN2   LSR     0,X
        ROR     1,X
        ROR     2,X
        ROR     3,X
        ADCA    #0
        DECB
        BNE     F_IN2
        LDAB    #160
        STAB    FACEXP
        PSHA
        LBSR    F_NORM
        PULA
        TST     FACSGN
        BPL     F_NGX
        TSTA
        ELSE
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
        ENDIF
        BEQ     F_NGX
        LDX     #FONE           ; negative with a fraction: one further down
        LBRA    FSUBX

*---------------------------------------------------------------- integers

* Takes D. Returns FAC = the signed 16-bit integer in D. Destroys A, B, X and
* F_W[0..1] (FFLOATU: the same, unsigned).
FFLOATD CLR     FACSGN
        TSTA
        BPL     F_FL1
        COM     FACSGN
        NEGA                    ; D = -D
        NEGB
        SBCA    #0
        BRA     F_FL1
* FAC = the unsigned 16-bit integer in D.
FFLOATU CLR     FACSGN
        IF      FSIZE == 4
F_FL1   STD     FACM            ; FSIZE 4: normalised as any other number
        LDX     #0
        STX     FACM+2
        STX     FACM+3          ; and FACEXT
        LDAA    #144
        STAA    FACEXP
        LBRA    F_NORM
        ELSE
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

* Takes FAC (kept). Returns D = FAC truncated toward zero, signed 16-bit; C =
* 1 when it does not fit. Destroys F_CNT.
FFIX    BSR     F_FXSH
        BCS     F_FXX
        TST     FACSGN
        BMI     F_FX2
        TSTA                    ; (C = 0)
        BMI     F_FXO
F_FXX   RTS
F_FX2   CMPA    #$80            ; -32768 is the one magnitude above 32767
        BCS     F_FX3
        BNE     F_FXO
        TSTB
        BNE     F_FXO
F_FX3   NEGA                    ; D = -D
        NEGB
        SBCA    #0
        CLC
        RTS
F_FXO   SEC
        RTS

* Takes FAC (kept). Returns D = FAC truncated as an unsigned 16-bit value; C =
* 1 when out of range. Destroys F_CNT.
FFIXU   BSR     F_FXSH
        BCS     F_FXX
        TST     FACSGN
        BPL     F_FXX           ; C is 0 here
        SUBD    #0              ; (C = 0)
        BNE     F_FXO           ; -1 or below
        RTS

* Takes FAC. Returns D = the integer part of |FAC|, C = 1 when it is 65536 or
* more. Destroys F_CNT. With FSIZE 5,
* below 256 only the top byte of the mantissa shifts.
F_FXSH  LDAA    FACEXP
        CMPA    #129
        BCS     F_FS2
        IF      FSIZE == 5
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
        ENDIF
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

*---------------------------------------------------------------- powers of ten

        IF      FSIZE == 5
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
        ELSE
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
        TST     F_DEXP
        BMI     F_SC6
        LBSR    F_MUL
        BRA     F_SC2
F_SC6   LBSR    F_DIV
        BRA     F_SC2
F_SC9   RTS
        ENDIF

*---------------------------------------------------------------- decimal in

* Takes X: the text of a number, digits, '.', E with a sign; spaces between
* the digits are passed over as in program text ("1 2" is 12), a run of them
* before anything but a digit or '.' ends the number. Returns FAC = the number,
* X on the first character not used; C = 1 (FAC = 0, X unchanged) when there
* is no digit. Destroys A, B and the package's scratch. Up to 10 digits are
* kept exactly in F_W[0..3]; the first digit dropped rounds them.
FIN     STX     F_PX
        LDD     #0
        STD     F_W
        STD     F_W+2
        STAA    F_DEXP
        STAA    F_FLAG          ; bit 7: '.' seen, bit 6: a digit seen
        IF      FSIZE == 5
        STAA    F_CNT           ; 1 once a digit has been dropped
        ENDIF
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
        IF      FSIZE == 5
        STAA    F_SGN           ; room for the digit while F_W * 10 + A < 2^32
        LDD     F_W
        SUBD    #$1999
        BCS     F_IP3
        BNE     F_IPR
        LDD     F_W+2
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
        LDD     F_W+2
        ADDD    #1
        STD     F_W+2
        BCC     F_IP4
        LDD     F_W
        ADDD    #1
        STD     F_W
        BCC     F_IP4
        LDD     #$FFFF          ; 2^32 - 1 rounded up: stay at the top
        STD     F_W
        STD     F_W+2
        BRA     F_IP4
        ELSE
        LDAB    F_W             ; FSIZE 4: digits are kept while F_W is below
        CMPB    #$19            ; $19000000 (8 or 9 of them, enough for 24
        BCC     F_IP5           ; bits), the others only move the point
        LBSR    F_M10
        TST     F_FLAG
        BPL     F_IP4
        DEC     F_DEXP          ; a digit after the point
F_IP4   INX
        BRA     F_IP1
F_IP5   TST     F_FLAG
        BMI     F_IP4
        INC     F_DEXP
        BRA     F_IP4
        ENDIF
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
        IF      FSIZE == 5
        LDAA    F_DEXP          ; a power that is not exact: bring the digits to
        ADDA    #13             ; 9 first, as FOUT has them, so that the errors
        CMPA    #27             ; of the power cancel between the two
        BCS     F_IPK
F_IPL   LDX     F_W
        BNE     F_IPN
        LDX     F_W+2
        BEQ     F_IPK           ; 0 stays 0
        BRA     F_IPM
F_IPN   CPX     #$05F5
        BHI     F_IPK
        BCS     F_IPM
        LDX     F_W+2
        CPX     #$E100
        BCC     F_IPK
F_IPM   CLRA
        LBSR    F_M10
        DEC     F_DEXP
        BRA     F_IPL
        ENDIF
        IF      FSIZE == 5
F_IPK   CLR     FACSGN
        LDX     F_W
        BNE     F_IPO
        LDD     F_W+2           ; below 65536: as FFLOATU, faster
        LBSR    F_FL1
        BRA     F_IPP
F_IPO   STX     FACM
        LDX     F_W+2
        STX     FACM+2
        LDAA    #160
        STAA    FACEXP
        CLR     FACEXT
        ELSE
F_IPK   LDX     F_W
        STX     FACM
        LDX     F_W+2
        STX     FACM+2
        LDD     #160*256
        STAA    FACEXP
        STAB    FACEXT
        STAB    FACSGN
        ENDIF
        LBSR    F_NORM
F_IPP   LBSR    F_SCALE
        LBSR    F_ROUND
        PULX
        CLC
        RTS

* Takes A, a digit. Returns F_W[0..3] = F_W[0..3] * 10 + A. Keeps X; destroys
* A, B and F_SGN.
F_M10   PSHX
        STAA    F_SGN           ; the carry between the bytes
        LDX     #F_W+4
F_M10A  DEX
        LDAA    0,X
        LDAB    #10
        MUL
        ADDB    F_SGN
        ADCA    #0
        STAB    0,X
        STAA    F_SGN
        CPX     #F_W
        BNE     F_M10A
        PULX
        RTS

*---------------------------------------------------------------- decimal out

* Formats FAC into FBUF as BASIC prints a number; returns X = FBUF.
* |FAC| is scaled by a power of ten into [1E8, 1E9) (FSIZE 4: [1E6, 1E7)) and
* rounded to the integer of its F_DIGS significant digits; the first guess of
* the decimal exponent comes from the binary one and is corrected by looking
* at that integer. Destroys A, B and the package's scratch.
F_DIGS  EQU     2*FSIZE-1       ; significant digits printed: 9 or 7
        IF      FSIZE == 5
F_DHI   EQU     $3B9A           ; 10^F_DIGS, high and low halves
F_DLO   EQU     $CA00
F_D1HI  EQU     $05F5           ; 10^(F_DIGS - 1)
F_D1LO  EQU     $E100
        ELSE
F_DHI   EQU     $0098
F_DLO   EQU     $9680
F_D1HI  EQU     $000F
F_D1LO  EQU     $4240
        ENDIF
FOUT    LDAA    FACSGN
        STAA    F_SGN
        LDAA    FACEXP
        BNE     F_OU1
        LDD     #$2030          ; " 0"
        STD     FBUF
        LDX     #FBUF+2
        LBRA    F_OUZ
F_OU1   CLR     FACSGN
        LBSR    F_STTB
        IF      FSIZE == 5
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
        ELSE
        LDAA    FACEXP          ; floor(log10(FAC)) from the exponent alone,
        DECA                    ; at most one decade low above 1 (one high
        LDAB    #77             ; below): the search corrects it
        MUL
        SUBD    #128*77
        ENDIF
        CLRB                    ; a flag on the stack: set once the search
        PSHB                    ; went up
F_OU2   STAA    F_FLAG          ; the decimal exponent being tried
        NEGA
        ADDA    #F_DIGS-1
        STAA    F_DEXP
        LBSR    F_LDTB
        LBSR    F_SCALE
        LBSR    F_OINT
        IF      FSIZE == 5
        LDX     F_W             ; 10^F_DIGS or more: one decade higher,
        CPX     #F_DHI          ; and no going down again
        BCS     F_OU4
        BHI     F_OU3
        LDX     F_W+2
        CPX     #F_DLO
        BCS     F_OU4
        ELSE
        LDD     F_W+2           ; FSIZE 4: 10^7 or more: one decade higher,
        SUBD    #F_DLO          ; and no going down again (LDD keeps C)
        LDD     F_W
        SBCB    #F_DHI&$FF
        SBCA    #F_DHI>>8
        BCS     F_OU4
        ENDIF
F_OU3   TSX
        INC     0,X
        LDAA    F_FLAG
        INCA
        BRA     F_OU2
F_OU4   TSX                     ; below 10^(F_DIGS - 1) before rounding: one
        TST     0,X             ; decade lower (999999999 is not 1E+09)
        BNE     F_OU6
        IF      FSIZE == 5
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
        ELSE
        LDAA    F_W+4           ; FSIZE 4: below 10^6 + the half bit (1 when
        ASLA                    ; it was rounded up)? The number is below
        LDD     F_W+2           ; 10^7 here: F_W is 0
        SBCB    #F_D1LO&$FF
        SBCA    #F_D1LO>>8
        LDAA    F_W+1
        SBCA    #F_D1HI
        BCC     F_OU6
        ENDIF
F_OU5   LDAA    F_FLAG
        DECA
        BRA     F_OU2
F_OU6   INS                     ; the flag
        IF      FSIZE == 5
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
        ELSE
        LDX     #FBUF+6+F_DIGS  ; FSIZE 4: the digits from the last, each the
F_OU7   DEX                     ; remainder of F_W[1..3] divided by 10 (the
        CLRA                    ; number is below 2^24)
        LDAB    #24
F_OU8   ASL     F_W+3
        ROL     F_W+2
        ROL     F_W+1
        ROLA
        CMPA    #10
        BCS     F_OU9
        SUBA    #10
        INC     F_W+3           ; the quotient bit
F_OU9   DECB
        BNE     F_OU8
        ADDA    #'0'
        STAA    0,X
        CPX     #FBUF+6
        BNE     F_OU7
        LDX     #FBUF+5+F_DIGS  ; the last digit
        ENDIF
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

* Takes X, where the text goes. The point and the significant digits left, if
* any (F_OFRAC), or those digits alone (F_ODIGS), written from X; X advanced.
* Keeps B; destroys A.
F_OFRAC TST     F_CNT
        BEQ     F_ODX
        LDAA    #'.'
        BSR     F_OPUT
F_ODL   BSR     F_ODIG
F_ODIGS TST     F_CNT
        BNE     F_ODL
        RTS

* Takes X. Writes at X the next digit of FBUF+6.., or '0' once the significant
* ones are used (F_OPUT: A), and advances X. Keeps B.
F_ODIG  LDAA    #'0'
        TST     F_CNT
        BEQ     F_OPUT
        DEC     F_CNT
        STX     F_PX
        LDX     F_W+6
        LDAA    0,X
        INX
        STX     F_W+6
        LDX     F_PX
F_OPUT  STAA    0,X
        INX
F_ODX   RTS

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
        IF      FSIZE == 5      ; with 4 bytes FOUT's number is below 10^8:
        BCS     F_OI3           ; there is always a shift
        BEQ     F_OI0
        ENDIF
        IF      FSIZE == 5
F_OI1   LSR     F_W
        ROR     F_W+1
        ROR     F_W+2
        ROR     F_W+3
        ROR     F_W+4
        DECB
        BNE     F_OI1
F_OI0   TST     F_W+4
        ELSE
        LDX     #F_W
F_OI1   LSR     0,X
        ROR     1,X
        ROR     2,X
        ROR     3,X
        ROR     4,X
        DECB
        BNE     F_OI1
        TST     4,X
        ENDIF
        BPL     F_OI2
        LDD     F_W+2
        ADDD    #1
        STD     F_W+2
        BCC     F_OI2
        LDX     F_W
        INX
        STX     F_W
F_OI2   RTS
        IF      FSIZE == 5
F_OI3   LDX     #$FFFF
        STX     F_W
        STX     F_W+2
        RTS
        ENDIF

        IF      FSIZE == 5
* 256 log10(1 + t/32) + 4, the 4 covering the error of the estimate
F_LG10  FCB     4,7,10,13,17,20,23,25,28,31,34,36,39,41,44,46
        FCB     49,51,53,55,57,60,62,64,66,68,70,72,73,75,77,79
        ENDIF

        IF      FSIZE == 5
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

*---------------------------------------------------------------- constants

FTEN    EQU     F_P1
        IF      FSIZE == 5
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
        ELSE
FONE    FCB     $81,$00,$00,$00
        IF      FEAT_TRIG+FEAT_EXPLOG
FHALF   FCB     $80,$00,$00,$00
        ENDIF
F_P1    FCB     $84,$20,$00,$00
F_P2    FCB     $87,$48,$00,$00
F_P4    FCB     $8E,$1C,$40,$00
F_P8    FCB     $9B,$3E,$BC,$20
        ENDIF

*---------------------------------------------------------------- functions

* Whether the series below are built: always with 5 bytes; with 4 only for
* the functions (BASIC 8K's SQR then starts from a guess of its own).
F_POLYS EQU     FSIZE == 5 || FEAT_TRIG+FEAT_EXPLOG+FEAT_ATN > 0
        IF      F_POLYS
F_SQN   EQU     2               ; Newton steps of SQR
        ELSE
F_SQN   EQU     5
        ENDIF

        IF      F_POLYS
* FAC = the polynomial at X in the number at F_TA, by Horner's rule: a count
* byte n, then n + 1 packed coefficients from the highest degree down.
* Destroys A, B, X, ARG, F_W, F_PX and F_CNT.
F_POLY  LDAA    0,X
        STAA    F_CNT
        INX
        LBSR    FLOAD
F_PL1   STX     F_PX
        LDX     #F_TA
        LBSR    FMULX
        LDX     F_PX
        LDAB    #FSIZE
        ABX
        STX     F_PX
        LBSR    FADDX
        LDX     F_PX
        DEC     F_CNT
        BNE     F_PL1
        RTS
        ENDIF

        IF      FEAT_TRIG+FEAT_EXPLOG
* Takes FAC = r. Returns FAC = r^2, also in F_TA, and r in F_TB. Destroys A,
* B, X, ARG and F_W.
F_SQUARE
        LBSR    F_STTB
        LBSR    FMOVAF
        LBSR    FMUL
        LBRA    F_STTA
        ENDIF

* SQR: Newton's iteration y = (y + x / y) / 2 twice from a parabola through
* the mantissa, good to 0.5 %, with the exponent halved (without the series,
* five times from 1). Takes and returns
* FAC; destroys A, B, X, ARG, F_W, F_TA, F_TB, F_SGN, F_CNT and F_PX.
FSQR    LDAA    FACEXP
        BEQ     F_SQX
        TST     FACSGN
        BMI     F_ILLQ2
        LBSR    F_STTB
        LDAB    FACEXP
        SUBB    #128
        IF      F_POLYS
        LDAA    #128
        ASRB
        BCC     F_SQ0
        DECA                    ; odd exponent: mantissa / 2 in [1/4, 1/2)
        INCB
F_SQ0   STAB    F_SGN           ; the exponent halved, rounded up
        STAA    FACEXP
        LBSR    F_STTA
        LDX     #F_SQRT
        LBSR    F_POLY
        ELSE
        ASRB                    ; the exponent halved, rounded up
        ADCB    #0
        STAB    F_SGN
        LDX     #FONE           ; y = 1, so that the first of five steps of
        LBSR    FLOAD           ; Newton's iteration gives (1 + m) / 2, within
        ENDIF                   ; 25 % of sqrt m
        LDAA    FACEXP
        ADDA    F_SGN
        STAA    FACEXP
        LDAA    #F_SQN
        STAA    F_CNT
F_SQ1   LBSR    F_STTA
        LBSR    F_LDTB
        LDX     #F_TA
        LBSR    FDIVX
        LDX     #F_TA
        LBSR    FADDX
        DEC     FACEXP
        DEC     F_CNT
        BNE     F_SQ1
F_SQX   RTS
F_ILLQ2 LBRA    F_ILLQ

        IF      FEAT_TRIG+FEAT_EXPLOG
* x = n * K + r with |r| <= K / 2: X points at 1/K, then K in two parts, C1
* short enough (24 bits) that n * C1 and x - n * C1 are exact for |n| < 256,
* and C2 = K - C1; r = (x - n * C1) - n * C2. Leaves r in FAC, n in F_TA and,
* as an integer, in D. Destroys B, X, ARG, F_W, F_TB, F_CNT and F_PX.
F_REDUCE
        STX     F_PX
        LBSR    F_STTB
        LDX     F_PX
        LBSR    FMULX
        LDX     #FHALF
        LBSR    FADDX
        LBSR    FINT
        LBSR    F_STTA
        LBSR    FFIX
        STD     F_CNT
        LDX     F_PX
        LDAB    #FSIZE
        ABX
        LBSR    FMULX
        LDX     #F_TB
        LBSR    FSUBX
        LBSR    F_STTB          ; n * C1 - x
        LBSR    F_LDTA
        LDX     F_PX
        LDAB    #2*FSIZE
        ABX
        LBSR    FMULX
        LDX     #F_TB
        LBSR    FADDX
        LBSR    FNEG
        LDD     F_CNT
        RTS
        ENDIF

* FSTORE to, FLOAD from the temporaries F_TA and F_TB. Destroy A, B and X.
F_STTB  LDX     #F_TB
        LBRA    FSTORE
F_STTA  LDX     #F_TA
        LBRA    FSTORE
F_LDTA  LDX     #F_TA
        LBRA    FLOAD
F_LDTB  LDX     #F_TB
        LBRA    FLOAD

        IF      FEAT_TRIG
* SIN and COS: x = n * pi/2 + r, then the sine or cosine series of r as n mod 4
* says. Like every function below: takes and returns FAC, destroys A, B, X,
* ARG, F_W, the temporaries F_TA-F_TC (in FBUF) and the scratch bytes.
FCOS    LDAA    #1
        BRA     F_SN0
FSIN    CLRA
F_SN0   STAA    F_SGN           ; quadrant offset
        LDX     #F_2OPI
        LBSR    F_REDUCE
        ADDB    F_SGN
        STAB    F_SGN
        LBSR    F_SQUARE
        LDAA    F_SGN
        LSRA
        BCS     F_SN1
        LDX     #F_SINT
        LBSR    F_POLY
        LDX     #F_TB
        LBSR    FMULX
        BRA     F_SN2
F_SN1   LDX     #F_COST
        LBSR    F_POLY
F_SN2   LDAA    F_SGN
        ANDA    #2
        BEQ     F_SN3
        LBRA    FNEG
F_SN3   RTS

        IF      FEAT_EXTRA
* TAN: one reduction, both series; sin r / cos r, or -cos r / sin r in the odd
* quadrants.
FTAN    LDX     #F_2OPI
        LBSR    F_REDUCE
        STAB    F_SGN
        LBSR    F_SQUARE
        LDX     #F_COST
        LBSR    F_POLY
        LDX     #F_TC
        LBSR    FSTORE
        LDX     #F_SINT
        LBSR    F_POLY
        LDX     #F_TB
        LBSR    FMULX
        LDAA    F_SGN
        LSRA
        BCS     F_TN1
        LDX     #F_TC
        LBRA    FDIVX
F_TN1   LBSR    FMOVAF
        LDX     #F_TC
        LBSR    FLOAD
        LBSR    FDIV
        LBRA    FNEG
        ENDIF
        ENDIF

        IF      FEAT_ATN
* ATN: |x| > 1 uses pi/2 - atn(1/x); above tan(pi/12), atn(x) = pi/6 +
* atn((x * sqrt 3 - 1) / (x + sqrt 3)); the series then has |t| <= 0.268.
FATN    LDAA    FACSGN
        STAA    F_SGN
        CLR     FACSGN
        CLR     F_FLAG          ; bit 0: inverted, bit 1: pi/6 taken off
        LDX     #FONE
        LBSR    FLOADA
        LBSR    FCMP
        BLE     F_AT1
        INC     F_FLAG
        LBSR    FMOVAF          ; 1 / x
        LDX     #FONE
        LBSR    FLOAD
        LBSR    FDIV
F_AT1   LDX     #F_TAN15
        LBSR    FLOADA
        LBSR    FCMP
        BLE     F_AT2
        LDAA    F_FLAG
        ORAA    #2
        STAA    F_FLAG
        LBSR    F_STTB
        LDX     #F_SQR3
        LBSR    FADDX
        LBSR    F_STTA
        LBSR    F_LDTB
        LDX     #F_SQR3
        LBSR    FMULX
        LDX     #FONE
        LBSR    FSUBX
        LDX     #F_TA
        LBSR    FDIVX
F_AT2   LBSR    F_SQUARE
        LDX     #F_ATNT
        LBSR    F_POLY
        LDX     #F_TB
        LBSR    FMULX
        LDAA    F_FLAG
        BITA    #2
        BEQ     F_AT3
        LDX     #F_PIO6
        LBSR    FADDX
F_AT3   LDAA    F_FLAG
        LSRA
        BCC     F_AT4
        LBSR    FNEG
        LDX     #F_PIO2
        LBSR    FADDX
F_AT4   TST     F_SGN
        BPL     F_EXX
        LBRA    FNEG
        ENDIF

        IF      FEAT_EXPLOG
* EXP: x = n * ln 2 + r, then the series of e^r and n added to the exponent.
FEXP    LDAA    FACEXP
        CMPA    #136
        BCS     F_EX1
        TST     FACSGN          ; |x| >= 128: far out of range
        BPL     F_OVF3
        LBRA    F_ZERO
F_OVF3  LBRA    F_OVF
F_EX1   LDX     #F_LOG2E
        LBSR    F_REDUCE
        PSHB
        PSHA
        LBSR    F_STTA
        LDX     #F_EXPT
        LBSR    F_POLY
        PULA
        PULB
        STD     F_PX
        LDAB    FACEXP
        CLRA
        ADDD    F_PX
        LBRA    F_SETEX
F_EXX   RTS

* LOG: x = m * 2^e with sqrt(1/2) <= m < sqrt 2; log m = 2 atanh s with
* s = (m - 1) / (m + 1), |s| <= 0.172; plus e * ln 2.
FLOG    LDAA    FACEXP          ; 0 or below: illegal
        BEQ     F_LGQ
        TST     FACSGN
        BPL     F_LG0
F_LGQ   LBRA    F_ILLQ
F_LG0
        LDAB    FACEXP
        SUBB    #128
        LDAA    #128
        STAA    FACEXP
        LDX     FACM
        CPX     #$B505
        BCC     F_LG1
        INC     FACEXP
        DECB
F_LG1   STAB    F_SGN
        LBSR    F_STTB
        LDX     #FONE
        LBSR    FADDX
        LBSR    F_STTA
        LBSR    F_LDTB
        LDX     #FONE
        LBSR    FSUBX
        LDX     #F_TA
        LBSR    FDIVX
        LBSR    F_SQUARE
        LDX     #F_LOGT
        LBSR    F_POLY
        LDX     #F_TB
        LBSR    FMULX
        LBSR    F_STTB
        LDAB    F_SGN
        CLRA
        TSTB
        BPL     F_LG2
        COMA
F_LG2   LBSR    FFLOATD
        LDX     #F_LN2
        LBSR    FMULX
        LDX     #F_TB
        LBRA    FADDX
        ENDIF

* Takes FAC and ARG. Returns FAC = FAC ^ ARG; destroys A, B, X, ARG, F_W,
* F_TA-F_TC and the scratch bytes. An integer exponent of 16 bits or less goes
* by repeated squaring (exact while the results fit the mantissa; a negative
* base is fine); any other goes through EXP(y * LOG(x)) and needs x > 0.
FPOW    LDAA    ARGEXP
        BNE     F_PW1
        LDX     #FONE           ; x ^ 0 = 1
        LBRA    FLOAD
F_PW1   LBSR    F_STTA
        LBSR    FMOVFA
        LDX     #F_TC
        LBSR    FSTORE
        LBSR    FINT
        LDX     #F_TC
        LBSR    FLOADA
        LBSR    FCMP
        BEQ     F_PWI
        LBRA    F_PWF
F_PWI   LDAA    FACSGN          ; the sign of n apart, |n| to 65535
        STAA    F_SGN
        CLR     FACSGN
        LBSR    FFIXU
        BCS     F_PWL
        STD     F_PX            ; |n|, its bits taken from the bottom
        TST     F_SGN           ; x^-n = 1 / x'^n * 2^(-s*n), x = x' * 2^s
        BPL     F_PWS           ; with x' in [0.5, 1): x^n alone could leave
        TSTA                    ; the range when the result does not
        BNE     F_PWL           ; (n above 126: by EXP and LOG)
        CMPB    #127
        BHS     F_PWL
        LDAA    F_TA
        IF      FEAT_EXPLOG
        BEQ     F_PWL           ; 0^-n: division by zero
        ELSE
        LBEQ    F_DIVZ          ; 0^-n
        ENDIF
        PSHB                    ; -s * n = 128 * n - (s + 128) * n
        MUL
        STD     F_TC
        PULA
        CLRB
        LSRD
        SUBD    F_TC
        STD     F_TC            ; -s * n, signed
        LDAA    #128
        STAA    F_TA
        BRA     F_PWS
F_PWL   LBRA    F_PWB
F_PWS   LDX     #FONE
        LBSR    FLOAD
        LBSR    F_STTB
F_PW2   LDD     F_PX
        LSRD
        STD     F_PX
        BCC     F_PW3
        LBSR    F_LDTB
        LDX     #F_TA
        LBSR    FMULX
        LBSR    F_STTB
F_PW3   LDD     F_PX
        BEQ     F_PW4
        LBSR    F_LDTA
        LBSR    FMOVAF
        LBSR    FMUL
        LBSR    F_STTA
        BRA     F_PW2
F_PW4   LBSR    F_LDTB
        TST     F_SGN
        BPL     F_PW9
        LBSR    FMOVAF
        LDX     #FONE
        LBSR    FLOAD
        LBSR    FDIV
        CLRA
        LDAB    FACEXP
        ADDD    F_TC
        LBRA    F_SETEX
F_PW9   RTS
        IF      FEAT_EXPLOG
* A larger integer exponent: its parity decides the sign for a negative base.
F_PWB   LDX     #F_TC           ; odd when y / 2 has a fraction
        LBSR    FLOAD
        DEC     FACEXP
        LBSR    FMOVAF
        LBSR    FINT
        LBSR    FCMP
        LDAB    #1              ; the flag on the stack: 1 integer, $81 odd
        TSTA
        BEQ     F_PWB2
        LDAB    #$81
F_PWB2  PSHB
        BRA     F_PWR
F_PWF   CLRB                    ; not an integer
        PSHB
F_PWR   LBSR    F_LDTA
        LDAA    FACEXP
        BNE     F_PW5
        PULB
        TST     F_TC+1          ; 0 ^ y: 0 for y > 0
        BPL     F_PWX
        LDAB    #ERR_DIV_ZERO
        LBRA    BASIC_ERROR
F_PW5   TSX
        TST     FACSGN
        BPL     F_PW6
        TST     0,X             ; a negative base needs an integer exponent
        BEQ     F_ILLQ3
        CLR     FACSGN
        BRA     F_PW7
F_PW6   CLR     0,X             ; a positive base: the result is positive
F_PW7   LBSR    FLOG
        LDX     #F_TC
        LBSR    FMULX
        LBSR    FEXP
        PULB
        TSTB
        BPL     F_PWX
        LBRA    FNEG
F_PWX   RTS
F_ILLQ3 LBRA    F_ILLQ
        ELSE
* Without EXP and LOG, only the integer exponents above are taken.
F_PWB   EQU     F_ILLQ
F_PWF   EQU     F_ILLQ
        ENDIF

        IF      FSIZE == 5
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
        ELSE
* Takes FAC. Returns FAC = RND: a 24-bit linear congruential generator, seed *
* 1664525 + 1013904223 modulo 2^24 in F_SEED[0..2], the number being the seed /
* 2^24. RND(0) repeats it, RND(negative) first takes the seed from the
* argument. Destroys A, B, X, ARG and F_W.
FRND    LDAA    FACEXP
        BEQ     F_RN2
        TST     FACSGN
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
        STAB    FACM+3
        STAB    FACSGN
        STAB    FACEXT
        LBRA    F_NORM
* FACM[0..2] = the seed. Destroys A and X.
F_RNS   LDX     F_SEED
        STX     FACM
        LDAA    F_SEED+2
        STAA    FACM+2
        RTS
        ENDIF

*---------------------------------------------------------------- tables
* Constants and series: 5-byte numbers for BASIC 14K, the same rounded to 4
* bytes for BASIC 8K (its reduction constants split at 16 bits instead).

        IF      FSIZE == 5

        IF      FEAT_TRIG
F_2OPI  FCB     $80,$22,$F9,$83,$6E     ; 2/pi
F_PIO2A FCB     $81,$49,$0F,$DA,$00     ; pi/2 to 24 bits
F_PIO2B FCB     $69,$22,$21,$68,$C2     ; pi/2 - the above
        ENDIF
        IF      FEAT_ATN
F_PIO2  FCB     $81,$49,$0F,$DA,$A2     ; pi/2
F_PIO6  FCB     $80,$06,$0A,$91,$C1     ; pi/6
F_SQR3  FCB     $81,$5D,$B3,$D7,$43     ; sqrt 3
F_TAN15 FCB     $7F,$09,$30,$A2,$F5     ; tan(pi/12) = 2 - sqrt 3
        ENDIF
        IF      FEAT_EXPLOG
F_LOG2E FCB     $81,$38,$AA,$3B,$29     ; 1/ln 2
F_LN2A  FCB     $80,$31,$72,$17,$00     ; ln 2 to 24 bits
F_LN2B  FCB     $68,$77,$D1,$CF,$7A     ; ln 2 - the above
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
        ELSE

        IF      FEAT_TRIG
F_2OPI  FCB     $80,$22,$F9,$83 ; 2/pi
F_PIO2A FCB     $81,$49,$10,$00 ; pi/2 to 16 bits
F_PIO2B FCB     $6F,$95,$77,$7A ; pi/2 - the above
        ENDIF
        IF      FEAT_ATN
F_PIO2  FCB     $81,$49,$0F,$DB ; pi/2
F_PIO6  FCB     $80,$06,$0A,$92 ; pi/6
F_SQR3  FCB     $81,$5D,$B3,$D7 ; sqrt 3
F_TAN15 FCB     $7F,$09,$30,$A3 ; tan(pi/12) = 2 - sqrt 3
        ENDIF
        IF      FEAT_EXPLOG
F_LOG2E FCB     $81,$38,$AA,$3B ; 1/ln 2
F_LN2A  FCB     $80,$31,$72,$00 ; ln 2 to 16 bits
F_LN2B  FCB     $6D,$3F,$BE,$8E ; ln 2 - the above
F_LN2   FCB     $80,$31,$72,$18 ; ln 2
        ENDIF

        IF      F_POLYS
* sqrt m, 1/4 <= m < 1, to start Newton's iteration (5E-3).
F_SQRT  FCB     2
        FCB     $7F,$A1,$F4,$D0 ; -0.3163209024
        FCB     $81,$06,$A8,$92 ; 1.052019382
        FCB     $7F,$04,$BF,$FF ; 0.2592773139
        ENDIF
* The series below are minimax polynomials (largest relative error of the
* polynomial itself in brackets), coefficients from the highest degree down.
        IF      FEAT_TRIG
* sin r / r in z = r^2, |r| <= pi/4 (5E-12).
F_SINT  FCB     4
        FCB     $6E,$36,$58,$54 ; 2.71715278374e-06
        FCB     $74,$D0,$07,$64 ; -0.000198391783524
        FCB     $7A,$08,$88,$84 ; 0.00833332869014
        FCB     $7E,$AA,$AA,$AB ; -0.166666666304
        FCB     $81,$00,$00,$00 ; 0.999999999995
* cos r in z = r^2 (6E-11).
F_COST  FCB     4
        FCB     $71,$4C,$73,$EE ; 2.43726792116e-05
        FCB     $77,$B6,$03,$76 ; -0.00138865291475
        FCB     $7C,$2A,$AA,$9C ; 0.0416666132335
        FCB     $80,$80,$00,$00 ; -0.499999995716
        FCB     $81,$00,$00,$00 ; 0.999999999944
        ENDIF
        IF      FEAT_EXPLOG
* e^r, |r| <= ln 2 / 2 (4E-11).
F_EXPT  FCB     7
        FCB     $74,$4F,$5B,$94 ; 0.000197751731954
        FCB     $77,$36,$D2,$56 ; 0.00139481833142
        FCB     $7A,$08,$89,$7D ; 0.00833356108694
        FCB     $7C,$2A,$AA,$34 ; 0.0416662254257
        FCB     $7E,$2A,$AA,$AA ; 0.166666651262
        FCB     $80,$00,$00,$00 ; 0.500000010454
        FCB     $81,$00,$00,$00 ; 1.00000000024
        FCB     $81,$00,$00,$00 ; 0.999999999962
* 2 atanh(s) / s in z = s^2, |s| <= 0.172 (5E-12).
F_LOGT  FCB     4
        FCB     $7E,$71,$FD,$EB ; 0.236320175829
        FCB     $7F,$12,$18,$64 ; 0.285342323871
        FCB     $7F,$4C,$CD,$52 ; 0.400003978151
        FCB     $80,$2A,$AA,$AA ; 0.666666651815
        FCB     $82,$00,$00,$00 ; 2.00000000001
        ENDIF
        IF      FEAT_ATN
* atn(t) / t in z = t^2, |t| <= tan(pi/12) (3E-10).
F_ATNT  FCB     4
        FCB     $7D,$44,$F4,$7B ; 0.0961694365983
        FCB     $7E,$91,$58,$DD ; -0.141940544088
        FCB     $7E,$4C,$C6,$AF ; 0.199976666514
        FCB     $7F,$AA,$AA,$A4 ; -0.333333124083
        FCB     $81,$00,$00,$00 ; 0.999999999699
        ENDIF
        ENDIF
