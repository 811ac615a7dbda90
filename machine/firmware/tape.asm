* Cassette: raw bytes and the tape record (README.md in this folder):
* 40 bytes $00, "TZ", the name, $0D, the 5-byte header block, data blocks of at
* most 128 bytes, an empty block, 40 bytes $00. A block is its length, its bytes
* and a checksum byte that brings the sum of all three to 0 modulo 256; every
* byte goes out as two characters, high half + $30 then low half + $40, so no
* "TZ" marker can appear inside a record.
* On an error C = 1 and A says why: 1 end of tape, 2 damaged record, 3 break.

TAPE_ERR_END        EQU     1
TAPE_ERR_DAMAGED    EQU     2
TAPE_ERR_BREAK      EQU     3

* One raw byte out, A; A, B and X kept. Destroys nothing.
TAPE_PUT:
        PSHA
TP_WAIT:
        LDAA    IO_TAPE_STATUS
        BITA    #$02
        BEQ     TP_WAIT
        PULA
        STAA    IO_TAPE_DATA
        RTS

* One raw byte in, into A; B and X kept. Destroys nothing else.
TAPE_GET:
        LDAA    IO_TAPE_STATUS
        BITA    #$01
        BEQ     TAPE_GET
        LDAA    IO_TAPE_DATA
        RTS

* Writes A as two characters and adds it to TAPE_SUM; A, B and X kept.
* Destroys nothing else.
TAPE_ENC:
        PSHA
        ADDA    TAPE_SUM
        STAA    TAPE_SUM
        PULA
        PSHA
        LSRA
        LSRA
        LSRA
        LSRA
        ADDA    #$30
        BSR     TAPE_PUT
        PULA
        PSHA
        ANDA    #$0F
        ADDA    #$40
        BSR     TAPE_PUT
        PULA
        RTS

* Reads two characters into A and adds the byte to TAPE_SUM; C = 1 when they
* are not a byte's two halves (A then meaningless). B and X kept.
TAPE_DEC:
        PSHB
        BSR     TAPE_GET
        SUBA    #$30
        CMPA    #$0F
        BHI     TD_BAD
        ASLA
        ASLA
        ASLA
        ASLA
        TAB
        BSR     TAPE_GET
        SUBA    #$40
        CMPA    #$0F
        BHI     TD_BAD
        ABA
        TAB
        ADDB    TAPE_SUM
        STAB    TAPE_SUM
        PULB
        CLC
        RTS
TD_BAD: PULB
        SEC
        RTS

* Writes a block: its length B (1-128, or 0 for the block that ends a record),
* the B bytes from X and the checksum; X is left past the bytes. Destroys A,
* B and TAPE_SUM.
TAPE_BLK:
        CLR     TAPE_SUM
        TBA
        BSR     TAPE_ENC
        TSTB
        BEQ     TB_DONE         ; the closing block has no checksum
TB_BYTE:
        LDAA    0,X
        BSR     TAPE_ENC
        INX
        DECB
        BNE     TB_BYTE
        CLRA
        SUBA    TAPE_SUM
        BSR     TAPE_ENC
TB_DONE:
        RTS

* Reads a block into LINBUF: B = its length, 0 for the closing block. C = 1
* when it is damaged: a character that is no half-byte, a length over 128,
* a wrong checksum. Destroys A, X and TAPE_SUM.
TAPE_RBLK:
        CLR     TAPE_SUM
        BSR     TAPE_DEC
        BCS     RB_BAD
        TAB
        BEQ     RB_DONE
        CMPB    #TAPE_BLOCK
        BHI     RB_BAD
        PSHB
        LDX     #LINBUF
RB_BYTE:
        BSR     TAPE_DEC
        BCS     RB_BADP
        STAA    0,X
        INX
        DECB
        BNE     RB_BYTE
        BSR     TAPE_DEC
        PULB
        BCS     RB_BAD
        TST     TAPE_SUM
        BNE     RB_BAD
RB_DONE:
        RTS
RB_BADP:
        PULB
RB_BAD: SEC
        RTS

* The 40 blank bytes around a record. B and X kept; destroys A.
TAPE_LEAD:
        PSHB
        LDAB    #TAPE_LEADER
        CLRA
TL_LOOP:
        LBSR    TAPE_PUT
        DECB
        BNE     TL_LOOP
        PULB
        RTS

* Writes one record: name TNAME, type TTYPE, TLEN bytes from TSTART. Returns
* C = 0; B and X kept. Destroys A, TAPE_SUM and TAPE_LEFT.
TAPE_WRITE:
        PSHX
        PSHB
        BSR     TAPE_LEAD
        LDAA    #'T'
        LBSR    TAPE_PUT
        LDAA    #'Z'
        LBSR    TAPE_PUT
        LDX     #TNAME
        LDAB    #5
TW_NAME:
        LDAA    0,X
        BEQ     TW_NAMED
        INX
        CMPA    #' '
        BEQ     TW_NAME         ; spaces are left out
        LBSR    TAPE_PUT
        DECB
        BNE     TW_NAME
TW_NAMED:
        LDAA    #CH_CR
        LBSR    TAPE_PUT
        LDX     #TTYPE          ; type, start and length follow each other
        LDAB    #5
        BSR     TAPE_BLK
        LDX     TSTART
        LDD     TLEN
        STD     TAPE_LEFT
TW_DATA:
        LDD     TAPE_LEFT
        BEQ     TW_LAST
        SUBD    #TAPE_BLOCK
        BCC     TW_FULL
        LDAB    TAPE_LEFT+1     ; the last, shorter block
        CLR     TAPE_LEFT+1
        BRA     TW_BLOCK
TW_FULL:
        STD     TAPE_LEFT
        LDAB    #TAPE_BLOCK
TW_BLOCK:
        LBSR    TAPE_BLK
        BRA     TW_DATA
TW_LAST:
        CLRB
        LBSR    TAPE_BLK
        BSR     TAPE_LEAD
        PULB
        PULX
        CLC
        RTS

* Reads the tape up to the next record whose name is TNAME (any record when
* TNAME is empty) and through its header: TFOUND, TTYPE, TSTART and TLEN are
* set. Records with other names are passed over. C = 1 with A = the reason when
* the tape ends (a long run of blank bytes), the header is damaged, or Escape is
* pressed. B and X kept. Destroys A, TAPE_SUM, TAPE_ZEROS and LINBUF.
TAPE_FIND:
        PSHX
        PSHB
TF_SEARCH:
        LDX     #0
        STX     TAPE_ZEROS
TF_NEXT:
        LBSR    BRKCHK
        BCS     TF_BREAK
        LBSR    TAPE_GET
TF_LOOK:
        TSTA
        BNE     TF_INK
        LDX     TAPE_ZEROS
        INX
        STX     TAPE_ZEROS
        CPX     #TAPE_END_BLANK
        BEQ     TF_END
        BRA     TF_NEXT
TF_INK: LDX     #0
        STX     TAPE_ZEROS
        CMPA    #'T'
        BNE     TF_NEXT
TF_T:   LBSR    TAPE_GET
        CMPA    #'Z'
        BEQ     TF_MARK
        CMPA    #'T'
        BEQ     TF_T
        BRA     TF_LOOK
TF_MARK:
        LDX     #TFOUND
        LDAB    #6
TF_NAME:
        LBSR    TAPE_GET
        CMPA    #CH_CR
        BEQ     TF_NAMED
        STAA    0,X
        INX
        DECB
        BNE     TF_NAME
        BRA     TF_SEARCH       ; too long for a name: not a record
TF_NAMED:
        CLR     0,X
        LDAA    TNAME
        BEQ     TF_HEADER
        LDX     #TNAME
TF_CMP: LDAA    0,X
        CMPA    TFOUND-TNAME,X
        BNE     TF_SEARCH       ; another record: pass it over
        INX
        TSTA
        BNE     TF_CMP
TF_HEADER:
        LBSR    TAPE_RBLK
        BCS     TF_BAD
        CMPB    #5
        BNE     TF_BAD
        LDAA    LINBUF
        STAA    TTYPE
        LDD     LINBUF+1
        STD     TSTART
        LDD     LINBUF+3
        STD     TLEN
        PULB
        PULX
        CLC
        RTS
TF_BREAK:
        LDAA    #TAPE_ERR_BREAK
        BRA     TF_FAIL
TF_END: LDAA    #TAPE_ERR_END
        BRA     TF_FAIL
TF_BAD: LDAA    #TAPE_ERR_DAMAGED
TF_FAIL:
        PULB
        PULX
        SEC
        RTS

* Reads the data of the record TAPE_FIND stopped at into memory from X. Each
* block is checked in LINBUF before it is stored, so a damaged block never
* reaches memory; the blocks before it have been stored. C = 1 (A = 2) when
* the record is damaged or its length differs from TLEN. B and X kept.
* Destroys A, CON_T0, TAPE_SUM, TAPE_N, TAPE_PTR, TAPE_LEFT and LINBUF.
TAPE_READ:
        PSHX
        PSHB
        STX     TAPE_PTR
        LDD     TLEN
        STD     TAPE_LEFT
TR_BLOCK:
        LBSR    TAPE_RBLK
        BCS     TR_BAD
        TSTB
        BEQ     TR_LAST
        STAB    TAPE_N
        LDD     TAPE_LEFT
        SUBB    TAPE_N
        SBCA    #0
        BCS     TR_BAD          ; more data than the header announced
        STD     TAPE_LEFT
        LDX     #LINBUF         ; the block is sound: store it
        LDAB    TAPE_N
TR_COPY:
        LDAA    0,X
        INX
        STX     CON_T0
        LDX     TAPE_PTR
        STAA    0,X
        INX
        STX     TAPE_PTR
        LDX     CON_T0
        DECB
        BNE     TR_COPY
        BRA     TR_BLOCK
TR_LAST:
        LDD     TAPE_LEFT
        BNE     TR_BAD          ; shorter than announced
        PULB
        PULX
        CLC
        RTS
TR_BAD: LDAA    #TAPE_ERR_DAMAGED
        PULB
        PULX
        SEC
        RTS
