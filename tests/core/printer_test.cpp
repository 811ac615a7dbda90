// The printer port: character folding and the printer file, opened per line and
// appended to.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "host/host_hooks.h"
#include "machine/printer.h"
#include "tests/core/clean_machine.h"

namespace {

namespace fs = std::filesystem;

class PrinterTest : public ::testing::Test {
  protected:
    fs::path dir;
    void SetUp() override
    {
        start_clean_machine();
        dir = fs::temp_directory_path() /
              ("kx_printer_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        program_dir = (dir / "").string(); // ends with the system's separator
    }
    void TearDown() override
    {
        start_clean_machine();
        fs::remove_all(dir);
    }
    std::string contents() const
    {
        std::ifstream in(dir / PRINTER_FILE_NAME, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void print(std::initializer_list<int> bytes)
    {
        for (int b : bytes)
            printer_write(b);
    }
};

TEST_F(PrinterTest, BytesAreFoldedByGroup)
{
    struct Case {
        int code;
        int written;
    };
    const Case cases[] = {{0x01, 0x01}, {0x0A, 0x0A}, {0x3F, 0x3F}, {0x41, 0x41},
                          {0x61, 0x41}, {0x7F, 0x5F}, {0x85, 0x85}, {0xA5, 0x85},
                          {0xC1, 0x61}, {0xE1, 0x61}, {0xFF, 0x7F}, {0x00, 0x00}};
    for (const Case& c : cases)
        EXPECT_EQ(printer_convert(c.code), c.written) << std::hex << c.code;
}

TEST_F(PrinterTest, CarriageReturnEndsTheLineAndClosesTheFile)
{
    print({0x41, 0xC2});
    EXPECT_TRUE(printer.line_open);
    print({0x0A}); // a line feed alone does not end the line
    EXPECT_TRUE(printer.line_open);
    print({0x0D});
    EXPECT_FALSE(printer.line_open);
    EXPECT_EQ(printer_file.file, nullptr);
    EXPECT_EQ(contents(), std::string("\x41\x62\x0A\x0D", 4));
}

// The firmware ends its lines with CR LF: the line feed after the carriage return
// is written and closes the file again, so every line is on disk as it ends.
TEST_F(PrinterTest, LineFeedAfterCarriageReturnClosesTheFileAgain)
{
    print({'A', 0x0D, 0x0A});
    EXPECT_EQ(printer_file.file, nullptr);
    EXPECT_EQ(contents(), "A\r\n");
    print({0x0A, 'B'}); // a second line feed starts a line of its own
    EXPECT_NE(printer_file.file, nullptr);
    print({0x0D, 0x0A});
    EXPECT_EQ(printer_file.file, nullptr);
    EXPECT_EQ(contents(), "A\r\n\nB\r\n");
}

TEST_F(PrinterTest, ZeroByteNeitherOpensNorWrites)
{
    print({0x00});
    EXPECT_FALSE(printer.line_open);
    EXPECT_EQ(printer_file.file, nullptr);
    EXPECT_FALSE(fs::exists(dir / PRINTER_FILE_NAME));
}

TEST_F(PrinterTest, LinesAreAppendedAcrossRuns)
{
    {
        std::ofstream earlier(dir / PRINTER_FILE_NAME, std::ios::binary);
        earlier << "OLD\r";
    }
    print({'N', 'E', 'W', 0x0D});
    printer_reset_state(); // the program ends
    print({'T', 'W', 'O', 0x0D});
    EXPECT_EQ(contents(), "OLD\rNEW\rTWO\r");
}

TEST_F(PrinterTest, AFileThatCannotBeOpenedDropsTheByteAndRetries)
{
    fs::create_directories(dir / PRINTER_FILE_NAME); // a folder in the file's place
    print({'X'});
    EXPECT_FALSE(printer.line_open);
    EXPECT_EQ(printer_file.file, nullptr);
    fs::remove(dir / PRINTER_FILE_NAME);
    print({'Y', 0x0D});
    EXPECT_EQ(contents(), "Y\r");
}

} // namespace
