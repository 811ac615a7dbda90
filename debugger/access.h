// What memory an instruction will touch, worked out from its bytes and the
// registers before it runs: its operand (the effective address and one or two
// bytes) and the stack it pushes to or pulls from. The breakpoint list uses it
// for data breaks on any address or range (the bus watches only one address),
// and the history to know which bytes to keep before an instruction writes.
#pragma once

struct AccessRange {
    int start;  // 0000-FFFF, -1 when there is none
    int length; // bytes from start, wrapping after FFFF
    bool read, write;
};

struct InstructionAccess {
    AccessRange operand;
    AccessRange stack;
};

// For the instruction at address with the current registers. Read with peek_byte.
InstructionAccess instruction_access(int address);

// True when the range touches start-end (inclusive, end >= start).
bool range_touches(const AccessRange& range, int start, int end);
