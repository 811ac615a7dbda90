// The breakpoint list: any number of breaks, each on execution, reads and/or
// writes of an address or a range, or on the start of a BASIC line, enabled or
// not, with an optional condition and a hit count (stop on every n-th hit).
//
// An entry as text, the form the window's box takes and the extra settings file
// keeps:
//
//   KINDS ADDRESS[-ADDRESS] [CONDITION] [#N]
//
//   KINDS      one or more of X (execution), R (read), W (write); or L for a
//              BASIC line, whose number then stands for the address (decimal)
//   ADDRESS    as the address boxes take it: 1-4 hex digits, or a label
//   CONDITION  see condition.h: A=$41, X>$2000, [$00FC]<>0
//   #N         stop on every N-th hit only (hits that fail the condition do not count)
//
//   "X C000", "W 0100-01FF", "RW CURSOR #3", "X INCH A=$0D", "L 120"
//
// An execution break stops before the instruction at its address, a data break
// after the instruction that touched its range, a line break before the first
// statement of its line runs.
#pragma once

#include <string>
#include <vector>

#include "debugger/condition.h"

enum : int {
    BREAK_ON_EXEC = 1,
    BREAK_ON_READ = 2,
    BREAK_ON_WRITE = 4,
    BREAK_ON_BASIC_LINE = 8,
};

struct Breakpoint {
    int kinds;
    int start, end; // addresses, or the BASIC line number twice
    bool enabled;
    std::string condition_text;
    Condition condition;
    int every; // stop on every n-th hit (1: each)
    int hits;  // hits since the window opened
};

struct BreakpointList {
    std::vector<Breakpoint> entries;
};

extern BreakpointList breakpoints;

void breakpoints_reset_state();

// False with a reason (English, for the runner and the tests; the window shows
// its own message) when the text is not an entry.
bool parse_breakpoint(const std::string& text, Breakpoint& entry, std::string& error);
// The entry as its text, so that format then parse gives it back.
std::string format_breakpoint(const Breakpoint& entry);
// How the list shows it: enabled mark, the text, the hits.
std::string breakpoint_list_line(const Breakpoint& entry);

// True when the list has an enabled data break (the run loop then works out each
// instruction's accesses before running it).
bool breakpoints_watch_data();
// True when the list has an enabled BASIC line break.
bool breakpoints_watch_basic_lines();
// Tests the list after one instruction that started at `started` and touched the
// memory in `access` (which may be null when no data break is enabled): counts the
// hits and answers the index of the entry that stops the run, or -1. basic_line is
// the BASIC line that has just started, or -1.
struct InstructionAccess;
int breakpoints_hit(int started, const InstructionAccess* access, int basic_line);

// The same test for a run at full speed, from what the bus saw: the marked data
// accesses of the instruction (break_marks.touches) instead of the accesses
// worked out before it ran.
struct BusTouch;
int breakpoints_hit_touches(const BusTouch* touches, int count, int basic_line);
// Marks every enabled entry in break_marks: its addresses for execution, reads,
// writes; a BASIC line break marks the writes of the line number.
void breakpoints_mark();

// Every entry's hits back to 0 (the window does it as it opens).
void breakpoints_clear_hits();
