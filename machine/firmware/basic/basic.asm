* BASIC 14K interpreter. Entered by the boot: BASIC_COLD after a hard reset,
* BASIC_WARM after the program reset (the program stays in memory).
* Until the interpreter lands this is a line editor that echoes what is typed.

BASIC_COLD:
BASIC_WARM:
        LDS     #$01FF
STUB_LOOP:
        JSR     CRLF
        LDAA    #'>'
        JSR     OUTCH
        JSR     GETLINE
        BRA     STUB_LOOP
