// The program's files as the host system sees them, in the Linux build and in the
// Windows one alike: the program directory with its separator (a drive letter and
// backslashes on Windows), every byte of a file kept as it is (no CR LF or Ctrl-Z
// handling of a text mode), and the write-back that replaces an existing file.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "host/host_hooks.h"
#include "machine/file_read.h"
#include "machine/firmware.h"
#include "machine/frame_buffer.h"
#include "machine/keysim.h"
#include "machine/machine.h"
#include "machine/platform.h"
#include "machine/tape.h"
#include "settings/config_file.h"
#include "settings/screenshot.h"
#include "settings/settings.h"

namespace {

namespace fs = std::filesystem;

// The bytes a text mode would change: LF, CR LF, a lone CR, Ctrl-Z (end of file
// on Windows), then every byte value.
std::string awkward_bytes()
{
    std::string bytes = "\n\r\n\r\x1a\x1a\r";
    for (int i = 0; i < 256; ++i)
        bytes += static_cast<char>(i);
    return bytes;
}

class HostFiles : public ::testing::Test {
  protected:
    fs::path dir;
    fs::path start_dir;

    void SetUp() override
    {
        start_dir = fs::current_path();
        // The process id keeps this folder apart from the same test run at the same
        // time by another build or checkout on this machine.
        dir = fs::temp_directory_path() /
              ("kx_host_files_" + std::to_string(getpid()) + "_" +
               std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        // As at start-up: the program directory is the current folder.
        fs::current_path(dir);
        host_hooks_reset();
        tape_reset_state();
        firmware_reset();
        keysim_reset_state();
        settings_reset();
        config_file_reset_state();
    }
    void TearDown() override
    {
        tape_reset_state();
        firmware_reset();
        keysim_reset_state();
        settings_reset();
        config_file_reset_state();
        fs::current_path(start_dir);
        host_hooks_reset();
        fs::remove_all(dir);
    }
    void write(const fs::path& path, const std::string& bytes) const
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    std::string read(const fs::path& path) const
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(HostFiles, ProgramDirectoryIsTheStartFolderWithItsSeparator)
{
    EXPECT_EQ(program_dir, (fs::current_path() / "").string());
    ASSERT_FALSE(program_dir.empty());
    EXPECT_EQ(program_dir.back(), static_cast<char>(fs::path::preferred_separator));
#ifdef _WIN32
    // "C:\...\": a drive letter, backslashes only.
    ASSERT_GE(program_dir.size(), 3u);
    EXPECT_EQ(program_dir[1], ':');
    EXPECT_EQ(program_dir[2], '\\');
    EXPECT_EQ(program_dir.find('/'), std::string::npos);
#endif
    // At the top of a drive the separator is already there and is not doubled.
    fs::current_path(dir.root_path());
    host_hooks_reset();
    EXPECT_EQ(program_dir, dir.root_path().string());
    EXPECT_EQ(program_dir.back(), static_cast<char>(fs::path::preferred_separator));
}

TEST_F(HostFiles, FirmwareFileInTheProgramDirectoryIsReadByteForByte)
{
    std::string image;
    while (image.size() < static_cast<size_t>(FIRMWARE_FILE_SIZE))
        image += awkward_bytes();
    image.resize(FIRMWARE_FILE_SIZE);
    write(dir / "kestrelix-firmware.bin", image);
    firmware_load_from_program_dir();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(firmware), FIRMWARE_SIZE), image);
}

// A tape named with the system's own separators and with forward slashes (which
// Windows takes too) is read byte for byte, and its write-back replaces the file.
TEST_F(HostFiles, TapeImageKeepsEveryByteAndIsReplacedOnWriteBack)
{
    const std::string original = awkward_bytes();
    const std::string paths[] = {(dir / "game.k7").string(), (dir / "game.k7").generic_string()};
#ifdef _WIN32
    ASSERT_EQ(paths[0][1], ':');
    ASSERT_NE(paths[0].find('\\'), std::string::npos);
#endif
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        write(dir / "game.k7", original);
        tape_set_path(path, 1);
        tape.write_protected = false;
        tape_load(0);
        ASSERT_TRUE(tape.loaded);
        ASSERT_EQ(tape.length, static_cast<int>(original.size()));
        std::string played;
        for (size_t i = 0; i < original.size(); ++i)
            played += static_cast<char>(tape_read_byte());
        EXPECT_EQ(played, original);

        // Recorded bytes that a text mode would change, saved twice over the file.
        tape_seek(0);
        for (const char c : std::string("\r\n\x1a"))
            tape_write_byte(static_cast<uint8_t>(c));
        tape_save();
        EXPECT_FALSE(tape.modified);
        EXPECT_EQ(read(dir / "game.k7"), "\r\n\x1a" + original.substr(3));
        tape_write_byte('\n');
        tape_save();
        EXPECT_FALSE(tape.modified);
        EXPECT_EQ(read(dir / "game.k7"), "\r\n\x1a\n" + original.substr(4));
        tape_unload();
        EXPECT_FALSE(fs::exists(dir / "game.k7.kxtmp"));
    }
}

// Paths are UTF-8 text: a folder named in French (or in any script) holds tapes,
// screenshots and typed texts like any other, on Windows too, where the system
// takes such names only as wide characters.
TEST_F(HostFiles, AFolderNamedInAnyLanguageHoldsTheFiles)
{
    const std::string folder_name = "programmes été ü αβ";
    const fs::path folder = dir / platform_path(folder_name);
    fs::create_directories(folder);
    const std::string folder_text = platform_path_text(folder);
    ASSERT_NE(folder_text.find(folder_name), std::string::npos);

    write(folder / platform_path("bande.k7"), "abc");
    tape_set_path(folder_text + "/bande.k7", 1);
    tape.write_protected = false;
    tape_load(0);
    ASSERT_TRUE(tape.loaded);
    ASSERT_EQ(tape.length, 3);
    tape_seek(0);
    tape_write_byte('X');
    EXPECT_EQ(tape_save(), 0);
    EXPECT_EQ(read(folder / "bande.k7"), "Xbc");
    tape_unload();
    EXPECT_FALSE(fs::exists(folder / "bande.k7.kxtmp"));

    const std::string shot = folder_text + "/écran.bmp";
    ASSERT_EQ(write_bitmap(shot), 0);
    EXPECT_EQ(fs::file_size(platform_path(shot)), static_cast<uintmax_t>(SCREENSHOT_FILE_BYTES));

    std::string bytes;
    EXPECT_EQ(read_regular_file(shot, SCREENSHOT_FILE_BYTES, bytes), FILE_READ_OK);
    EXPECT_EQ(bytes.size(), static_cast<size_t>(SCREENSHOT_FILE_BYTES));
    EXPECT_EQ(platform_remove(shot), 0);
    EXPECT_FALSE(fs::exists(platform_path(shot)));
}

TEST_F(HostFiles, ReplacingAFileTakesItsPlaceOrLeavesBothAlone)
{
    write(dir / "new", "new\r\n");
    write(dir / "old", "old, and longer\n");
    ASSERT_FALSE(platform_rename_over((dir / "new").string(), (dir / "old").string()));
    EXPECT_EQ(read(dir / "old"), "new\r\n");
    EXPECT_FALSE(fs::exists(dir / "new"));

    // A folder in the way: an error, and nothing moves.
    write(dir / "new", "again");
    fs::create_directories(dir / "folder");
    EXPECT_TRUE(platform_rename_over((dir / "new").string(), (dir / "folder").string()));
    EXPECT_EQ(read(dir / "new"), "again");
    EXPECT_TRUE(fs::is_directory(dir / "folder"));
}

TEST_F(HostFiles, ANewFileIsCreatedOnlyWhereNoneIsYet)
{
    std::FILE* file = platform_create_new_file((dir / "new.bmp").string());
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(std::fwrite("\r\n\x1a", 1, 3, file), 3u);
    std::fclose(file);
    EXPECT_EQ(read(dir / "new.bmp"), "\r\n\x1a");

    errno = 0;
    EXPECT_EQ(platform_create_new_file((dir / "new.bmp").string()), nullptr);
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(read(dir / "new.bmp"), "\r\n\x1a");
}

TEST_F(HostFiles, ScreenshotIsWrittenByteForByteOverAnEarlierOne)
{
    // Pixels whose bytes are CR, LF and Ctrl-Z.
    for (uint32_t& pixel : frame_buffer.pixels)
        pixel = 0x000A0D1A;
    write(dir / "shot.bmp", std::string(SCREENSHOT_FILE_BYTES + 100, 'x'));
    ASSERT_EQ(write_bitmap((dir / "shot.bmp").string()), 0);
    const std::string bitmap = read(dir / "shot.bmp");
    frame_buffer_reset_state();
    ASSERT_EQ(bitmap.size(), static_cast<size_t>(SCREENSHOT_FILE_BYTES));
    EXPECT_EQ(bitmap.substr(0, 2), "BM");
    EXPECT_EQ(bitmap.substr(SCREENSHOT_HEADER_BYTES, 8), std::string("\x1a\r\n\0\x1a\r\n\0", 8));
    EXPECT_EQ(bitmap.substr(bitmap.size() - 4), std::string("\x1a\r\n\0", 4));
}

// Numbers whose bytes are CR, LF and Ctrl-Z, and a tape path with the system's
// separators (backslashes and a drive letter on Windows), written at exit and
// read back at the next start.
TEST_F(HostFiles, ConfigurationFileKeepsEveryByte)
{
    EXPECT_FALSE(read_config()); // a first start: the defaults
    machine_configuration.speed_khz = 0x0D0A;
    settings.zoom_width_percent = 0x1A;
    settings.zoom_height_percent = 0x0A;
    settings.debug_at_address = 0x1A0D;
    settings.debug_dump_address = 0x0A1A;
    const std::string tape_file = (dir / "tapes" / "game.k7").string();
    tape_set_path(tape_file, 1);
    tape.write_protected = false;
    write_config();
    const std::vector<uint8_t> expected =
        config_bytes({settings, machine_configuration, false, tape_file});
    EXPECT_EQ(read(dir / CONFIG_FILE_NAME), std::string(expected.begin(), expected.end()));

    settings_reset();
    tape_reset_state();
    config_file_reset_state();
    ASSERT_TRUE(read_config());
    EXPECT_EQ(machine_configuration.speed_khz, 0x0D0A);
    EXPECT_EQ(settings.zoom_width_percent, 0x1A);
    EXPECT_EQ(settings.zoom_height_percent, 0x0A);
    EXPECT_EQ(settings.debug_at_address, 0x1A0D);
    EXPECT_EQ(settings.debug_dump_address, 0x0A1A);
    EXPECT_FALSE(tape.write_protected);
    EXPECT_EQ(tape.directory, (dir / "tapes" / "").string());
    EXPECT_EQ(tape.file_name, "game.k7");

    // The next exit replaces the file it read.
    machine_configuration.speed_khz = 0x1A1A;
    write_config();
    const std::vector<uint8_t> replaced =
        config_bytes({settings, machine_configuration, false, tape_file});
    EXPECT_EQ(read(dir / CONFIG_FILE_NAME), std::string(replaced.begin(), replaced.end()));
    EXPECT_FALSE(fs::exists(dir / (std::string(CONFIG_FILE_NAME) + ".kxtmp")));
}

// A text file written on Windows types its lines once each (CR LF: the CR ends the
// line, the LF is skipped), and a Ctrl-Z inside it does not end it.
TEST_F(HostFiles, TypedTextFileKeepsItsCrLfAndWhatFollowsACtrlZ)
{
    const std::string text = "10 PRINT 1\r\n\x1a"
                             "20 PRINT 2\r\n";
    write(dir / "program.bas", text);
    key_simulation.path = program_dir + "program.bas";
    load_text_file();
    // Read whole, in binary: every line end is there and the Ctrl-Z ends nothing
    // (it is a control code, left out like the line feeds).
    EXPECT_EQ(std::string(key_simulation.text.begin(), key_simulation.text.end() - 1),
              "10 PRINT 1\r20 PRINT 2\r");
    std::string typed;
    for (const uint8_t byte : key_simulation.text) {
        const int code = keysim_translate(byte);
        if (code > 0) typed += static_cast<char>(code);
    }
    EXPECT_EQ(typed, "10 PRINT 1\r20 PRINT 2\r");
}

} // namespace
