// The configuration file: its bytes after a first start, each field's test, the
// round trip of every field, and the write that never leaves a short file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/host_hooks.h"
#include "machine/machine.h"
#include "machine/platform.h"
#include "machine/tape.h"
#include "settings/config_file.h"
#include "settings/settings.h"
#include "settings/version_text.h"

namespace {

namespace fs = std::filesystem;

// Gives each test its own folder as the program folder and puts the global settings, tape and
// configuration-file state back before and after. The tests work on those globals directly, so a
// value left over from one would change the next.
class ConfigFileTest : public ::testing::Test {
  protected:
    fs::path dir;
    void SetUp() override
    {
        host_hooks_reset();
        // Process id and test name together keep both parallel runs and the tests of one run
        // apart.
        dir = fs::temp_directory_path() /
              ("kx_config_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The closing slash is part of the value, since paths are built by appending to it, as in
        // the long tape folder below.
        program_dir = dir.string() + "/";
        settings_reset();
        tape_reset_state();
        config_file_reset_state();
    }
    void TearDown() override
    {
        fs::remove_all(dir);
        host_hooks_reset();
        settings_reset();
        tape_reset_state();
        config_file_reset_state();
    }
    // A missing file gives an empty vector, since a stream that failed to open is at its end at
    // once.
    std::vector<uint8_t> file_bytes() const
    {
        std::ifstream in(dir / CONFIG_FILE_NAME, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void put_file(const std::vector<uint8_t>& bytes) const
    {
        std::ofstream out(dir / CONFIG_FILE_NAME, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // Defaults, then the file: what the start-up does.
    bool load()
    {
        // The reset matters because a field that fails its test is left alone by the read: without
        // it, the value of an earlier load would remain and pass for a default.
        settings_reset();
        tape_reset_state();
        return read_config();
    }
};

// A file whose every field differs from its default and passes its test.
std::vector<uint8_t> valid_file()
{
    // Words are stored high byte first. Byte 0 must be 2, then come language, RAM option and the
    // flags; bytes 4-5 are the speed, $07D0 = 2000, and byte 6 the BASIC option. The zooms are
    // $0096 = 150 and $00C8 = 200, followed by the two debug addresses and the cursor option in
    // byte 15. The flags byte $18 sets the invalid-opcode stop and the reserved flag and leaves
    // the tape unprotected.
    return {2, 1, 0, 0x18, 0x07, 0xD0, 0, 0x00, 0x96, 0x00, 0xC8, 0x12, 0x34, 0x56, 0x78, 0};
}

TEST_F(ConfigFileTest, FirstStartShowsNothingReadAndExitWritesTheDefaults)
{
    EXPECT_FALSE(load()); // no file: the caller shows the About box
    write_config();
    // The defaults in the same layout: speed $03E8 = 1000, both zooms $0064 = 100, dump address
    // $F000, and a flags byte of $01 for the protected tape.
    std::vector<uint8_t> expected = {2,    0,    1,    0x01, 0x03, 0xE8, 1,    0x00,
                                     0x64, 0x00, 0x64, 0,    0,    0xF0, 0x00, 1};
    expected.push_back(0); // no tape folder became known: the zero byte alone
    EXPECT_EQ(file_bytes(), expected);
    EXPECT_FALSE(fs::exists(dir / "kestrelix.ini.kxtmp"));
}

TEST_F(ConfigFileTest, NothingIsWrittenBeforeTheSettingsWereLoaded)
{
    put_file(valid_file());
    // The file holds language 1, so a write that went through would show as a changed byte. No
    // load came first, and that alone must hold the write back.
    settings.language = 0;
    write_config();
    EXPECT_EQ(file_bytes(), valid_file());
}

TEST_F(ConfigFileTest, MissingShortOrForeignFilesLeaveEveryDefault)
{
    std::vector<uint8_t> foreign = valid_file();
    foreign[0] = 3;
    std::vector<uint8_t> short_file = valid_file();
    // One byte short of the 16 fixed ones; the file is refused whole although each field in it is
    // valid.
    short_file.resize(15);
    for (const auto& bytes : {foreign, short_file}) {
        put_file(bytes);
        EXPECT_FALSE(load());
        // The file holds another value for each of these four, so a partly applied read would
        // show.
        EXPECT_EQ(settings.language, 0);
        EXPECT_EQ(machine_configuration.speed_khz, 1000);
        EXPECT_EQ(settings.debug_dump_address, 0xF000);
        EXPECT_TRUE(tape.write_protected);
    }
}

TEST_F(ConfigFileTest, EveryValidFieldIsTakenAndExactly16BytesMeanNoTape)
{
    put_file(valid_file());
    ASSERT_TRUE(load());
    EXPECT_EQ(settings.language, 1);
    EXPECT_EQ(machine_configuration.ram_option, 0);
    EXPECT_FALSE(tape.write_protected);
    EXPECT_TRUE(machine_configuration.stop_on_invalid_opcode);
    EXPECT_TRUE(settings.reserved_flag);
    EXPECT_EQ(machine_configuration.speed_khz, 2000);
    EXPECT_EQ(machine_configuration.basic_option, 0);
    EXPECT_EQ(settings.zoom_width_percent, 150);
    EXPECT_EQ(settings.zoom_height_percent, 200);
    EXPECT_EQ(settings.debug_at_address, 0x1234);
    EXPECT_EQ(settings.debug_dump_address, 0x5678);
    EXPECT_FALSE(settings.cursor_option);
    EXPECT_TRUE(tape.file_name.empty());
    // The file ends right after the fixed fields, with not even the zero byte of an empty path.
    EXPECT_EQ(tape.directory, ""); // none known
}

TEST_F(ConfigFileTest, AFieldThatFailsItsTestAloneKeepsItsDefault)
{
    struct Case {
        const char* what;
        int offset;
        std::vector<uint8_t> bytes;
    };
    // The offset is that of the field's first byte, and word fields replace two bytes: 10000 is
    // $27 $10 at offsets 4 and 5. A value of $FF must be refused whether it is read as 255 or as
    // -1.
    const Case cases[] = {
        {"language 2", 1, {2}},
        {"language 255", 1, {0xFF}},
        {"ram 3", 2, {3}},
        {"ram -1", 2, {0xFF}},
        {"speed 50", 4, {0x00, 0x32}},
        {"speed 99", 4, {0x00, 0x63}},
        {"speed 10000", 4, {0x27, 0x10}},
        {"basic 2", 6, {2}},
        {"basic -1", 6, {0xFF}},
        {"zoom width 0", 7, {0x00, 0x00}},
        {"zoom width 1000", 7, {0x03, 0xE8}},
        {"zoom height 0", 9, {0x00, 0x00}},
        {"cursor 2", 15, {2}},
        {"cursor -1", 15, {0xFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = valid_file();
        std::copy(c.bytes.begin(), c.bytes.end(), bytes.begin() + c.offset);
        put_file(bytes);
        ASSERT_TRUE(load());
        // The defaults can be had here just by resetting the globals, so the loaded values are
        // copied out first and put back afterwards. Skipping the copy would compare the defaults
        // with themselves.
        const Settings loaded = settings;
        const MachineConfiguration loaded_machine = machine_configuration;
        settings_reset();
        const Settings d = settings;
        const MachineConfiguration dm = machine_configuration;
        settings = loaded;
        machine_configuration = loaded_machine;
        const int offset = c.offset;
        // The field at the damaged offset must show its default and the others the value from
        // valid_file. The load itself still succeeds, so one bad field does not cost the user the
        // rest.
        EXPECT_EQ(settings.language, offset == 1 ? d.language : 1);
        EXPECT_EQ(machine_configuration.ram_option, offset == 2 ? dm.ram_option : 0);
        EXPECT_EQ(machine_configuration.speed_khz, offset == 4 ? dm.speed_khz : 2000);
        EXPECT_EQ(machine_configuration.basic_option, offset == 6 ? dm.basic_option : 0);
        EXPECT_EQ(settings.zoom_width_percent, offset == 7 ? d.zoom_width_percent : 150);
        EXPECT_EQ(settings.zoom_height_percent, offset == 9 ? d.zoom_height_percent : 200);
        EXPECT_EQ(settings.cursor_option, offset == 15 ? d.cursor_option : false);
        EXPECT_EQ(settings.debug_at_address, 0x1234);
    }
    // The limits themselves pass.
    std::vector<uint8_t> bytes = valid_file();
    bytes[2] = 2;
    // $270F is 9999, the highest speed taken; below, $0001 and $03E7 are the zoom limits 1 and
    // 999.
    bytes[4] = 0x27, bytes[5] = 0x0F;
    bytes[7] = 0x00, bytes[8] = 0x01;
    bytes[9] = 0x03, bytes[10] = 0xE7;
    put_file(bytes);
    ASSERT_TRUE(load());
    EXPECT_EQ(machine_configuration.ram_option, 2);
    EXPECT_EQ(machine_configuration.speed_khz, 9999);
    EXPECT_EQ(settings.zoom_width_percent, 1);
    EXPECT_EQ(settings.zoom_height_percent, 999);
}

TEST_F(ConfigFileTest, EveryFieldComesBackAsWritten)
{
    // The load finds no file and returns false, but it must run: write_config writes nothing until
    // a load was tried.
    ASSERT_FALSE(load());
    Settings& s = settings;
    s.language = 1;
    machine_configuration.ram_option = 0;
    machine_configuration.basic_option = 0;
    machine_configuration.speed_khz = 123;
    machine_configuration.stop_on_invalid_opcode = true;
    s.zoom_width_percent = 999;
    s.zoom_height_percent = 1;
    s.cursor_option = false;
    s.reserved_flag = true;
    s.debug_at_address = 0xFFFF;
    s.debug_dump_address = 0x0001;
    tape.write_protected = false;
    // Far beyond the 259 characters a fixed buffer would keep.
    tape.directory = program_dir + std::string(300, 'd') + "/";
    tape.file_name = std::string(200, 'n') + ".k7";
    // Copies are needed because load() resets the very globals that are compared afterwards.
    const Settings written = settings;
    const MachineConfiguration written_machine = machine_configuration;
    const std::string directory = tape.directory, name = tape.file_name;
    write_config();

    ASSERT_TRUE(load());
    EXPECT_EQ(settings.language, written.language);
    EXPECT_EQ(machine_configuration.ram_option, written_machine.ram_option);
    EXPECT_EQ(machine_configuration.basic_option, written_machine.basic_option);
    EXPECT_EQ(machine_configuration.speed_khz, written_machine.speed_khz);
    EXPECT_EQ(machine_configuration.stop_on_invalid_opcode, written_machine.stop_on_invalid_opcode);
    EXPECT_EQ(settings.zoom_width_percent, written.zoom_width_percent);
    EXPECT_EQ(settings.zoom_height_percent, written.zoom_height_percent);
    EXPECT_EQ(settings.cursor_option, written.cursor_option);
    EXPECT_EQ(settings.reserved_flag, written.reserved_flag);
    EXPECT_EQ(settings.debug_at_address, written.debug_at_address);
    EXPECT_EQ(settings.debug_dump_address, written.debug_dump_address);
    EXPECT_FALSE(tape.write_protected);
    EXPECT_EQ(tape.directory, directory);
    EXPECT_EQ(tape.file_name, name);

    // And the defaults, the other value of every flag.
    settings_reset();
    tape_reset_state();
    write_config();
    ASSERT_TRUE(load());
    // Encoding the loaded state again must give the bytes on disk, which covers all stored fields
    // in one comparison.
    EXPECT_EQ(config_bytes({settings, machine_configuration, tape.write_protected,
                            tape.directory + tape.file_name}),
              file_bytes());
    EXPECT_TRUE(settings.cursor_option);
    EXPECT_TRUE(tape.write_protected);
}

TEST_F(ConfigFileTest, LaterStringsAndAnUnendedPathAreRead)
{
    std::vector<uint8_t> bytes = valid_file();
    for (char c : std::string("/k7/a.k7"))
        bytes.push_back(c);
    bytes.push_back(0);
    // The length 12 is given because a string built from the pointer alone would stop at the zero
    // in the middle and lose the third text.
    for (char c : std::string("second\0third", 12))
        bytes.push_back(c);
    put_file(bytes);
    ASSERT_TRUE(load());
    EXPECT_EQ(tape.directory, "/k7/");
    EXPECT_EQ(tape.file_name, "a.k7");

    // The path "/k7/a.k7" is 8 characters long, so the cut falls just before its zero byte. The
    // end of the file then has to end the path.
    bytes.resize(16 + 8); // the path without its zero byte
    put_file(bytes);
    ASSERT_TRUE(load());
    EXPECT_EQ(tape.file_name, "a.k7");
}

TEST_F(ConfigFileTest, TheWriteReplacesTheFileWholeOrLeavesItAsItWas)
{
    // The old file is longer than the new one and starts with a byte other than 2, so it is
    // refused. The size of 17 afterwards proves that none of its 100 bytes remain.
    put_file(std::vector<uint8_t>(100, 0xAA));
    ASSERT_FALSE(load());
    settings.language = 1;
    write_config();
    EXPECT_EQ(file_bytes().size(), 16u + 1u);
    EXPECT_EQ(file_bytes()[1], 1);
    EXPECT_FALSE(fs::exists(dir / "kestrelix.ini.kxtmp"));

    // No temporary file can be created there (a folder the user may not write, a
    // full disk): the file is left as it was, never rewritten in place.
    const std::vector<uint8_t> before = file_bytes();
    // Makes the creation of the temporary file fail with this error number. It is a global, so it
    // goes back to 0 straight after the write; otherwise later writes would fail as well.
    platform_temporary_fault = EACCES;
    settings.language = 0;
    write_config();
    platform_temporary_fault = 0;
    EXPECT_EQ(file_bytes(), before);
}

TEST(VersionText, BuildDateBecomesYearMonthDay)
{
    // The input has the form of the compiler's __DATE__, which pads a one-digit day with a space,
    // hence the two spaces before the 5. Text with an unknown month or another form comes back
    // unchanged.
    EXPECT_EQ(make_version_text("Apr 15 2015"), "2015.04.15");
    EXPECT_EQ(make_version_text("Jan  5 2026"), "2026.01.05");
    EXPECT_EQ(make_version_text("Dec 31 1999"), "1999.12.31");
    EXPECT_EQ(make_version_text("Xyz 15 2015"), "Xyz 15 2015");
    EXPECT_EQ(make_version_text("2015.04.15"), "2015.04.15");
}

// A first start speaks the desktop's language: French for a French locale only.
TEST(DesktopLanguage, FrenchOnlyForAFrenchLocale)
{
    // 0 is French and 1 is the other language. The first two letters must be fr in either case and
    // be followed by the end or a separator such as _, - or @; that is why fra and french give 1.
    const std::pair<const char*, int> cases[] = {
        {"fr_FR.UTF-8", 0}, {"fr-CA", 0},       {"fr", 0},
        {"FR_be", 0},       {"fr@euro", 0},     {"en_US", 1},
        {"de_DE", 1},       {"C", 1},           {"", 1},
        {"fra", 1},         {"french", 1},      {"f", 1},
        {"POSIX", 1},       {"en-GB.UTF-8", 1},
    };
    for (const auto& [name, language] : cases)
        EXPECT_EQ(language_for_locale(name), language) << name;
}

} // namespace
