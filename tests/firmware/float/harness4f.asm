* The test bench of the floating-point package with 4-byte numbers and every
* function (harness.asm, which this includes): the 4-byte series and
* constants, whether or not BASIC 8K's top file switches them on.

FLOAT_BYTES     EQU     4
FEAT_EXTRA      EQU     1
FEAT_ATN        EQU     1
FEAT_TRIG       EQU     1
FEAT_EXPLOG     EQU     1

        INCLUDE "harness.asm"
