/*
 * Predicts the memory an instruction will use without running it. The opcode's table entry gives
 * the addressing mode and mnemonic, from which the operand range follows, while the stack range
 * depends on the opcode and S. Both come from the current cpu.x and cpu.s, so the answer holds
 * only until those registers or the instruction bytes change. range_touches then tests such a
 * range against a span of addresses.
 */
#include "debugger/access.h"

#include <cstring>

#include "cpu/cpu.h"
#include "cpu/opcode_table.h"
#include "debugger/peek.h"

namespace {

bool named(const char* mnemonic, const char* const* names)
{
    for (; *names != nullptr; ++names)
        if (std::strcmp(mnemonic, *names) == 0) return true;
    return false;
}

const char* const WORD_OPERANDS[] = {"LDX", "LDS", "LDD",  "STX",  "STS",
                                     "STD", "CPX", "SUBD", "ADDD", nullptr};
const char* const STORES[] = {"STAA", "STAB", "STD", "STX", "STS", "CLR", nullptr};
const char* const READ_MODIFY_WRITE[] = {"NEG", "COM", "LSR", "ROR", "ASR",
                                         "ASL", "ROL", "DEC", "INC", nullptr};
const char* const NO_DATA[] = {"JMP", "JSR", nullptr};

AccessRange none()
{
    return AccessRange{-1, 0, false, false};
}

// Masking lets a range begin below 0000: with S at 0003, the seven bytes of SWI start at -3, which
// becomes FFFD, and range_touches wraps the rest round to 0003.
AccessRange stack_range(int lowest, int length, bool write)
{
    return AccessRange{lowest & 0xFFFF, length, !write, write};
}

} // namespace

InstructionAccess instruction_access(int address)
{
    InstructionAccess access{none(), none()};
    const int opcode = peek_byte(address);
    const OpcodeInfo& info = OPCODE_TABLE[opcode];
    const char* mnemonic = info.mnemonic;

    int ea = -1;
    switch (info.mode) {
    case MODE_DIRECT: ea = peek_byte(address + 1); break;
    case MODE_INDEXED: ea = (cpu.x + peek_byte(address + 1)) & 0xFFFF; break;
    case MODE_EXTENDED: ea = peek_word(address + 1); break;
    default: break;
    }
    // JMP and JSR form an address but only move pc to it, so it is no data access; JSR still gets
    // its stack range below.
    if (ea >= 0 && !named(mnemonic, NO_DATA)) {
        const bool store = named(mnemonic, STORES);
        const bool both = named(mnemonic, READ_MODIFY_WRITE);
        // INC gives one byte with both flags set, STD two bytes with only write set, and LDX two
        // bytes with only read set.
        access.operand =
            AccessRange{ea, named(mnemonic, WORD_OPERANDS) ? 2 : 1, !store || both, store || both};
    }

    // S points at the next free byte: pushes fill S and downwards, pulls start at S + 1.
    const int s = cpu.s;
    switch (opcode) {
    case 0x36: // PSHA
    case 0x37: access.stack = stack_range(s, 1, true); break;
    case 0x3C: access.stack = stack_range(s - 1, 2, true); break; // PSHX
    case 0x32:                                                    // PULA
    case 0x33: access.stack = stack_range(s + 1, 1, false); break;
    case 0x38:                                                     // PULX
    case 0x39: access.stack = stack_range(s + 1, 2, false); break; // RTS
    case 0x3B: access.stack = stack_range(s + 1, 7, false); break; // RTI
    case 0x3E:                                                     // WAI
    case 0x3F: access.stack = stack_range(s - 6, 7, true); break;  // SWI
    case 0x8D:                                                     // BSR
    case 0x9D:
    case 0xAD:
    case 0xBD: access.stack = stack_range(s - 1, 2, true); break; // JSR
    default: break;
    }
    return access;
}

bool range_touches(const AccessRange& range, int start, int end)
{
    if (range.start < 0) return false;
    for (int i = 0; i < range.length; ++i) {
        const int a = (range.start + i) & 0xFFFF;
        if (a >= start && a <= end) return true;
    }
    return false;
}
