* The keyboard wait, at a pinned address in each image: the keyboard simulation
* runs the machine until PC reaches INCH_WAIT, puts a key into the registers and
* sets PC to INCH_READ, so the instruction there must read IO_KEY_DATA and the
* key must come out of INCH as typed; the simulation then waits for PC to reach
* INCH_WAIT again, so nothing after the read may pass through it. INCH takes a
* key from the registers through INCH_KEY. KEYIN_MONITOR picks the monitor's
* form; BASIC 14K and BASIC 8K both have theirs at $C9C8.

        IF      KEYIN_MONITOR
* Monitor: only three bytes lie between the read at $F830 and the wait at
* $F833, so the wait is a subroutine run with X = $8000: the two-byte read is
* followed by its return.
INCH_READ:
        LDAA    IO_KEY_DATA-$8000,X
        RTS
INCH_WAIT:
        TST     IO_KEY_STATUS-$8000,X
        BPL     INCH_WAIT
        BRA     INCH_READ
INCH_KEY:
        PSHX
        LDX     #$8000
IK_AGAIN:
        BSR     INCH_WAIT
        CLR     IO_KEY_STATUS-$8000,X
        CLR     IO_KEY_DATA-$8000,X     ; no key: see STROBE
        TST     OUTMODE
        BMI     IK_AGAIN        ; keyboard inhibited until the program reset
        PULX
        RTS
        ELSE
* BASIC 14K and BASIC 8K: the read at $C9C8, the wait at $C9CD.
INCH_READ:
        LDAA    IO_KEY_DATA
        BRA     INCH_GOT
INCH_WAIT:
        TST     IO_KEY_STATUS
        BPL     INCH_WAIT
        BRA     INCH_READ
INCH_GOT:
        CLR     IO_KEY_STATUS
        CLR     IO_KEY_DATA     ; no key: see STROBE
        TST     OUTMODE
        BMI     INCH_WAIT       ; keyboard inhibited until the program reset
        RTS
INCH_KEY            EQU     INCH_WAIT
        ENDIF

* Waits for a key and returns it in A; X and B kept. The wait itself is
* INCH_WAIT.
INCH:
        LDAA    KEYLATCH
        BEQ     INCH_J
        CLR     KEYLATCH
        TST     OUTMODE
        BMI     INCH_J          ; keyboard inhibited: the key is dropped
        RTS
INCH_J: LBRA    INCH_KEY
