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

// Constant, so that the processor's loop knows each opcode's cycles when it
// is compiled. Row = high nibble, column = low nibble. Three cells break the regular cycle
// pattern: JMP extended (7E) takes 4, LDS and STS extended (BE, BF) take 6.
inline constexpr OpcodeInfo OPCODE_TABLE[256] = {
    {"????", MODE_INVALID, 0},     // 00
    {"NOP", MODE_INHERENT, 2},     // 01
    {"????", MODE_INVALID, 0},     // 02
    {"????", MODE_INVALID, 0},     // 03
    {"LSRD", MODE_INHERENT, 3},    // 04
    {"ASLD", MODE_INHERENT, 3},    // 05
    {"TAP", MODE_INHERENT, 2},     // 06
    {"TPA", MODE_INHERENT, 2},     // 07
    {"INX", MODE_INHERENT, 3},     // 08
    {"DEX", MODE_INHERENT, 3},     // 09
    {"CLV", MODE_INHERENT, 2},     // 0A
    {"SEV", MODE_INHERENT, 2},     // 0B
    {"CLC", MODE_INHERENT, 2},     // 0C
    {"SEC", MODE_INHERENT, 2},     // 0D
    {"CLI", MODE_INHERENT, 2},     // 0E
    {"SEI", MODE_INHERENT, 2},     // 0F
    {"SBA", MODE_INHERENT, 2},     // 10
    {"CBA", MODE_INHERENT, 2},     // 11
    {"????", MODE_INVALID, 0},     // 12
    {"????", MODE_INVALID, 0},     // 13
    {"????", MODE_INVALID, 0},     // 14
    {"????", MODE_INVALID, 0},     // 15
    {"TAB", MODE_INHERENT, 2},     // 16
    {"TBA", MODE_INHERENT, 2},     // 17
    {"????", MODE_INVALID, 0},     // 18
    {"DAA", MODE_INHERENT, 2},     // 19
    {"????", MODE_INVALID, 0},     // 1A
    {"ABA", MODE_INHERENT, 2},     // 1B
    {"????", MODE_INVALID, 0},     // 1C
    {"????", MODE_INVALID, 0},     // 1D
    {"????", MODE_INVALID, 0},     // 1E
    {"????", MODE_INVALID, 0},     // 1F
    {"BRA", MODE_RELATIVE, 3},     // 20
    {"BRN", MODE_RELATIVE, 3},     // 21
    {"BHI", MODE_RELATIVE, 3},     // 22
    {"BLS", MODE_RELATIVE, 3},     // 23
    {"BCC", MODE_RELATIVE, 3},     // 24
    {"BCS", MODE_RELATIVE, 3},     // 25
    {"BNE", MODE_RELATIVE, 3},     // 26
    {"BEQ", MODE_RELATIVE, 3},     // 27
    {"BVC", MODE_RELATIVE, 3},     // 28
    {"BVS", MODE_RELATIVE, 3},     // 29
    {"BPL", MODE_RELATIVE, 3},     // 2A
    {"BMI", MODE_RELATIVE, 3},     // 2B
    {"BGE", MODE_RELATIVE, 3},     // 2C
    {"BLT", MODE_RELATIVE, 3},     // 2D
    {"BGT", MODE_RELATIVE, 3},     // 2E
    {"BLE", MODE_RELATIVE, 3},     // 2F
    {"TSX", MODE_INHERENT, 3},     // 30
    {"INS", MODE_INHERENT, 3},     // 31
    {"PULA", MODE_INHERENT, 4},    // 32
    {"PULB", MODE_INHERENT, 4},    // 33
    {"DES", MODE_INHERENT, 3},     // 34
    {"TXS", MODE_INHERENT, 3},     // 35
    {"PSHA", MODE_INHERENT, 3},    // 36
    {"PSHB", MODE_INHERENT, 3},    // 37
    {"PULX", MODE_INHERENT, 5},    // 38
    {"RTS", MODE_INHERENT, 5},     // 39
    {"ABX", MODE_INHERENT, 3},     // 3A
    {"RTI", MODE_INHERENT, 10},    // 3B
    {"PSHX", MODE_INHERENT, 4},    // 3C
    {"MUL", MODE_INHERENT, 10},    // 3D
    {"WAI", MODE_INHERENT, 9},     // 3E
    {"SWI", MODE_INHERENT, 12},    // 3F
    {"NEGA", MODE_INHERENT, 2},    // 40
    {"????", MODE_INVALID, 0},     // 41
    {"????", MODE_INVALID, 0},     // 42
    {"COMA", MODE_INHERENT, 2},    // 43
    {"LSRA", MODE_INHERENT, 2},    // 44
    {"????", MODE_INVALID, 0},     // 45
    {"RORA", MODE_INHERENT, 2},    // 46
    {"ASRA", MODE_INHERENT, 2},    // 47
    {"ASLA", MODE_INHERENT, 2},    // 48
    {"ROLA", MODE_INHERENT, 2},    // 49
    {"DECA", MODE_INHERENT, 2},    // 4A
    {"????", MODE_INVALID, 0},     // 4B
    {"INCA", MODE_INHERENT, 2},    // 4C
    {"TSTA", MODE_INHERENT, 2},    // 4D
    {"????", MODE_INVALID, 0},     // 4E
    {"CLRA", MODE_INHERENT, 2},    // 4F
    {"NEGB", MODE_INHERENT, 2},    // 50
    {"????", MODE_INVALID, 0},     // 51
    {"????", MODE_INVALID, 0},     // 52
    {"COMB", MODE_INHERENT, 2},    // 53
    {"LSRB", MODE_INHERENT, 2},    // 54
    {"????", MODE_INVALID, 0},     // 55
    {"RORB", MODE_INHERENT, 2},    // 56
    {"ASRB", MODE_INHERENT, 2},    // 57
    {"ASLB", MODE_INHERENT, 2},    // 58
    {"ROLB", MODE_INHERENT, 2},    // 59
    {"DECB", MODE_INHERENT, 2},    // 5A
    {"????", MODE_INVALID, 0},     // 5B
    {"INCB", MODE_INHERENT, 2},    // 5C
    {"TSTB", MODE_INHERENT, 2},    // 5D
    {"????", MODE_INVALID, 0},     // 5E
    {"CLRB", MODE_INHERENT, 2},    // 5F
    {"NEG", MODE_INDEXED, 6},      // 60
    {"????", MODE_INVALID, 0},     // 61
    {"????", MODE_INVALID, 0},     // 62
    {"COM", MODE_INDEXED, 6},      // 63
    {"LSR", MODE_INDEXED, 6},      // 64
    {"????", MODE_INVALID, 0},     // 65
    {"ROR", MODE_INDEXED, 6},      // 66
    {"ASR", MODE_INDEXED, 6},      // 67
    {"ASL", MODE_INDEXED, 6},      // 68
    {"ROL", MODE_INDEXED, 6},      // 69
    {"DEC", MODE_INDEXED, 6},      // 6A
    {"????", MODE_INVALID, 0},     // 6B
    {"INC", MODE_INDEXED, 6},      // 6C
    {"TST", MODE_INDEXED, 6},      // 6D
    {"JMP", MODE_INDEXED, 3},      // 6E
    {"CLR", MODE_INDEXED, 6},      // 6F
    {"NEG", MODE_EXTENDED, 6},     // 70
    {"????", MODE_INVALID, 0},     // 71
    {"????", MODE_INVALID, 0},     // 72
    {"COM", MODE_EXTENDED, 6},     // 73
    {"LSR", MODE_EXTENDED, 6},     // 74
    {"????", MODE_INVALID, 0},     // 75
    {"ROR", MODE_EXTENDED, 6},     // 76
    {"ASR", MODE_EXTENDED, 6},     // 77
    {"ASL", MODE_EXTENDED, 6},     // 78
    {"ROL", MODE_EXTENDED, 6},     // 79
    {"DEC", MODE_EXTENDED, 6},     // 7A
    {"????", MODE_INVALID, 0},     // 7B
    {"INC", MODE_EXTENDED, 6},     // 7C
    {"TST", MODE_EXTENDED, 6},     // 7D
    {"JMP", MODE_EXTENDED, 4},     // 7E
    {"CLR", MODE_EXTENDED, 6},     // 7F
    {"SUBA", MODE_IMMEDIATE8, 2},  // 80
    {"CMPA", MODE_IMMEDIATE8, 2},  // 81
    {"SBCA", MODE_IMMEDIATE8, 2},  // 82
    {"SUBD", MODE_IMMEDIATE16, 4}, // 83
    {"ANDA", MODE_IMMEDIATE8, 2},  // 84
    {"BITA", MODE_IMMEDIATE8, 2},  // 85
    {"LDAA", MODE_IMMEDIATE8, 2},  // 86
    {"????", MODE_INVALID, 0},     // 87
    {"EORA", MODE_IMMEDIATE8, 2},  // 88
    {"ADCA", MODE_IMMEDIATE8, 2},  // 89
    {"ORAA", MODE_IMMEDIATE8, 2},  // 8A
    {"ADDA", MODE_IMMEDIATE8, 2},  // 8B
    {"CPX", MODE_IMMEDIATE16, 4},  // 8C
    {"BSR", MODE_RELATIVE, 6},     // 8D
    {"LDS", MODE_IMMEDIATE16, 3},  // 8E
    {"????", MODE_INVALID, 0},     // 8F
    {"SUBA", MODE_DIRECT, 3},      // 90
    {"CMPA", MODE_DIRECT, 3},      // 91
    {"SBCA", MODE_DIRECT, 3},      // 92
    {"SUBD", MODE_DIRECT, 5},      // 93
    {"ANDA", MODE_DIRECT, 3},      // 94
    {"BITA", MODE_DIRECT, 3},      // 95
    {"LDAA", MODE_DIRECT, 3},      // 96
    {"STAA", MODE_DIRECT, 3},      // 97
    {"EORA", MODE_DIRECT, 3},      // 98
    {"ADCA", MODE_DIRECT, 3},      // 99
    {"ORAA", MODE_DIRECT, 3},      // 9A
    {"ADDA", MODE_DIRECT, 3},      // 9B
    {"CPX", MODE_DIRECT, 5},       // 9C
    {"JSR", MODE_DIRECT, 5},       // 9D
    {"LDS", MODE_DIRECT, 4},       // 9E
    {"STS", MODE_DIRECT, 4},       // 9F
    {"SUBA", MODE_INDEXED, 4},     // A0
    {"CMPA", MODE_INDEXED, 4},     // A1
    {"SBCA", MODE_INDEXED, 4},     // A2
    {"SUBD", MODE_INDEXED, 6},     // A3
    {"ANDA", MODE_INDEXED, 4},     // A4
    {"BITA", MODE_INDEXED, 4},     // A5
    {"LDAA", MODE_INDEXED, 4},     // A6
    {"STAA", MODE_INDEXED, 4},     // A7
    {"EORA", MODE_INDEXED, 4},     // A8
    {"ADCA", MODE_INDEXED, 4},     // A9
    {"ORAA", MODE_INDEXED, 4},     // AA
    {"ADDA", MODE_INDEXED, 4},     // AB
    {"CPX", MODE_INDEXED, 6},      // AC
    {"JSR", MODE_INDEXED, 6},      // AD
    {"LDS", MODE_INDEXED, 5},      // AE
    {"STS", MODE_INDEXED, 5},      // AF
    {"SUBA", MODE_EXTENDED, 4},    // B0
    {"CMPA", MODE_EXTENDED, 4},    // B1
    {"SBCA", MODE_EXTENDED, 4},    // B2
    {"SUBD", MODE_EXTENDED, 6},    // B3
    {"ANDA", MODE_EXTENDED, 4},    // B4
    {"BITA", MODE_EXTENDED, 4},    // B5
    {"LDAA", MODE_EXTENDED, 4},    // B6
    {"STAA", MODE_EXTENDED, 4},    // B7
    {"EORA", MODE_EXTENDED, 4},    // B8
    {"ADCA", MODE_EXTENDED, 4},    // B9
    {"ORAA", MODE_EXTENDED, 4},    // BA
    {"ADDA", MODE_EXTENDED, 4},    // BB
    {"CPX", MODE_EXTENDED, 6},     // BC
    {"JSR", MODE_EXTENDED, 6},     // BD
    {"LDS", MODE_EXTENDED, 6},     // BE
    {"STS", MODE_EXTENDED, 6},     // BF
    {"SUBB", MODE_IMMEDIATE8, 2},  // C0
    {"CMPB", MODE_IMMEDIATE8, 2},  // C1
    {"SBCB", MODE_IMMEDIATE8, 2},  // C2
    {"ADDD", MODE_IMMEDIATE16, 4}, // C3
    {"ANDB", MODE_IMMEDIATE8, 2},  // C4
    {"BITB", MODE_IMMEDIATE8, 2},  // C5
    {"LDAB", MODE_IMMEDIATE8, 2},  // C6
    {"????", MODE_INVALID, 0},     // C7
    {"EORB", MODE_IMMEDIATE8, 2},  // C8
    {"ADCB", MODE_IMMEDIATE8, 2},  // C9
    {"ORAB", MODE_IMMEDIATE8, 2},  // CA
    {"ADDB", MODE_IMMEDIATE8, 2},  // CB
    {"LDD", MODE_IMMEDIATE16, 3},  // CC
    {"????", MODE_INVALID, 0},     // CD
    {"LDX", MODE_IMMEDIATE16, 3},  // CE
    {"????", MODE_INVALID, 0},     // CF
    {"SUBB", MODE_DIRECT, 3},      // D0
    {"CMPB", MODE_DIRECT, 3},      // D1
    {"SBCB", MODE_DIRECT, 3},      // D2
    {"ADDD", MODE_DIRECT, 5},      // D3
    {"ANDB", MODE_DIRECT, 3},      // D4
    {"BITB", MODE_DIRECT, 3},      // D5
    {"LDAB", MODE_DIRECT, 3},      // D6
    {"STAB", MODE_DIRECT, 3},      // D7
    {"EORB", MODE_DIRECT, 3},      // D8
    {"ADCB", MODE_DIRECT, 3},      // D9
    {"ORAB", MODE_DIRECT, 3},      // DA
    {"ADDB", MODE_DIRECT, 3},      // DB
    {"LDD", MODE_DIRECT, 4},       // DC
    {"STD", MODE_DIRECT, 4},       // DD
    {"LDX", MODE_DIRECT, 4},       // DE
    {"STX", MODE_DIRECT, 4},       // DF
    {"SUBB", MODE_INDEXED, 4},     // E0
    {"CMPB", MODE_INDEXED, 4},     // E1
    {"SBCB", MODE_INDEXED, 4},     // E2
    {"ADDD", MODE_INDEXED, 6},     // E3
    {"ANDB", MODE_INDEXED, 4},     // E4
    {"BITB", MODE_INDEXED, 4},     // E5
    {"LDAB", MODE_INDEXED, 4},     // E6
    {"STAB", MODE_INDEXED, 4},     // E7
    {"EORB", MODE_INDEXED, 4},     // E8
    {"ADCB", MODE_INDEXED, 4},     // E9
    {"ORAB", MODE_INDEXED, 4},     // EA
    {"ADDB", MODE_INDEXED, 4},     // EB
    {"LDD", MODE_INDEXED, 5},      // EC
    {"STD", MODE_INDEXED, 5},      // ED
    {"LDX", MODE_INDEXED, 5},      // EE
    {"STX", MODE_INDEXED, 5},      // EF
    {"SUBB", MODE_EXTENDED, 4},    // F0
    {"CMPB", MODE_EXTENDED, 4},    // F1
    {"SBCB", MODE_EXTENDED, 4},    // F2
    {"ADDD", MODE_EXTENDED, 6},    // F3
    {"ANDB", MODE_EXTENDED, 4},    // F4
    {"BITB", MODE_EXTENDED, 4},    // F5
    {"LDAB", MODE_EXTENDED, 4},    // F6
    {"STAB", MODE_EXTENDED, 4},    // F7
    {"EORB", MODE_EXTENDED, 4},    // F8
    {"ADCB", MODE_EXTENDED, 4},    // F9
    {"ORAB", MODE_EXTENDED, 4},    // FA
    {"ADDB", MODE_EXTENDED, 4},    // FB
    {"LDD", MODE_EXTENDED, 5},     // FC
    {"STD", MODE_EXTENDED, 5},     // FD
    {"LDX", MODE_EXTENDED, 5},     // FE
    {"STX", MODE_EXTENDED, 5},     // FF
};

inline bool opcode_valid(int opcode)
{
    return OPCODE_TABLE[opcode & 0xFF].mode != MODE_INVALID;
}

// Bytes an instruction occupies, opcode included (1 for an invalid opcode).
int opcode_length(AddressMode mode);
