// The printer port: character folding and the printer file, opened per line and
// appended to.
#include <gtest/gtest.h>
#include <unistd.h>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#endif

#include <csignal>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "host/host_hooks.h"
#include "host/message_table.h"
#include "machine/machine_text.h"
#include "machine/printer.h"
#include "machine/printer_text.h"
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

int printer_failures = 0;
void count_printer_failure()
{
    ++printer_failures;
}

// Whatever keeps the bytes from the file is told to the host once, when it
// begins, and again only after a line went through whole.
TEST_F(PrinterTest, LostOutputIsToldOnceWithItsReason)
{
    printer_failures = 0;
    host_hooks.printer_failed = count_printer_failure;
    fs::create_directories(dir / PRINTER_FILE_NAME);
    print({'A', 'B', 0x0D, 0x0A, 'C', 0x0D});
    EXPECT_EQ(printer_failures, 1);
    EXPECT_EQ(printer_file.fault, PRINTER_NOT_REGULAR);
    EXPECT_EQ(printer_fault_reason(), message_text(MESSAGE_NOT_REGULAR_FILE));
    fs::remove(dir / PRINTER_FILE_NAME);
    print({'D', 0x0D});
    EXPECT_EQ(printer_file.fault, 0);
    EXPECT_EQ(printer_fault_reason(), "");
    fs::remove(dir / PRINTER_FILE_NAME);
    fs::create_directories(dir / PRINTER_FILE_NAME);
    print({'E', 0x0D});
    EXPECT_EQ(printer_failures, 2);
    fs::remove(dir / PRINTER_FILE_NAME);
    host_hooks_reset();
    program_dir = (dir / "").string();
}

#ifndef _WIN32
// A FIFO in the file's place, with no reader and with one: the byte never
// waits (the machine and the window once froze here), the file is refused.
TEST_F(PrinterTest, AFifoIsRefusedWithoutBlocking)
{
    printer_failures = 0;
    host_hooks.printer_failed = count_printer_failure;
    const std::string fifo = (dir / PRINTER_FILE_NAME).string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    print({'X', 0x0D});
    EXPECT_EQ(printer_file.fault, PRINTER_NOT_REGULAR);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    print({'Y', 0x0D});
    char byte;
    EXPECT_LT(::read(reader, &byte, 1), 1); // nothing went into the FIFO
    ::close(reader);
    EXPECT_EQ(printer_failures, 1);
    EXPECT_EQ(printer_file.file, nullptr);
    host_hooks_reset();
    program_dir = (dir / "").string();
}

// A full disk: the line's bytes wait in the buffer and are lost at the close
// that ends the line (or at the end of the program for a line never ended).
// A limit on the size of the files the process writes fails those writes as
// the end of the space would.
TEST_F(PrinterTest, AFullDiskIsAFault)
{
    printer_failures = 0;
    host_hooks.printer_failed = count_printer_failure;
    {
        std::ofstream(dir / PRINTER_FILE_NAME, std::ios::binary) << std::string(4096, 'o');
    }
    rlimit old_limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit full = old_limit;
    full.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
    print({'A', 'B', 0x0D});
    const int after_line = printer_file.fault;
    print({'C'});
    printer_reset_state(); // the program ends with the line open
    setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_EQ(after_line, EFBIG);
    EXPECT_EQ(printer_failures, 1);   // the fault had not ended in between
    EXPECT_EQ(printer_file.fault, 0); // the reset clears it, once told
    EXPECT_EQ(fs::file_size(dir / PRINTER_FILE_NAME), 4096u);
    host_hooks_reset();
    program_dir = (dir / "").string();
}
#endif

// Emptying the file in the middle of a line: what was buffered does not come back
// after the truncation, and the rest of the line starts the file.
TEST_F(PrinterTest, ClearInTheMiddleOfALineStartsTheFileAgain)
{
    print({'O', 'L', 'D', 0x0D, 0x0A, 'H', 'A'});
    ASSERT_NE(printer_file.file, nullptr);
    std::string reason;
    ASSERT_EQ(printer_clear(reason), 0) << reason;
    EXPECT_EQ(printer_file.file, nullptr);
    EXPECT_EQ(contents(), "");
    EXPECT_TRUE(printer.line_open); // the machine's line goes on
    print({'L', 'F', 0x0D, 0x0A, 'N', 0x0D, 0x0A});
    EXPECT_EQ(contents(), "LF\r\nN\r\n");
}

TEST_F(PrinterTest, ClearOfAMissingFileOrFolder)
{
    std::string reason;
    EXPECT_EQ(printer_clear(reason), 0); // nothing printed yet: nothing to do
    EXPECT_FALSE(fs::exists(dir / PRINTER_FILE_NAME));

    fs::create_directories(dir / PRINTER_FILE_NAME); // not a file: left alone
    EXPECT_EQ(printer_clear(reason), -1);
    EXPECT_FALSE(reason.empty());
    EXPECT_TRUE(fs::is_directory(dir / PRINTER_FILE_NAME));
    fs::remove(dir / PRINTER_FILE_NAME);

    reason.clear();
    program_dir = (dir / "gone" / "").string();
    EXPECT_EQ(printer_clear(reason), -1);
    EXPECT_EQ(reason, std::generic_category().message(ENOENT));
}

// The file's bytes read back as the machine printed them: the port's folding
// undone for lower case, é and the graphics; line ends of every kind, split
// between two pieces or not; control codes and bytes the port never writes.
TEST(PrinterText, BytesReadBackAsTheMachinePrintedThem)
{
    struct Case {
        std::string bytes;
        std::string text;
    };
    const Case cases[] = {
        {"HELLO\r\n", "HELLO\n"},
        {"A\rB\nC\r\n\r\nD", "A\nB\nC\n\nD"},
        {"\x61\x62\x7F", "ab\xC3\xA9"}, // the machine's lower case and its é
        {"\x80\x9F", printer_byte_text(0x80) + printer_byte_text(0x9F)},
        {"\x01\x07\x09\x1BX", "X"}, // control codes are left out
        {std::string("\x00\xA0\xFF", 3), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"[\\]^_ 09?", "[\\]^_ 09?"},
    };
    for (const Case& c : cases) {
        PrinterTextState state{};
        EXPECT_EQ(printer_text(c.bytes, state), c.text) << c.bytes;
    }
    for (int code = 0x80; code < 0xC0;
         ++code) // every graphic the port folds, as the screen shows it
        EXPECT_EQ(printer_byte_text(printer_convert(code)), machine_code_utf8(code)) << code;
    for (int code = 0xC0; code < 0xE0; ++code)
        EXPECT_EQ(printer_byte_text(printer_convert(code)), machine_code_utf8(code)) << code;
    EXPECT_NE(printer_byte_text(0x80), "");

    PrinterTextState state{}; // a CR LF cut between two reads is one line end
    EXPECT_EQ(printer_text("A\r", state), "A\n");
    EXPECT_EQ(printer_text("\nB\n", state), "B\n");
}

} // namespace
