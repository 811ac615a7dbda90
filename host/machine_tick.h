// The main window's clock, as the machine sees it. Each 78 ms tick of emulated
// time runs tick_cycles() through the scheduler (machine/scheduler.h), in which
// the keys held and a text being typed go in; while paused, nothing but a refresh.
//
// The window wakes every PIECE_TIMER_MILLISECONDS and machine_pace runs the tick
// in TICK_PIECES pieces paced by the host clock: each piece runs the cycles due by
// then (the tick's cycles split in four, so every 78 ms runs exactly what one
// whole tick would), and the picture is shown after each piece that changed it. A
// key's echo so reaches the screen within a piece of the key, not after a whole
// 78 ms burst. A host that falls more than a tick behind drops the backlog rather
// than running it in a burst, as a timer drops the ticks it cannot keep.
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

#include "machine/scheduler.h"

enum : int {
    WARP_BUDGET_MICROSECONDS = 60000, // of the 78 ms tick
    TICK_PIECES = 4,
    PIECE_MICROSECONDS = TICK_MILLISECONDS * 1000 / TICK_PIECES, // 19.5 ms
    // A little under a piece, so that a wake-up never comes late for one.
    PIECE_TIMER_MILLISECONDS = 19,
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

// One tick of tick_cycles() at the machine's speed, in one go (in warp, again
// and again within budget_us of host time). held: the debugger is open and runs
// the machine alone, so nothing runs here, typing included.
void machine_tick(bool held);
void machine_tick_within(bool held, int64_t budget_us);

// Where the paced tick stands.
struct Pacing {
    bool started;
    int64_t start_us;       // host time when piece 0 was due
    int64_t pieces;         // pieces run (or dropped) since then
    uint64_t shown_changes; // display_watch.changes when the picture was last shown
    int64_t idle_wakes;     // wake-ups while paused or held
};

extern Pacing pacing;

// One wake-up of the window's clock: the pieces due by now (at most a tick's),
// each followed by the picture if it changed. Paused or held: nothing runs, the
// picture is shown once a tick (or at once when it changed), and the pacing
// starts again afterwards. In warp: machine_tick_within a piece's
// share of the warp budget.
void machine_pace(bool held);

// Not toggled, no key held, warp while typing, the budget above, the steady clock;
// the pacing not started.
void warp_reset_state();
