// The memory map: RAM limits, ROM blocks and their blanked ranges, the I/O page
// and the watch hook.
#include <gtest/gtest.h>

#include "cpu_test_machine.h"

namespace {

// Fills the firmware with a known pattern before each test, so the tests need no real ROM image.
// Tests that depend on a given layout call configure themselves.
class MemoryMap : public CleanMachine {
  protected:
    // Every firmware byte distinct from 0 and tied to its position, so a read
    // shows which image and offset answered.
    static int pattern(int index) { return (index * 7 + 1) % 255 + 1; }

    void SetUp() override
    {
        // An override replaces the base SetUp, so it has to be called here for the machine to
        // start clean.
        CleanMachine::SetUp();
        // The pattern starts 2, 9, 16 and stays within 1 to 255, so a read of 0 can only mean a
        // blanked or unmapped address. It repeats only after 255 bytes, so neighbouring offsets
        // never look alike.
        for (int i = 0; i < FIRMWARE_SIZE; ++i)
            firmware[i] = static_cast<uint8_t>(pattern(i));
    }

    static void configure(int ram_option, int basic_option)
    {
        machine_configuration = MachineConfiguration{ram_option, basic_option};
        configure_machine();
    }
};

struct MapCase {
    int basic_option;
    int address;
    int firmware_index; // -1: the address reads 0
};

// Within a block the image offset is the address minus the block's start: with option 1, 0xE000 -
// 0xC800 = 0x1800. The cases sit at the edges of blocks and blanks, and the options 2, 14 and -1
// have no ROM at the addresses tried.
const MapCase ROM_CASES[] = {
    {0, 0xC000, FIRMWARE_BASIC8K_OFFSET},
    {0, 0xDFFF, FIRMWARE_BASIC8K_OFFSET + 0x1FFF},
    {0, 0xE000, -1},
    {0, 0xF7FF, -1},
    {0, 0xF800, FIRMWARE_MONITOR_OFFSET},
    {0, 0xFFFF, FIRMWARE_MONITOR_OFFSET + 0x7FF},
    {1, 0xC000, -1},
    {1, 0xC7FF, -1},
    {1, 0xC800, FIRMWARE_BASIC14K_OFFSET},
    {1, 0xE000, FIRMWARE_BASIC14K_OFFSET + 0x1800},
    {1, 0xFFFE, FIRMWARE_BASIC14K_OFFSET + 0x37FE},
    {2, 0xC800, -1},
    {2, 0xFFFE, -1},
    {14, 0xE000, -1},
    {-1, 0xF800, -1},
};

TEST_F(MemoryMap, RomBlocksAndBlankedRanges)
{
    for (const MapCase& c : ROM_CASES) {
        SCOPED_TRACE(testing::Message()
                     << "basic " << c.basic_option << " at " << std::hex << c.address);
        configure(1, c.basic_option);
        EXPECT_EQ(bus_read(c.address), c.firmware_index < 0 ? 0 : pattern(c.firmware_index));
        const int before = bus_read(c.address);
        // Flipping every bit guarantees a value other than the one there, so a write that got
        // through to ROM or to a blank would show.
        bus_write(c.address, before ^ 0xFF);
        EXPECT_EQ(bus_read(c.address), before);
    }
}

struct RamCase {
    int ram_option;
    int address;
    bool is_ram;
};

// Option 0 stops after 0x3FFF and option 1 after 0x7FFF; the out-of-range options 2 and -1 behave
// like option 1. The last two cases lie between the I/O page and the ROM.
const RamCase RAM_CASES[] = {
    {0, 0x0000, true},  {0, 0x3FFF, true},  {0, 0x4000, false}, {0, 0x7FFF, false},
    {1, 0x4000, true},  {1, 0x7FFF, true},  {2, 0x7FFF, true},  {-1, 0x7FFF, true},
    {1, 0x8020, false}, {1, 0xBFFF, false},
};

TEST_F(MemoryMap, RamLimitAndUnmappedAreas)
{
    for (const RamCase& c : RAM_CASES) {
        SCOPED_TRACE(testing::Message()
                     << "ram " << c.ram_option << " at " << std::hex << c.address);
        configure(c.ram_option, 1);
        // Configuring leaves RAM as it is, and three cases in a row use 0x7FFF: without this, 0xA5
        // left by one case could hide a lost write in the next.
        memory.ram[c.address] = 0;
        bus_write(c.address, 0xA5);
        EXPECT_EQ(bus_read(c.address), c.is_ram ? 0xA5 : 0);
        // The array also has bytes for addresses that are not mapped as RAM, so it is checked
        // directly: a refused write must not land there unseen.
        EXPECT_EQ(memory.ram[c.address], c.is_ram ? 0xA5 : 0);
    }
}

TEST_F(MemoryMap, SixteenKiloBytesEndWhereThirtyTwoBegin)
{
    configure(1, 1);
    bus_write(0x8000, 0x12); // already the I/O page, plain storage
    EXPECT_EQ(memory.io[0], 0x12);
    EXPECT_EQ(memory.ram[0x8000], 0);
    EXPECT_EQ(bus_read(0x8000), 0x12);
}

TEST_F(MemoryMap, IoPageRegisters)
{
    configure(1, 1);
    bus_write(IO_TAPE_STATUS, 0x00);
    bus_write(IO_PRINTER_STATUS, 0xFF);
    // These two registers answer with fixed values whatever was written, while the page still
    // stores the written bytes, as the next checks show.
    EXPECT_EQ(bus_read(IO_TAPE_STATUS), 3);
    EXPECT_EQ(bus_read(IO_PRINTER_STATUS), 2);
    EXPECT_EQ(memory.io[io_index(IO_TAPE_STATUS)], 0x00);
    EXPECT_EQ(memory.io[io_index(IO_PRINTER_STATUS)], 0xFF);

    for (int a = 0x8000; a <= 0x801F; ++a) {
        if (a == IO_TAPE_STATUS || a == IO_TAPE_DATA || a == IO_PRINTER_STATUS ||
            a == IO_DISPLAY_CONTROL || a == IO_PRINTER_DATA)
            continue;
        // Each register gets its own low address byte, 0x8003 holding 3, so two registers sharing
        // storage or a wrong index would show. The five skipped above are left to checks of their
        // own.
        bus_write(a, a & 0xFF);
        EXPECT_EQ(bus_read(a), a & 0xFF) << std::hex << a;
    }
    EXPECT_EQ(bus_read(0x8020), 0);
}

TEST_F(MemoryMap, DisplayStrobeClearsTheWholeKeyStatusByte)
{
    memory.io[io_index(IO_KEY_STATUS)] = 0xFF;
    // Any value other than the strobe is only stored: the key status must still be 0xFF after it.
    bus_write(IO_DISPLAY_CONTROL, 0x34);
    EXPECT_EQ(memory.io[io_index(IO_DISPLAY_CONTROL)], 0x34);
    EXPECT_EQ(memory.io[io_index(IO_KEY_STATUS)], 0xFF);
    bus_write(IO_DISPLAY_DATA, 'A');
    bus_write(IO_DISPLAY_CONTROL, DISPLAY_STROBE);
    EXPECT_EQ(memory.io[io_index(IO_DISPLAY_CONTROL)], DISPLAY_STROBE);
    EXPECT_EQ(memory.io[io_index(IO_KEY_STATUS)], 0);
}

TEST_F(MemoryMap, PrinterDataIsStoredEvenWhenZero)
{
    memory.io[io_index(IO_PRINTER_DATA)] = 0x55;
    bus_write(IO_PRINTER_DATA, 0);
    EXPECT_EQ(bus_read(IO_PRINTER_DATA), 0);
}

TEST_F(MemoryMap, HighAddressBitsAreIgnoredIncludingByTheWatch)
{
    configure(1, 1);
    // Only the low 16 bits count: 0x1FFFE becomes 0xFFFE, and 0x10010 below becomes 0x0010.
    EXPECT_EQ(bus_read(0x1FFFE), bus_read(0xFFFE));
    bus_write(0x10010, 0x66);
    EXPECT_EQ(memory.ram[0x0010], 0x66);
    set_watch_address(0xFFFE);
    bus_read(0x1FFFE);
    EXPECT_EQ(memory.break_flag, BREAK_READ);
}

TEST_F(MemoryMap, WatchFlagsReadsAndWritesEverywhere)
{
    const int addresses[] = {0x0000, 0x3FFF, 0x7FFF, 0x8009, 0x9000, 0xC000, 0xFFFF};
    for (int a : addresses) {
        SCOPED_TRACE(a);
        set_watch_address(a);
        memory.break_flag = BREAK_NONE;
        // The neighbour must not trigger the watch. For 0xFFFF the neighbour is 0x10000, which
        // wraps to 0x0000.
        bus_read(a + 1);
        EXPECT_EQ(memory.break_flag, BREAK_NONE);
        bus_read(a);
        EXPECT_EQ(memory.break_flag, BREAK_READ);
        // The flag still holds the read here, so the write must replace it. It is raised even
        // where the write itself stores nothing, as in ROM.
        bus_write(a, 0);
        EXPECT_EQ(memory.break_flag, BREAK_WRITE);
    }
}

TEST_F(MemoryMap, ClearMemoryAndConfigureLeaveEachOtherAlone)
{
    memory.ram[0x1234] = 0x77;
    memory.ram[0xF000] = 0x77; // beyond the bus's reach, still cleared
    memory.io[3] = 0x01;
    configure(0, 0);
    EXPECT_EQ(memory.ram[0x1234], 0x77);
    EXPECT_EQ(memory.io[3], 0x01);
    clear_memory();
    // Covers the whole array, not just the configured RAM. ASSERT stops at the first bad byte
    // instead of reporting thousands.
    for (int a = 0; a < 65536; ++a)
        ASSERT_EQ(memory.ram[a], 0) << a;
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(memory.io[i], 0xFF) << i;
    EXPECT_EQ(bus_read(IO_KEY_STATUS) & 0x80, 0x80);
}

} // namespace
