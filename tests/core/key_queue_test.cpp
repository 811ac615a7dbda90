// Keys pressed faster than the machine runs: held while a code waits, handed to
// the firmware as it takes each one, never more than a slice late.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "cpu/cpu.h"
#include "cpu/run_slice.h"
#include "host/host_hooks.h"
#include "machine/key_queue.h"
#include "machine/keyboard.h"
#include "machine/memory.h"
#include "tests/core/clean_machine.h"
#include "tests/core/key_routine.h"

namespace {

constexpr int ROUTINE = KEY_ROUTINE_WAIT;
constexpr int TYPED = 0x0300;

class KeyQueueTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        start_clean_machine();
        build_key_table();
        std::memcpy(memory.ram + ROUTINE, KEY_ROUTINE, sizeof KEY_ROUTINE);
        memory.ram[0x0400] = 0x20; // BRA to itself: a program that reads no key
        memory.ram[0x0401] = 0xFE;
        memory.io[io_index(IO_KEY_STATUS)] = 0;
        cpu.pc = ROUTINE;
        cpu.x = TYPED;
        cpu.cc = 0xD0; // no periodic interrupt into the absent firmware
    }
    std::string typed() const
    {
        std::string out;
        for (int a = TYPED; a < cpu.x; ++a)
            out += static_cast<char>(memory.ram[a]);
        return out;
    }
};

TEST_F(KeyQueueTest, KeysTypedBetweenTwoSlicesAllReachTheFirmwareInOrder)
{
    for (char c : std::string("10 PRINT"))
        key_press(static_cast<unsigned char>(c), 0);
    EXPECT_EQ(key_queue.count, 7); // the first went straight to the registers
    run_slice_feeding_keys(78000);
    EXPECT_EQ(typed(), "10 PRINT");
    EXPECT_EQ(key_queue.count, 0);
}

TEST_F(KeyQueueTest, AHeldKeyReplacesAnUnreadCodeAfterOneSlice)
{
    cpu.pc = 0x0400;
    key_press('A', 0);
    key_press('B', 0);
    run_slice_feeding_keys(78000);
    EXPECT_EQ(memory.io[io_index(IO_KEY_DATA)], 'B');
    EXPECT_EQ(key_queue.count, 0);
}

TEST_F(KeyQueueTest, AKeyThatSendsNothingLeavesTheWaitingCodeAlone)
{
    key_press('A', 0);
    key_press(0x10, 1); // Shift itself: no row
    key_press('A', 1);  // Shift + A: no code
    EXPECT_EQ(key_queue.count, 0);
    EXPECT_EQ(memory.io[io_index(IO_KEY_DATA)], 'A');
    EXPECT_EQ(memory.io[io_index(IO_KEY_STATUS)], 0x80);
}

TEST_F(KeyQueueTest, AFullQueueDropsFurtherKeys)
{
    cpu.pc = 0x0400;
    for (int i = 0; i < KEY_QUEUE_SIZE + 5; ++i)
        key_press('K', 0);
    EXPECT_EQ(key_queue.count, KEY_QUEUE_SIZE);
}

} // namespace
