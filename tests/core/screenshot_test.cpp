// The screenshot file: header fields and the picture's rows, doubled, bottom up.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/resource.h>
#endif
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "machine/frame_buffer.h"
#include "settings/screenshot.h"
#include "tests/core/clean_machine.h"

namespace {

namespace fs = std::filesystem;

uint32_t le32(const std::string& s, size_t at)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<uint8_t>(s[at + i]);
    return v;
}

uint32_t le16(const std::string& s, size_t at)
{
    return static_cast<uint8_t>(s[at]) | static_cast<uint8_t>(s[at + 1]) << 8;
}

// The file name holds only the process id, so the tests of one process share it and rely on
// TearDown to remove it.
class ScreenshotTest : public ::testing::Test {
  protected:
    fs::path file =
        fs::temp_directory_path() / ("kx_screenshot_" + std::to_string(getpid()) + ".bmp");
    void SetUp() override { start_clean_machine(); }
    void TearDown() override
    {
        std::error_code ignored;
        // remove_all, because one test puts a folder in the file's place; a file that was never
        // written is no error.
        fs::remove_all(file, ignored);
        start_clean_machine();
    }
    std::string written() const
    {
        std::ifstream in(file, std::ios::binary);
        // A file that cannot be opened gives an empty string, so check the size before indexing
        // into the result.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(ScreenshotTest, HeaderDescribesA560By432BitmapOf32Bits)
{
    ASSERT_EQ(write_bitmap(file.string()), 0);
    const std::string s = written();
    // 54 header bytes and 560 * 432 pixels of 4 bytes: 54 + 967680 = 967734.
    ASSERT_EQ(s.size(), 967734u);
    EXPECT_EQ(s.substr(0, 2), "BM");
    struct Field {
        size_t offset;
        int size;
        uint32_t value;
    };
    // Each entry is offset, size in bytes and expected value. The pixels start at 54, after
    // headers of 14 and 40 bytes, and the positive height of 432 means that rows are stored bottom
    // up.
    const Field fields[] = {{2, 4, 967734}, {6, 2, 0},    {8, 2, 0},  {10, 4, 54}, {14, 4, 40},
                            {18, 4, 560},   {22, 4, 432}, {26, 2, 1}, {28, 2, 32}, {30, 4, 0},
                            {34, 4, 0},     {38, 4, 0},   {42, 4, 0}, {46, 4, 0},  {50, 4, 0}};
    for (const Field& f : fields)
        EXPECT_EQ(f.size == 4 ? le32(s, f.offset) : le16(s, f.offset), f.value) << f.offset;
}

TEST_F(ScreenshotTest, RowsAreDoubledFromTheBottomUp)
{
    // Frame row r lands in file rows 2 * (215 - r) and the one after: row 215 in 0 and 1, row 100
    // in 230 and 231, row 0 in 430 and 431.
    frame_buffer.pixels[215 * FRAME_WIDTH + 0] = 0x00112233; // bottom row, first pixel
    frame_buffer.pixels[0 * FRAME_WIDTH + 559] = 0x00A0B0C0; // top row, last pixel
    frame_buffer.pixels[100 * FRAME_WIDTH + 7] = 0x00FFFFFF;
    ASSERT_EQ(write_bitmap(file.string()), 0);
    const std::string s = written();
    // Rows follow each other without padding, as 560 * 4 bytes is already a multiple of four.
    auto pixel = [&](int file_row, int x) { return le32(s, 54 + (file_row * 560 + x) * 4); };
    EXPECT_EQ(pixel(0, 0), 0x00112233u);
    EXPECT_EQ(pixel(1, 0), 0x00112233u);
    // File row 2 comes from frame row 214, which was left black, so the bottom row is doubled and
    // no more.
    EXPECT_EQ(pixel(2, 0), 0u);
    EXPECT_EQ(pixel(430, 559), 0x00A0B0C0u);
    EXPECT_EQ(pixel(431, 559), 0x00A0B0C0u);
    EXPECT_EQ(pixel(2 * (215 - 100), 7), 0x00FFFFFFu);
    EXPECT_EQ(pixel(2 * (215 - 100) + 1, 7), 0x00FFFFFFu);
    EXPECT_EQ(static_cast<uint8_t>(s[54 + 3]), 0); // blue, green, red, then 0
    EXPECT_EQ(static_cast<uint8_t>(s[54]), 0x33);
}

TEST_F(ScreenshotTest, UnwritableFileIsReported)
{
    // A folder stops the write even for root, whom file permissions would not.
    fs::create_directories(file); // a folder in the file's place
    int error = 0;
    EXPECT_EQ(write_bitmap(file.string(), &error), -1);
    EXPECT_NE(error, 0);
}

#ifndef _WIN32 // the file size limit is POSIX's
// A write that fails half-way (the file size limit stands for a full disk): the
// old file stays as it was and no partial file is left beside it.
TEST_F(ScreenshotTest, AWriteThatFailsHalfWayLeavesTheOldFile)
{
    std::ofstream(file, std::ios::binary) << "old";
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Exceeding the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets the
    // write fail with EFBIG instead.
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered, so it can be raised again without privileges. 100000 bytes
    // hold the header and some 44 of the 432 rows.
    small.rlim_cur = 100000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    int error = 0;
    const int result = write_bitmap(file.string(), &error);
    // The limit holds for the whole process, so it is lifted before the checks, whose reports may
    // go to a file too.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(error, EFBIG);
    EXPECT_EQ(written(), "old");
    EXPECT_FALSE(fs::exists(file.string() + ".kxtmp"));
}
#endif

// Points program_dir at an empty folder of the test's own, so the search for free names sees just
// the files placed there.
class QuickNameTest : public ::testing::Test {
  protected:
    fs::path dir;
    void SetUp() override
    {
        host_hooks_reset();
        dir = fs::temp_directory_path() /
              ("kx_quick_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Joining an empty name adds the trailing separator.
        program_dir = (dir / "").string();
    }
    void TearDown() override
    {
        fs::remove_all(dir);
        host_hooks_reset();
    }
    // The single byte written here lets a test tell later whether the search has overwritten the
    // file.
    void touch(int number) const { std::ofstream(quick_screenshot_name(number)) << "x"; }
};

TEST_F(QuickNameTest, GapsAreFilledFirstAndEveryExistingFileIsTaken)
{
    std::string path;
    ASSERT_EQ(find_free_screenshot_name(path), SCREENSHOT_NAME_FOUND);
    EXPECT_EQ(path, (dir / "kestrelix01.bmp").string());
    EXPECT_TRUE(fs::exists(path)); // created, so the next search moves on

    touch(3);
    fs::create_directory(dir / "kestrelix02.bmp"); // a folder holds the name too
    std::error_code no_links;
    // A link to nothing: a check that follows links would call the name free, and creating the
    // file through it would make "nowhere".
    fs::create_symlink(dir / "nowhere", dir / "kestrelix04.bmp", no_links);
    if (no_links) touch(4); // no links on this system: a file holds the name
    ASSERT_EQ(find_free_screenshot_name(path), SCREENSHOT_NAME_FOUND);
    EXPECT_EQ(path, (dir / "kestrelix05.bmp").string());
    EXPECT_FALSE(fs::exists(dir / "nowhere"));
    // The lowest free number wins even when higher ones are taken.
    fs::remove(dir / "kestrelix01.bmp");
    ASSERT_EQ(find_free_screenshot_name(path), SCREENSHOT_NAME_FOUND);
    EXPECT_EQ(path, (dir / "kestrelix01.bmp").string());
    EXPECT_EQ(fs::file_size(dir / "kestrelix03.bmp"), 1u); // never touched
}

TEST_F(QuickNameTest, NinetyNineTakenNamesOrAMissingFolderFindNothing)
{
    for (int number = 1; number <= 99; ++number)
        touch(number);
    std::string path = "unchanged";
    EXPECT_EQ(find_free_screenshot_name(path), SCREENSHOT_NAMES_EXHAUSTED);
    EXPECT_EQ(path, "unchanged");
    EXPECT_FALSE(fs::exists(dir / "kestrelix100.bmp"));

    // A missing folder must be told apart from a full one, so it has its own status and an error
    // code.
    program_dir = (dir / "missing" / "").string();
    int error = 0;
    EXPECT_EQ(find_free_screenshot_name(path, ".bmp", &error), SCREENSHOT_NAME_FAILED);
    EXPECT_EQ(error, ENOENT);
}

} // namespace
