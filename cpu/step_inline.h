// The body of cpu_step, inline so that the run slice's loop executes it without
// a call per instruction; everything else calls cpu_step itself.
#pragma once

#include <array>
#include <cstdint>

#include "cpu/cpu.h"
#include "cpu/cpu_access.h"
#include "cpu/opcode_table.h"
#include "machine/memory.h"

// A handler executes one opcode, given its effective address and the address
// that follows the bytes consumed so far, and returns its cycle count.
using OpcodeHandler = int (*)(uint16_t ea, uint16_t pc);

// The 256-entry dispatch table, one handler per opcode (invalid ones included,
// never reached).
extern const std::array<OpcodeHandler, 256> OPCODE_HANDLERS;

// Rows by the effective address they form, as bit masks over the row number.
constexpr int INDEXED_ROWS = 1 << 0x6 | 1 << 0xA | 1 << 0xE;
constexpr int EXTENDED_ROWS = 1 << 0x7 | 1 << 0xB | 1 << 0xF;
constexpr int DIRECT_ROWS = 1 << 0x9 | 1 << 0xD;
constexpr int ADDRESS_ROWS = INDEXED_ROWS | EXTENDED_ROWS | DIRECT_ROWS;

// The step proper. read_code(address) gives a byte of the instruction stream:
// the opcode and the operand bytes that form the effective address.
template <typename ReadCode> inline int step_from(uint16_t pc, ReadCode read_code)
{
    const int opcode = read_code(pc);
    uint16_t next = static_cast<uint16_t>(pc + 1);
    if (!opcode_valid(opcode)) [[unlikely]] {
        // Nothing but pc changes: no operand bytes are consumed, whatever the row.
        cpu.pc = next;
        return opcode != 0 ? -opcode : -256;
    }

    // Inherent, relative and immediate rows form no address: their handlers read
    // their own operands.
    uint16_t ea = 0;
    const int row = opcode >> 4;
    if ((ADDRESS_ROWS >> row) & 1) {
        if ((INDEXED_ROWS >> row) & 1) {
            ea = static_cast<uint16_t>(cpu.x + read_code(next)); // the offset is unsigned
            next = static_cast<uint16_t>(next + 1);
        } else if ((DIRECT_ROWS >> row) & 1) {
            ea = static_cast<uint16_t>(read_code(next));
            next = static_cast<uint16_t>(next + 1);
        } else {
            const int high = read_code(next);
            ea = static_cast<uint16_t>(high << 8 | read_code(static_cast<uint16_t>(next + 1)));
            next = static_cast<uint16_t>(next + 2);
        }
    }
    return OPCODE_HANDLERS[opcode](ea, next);
}

// The three bytes an instruction can start with, when they are plain RAM or
// ROM and none of them is watched: reading them directly is then the same as
// reading them through bus_read. nullptr otherwise.
inline const uint8_t* plain_code_bytes(uint16_t pc)
{
    // Unsigned, so that a watch below pc wraps to a large distance.
    if (static_cast<unsigned>(memory.watch_address) - pc <= 2u) return nullptr;
    if (pc + 2 < memory.ram_limit) return memory.ram + pc;
    if (pc < 0xC000 || pc > 0xFFFD) return nullptr;
    // The ROM ranges each BASIC shows; the hidden ones read 0 through the bus.
    const bool shown = memory.basic == 1   ? pc >= 0xC800
                       : memory.basic == 0 ? pc <= 0xDFFD || pc >= 0xF800
                                           : false;
    return shown ? memory.rom + (pc - ROM_BASE) : nullptr;
}

// Every other case, through bus_read: out of line, as it is the rare one.
int step_through_bus(uint16_t pc);

inline int step_instruction()
{
    const uint16_t pc = cpu.pc;
    if (const uint8_t* code = plain_code_bytes(pc)) {
        return step_from(pc, [code, pc](uint16_t address) {
            return static_cast<int>(code[static_cast<uint16_t>(address - pc)]);
        });
    }
    return step_through_bus(pc);
}
