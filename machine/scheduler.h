// The one way the machine runs, for every driver: the window's tick, typing and
// paste, the runner, the bench and the debugger's run all spend their emulated
// time here. A run is a budget of cycles spent through the run slice, so the
// clock (cursor blink, refresh, periodic interrupt) and everything timed in
// cycles go on whatever the machine is doing; inside it the keys held in the key
// queue go to the firmware as it takes them, and a text being typed goes in one
// character each time the firmware stands at its wait loop.
//
// A driver that watches what runs (the debugger's breaks, the runner's trace)
// gives a RunWatch: a stop address is tested by the processor's own loop at no
// cost per instruction; a test after every instruction makes the run go one
// instruction at a time, with the clock and the keys exactly as in a plain run.
#pragma once

#include <cstdint>

enum : int {
    // The window's clock: each tick is this much emulated time, TICK_MILLISECONDS
    // times the speed in kHz cycles.
    TICK_MILLISECONDS = 78,
};

// The cycles of one tick at a speed, and at the machine's configured speed.
int tick_cycles_at(int speed_khz);
int tick_cycles();

struct RunWatch {
    // Called after each instruction with the address it started at; true stops
    // the run there. While set, the run goes one instruction at a time.
    bool (*after_instruction)(void* context, int address) = nullptr;
    // Called before each instruction while after_instruction is set (the
    // debugger's history); may be left empty.
    void (*before_instruction)(void* context) = nullptr;
    void* context = nullptr;
    // The run stops as soon as pc reaches one of these addresses; -1 for none.
    int stop_address = -1;
    int other_stop_address = -1;
    // The run stops at once when the text being typed has all gone in.
    bool stop_when_typed = false;
    // The run stops after chars_per_step characters of the typed text, or after
    // its Return (the keyboard simulation's step).
    bool stop_after_line = false;
};

struct RunResult {
    int64_t cycles; // executed
    int64_t instructions;
    bool invalid_opcode; // a slice ended at one, and with it the run: the rest is dropped
    bool stopped;        // at stop_address, or after_instruction said so
    bool typed;          // stop_when_typed: the text has all gone in
    bool line_typed;     // stop_after_line: a line (or chars_per_step characters) went in
    bool break_marked;   // the debugger's break marks were reached (break_marks.hit)
};

// Totals over every run since the start state, for tools and tests.
struct MachineClock {
    uint64_t cycles;
    uint64_t instructions;
    // Inside a run: the cycles of the current piece already done, and whether a
    // slice is running (slice_progress then holds its cycles so far).
    int64_t piece_done;
    bool in_slice;
    uint64_t at_reset; // machine_clock_cycles() at the last hard reset
};

extern MachineClock machine_clock;

// Executed cycles; inside a run, up to the instruction under way.
uint64_t machine_clock_cycles();

// Runs up to budget cycles of emulated time (a budget of 0 or less runs nothing).
RunResult machine_run(int budget, const RunWatch& watch = RunWatch{});

// Clock totals back to 0.
void scheduler_reset_state();
