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

inline int step_instruction()
{
    const uint16_t pc = cpu.pc;
    const int opcode = bus_read(pc);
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
            ea = static_cast<uint16_t>(cpu.x + bus_read(next)); // the offset is unsigned
            next = static_cast<uint16_t>(next + 1);
        } else if ((DIRECT_ROWS >> row) & 1) {
            ea = static_cast<uint16_t>(bus_read(next));
            next = static_cast<uint16_t>(next + 1);
        } else {
            ea = word_at(next);
            next = static_cast<uint16_t>(next + 2);
        }
    }
    return OPCODE_HANDLERS[opcode](ea, next);
}
