* BASIC 14K interpreter. The boot prints the first banner line and calls
* BASIC_FREE (D = free bytes, shown in the banner: it must agree with FRE(0)),
* then jumps to BASIC_COLD after a hard reset; the program reset jumps to
* BASIC_WARM (the program stays in memory).
* Until the interpreter lands this is a line editor that echoes what is typed.

BASIC_FREE:
        LDD     RAMTOP
        SUBD    #$0200
        RTS

BASIC_COLD:
BASIC_WARM:
        LDS     #$01FF
STUB_LOOP:
        JSR     CRLF
        LDAA    #'>'
        JSR     OUTCH
        JSR     GETLINE
        BRA     STUB_LOOP
