// One tick of the main window's 78 ms clock, as the machine sees it: one run of
// the tick's cycles through the scheduler (machine/scheduler.h), in which the
// keys held and a text being typed go in, or nothing but a refresh while paused.
//
// Warp changes only how much emulated time a tick runs: instead of one tick's
// cycles the tick runs them again and again until a budget of host time is used.
// Everything the machine times (cursor blink, refresh and interrupt, the key
// queue's ages, the tape) is counted in emulated cycles, so it all stays right,
// only sooner. The budget stays well under the tick so that the window still
// handles its events and repaints between two. Warp never runs a machine that is
// paused (the pause, an invalid opcode's stop) or held by the debugger, and an
// invalid opcode ends the tick as it ends a slice.
#pragma once

#include <cstdint>

enum : int {
    WARP_BUDGET_MICROSECONDS = 60000, // of the 78 ms tick
};

// Microseconds of host time from a steady clock.
int64_t warp_steady_clock_us();

struct Warp {
    bool toggled;             // the menu's toggle
    bool key_held;            // the warp key is down
    bool while_typing = true; // a typed text or a paste runs in warp
    int64_t budget_us = WARP_BUDGET_MICROSECONDS;
    int64_t (*clock_us)() = warp_steady_clock_us; // tests give a clock of their own
};

extern Warp warp;

// What the last tick ran, for tests and tools.
struct TickReport {
    int slices;  // runs of the tick's cycles
    bool warped; // warp was running: more than one run could go
};

extern TickReport last_tick;

// Warp is asked for: toggled, its key held, or a text being typed with while_typing on.
bool warp_wanted();
// And the machine may run in it now: not paused, not held (the debugger is open).
bool warp_running(bool held);

// One tick of tick_cycles() at the machine's speed. held: the debugger is open
// and runs the machine alone, so nothing runs here, typing included.
void machine_tick(bool held);

// Not toggled, no key held, warp while typing, the budget above, the steady clock.
void warp_reset_state();
