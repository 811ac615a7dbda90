* Floating-point package of both BASICs: the routines both number formats
* share. What differs between the formats is in float5.asm (BASIC 14K's 5-byte
* numbers) and float4.asm (BASIC 8K's 4-byte ones), in numbered parts that
* this file places where they belong (F_PART, format.inc), so that each format
* reads as one program: this file with its own.
*
* Numbers are FSIZE bytes (float.inc): an excess-128 exponent (0 for the number
* 0) and a mantissa 0.1mmm... whose always-set top bit carries the sign
* instead, 32 bits in BASIC 14K (FSIZE 5, 9 digits), 24 bits in BASIC 8K
* (FSIZE 4, 7 digits). FAC and ARG (float.inc) keep a 32-bit mantissa either
* way; with FSIZE 4 its low byte is 0 between operations, and float4.asm
* trades speed for size. The arithmetic rounds every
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

        IFNDEF  FACEXP          ; (a top file may have included it first)
        INCLUDE "float.inc"
        ENDIF
        IFNDEF  ERR_OVERFLOW
        INCLUDE "../basic/errors.inc"
        ENDIF

*---------------------------------------------------------------- moves

* FAC = 1 (F_LD1, into FLOAD: FAC = the number at X), then the format's FLOAD,
* FLOADA, FSTORE, FMOVAF, FMOVFA, F_ROUND (part 1).
F_LD1   LDX     #FONE
F_PART  SET     1
        INCLUDE "format.inc"
        ASSERT  FLOAD == F_LD1+3, "F_LD1 goes on into FLOAD"

* The package's errors: overflow, and the illegal quantity. Never return.
F_OVF   LDAB    #ERR_OVERFLOW
        LBRA    BASIC_ERROR
F_ILLQ  EQU     FCERR           ; the interpreter's entry (ERR_ILLEGAL_QTY)

*---------------------------------------------------------------- + and -

* Takes FAC and ARG (the X forms FSUBX and FADDX first load ARG from the packed
* number at X). Returns FAC = FAC - ARG or FAC + ARG, rounded. Destroys A, B,
* X, ARG's mantissa (FSUB: ARG's sign too), F_W+6 and F_W+7.
FSUBX   LBSR    FLOADA
FSUB    COM     ARGSGN
        BRA     FADD
FADDX   LBSR    FLOADA
FADD    BSR     F_ADD
        BRA     F_ROUND

* The format's F_ADD, F_NORM, F_ZERO (part 2).
F_PART  SET     2
        INCLUDE "format.inc"

*---------------------------------------------------------------- multiply

* Takes FAC and ARG (FMULX first loads ARG from X). Returns FAC = FAC * ARG,
* rounded. Destroys A, B, X, ARG and F_W.
FMULX   LBSR    FLOADA
FMUL    BSR     F_MUL
        LBRA    F_ROUND

* The format's F_MUL, F_SETEX, F_MULP (part 3).
F_PART  SET     3
        INCLUDE "format.inc"

*---------------------------------------------------------------- divide

* F_RECIP: takes FAC = x, returns FAC = 1 / x and ARG = x (ATN and the
* negative powers). The others take FAC and ARG (FDIVX first loads ARG from
* X) and return FAC = FAC / ARG. Rounded; ARG = 0 is the division by zero.
* Destroy A, B, X and F_W.
F_RECIP LBSR    FMOVAF
        LBSR    F_LD1
        BRA     FDIV
FDIVX   LBSR    FLOADA
FDIV    BSR     F_DIV
        LBRA    F_ROUND

* The format's F_DIV (part 4).
F_PART  SET     4
        INCLUDE "format.inc"

*---------------------------------------------------------------- compare, sign

* The format's FCMP (part 5).
F_PART  SET     5
        INCLUDE "format.inc"

* FAC = -FAC (0 stays 0); destroys A. FABS: FAC = |FAC|, nothing destroyed.
FNEG    LDAA    FACEXP
        BEQ     F_NGX
        COM     FACSGN
F_NGX   RTS

FABS    CLR     FACSGN
        RTS

* FAC = -1, 0 or 1 as FAC's sign (F_ONES: 1 with FACSGN kept, for any FAC).
* Destroys A, B and X.
FSGN    LDAA    FACEXP
        BEQ     F_NGX
F_ONES  LDAB    FACSGN
        PSHB
        LBSR    F_LD1
        PULB
        STAB    FACSGN
        RTS

* The format's FINT (part 6).
F_PART  SET     6
        INCLUDE "format.inc"

*---------------------------------------------------------------- integers

* The format's FFLOATD, FFLOATU (part 7).
F_PART  SET     7
        INCLUDE "format.inc"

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

* The format's F_FXSH (part 8).
F_PART  SET     8
        INCLUDE "format.inc"

*---------------------------------------------------------------- powers of ten

* The format's F_SCALE (part 9).
F_PART  SET     9
        INCLUDE "format.inc"

*---------------------------------------------------------------- decimal in

* The format's FIN, F_DIGIT (part 10).
F_PART  SET     10
        INCLUDE "format.inc"

* Takes A, a digit. Returns FACM[0..3] = FACM[0..3] * 10 + A (FIN gathers its
* digits there). Keeps X; destroys A, B and F_SGN.
F_M10   PSHX
        STAA    F_SGN           ; the carry between the bytes
        LDX     #FACM+4
F_M10A  DEX
        LDAA    0,X
        LDAB    #10
        MUL
        ADDB    F_SGN
        ADCA    #0
        STAB    0,X
        STAA    F_SGN
        CPX     #FACM
        BNE     F_M10A
        PULX
        RTS

*---------------------------------------------------------------- decimal out

* The format's FOUT (part 11).
F_PART  SET     11
        INCLUDE "format.inc"

* Takes X, where the text goes. The point and the significant digits left, if
* any (F_OFRAC), or those digits alone (F_ODIGS), written from X; X advanced.
* Keeps B; destroys A. (F_CNT, the significant digits left, goes below 0 as
* F_ODIG writes zeros past them.)
F_OFRAC TST     F_CNT
        BLE     F_ODX
        LDAA    #'.'
        BSR     F_OPUT
F_ODL   BSR     F_ODIG
F_ODIGS TST     F_CNT
        BGT     F_ODL
        RTS

* Takes X. Writes at X the next digit of FBUF+6.., or '0' once the significant
* ones are used (F_OPUT: A), and advances X. Keeps B.
F_ODIG  LDAA    #'0'
        DEC     F_CNT
        BMI     F_OPUT
        PSHX
        LDX     F_W+6
        LDAA    0,X
        INX
        STX     F_W+6
        PULX
F_OPUT  STAA    0,X
        INX
F_ODX   RTS

* The format's F_OINT and FOUT's tables (part 12; with 4 bytes FOUT has it
* in line).
F_PART  SET     12
        INCLUDE "format.inc"

*---------------------------------------------------------------- constants

* The format's the constants FONE, FTEN, ... (part 13).
F_PART  SET     13
        INCLUDE "format.inc"

*---------------------------------------------------------------- functions

* Whether the series below are built: always with 5 bytes; with 4 only for
* the functions. SQR starts from a parabola (F_SQRT) with 5 bytes and from 1
* with 4, where the steps are short and the bytes of the ROM are not.
F_POLYS EQU     FSIZE == 5 || FEAT_TRIG+FEAT_EXPLOG+FEAT_ATN > 0
        IF      FSIZE == 5
F_SQN   EQU     2               ; Newton steps of SQR
        ELSE
F_SQN   EQU     5
        ENDIF

* SQR: Newton's iteration y = (y + x / y) / 2 twice from a parabola through
* the mantissa, good to 0.5 %, with the exponent halved (with 4 bytes five
* times from 1). Takes and returns FAC; destroys A, B, X, ARG, F_W, F_TB and
* F_CNT (with 5 bytes also F_TA and F_SGN).
FSQR    LDAA    FACEXP
        BEQ     F_SQX
        LDAB    FACSGN
        BMI     F_ILLQ2
        LBSR    F_STTB
        IF      FSIZE == 5
        LDAB    FACEXP
        SUBB    #128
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
        LDAA    FACEXP
        ADDA    F_SGN
        ELSE
        LBSR    F_LD1           ; y = 2^(the exponent halved, rounded up),
        LDAA    F_TB            ; so that the first of five steps of Newton's
        ADDA    #131            ; iteration gives (1 + m) / 2, within 25 % of
        RORA                    ; sqrt m, times it: (E + 131) / 2, 9 bits
        ENDIF
        STAA    FACEXP
        LDAA    #F_SQN
        STAA    F_CNT
F_SQ1   LBSR    FMOVAF          ; y, which FDIV keeps in ARG for the sum
        LBSR    F_LDTB
        LBSR    FDIV
        LBSR    FADD
        DEC     FACEXP
        DEC     F_CNT
        BNE     F_SQ1
F_SQX   RTS
F_ILLQ2 LBRA    F_ILLQ

* The format's SIN, COS and TAN (part 17): an exact reduction of the
* argument by pi/2 and the series below.
        IF      FEAT_TRIG
F_PART  SET     17
        INCLUDE "format.inc"
        ENDIF

        IF      FEAT_ATN
* ATN: |x| > 1 uses pi/2 - atn(1/x). With 5 bytes, above tan(pi/12), atn(x)
* = pi/6 + atn((x * sqrt 3 - 1) / (x + sqrt 3)), so that the series has |t| <=
* 0.268; with 4 bytes a longer series covers |t| <= 1 in fewer bytes.
* Each step keeps FCMP's answer on the stack (1: taken), below x's sign. Takes
* and returns FAC; destroys A, B, X, ARG, F_W, F_TA, F_TB and F_CNT.
FATN    LDAA    FACSGN
        PSHA                    ; the sign of x
        CLR     FACSGN
        LDX     #FONE
        LBSR    FLOADA
        LBSR    FCMP
        PSHA                    ; 1: inverted
        BLE     F_AT1
        LBSR    F_RECIP         ; 1 / x
F_AT1
        IF      FSIZE == 5
        LDX     #F_TAN15
        LBSR    FLOADA
        LBSR    FCMP
        PSHA                    ; 1: pi/6 taken off
        BLE     F_AT2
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
        ENDIF
F_AT2   LDX     #F_ATNT
        LBSR    F_ODD
        IF      FSIZE == 5
        PULA
        DECA
        BNE     F_AT3
        LDX     #F_PIO6
        LBSR    FADDX
        ENDIF
F_AT3   PULA
        DECA
        BNE     F_AT4
        BSR     F_ATNG
        LDX     #F_PIO2
        LBSR    FADDX
F_AT4   PULA
        TSTA
        BPL     F_EXX
F_ATNG  LBRA    FNEG
        ENDIF

        IF      FEAT_EXPLOG
* EXP: x = n * ln 2 + r, n = INT(x / ln 2 + 1/2), then the series of e^r and
* n added to the exponent. r = (x - n * C1) - n * C2, with C1 ln 2 to 16 bits
* (24 with 5 bytes), so that n * C1 and x - n * C1 are exact for |n| < 256,
* and C2 the rest of ln 2, both kept negative (F_LN2A, F_LN2B) so that r comes
* by additions. Takes and returns FAC; destroys A, B, X, ARG, F_W, F_TA, F_TB
* and F_CNT.
FEXP    LDAA    FACEXP
        CMPA    #136
        BCS     F_EX1
        LDAA    FACSGN          ; |x| >= 128: far out of range, an exponent
        ORAA    #1              ; above 255 (overflow) or below 0 (0)
        BRA     F_EXE
F_EX1   LBSR    F_STTB          ; x
        LDX     #F_LN2
        LBSR    FDIVX
        LDX     #FHALF
        LBSR    F_ADX
        LBSR    FINT
        LBSR    F_STTA          ; n
        LBSR    FFIX
        PSHB
        PSHA
        LDX     #F_LN2A
        LBSR    F_MLX
        LBSR    F_ADTB
        LBSR    F_STTB          ; x - n * C1
        LBSR    F_LDTA
        LDX     #F_LN2B
        LBSR    F_MLX
        LBSR    F_ADTB          ; r
        LBSR    F_STTA
        LDX     #F_EXPT
        LBSR    F_POLY
        PULA                    ; n + the exponent of e^r
        PULB
        ADDB    FACEXP
        ADCA    #0
F_EXE   LBRA    F_SETEX
F_EXX   RTS
F_LGQ   LBRA    F_ILLQ
        ENDIF

* FSTORE to, FLOAD from the temporaries F_TA and F_TB, between the functions
* that use them most. Destroy A, B and X.
F_STTB  LDX     #F_TB
        LBRA    FSTORE
F_STTA  LDX     #F_TA
        LBRA    FSTORE
F_LDTA  LDX     #F_TA
        LBRA    FLOAD
F_LDTB  LDX     #F_TB
        LBRA    FLOAD

        IF      F_POLYS
* FAC = the polynomial at X in the number at F_TA, by Horner's rule: a count
* byte n, then n + 1 packed coefficients from the highest degree down; F_POLYT
* multiplies it by the number at F_TB (an odd series, r P(r^2), after
* F_SQUARE; F_ODD: FAC = r, F_SQUARE first, X kept for the series). Destroys
* A, B, X, ARG, F_W and F_CNT, and F_ODD what F_SQUARE does.
        IF      FEAT_EXPLOG+FEAT_ATN
F_ODD   PSHX
        BSR     F_SQUARE
        PULX
        ENDIF
F_POLYT BSR     F_POLY
        LDX     #F_TB
F_MLX   LBRA    FMULX           ; (FMULX within a short call of the functions)
F_POLY  LDAA    0,X
        STAA    F_CNT
        INX
        LBSR    FLOAD
F_PL1   PSHX                    ; the next coefficient
        LDX     #F_TA
        LBSR    FMULX
        PULX
        LDAB    #FSIZE
        ABX
        PSHX
        LBSR    FADDX
        PULX
        DEC     F_CNT
        BNE     F_PL1
        RTS
        ENDIF

* Takes FAC = r. Returns FAC = r^2, also in F_TA, and r in F_TB (F_SQR2:
* F_TB untouched). Destroys A, B, X, ARG and F_W.
        IF      FEAT_TRIG+FEAT_EXPLOG+FEAT_ATN
F_SQUARE
        LBSR    F_STTB
        ENDIF
F_SQR2  LBSR    FMOVAF
        LBSR    FMUL
        LBRA    F_STTA

        IF      FEAT_EXPLOG
* FAC = FAC + the number at F_TB (EXP and LOG). Destroys what FADDX does.
F_ADTB  LDX     #F_TB
F_ADX   LBRA    FADDX           ; (FADDX within a short call of the functions)

* LOG: x = m * 2^e with sqrt(1/2) <= m < sqrt 2; log m = 2 atanh s with
* s = (m - 1) / (m + 1), |s| <= 0.172; plus e * ln 2.
* Takes and returns FAC; destroys A, B, X, ARG, F_W, F_TA, F_TB, F_SGN and
* F_CNT.
FLOG    LDAB    FACEXP          ; 0 or below: illegal
        BEQ     F_LGQ
        LDAA    FACSGN
        BMI     F_LGQ
        SUBB    #128
        LDAA    #128
        LDX     FACM
        CPX     #$B505
        BCC     F_LG1
        INCA
        DECB
F_LG1   STAA    FACEXP
        STAB    F_SGN
        LBSR    F_STTB
        LDX     #FONE
        LBSR    F_ADX
        LBSR    F_STTA
        LBSR    F_LDTB
        LBSR    FSUB            ; (ARG, 1, was never the smaller: still whole)
        LDX     #F_TA
        LBSR    FDIVX
        LDX     #F_LOGT
        LBSR    F_ODD
        LBSR    F_STTB
        CLRA                    ; e, signed
        LDAB    F_SGN
        BPL     F_LG2
        COMA
F_LG2   LBSR    FFLOATD
        LDX     #F_LN2
        LBSR    F_MLX
        BRA     F_ADTB
        ENDIF

* Takes FAC and ARG. Returns FAC = FAC ^ ARG; destroys A, B, X, ARG, F_W,
* F_TA-F_TC and the scratch bytes. An integer exponent of 16 bits or less goes
* by repeated squaring (exact while the results fit the mantissa; a negative
* base is fine, and x ^ 0 is 1 by no squaring at all); any other goes through
* EXP(y * LOG(x)) and needs x > 0.
FPOW    LBSR    F_STTA
        LBSR    FMOVFA
        LDX     #F_TC
        LBSR    FSTORE
        BSR     F_PWIN          ; y = INT(y)?
        LBNE    F_PWF
        LDAA    FACSGN          ; the sign of n apart, |n| to 65535
        STAA    F_SGN
        CLR     FACSGN
        LBSR    FFIXU
        LBCS    F_PWB
        STD     F_PX            ; |n|, its bits taken from the bottom
        TST     F_SGN           ; x^-n = 1 / x'^n * 2^(-s*n), x = x' * 2^s
        BPL     F_PWS           ; with x' in [0.5, 1): x^n alone could leave
        TSTA                    ; the range when the result does not
        LBNE    F_PWB           ; (n above 126: by EXP and LOG)
        CMPB    #127
        LBHS    F_PWB
        LDAA    F_TA
        IF      FEAT_EXPLOG
        LBEQ    F_PWB           ; 0^-n: division by zero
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
F_PWS   LBSR    F_LD1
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
        LBSR    F_SQR2
        BRA     F_PW2
F_PW4   LBSR    F_LDTB
        LDAA    F_SGN
        BPL     F_PW9
        LBSR    F_RECIP
        CLRA
        LDAB    FACEXP
        ADDD    F_TC
        LBRA    F_SETEX
F_PW9   RTS

* Takes FAC = y. Returns A and the flags as FCMP of INT(y) and y. Destroys
* what FINT and FCMP do, and F_TB. (Part of FPOW.)
F_PWIN
        IF      FSIZE == 5
        LBSR    FMOVAF          ; (FINT of a negative y with a fraction leaves
        LBSR    FINT            ; ARG = 1, which its INT, -1 or below, is not
        ELSE                    ; either)
        LBSR    F_STTB          ; (FINT works in ARG with 4 bytes)
        LBSR    FINT
        LDX     #F_TB
        LBSR    FLOADA
        ENDIF
        LBRA    FCMP
        IF      FEAT_EXPLOG
* A larger integer exponent: its parity decides the sign for a negative base.
* (Part of FPOW, with its registers.)
F_PWF   CLRB                    ; not an integer
        BRA     F_PWR
F_PWB   LDX     #F_TC           ; odd when y / 2 has a fraction
        LBSR    FLOAD
        DEC     FACEXP
        BSR     F_PWIN          ; A = 0 or $FF: the INT is never above
        TAB                     ; the flag on the stack: 1 integer (even),
        ORAB    #1              ; $FF odd
F_PWR   PSHB
        LBSR    F_LDTA
        LDAA    FACEXP
        BNE     F_PW5
        PULB
        LDAA    F_TC+1          ; 0 ^ y: 0 for y > 0
        BPL     F_PWX
        LBRA    F_DIVZ
F_PW5   TSX
        LDAA    FACSGN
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

* The format's routines that the top file may place elsewhere (part 16; it
* sets F_PART16 when it did).
        IFNDEF  F_PART16
F_PART  SET     16
        INCLUDE "format.inc"
        ENDIF

* The format's FRND (part 14).
F_PART  SET     14
        INCLUDE "format.inc"

*---------------------------------------------------------------- tables
* Constants and series: 5-byte numbers for BASIC 14K, the same rounded to 4
* bytes for BASIC 8K (its reduction constants split at 16 bits instead).

* The format's the constants and series of the functions (part 15).
F_PART  SET     15
        INCLUDE "format.inc"
