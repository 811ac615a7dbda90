// The runner's side of the text path: --type takes host text (any line end a
// Return, UTF-8 or Windows-1252, characters the machine cannot show counted and
// left out), --type-raw the bytes as they are, and --basic-state writes the
// program and its strings back in UTF-8.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tool_fixture.h"

namespace {

namespace fs = std::filesystem;

using RunnerRun = ToolRun;

class TextPathTest : public ToolFolderTest {
  protected:
    TextPathTest() : ToolFolderTest("kx_text_path_") {}
    RunnerRun run(const std::string& arguments) const { return run_tool(KX_RUN_PATH, arguments); }
};

TEST_F(TextPathTest, TypedTextGoesInAsTheHostWroteIt)
{
    struct Case {
        const char* what;
        std::string text;
        std::string screen; // found on the screen after the typing
        std::string err;    // found on standard error ("" for nothing there)
    };
    const Case cases[] = {
        {"LF line ends", "10 PRINT 1\n20 PRINT 2\nLIST\n", "LIST\n10 PRINT 1\n20 PRINT 2\n", ""},
        {"CR line ends", "10 PRINT 1\r20 PRINT 2\rLIST\r", "LIST\n10 PRINT 1\n20 PRINT 2\n", ""},
        {"CR LF line ends", "PRINT 6*7\r\n", "PRINT 6*7\n 42\n", ""},
        {"UTF-8 lower case and é", "PRINT \"caf\xC3\xA9 abc\"\n", "\ncafé abc\n", ""},
        {"Windows-1252 é", "PRINT \"caf\xE9\"\r\n", "\ncafé\n", ""},
        {"graphics", "PRINT \"\xE2\x94\x8C\xE2\x94\x80\xE2\x94\x90\"\n", "\n┌─┐\n", ""},
        {"what cannot be shown", "PRINT \"A\xE2\x98\xBA\tB\"\n", "\nAB\n",
         "2 characters the machine cannot show left out"},
    };
    for (const Case& c : cases) {
        write("typed.txt", c.text);
        const RunnerRun r = run("--type typed.txt --screen");
        EXPECT_EQ(r.status, 0) << c.what << r.err;
        EXPECT_NE(r.out.find(c.screen), std::string::npos) << c.what << "\n" << r.out;
        if (c.err.empty())
            EXPECT_EQ(r.err, "") << c.what;
        else
            EXPECT_NE(r.err.find(c.err), std::string::npos) << c.what << r.err;
    }
}

TEST_F(TextPathTest, TypeRawKeepsTheBytes)
{
    // Line feeds are no Return there, and a byte from $80 up is the machine's code.
    write("raw.txt", "10 PRINT 1\n20 PRINT 2\nLIST\r");
    RunnerRun r = run("--type-raw raw.txt --screen");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("10 PRINT 120 PRINT 2LIST"), std::string::npos) << r.out;
    write("raw.txt", "PRINT \"\xDF\x80\"\r");
    r = run("--type-raw raw.txt --screen");
    EXPECT_NE(r.out.find("\né─\n"), std::string::npos) << r.out;
}

TEST_F(TextPathTest, BasicStateWritesTheProgramAndStringsInUtf8)
{
    write("prog.txt", "10 A$=\"abc \xC3\xA9\":REM lower\n20 DATA abc,def\nRUN\n");
    const RunnerRun r = run("--type prog.txt --basic-state");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(" 10 A$=\"abc é\":REM lower\n 20 DATA abc,def\n"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("A$ = \"abc é\""), std::string::npos) << r.out;
}

} // namespace
