* BASIC 8K's interpreter as a program in RAM, for the tests of the 8K
* configuration: the shared sources of basic/ and float/ with BASIC 8K's
* switches (English messages, the 8K dialect), reaching the console through the
* monitor's entry table. It does not fit the 8 KiB of C000-DFFF yet (its end
* address in the listing tells by how much; see the README's BASIC 8K section),
* so it is assembled at $4000, started from the monitor with G 4000 in 32K, and
* keeps RAM from $4000 up for itself. Its line input waits in the monitor's key
* routine (F830/F833).

KEYIN_MONITOR       EQU     0
LANG_FR             EQU     0
FEAT_EXTRA          EQU     0
FEAT_ATN            EQU     0
FEAT_TRIG           EQU     0
FEAT_EXPLOG         EQU     0
FEAT_SPEED          EQU     0
FEAT_INTEGER        EQU     0
FLOAT_BYTES         EQU     4       ; numbers of 4 bytes, 7 digits
BASIC_RECORD        EQU     TAPE_TYPE_BASIC8K
OTHER_RECORD        EQU     TAPE_TYPE_BASIC

        INCLUDE "hardware.inc"
        INCLUDE "monitor_entry.inc"

* The console, through the monitor.
OUTCH               EQU     MON_OUTCH
INKEY               EQU     MON_INKEY
BRKCHK              EQU     MON_BRKCHK
GETLINE             EQU     MON_GETLINE
TAPE_WRITE          EQU     MON_TAPE_WRITE
TAPE_FIND           EQU     MON_TAPE_FIND
TAPE_READ           EQU     MON_TAPE_READ
TAPE_ERR_BREAK      EQU     3       ; TAPE_FIND's code for Escape (tape.asm)

B8_ORG              EQU     $4000

        ORG     B8_ORG
        JMP     B8_COLD
        JMP     BASIC_WARM

* Cold start: the interpreter's memory ends below its code, the banner with
* the free memory, then the prompt.
B8_COLD:
        LDX     #B8_ORG-1       ; the stack's first push must not reach the code
        STX     RAMTOP
        LDX     #B8_TITLE
        LBSR    PRSTR
        LBSR    BASIC_FREE
        LBSR    PRTUNS
        LDX     #B8_FREE
        LBSR    PRSTR
        LBRA    BASIC_COLD

B8_TITLE:
        FCC     "PROTEUS III - BASIC 8K"
        FCB     CH_CR,0
B8_FREE:
        FCC     " BYTES FREE"
        FCB     CH_CR,0

        INCLUDE "basic/basic.asm"

        ASSERT  * <= $8000, "BASIC 8K's interpreter overflows the RAM"
