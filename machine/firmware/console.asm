* Console: screen output, keyboard, line input, printer and the output mode.
* Assembled into the monitor (DISPLAY_8K = 1: the display controller keeps the
* write position itself) and into BASIC 14K (DISPLAY_8K = 0: the firmware keeps
* the cursor word CURSOR and the controller draws where it points).
* The pinned keyboard wait and INCH are keyin.asm, the tape routines tape.asm.
* Every entry keeps X and B unless its comment says otherwise.

* Screen cleared, cursor home, output to the screen, no key waiting. Takes
* nothing; destroys A (X and B kept).
CON_INIT:
        LDAA    #OM_SCREEN
        STAA    OUTMODE
        JSR     KEY_TAKEN       ; both registers read $FF after the reset
        CLR     KEYLATCH
        LDAA    #CH_FF
        JMP     SCR_OUT

* RAMTOP = the first address past RAM: $4000 or $8000. Past the RAM the map
* reads 0 and drops writes, so a byte that does not keep its value is not RAM.
* Destroys A, B and X (the byte at $4000 is kept).
RAM_SIZE:
        LDX     #$4000
        LDAB    0,X
        LDAA    #$A5
        STAA    0,X
        CMPA    0,X
        BNE     RS_SET
        STAB    0,X
        LDX     #$8000
RS_SET: STX     RAMTOP
        RTS

* The periodic interrupt: a 32-bit tick counter that programs can read. The
* registers come back with RTI; destroys nothing.
IRQ_TICK:
        INC     TICKS+3
        BNE     IT_DONE
        INC     TICKS+2
        BNE     IT_DONE
        INC     TICKS+1
        BNE     IT_DONE
        INC     TICKS
IT_DONE:
        RTI

* Takes A: sent to every output OUTMODE selects; a carriage return reaches the
* printer as CR LF, the two a printer needs to start a line. Returns A, B and X
* kept; destroys the flags.
OUTCH:
        PSHA
        LDAA    OUTMODE
        BMI     OC_PRN
        BITA    #OM_PRINTER
        BEQ     OC_SCR
        PULA
        PSHA
        BSR     PRCRLF
OC_SCR: LDAA    OUTMODE
        LSRA
        PULA
        BCC     OC_DONE
        BRA     SCR_OUT
OC_PRN: PULA
* Takes A: to the printer, a carriage return followed by a line feed. Returns A
* kept; destroys the flags.
PRCRLF: BSR     PRCH
        CMPA    #CH_CR
        BNE     OC_DONE
        PSHA
        LDAA    #CH_LF
        BSR     PRCH
        PULA
OC_DONE:
        RTS

* A to the printer once it is ready to send; A kept.
PRCH:
        PSHA
PR_WAIT:
        LDAA    IO_PRINTER_STATUS
        BITA    #$02
        BEQ     PR_WAIT
        PULA
        STAA    IO_PRINTER_DATA
        RTS

* New line; A kept.
CRLF:
        PSHA
        LDAA    #CH_CR
        BSR     OUTCH
        PULA
        RTS

* Prints the string at X up to its $00; X is left past the $00, B kept.
* Destroys A.
OUTSTR:
        LDAA    0,X
        INX
        TSTA
        BEQ     OS_DONE
        BSR     OUTCH
        BRA     OUTSTR
OS_DONE:
        RTS

* Sends A to the display controller; A kept. The strobe clears the key status
* but not the key data, and the console keeps the data register at 0 while no
* key waits, so a key that waited before the strobe, or came just before it, is
* still seen there and kept in KEYLATCH: nothing typed during output is lost.
STROBE:
        STAA    IO_DISPLAY_DATA
        PSHA
        LDAA    #DISPLAY_STROBE
        STAA    IO_DISPLAY_CONTROL
        LDAA    IO_KEY_DATA
        BEQ     ST_DONE
        STAA    KEYLATCH
        BSR     KEY_TAKEN
ST_DONE:
        PULA
        RTS

* Both key registers back to "no key". Destroys nothing.
KEY_TAKEN:
        CLR     IO_KEY_DATA
        CLR     IO_KEY_STATUS
        RTS

* A to the screen; A kept.
SCR_OUT:
        IF      DISPLAY_8K
* The controller keeps the position and gives the control codes their
* meaning ($0D new line, $08 back one cell, $0C clear).
        BRA     STROBE
        ELSE
* The controller draws at CURSOR; the firmware moves it.
        CMPA    #$20
        BLO     SO_CTRL
        BSR     STROBE
        PSHX
        LDX     CURSOR
        CPX     #SCREEN_CELLS-1
        BEQ     SO_LAST
        INX
        BRA     SO_SETX
SO_LAST:
        LDX     #LAST_ROW       ; the controller has scrolled
SO_SETX:
        STX     CURSOR
        PULX
        RTS
SO_CTRL:
        PSHB
        PSHA
        CMPA    #CH_CR
        BEQ     SO_CR
        CMPA    #CH_DOWN
        BEQ     SO_DOWN
        CMPA    #CH_BS
        BEQ     SO_LEFT
        CMPA    #CH_RIGHT
        BEQ     SO_RIGHT
        CMPA    #CH_UP
        BEQ     SO_UP
        CMPA    #CH_FF
        BEQ     SO_FF
        CMPA    #CH_CLEARLINE
        BNE     SO_END
        BSR     STROBE
        BRA     SO_END
SO_FF:  BSR     STROBE
        LDD     #0
        BRA     SO_SETD
SO_CR:  LDD     CURSOR
        SUBD    #LAST_ROW
        BCC     SO_SCROLL
        LDD     CURSOR
        ANDB    #$C0
        ADDD    #64
        BRA     SO_SETD
SO_SCROLL:
        LDAA    #CH_DOWN        ; on the last row the controller scrolls
        BSR     STROBE
        LDD     #LAST_ROW
        BRA     SO_SETD
SO_DOWN:
        LDD     CURSOR
        SUBD    #LAST_ROW
        BCC     SO_DSCROLL
        LDD     CURSOR
        ADDD    #64
        BRA     SO_SETD
SO_DSCROLL:
        JSR     STROBE          ; A is the line feed: scroll, column kept
        BRA     SO_END
SO_LEFT:
        LDD     CURSOR
        BEQ     SO_END
        SUBD    #1
        BRA     SO_SETD
SO_RIGHT:
        LDD     CURSOR
        SUBD    #SCREEN_CELLS-1
        BCC     SO_END
        ADDD    #SCREEN_CELLS
        BRA     SO_SETD
SO_UP:  LDD     CURSOR
        SUBD    #64
        BCS     SO_END
SO_SETD:
        STD     CURSOR
SO_END: PULA
        PULB
        RTS
        ENDIF

* No wait: C = 1 and A = the key if one was waiting (it is consumed), else C = 0
* (A then destroyed). B and X kept.
INKEY:
        LDAA    KEYLATCH
        BNE     IK_LATCH
        TST     IO_KEY_STATUS
        BPL     IK_NONE
        LDAA    IO_KEY_DATA
        JSR     KEY_TAKEN
        BRA     IK_GOT
IK_LATCH:
        CLR     KEYLATCH
IK_GOT: TST     OUTMODE
        BMI     IK_NONE
        SEC
        RTS
IK_NONE:
        CLC
        RTS

* Cheap break test for running programs: C = 1 when Escape or Ctrl + C is
* waiting (consumed); any other key stays waiting. A kept.
BRKCHK:
        PSHA
        LDAA    KEYLATCH
        BNE     BK_LATCH
        TST     IO_KEY_STATUS
        BPL     BK_NO
        LDAA    IO_KEY_DATA
        BSR     IS_BREAK
        BNE     BK_NO
        JSR     KEY_TAKEN
        BRA     BK_YES
BK_LATCH:
        BSR     IS_BREAK
        BNE     BK_NO
        CLR     KEYLATCH
BK_YES: TST     OUTMODE
        BMI     BK_NO           ; keyboard inhibited
        PULA
        SEC
        RTS
BK_NO:  PULA
        CLC
        RTS

* Z = 1 when A is Escape or Ctrl + C. Destroys nothing (but the flags).
IS_BREAK:
        CMPA    #CH_ESC
        BEQ     IB_DONE
        CMPA    #CH_CTRLC
IB_DONE:
        RTS

* The line input's buffer and its limit: BASIC 14K's are constants, LONGBUF
* and LONGMAX; the monitor's are LBUF and LMAX, set by its two entries (LINBUF
* and LINMAX for its own commands, LONGBUF and LONGMAX for BASIC 8K), so that
* one routine serves both lengths.
*
* Line input with echo, at most LONGMAX characters into LONGBUF in BASIC 14K
* (four rows of the screen), in the monitor LINMAX into LINBUF (GETLINE) or
* LONGMAX into LONGBUF (GETLONG, BASIC 8K's). Typing inserts at the cursor;
* backspace (the left arrow sends the same code) deletes the character before
* it; the up arrow moves left without erasing and the right arrow moves right
* over the text; the down arrow is ignored; keys typed while the line is full
* are dropped and LFULL says so. Returns X = the buffer, B = length, a $00
* after the text, C = 0, LFULL nonzero when keys were dropped; Escape or
* Ctrl + C cancel: C = 1, B = 0, the buffer empty. Destroys A.
* In the monitor the keys come from the routine at KEYVEC: the monitor's INCH
* (its command loop sets it), or BASIC 8K's own, whose wait is pinned where
* the keyboard simulation types (GETLONG sets it).
        IF      DISPLAY_8K
GETLINE:
        LDX     #LINBUF
        LDAB    #LINMAX
        BRA     GL_SET
GETLONG:
        LDX     #BASIC8K_INCH
        STX     KEYVEC
        LDX     #LONGBUF
        LDAB    #LONGMAX
GL_SET: STX     LBUF
        STAB    LMAX
        ELSE
GETLINE:
        ENDIF
        CLR     LPOS
        CLR     LLEN
        CLR     LFULL
GL_KEY:
        IF      DISPLAY_8K
        LDX     KEYVEC
        JSR     0,X
        ELSE
        JSR     INCH
        ENDIF
        CMPA    #CH_CR
        BEQ     GL_CR
        BSR     IS_BREAK
        BEQ     GL_CANCEL
        CMPA    #CH_BS
        BEQ     GL_BS
        CMPA    #CH_RIGHT
        BEQ     GL_RIGHT
        CMPA    #CH_UP
        BEQ     GL_LEFT
        CMPA    #$20
        BLO     GL_KEY          ; other control codes are ignored
        LDAB    LLEN
        IF      DISPLAY_8K
        CMPB    LMAX
        BHS     GL_FULL
        LDX     LBUF
        ELSE
        CMPB    #LONGMAX
        BHS     GL_FULL
        LDX     #LONGBUF
        ENDIF
        ABX
GL_SHIFT:
        CMPB    LPOS            ; open a gap at the cursor
        BEQ     GL_PUT
        DEX
        PSHA
        LDAA    0,X
        STAA    1,X
        PULA
        DECB
        BRA     GL_SHIFT
GL_PUT: STAA    0,X
        INC     LLEN
        BSR     GL_TAIL
        INC     LPOS
        DECB
        BSR     GL_BACK
GL_AGAIN:
        BRA     GL_KEY

GL_FULL:
        STAA    LFULL           ; the line is full: the key is dropped
        BRA     GL_KEY

GL_RIGHT:
        LDAB    LPOS
        CMPB    LLEN
        BHS     GL_AGAIN
        IF      DISPLAY_8K
        LDX     LBUF
        ELSE
        LDX     #LONGBUF
        ENDIF
        ABX
        LDAA    0,X
        LBSR    OUTCH
        INC     LPOS
        BRA     GL_AGAIN

* Return: the cursor past the line's end, a new line, the $00 after the text.
* Returns X = the buffer, B = the length, C = 0. Destroys A.
GL_CR:  LBSR    GL_TAIL         ; (X is left just past the text)
        LBSR    CRLF
        CLR     0,X
        IF      DISPLAY_8K
        LDX     LBUF
        ELSE
        LDX     #LONGBUF
        ENDIF
        LDAB    LLEN
        CLC
        RTS

GL_CANCEL:
        BSR     GL_CR
        CLR     0,X             ; the line is dropped
        CLRB
        SEC
        RTS

GL_LEFT:
        BSR     GL_STEP
        BRA     GL_AGAIN

GL_BS:  BSR     GL_STEP
        BCS     GL_AGAIN
        IF      DISPLAY_8K
        LDX     LBUF
        ELSE
        LDX     #LONGBUF
        ENDIF
        LDAB    LPOS
        ABX
GL_CLOSE:
        INCB                    ; close the gap left by the deleted character
        CMPB    LLEN
        BHS     GL_CLOSED
        LDAA    1,X
        STAA    0,X
        INX
        BRA     GL_CLOSE
GL_CLOSED:
        DEC     LLEN
        LBSR    GL_TAIL
        LDAA    #' '
        LBSR    OUTCH           ; blanks the cell the line no longer uses
        INCB
        LBSR    GL_BACK
        BRA     GL_AGAIN

* One cell left within the line; C = 1 when the cursor is at its start.
* Destroys A and B.
GL_STEP:
        LDAB    LPOS
        SEC
        BEQ     GS_DONE
        DEC     LPOS
        LDAA    #CH_BS
        LBSR    OUTCH
        CLC
GS_DONE:
        RTS

* Moves the cursor B cells back. Destroys A and B.
GL_BACK:
        TSTB
        BEQ     GL_B2
        LDAA    #CH_BS
        LBSR    OUTCH
        DECB
        BRA     GL_BACK
GL_B2:  RTS

* Prints the line from the cursor to its end. Returns B = the number printed,
* X just past the line's last character. Destroys A.
GL_TAIL:
        IF      DISPLAY_8K
        LDX     LBUF
        ELSE
        LDX     #LONGBUF
        ENDIF
        LDAB    LPOS
        ABX
        LDAB    LLEN
        SUBB    LPOS
        PSHB
GL_T1:  TSTB
        BEQ     GL_T2
        LDAA    0,X
        LBSR    OUTCH
        INX
        DECB
        BRA     GL_T1
GL_T2:  PULB
        RTS
