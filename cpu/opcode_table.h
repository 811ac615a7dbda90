// The MC6801 opcode map: mnemonic, addressing mode and cycle count of every
// byte value. The processor's decoder, the disassembler and the assembler all
// read this one table, so the three can never disagree about the instruction set.
#pragma once

#include <cstdint>

enum AddressMode : uint8_t {
    MODE_INVALID,
    MODE_INHERENT,
    MODE_RELATIVE,
    MODE_IMMEDIATE8,
    MODE_IMMEDIATE16,
    MODE_DIRECT,
    MODE_INDEXED,
    MODE_EXTENDED,
};

struct OpcodeInfo {
    const char* mnemonic; // Motorola spelling, capitals; "????" when invalid
    AddressMode mode;
    uint8_t cycles; // 0 for the invalid opcodes
};

extern const OpcodeInfo OPCODE_TABLE[256];

inline bool opcode_valid(int opcode)
{
    return OPCODE_TABLE[opcode & 0xFF].mode != MODE_INVALID;
}

// Bytes an instruction occupies, opcode included (1 for an invalid opcode).
int opcode_length(AddressMode mode);
