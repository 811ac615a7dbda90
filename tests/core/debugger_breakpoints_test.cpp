// The breakpoint list (kinds, ranges, conditions, hit counts) as the run tick
// honours it, and the history that steps back.
#include <gtest/gtest.h>

#include "cpu_test_machine.h"
#include "debugger/breakpoints.h"
#include "debugger/history.h"
#include "debugger/stepping.h"
#include "debugger/symbols.h"

namespace {

// Tests the breakpoint list from its text form to the stops it causes, and stepping back through
// the history. Entries are parsed from text and appended to the shared list; go() then starts a
// run and repeats run ticks until one reports a stop. Most tests use one small endless loop whose
// registers, stores and stack accesses are known at each address. The processor, debugger, list,
// history and symbols are all global state, so the fixture resets them before and after each test.
class BreakpointList : public CleanMachine {
  protected:
    void SetUp() override
    {
        CleanMachine::SetUp();
        debugger_reset_state();
        breakpoints_reset_state();
        history_reset_state();
        symbols_reset_state();
        // The history records only while the debugger is open, so the step back tests depend on
        // this.
        debugger.open = true;
        cpu.s = 0x01FF;
        cpu.cc = CC_I;
        // No At address, as in go(), so that only entries of the list can stop a run.
        set_watch_address(-1);
    }
    void TearDown() override
    {
        debugger_reset_state();
        breakpoints_reset_state();
        history_reset_state();
        symbols_reset_state();
        CleanMachine::TearDown();
    }
    // Entries are appended, so the order of the calls gives the index that outcome.entry reports.
    // A failed ASSERT leaves only this helper, and the test carries on without the entry.
    static void add(const char* text)
    {
        Breakpoint entry;
        std::string error;
        ASSERT_TRUE(parse_breakpoint(text, entry, error)) << text << ": " << error;
        breakpoints.entries.push_back(entry);
    }
    static TickOutcome go()
    {
        start_execution(RUN_GO, -1);
        // The loops under test never end by themselves, so the number of ticks is bounded for the
        // entries that are not meant to stop.
        for (int tick = 0; tick < 20; ++tick) {
            const TickOutcome outcome = debugger_run_tick();
            if (outcome.stopped) return outcome;
        }
        // Made up for a run that never stopped; entry is -1 because 0 is the first entry of the
        // list.
        return TickOutcome{false, cpu.pc, STOP_NONE, 0, -1};
    }
};

TEST_F(BreakpointList, EntriesReadAndWriteBackAsText)
{
    add_symbol_text("CURSOR = $00FC\n");
    const struct {
        const char* text;
        const char* formatted;
    } cases[] = {
        {"X C000", "X C000"},
        {"w 0100-01ff", "W 0100-01FF"},
        {"RW CURSOR #3", "RW 00FC #3"},
        {"XRW 2000 A = $41", "XRW 2000 A=$41"},
        {"X c000 [$00FC] <> 0 #2", "X C000 [$00FC]<>0 #2"},
        {"L 120", "L 120"},
        {"L 100-200", "L 100-200"},
    };
    for (const auto& c : cases) {
        Breakpoint entry;
        std::string error;
        ASSERT_TRUE(parse_breakpoint(c.text, entry, error)) << c.text << ": " << error;
        // Only the start is compared, so the formatter may add text after it. Whatever it adds
        // must still parse, since the whole string is read back below.
        EXPECT_EQ(format_breakpoint(entry).substr(0, std::string(c.formatted).size()), c.formatted)
            << c.text;
        Breakpoint again;
        ASSERT_TRUE(parse_breakpoint(format_breakpoint(entry), again, error)) << error;
        EXPECT_EQ(format_breakpoint(again), format_breakpoint(entry));
    }
    // Among these are a missing kind, a missing address, a reversed range, an unknown label, a
    // condition without a value and a hit count of 0.
    const char* const bad[] = {"",          "C000",      "Q C000",    "X",      "X 2000-1000",
                               "X NOLABEL", "X C000 A=", "X C000 #0", "LX 100", "L 70000",
                               "X 12345"};
    for (const char* text : bad) {
        Breakpoint entry;
        std::string error;
        EXPECT_FALSE(parse_breakpoint(text, entry, error)) << text;
    }
}

// 1000 INCA; 1001 STAA $2000,... a loop that counts A up and stores it:
// 1000 INCA; 1001 STAA $2005; 1004 PSHA; 1005 PULA; 1006 LDX $20FE; 1009 BRA 1000
class CountingLoop : public BreakpointList {
  protected:
    void SetUp() override
    {
        BreakpointList::SetUp();
        // The last byte, 0xF5, is -11 and leads from 0x100B back to 0x1000. With S at 0x01FF, PSHA
        // writes that address and PULA reads it again.
        poke(0x1000, {0x4C, 0xB7, 0x20, 0x05, 0x36, 0x32, 0xFE, 0x20, 0xFE, 0x20, 0xF5});
        cpu.pc = 0x1000;
    }
};

TEST_F(CountingLoop, ConditionsAndHitCountsChooseTheStop)
{
    // An X entry stops before its instruction, so pc equals listing_start. A data entry stops
    // after the access, so pc is already at the next instruction: W 2005 stores at 1001 and stops
    // at 1004.
    const struct {
        const char* entry;
        StopReason reason;
        int a, pc, listing_start;
    } cases[] = {
        {"X 1001 #3", STOP_LIST, 3, 0x1001, 0x1001},
        {"X 1001 A=$05", STOP_LIST, 5, 0x1001, 0x1001},
        {"X 1001-1004 A>=2 #3", STOP_LIST, 3, 0x1001, 0x1001}, // 1001, 1004 at A=2, then 1001
        {"W 2000-20FF", STOP_LIST, 1, 0x1004, 0x1001},
        {"W 2005 #4", STOP_LIST, 4, 0x1004, 0x1001},
        {"R 2005", STOP_NONE, 0, 0, 0},                     // stored, never read
        {"R 20FF", STOP_LIST, 1, 0x1009, 0x1006},           // the second byte of LDX
        {"W 01FF", STOP_LIST, 1, 0x1005, 0x1004},           // the push
        {"R 01FF [$2005]=2", STOP_LIST, 2, 0x1006, 0x1005}, // the pull, second time round
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        // Drops the previous row's entry, so the new one is entry 0. RAM is not cleared, but the
        // loop stores to $2005 before the pull that tests it.
        breakpoints_reset_state();
        add(c.entry);
        cpu.pc = 0x1000;
        cpu.a = 0;
        cpu.s = 0x01FF;
        const TickOutcome outcome = go();
        EXPECT_EQ(outcome.reason, c.reason);
        if (c.reason == STOP_NONE) continue;
        EXPECT_EQ(outcome.entry, 0);
        EXPECT_EQ(cpu.a, c.a);
        EXPECT_EQ(cpu.pc, c.pc);
        EXPECT_EQ(outcome.listing_start, c.listing_start);
    }
}

TEST_F(CountingLoop, ADisabledEntryNeverStopsButAnotherDoes)
{
    add("X 1001");
    add("X 1004 A=3");
    breakpoints.entries[0].enabled = false;
    const TickOutcome outcome = go();
    EXPECT_EQ(outcome.entry, 1);
    EXPECT_EQ(cpu.a, 3);
    EXPECT_EQ(breakpoints.entries[0].hits, 0);
    // The passes with A at 1 and 2 fail the condition and do not count as hits.
    EXPECT_EQ(breakpoints.entries[1].hits, 1);
}

TEST_F(CountingLoop, StepBackUndoesAStoreAndAPush)
{
    // Values the loop would not leave here, so a restored byte can be told from a stored one.
    memory.ram[0x2005] = 0x77;
    memory.ram[0x01FF] = 0x66;
    cpu.a = 0x40;
    debugger_step(); // INCA
    debugger_step(); // STAA $2005
    debugger_step(); // PSHA
    ASSERT_EQ(memory.ram[0x2005], 0x41);
    ASSERT_EQ(memory.ram[0x01FF], 0x41);
    ASSERT_EQ(cpu.s, 0x01FE);
    EXPECT_TRUE(debugger_step_back());
    EXPECT_EQ(memory.ram[0x01FF], 0x66);
    EXPECT_EQ(cpu.s, 0x01FF);
    EXPECT_EQ(cpu.pc, 0x1004);
    EXPECT_TRUE(debugger_step_back());
    EXPECT_EQ(memory.ram[0x2005], 0x77);
    EXPECT_EQ(cpu.pc, 0x1001);
    EXPECT_TRUE(debugger_step_back());
    EXPECT_EQ(cpu.a, 0x40);
    EXPECT_EQ(cpu.pc, 0x1000);
    // Three steps were recorded and three undone, so nothing is left to undo.
    EXPECT_FALSE(debugger_step_back());
    // And forward again to the same state.
    debugger_step();
    debugger_step();
    EXPECT_EQ(memory.ram[0x2005], 0x41);
}

TEST_F(CountingLoop, HistoryHoldsTheLast4096AndOnlyWhileOpen)
{
    debugger.open = false;
    for (int i = 0; i < 100; ++i)
        debugger_step();
    EXPECT_EQ(history.count, 0);
    // The state 904 instructions after the start...
    cpu.pc = 0x1000;
    cpu.a = 0;
    cpu.s = 0x01FF;
    for (int i = 0; i < 5000 - HISTORY_LENGTH; ++i)
        debugger_step();
    // 904 is 150 rounds of six instructions and four more, so pc is 0x1006 and A is 151. The
    // debugger is still closed, so this reference run adds nothing to the history.
    const Cpu6800 early = cpu;
    // ... is where 5000 instructions and 4096 steps back lead.
    cpu.pc = 0x1000;
    cpu.a = 0;
    cpu.s = 0x01FF;
    debugger.open = true;
    start_execution(RUN_GO, -1);
    // One tick with its own budget gives exactly 5000 instructions; a run of default ticks would
    // not end on that number.
    EXPECT_EQ(debugger_run_tick(5000).instructions, 5000);
    EXPECT_EQ(history.count, HISTORY_LENGTH);
    EXPECT_EQ(history_entry(HISTORY_LENGTH), nullptr);
    for (int i = 0; i < HISTORY_LENGTH; ++i)
        ASSERT_TRUE(debugger_step_back()) << i;
    EXPECT_FALSE(debugger_step_back());
    EXPECT_EQ(cpu.pc, early.pc);
    EXPECT_EQ(cpu.a, early.a);
    EXPECT_EQ(cpu.s, early.s);
    EXPECT_EQ(cpu.cc, early.cc);
}

} // namespace
