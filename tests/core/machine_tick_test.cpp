// The main window's tick without its window: one run of the tick's cycles, and
// in warp as many as a budget of host time allows, read from a fake clock so that
// what a tick runs is known exactly; a text being typed goes in inside the runs,
// with the machine's clock going.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "cpu/cpu.h"
#include "cpu/run_slice.h"
#include "host/host_hooks.h"
#include "host/machine_tick.h"
#include "machine/display.h"
#include "machine/keysim.h"
#include "machine/machine.h"
#include "machine/memory.h"
#include "machine/scheduler.h"
#include "tests/core/clean_machine.h"
#include "tests/core/key_routine.h"

namespace {

constexpr int SLICE = 78000;
constexpr int LOOP = 0x0100;  // BRA to itself: runs whatever the budget
constexpr int TYPED = 0x0300; // the key routine stores each code from here on
constexpr int64_t CLOCK_STEP_US = 10000;

int64_t fake_now = 0;
int refreshes = 0;

// Every reading moves the clock on by CLOCK_STEP_US: with the 60 ms budget a
// warped tick runs six slices or rounds.
int64_t fake_clock()
{
    const int64_t now = fake_now;
    fake_now += CLOCK_STEP_US;
    return now;
}

void start_machine()
{
    start_clean_machine();
    warp_reset_state();
    warp.clock_us = fake_clock;
    fake_now = 0;
    refreshes = 0;
    host_hooks.refresh_display = [] { ++refreshes; };
    memory.ram[LOOP] = 0x20;
    memory.ram[LOOP + 1] = 0xFE;
    std::memcpy(memory.ram + KEY_ROUTINE_WAIT, KEY_ROUTINE, sizeof KEY_ROUTINE);
    key_simulation.wait_address = KEY_ROUTINE_WAIT;
    key_simulation.read_address = KEY_ROUTINE_READ;
    cpu.pc = LOOP;
    cpu.x = TYPED;
    cpu.cc = 0xD0; // I set: the periodic interrupt is dropped, not taken into the ROM
}

class MachineTickTest : public ::testing::Test {
  protected:
    void SetUp() override { start_machine(); }
    void TearDown() override
    {
        start_clean_machine();
        warp_reset_state();
    }

    static void type(const std::string& text)
    {
        cpu.pc = KEY_ROUTINE_WAIT;
        load_text_bytes(text);
        key_simulation.state = SIM_TYPING;
    }
    static std::string typed()
    {
        std::string out;
        for (int a = TYPED; a < cpu.x; ++a)
            out += static_cast<char>(memory.ram[a]);
        return out;
    }
};

TEST_F(MachineTickTest, WarpRunsWholeSlicesUntilTheBudgetIsUsed)
{
    struct Case {
        const char* what;
        bool toggled, key_held, paused, held;
        int slices;
    };
    const Case cases[] = {
        {"no warp", false, false, false, false, 1},
        {"toggled", true, false, false, false, 6},
        {"key held", false, true, false, false, 6},
        {"toggled, paused", true, false, true, false, 0},
        {"key held, debugger open", false, true, false, true, 0},
    };
    for (const Case& c : cases) {
        start_machine();
        warp.toggled = c.toggled;
        warp.key_held = c.key_held;
        set_paused(c.paused ? 1 : 0);
        const SliceCounters before = slice;
        machine_tick(c.held);
        EXPECT_EQ(last_tick.slices, c.slices) << c.what;
        EXPECT_EQ(last_tick.warped, c.slices > 1) << c.what;
        if (c.slices == 0) {
            EXPECT_EQ(slice.tick_cycles, before.tick_cycles) << c.what;
            EXPECT_EQ(cpu.pc, LOOP) << c.what;
        }
        // The picture is shown in every tick: by the slices, or by the pause's refresh.
        EXPECT_GE(refreshes, 1) << c.what;
    }
}

TEST_F(MachineTickTest, AWarpedTickIsTheSameAsThatManyPlainTicks)
{
    // Every periodic event is counted in cycles: six slices in one tick leave
    // the machine where six plain ticks leave it.
    for (int tick = 0; tick < 6; ++tick)
        machine_tick(false);
    const Cpu6800 plain_cpu = cpu;
    const SliceCounters plain_slice = slice;

    start_machine();
    warp.toggled = true;
    machine_tick(false);
    ASSERT_EQ(last_tick.slices, 6);
    EXPECT_EQ(std::memcmp(&cpu, &plain_cpu, sizeof cpu), 0);
    EXPECT_EQ(slice.blink_cycles, plain_slice.blink_cycles);
    EXPECT_EQ(slice.tick_cycles, plain_slice.tick_cycles);
    EXPECT_EQ(slice.tick_count, plain_slice.tick_count);
}

TEST_F(MachineTickTest, AnInvalidOpcodeEndsTheWarpedTick)
{
    warp.toggled = true;
    memory.ram[LOOP] = 0x02; // invalid on the 6800
    machine_tick(false);
    EXPECT_EQ(last_tick.slices, 1);

    // With the stop setting the machine is paused, and warp runs nothing more.
    start_machine();
    warp.toggled = true;
    slice_options.stop_on_invalid_opcode = true;
    memory.ram[LOOP] = 0x02;
    machine_tick(false);
    EXPECT_EQ(last_tick.slices, 1);
    EXPECT_EQ(is_paused(), 1);
    machine_tick(false);
    EXPECT_EQ(last_tick.slices, 0);
}

TEST_F(MachineTickTest, TypingKeepsTheMachinesTimeAndRunsInWarpUntilItsTextEnds)
{
    // 300 lines, typed into the key routine.
    std::string text;
    for (int line = 1; line <= 300; ++line)
        text += std::to_string(line * 10) + " PRINT \"LINE " + std::to_string(line) + "\"\r\n";
    std::string expected;
    for (char c : text)
        if (c != '\n') expected += c;

    int plain_ticks = 0;
    for (const bool while_typing : {false, true}) {
        SCOPED_TRACE(while_typing ? "warp while typing" : "no warp");
        start_machine();
        warp.while_typing = while_typing;
        type(text);
        EXPECT_EQ(warp_wanted(), while_typing);
        int ticks = 0;
        while (key_simulation.state != SIM_IDLE && ticks < 100) {
            machine_tick(false);
            ++ticks;
            if (key_simulation.state != SIM_IDLE) {
                EXPECT_EQ(last_tick.slices, while_typing ? 6 : 1);
            }
        }
        // The clock ran through the typing: every cycle went through the slices,
        // which refreshed the screen at their rhythm all along.
        const uint64_t cycles = machine_clock.cycles;
        const uint64_t refresh_period = TICKS_PER_REFRESH * TICK_CYCLES;
        EXPECT_GT(cycles, refresh_period);
        EXPECT_GE(static_cast<uint64_t>(refreshes), cycles / refresh_period - 1);
        EXPECT_LE(key_simulation.cycles_run, cycles);
        EXPECT_GT(key_simulation.cycles_run + 6 * SLICE, cycles);
        if (!while_typing) {
            plain_ticks = ticks;
            // Typing at the machine's own pace: a tick's cycles (and the last
            // instruction's few past them), no more.
            EXPECT_GE(static_cast<uint64_t>(ticks) * (SLICE + 10), cycles);
        } else {
            EXPECT_LE(ticks, (plain_ticks + 5) / 6 + 1);
        }
        // Whole and in order: the routine stored every code the text types.
        while (cpu.pc != KEY_ROUTINE_WAIT)
            cpu_step();
        EXPECT_EQ(typed(), expected);
        // Warp came from the typing alone: it ends with it.
        EXPECT_FALSE(warp_wanted());
    }
}

TEST_F(MachineTickTest, PauseAndTheDebuggerStopTheTyping)
{
    std::string text;
    for (int line = 1; line <= 40; ++line)
        text += std::to_string(line * 10) + " REM\r";
    type(text);
    // The pause stops the machine's time, and the text waits.
    set_paused(1);
    const int index = key_simulation.index;
    machine_tick(false);
    EXPECT_EQ(last_tick.slices, 0);
    EXPECT_EQ(key_simulation.index, index);
    EXPECT_FALSE(warp_running(false));
    set_paused(0);
    // The debugger holds the machine: nothing is typed.
    machine_tick(true);
    EXPECT_EQ(last_tick.slices, 0);
    EXPECT_EQ(key_simulation.index, index);
    EXPECT_TRUE(warp_wanted());
    EXPECT_FALSE(warp_running(true));
    // Free again, the 40 lines go in within a tick.
    machine_tick(false);
    EXPECT_EQ(key_simulation.state, SIM_IDLE);
}

} // namespace

namespace {

int64_t paced_now = 0;
int64_t paced_clock()
{
    return paced_now;
}

// The window's paced clock: a tick's cycles in four pieces, each run when the
// host clock says it is due, so that every 78 ms runs exactly one tick's cycles;
// the picture shown after each piece that changed it; a backlog of more than a
// tick dropped; an invalid opcode dropping the rest of its tick, as it ends a
// slice.
TEST_F(MachineTickTest, PacedPiecesRunATicksCyclesEvery78Milliseconds)
{
    warp.clock_us = paced_clock;
    paced_now = 1000000;
    const auto cycles_after = [](int64_t us) {
        paced_now += us;
        const uint64_t before = machine_clock.cycles;
        machine_pace(false);
        return machine_clock.cycles - before;
    };
    EXPECT_EQ(cycles_after(0), SLICE / 4u); // the first piece at once
    EXPECT_EQ(cycles_after(5000), 0u);      // not yet due
    EXPECT_EQ(cycles_after(14500), SLICE / 4u);
    EXPECT_EQ(cycles_after(19500) + cycles_after(19500), SLICE / 2u);
    // A host late by half a tick catches up; by more than a tick, not beyond one.
    EXPECT_EQ(cycles_after(39000), SLICE / 2u);
    EXPECT_EQ(cycles_after(500000), static_cast<uint64_t>(SLICE));

    // A change of the picture is shown after its piece, not a tick later.
    const int shown = refreshes;
    display_write('A');
    EXPECT_NE(pacing.shown_changes, display_watch.changes);
    cycles_after(19500);
    EXPECT_GT(refreshes, shown);
    EXPECT_EQ(pacing.shown_changes, display_watch.changes);

    // An invalid opcode: the rest of its tick passes with nothing run.
    memory.ram[LOOP] = 0x02;
    cpu.pc = LOOP;
    const int64_t into_tick = pacing.pieces % TICK_PIECES;
    cycles_after(19500);
    memory.ram[LOOP] = 0x20;
    cpu.pc = LOOP;
    uint64_t ran = 0;
    for (int64_t piece = into_tick + 1; piece < TICK_PIECES; ++piece)
        ran += cycles_after(19500);
    EXPECT_EQ(ran, 0u);
    EXPECT_EQ(cycles_after(19500), SLICE / 4u); // the next tick runs again
}

} // namespace
