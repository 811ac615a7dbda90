// The 6800 processor's registers and the single-instruction step.
#pragma once

#include <cstdint>

enum : uint8_t {
    CC_C = 0x01,
    CC_V = 0x02,
    CC_Z = 0x04,
    CC_N = 0x08,
    CC_I = 0x10,
    CC_H = 0x20,
};

struct Cpu6800 {
    uint8_t a, b;
    uint16_t x, s, pc;
    uint8_t cc;
};

extern Cpu6800 cpu;

// Executes the instruction at pc; returns its cycles, or a negative value for an
// invalid opcode (minus the opcode, and -256 for opcode 0x00).
int cpu_step();

uint16_t read_word(uint16_t address);
int read_offset(uint16_t address);

// The seven-byte stacking sequence shared by SWI and the interrupt entry, and RTI's.
void push_registers();
void pull_registers();

// Every register to 0, as at program start.
void cpu_reset_state();
