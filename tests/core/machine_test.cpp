// The machine as a whole: one reset for every record, and records that can be
// copied away and put back.
#include <gtest/gtest.h>

#include <type_traits>

#include "cpu/cpu.h"
#include "cpu/run_slice.h"
#include "machine/display.h"
#include "machine/firmware.h"
#include "machine/frame_buffer.h"
#include "machine/key_queue.h"
#include "machine/keyboard.h"
#include "machine/keysim.h"
#include "machine/memory.h"
#include "machine/printer.h"
#include "machine/tape.h"
#include "tests/core/clean_machine.h"

namespace {

// Records a saved state copies byte for byte (the tape and the typed text hold
// their bytes in vectors and strings, plain data too).
static_assert(std::is_trivially_copyable_v<Cpu6800>);
static_assert(std::is_trivially_copyable_v<SliceCounters>);
static_assert(std::is_trivially_copyable_v<MachineMemory>);
static_assert(std::is_trivially_copyable_v<TextDisplay>);
static_assert(std::is_trivially_copyable_v<FrameBuffer>);
static_assert(std::is_trivially_copyable_v<KeyTable>);
static_assert(std::is_trivially_copyable_v<KeyQueue>);
static_assert(std::is_trivially_copyable_v<PrinterPort>);
static_assert(std::is_trivially_copyable_v<MachineConfiguration>);

// The records are globals that outlive a test, so the machine is reset both before each test and
// after it: the values written below must not reach whichever test runs next.
class Machine : public ::testing::Test {
  protected:
    void SetUp() override { start_clean_machine(); }
    void TearDown() override { start_clean_machine(); }
};

// Gives fields across the records a value that differs from their start value, resets once, then
// checks them. A record left out of the reset would keep its planted value and fail its line.
TEST_F(Machine, ResetStateReturnsEveryRecordToItsStart)
{
    // Both options start at 0 because the reset puts them back to 1; starting from 1 would prove
    // nothing.
    machine_configuration = MachineConfiguration{0, 0};
    // Fills the key table, so the empty entry expected for 'A' further down shows that the reset
    // cleared it. It comes before the planted values so that it cannot disturb them.
    hard_reset();
    cpu.a = 0x12;
    slice.tick_count = 5;
    memory.ram[0x1234] = 0x56;
    memory.watch_address = 0x2000;
    text_display.cursor = 77;
    frame_buffer.pixels[100] = 0x123456;
    key_queue.count = 3;
    tape.position = 40;
    printer.line_open = true;
    load_text_bytes("RUN");
    key_simulation.state = SIM_TYPING;

    machine_reset_state();

    EXPECT_EQ(machine_configuration.ram_option, 1);
    EXPECT_EQ(machine_configuration.basic_option, 1);
    EXPECT_EQ(cpu.a, 0);
    EXPECT_EQ(slice.tick_count, 0);
    EXPECT_EQ(slice.blink_period, BLINK_PERIOD);
    EXPECT_EQ(memory.ram[0x1234], 0);
    EXPECT_EQ(memory.watch_address, 0);
    EXPECT_EQ(memory.basic, 1);
    EXPECT_EQ(memory.ram_limit, RAM_LIMIT_32K);
    EXPECT_EQ(text_display.cursor, 0);
    EXPECT_EQ(frame_buffer.pixels[100], 0u);
    EXPECT_EQ(key_table.codes['A'][0], 0); // empty until a hard reset builds it
    EXPECT_EQ(key_queue.count, 0);
    EXPECT_EQ(tape.position, 0);
    EXPECT_FALSE(printer.line_open);
    EXPECT_EQ(key_simulation.state, SIM_IDLE);
    EXPECT_TRUE(key_simulation.text.empty());
}

TEST_F(Machine, RestoredStateRebuildsTheRomBlock)
{
    for (int basic_option : {0, 1}) {
        SCOPED_TRACE(basic_option);
        machine_configuration = MachineConfiguration{1, basic_option};
        configure_machine();
        // The 6800 keeps the high byte of a vector first: bytes 0xF8 and 0x00 read here make
        // 0xF800.
        const int vector = bus_read(0xFFFE) << 8 | bus_read(0xFFFF);
        const MachineMemory saved = memory;
        // Wipes the live record first, so what is read at the end comes from the copy and the
        // restore step, not from leftovers.
        memory_reset_state();
        memory = saved;
        machine_state_restored();
        EXPECT_EQ(bus_read(0xFFFE) << 8 | bus_read(0xFFFF), vector);
        EXPECT_EQ(memory.basic, basic_option);
    }
}

} // namespace
