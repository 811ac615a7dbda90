// The machine's clock: runs a budget of cycles and drives the cursor blink, the
// screen refresh, the status bar and the periodic interrupt; the two resets.
#pragma once

#include <cstdint>

struct SliceCounters {
    int32_t blink_cycles;
    int32_t blink_period;
    int32_t tick_cycles;
    int32_t tick_count;
};

extern SliceCounters slice;

enum : int32_t {
    BLINK_PERIOD = 250000,
    TICK_CYCLES = 3200,
    TICKS_PER_REFRESH = 16,
};

void run_slice(int budget);
void cpu_interrupt(int vector_offset);
void program_reset();
// The processor's part of the power-on reset (machine/machine.h has the whole):
// the program reset, then CC and PC from the reset vector.
void cpu_hard_reset();

// Counters back to their start-up values: all 0 but blink_period, which starts
// at BLINK_PERIOD so that a slice run before any reset does not blink on every
// instruction.
void slice_reset_state();
