// The keyboard simulation: the translation of the text, the steps that type it
// into a small key routine of our own in RAM, and the bounded wait.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "cpu/cpu.h"
#include "host/host_hooks.h"
#include "machine/key_queue.h"
#include "machine/keyboard.h"
#include "machine/keysim.h"
#include "machine/machine.h"
#include "machine/memory.h"
#include "machine/scheduler.h"
#include "tests/core/clean_machine.h"
#include "tests/core/key_routine.h"

namespace {

namespace fs = std::filesystem;

constexpr int WAIT = KEY_ROUTINE_WAIT;
constexpr int READ = KEY_ROUTINE_READ;
constexpr int BUSY = 0x0400;
constexpr int TYPED = 0x0300; // the routine stores each key code from here on

int refreshes = 0;

class KeysimTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        start_clean_machine();
        refreshes = 0;
        host_hooks.refresh_display = [] { ++refreshes; };
        std::memcpy(memory.ram + WAIT, KEY_ROUTINE, sizeof KEY_ROUTINE);
        memory.ram[BUSY] = 0x20; // BRA to itself: never asks for a key
        memory.ram[BUSY + 1] = 0xFE;
        cpu.pc = WAIT;
        cpu.x = TYPED;
        cpu.cc = 0xD0; // the typing runs the clock: no periodic interrupt into the absent firmware
        key_simulation.wait_address = WAIT;
        key_simulation.read_address = READ;
    }
    void TearDown() override { start_clean_machine(); }

    void start(const std::string& text)
    {
        load_text_bytes(text);
        key_simulation.state = SIM_TYPING;
    }
    std::string typed() const
    {
        std::string out;
        for (int a = TYPED; a < cpu.x; ++a)
            out += static_cast<char>(memory.ram[a]);
        return out;
    }
    // What the routine has read so far; the last code is still in the registers
    // until the firmware runs on.
    std::string typed_after_run()
    {
        while (cpu.pc != WAIT)
            cpu_step();
        return typed();
    }
};

TEST_F(KeysimTest, BytesTranslateToTheMachinesCodes)
{
    struct Case {
        int byte;
        int code; // -1 = skipped
    };
    const Case cases[] = {
        {0x00, 0x00}, {0x0D, 0x0D}, {0x0A, -1},   {0x09, -1},   {0x01, -1},   {0x1F, -1},
        {0x20, 0x20}, {0x41, 0x41}, {0x5F, 0x5F}, {0x60, 0xC0}, {0x61, 0xC1}, {0x7A, 0xDA},
        {0x7E, 0xDE}, {0x7F, 0x7F}, {0x80, 0x80}, {0xE9, 0xE9}, {0xFF, 0xFF},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keysim_translate(c.byte), c.code) << std::hex << c.byte;
}

TEST_F(KeysimTest, ALineEndsTheStepAtItsCarriageReturn)
{
    start("PRINT AB\r\nx\tA");
    keyboard_simulation_step();
    EXPECT_EQ(typed_after_run(), "PRINT AB\r");
    EXPECT_EQ(key_simulation.state, SIM_TYPING);
    EXPECT_EQ(refreshes, 1);
    // The rest of the text and its end in the same step: it ends without a refresh.
    keyboard_simulation_step();
    EXPECT_EQ(typed_after_run(), "PRINT AB\r\xD8"
                                 "A");
    EXPECT_EQ(key_simulation.state, SIM_IDLE);
    EXPECT_TRUE(key_simulation.text.empty());
    EXPECT_EQ(refreshes, 1);
}

TEST_F(KeysimTest, LongLinesTakeFortyCharactersAStep)
{
    start(std::string(100, 'L') + "\r");
    int steps = 0;
    while (key_simulation.state != SIM_IDLE && steps < 10) {
        keyboard_simulation_step();
        ++steps;
        if (steps <= 3) {
            EXPECT_EQ(typed_after_run().size(), steps < 3 ? 40u * steps : 101u) << steps;
        }
    }
    EXPECT_EQ(steps, 3); // 40, 40, 20 and the carriage return, seen as the end at once
    EXPECT_EQ(typed_after_run(), std::string(100, 'L') + "\r");
}

TEST_F(KeysimTest, OneCharacterAStepWhenAskedTo)
{
    key_simulation.chars_per_step = 1;
    start("AB");
    keyboard_simulation_step();
    EXPECT_EQ(typed_after_run(), "A");
}

TEST_F(KeysimTest, TextFileZerosBecomeSpacesAndAnEmptyFileEndsAtOnce)
{
    const fs::path file =
        fs::temp_directory_path() / ("kx_keysim_" + std::to_string(getpid()) + ".txt");
    {
        std::ofstream out(file, std::ios::binary);
        out.write("A\0B\r", 4);
    }
    key_simulation.path = file.string();
    load_text_file();
    key_simulation.state = SIM_TYPING;
    keyboard_simulation_step();
    EXPECT_EQ(typed_after_run(), "A B\r");

    std::ofstream(file, std::ios::binary | std::ios::trunc).close();
    load_text_file();
    key_simulation.state = SIM_TYPING;
    keyboard_simulation_step();
    EXPECT_EQ(key_simulation.state, SIM_IDLE);
    EXPECT_EQ(refreshes, 1);

    fs::remove(file);
    load_text_file(); // missing: nothing to type
    EXPECT_TRUE(key_simulation.text.empty());
    key_simulation.state = SIM_TYPING;
    keyboard_simulation_step();
    EXPECT_EQ(key_simulation.state, SIM_IDLE);
}

TEST_F(KeysimTest, BusyFirmwareKeepsTheCharacterForALaterStep)
{
    start("XY\r");
    cpu.pc = BUSY;
    keyboard_simulation_step();
    EXPECT_EQ(key_simulation.state, SIM_TYPING);
    EXPECT_EQ(key_simulation.index, 0); // nothing lost
    EXPECT_GE(key_simulation.waited_cycles, SIM_WAIT_BOUND_CYCLES);
    EXPECT_GE(key_simulation.cycles_run, static_cast<uint64_t>(SIM_WAIT_BOUND_CYCLES));
    cpu.pc = WAIT; // the program ends and the firmware asks for a key again
    keyboard_simulation_step();
    EXPECT_EQ(typed_after_run(), "XY\r");
    EXPECT_EQ(key_simulation.waited_cycles, 0);
}

TEST_F(KeysimTest, SlowFirmwareStillKeepsOneStepWithinTheBound)
{
    // After each key the routine counts X down from 0xFFFF twice over (about
    // 0x20000 loops of 6 cycles) before it waits again: slow, never stuck.
    const uint8_t SLOW[] = {
        0xB6, 0x80, 0x06, // 0500 LDAA $8006
        0x7F, 0x80, 0x07, // 0503 CLR  $8007
        0xCE, 0x00, 0x00, // 0506 LDX  #0
        0x09,             // 0509 DEX
        0x26, 0xFD,       // 050A BNE  $0509
        0x09,             // 050C DEX
        0x26, 0xFD,       // 050D BNE  $050C
        0x7E, 0x02, 0x00, // 050F JMP  $0200
    };
    std::memcpy(memory.ram + 0x0500, SLOW, sizeof SLOW);
    key_simulation.read_address = 0x0500;
    start(std::string(40, 'K'));
    keyboard_simulation_step();
    EXPECT_LE(key_simulation.cycles_run, static_cast<uint64_t>(SIM_WAIT_BOUND_CYCLES) + 12);
    EXPECT_GT(key_simulation.index, 0); // it did type, and kept the rest for later
    EXPECT_LT(key_simulation.index, 40);
    EXPECT_EQ(key_simulation.state, SIM_TYPING);
}

TEST_F(KeysimTest, FirmwareThatNeverWaitsEndsTheSimulation)
{
    start("Z");
    cpu.pc = BUSY;
    for (int i = 0; i < SIM_MAX_WAIT_CYCLES / SIM_WAIT_BOUND_CYCLES - 1; ++i)
        keyboard_simulation_step();
    EXPECT_EQ(key_simulation.state, SIM_TYPING);
    keyboard_simulation_step();
    EXPECT_EQ(key_simulation.state, SIM_IDLE);
    EXPECT_TRUE(key_simulation.text.empty());
}

TEST_F(KeysimTest, FirmwareAddressesFollowTheConfiguration)
{
    memory.basic = 0; // the monitor's pair and BASIC 8K's
    keysim_use_firmware_addresses();
    EXPECT_EQ(key_simulation.wait_address, SIM_MONITOR_WAIT_ADDRESS);
    EXPECT_EQ(key_simulation.read_address, SIM_MONITOR_READ_ADDRESS);
    EXPECT_EQ(key_simulation.other_wait_address, 0xC9CD);
    EXPECT_EQ(key_simulation.other_read_address, 0xC9C8);
    memory.basic = 1;
    keysim_use_firmware_addresses();
    EXPECT_EQ(key_simulation.wait_address, 0xC9CD);
    EXPECT_EQ(key_simulation.read_address, 0xC9C8);
    EXPECT_EQ(key_simulation.other_wait_address, -1);
    // Configuring the machine picks them, as the window's hard reset does.
    machine_configuration.basic_option = 0;
    configure_machine();
    EXPECT_EQ(key_simulation.other_wait_address, 0xC9CD);
    machine_configuration.basic_option = 1;
    configure_machine();
    EXPECT_EQ(key_simulation.other_wait_address, -1);
}

// The first key is read by one routine, the next ones by a second routine with
// its own pair (as a text typed at the monitor's prompt goes on into BASIC 8K):
// each key goes to the read address of the wait the firmware stands at.
TEST_F(KeysimTest, TypesThroughWhicheverPairTheFirmwareWaitsAt)
{
    constexpr int SECOND = WAIT + sizeof KEY_ROUTINE;
    std::memcpy(memory.ram + SECOND, KEY_ROUTINE, sizeof KEY_ROUTINE);
    memory.ram[SECOND - 1] = 0x00; // the first routine's last BRA falls into the second
    key_simulation.other_wait_address = SECOND;
    key_simulation.other_read_address = SECOND + (READ - WAIT);
    start("ABC\r");
    while (key_simulation.state != SIM_IDLE)
        keyboard_simulation_step();
    while (cpu.pc != SECOND)
        cpu_step();
    EXPECT_EQ(typed(), "ABC\r");
}

} // namespace

namespace {

// A key the user presses while a text is typed is taken by the firmware before
// the text's next character, never overwritten by it.
TEST_F(KeysimTest, AKeyPressedWhileTypingIsTakenFirst)
{
    build_key_table();
    memory.io[io_index(IO_KEY_STATUS)] = 0;
    memory.io[io_index(IO_KEY_DATA)] = 0;
    key_press('A', 0); // the register is free: it goes there at once
    start("XY\r");
    machine_run(100000);
    EXPECT_EQ(typed_after_run(), "AXY\r");
}

} // namespace
