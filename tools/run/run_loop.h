// The runner's clock: the emulator's 78 ms tick without the wait, each a run of
// tick_cycles() through the machine's scheduler as the window runs it (a typed
// text goes in there too, with the clock running), cut only where a timed event,
// --cycles or --max-cycles falls inside it (cutting a run and running the rest is
// the same as not cutting it).
//
// Two clocks: executed cycles, what the processor ran, and elapsed cycles, those
// plus the unused rest of every slice that an invalid opcode ended, so that time
// goes on through a runaway as it does in the window.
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
    uint64_t dropped_cycles; // the rest of ticks that an invalid opcode ended
};

extern RunCounters run_counters;

// Looked at after each instruction run once the typed text has gone in, with the
// address it started at; true ends the run there.
extern bool (*after_instruction)(int address);

// Executed cycles since the start of the run, the typing included, and inside a
// run up to the instruction under way.
uint64_t run_total_cycles();
uint64_t run_total_instructions();
// Elapsed cycles: what --press, --panic, --cycles and --max-cycles count.
uint64_t run_elapsed_cycles();

// Runs the machine as the options say; RUN_DONE or RUN_MAX_CYCLES.
int run_machine(const RunOptions& options);
