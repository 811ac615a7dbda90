// The runner's clock: the emulator's 78 ms tick without the wait. While text is
// typed, a tick is ten keyboard simulation steps; otherwise it is a slice of
// 78 x speed cycles, run through run_slice one instruction at a time so that the
// runner can count cycles and instructions exactly, fire the timed events and see
// when the firmware sits idle in its wait-for-key loop.
#pragma once

#include <cstdint>

#include "tools/run/options.h"

enum : int {
    RUN_DONE = 0,
    RUN_MAX_CYCLES = 3,
};

// A whole refresh period (16 x 3200 cycles) spent waiting for a key is "idle".
constexpr uint64_t IDLE_CYCLES = 51200;

struct RunCounters {
    uint64_t loop_cycles; // cycles run by the slices
    uint64_t loop_instructions;
    uint64_t dropped_cycles; // the rest of slices that an invalid opcode ended
};

extern RunCounters run_counters;

// Looked at after each instruction that the slices run (not those run inside the
// typing steps), with the address it started at; true ends the run there.
extern bool (*after_instruction)(int address);

// Cycles since the start of the run, the typing steps included.
uint64_t run_total_cycles();
uint64_t run_total_instructions();
// The run's length as --max-cycles bounds it: the cycles run plus the unused rest
// of every slice that an invalid opcode ended early.
uint64_t run_elapsed_cycles();

// Runs the machine as the options say; RUN_DONE or RUN_MAX_CYCLES.
int run_machine(const RunOptions& options);
