// kestrelix-tape: a listing added to a tape loads with CLOAD and runs, comes back
// out as LIST prints it, memory images go in and out byte for byte, and bad
// tapes and listings are refused with the record or line they concern.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "shell_command.h"

namespace {

namespace fs = std::filesystem;

// The status is what run_shell gives: the program's exit code, or -1 when it did not exit on its
// own.
struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

// Each test works in a folder of its own, made before it and removed after it. Commands run from
// inside that folder, so the bare file names in their arguments mean the files that write() puts
// there and file() reads back.
class TapeToolTest : public ::testing::Test {
  protected:
    fs::path dir;
    void SetUp() override
    {
        // The process id and the test's name keep runs side by side apart. The folder is emptied
        // first because an interrupted run may have left one under the same name.
        dir = fs::temp_directory_path() /
              ("kx_tape_tool_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    void write(const std::string& name, const std::string& bytes) const
    {
        // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
        // before a tool is started. Binary mode keeps line ends as given.
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
    std::string file(const std::string& name) const
    {
        // A file that cannot be opened reads as an empty string.
        std::ifstream in(dir / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Input comes from the null device, so a program that reads it meets end of file instead of
    // waiting on the terminal. Each run overwrites out.txt and err.txt, hence their copies in the
    // result.
    ToolRun run(const std::string& program, const std::string& arguments) const
    {
        const int status = run_shell(shell_quote(program) + " " + arguments +
                                         " > out.txt 2> err.txt < " + NULL_DEVICE,
                                     dir.string());
        return {status, file("out.txt"), file("err.txt")};
    }
    ToolRun tape(const std::string& arguments) const { return run(KX_TAPE_PATH, arguments); }
};

TEST_F(TapeToolTest, AListingAddedToATapeLoadsWithCloadAndComesBackOut)
{
    const std::string listing = "10 PRINT \"BONJOUR\"\n20 FOR I=1 TO 3:PRINT I*2;:NEXT I\n";
    write("jeu.bas", listing);
    ToolRun r = tape("add games.k7 jeu.bas");
    ASSERT_EQ(r.status, 0) << r.err;
    write("prog.bin", "ABCD");
    r = tape("add games.k7 prog.bin --start 2000 --name DATA");
    ASSERT_EQ(r.status, 0) << r.err;

    r = tape("list games.k7");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("JEU        BASIC"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("DATA       memory $2000  4      good"), std::string::npos) << r.out;

    r = tape("extract games.k7 JEU -o back.bas");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(file("back.bas"), listing);
    // Without -o the bytes come out on standard output, where out.txt catches them.
    r = tape("extract games.k7 DATA");
    EXPECT_EQ(r.out, "ABCD");

    write("load.txt", "CLOAD\"JEU\"\rRUN\r");
    r = run(KX_RUN_PATH, "--tape games.k7 --type load.txt --screen");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("RUN\nBONJOUR\n 2  4  6"), std::string::npos) << r.out;
}

TEST_F(TapeToolTest, BadTapesAndListingsAreRefusedWithWhere)
{
    write("jeu.bas", "10 PRINT 1\n");
    ASSERT_EQ(tape("add t.k7 jeu.bas").status, 0);
    std::string image = file("t.k7");
    // Flipping one bit always changes the byte, so the stored checksum no longer fits.
    image[image.size() - 45] ^= 0x01; // a character of the last data block
    write("t.k7", image);

    struct Case {
        std::string arguments;
        std::string message;
    };
    write("nonumber.bas", "10 PRINT 1\nPRINT 2\n");
    write("toobig.bas", "70000 PRINT\n");
    const Case cases[] = {
        {"list t.k7", "BAD: bad checksum in data block 1"},
        {"extract t.k7 JEU", "record JEU at counter 0 is damaged"},
        {"extract t.k7 OTHER", "no record named OTHER"},
        {"add t.k7 nonumber.bas", "nonumber.bas line 2: a program line must start with its number"},
        {"add t.k7 toobig.bas", "toobig.bas line 1: line number 70000 is above 63999"},
        {"add t.k7 missing.bas", "cannot read missing.bas"},
        {"add t.k7 jeu.bas --start XYZ --name M", "bad start address XYZ"},
    };
    for (const Case& c : cases) {
        const ToolRun r = tape(c.arguments);
        EXPECT_EQ(r.status, 1) << c.arguments;
        // Both streams are searched, as a message may come out on either.
        EXPECT_NE((r.out + r.err).find(c.message), std::string::npos) << c.arguments << "\n"
                                                                      << r.out << r.err;
    }
    // An unknown command gives 2, apart from the 1 of a refused tape or listing.
    EXPECT_EQ(tape("frobnicate").status, 2);
}

} // namespace
