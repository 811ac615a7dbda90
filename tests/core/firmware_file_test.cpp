// Replacing the built-in firmware images with a file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "cpu_test_machine.h"

namespace {

namespace fs = std::filesystem;

// Checks that a firmware file replaces the built-in images only when it is a regular file of
// exactly the expected size. Each test works in its own temporary folder, where write_file
// produces bytes that can be computed from their index. The tests then compare the global firmware
// array with that pattern, or with FIRMWARE_BUILTIN when a load should have changed nothing. Files
// are loaded either by path or through program_dir.
class FirmwareFile : public CleanMachine {
  protected:
    fs::path dir;

    void SetUp() override
    {
        CleanMachine::SetUp();
        // The process id keeps this folder apart from the same test run at the same
        // time by another build or checkout on this machine.
        dir = fs::temp_directory_path() /
              ("kx-firmware-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }

    void TearDown() override
    {
        fs::remove_all(dir);
        CleanMachine::TearDown();
    }

    std::string write_file(const std::string& name, size_t size, int seed)
    {
        const fs::path path = dir / name;
        std::FILE* f = std::fopen(path.string().c_str(), "wb");
        // With seed 5 the bytes run 5, 18, 31, and byte 20 wraps to 9 (265 & 0xFF). As 13 is odd,
        // the pattern repeats only after 256 bytes, so an image loaded a few bytes off would show.
        for (size_t i = 0; i < size; ++i)
            std::fputc(static_cast<int>((i * 13 + seed) & 0xFF), f);
        std::fclose(f);
        return path.string();
    }

    static bool firmware_is_builtin()
    {
        for (int i = 0; i < FIRMWARE_SIZE; ++i)
            if (firmware[i] != FIRMWARE_BUILTIN[i]) return false;
        return true;
    }
};

TEST_F(FirmwareFile, ExactSizeReplacesTheImagesSeenThroughTheBus)
{
    const std::string path = write_file("fw.bin", FIRMWARE_FILE_SIZE, 5);
    EXPECT_EQ(firmware_load_file(path), 0);
    for (int i = 0; i < FIRMWARE_SIZE; ++i)
        ASSERT_EQ(firmware[i], (i * 13 + 5) & 0xFF) << i;
    configure_machine();
    // 0xFFFE - 0x37FE = 0xC800: the 14K image is expected on the bus from there to the top of
    // memory.
    EXPECT_EQ(bus_read(0xFFFE), firmware[FIRMWARE_BASIC14K_OFFSET + 0x37FE]);
    firmware_reset();
    EXPECT_TRUE(firmware_is_builtin());
}

TEST_F(FirmwareFile, OtherSizesAndMissingFilesAreIgnored)
{
    const size_t sizes[] = {0, 1, FIRMWARE_FILE_SIZE - 1, FIRMWARE_FILE_SIZE + 1, 65536};
    for (size_t size : sizes) {
        SCOPED_TRACE(size);
        // Opening with "wb" truncates, so each pass leaves a file of just its own size under the
        // same name.
        EXPECT_EQ(firmware_load_file(write_file("wrong.bin", size, 9)), -1);
        EXPECT_TRUE(firmware_is_builtin());
    }
    EXPECT_EQ(firmware_load_file((dir / "absent.bin").string()), -1);
    EXPECT_EQ(firmware_load_file(dir.string()), -1); // a directory
    EXPECT_TRUE(firmware_is_builtin());
#ifndef _WIN32 // FIFOs and /dev are POSIX's
    // A FIFO is refused without waiting for a writer, a device without reading it.
    const fs::path fifo = dir / "kestrelix-firmware.bin";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(firmware_load_file(fifo.string()), -1);
    // The FIFO bears the name looked up in the program directory, so this second way of loading
    // must refuse it too.
    program_dir = (dir / "").string();
    firmware_load_from_program_dir();
    EXPECT_EQ(firmware_load_file("/dev/zero"), -1);
    EXPECT_TRUE(firmware_is_builtin());
#endif
}

TEST_F(FirmwareFile, ProgramDirectoryFileByItsName)
{
    // Joining an empty name adds the trailing separator that program_dir carries.
    program_dir = (dir / "").string();
    firmware_load_from_program_dir(); // nothing there yet
    EXPECT_TRUE(firmware_is_builtin());
    write_file("kestrelix-firmware.bin", FIRMWARE_FILE_SIZE, 3);
    firmware_load_from_program_dir();
    // 100 * 13 + 3 = 1303, which is 23 in the low byte.
    EXPECT_EQ(firmware[100], (100 * 13 + 3) & 0xFF);
    EXPECT_EQ(firmware[FIRMWARE_SIZE - 1], ((FIRMWARE_SIZE - 1) * 13 + 3) & 0xFF);
}

} // namespace
