/*
 * Derives an instruction's size from its addressing mode: opcode plus up to two operand bytes.
 */
#include "cpu/opcode_table.h"

int opcode_length(AddressMode mode)
{
    switch (mode) {
    case MODE_RELATIVE:
    case MODE_IMMEDIATE8:
    case MODE_DIRECT:
    case MODE_INDEXED: return 2;
    case MODE_IMMEDIATE16:
    case MODE_EXTENDED: return 3;
    default: return 1;
    }
}
