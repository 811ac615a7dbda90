// The run at full speed: the bus's break marks must stop where the run tick,
// testing after every instruction, stops. Every case runs both ways from the same
// start and compares where, why and on which entry each stopped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cpu_test_machine.h"
#include "debugger/breakpoints.h"
#include "debugger/history.h"
#include "debugger/peek.h"
#include "debugger/stepping.h"
#include "debugger/symbols.h"
#include "machine/scheduler.h"

namespace {

BreakTypes boxes;
BreakTypes checked_boxes()
{
    return boxes;
}

struct Stop {
    bool stopped;
    StopReason reason;
    int entry, pc, a, listing_start;
    std::vector<int> hits;
};

std::string describe(const Stop& stop)
{
    char text[128];
    std::snprintf(text, sizeof text, "stopped %d reason %d entry %d pc %04X a %02X listing %04X",
                  stop.stopped, stop.reason, stop.entry, stop.pc, stop.a, stop.listing_start);
    std::string line = text;
    for (int hits : stop.hits)
        line += " hits " + std::to_string(hits);
    return line;
}

struct Case {
    const char* name;
    std::vector<int> code; // at 1000
    int at;                // the At box
    BreakTypes types;
    std::vector<const char*> entries;
    int mode; // RUN_GO or RUN_STEP_OVER
};

class BreakMarksRun : public CleanMachine {
  protected:
    void SetUp() override
    {
        CleanMachine::SetUp();
        reset();
    }
    void TearDown() override
    {
        reset();
        CleanMachine::TearDown();
    }
    static void reset()
    {
        debugger_reset_state();
        breakpoints_reset_state();
        history_reset_state();
        symbols_reset_state();
        debugger.open = true;
        debugger.break_types = checked_boxes;
        set_watch_address(-1);
    }

    // From the same start each time: the code at 1000, the registers, the list.
    static void start(const Case& c)
    {
        reset();
        memory_reset_state();
        for (size_t i = 0; i < c.code.size(); ++i)
            memory.ram[0x1000 + i] = static_cast<uint8_t>(c.code[i]);
        memory.ram[0x2010] = 0x20;
        cpu = Cpu6800{};
        cpu.pc = 0x1000;
        cpu.s = 0x01FF;
        cpu.cc = CC_I;
        slice_reset_state();
        boxes = c.types;
        for (const char* text : c.entries) {
            Breakpoint entry;
            std::string error;
            ASSERT_TRUE(parse_breakpoint(text, entry, error)) << text << ": " << error;
            breakpoints.entries.push_back(entry);
        }
    }

    static Stop result(const TickOutcome& outcome)
    {
        Stop stop{outcome.stopped,
                  outcome.reason,
                  outcome.entry,
                  cpu.pc,
                  cpu.a,
                  outcome.listing_start,
                  {}};
        if (!outcome.stopped) stop = Stop{false, STOP_NONE, -1, 0, 0, 0, {}};
        if (outcome.reason != STOP_LIST) stop.entry = -1;
        for (const Breakpoint& entry : breakpoints.entries)
            stop.hits.push_back(entry.hits);
        return stop;
    }

    // The reference: one instruction at a time, tested after each.
    static Stop by_instruction(const Case& c)
    {
        start(c);
        start_execution(c.mode, c.at);
        TickOutcome outcome{};
        for (int tick = 0; tick < 20 && !outcome.stopped; ++tick)
            outcome = debugger_run_tick();
        return result(outcome);
    }

    // The same amount of machine time through the marks, in ticks of a few
    // thousand cycles so that ticks end between the breaks too.
    static Stop by_marks(const Case& c, int64_t tick_cycles)
    {
        start(c);
        debugger.record_history = false;
        start_execution(c.mode, c.at);
        TickOutcome outcome{};
        int64_t cycles = 0;
        while (!outcome.stopped && cycles < 20 * 5000 * 2) {
            outcome = debugger_run_cycles(tick_cycles);
            cycles += tick_cycles;
        }
        return result(outcome);
    }
};

// 1000 INCA; 1001 STAA $2005; 1004 PSHA; 1005 PULA; 1006 LDX $20FE; 1009 BRA 1000
const std::vector<int> COUNTING_LOOP = {0x4C, 0xB7, 0x20, 0x05, 0x36, 0x32,
                                        0xFE, 0x20, 0xFE, 0x20, 0xF5};
// 1000 JSR 1100 (then NOP, BRA 1000) ...; 1100 INCA; 1101 STAA $2010; 1104 RTS
std::vector<int> calling_loop()
{
    std::vector<int> code(0x106, 0x01);
    const int head[] = {0xBD, 0x11, 0x00, 0x01, 0x20, 0xFA};
    const int sub[] = {0x4C, 0xB7, 0x20, 0x10, 0x39};
    for (int i = 0; i < 6; ++i)
        code[i] = head[i];
    for (int i = 0; i < 5; ++i)
        code[0x100 + i] = sub[i];
    return code;
}

TEST_F(BreakMarksRun, StopsWhereTheInstructionByInstructionRunStops)
{
    const BreakTypes none{false, false, false};
    const Case cases[] = {
        {"execution entry", COUNTING_LOOP, -1, none, {"X 1001 #3"}, RUN_GO},
        {"condition", COUNTING_LOOP, -1, none, {"X 1001 A=$05"}, RUN_GO},
        {"range, condition, count", COUNTING_LOOP, -1, none, {"X 1001-1004 A>=2 #3"}, RUN_GO},
        {"write range", COUNTING_LOOP, -1, none, {"W 2000-20FF"}, RUN_GO},
        {"write count", COUNTING_LOOP, -1, none, {"W 2005 #4"}, RUN_GO},
        {"never read", COUNTING_LOOP, -1, none, {"R 2005"}, RUN_GO},
        {"word's second byte", COUNTING_LOOP, -1, none, {"R 20FF"}, RUN_GO},
        {"push", COUNTING_LOOP, -1, none, {"W 01FF"}, RUN_GO},
        {"pull with condition", COUNTING_LOOP, -1, none, {"R 01FF [$2005]=2"}, RUN_GO},
        {"code is no data", COUNTING_LOOP, -1, none, {"R 1000-100A"}, RUN_GO},
        {"a condition never met, then another",
         COUNTING_LOOP,
         -1,
         none,
         {"X 1001 A=$99", "X 1004 A=3"},
         RUN_GO},
        {"two on one instruction", COUNTING_LOOP, -1, none, {"W 2005 #2", "X 1004 #3"}, RUN_GO},
        {"At: execution", COUNTING_LOOP, 0x1005, {true, false, false}, {}, RUN_GO},
        {"At: execution at PC runs first", COUNTING_LOOP, 0x1000, {true, false, false}, {}, RUN_GO},
        {"At: write", COUNTING_LOOP, 0x2005, {false, false, true}, {}, RUN_GO},
        {"At: read of the opcode", COUNTING_LOOP, 0x1004, {false, true, false}, {}, RUN_GO},
        {"At: read unchecked", COUNTING_LOOP, 0x2005, {false, true, false}, {}, RUN_GO},
        {"At: box unchecked, entry", COUNTING_LOOP, 0x2005, none, {"X 1005 A=7"}, RUN_GO},
        {"At: data dropped at PC",
         COUNTING_LOOP,
         0x1004,
         {false, false, true},
         {"W 01FF #2"},
         RUN_GO},
        {"step over", calling_loop(), -1, none, {}, RUN_STEP_OVER},
        {"step over meets a break", calling_loop(), -1, none, {"W 2010"}, RUN_STEP_OVER},
        {"step over, At on the return",
         calling_loop(),
         0x1003,
         {true, false, false},
         {},
         RUN_STEP_OVER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Stop reference = by_instruction(c);
        for (int64_t tick : {3000, 51200, 1000000}) {
            const Stop marks = by_marks(c, tick);
            EXPECT_EQ(describe(marks), describe(reference)) << "ticks of " << tick << " cycles";
        }
    }
}

TEST_F(BreakMarksRun, MarksLeaveTheMapAsItWasAndPassTheInstructionTheRunStartsOn)
{
    // The instruction at PC is on an execution breakpoint: the run leaves it.
    const Case c{"", COUNTING_LOOP, -1, {false, false, false}, {"X 1000", "W 2005"}, RUN_GO};
    start(c);
    debugger.record_history = false;
    start_execution(RUN_GO, -1);
    const MemoryPages before = memory_pages;
    TickOutcome outcome = debugger_run_cycles(100000);
    ASSERT_TRUE(outcome.stopped);
    EXPECT_EQ(outcome.entry, 1); // the store, not the first instruction
    EXPECT_EQ(cpu.pc, 0x1004);
    start_execution(RUN_GO, -1);
    outcome = debugger_run_cycles(100000);
    ASSERT_TRUE(outcome.stopped);
    EXPECT_EQ(outcome.entry, 0);
    EXPECT_EQ(cpu.pc, 0x1000);
    EXPECT_FALSE(break_marks.armed);
    for (int page = 0; page < PAGE_COUNT; ++page) {
        EXPECT_EQ(memory_pages.read[page], before.read[page]) << page;
        EXPECT_EQ(memory_pages.write[page], before.write[page]) << page;
    }
}

TEST_F(BreakMarksRun, ARunWithoutAStopUsesTheWholeTickAtTheMachinesSpeed)
{
    const Case c{"", COUNTING_LOOP, -1, {false, false, false}, {"X 4000", "R 3000"}, RUN_GO};
    start(c);
    debugger.record_history = false;
    start_execution(RUN_GO, -1);
    const uint64_t clock = machine_clock_cycles();
    const TickOutcome outcome = debugger_run_cycles(78000);
    EXPECT_FALSE(outcome.stopped);
    EXPECT_TRUE(debugger.running);
    EXPECT_GE(machine_clock_cycles() - clock, 78000u);
    EXPECT_LT(machine_clock_cycles() - clock, 78000u + 16);
    // The same with the history recording, which keeps the last instructions.
    debugger.record_history = true;
    debugger_run_cycles(78000);
    EXPECT_EQ(history.count, HISTORY_LENGTH);
}

} // namespace

namespace {

// The debugger's own looks at memory while a run is being tested (a condition,
// the BASIC line) are no accesses of the program: they never count as a hit.
TEST_F(BreakMarksRun, PeeksDuringATestedRunAreNoHits)
{
    const Case c{"", COUNTING_LOOP, 0x20FE, {false, true, false}, {"R 2005"}, RUN_GO};
    start(c);
    debugger.record_history = false;
    start_execution(RUN_GO, 0x20FE);
    break_marks_clear();
    break_mark(MARK_READ, 0x2005, 0x2005);
    break_marks_arm(true);
    break_marks_clear_hit();
    EXPECT_EQ(peek_byte(0x2005), memory.ram[0x2005]);
    EXPECT_EQ(peek_byte(0x20FE), memory.ram[0x20FE]);
    EXPECT_FALSE(break_marks.hit);
    EXPECT_EQ(break_marks.touch_count, 0);
    break_marks_arm(false);
    break_marks_clear();
}

} // namespace
