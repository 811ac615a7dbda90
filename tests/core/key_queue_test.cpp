// Keys pressed faster than the firmware takes them: held while a code waits,
// handed to the firmware as it takes each one, however long it is busy; never
// running on once released (auto-repeats are not queued, and keys behind a code a
// program polls past for too long are dropped).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "cpu/cpu.h"
#include "cpu/run_slice.h"
#include "host/host_hooks.h"
#include "machine/key_queue.h"
#include "machine/keyboard.h"
#include "machine/machine.h"
#include "machine/memory.h"
#include "machine/scheduler.h"
#include "machine/screen_text.h"
#include "tests/core/clean_machine.h"
#include "tests/core/key_routine.h"

namespace {

constexpr int ROUTINE = KEY_ROUTINE_WAIT;
constexpr int TYPED = 0x0300;
constexpr int POLLING = 0x0410; // reads the key status and ignores it, for ever

void run(int cycles)
{
    machine_run(cycles);
}

class KeyQueueTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        start_clean_machine();
        build_key_table();
        std::memcpy(memory.ram + ROUTINE, KEY_ROUTINE, sizeof KEY_ROUTINE);
        memory.ram[0x0400] = 0x20; // BRA to itself: a program that reads no key
        memory.ram[0x0401] = 0xFE;
        const uint8_t polling[] = {0xB6, 0x80, 0x07, 0x20, 0xFB}; // LDAA $8007, BRA back
        std::memcpy(memory.ram + POLLING, polling, sizeof polling);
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
    run(78000);
    EXPECT_EQ(typed(), "10 PRINT");
    EXPECT_EQ(key_queue.count, 0);
}

TEST_F(KeyQueueTest, AKeyPolledPastIsReplacedByTheLastOneOnlyOnceTooOld)
{
    cpu.pc = POLLING; // looks at the key status, never takes the key
    key_press('A', 0);
    key_press('B', 0);
    key_press('C', 0);
    run(78000); // 78 ms of polling: still held
    EXPECT_EQ(memory.io[io_index(IO_KEY_DATA)], 'A');
    EXPECT_EQ(key_queue.count, 2);
    run(78000); // past 100 ms: B is dropped, C takes the register
    EXPECT_EQ(memory.io[io_index(IO_KEY_DATA)], 'C');
    EXPECT_EQ(memory.io[io_index(IO_KEY_STATUS)], 0x80);
    EXPECT_EQ(key_queue.count, 0);
}

TEST_F(KeyQueueTest, KeysTypedWhileTheFirmwareIsBusyAllArrive)
{
    // A program that reads nothing for a second (storing a line, a long
    // computation): the keys do not age, and all of them come once it reads.
    cpu.pc = 0x0400;
    for (char c : std::string("XYZ"))
        key_press(c, 0);
    for (int tick = 0; tick < 13; ++tick)
        run(78000);
    EXPECT_EQ(key_queue.count, 2);
    // About 120 ms of a delay loop, then the key routine.
    const uint8_t delay[] = {0x86, 94,   0x5A, 0x26,         0xFD,          0x4A,
                             0x26, 0xFA, 0x7E, ROUTINE >> 8, ROUTINE & 0xFF};
    std::memcpy(memory.ram + 0x0420, delay, sizeof delay);
    cpu.pc = 0x0420;
    cpu.b = 0;
    run(200000);
    EXPECT_EQ(typed(), "XYZ");
}

TEST_F(KeyQueueTest, AutoRepeatsAreNeverQueued)
{
    cpu.pc = 0x0400;    // a game that is not reading now
    key_press(0x27, 0); // right arrow, the first press
    for (int i = 0; i < 20; ++i)
        key_press(0x27, 0, true);
    EXPECT_EQ(key_queue.count, 0); // the repeats found the register taken: dropped
    EXPECT_EQ(memory.io[io_index(IO_KEY_DATA)], 0x09);
    key_press(0x10, 1, true); // a held Shift repeating leaves the code alone
    EXPECT_EQ(memory.io[io_index(IO_KEY_STATUS)], 0x80);
    key_press('A', 0);
    key_press('B', 0);
    key_press('B', 0, true);
    key_press('B', 0, true);
    EXPECT_EQ(key_queue.count, 2); // A, B: not the repeats
    // Released: once the program reads, the arrow and the two keys, nothing more.
    cpu.pc = ROUTINE;
    run(78000);
    EXPECT_EQ(typed(), "\tAB");
    EXPECT_EQ(key_queue.count, 0);
}

TEST_F(KeyQueueTest, AnInvalidOpcodeEndsTheWholeBudgetWhileKeysAreFed)
{
    memory.ram[0x0400] = 0x01; // NOP NOP, then an invalid opcode
    memory.ram[0x0401] = 0x01;
    memory.ram[0x0402] = 0x02;
    memory.ram[0x0403] = 0x20; // then a loop that would run the rest
    memory.ram[0x0404] = 0xFE;
    // The routine reads one key, then jumps to the invalid opcode.
    memory.ram[ROUTINE + 14] = 0x7E;
    memory.ram[ROUTINE + 15] = 0x04;
    memory.ram[ROUTINE + 16] = 0x00;
    key_press('A', 0);
    key_press('B', 0);
    const RunResult ran = machine_run(78000);
    EXPECT_EQ(typed(), "A");
    EXPECT_EQ(cpu.pc, 0x0403); // stopped one past the invalid opcode
    EXPECT_TRUE(ran.invalid_opcode);
    EXPECT_LT(ran.cycles, KEY_FEED_CYCLES);
    EXPECT_EQ(key_queue.count, 1); // B waits for the next tick
}

TEST_F(KeyQueueTest, NoKeyGoesWhileTheFirmwaresLatchHoldsOne)
{
    // The firmware's latch holds a key a strobe caught: a second one latched
    // would overwrite it, so the next waits for the firmware to take it.
    memory.ram[KEY_LATCH_ADDRESS] = 'L';
    cpu.pc = 0x0400; // busy elsewhere: no age
    key_press('A', 0);
    key_press('B', 0);
    run(300000);
    EXPECT_EQ(key_queue.count, 2);
    memory.ram[KEY_LATCH_ADDRESS] = 0; // taken
    cpu.pc = ROUTINE;
    run(78000);
    EXPECT_EQ(typed(), "AB");

    // A program of its own that keeps a byte there and polls the key status
    // ages the waiting keys all the same: the last one goes after 100 ms.
    memory.ram[KEY_LATCH_ADDRESS] = 0x55;
    cpu.pc = POLLING;
    key_press('C', 0);
    key_press('D', 0);
    run(78000);
    EXPECT_EQ(key_queue.count, 2);
    run(78000);
    EXPECT_EQ(key_queue.count, 0);
    EXPECT_EQ(memory.io[io_index(IO_KEY_DATA)], 'D');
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

// Keys typed while the firmware works on a line (BASIC 14K stores a line of 26
// letters for 150-300 ms, then prints its error and prompt) must all arrive, in
// order: those typed while it is busy wait, without ageing, until it reads the
// keyboard again, and none goes while its one-key latch is full. Each case on
// BASIC 14K, BASIC 8K and the monitor: a key a tick, all in one tick, a key every
// 30 ms and every 20 ms of the machine's time.
TEST(KeyQueueWithTheFirmware, EveryKeyTypedArrivesOnceInOrder)
{
    enum Firmware { BASIC14K, BASIC8K, MONITOR };
    struct Pace {
        const char* name;
        int cycles_between; // 0: every key of the line at once, then one tick
    };
    const Pace paces[] = {
        {"one key a tick", 78000}, {"all in one tick", 0}, {"30 ms", 30000}, {"20 ms", 20000}};
    const auto type = [](const std::string& text, const Pace& pace) {
        for (char c : text) {
            key_press(static_cast<unsigned char>(c), 0);
            if (pace.cycles_between > 0) machine_run(pace.cycles_between);
        }
        if (pace.cycles_between == 0) machine_run(78000);
    };
    const auto settle = [] {
        for (int tick = 0; tick < 40; ++tick)
            machine_run(78000);
    };
    const auto shown = [] {
        std::vector<std::string> rows = screen_text();
        for (std::string& r : rows)
            r.erase(r.find_last_not_of(' ') + 1);
        return rows;
    };
    const auto screen_dump = [] {
        std::string text;
        for (const std::string& row : screen_text())
            text += "|" + row + "\n";
        return text;
    };
    const auto has = [](const std::vector<std::string>& rows, const std::string& row) {
        return std::find(rows.begin(), rows.end(), row) != rows.end();
    };
    for (const Firmware firmware : {BASIC14K, BASIC8K, MONITOR})
        for (const Pace& pace : paces) {
            SCOPED_TRACE(std::string(firmware == BASIC14K  ? "BASIC 14K, "
                                     : firmware == BASIC8K ? "BASIC 8K, "
                                                           : "monitor, ") +
                         pace.name);
            start_clean_machine();
            machine_configuration.basic_option = firmware == BASIC14K ? 1 : 0;
            hard_reset();
            settle(); // the banner and the prompt
            if (firmware == BASIC8K) {
                type("B\r", paces[0]);
                settle();
            }
            const std::string line = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
            type(line + "\r", paces[0]); // the long line, as typed by a user
            if (firmware == MONITOR) {
                type("D F800\r", pace);
                settle();
                // The whole dump, the long line's error scrolled away: the command
                // arrived whole.
                const std::vector<std::string> rows = shown();
                EXPECT_TRUE(has(rows, "F808 EF 7E F9 0C 7E F8 C7 7E  o^y.^xg^")) << screen_dump();
                EXPECT_EQ(rows[rows.size() - 2].rfind("F878 80 00", 0), 0u) << screen_dump();
                EXPECT_EQ(key_queue.count, 0);
                continue;
            }
            type("RUN\r", pace);
            settle();
            type("PRINT 7\r", pace);
            settle();
            const std::vector<std::string> rows = shown();
            const auto at = std::find(rows.begin(), rows.end(), line);
            ASSERT_NE(at, rows.end()) << screen_dump();
            const std::string ready = firmware == BASIC14K ? "PRET" : "READY";
            const std::vector<std::string> after(at + 2, at + 8);
            const std::vector<std::string> expected = {ready, "RUN", ready, "PRINT 7", " 7", ready};
            EXPECT_EQ(after, expected) << screen_dump();
            EXPECT_EQ(key_queue.count, 0);
        }
}
