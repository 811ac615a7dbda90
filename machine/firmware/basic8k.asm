* BASIC 8K image (C000-DFFF), entered from the monitor: cold start at $C000,
* warm start at $C003. For now a line editor that echoes each line and goes
* back to the monitor on an empty line; it reaches the console through the
* monitor's entry table.

        INCLUDE "hardware.inc"
        INCLUDE "monitor_entry.inc"

        ORG     $C000
        JMP     B8_COLD
        JMP     B8_WARM

B8_COLD:
        LDS     #STACK_TOP
        LDX     #B8_TITLE
        JSR     MON_OUTSTR
B8_WARM:
        LDS     #STACK_TOP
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

B8_TITLE:
        FCC     "BASIC 8K"
        FCB     CH_CR,0

        ASSERT  * <= $E000, "BASIC 8K overflows its 8 KiB"
