* The interpreter BASIC 8K is to carry: the shared sources of basic/ and float/
* with BASIC 8K's switches (English messages, the 8K dialect), reaching the
* console through the monitor's entry table. It is assembled at every build, so
* that the switches stay sound, but not packed: it does not fit C000-DFFF yet
* (its end address in the listing tells by how much), and basic8k.asm is still
* the line editor. See the README's BASIC 8K section.

KEYIN_MONITOR       EQU     0
LANG_FR             EQU     0
FEAT_EXTRA          EQU     0
FEAT_ATN            EQU     0
FEAT_INTEGER        EQU     0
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
TAPE_ERR_BREAK      EQU     3

        ORG     $C000
        INCLUDE "basic/basic.asm"
