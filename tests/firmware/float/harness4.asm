* The test bench of the floating-point package as BASIC 8K has it: numbers of
* 4 bytes and BASIC 8K's functions (harness.asm, which this includes).

FLOAT_BYTES     EQU     4
FEAT_EXTRA      EQU     0
FEAT_ATN        EQU     0
FEAT_TRIG       EQU     0
FEAT_EXPLOG     EQU     0

        INCLUDE "harness.asm"
