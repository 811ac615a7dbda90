* BASIC 14K image (C800-FFFF): boot, console, tape and the interpreter, with the
* processor vectors of this configuration.

DISPLAY_8K          EQU     0
KEYIN_MONITOR       EQU     0

* The interpreter's switches (basic/, float/): the whole dialect, in French.
LANG_FR             EQU     1       ; messages in French
FEAT_EXTRA          EQU     1       ; DEF FN, TAN, TRON, TROFF, AUTO, GET, INKEY$, POS, TI, RENUM, &H
FEAT_ATN            EQU     1       ; ATN
FEAT_EXPLOG         EQU     1       ; EXP, LOG, ^ with any exponent
FEAT_TRIG           EQU     1       ; SIN, COS, TAN
FEAT_DEFFN          EQU     1       ; DEF FN
FEAT_SPEED          EQU     1       ; speed caches: A to Z in fixed slots, GOTO's line kept, shortcuts
FEAT_INTEGER        EQU     1       ; A% variables, FOR loops counted in integers
BASIC_RECORD        EQU     TAPE_TYPE_BASIC     ; CSAVE writes it, CLOAD takes it
OTHER_RECORD        EQU     TAPE_TYPE_BASIC8K   ; CLOAD refuses it

        INCLUDE "hardware.inc"

        ORG     $C800

* Hard reset: screen, RAM size, ticks, the periodic interrupt, the banner with
* the free memory, then BASIC's cold start.
RESET_14K:
        SEI
        LDS     #STACK_TOP
        JSR     RAM_SIZE
        LDX     #0
        STX     TICKS
        STX     TICKS+2
        STX     CURSOR
        JSR     CON_INIT
        CLI
        LDX     #BANNER_14K
        JSR     OUTSTR
        JSR     BASIC_FREE
        BSR     OUTDEC
        LDX     #FREE_14K
        JSR     OUTSTR
        JMP     BASIC_COLD

* Program reset (the Panic button): printer-only output undone, the program
* kept, BASIC's warm start. A program stopped by SWI ends the same way. The
* RAM size is found again and the cursor brought back on the screen, since a
* program may have POKEd anything there; a code it left in the key registers
* goes too, or the first output's strobe would take it for a key typed.
PANIC_14K:
        SEI
        LDS     #STACK_TOP
        JSR     RAM_SIZE
        LDAA    CURSOR
        ANDA    #$03
        STAA    CURSOR
        LDAA    #OM_SCREEN
        STAA    OUTMODE
        JSR     KEY_TAKEN
        CLR     KEYLATCH
        CLI
        JMP     BASIC_WARM

* D as an unsigned decimal number, without leading zeros; X and B kept.
OUTDEC:
        PSHX
        LDX     #DEC_POWERS
        CLR     CON_T1          ; a digit has been printed
OD_POWER:
        CLR     CON_T1+1        ; the digit
OD_SUB: SUBD    0,X
        BCS     OD_DIGIT
        INC     CON_T1+1
        BRA     OD_SUB
OD_DIGIT:
        ADDD    0,X
        PSHB
        PSHA
        LDAA    CON_T1+1
        BNE     OD_PRINT
        TST     CON_T1
        BNE     OD_PRINT
        CPX     #DEC_POWERS+8   ; the units digit is always printed
        BNE     OD_SKIP
OD_PRINT:
        ADDA    #'0'
        JSR     OUTCH
        INC     CON_T1
OD_SKIP:
        PULA
        PULB
        INX
        INX
        CPX     #DEC_POWERS+10
        BNE     OD_POWER
        PULX
        RTS
DEC_POWERS:
        FDB     10000,1000,100,10,1

BANNER_14K:
        FCC     "PROTEUS III - BASIC 14K"
        FCB     CH_CR,0
FREE_14K:
        FCB     ' '
        FCB     'o'+$60,'c'+$60,'t'+$60,'e'+$60,'t'+$60,'s'+$60,' '
        FCB     'l'+$60,'i'+$60,'b'+$60,'r'+$60,'e'+$60,'s'+$60
        FCB     CH_CR,0

        INCLUDE "basic/hex.asm"

        ASSERT  * <= $C9C8, "the boot code runs into the keyboard wait"
        ORG     $C9C8
        INCLUDE "keyin.asm"
        ASSERT  INCH_READ == $C9C8, "the keyboard read must stay at $C9C8"
        ASSERT  INCH_WAIT == $C9CD, "the keyboard wait must stay at $C9CD"

        INCLUDE "console.asm"
        ASSERT  CURSOR == $FC
        INCLUDE "tape.asm"

        INCLUDE "basic/basic.asm"

        ASSERT  * <= $FFF8, "BASIC 14K overflows into its vectors"
        ORG     $FFF8
        FDB     IRQ_TICK
        FDB     PANIC_14K
        FDB     PANIC_14K
        FDB     RESET_14K
