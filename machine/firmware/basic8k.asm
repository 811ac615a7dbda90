* BASIC 8K image (C000-DFFF), entered from the monitor: cold start at $C000,
* warm start at $C003. For now a line editor that echoes each line and goes
* back to the monitor on an empty line. It reaches the console through the
* monitor's entry table; its own key routine sits at $C9C8, where BASIC 14K
* keeps its own, and the monitor's line input takes its keys from there (KEYVEC)
* while BASIC 8K runs, so that the keyboard simulation types into it.

KEYIN_MONITOR       EQU     0

        INCLUDE "hardware.inc"
        INCLUDE "monitor_entry.inc"

        ORG     $C000
        JMP     B8_COLD
        JMP     B8_WARM

* Cold start: the banner, then the prompt.
B8_COLD:
        LDS     #STACK_TOP
        BSR     B8_KEYS
        LDX     #B8_TITLE
        JSR     MON_OUTSTR
* Warm start: the prompt.
B8_WARM:
        LDS     #STACK_TOP
        BSR     B8_KEYS
B8_LINE:
        LDAA    #'>'
        JSR     MON_OUTCH
        JSR     MON_GETLINE
        BCS     B8_LINE
        TSTB
        BEQ     B8_LEAVE
        JSR     MON_OUTSTR
        JSR     MON_CRLF
        BRA     B8_LINE
B8_LEAVE:
        JMP     MON_ENTER

* The monitor's line input reads keys with INCH below; X changed.
B8_KEYS:
        LDX     #INCH
        STX     KEYVEC
        RTS

B8_TITLE:
        FCC     "BASIC 8K"
        FCB     CH_CR,0

        ASSERT  * <= $C9C8, "BASIC 8K runs into its keyboard wait"
        ORG     $C9C8
        INCLUDE "keyin.asm"
        ASSERT  INCH_READ == $C9C8, "the keyboard read must stay at $C9C8"
        ASSERT  INCH_WAIT == $C9CD, "the keyboard wait must stay at $C9CD"

        ASSERT  * <= $E000, "BASIC 8K overflows its 8 KiB"
