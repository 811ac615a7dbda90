* Test bench of the floating-point package: runs a table of operations placed
* at $3000 by the test (32-byte records: operation, operand a packed at +1,
* operand b packed at +6, text at +16) and writes a 32-byte record for each at
* $5000: the packed FAC at +0, D at +5, the flags at +7, FACEXT at +8, the
* error code at +9 ($FF: none), X minus the text address at +10, FBUF at +16.
* An operation code with bit 7 set is framed by the display characters S and E,
* so that the runner's marks time it. The list ends with a 0; $AA then follows
* the last record written.

* The whole package, as BASIC 14K has it, unless a top file (harness4.asm) set
* the switches first.
        IFNDEF  FEAT_EXTRA
FEAT_EXTRA      EQU     1
FEAT_ATN        EQU     1
FEAT_TRIG       EQU     1
FEAT_EXPLOG     EQU     1
        ENDIF
ERR_OVERFLOW    EQU     $0A
ERR_DIV_ZERO    EQU     $0B
ERR_ILLEGAL_QTY EQU     $0C
IO_DISPLAY_DATA EQU     $8004
IO_DISPLAY_CONTROL EQU  $8005

        ORG     $1000
H_START SEI
        LDS     #$0FFF
        STS     H_SP
        LDX     #$3000
        STX     H_IN
        LDX     #$5000
        STX     H_OUT
H_LOOP  LDX     H_IN
        LDAA    0,X
        BNE     H_ONE
        LDX     H_OUT
        LDAA    #$AA
        STAA    0,X
H_STOP  BRA     H_STOP

H_ONE   LDAA    #$FF
        STAA    H_ERR
        INX
        JSR     FLOAD
        LDAB    #5
        ABX
        JSR     FLOADA
        LDX     H_IN
        LDAB    0,X
        BPL     H_NOMK
        LDAA    #'S'
        BSR     H_MARK
H_NOMK  ANDB    #$7F
        ASLB
        LDX     #H_TAB-2
        ABX
        LDX     0,X
        JSR     0,X
H_BACK  PSHA
        TPA
        STAA    H_CC
        PULA
        STD     H_D
        STX     H_X
        LDX     H_IN
        LDAA    0,X
        BPL     H_NOMK2
        LDAA    #'E'
        BSR     H_MARK
H_NOMK2 LDAA    FACEXT
        STAA    H_EXT
        LDX     H_OUT
        JSR     FSTORE
        LDD     H_D
        STD     5,X
        LDAA    H_CC
        STAA    7,X
        LDAA    H_EXT
        STAA    8,X
        LDAA    H_ERR
        STAA    9,X
        LDD     H_X
        SUBD    H_IN
        SUBD    #16
        STD     10,X
        LDAB    #16             ; FBUF copied
H_CPY   PSHB
        LDX     #FBUF-1
        ABX
        LDAA    0,X
        LDX     H_OUT
        ABX
        STAA    15,X
        PULB
        DECB
        BNE     H_CPY
        LDX     H_IN
        LDAB    #32
        ABX
        STX     H_IN
        LDX     H_OUT
        ABX
        STX     H_OUT
        JMP     H_LOOP

H_MARK  STAA    IO_DISPLAY_DATA
        LDAA    #$3C
        STAA    IO_DISPLAY_CONTROL
        RTS

* The interpreter's entry for an illegal quantity, which the package takes.
FCERR   LDAB    #ERR_ILLEGAL_QTY
BASIC_ERROR
        LDS     H_SP
        STAB    H_ERR
        JMP     H_BACK

* Operations that need their inputs placed differently.
H_FIN   LDX     H_IN
        LDAB    #16
        ABX
        JMP     FIN
H_FLD   LDX     H_IN
        LDD     6,X
        JMP     FFLOATD
H_FLU   LDX     H_IN
        LDD     6,X
        JMP     FFLOATU
H_FIX   JSR     FFIX
        BRA     H_KEEPC
H_FIXU  JSR     FFIXU
        BRA     H_KEEPC
H_KEEPC STD     H_D
        TPA
        STAA    H_CMPF
        JSR     F_ZERO          ; FAC is not the result here
        LDAA    H_CMPF
        TAP
        LDD     H_D             ; leaves C as FFIX set it
        RTS
* The X forms load ARG themselves: ARG is spoiled first to show it.
H_PREPX CLR     ARGEXP
        LDX     H_IN
        LDAB    #6
        ABX
        RTS
H_ADDX  BSR     H_PREPX
        JMP     FADDX
H_SUBX  BSR     H_PREPX
        JMP     FSUBX
H_DIVX  BSR     H_PREPX
        JMP     FDIVX
H_MULX  BSR     H_PREPX
        JMP     FMULX
H_CMP   JSR     FCMP
        PSHA
        TPA
        STAA    H_CMPF
        PULA
        LDAB    H_CMPF
        RTS
H_NOP   RTS
* A function this build leaves out: the error $FE.
H_NONE  LDAB    #$FE
        JMP     BASIC_ERROR
H_MOVE  JSR     FMOVAF
        JSR     F_ZERO
        JMP     FMOVFA

H_TAB   FDB     FADD            ; 1
        FDB     FSUB            ; 2
        FDB     FMUL            ; 3
        FDB     FDIV            ; 4
        FDB     H_CMP           ; 5
        FDB     FINT            ; 6
        FDB     H_FIX           ; 7
        FDB     H_FIXU          ; 8
        FDB     H_FLD           ; 9
        FDB     H_FLU           ; 10
        FDB     H_FIN           ; 11
        FDB     FOUT            ; 12
        FDB     FSQR            ; 13
        IF      FEAT_TRIG
        FDB     FSIN            ; 14
        FDB     FCOS            ; 15
        ELSE
        FDB     H_NONE,H_NONE
        ENDIF
        IF      FEAT_TRIG
        FDB     FTAN            ; 16
        ELSE
        FDB     H_NONE
        ENDIF
        IF      FEAT_ATN
        FDB     FATN            ; 17
        ELSE
        FDB     H_NONE
        ENDIF
        IF      FEAT_EXPLOG
        FDB     FEXP            ; 18
        FDB     FLOG            ; 19
        ELSE
        FDB     H_NONE,H_NONE
        ENDIF
        FDB     FPOW            ; 20
        FDB     FRND            ; 21
        FDB     FNEG            ; 22
        FDB     FABS            ; 23
        FDB     FSGN            ; 24
        FDB     H_ADDX          ; 25
        FDB     H_MULX          ; 26
        FDB     H_MOVE          ; 27
        FDB     H_NOP           ; 28: times the bench itself
        FDB     H_SUBX          ; 29
        FDB     H_DIVX          ; 30

H_SP    RMB     2
H_IN    RMB     2
H_OUT   RMB     2
H_D     RMB     2
H_X     RMB     2
H_CC    RMB     1
H_EXT   RMB     1
H_ERR   RMB     1
H_CMPF  RMB     1

        INCLUDE "../../../machine/firmware/float/float.asm"
