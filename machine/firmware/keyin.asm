* The keyboard wait, at a pinned address in each image: the keyboard simulation
* runs the machine until PC reaches INCH_WAIT, puts a key into the registers and
* sets PC to INCH_READ, so the instruction there must read IO_KEY_DATA and the
* key must come out of INCH as typed. INCH (console.asm) enters at INCH_WAIT.

        IF      DISPLAY_8K
* Monitor: the read at $F830 runs straight into the wait at $F833, which ends at
* once because the key is waiting; reading the data register again is harmless.
INCH_READ:
        LDAA    IO_KEY_DATA
INCH_WAIT:
        TST     IO_KEY_STATUS
        BPL     INCH_WAIT
        LDAA    IO_KEY_DATA
        ELSE
* BASIC 14K: the read at $C9C8, the wait at $C9CD.
INCH_READ:
        LDAA    IO_KEY_DATA
        BRA     INCH_GOT
INCH_WAIT:
        TST     IO_KEY_STATUS
        BPL     INCH_WAIT
        BRA     INCH_READ
        ENDIF
INCH_GOT:
        CLR     IO_KEY_STATUS
        TST     OUTMODE
        BMI     INCH_WAIT       ; keyboard inhibited until the program reset
        RTS
