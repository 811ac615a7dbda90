* BASIC 8K image (C000-DFFF), entered from the monitor: cold start at $C000,
* warm start at $C003 (the monitor's B and W). It reaches the console through
* the monitor's entry table; its own key routine sits at $C9C8, where BASIC 14K
* keeps its own, and the monitor's line input for BASIC 8K (MON_GETLONG, lines
* of 255 characters into BASIC's buffer) takes its keys from there, so that
* the keyboard simulation types into it.
* The interpreter is basic/ and float/ assembled with BASIC 8K's switches, its
* parts placed around the pinned key routine so that they fill the 8 KiB.

KEYIN_MONITOR       EQU     0

        INCLUDE "hardware.inc"
        INCLUDE "monitor_entry.inc"

LANG_FR             EQU     0       ; English messages, READY
FEAT_EXTRA          EQU     0
FEAT_ATN            EQU     1       ; ATN
FEAT_TRIG           EQU     1       ; SIN, COS, TAN
FEAT_EXPLOG         EQU     1       ; EXP, LOG, ^ with any exponent
FEAT_DEFFN          EQU     1       ; DEF FN
FEAT_SPEED          EQU     1       ; A to Z in fixed slots, GOTO's line kept, shortcuts
FEAT_INTEGER        EQU     0
FLOAT_BYTES         EQU     4       ; numbers of 4 bytes, 7 digits
BASIC_RECORD        EQU     TAPE_TYPE_BASIC8K
OTHER_RECORD        EQU     TAPE_TYPE_BASIC
BASIC_PARTS         EQU     1       ; the parts are placed below

* The console, through the monitor.
OUTCH               EQU     MON_OUTCH
INKEY               EQU     MON_INKEY
BRKCHK              EQU     MON_BRKCHK
GETLINE             EQU     MON_GETLONG     ; 255 characters into LONGBUF, keys from INCH
TAPE_WRITE          EQU     MON_TAPE_WRITE
TAPE_FIND           EQU     MON_TAPE_FIND
TAPE_READ           EQU     MON_TAPE_READ
TAPE_ERR_BREAK      EQU     3       ; TAPE_FIND's code for Escape (tape.asm)

        ORG     $C000
        JMP     B8_COLD
* Warm start, at $C003: the program kept. Takes nothing, never returns (BASIC
* sets the stack itself).
B8_WARM:
        LBRA    BASIC_WARM

* Cold start: the RAM size found again (by the monitor's routine: a program
* run from the monitor may have written over RAMTOP), the banner with the free
* memory, then BASIC's cold start. Takes nothing, never returns.
B8_COLD:
        LDS     #STACK_TOP
        JSR     MON_RAM_SIZE
        LDX     #B8_TITLE
        LBSR    PRLN
        LBSR    BASIC_FREE
        LBSR    PRTUNS
        LDX     #B8_FREE
        LBSR    PRLN
        LBRA    BASIC_COLD

B8_TITLE:
        FCC     "PROTEUS III - BASIC 8K"
        FCB     0
B8_FREE:
        FCC     " BYTES FREE"
        FCB     0

* The parts in an order that fills the space below the pinned key routine
* (basic.asm and the package's direct-page map first: they must be known
* before the code that uses them, which else takes 3-byte addresses).
        INCLUDE "float/float.inc"
        INCLUDE "basic/basic.asm"
        INCLUDE "basic/io.asm"
        INCLUDE "basic/vars.asm"
        INCLUDE "basic/run.asm"
F_PART16 EQU    1               ; the package's part 16, here
F_PART  SET     16
        INCLUDE "float/float4.asm"
B8_GAP  EQU     $C9C8-*         ; bytes left unused below the key routine
        ASSERT  * <= $C9C8, "BASIC 8K runs into its keyboard wait"
        ORG     $C9C8
        INCLUDE "keyin.asm"
        ASSERT  INCH_READ == $C9C8, "the keyboard read must stay at $C9C8"
        ASSERT  INCH_WAIT == $C9CD, "the keyboard wait must stay at $C9CD"
        ASSERT  INCH == BASIC8K_INCH, "the monitor's line input reads its keys at BASIC8K_INCH"
        INCLUDE "basic/texts.asm"
        INCLUDE "basic/stmts.asm"
        INCLUDE "basic/expr.asm"
        INCLUDE "basic/edit.asm"
        INCLUDE "basic/strings.asm"
        INCLUDE "float/float.asm"
B8_END  EQU     *
B8_ROOM EQU     $E000-B8_END    ; bytes left unused at the end of the ROM
        ASSERT  * <= $E000, "BASIC 8K overflows its 8 KiB"
