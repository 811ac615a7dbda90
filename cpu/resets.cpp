// The maskable interrupt entry and the processor's side of the two resets.
#include "cpu/cpu.h"
#include "cpu/run_slice.h"

namespace {
constexpr uint16_t VECTOR_BASE = 0xFFF0;
constexpr uint16_t PROGRAM_RESET_VECTOR = 0xFFFC;
constexpr uint16_t HARD_RESET_VECTOR = 0xFFFE;
constexpr uint8_t CC_AFTER_HARD_RESET = 0xD0; // bits 7 and 6 and I
} // namespace

void cpu_interrupt(int vector_offset)
{
    // A request while I is set is dropped, not held pending.
    if (cpu.cc & CC_I) return;
    push_registers();
    cpu.cc |= CC_I;
    cpu.pc = read_word(static_cast<uint16_t>(VECTOR_BASE + vector_offset));
}

void program_reset()
{
    slice.blink_cycles = 0;
    slice.blink_period = BLINK_PERIOD;
    cpu.pc = read_word(PROGRAM_RESET_VECTOR);
}

void cpu_hard_reset()
{
    program_reset();
    cpu.cc = CC_AFTER_HARD_RESET;
    cpu.pc = read_word(HARD_RESET_VECTOR);
}
