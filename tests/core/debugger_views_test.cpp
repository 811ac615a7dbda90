// The debugger window's views as text, its patch tools, the binary loader and the
// clipboard text: everything the window shows or does, without the window.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "cpu_test_machine.h"
#include "debugger/binary_loader.h"
#include "debugger/copy_text.h"
#include "debugger/debug_views.h"
#include "debugger/peek.h"
#include "machine/tape.h"

namespace {

// Each test sets known values in the global CPU, memory and tape, calls one debugger function,
// then compares the text or boxes it returns, or the machine state it leaves. Because that state
// is shared, the fixture adds a tape reset and a disarmed watch to the clean machine before each
// test. The loader fixture builds on it with a scratch folder for real files, while the clipboard
// test needs no machine at all. Expected strings are exact down to tabs and trailing spaces, so a
// change in column layout shows up here first.
class DebuggerViews : public CleanMachine {
  protected:
    void SetUp() override
    {
        // The base set-up comes first, so the tape and watch resets apply to a machine that is
        // already clean.
        CleanMachine::SetUp();
        tape_reset_state();
        set_watch_address(-1);
    }
    void TearDown() override
    {
        tape_reset_state();
        CleanMachine::TearDown();
    }
};

TEST_F(DebuggerViews, FlagDigitsShowHINZVCEachAfterASpace)
{
    // Only the low six bits count, highest first: D0 is 11010000, its low part 010000, so just the
    // second digit (I) is 1.
    const std::pair<int, const char*> cases[] = {
        {0xD0, " 0 1 0 0 0 0"}, {0x00, " 0 0 0 0 0 0"}, {0x3F, " 1 1 1 1 1 1"},
        {0x21, " 1 0 0 0 0 1"}, {0xC4, " 0 0 0 1 0 0"}, {0x0A, " 0 0 1 0 1 0"},
    };
    for (const auto& [cc, digits] : cases)
        EXPECT_EQ(flag_digits(cc), digits) << std::hex << cc;
}

TEST_F(DebuggerViews, BoxesConvertAsTheCLibraryReadsBase16)
{
    // Text is cut to the box's width before conversion, so "12345" in four characters gives 1234
    // and "3E9" in two gives 3E. Conversion then stops at the first non-hex character ("12G4"
    // gives 12), and text with no digits gives 0. A minus sign survives: the caller must reduce -1
    // to its register.
    const struct {
        const char* text;
        int chars;
        long value;
    } cases[] = {
        {"12G4", 4, 0x12},    {"", 4, 0},       {"zz", 2, 0},      {"  ff", 4, 0xFF},
        {"12345", 4, 0x1234}, {"-1", 4, -1},    {"0x1F", 4, 0x1F}, {"c003", 4, 0xC003},
        {"+7", 2, 7},         {"3E9", 2, 0x3E},
    };
    for (const auto& c : cases)
        EXPECT_EQ(box_value(c.text, c.chars), c.value) << c.text;
}

TEST_F(DebuggerViews, RegisterBoxesRoundTripAndUnderstoodPrefixesApply)
{
    cpu = Cpu6800{0x41, 0x00, 0x1234, 0x01FF, 0xC003, 0xD0};
    RegisterBoxes boxes = register_boxes();
    EXPECT_EQ(boxes.pc, "C003"); // capitals, as the listings
    EXPECT_EQ(boxes.a, "41");
    EXPECT_EQ(boxes.x, "1234");
    EXPECT_EQ(boxes.cc, "D0");
    // Three boxes are changed and the rest left as filled, so X and CC check the round trip. An
    // empty box means 0, not "keep the old value": A goes from 41 to 00.
    boxes.pc = "12G4";
    boxes.a = "";
    boxes.s = "-1"; // the integer it gives, reduced to the register
    apply_register_boxes(boxes);
    EXPECT_EQ(cpu.pc, 0x0012);
    EXPECT_EQ(cpu.a, 0x00);
    EXPECT_EQ(cpu.s, 0xFFFF);
    EXPECT_EQ(cpu.x, 0x1234);
    EXPECT_EQ(cpu.cc, 0xD0);
}

TEST_F(DebuggerViews, PatchGroupAtF000ListsToTheEndAndAtFFFFNothing)
{
    DumpGroup group = dump_group(0xF000);
    EXPECT_EQ(group.address_box, "F000");
    // 256 lines of 16 bytes are 4096 bytes, exactly F000 to FFFF, so the last line starts at FFF0.
    ASSERT_EQ(group.dump.size(), 256u);
    EXPECT_EQ(group.dump.front().substr(0, 4), "F000");
    EXPECT_EQ(group.dump.back().substr(0, 4), "FFF0");
    ASSERT_FALSE(group.listing.empty());
    EXPECT_EQ(group.listing.front().substr(0, 4), "F000");
    EXPECT_LE(group.listing_addresses.back(), 0xFFFE);

    // At the last address both lists are empty, yet the value box must still show the byte there.
    group = dump_group(0xFFFF);
    EXPECT_TRUE(group.listing.empty());
    EXPECT_TRUE(group.dump.empty());
    EXPECT_EQ(group.value_box, hex2(peek_byte(0xFFFF)));
}

TEST_F(DebuggerViews, PeekAtTheWatchedAddressDoesNotBreak)
{
    memory.ram[0x1234] = 0x5A;
    set_watch_address(0x1234);
    // Cleared after the watch is armed, so a break seen below can only come from the peek.
    memory.break_flag = BREAK_NONE;
    EXPECT_EQ(peek_byte(0x1234), 0x5A);
    EXPECT_EQ(memory.break_flag, BREAK_NONE);
    set_watch_address(-1);
}

TEST_F(DebuggerViews, ModifyWritesRamLeavesRomAndAlwaysAdvances)
{
    // Only the low byte is stored, 13E becoming 3E, and the result is the next address to edit.
    EXPECT_EQ(modify_byte(0x0100, 0x13E), 0x0101);
    EXPECT_EQ(memory.ram[0x0100], 0x3E);
    const int rom_byte = peek_byte(0xE000);
    // Every bit is inverted, so a write that reached the ROM could not go unnoticed.
    EXPECT_EQ(modify_byte(0xE000, rom_byte ^ 0xFF), 0xE001);
    EXPECT_EQ(peek_byte(0xE000), rom_byte);
    // The address after FFFF wraps to 0000 and stays within 16 bits.
    EXPECT_EQ(modify_byte(0xFFFF, 0), 0x0000);
}

TEST_F(DebuggerViews, DumpLineShowsBytesThenTheirCharacters)
{
    poke(0x2000, {0x41, 0x42, 0x00, 0x7F, 0x80, 0x20});
    const std::string line = dump_line(0x2000);
    // Four address characters plus seven bytes of three characters each (a tab and two digits)
    // make 25.
    EXPECT_EQ(line.substr(0, 25), "2000\t41\t42\t00\t7F\t80\t20\t00");
    // The tail is a tab, two spaces and 16 characters. 00 and 80 become dots, but 7F is passed
    // through as it is.
    EXPECT_EQ(line.substr(line.size() - 19), "\t  AB.\x7f. ..........");
    // FFFF is followed by 0000.
    poke(0x0000, {0x5A});
    // Byte n starts at column 4 + 3n. The line from FFF1 has its sixteenth byte (n = 15) at 0000.
    EXPECT_EQ(dump_line(0xFFF1).substr(4 + 15 * 3, 3), "\t5A");
}

TEST_F(DebuggerViews, PcListingIsInCapitalsAndKnowsTheCallAtItsStart)
{
    // A three-byte JSR at 1000, a one-byte LSRA at 1003 and a two-byte BSR at 1004.
    poke(0x1000, {0xBD, 0xF8, 0x00, 0x44, 0x8D, 0x10});
    PcListing listing = pc_listing(0x1000);
    ASSERT_EQ(listing.lines.size(), 20u);
    EXPECT_EQ(listing.lines[0], "1000 BDF800    JSR   $F800    ");
    EXPECT_EQ(listing.addresses[1], 0x1003);
    // The address just after the call, where a step over would stop; -1 when the first instruction
    // is no call, as for the LSRA.
    EXPECT_EQ(listing.step_over_address, 0x1003);
    EXPECT_EQ(pc_listing(0x1003).step_over_address, -1);
    EXPECT_EQ(pc_listing(0x1004).step_over_address, 0x1006);
}

// The views are refreshed after every step and every run tick: reading through
// the bus there would take a byte from a playing tape and fire the watch.
TEST_F(DebuggerViews, ViewsReadWithoutSideEffects)
{
    // The tape holds 5A and the port's stored byte is 77, so the value shown tells which one the
    // view read.
    tape.data.assign(16, 0x5A);
    tape.capacity = tape.length = 16;
    tape.loaded = true;
    tape.position = 3;
    memory.io[io_index(IO_TAPE_DATA)] = 0x77;
    set_watch_address(IO_TAPE_DATA);
    memory.break_flag = BREAK_NONE;
    const std::vector<std::string> ports = port_lines();
    pc_listing(0x8000);
    dump_group(0x8000);
    EXPECT_EQ(tape.position, 3);
    EXPECT_EQ(memory.break_flag, BREAK_NONE);
    ASSERT_EQ(ports.size(), 2u);
    EXPECT_EQ(ports[0].substr(0, 4), "8000");
    EXPECT_EQ(ports[0].substr(4 + 9 * 3, 3), "\t77");
    EXPECT_EQ(ports[0].substr(4 + 8 * 3, 3), "\t03"); // the constant status answer
    EXPECT_EQ(ports[1].substr(0, 4), "8010");
}

class BinaryLoader : public DebuggerViews {
  protected:
    std::filesystem::path folder;
    void SetUp() override
    {
        DebuggerViews::SetUp();
        // The process number keeps test processes running at the same time out of each other's
        // folders.
        folder =
            std::filesystem::temp_directory_path() / ("kx-loader-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        // A load over the I/O page prints: the printer's file goes here, not
        // into the folder the tests run in, which every test process shares.
        program_dir = (folder / "").string();
    }
    void TearDown() override
    {
        DebuggerViews::TearDown(); // closes the printer's file before its folder goes
        std::filesystem::remove_all(folder);
    }
    std::string write(const char* name, const std::string& bytes)
    {
        const std::string path = (folder / name).string();
        // Binary mode keeps the bytes exact; text mode on Windows would turn each line feed into
        // two bytes.
        std::FILE* file = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
        return path;
    }
};

TEST_F(BinaryLoader, WrapsAfterFFFF)
{
    const std::string path = write("ten.bin", "0123456789");
    const LoadOutcome outcome = load_binary_file(path, 0xFFF8);
    EXPECT_EQ(outcome.status, LOAD_DONE);
    // The count covers the whole file, including the eight bytes that fell on ROM.
    EXPECT_EQ(outcome.bytes, 10);
    // FFF8-FFFF is ROM here and keeps its bytes; the wrap lands in RAM.
    EXPECT_EQ(memory.ram[0x0000], '8');
    EXPECT_EQ(memory.ram[0x0001], '9');
    EXPECT_EQ(memory.ram[0x0002], 0);

    // Eight bytes fill RAM up to 7FFF; the last two go on to 8000 and 8001, in the I/O page.
    load_binary_file(path, 0x7FF8);
    EXPECT_EQ(memory.ram[0x7FF8], '0');
    EXPECT_EQ(memory.ram[0x7FFF], '7');
}

TEST_F(BinaryLoader, ReadsOnlyRegularFilesAndAtMostMemory)
{
    EXPECT_EQ(load_binary_file((folder / "missing").string(), 0).status, LOAD_CANNOT_OPEN);
    EXPECT_EQ(load_binary_file(folder.string(), 0).status, LOAD_NOT_REGULAR);
#ifndef _WIN32 // no FIFOs among Windows' files
    const std::string fifo = (folder / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opening a FIFO for reading normally waits for a writer, and none comes here, so a loader
    // that did so would hang the test.
    EXPECT_EQ(load_binary_file(fifo, 0).status, LOAD_NOT_REGULAR); // and returns at once
#endif

    // One byte over the limit is refused before anything is stored; a file of exactly the limit,
    // below, still loads.
    const LoadOutcome big =
        load_binary_file(write("big.bin", std::string(LOAD_MAX_BYTES + 1, 'x')), 0);
    EXPECT_EQ(big.status, LOAD_TOO_LARGE);
    EXPECT_EQ(memory.ram[0x0000], 0x00); // nothing written
    const LoadOutcome whole =
        load_binary_file(write("all.bin", std::string(LOAD_MAX_BYTES, 'y')), 0x1234);
    EXPECT_EQ(whole.status, LOAD_DONE);
    EXPECT_EQ(whole.bytes, LOAD_MAX_BYTES);
    // Starting at 1234, the load reaches 0000 only by wrapping, after EDCC bytes.
    EXPECT_EQ(memory.ram[0x0000], 'y');
}

TEST(CopyText, SelectedLinesInOrderWithSpacesForTabs)
{
    const CopiedText copied = copy_text({"0100\t3e\t01", "C000 8641", "last\t"});
    // Each tab becomes one space, even at a line's end, and the last line also gets its CR LF.
    EXPECT_EQ(copied.text, "0100 3e 01\r\nC000 8641\r\nlast \r\n");
    EXPECT_EQ(copied.lines_copied, 3);
    EXPECT_EQ(copied.lines_left_out, 0);

    // The limit counts line ends: two lines of 4 + 2 characters fill the 12 exactly, and the third
    // is left out whole, not cut.
    const CopiedText cut = copy_text({"aaaa", "bbbb", "c"}, 12);
    EXPECT_EQ(cut.text, "aaaa\r\nbbbb\r\n");
    EXPECT_EQ(cut.lines_left_out, 1);
}

} // namespace

namespace {

// The dump typed over in place: hex digits or characters, the rest refused.
TEST_F(DebuggerViews, ADumpLineTypedOverWritesWhatChanged)
{
    poke(0x2000, {0x41, 0x42, 0x00, 0x7F});
    const std::string shown = dump_line(0x2000);
    // Byte 1 by its digits ("2000\t41\t42..."), byte 3 by its character.
    std::string edited = shown;
    // Byte 1 has its digits at 5 + 3 x 1 = 8.
    edited.replace(8, 2, "5A");
    // The last tab opens the character column; the first character follows it and two spaces.
    const size_t chars = shown.rfind('\t') + 3;
    edited[chars + 3] = 'Z';
    DumpEdit edit = edit_dump_line(0x2000, shown, edited);
    EXPECT_EQ(edit.status, DUMP_EDIT_OK);
    // Only bytes that differ from the shown line are written, 2 of the 16 here.
    EXPECT_EQ(edit.written, 2);
    EXPECT_EQ(memory.ram[0x2001], 0x5A);
    EXPECT_EQ(memory.ram[0x2003], 'Z');
    EXPECT_EQ(memory.ram[0x2000], 0x41);
    // Refused, nothing written.
    const std::string now = dump_line(0x2000);
    std::string bad = now;
    bad.replace(5, 2, "G1");
    edit = edit_dump_line(0x2000, now, bad);
    EXPECT_EQ(edit.status, DUMP_EDIT_NOT_BYTE);
    EXPECT_EQ(edit.bad, "G1");
    std::string moved = now;
    moved.erase(4, 1); // a tab gone
    EXPECT_EQ(edit_dump_line(0x2000, now, moved).status, DUMP_EDIT_COLUMNS);
    std::string address = now;
    // A changed address is refused as a layout error and does not redirect the edit to 3000.
    address[0] = '3';
    EXPECT_EQ(edit_dump_line(0x2000, now, address).status, DUMP_EDIT_COLUMNS);
    // The same dump as before the three refused edits shows that none of them wrote part of a
    // line.
    EXPECT_EQ(dump_line(0x2000), now);
}

} // namespace
