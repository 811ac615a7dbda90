* PBUG, the machine-code monitor of the 8K configuration (F800-FFFF): memory
* examine, change, dump, fill and move, go, the registers of a program stopped
* on SWI, tape save and load, and the way into BASIC 8K. The commands are
* described in the README's Monitor section.

DISPLAY_8K          EQU     1
KEYIN_MONITOR       EQU     1

        INCLUDE "hardware.inc"
        INCLUDE "monitor_entry.inc"

BASIC8K_COLD        EQU     $C000
BASIC8K_WARM        EQU     $C003

* Direct page, monitor zone $C0-$DF. The registers are kept in the order SWI
* stacks them.
REG_CC              EQU     $C0     ; the program's registers, as SWI left them
REG_B               EQU     $C1     ; (and G takes them back)
REG_A               EQU     $C2
REG_X               EQU     $C3     ; 2 bytes
REG_PC              EQU     $C5     ; 2 bytes
REG_S               EQU     $C7     ; 2 bytes
MON_SP              EQU     $C9     ; 2 bytes: the stack of the command loop
M_ADDR              EQU     $CB     ; 2 bytes: the first address of a command
M_END               EQU     $CD     ; 2 bytes: its last address
M_DEST              EQU     $CF     ; 2 bytes: where T moves the range to
M_T                 EQU     $D1     ; 2 bytes: the number just read
M_CNT               EQU     $D3     ; digits read
M_PTR               EQU     $D4     ; 2 bytes: where the command line is read
M_LEFT              EQU     $D6     ; 2 bytes: the byte count of a range (M_BYTES: the bytes stored)
M_NEXT              EQU     $D8     ; 2 bytes: where a dump goes on

PROMPT              EQU     '*'

        ORG     $F800
E_OUTCH         JMP     OUTCH
E_INCH          JMP     INCH
E_INKEY         JMP     INKEY
E_BRKCHK        JMP     BRKCHK
E_OUTSTR        JMP     OUTSTR
E_CRLF          JMP     CRLF
E_GETLINE       JMP     GETLINE
E_PRCH          JMP     PRCH
E_TAPE_PUT      JMP     TAPE_PUT
E_TAPE_GET      JMP     TAPE_GET
E_TAPE_WRITE    JMP     TAPE_WRITE
E_TAPE_FIND     JMP     TAPE_FIND
E_TAPE_READ     JMP     TAPE_READ
E_OUTHEX        JMP     OUTHEX
E_OUTHEX4       JMP     OUTHEX4
E_ENTER         JMP     MON_LOOP

        ASSERT  E_OUTCH == MON_OUTCH && E_INCH == MON_INCH && E_INKEY == MON_INKEY
        ASSERT  E_BRKCHK == MON_BRKCHK && E_OUTSTR == MON_OUTSTR && E_CRLF == MON_CRLF
        ASSERT  E_GETLINE == MON_GETLINE && E_PRCH == MON_PRCH
        ASSERT  E_TAPE_PUT == MON_TAPE_PUT && E_TAPE_GET == MON_TAPE_GET
        ASSERT  E_TAPE_WRITE == MON_TAPE_WRITE && E_TAPE_FIND == MON_TAPE_FIND
        ASSERT  E_TAPE_READ == MON_TAPE_READ && E_OUTHEX == MON_OUTHEX
        ASSERT  E_OUTHEX4 == MON_OUTHEX4 && E_ENTER == MON_ENTER

        INCLUDE "keyin.asm"
        ASSERT  INCH_READ == $F830, "the keyboard read must stay at $F830"
        ASSERT  INCH_WAIT == $F833, "the keyboard wait must stay at $F833"

        INCLUDE "console.asm"
        ASSERT  GETLONG == MON_GETLONG, "BASIC 8K's line input must stay at MON_GETLONG"
        ASSERT  RAM_SIZE == MON_RAM_SIZE, "BASIC 8K finds the RAM size at MON_RAM_SIZE"
        INCLUDE "tape.asm"

* Hard reset: screen, RAM size, ticks, the banner, then the prompt. Takes
* nothing, never returns.
MON_RESET:
        SEI
        LDS     #STACK_TOP
        LBSR    RAM_SIZE
        LDX     #0
        STX     TICKS
        STX     TICKS+2
        LBSR    CON_INIT
        LDAA    #$C0
        STAA    REG_CC
        LDX     #USER_RAM
        STX     REG_PC
        STS     REG_S           ; S is back at STACK_TOP here
        STS     MON_SP
        CLI
        LDX     #BANNER
        LBSR    OUTSTR
        BRA     MON_LOOP

* Program reset (the Panic button): back to the prompt, printer-only mode undone.
* Nothing a program may have written in the direct page is trusted: the stack
* and the RAM size are set again, and a code left in the key registers goes
* (the first output's strobe would take it for a key typed). Takes nothing,
* never returns.
MON_PANIC:
        SEI
        LDS     #STACK_TOP
        STS     MON_SP
        LBSR    RAM_SIZE
        LDAA    #OM_SCREEN
        STAA    OUTMODE
        LBSR    KEY_TAKEN
        CLR     KEYLATCH
        CLI
        LBSR    CRLF

* The command loop: a line, its command run, again. Takes nothing, never
* returns (each command returns to it, or jumps back through M_ERR).
MON_LOOP:
        LDS     MON_SP
        LDX     #INCH           ; line input takes the monitor's keys again
        STX     KEYVEC
        CLI
        LDAA    #PROMPT
        LBSR    OUTCH
        LBSR    GETLINE
        BCS     MON_LOOP
        BSR     UPCASE
        BSR     M_SKIP
        LDAA    0,X
        BEQ     MON_LOOP
        INX
        STX     M_PTR
        LDX     #COMMANDS
ML_FIND:
        TST     0,X
        BEQ     M_ERR
        CMPA    0,X
        BEQ     ML_RUN
        INX
        INX
        INX
        BRA     ML_FIND
ML_RUN: LDX     1,X
        JSR     0,X
        BRA     MON_LOOP

* Anything the monitor cannot read ends the command with "?" (M_FAIL: the
* message at X). Never returns: back to the command loop, its stack reset.
M_ERR:  LDX     #MSG_WHAT
M_FAIL: LBSR    OUTSTR
        BRA     MON_LOOP

* Takes X = the line, $00 ended. Returns it in upper case (the keyboard gives
* lower case as $C1-$DA); X kept. Destroys A.
UPCASE:
        PSHX
UC_NEXT:
        LDAA    0,X
        BEQ     UC_DONE
        CMPA    #$C1
        BLO     UC_KEEP
        CMPA    #$DA
        BHI     UC_KEEP
        SUBA    #$80
        STAA    0,X
UC_KEEP:
        INX
        BRA     UC_NEXT
UC_DONE:
        PULX
        RTS

* Takes X. Returns X past spaces and commas, A = the character there.
* Destroys nothing else.
M_SKIP: LDAA    0,X
        CMPA    #' '
        BEQ     MS_SKIP
        CMPA    #','
        BNE     MS_DONE
MS_SKIP:
        INX
        BRA     M_SKIP
MS_DONE:
        RTS

* A hexadecimal number from M_PTR into D and M_T; C = 1 when there is none.
* A number that runs into other characters is an error (M_ERR). Returns
* M_PTR past it; destroys X and M_CNT.
M_HEX:  LDX     M_PTR
        BSR     M_SKIP
        CLR     M_T
        CLR     M_T+1
        CLR     M_CNT
MH_DIGIT:
        LDAA    0,X
        BSR     HEXVAL
        BCS     MH_END
        PSHA
        LDD     M_T
        ASLD
        ASLD
        ASLD
        ASLD
        STD     M_T
        PULA
        ORAA    M_T+1
        STAA    M_T+1
        INC     M_CNT
        INX
        BRA     MH_DIGIT
MH_END: LDAA    0,X
        BEQ     MH_SEP
        CMPA    #' '
        BEQ     MH_SEP
        CMPA    #','
        BNE     M_ERR
MH_SEP: STX     M_PTR
        TST     M_CNT
        BEQ     MH_NONE
        LDD     M_T
        RTS
MH_NONE:
        SEC
        RTS

* A number that must be there: as M_HEX with C = 0, or the error M_ERR.
M_ARG:  BSR     M_HEX
        BCS     M_ERR
        RTS

* A = the value of the hexadecimal digit in A, C = 1 if it is none. Keeps B
* and X.
HEXVAL: SUBA    #'0'
        BCS     HV_BAD
        CMPA    #9
        BLS     HV_OK
        SUBA    #'A'-'0'
        BCS     HV_BAD
        CMPA    #5
        BHI     HV_BAD
        ADDA    #10
HV_OK:  CLC
        RTS
HV_BAD: SEC
        RTS

* The end of the command line must have been reached at M_PTR, or the error
* M_ERR. Destroys A and X.
M_EOL:  LDX     M_PTR
        BSR     M_SKIP
        TST     0,X
        BNE     ME_BAD
        RTS
ME_BAD: LBRA    M_ERR

* A as two hexadecimal digits; A kept.
OUTHEX: PSHA
        LSRA
        LSRA
        LSRA
        LSRA
        BSR     OUTNIB
        PULA
* The low half of A as a hexadecimal digit; A kept. (Adding $90 and $40, each
* with its decimal adjust, turns 0-9 into '0'-'9' and 10-15 into 'A'-'F'.)
OUTNIB: PSHA
        ANDA    #$0F
        ADDA    #$90
        DAA
        ADCA    #$40
        DAA
        LBSR    OUTCH
        PULA
        RTS

* X as four hexadecimal digits; X kept. Destroys A and B.
OUTHEX4:
        PSHX
        PULA
        PULB
        BSR     OUTHEX
        TBA
        BRA     OUTHEX

* A space. Destroys A.
OUTSP:  LDAA    #' '
        LBRA    OUTCH

* D [start [end]]: hexadecimal and characters, 8 bytes a line, 16 lines unless
* an end is given; without a start it goes on where the last dump stopped.
* Like every command: takes the rest of the line at M_PTR, returns to the
* command loop, destroys A, B, X and the monitor's scratch (M_ADDR to M_NEXT).
CMD_D:  LBSR    M_HEX
        BCS     CD_ON
        STD     M_NEXT
CD_ON:  LDD     M_NEXT
        STD     M_ADDR
        ADDD    #127
        BCC     CD_END
        LDD     #$FFFF
CD_END: STD     M_END
        LBSR    M_HEX
        BCS     CD_LINE
        STD     M_END
CD_LINE:
        BSR     M_EOL
CD_ROW: LDX     M_ADDR
        BSR     OUTHEX4
        LDAB    #8
CD_HEX: BSR     OUTSP
        LDAA    0,X
        BSR     OUTHEX
        INX
        DECB
        BNE     CD_HEX
        BSR     OUTSP
        BSR     OUTSP
        LDX     M_ADDR
        LDAB    #8
CD_CHAR:
        LDAA    0,X
        CMPA    #$20
        BLO     CD_DOT
        CMPA    #$7F
        BLO     CD_SHOW
        CMPA    #$C0
        BHS     CD_SHOW
CD_DOT: LDAA    #'.'
CD_SHOW:
        LBSR    OUTCH
        INX
        DECB
        BNE     CD_CHAR
        LBSR    CRLF
        LDD     M_ADDR
        ADDD    #8
        STD     M_NEXT
        BCS     CD_DONE         ; past $FFFF
        STD     M_ADDR
        SUBD    M_END
        BHI     CD_DONE
        LBSR    BRKCHK
        BCC     CD_ROW
CD_DONE:
        RTS

* M addr [byte ...]: stores the bytes; without bytes, opens the memory one
* address at a time: a line of bytes stores them, an empty line goes on, "-"
* goes back, "." or Escape ends.
CMD_M:  LBSR    M_ARG
        STD     M_ADDR
        BSR     M_BYTES
        TSTB
        BNE     CM_DONE
CM_OPEN:
        LDX     M_ADDR
        LBSR    OUTHEX4
        BSR     OUTSP
        LDAA    0,X
        LBSR    OUTHEX
        LBSR    OUTSP
        LBSR    GETLINE
        BCS     CM_DONE
        LBSR    UPCASE
        LBSR    M_SKIP
        LDAA    0,X
        BEQ     CM_FWD
        CMPA    #'.'
        BEQ     CM_DONE
        CMPA    #'-'
        BNE     CM_VALUES
        LDX     M_ADDR
        DEX
        STX     M_ADDR
        BRA     CM_OPEN
CM_VALUES:
        STX     M_PTR
        BSR     M_BYTES
        BRA     CM_OPEN
CM_FWD: LDX     M_ADDR
        INX
        STX     M_ADDR
        BRA     CM_OPEN
CM_DONE:
        RTS

* The bytes left on the line, stored from M_ADDR on (M_ADDR past them); B = how
* many. Destroys A, X, M_LEFT and what M_HEX destroys.
M_BYTES:
        CLR     M_LEFT
MB_NEXT:
        LBSR    M_HEX
        BCS     MB_END
        LDX     M_ADDR
        STAB    0,X
        INX
        STX     M_ADDR
        INC     M_LEFT
        BRA     MB_NEXT
MB_END: LDAB    M_LEFT
        RTS

* F start end byte: fills the range.
CMD_F:  BSR     M_RANGE
        LBSR    M_ARG
        LBSR    M_EOL
        LDX     M_ADDR
CF_LOOP:
        STAB    0,X
        CPX     M_END
        BEQ     CF_DONE
        INX
        BRA     CF_LOOP
CF_DONE:
        RTS

* Start and end into M_ADDR and M_END, with M_LEFT = the byte count; an end
* before the start, or the whole address space, is refused (M_ERR). Returns
* D = the count; destroys X and what M_HEX destroys.
M_RANGE:
        LBSR    M_ARG
        STD     M_ADDR
        LBSR    M_ARG
        STD     M_END
        SUBD    M_ADDR
        BCS     MR_BAD
        ADDD    #1
        BEQ     MR_BAD          ; all 64 KiB: more than any command can take
        STD     M_LEFT
        RTS
MR_BAD: LBRA    M_ERR

* T start end dest: moves the range; the copy runs in the direction that keeps
* overlapping ranges intact.
CMD_T:  BSR     M_RANGE
        LBSR    M_ARG
        STD     M_DEST
        LBSR    M_EOL
        LDD     M_DEST
        SUBD    M_ADDR
        BLS     CT_UP
        LDD     M_DEST          ; moving up: from the last byte down
        ADDD    M_LEFT
        SUBD    #1
        STD     M_DEST
CT_DOWN:
        LDX     M_END
        LDAA    0,X
        DEX
        STX     M_END
        LDX     M_DEST
        STAA    0,X
        DEX
        STX     M_DEST
        BSR     CT_COUNT
        BNE     CT_DOWN
        RTS
CT_UP:  LDX     M_ADDR
        LDAA    0,X
        INX
        STX     M_ADDR
        LDX     M_DEST
        STAA    0,X
        INX
        STX     M_DEST
        BSR     CT_COUNT
        BNE     CT_UP
        RTS
CT_COUNT:
        LDX     M_LEFT
        DEX
        STX     M_LEFT
        RTS

* G [addr]: runs the program with the registers shown by R, from addr or from
* where it stopped.
CMD_G:  LBSR    M_HEX
        BCS     CG_GO
        STD     REG_PC
CG_GO:  LBSR    M_EOL
        SEI
        LDS     REG_S           ; the frame RTI takes, pushed on the program's stack
        LDX     REG_PC
        PSHX
        LDX     REG_X
        PSHX
        LDAA    REG_A
        PSHA
        LDAA    REG_B
        PSHA
        LDAA    REG_CC
        PSHA
        RTI

* SWI: the program stops; its registers are kept and shown. The monitor goes on
* below the program's stack, which stays whole, unless that stack is not in RAM. Never
* returns: the command loop follows.
MON_SWI:
        PULA
        STAA    REG_CC
        PULA
        STAA    REG_B
        PULA
        STAA    REG_A
        PULX
        STX     REG_X
        PULX
        STX     REG_PC
        STS     REG_S
        STS     MON_SP
        LDD     REG_S
        SUBD    RAMTOP
        BCS     MS_SHOW
        LDX     #STACK_TOP
        STX     MON_SP
MS_SHOW:
        LDX     #MSG_SWI
        LBSR    OUTSTR
        BSR     SHOW_REGS
        LBRA    MON_LOOP

* R [pc [a [b [x [s [cc]]]]]]: changes the registers in the order they are
* shown, as many as are given, then shows them.
CMD_R:  LDX     #REG_NAMES
CR_NEXT:
        TST     0,X
        BEQ     CR_EOL
        PSHX
        LBSR    M_HEX
        PULX
        BCS     CR_EOL
        LDAB    2,X             ; the register's address, and its size in A
        LDAA    3,X
        PSHX
        PSHB
        CLRB
        PSHB
        PULX
        DECA
        BEQ     CR_BYTE
        LDD     M_T
        STD     0,X
        BRA     CR_SET
CR_BYTE:
        LDAB    M_T+1
        STAB    0,X
CR_SET: PULX
        LDAB    #4
        ABX
        BRA     CR_NEXT
CR_EOL: LBSR    M_EOL

* "PC=xxxx A=xx B=xx X=xxxx S=xxxx CC=xx", from the table of names, and a new
* line. Takes the registers REG_CC to REG_S. Destroys A, B and X.
SHOW_REGS:
        LDX     #REG_NAMES
SR_NEXT:
        LDAA    0,X
        BEQ     SR_DONE
        LBSR    OUTCH
        LDAA    1,X
        CMPA    #' '
        BEQ     SR_EQ
        LBSR    OUTCH
SR_EQ:  LDAA    #'='
        LBSR    OUTCH
        PSHX
        LDAB    3,X
        LDAA    2,X             ; the register's address
        PSHA
        CLRA
        PSHA
        PULX
        DECB
        BEQ     SR_BYTE
        LDX     0,X
        LBSR    OUTHEX4
        BRA     SR_SEP
SR_BYTE:
        LDAA    0,X
        LBSR    OUTHEX
SR_SEP: LBSR    OUTSP
        PULX
        LDAB    #4
        ABX
        BRA     SR_NEXT
SR_DONE:
        LBRA    CRLF

* S start end [name]: writes the range to tape as a memory image record.
CMD_S:  LBSR    M_RANGE
        LDD     M_ADDR
        STD     TSTART
        LDD     M_LEFT
        STD     TLEN
        LDAA    #TAPE_TYPE_MEMORY
        STAA    TTYPE
        BSR     M_NAME
        LBRA    TAPE_WRITE

* The name that ends the command line (at M_PTR) into TNAME: at most 5
* characters, spaces left out; more is the error M_ERR. Destroys A, B and X.
M_NAME: LDX     M_PTR
        CLRB
MN_NEXT:
        LDAA    0,X
        BEQ     MN_END
        INX
        CMPA    #' '
        BEQ     MN_NEXT
        CMPB    #5
        BHS     MN_LONG
        PSHX
        LDX     #TNAME
        ABX
        STAA    0,X
        PULX
        INCB
        BRA     MN_NEXT
MN_END: LDX     #TNAME
        ABX
        CLR     0,X
        RTS
MN_LONG:
        LBRA    M_ERR

* L [name]: loads the next record of that name (any name when none is given)
* where it was saved from.
CMD_L:  BSR     M_NAME
        LBSR    TAPE_FIND
        BCS     CL_ERR
        LDX     #TFOUND
        LBSR    OUTSTR
        LBSR    OUTSP
        LDX     TSTART
        LBSR    OUTHEX4
        LDAA    #'-'
        LBSR    OUTCH
        LDD     TSTART
        ADDD    TLEN
        SUBD    #1
        PSHB
        PSHA
        PULX
        LBSR    OUTHEX4
        LBSR    CRLF
        LDX     TSTART
        LBSR    TAPE_READ
        BCS     CL_ERR
        RTS
CL_ERR: LDX     #MSG_TAPE_END
        CMPA    #TAPE_ERR_END
        BEQ     CL_SAY
        LDX     #MSG_BREAK
        CMPA    #TAPE_ERR_BREAK
        BEQ     CL_SAY
        LDX     #MSG_TAPE_BAD
CL_SAY: LBRA    OUTSTR

COMMANDS:
        FCB     'D'
        FDB     CMD_D
        FCB     'M'
        FDB     CMD_M
        FCB     'F'
        FDB     CMD_F
        FCB     'T'
        FDB     CMD_T
        FCB     'G'
        FDB     CMD_G
        FCB     'R'
        FDB     CMD_R
        FCB     'S'
        FDB     CMD_S
        FCB     'L'
        FDB     CMD_L
        FCB     'B'
        FDB     BASIC8K_COLD    ; B, W: BASIC 8K, cold and warm start
        FCB     'W'
        FDB     BASIC8K_WARM
        FCB     0

* Register names (a one-letter name has a space second), the direct-page
* address and the size.
REG_NAMES:
        FCC     "PC"
        FCB     REG_PC,2
        FCC     "A "
        FCB     REG_A,1
        FCC     "B "
        FCB     REG_B,1
        FCC     "X "
        FCB     REG_X,2
        FCC     "S "
        FCB     REG_S,2
        FCC     "CC"
        FCB     REG_CC,1
        FCB     0

BANNER: FCC     "PBUG R"
        FCB     'e'+$60,'v'+$60
        FCC     ". 03.03"
        FCB     CH_CR
        FCC     "B: BASIC"
        FCB     CH_CR,0
MSG_WHAT:
        FCC     "?"
        FCB     CH_CR,0
MSG_SWI:
        FCB     CH_CR
        FCC     "SWI "
        FCB     0
MSG_TAPE_END:
        FCC     "TAPE END"
        FCB     CH_CR,0
MSG_TAPE_BAD:
        FCC     "TAPE ERROR"
        FCB     CH_CR,0
MSG_BREAK:
        FCC     "BREAK"
        FCB     CH_CR,0

        ASSERT  * <= $FFF8, "the monitor overflows into its vectors"
        ORG     $FFF8
        FDB     IRQ_TICK
        FDB     MON_SWI
        FDB     MON_PANIC
        FDB     MON_RESET
