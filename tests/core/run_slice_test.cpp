// The run slice's budget and counters, the periodic interrupt, and both resets.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "cpu_test_machine.h"
#include "host/message_table.h"
#include "machine/display.h"
#include "machine/machine.h"

namespace {

using namespace cc_bits;

// What the host saw, in order: R refresh, S status bar, P<n> set_paused, W<n> warning.
std::string host_log;
int host_paused;
int blink_cycles_at_refresh;

class RunSlice : public CleanMachine {
  protected:
    static constexpr int HANDLER = 0x0600;

    void SetUp() override
    {
        CleanMachine::SetUp();
        host_log.clear();
        host_paused = 0;
        blink_cycles_at_refresh = -1;
        host_hooks.refresh_display = [] {
            host_log += 'R';
            blink_cycles_at_refresh = slice.blink_cycles;
        };
        host_hooks.update_status_bar = [] { host_log += 'S'; };
        host_hooks.set_paused = [](int p) {
            host_paused = p;
            host_log += "P" + std::to_string(p);
        };
        host_hooks.is_paused = [] { return host_paused; };
        host_hooks.post_warning = [](int m) { host_log += "W" + std::to_string(m); };
        // NOPs from 0x0100 on, a handler that only returns, and I clear.
        for (int a = 0x0100; a < 0x0500; ++a)
            memory.ram[a] = 0x01;
        poke(HANDLER, {0x3B});
        set_vector(0xFFF8, HANDLER);
        cpu.pc = 0x0100;
        cpu.s = 0x7000;
        cpu.cc = 0xC0;
    }
};

TEST_F(RunSlice, BudgetOfZeroOrLessRunsNothing)
{
    for (int budget : {0, -1, -78000}) {
        run_slice(budget);
        EXPECT_EQ(cpu.pc, 0x0100);
        EXPECT_EQ(slice.tick_cycles, 0);
        EXPECT_EQ(slice.blink_cycles, 0);
    }
}

TEST_F(RunSlice, BudgetCountsWholeInstructions)
{
    struct Case {
        int budget;
        int instructions; // of two cycles each
    };
    for (Case c : {Case{1, 1}, Case{2, 1}, Case{3, 2}, Case{10, 5}, Case{11, 6}}) {
        SCOPED_TRACE(c.budget);
        cpu.pc = 0x0100;
        slice_reset_state();
        run_slice(c.budget);
        EXPECT_EQ(cpu.pc, 0x0100 + c.instructions);
        EXPECT_EQ(slice.tick_cycles, 2 * c.instructions);
        EXPECT_EQ(slice.blink_cycles, 2 * c.instructions);
    }
}

TEST_F(RunSlice, SubPeriodEndsOnlyPastItsLength)
{
    slice.tick_cycles = 3198;
    run_slice(1);
    EXPECT_EQ(slice.tick_cycles, 3200);
    EXPECT_EQ(slice.tick_count, 0);
    run_slice(1);
    EXPECT_EQ(slice.tick_cycles, 2);
    EXPECT_EQ(slice.tick_count, 1);
    EXPECT_EQ(host_log, "");
}

TEST_F(RunSlice, BlinkPeriodIsAlsoStrict)
{
    slice.blink_cycles = BLINK_PERIOD - 2;
    run_slice(1);
    EXPECT_EQ(slice.blink_cycles, BLINK_PERIOD);
    run_slice(1);
    EXPECT_EQ(slice.blink_cycles, 2);
}

TEST_F(RunSlice, SixteenthSubPeriodRefreshesThenTakesTheInterrupt)
{
    slice.tick_count = 15;
    slice.tick_cycles = 3199;
    run_slice(1); // a single step can complete a sub-period
    EXPECT_EQ(host_log, "RS");
    EXPECT_EQ(slice.tick_count, 0);
    EXPECT_EQ(slice.tick_cycles, 1);
    EXPECT_EQ(cpu.pc, HANDLER);
    EXPECT_EQ(cpu.cc, 0xC0 | I);
    EXPECT_EQ(cpu.s, 0x7000 - 7);
    EXPECT_EQ(read_word(cpu.s + 6), 0x0101); // the interrupted program's next instruction
    run_slice(1);                            // the next instruction is the handler's RTI
    EXPECT_EQ(cpu.pc, 0x0101);
    EXPECT_EQ(cpu.cc, 0xC0);
    EXPECT_EQ(cpu.s, 0x7000);
}

TEST_F(RunSlice, BlinkComesBeforeTheRefreshOnTheSameInstruction)
{
    slice.blink_cycles = BLINK_PERIOD - 1;
    slice.tick_count = 15;
    slice.tick_cycles = 3199;
    run_slice(1);
    EXPECT_EQ(host_log, "RS");
    EXPECT_EQ(blink_cycles_at_refresh, 1); // already past its period when the refresh came
}

TEST_F(RunSlice, InterruptWhileIIsSetIsLostNotPending)
{
    cpu.cc = 0xC0 | I;
    poke(0x0101, {0x0E}); // NOP, CLI, then NOPs
    slice.tick_count = 15;
    slice.tick_cycles = 3199;
    run_slice(1);
    EXPECT_EQ(host_log, "RS");
    EXPECT_EQ(cpu.pc, 0x0101);
    EXPECT_EQ(cpu.s, 0x7000);
    run_slice(100);
    EXPECT_GE(cpu.pc, 0x0102);
    EXPECT_LT(cpu.pc, 0x0500);
    EXPECT_EQ(cpu.s, 0x7000);
}

TEST_F(RunSlice, OneSliceAtTheDefaultSpeedTakesTheInterruptOnceOrTwice)
{
    int entries = 0;
    poke(0x0100, {0x20, 0xFE}); // BRA to itself
    for (int i = 0; i < 2; ++i) {
        host_log.clear();
        run_slice(78 * machine_configuration.speed_khz);
        entries = static_cast<int>(std::count(host_log.begin(), host_log.end(), 'R'));
        EXPECT_GE(entries, 1);
        EXPECT_LE(entries, 2);
        EXPECT_EQ(cpu.s, 0x7000); // every entry returned
    }
}

TEST_F(RunSlice, InvalidOpcodeEndsTheSliceWithNoCycles)
{
    poke(0x0100, {0x02});
    run_slice(78000);
    EXPECT_EQ(cpu.pc, 0x0101);
    EXPECT_EQ(slice.tick_cycles, 0);
    EXPECT_EQ(slice.blink_cycles, 0);
    EXPECT_EQ(host_log, "");
    run_slice(3); // the next slice goes on with the following byte
    EXPECT_EQ(cpu.pc, 0x0103);
}

TEST_F(RunSlice, InvalidOpcodeCanPauseAndWarn)
{
    slice_options.stop_on_invalid_opcode = true;
    poke(0x0104, {0xCD});
    run_slice(78000);
    EXPECT_EQ(host_log, "P1W35");
    EXPECT_EQ(cpu.pc, 0x0105);
    EXPECT_EQ(slice.tick_cycles, 8);
}

// The slice as a plain per-instruction loop, for comparison: every instruction
// adds its cycles to the counters and tests them, in the documented order.
void reference_slice(int budget)
{
    int cycles_run = 0;
    while (cycles_run < budget) {
        const int n = cpu_step();
        if (n < 0) {
            if (slice_options.stop_on_invalid_opcode) {
                set_paused(1);
                post_warning(MESSAGE_INVALID_OPCODE);
            }
            return;
        }
        cycles_run += n;
        slice.blink_cycles += n;
        if (slice.blink_cycles > slice.blink_period) {
            slice.blink_cycles -= slice.blink_period;
            cursor_blink();
        }
        slice.tick_cycles += n;
        if (slice.tick_cycles > TICK_CYCLES) {
            slice.tick_cycles -= TICK_CYCLES;
            if (++slice.tick_count > 15) {
                slice.tick_count = 0;
                refresh_display();
                update_status_bar();
                cpu_interrupt(8);
            }
        }
    }
}

struct Snapshot {
    Cpu6800 cpu;
    SliceCounters slice;
    int blink_phase;
    uint8_t ram[0x8000];
};

Snapshot take_snapshot()
{
    Snapshot s{cpu, slice, text_display.blink_phase, {}};
    std::copy(memory.ram, memory.ram + 0x8000, s.ram);
    return s;
}

// Many slices of awkward lengths over a program of mixed instruction lengths
// whose interrupt handler counts its entries: the slice must end up exactly where
// the per-instruction loop does, with the same refreshes at the same points.
TEST_F(RunSlice, MatchesThePerInstructionLoop)
{
    poke(0x0100, {0x0E,                      // CLI
                  0x86, 0x07,                // loop: LDAA #7
                  0x3D,                      // MUL
                  0xBD, 0x02, 0x00,          // JSR $0200
                  0x19,                      // DAA
                  0x01,                      // NOP: 37 cycles a loop, prime
                  0x20, 0xF6});              // BRA loop
    poke(0x0200, {0x36, 0x32, 0x39});        // PSHA PULA RTS
    poke(HANDLER, {0x7C, 0x00, 0x50, 0x3B}); // INC $0050, RTI
    // The blink period is prime and short, and the loop's 37 cycles are prime too,
    // so that every event lands on every kind of instruction boundary.
    slice.blink_period = 7;

    uint32_t seed = 12345;
    for (int round = 0; round < 3000; ++round) {
        seed = seed * 1103515245u + 12345u;
        int budget = static_cast<int>(seed >> 16) % 9000;
        if (round % 50 == 0) budget = round % 100 == 0 ? 1 : 0;

        const Snapshot before = take_snapshot();
        host_log.clear();
        reference_slice(budget);
        const Snapshot expected = take_snapshot();
        const std::string expected_log = host_log;

        cpu = before.cpu;
        slice = before.slice;
        text_display.blink_phase = before.blink_phase;
        std::copy(before.ram, before.ram + 0x8000, memory.ram);
        host_log.clear();
        run_slice(budget);

        SCOPED_TRACE(testing::Message() << "round " << round << " budget " << budget);
        ASSERT_EQ(host_log, expected_log);
        ASSERT_TRUE(registers_equal(expected.cpu));
        ASSERT_EQ(slice.blink_cycles, expected.slice.blink_cycles);
        ASSERT_EQ(slice.tick_cycles, expected.slice.tick_cycles);
        ASSERT_EQ(slice.tick_count, expected.slice.tick_count);
        ASSERT_EQ(text_display.blink_phase, expected.blink_phase);
        ASSERT_TRUE(std::equal(memory.ram, memory.ram + 0x8000, expected.ram));
    }
    EXPECT_GT(memory.ram[0x0050], 0); // the interrupt was taken along the way
}

// The runner waits for the 8K configuration's two wait loops at once: the slice
// stops at whichever the processor reaches first, between two instructions, and
// passes by neither (a slice that ran on instruction by instruction to watch two
// loops made BASIC 8K many times slower on the host).
TEST_F(RunSlice, UntilStopsAtEitherAddress)
{
    struct Case {
        int stop;
        int other;
        int pc; // where the slice ends
    };
    for (Case c : {Case{0x0105, -1, 0x0105}, Case{0x0140, 0x0103, 0x0103},
                   Case{0x0102, 0x0140, 0x0102}, Case{0x04F0, 0x04F8, 0x0132}}) {
        SCOPED_TRACE(testing::Message() << std::hex << c.stop << " " << c.other);
        cpu.pc = 0x0100;
        slice_reset_state();
        run_slice_until(100, c.stop, c.other); // 50 NOPs when it stops at neither
        EXPECT_EQ(cpu.pc, c.pc);
        EXPECT_EQ(slice_progress.cycles, 2 * (c.pc - 0x0100));
    }
}

class Resets : public RunSlice {};

TEST_F(Resets, ProgramResetTouchesOnlyPcAndTheBlinkCounters)
{
    set_vector(0xFFFC, 0x0123);
    cpu = Cpu6800{1, 2, 3, 0x6FF9, 0x0600, 0xC5}; // inside a handler, with bytes stacked
    slice = SliceCounters{777, 5, 99, 7};
    memory.ram[0x6FFA] = 0x42;
    program_reset();
    expect_registers({1, 2, 3, 0x6FF9, 0x0123, 0xC5});
    EXPECT_EQ(memory.ram[0x6FFA], 0x42);
    EXPECT_EQ(slice.blink_cycles, 0);
    EXPECT_EQ(slice.blink_period, BLINK_PERIOD);
    EXPECT_EQ(slice.tick_cycles, 99);
    EXPECT_EQ(slice.tick_count, 7);
}

TEST_F(Resets, HardResetFollowsTheSettingsAndClearsTheMachine)
{
    struct Case {
        int basic_option, ram_option, was_paused;
        int vector_address; // where the selected block keeps its hard reset vector
    };
    for (Case c : {Case{1, 0, 0, FIRMWARE_BASIC14K_OFFSET + 0x37FE},
                   Case{0, 1, 1, FIRMWARE_MONITOR_OFFSET + 0x7FE}}) {
        SCOPED_TRACE(c.basic_option);
        firmware[c.vector_address] = 0xF8;
        firmware[c.vector_address + 1] = 0x21;
        machine_configuration.basic_option = c.basic_option;
        machine_configuration.ram_option = c.ram_option;
        settings_apply_to_machine();
        host_paused = c.was_paused;
        host_log.clear();
        cpu = Cpu6800{1, 2, 3, 4, 0x0100, 0x2F};
        slice = SliceCounters{777, 5, 99, 7};
        memory.ram[0x1000] = 0x55;
        memory.ram[0xFFFF] = 0x55;
        memory.io[7] = 0x00;

        hard_reset();

        EXPECT_EQ(host_log, "P1SP" + std::to_string(c.was_paused));
        EXPECT_EQ(host_paused, c.was_paused);
        EXPECT_EQ(memory.ram_limit, c.ram_option == 0 ? 0x4000 : 0x8000);
        EXPECT_EQ(memory.basic, c.basic_option);
        EXPECT_EQ(memory.ram[0x1000], 0);
        EXPECT_EQ(memory.ram[0xFFFF], 0);
        for (int i = 0; i < 32; ++i)
            EXPECT_EQ(memory.io[i], 0xFF);
        expect_registers({1, 2, 3, 4, 0xF821, 0xD0});
        EXPECT_EQ(slice.blink_cycles, 0);
        EXPECT_EQ(slice.blink_period, BLINK_PERIOD);
        EXPECT_EQ(slice.tick_cycles, 99);
        EXPECT_EQ(slice.tick_count, 7);
    }
}

} // namespace
