// Save states: every record of the machine goes out and comes back, a refused
// image changes nothing, and the tape file the state names is mounted again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "cpu/cpu.h"
#include "cpu/run_slice.h"
#include "machine/display.h"
#include "machine/frame_buffer.h"
#include "machine/key_queue.h"
#include "machine/keyboard.h"
#include "machine/keysim.h"
#include "machine/machine.h"
#include "machine/memory.h"
#include "machine/printer.h"
#include "machine/save_state.h"
#include "machine/tape.h"
#include "settings/state_file.h"
#include "tests/core/clean_machine.h"

namespace {

namespace fs = std::filesystem;

// The record names listed at the top of machine/machine.h.
std::vector<std::string> records_listed_in_header()
{
    std::ifstream header(std::string(KX_SOURCE_DIR) + "/machine/machine.h");
    std::stringstream text;
    text << header.rdbuf();
    const std::string all = text.str();
    // The list runs from its heading to the comment that follows it. Without the header file or
    // the heading, start is npos and substr throws, so the test fails instead of comparing an
    // empty list.
    const size_t start = all.find("The records");
    const size_t end = all.find("// A test or a tool");
    std::vector<std::string> names;
    std::istringstream block(all.substr(start, end - start));
    std::string line;
    // "//   name   what it is   where": three spaces, the name, then a gap.
    while (std::getline(block, line)) {
        // rfind with position 0 is a prefix test. The size check has to come before line[5] is
        // read; a space there marks a deeper indented continuation line, which names no record.
        if (line.rfind("//   ", 0) != 0 || line.size() < 6 || line[5] == ' ') continue;
        // Two spaces in a row end the name; a line without such a gap is taken for prose and left
        // out.
        const size_t end_of_name = line.find("  ", 5);
        if (end_of_name != std::string::npos) names.push_back(line.substr(5, end_of_name - 5));
    }
    return names;
}

// Every field of every record away from its start state.
void disturb_machine()
{
    machine_configuration = {0, 0, true, 2000};
    cpu = {0x12, 0x34, 0x5678, 0x7FF0, 0xC123, 0x2B};
    slice = {11, 22, 33, 4};
    for (int i = 0; i < 65536; ++i)
        memory.ram[i] = static_cast<uint8_t>(i * 7 + 3);
    memory.io[5] = 0x99;
    memory.ram_limit = RAM_LIMIT_16K;
    memory.basic = BASIC_8K;
    memory.watch_address = 0x1234;
    memory.break_flag = 1;
    text_display.cursor = 517;
    text_display.blink_phase = 1;
    text_display.saved_cell.v[3][4] = 1;
    text_display.palette[1] = 0x00FF00;
    for (int i = 0; i < FRAME_WIDTH * FRAME_HEIGHT; ++i)
        frame_buffer.pixels[i] = static_cast<uint32_t>(i * 2654435761u);
    key_table.codes[65][1] = 0x41;
    key_queue.virtual_key[3] = 66;
    key_queue.modifiers[3] = 1;
    key_queue.age = 1234567890123;
    key_queue.first = 3;
    key_queue.count = 1;
    printer.line_open = true;
    printer.after_cr = true;
    load_text_bytes("PRINT 1\r");
    key_simulation.index = 2;
    key_simulation.chars_per_step = 1;
    key_simulation.state = SIM_TYPING;
    key_simulation.path = "/somewhere/listing.bas";
    key_simulation.waited_cycles = 3;
    key_simulation.cycles_run = 555;
    key_simulation.instructions_run = 66;
    keysim_use_firmware_addresses(); // follows memory.basic, as a load rebuilds it
}

class SaveStateTest : public ::testing::Test {
  protected:
    fs::path dir;
    void SetUp() override
    {
        start_clean_machine();
        // The process id keeps this folder apart from the same test run at the same
        // time by another build or checkout on this machine.
        dir = fs::temp_directory_path() /
              ("kx_state_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override
    {
        machine_reset_state();
        fs::remove_all(dir);
    }
    std::string write_tape(const std::string& name, const std::string& bytes)
    {
        const std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
};

// Ties the save code to the header's list: a record added to one but not the other, or in a
// different order, fails here.
TEST_F(SaveStateTest, EveryRecordOfTheMachineIsSaved)
{
    const std::vector<std::string> listed = records_listed_in_header();
    // Guards the parser itself: a change in the header's layout that hides most names is reported
    // here, not as a puzzling mismatch below.
    ASSERT_GE(listed.size(), 10u);
    EXPECT_EQ(state_record_names(), listed);
}

TEST_F(SaveStateTest, EveryRecordComesBackAsItWas)
{
    disturb_machine();
    const std::vector<uint8_t> image = state_save();
    // Without this reset a load that restored nothing would still pass, since the machine would
    // hold the disturbed values anyway.
    machine_reset_state();
    const StateLoadResult result = state_load(image.data(), image.size());
    ASSERT_EQ(result.status, STATE_LOADED) << result.record;
    // Saving again gives the same image byte for byte: every field came back.
    EXPECT_EQ(state_save(), image);
    // Equal images cannot reveal a field that saving itself leaves out, so two values are checked
    // directly. Here 1000 * 7 + 3 = 7003, which is 91 in a byte.
    EXPECT_EQ(memory.ram[1000], static_cast<uint8_t>(1000 * 7 + 3));
    EXPECT_EQ(cpu.pc, 0xC123);
    // What the records do not hold is rebuilt: the 16K map ends RAM at $4000.
    EXPECT_EQ(bus_read(0x5000), 0);
    EXPECT_TRUE(slice_options.stop_on_invalid_opcode);
}

TEST_F(SaveStateTest, RefusedImagesChangeNothing)
{
    disturb_machine();
    const std::vector<uint8_t> good = state_save();
    machine_reset_state();
    // Makes the running machine differ both from the saved one and from a fresh one, so a refused
    // load that applied a part or merely reset the machine is noticed.
    cpu.pc = 0xBEEF;
    const std::vector<uint8_t> current = state_save();

    struct Case {
        const char* what;
        std::vector<uint8_t> image;
        StateLoadStatus status;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}, STATE_NOT_A_STATE});
    cases.push_back({"other file", {'B', 'M', 1, 2, 3, 4, 5, 6, 7, 8}, STATE_NOT_A_STATE});
    std::vector<uint8_t> newer = good;
    // Byte 9 of the image holds the format version.
    newer[9] = STATE_FORMAT_VERSION + 1;
    cases.push_back({"newer format", newer, STATE_NEWER_FORMAT});
    cases.push_back(
        {"cut short", std::vector<uint8_t>(good.begin(), good.end() - 10), STATE_DAMAGED});
    std::vector<uint8_t> bad_value = good;
    // The text display's cursor, past the last cell (after the memory record).
    const std::vector<uint8_t> name = {'t', 'e', 'x', 't', '_', 'd', 'i', 's', 'p'};
    const auto at = std::search(bad_value.begin(), bad_value.end(), name.begin(), name.end());
    ASSERT_NE(at, bad_value.end());
    // Kept as an index because the iterator belongs to bad_value, while the same place is needed
    // in too_new, another copy of the same image.
    const size_t record = static_cast<size_t>(at - bad_value.begin());
    // The name takes 12 bytes, the version 1 and the length 4, so the payload, which begins with
    // the cursor, starts 17 bytes into the record.
    const size_t cursor = record + 12 + 1 + 4; // name, version, length
    bad_value[cursor + 2] = 0x7F;
    cases.push_back({"cursor out of range", bad_value, STATE_DAMAGED});
    std::vector<uint8_t> too_new = good;
    too_new[record + 12] = 9;
    cases.push_back({"record too new", too_new, STATE_RECORD_TOO_NEW});

    for (const Case& c : cases) {
        const StateLoadResult result = state_load(c.image.data(), c.image.size());
        EXPECT_EQ(result.status, c.status) << c.what;
        // The machine is not reset between cases, so each refusal must leave it exactly as it was
        // for the next.
        EXPECT_EQ(state_save(), current) << c.what;
    }
    const StateLoadResult damaged = state_load(bad_value.data(), bad_value.size());
    EXPECT_EQ(damaged.record, "text_display");
}

// The clock's counters of a loaded state drive run_slice's arithmetic: values no
// machine reaches (near INT32_MAX, negative, a tick count past its period) would
// overflow there or stop the periodic interrupt, so the slice record refuses them.
TEST_F(SaveStateTest, ClockCountersOutOfRangeAreRefused)
{
    machine_reset_state();
    const std::vector<uint8_t> good = state_save();
    const std::vector<uint8_t> name = {'s', 'l', 'i', 'c', 'e'};
    const auto at = std::search(good.begin(), good.end(), name.begin(), name.end());
    ASSERT_NE(at, good.end());
    const size_t payload = static_cast<size_t>(at - good.begin()) + name.size() + 1 + 4;
    enum Field { BLINK_CYCLES, BLINK_PERIOD, TICK_CYCLES_FIELD, TICK_COUNT };
    const struct {
        Field field;
        uint32_t value;
        bool loads;
    } cases[] = {
        {TICK_CYCLES_FIELD, 0x7FFFFFFF, false},
        {TICK_CYCLES_FIELD, 0x80000000, false}, // once stopped the periodic interrupt
        {TICK_CYCLES_FIELD, 0xFFFFFFFF, false},
        {TICK_CYCLES_FIELD, TICK_CYCLES + 64, true},
        {TICK_CYCLES_FIELD, TICK_CYCLES + 65, false},
        {BLINK_CYCLES, 0x7FFFFFF0, false},
        {BLINK_CYCLES, 0xFFFFFFFF, false},
        {BLINK_CYCLES, BLINK_PERIOD + 64, true},
        {BLINK_PERIOD, 0x7FFFFFFF, false},
        {BLINK_PERIOD, 0, false},
        {TICK_COUNT, TICKS_PER_REFRESH - 1, true},
        {TICK_COUNT, TICKS_PER_REFRESH, false},
        {TICK_COUNT, 0x7FFFFFFF, false},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> image = good;
        for (int byte = 0; byte < 4; ++byte)
            image[payload + 4 * size_t(c.field) + size_t(byte)] =
                static_cast<uint8_t>(c.value >> (24 - 8 * byte));
        machine_reset_state();
        const StateLoadResult result = state_load(image.data(), image.size());
        SCOPED_TRACE(testing::Message() << "field " << c.field << " value " << c.value);
        EXPECT_EQ(result.status, c.loads ? STATE_LOADED : STATE_DAMAGED);
        if (c.loads) continue;
        EXPECT_EQ(result.record, "slice");
        EXPECT_EQ(state_save(), good); // and the machine as it was
    }
}

// A state saved before the typing kept its second wait pair (record version 1)
// still loads, the pair taken from where the typing waits.
TEST_F(SaveStateTest, AVersionOneTypingRecordStillLoads)
{
    disturb_machine(); // BASIC 8K: the monitor's pair, then BASIC 8K's
    std::vector<uint8_t> image = state_save();
    const std::string name = "key_simulation";
    const auto at = std::search(image.begin(), image.end(), name.begin(), name.end());
    ASSERT_NE(at, image.end());
    const size_t version = static_cast<size_t>(at - image.begin()) + name.size();
    // The trimming below relies on the layout of version 2; if the record gains a later version,
    // stop here and adapt the test.
    ASSERT_EQ(image[version], 2);
    const size_t length_at = version + 1;
    const uint32_t length = uint32_t(image[length_at]) << 24 |
                            uint32_t(image[length_at + 1]) << 16 |
                            uint32_t(image[length_at + 2]) << 8 | image[length_at + 3];
    // Version 1 ends before the second pair's two words.
    const uint32_t old_length = length - 8;
    image[version] = 1;
    // The length is written high byte first, with shifts of 24, 16, 8 and 0. It must shrink by the
    // same eight bytes that are erased, or it would reach into the next record.
    for (int i = 0; i < 4; ++i)
        image[length_at + i] = static_cast<uint8_t>(old_length >> (24 - 8 * i));
    // Uses the original length, since the eight bytes are still in the image at this point.
    const size_t payload_end = length_at + 4 + length;
    image.erase(image.begin() + long(payload_end - 8), image.begin() + long(payload_end));

    machine_reset_state();
    const StateLoadResult result = state_load(image.data(), image.size());
    ASSERT_EQ(result.status, STATE_LOADED) << result.record;
    EXPECT_EQ(key_simulation.wait_address, SIM_MONITOR_WAIT_ADDRESS);
    EXPECT_EQ(key_simulation.other_wait_address, SIM_WAIT_ADDRESS);
    EXPECT_EQ(key_simulation.other_read_address, SIM_READ_ADDRESS);
}

TEST_F(SaveStateTest, TheTapeIsMountedAgainAndAChangedOneIsTold)
{
    const std::string path = write_tape("game.k7", std::string(3000, 'x'));
    tape_set_path(path, 1);
    tape_load(0);
    ASSERT_TRUE(tape.loaded);
    // Position 1500 fits the 3000-byte tape but not the 1000-byte one that replaces it later, so
    // one image serves all three situations.
    tape_seek(1500);
    const std::vector<uint8_t> image = state_save();

    // Unloaded first, so that finding the tape mounted afterwards is the work of the load alone.
    tape_unload();
    StateLoadResult result = state_load(image.data(), image.size());
    EXPECT_EQ(result.status, STATE_LOADED);
    EXPECT_EQ(result.tape, STATE_TAPE_SAME);
    EXPECT_TRUE(tape.loaded);
    EXPECT_EQ(tape.position, 1500);
    EXPECT_EQ(tape_path(), path);

    write_tape("game.k7", std::string(1000, 'y'));
    result = state_load(image.data(), image.size());
    EXPECT_EQ(result.tape, STATE_TAPE_CHANGED);
    EXPECT_EQ(tape.length, 1000);
    EXPECT_EQ(tape.position, 1001); // past the new end, as after reading past it

    // A missing tape does not refuse the state: the machine is still loaded, and the result
    // carries the path so that the user can be told.
    fs::remove(path);
    result = state_load(image.data(), image.size());
    EXPECT_EQ(result.status, STATE_LOADED);
    EXPECT_EQ(result.tape, STATE_TAPE_MISSING);
    EXPECT_EQ(result.tape_path, path);
    EXPECT_FALSE(tape.loaded);
    EXPECT_FALSE(fs::exists(path)); // nothing is created
}

// A state names its tape's folder, name, position and protection. Taken as they
// stood, a crafted state made the machine write into any file the user can
// write. Now only an existing regular *.k7 file mounts, always write-protected.
TEST_F(SaveStateTest, AStateChoosesNoFileForTheTapeToWriteInto)
{
    const std::string script = write_tape("run.sh", "echo hello\n");
    const std::string tape_file = write_tape("GAME.K7", "GAME");
    fs::create_directories(fs::path(tape_file).parent_path() / "folder.k7");
    const std::string folder = (fs::path(tape_file).parent_path() / "folder.k7").string();
    struct Case {
        std::string path;
        StateTapeStatus expected;
    };
    const Case cases[] = {{script, STATE_TAPE_REFUSED},
                          {folder, STATE_TAPE_REFUSED},
                          {script + ".k7", STATE_TAPE_MISSING},
                          {tape_file, STATE_TAPE_SAME}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The state as a crafted file would have it: mounted, writable, at 0.
        tape_reset_state();
        tape.loaded = true;
        tape.write_protected = false;
        tape_set_path(c.path, 1);
        const std::string bytes = c.expected == STATE_TAPE_SAME ? "GAME" : "";
        tape.data.assign(bytes.begin(), bytes.end());
        tape.length = static_cast<int>(bytes.size());
        const std::vector<uint8_t> image = state_save();
        tape_reset_state();

        const StateLoadResult result = state_load(image.data(), image.size());
        EXPECT_EQ(result.status, STATE_LOADED);
        EXPECT_EQ(result.tape, c.expected);
        EXPECT_TRUE(tape.write_protected);
        EXPECT_EQ(tape.loaded, c.expected == STATE_TAPE_SAME);
        tape_write_byte('!'); // the crafted program's write
        EXPECT_FALSE(tape.modified);
        tape_clock(TAPE_QUIET_CYCLES);
        // A refused tape is warned about; a mounted one gets the note.
        if (c.expected == STATE_TAPE_SAME)
            EXPECT_FALSE(state_tape_note(result).empty());
        else
            EXPECT_FALSE(state_tape_text(result).empty());
    }
    std::ifstream in(script, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "echo hello\n");
    tape_reset_state();
}

} // namespace
