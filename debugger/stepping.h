// Running the machine under the debugger: Exec in its three modes (Go..., Next
// step, Step over), Stop, step out and run to line. A run goes at the machine's
// speed, a tick of the main window at a time (debugger_speed_tick), with the
// breaks tested on the way; debugger_run_tick, instruction by instruction with
// the tests after each, is the reference the fast run is checked against. Plain
// functions on one record; the window reads the result and refreshes its views.
#pragma once

#include <cstdint>

enum RunMode : int {
    RUN_GO = 1,
    RUN_NEXT_STEP = 2,
    RUN_STEP_OVER = 3,
};

enum : int {
    RUN_TICK_INSTRUCTIONS = 5000, // the reference run's budget
};

// Why a run stopped.
enum StopReason : int {
    STOP_NONE = 0,
    STOP_EXEC = 1,   // PC reached the At address with Exec checked
    STOP_READ = 2,   // the instruction read the At address with Read checked
    STOP_WRITE = 3,  // the instruction wrote the At address with Write checked
    STOP_TARGET = 4, // a step over came back from its call, or run to line arrived
    STOP_RETURN = 5, // step out: the current subroutine returned
    STOP_LIST = 6,   // an entry of the breakpoint list (TickOutcome::entry)
};

// The Exec, Read and Write boxes; read only when a hit is found, so that a
// change made during a run takes effect at once.
struct BreakTypes {
    bool exec, read, write;
};

struct DebuggerState {
    bool open; // the window exists: the history records (record_history)
    int run_mode;
    int step_over_address; // after the JSR/BSR at PC, or -1
    bool running;
    // Where a step over or a run to line stops (-1: nowhere), and the stack level
    // it needs: a step over waits for S to come back to where it was at the call,
    // so that the same return address met in a recursive call does not stop it.
    int stop_address;
    int stop_stack; // -1: any
    // Step out: stops after a return (RTS, RTI) that takes S above this.
    int step_out_stack; // -1: not stepping out
    BreakTypes (*break_types)();
    // The history records while the window is open; without it a run goes at
    // the core's own speed, its breaks tested by the bus's break marks.
    bool record_history;
    // The instruction a run starts at runs before its breaks are tested: a run
    // started on a breakpoint leaves it. -1 once it has run.
    int resume_at;
};

extern DebuggerState debugger;

// Closed, Next step, no run; the break boxes read as unchecked.
void debugger_reset_state();

// The Exec button: mode (RUN_*, or 0 when no radio button is checked: the mode
// stays) and the At box's value. The At value becomes the watched address and
// debug_at_address. Answers true when a run is now going on (the window starts
// its timer), false when one instruction was executed instead.
bool start_execution(int mode, long at_address);

// Stop: the run ends where it is.
void stop_execution();

// One instruction, ending any run.
void debugger_step();

// Step out and run to line: start a run (answers true) that stops when the
// current subroutine returns, or when PC reaches the address.
bool start_step_out();
bool start_run_to(int address);

struct TickOutcome {
    bool stopped;
    int listing_start; // where the PC listing starts after a stop
    StopReason reason;
    int instructions; // executed in this tick
    int entry;        // STOP_LIST: the index of the entry in the breakpoint list
};

// The reference run: at most budget instructions, each followed by the tests.
TickOutcome debugger_run_tick(int budget = RUN_TICK_INSTRUCTIONS);

// A run at the machine's speed, for one tick of the window (its cycles at the
// set speed): the keys typed meanwhile are fed as in a normal run, and every
// break is tested on the way, instruction by instruction while the history
// records (or while stepping out), otherwise by the bus's break marks, which
// stop in the same places. Answers as a tick does.
TickOutcome debugger_run_cycles(int64_t cycles);
// The window's tick: one run of slice_cycles, or in warp as many as the warp's
// budget of host time allows, as the main window's tick does.
TickOutcome debugger_speed_tick(int slice_cycles);

// One instruction as the debugger runs it: run_slice with a budget of one cycle,
// so that the periodic events and the interrupt happen as in a normal run. While
// the window is open it is recorded in the history first.
void execute_one_instruction();

// Step back: undoes the last instruction recorded, ending any run; false when the
// history holds none.
bool debugger_step_back();
