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

// What the machine's configuration decides for the clock. The settings code sets
// it whenever the setting changes, and configure_machine at every hard reset.
struct SliceOptions {
    bool stop_on_invalid_opcode; // pause and warn; otherwise the slice just ends
};

extern SliceOptions slice_options;

// What the last run_slice did, kept up to date while it runs: a device called
// from inside an instruction finds in cycles the cycles executed before that
// instruction, so its moment is known without stepping.
struct SliceProgress {
    int64_t cycles;       // executed by this run_slice
    int64_t instructions; // completed, brought up to date when run_slice returns
    bool invalid_opcode;  // it ended at one; cpu.pc is one past it
    bool break_hit;       // the debugger's break marks ended it early (break_marks)
};

extern SliceProgress slice_progress;

enum : int32_t {
    BLINK_PERIOD = 250000,
    TICK_CYCLES = 3200,
    TICKS_PER_REFRESH = 16,
};

void run_slice(int budget);
// run_slice that also returns early, between two instructions, once pc reaches
// stop_address or other_stop_address (-1: none; the 8K configuration has two
// wait loops, the monitor's and BASIC 8K's). Running the rest of the budget
// afterwards is the same as not having stopped.
void run_slice_until(int budget, int stop_address, int other_stop_address = -1);
void cpu_interrupt(int vector_offset);
void program_reset();
// The processor's part of the power-on reset (machine/machine.h has the whole):
// the program reset, then CC and PC from the reset vector.
void cpu_hard_reset();

// Counters back to their start-up values: all 0 but blink_period, which starts
// at BLINK_PERIOD so that a slice run before any reset does not blink on every
// instruction. The options and the progress back to none.
void slice_reset_state();
