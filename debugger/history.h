// The last instructions run under the debugger, so that a user can step back
// and see how a value came about. Recorded only while the debugger window is
// open (normal running never pays for it): before each instruction, the
// registers, the clock's counters, the I/O page and the RAM bytes it may write
// (its operand, and the stack it or an interrupt after it may push to).
//
// Stepping back restores all of that. What it cannot undo is what left the
// machine: characters drawn on the screen, bytes sent to the printer or the tape.
#pragma once

#include <cstdint>

#include "cpu/cpu.h"
#include "cpu/run_slice.h"

enum : int {
    HISTORY_LENGTH = 4096,
    HISTORY_SAVED_BYTES = 18, // a word operand and 16 bytes of stack
};

struct HistoryEntry {
    Cpu6800 before;
    SliceCounters slice_before;
    uint8_t io_before[32];
    uint16_t addresses[HISTORY_SAVED_BYTES];
    uint8_t values[HISTORY_SAVED_BYTES];
    int saved;
};

struct History {
    HistoryEntry entries[HISTORY_LENGTH]; // a ring
    int next;                             // where the next record goes
    int count;                            // entries held, at most HISTORY_LENGTH
};

extern History history;

void history_reset_state();
// Before the instruction at PC runs.
void history_record();
// Undoes the last recorded instruction; false when there is none.
bool history_step_back();
// The n-th entry back (0: the last one run); nullptr past the count.
const HistoryEntry* history_entry(int back);
