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

#include "tool_fixture.h"

namespace {

namespace fs = std::filesystem;

class TapeToolTest : public ToolFolderTest {
  protected:
    TapeToolTest() : ToolFolderTest("kx_tape_tool_") {}
    ToolRun run(const std::string& program, const std::string& arguments) const
    {
        return run_tool(program, arguments);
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
    EXPECT_NE(r.out.find("JEU        BASIC 14K program -"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("DATA       memory image      $2000  4      good"), std::string::npos)
        << r.out;

    r = tape("extract games.k7 JEU -o back.bas");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(file("back.bas"), listing);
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
        {"extract t.k7 JEU", "record JEU at counter 0000 is damaged"},
        {"extract t.k7 OTHER", "no record named OTHER on t.k7 (it holds JEU)"},
        {"add t.k7 nonumber.bas", "nonumber.bas line 2: a program line must start with its number"},
        {"add t.k7 toobig.bas", "toobig.bas line 1: line number 70000 is above 63999"},
        {"add t.k7 missing.bas", "cannot read missing.bas"},
        {"add t.k7 jeu.bas --start XYZ --name M", "bad start address XYZ"},
    };
    for (const Case& c : cases) {
        const ToolRun r = tape(c.arguments);
        EXPECT_EQ(r.status, 1) << c.arguments;
        EXPECT_NE((r.out + r.err).find(c.message), std::string::npos) << c.arguments << "\n"
                                                                      << r.out << r.err;
    }
    EXPECT_EQ(tape("frobnicate").status, 2);
}

// The text path through both BASICs: a listing in any of the host's encodings
// and line ends goes in, comes out as that BASIC's LIST prints it (checked
// against LIST itself on the machine's screen), and what comes out goes in again
// unchanged.
TEST_F(TapeToolTest, ListingsRoundTripThroughBothBasicsAsListPrintsThem)
{
    struct Case {
        const char* basics; // "14k 8k", "14k" or "8k"
        std::string listing;
        std::string listed;
    };
    const Case cases[] = {
        {"14k 8k", "10 PRINT \"abc\"\n20 REM lower case\n30 DATA abc,def:PRINT 1\n",
         "10 PRINT \"abc\"\n20 REM lower case\n30 DATA abc,def:PRINT 1\n"},
        {"14k 8k", "10 a$=\"x\"\r\n20 print a$\r30 rem \xC3\xA9t\xC3\xA9\r\n",
         "10 A$=\"x\"\n20 PRINT A$\n30 REM été\n"},
        {"14k 8k", "10 PRINT \"caf\xC3\xA9 \xE2\x94\x80\xE2\x94\xBC\xE2\x97\x8F\"\n",
         "10 PRINT \"café ─┼●\"\n"},
        {"14k 8k", "10 PRINT \"caf\xE9\"\r\n", "10 PRINT \"café\"\n"}, // Windows-1252
        {"14k 8k", "10 FORI=1TO3:PRINTI;:NEXT\n20 IFA<>2THEN10\n30 REMx\n40 REM  two\n",
         "10 FOR I=1 TO 3:PRINT I;:NEXT\n20 IF A<>2 THEN 10\n30 REM x\n40 REM  two\n"},
        {"14k 8k", "10 A=0.5+1E9+0.001+2.5\n", "10 A=.5+1E+09+1E-03+2.5\n"},
        {"14k", "10 A=123456789:B=&H1F\n", "10 A=123456789:B=&H1F\n"},
        {"8k", "10 A=123456789\n", "10 A=1.234568E+08\n"},
    };
    for (const Case& c : cases) {
        for (const std::string basic : {"14k", "8k"}) {
            if (std::string(c.basics).find(basic) == std::string::npos) continue;
            const std::string where = basic + ": " + c.listing;
            fs::remove(dir / "t.k7");
            write("in.bas", c.listing);
            ToolRun r = tape("add t.k7 in.bas --name T --basic " + basic);
            ASSERT_EQ(r.status, 0) << where << r.err;
            r = tape("extract t.k7 T -o back.bas");
            ASSERT_EQ(r.status, 0) << where << r.err;
            EXPECT_EQ(file("back.bas"), c.listed) << where;
            // What came out goes in again, and comes out the same.
            r = tape("add t.k7 back.bas --name T2 --basic " + basic);
            ASSERT_EQ(r.status, 0) << where << r.err;
            EXPECT_EQ(tape("extract t.k7 T2").out, c.listed) << where;
            // LIST on the machine prints the same lines.
            write("load.txt", std::string(basic == "8k" ? "B\r" : "") + "CLOAD\"T\"\rLIST\r");
            r = run(KX_RUN_PATH, "--basic " + basic + " --tape t.k7 --type load.txt --screen");
            ASSERT_EQ(r.status, 0) << where << r.err;
            EXPECT_NE(r.out.find("LIST\n" + c.listed), std::string::npos) << where << r.out;
        }
    }
}

TEST_F(TapeToolTest, ListNamesEachKindAndCharactersTheMachineCannotShowAreCounted)
{
    write("a.bas", "10 PRINT \"\xE2\x98\xBA\t!\"\n"); // a smiley and a tabulation
    ToolRun r = tape("add t.k7 a.bas --name P14");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("a.bas: 2 characters the machine cannot show left out"), std::string::npos)
        << r.err;
    EXPECT_EQ(tape("extract t.k7 P14").out, "10 PRINT \"!\"\n");
    ASSERT_EQ(tape("add t.k7 a.bas --name P8 --basic 8k").status, 0);
    write("m.bin", "XY");
    ASSERT_EQ(tape("add t.k7 m.bin --start 0300 --name M").status, 0);
    r = tape("list t.k7");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("P14        BASIC 14K program -      "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("P8         BASIC 8K program  -      "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("M          memory image      $0300  2      good"), std::string::npos)
        << r.out;
    EXPECT_EQ(tape("extract t.k7 P8").out, "10 PRINT \"!\"\n");
    // A listing typed into the other BASIC's CLOAD is refused by that BASIC, so
    // the two kinds never mix.
    write("load.txt", "CLOAD\"P8\"\rLIST\r");
    r = run(KX_RUN_PATH, "--tape t.k7 --type load.txt --screen");
    EXPECT_EQ(r.out.find("10 PRINT"), std::string::npos) << r.out;
}

// Every refused add leaves the tape as it was: a tape that did not exist is
// not created.
TEST_F(TapeToolTest, RefusedNamesAndListingsSayWhyAndLeaveNoTapeBehind)
{
    write("p.bas", "10 PRINT 1\n");
    write("program.bas", "10 PRINT 1\n");
    write("ten.bas", "10\n");
    // The longest line either BASIC takes, 255 characters, and one more.
    const std::string longest = "10 PRINT \"" + std::string(244, 'A') + "\"";
    write("long.bas", longest + "\n");
    write("longer.bas", "10 PRINT \"" + std::string(245, 'A') + "\"\n");
    write("m.bin", "AB");
    struct Case {
        std::string arguments;
        std::string message;
    };
    const Case cases[] = {
        {"add new.k7 p.bas --name ABCDEF",
         "the name \"ABCDEF\" has 6 characters: a record's name holds at most 5"},
        {"add new.k7 m.bin --start 4000 --name ABCDEF", "holds at most 5"},
        {"add new.k7 program.bas", "\"PROGRAM\" has 7 characters"},
        {"add new.k7 p.bas --name 'A B'", "holds a space: the firmware leaves spaces out"},
        {"add new.k7 p.bas --name ''", "a record needs a name"},
        {"add new.k7 ten.bas", "ten.bas line 1: line 10 has nothing after its number"},
        {"add new.k7 longer.bas --basic 8k",
         "the line has 256 characters; BASIC 8K takes at most 255"},
        {"add new.k7 longer.bas", "the line has 256 characters; BASIC 14K takes at most 255"},
        {"add new.k7 p.bas --basic 9k", "--basic 9k: 8k or 14k"},
        {"add new.k7 missing.bas", "cannot read missing.bas"},
    };
    for (const Case& c : cases) {
        const ToolRun r = tape(c.arguments);
        EXPECT_NE(r.status, 0) << c.arguments;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.arguments << "\n" << r.err;
        EXPECT_FALSE(fs::exists(dir / "new.k7")) << c.arguments;
    }
    // The longest line goes on tape whole through either BASIC.
    for (const std::string basic : {"14k", "8k"}) {
        fs::remove(dir / "new.k7");
        const ToolRun added = tape("add new.k7 long.bas --name L --basic " + basic);
        EXPECT_EQ(added.status, 0) << basic << added.err;
        EXPECT_EQ(tape("extract new.k7 L").out, longest + "\n") << basic;
    }
}

TEST_F(TapeToolTest, ExtractSaysWhenTwoRecordsShareTheName)
{
    write("one.bas", "10 PRINT 1\n");
    write("two.bas", "10 PRINT 2\n");
    ASSERT_EQ(tape("add t.k7 one.bas --name JEU").status, 0);
    const ToolRun added = tape("add t.k7 two.bas --name JEU");
    ASSERT_EQ(added.status, 0) << added.err;
    EXPECT_NE(added.err.find("already holds a record named JEU (counter 0000)"), std::string::npos)
        << added.err;
    const ToolRun r = tape("extract t.k7 JEU");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "10 PRINT 1\n"); // the one CLOAD"JEU" finds
    EXPECT_NE(r.err.find("2 records are named JEU (counters 0000, 0000); the first is extracted"),
              std::string::npos)
        << r.err;
}

#ifndef _WIN32
// Names with control characters are refused on the way in, and shown escaped
// when a tape from elsewhere holds them; a link loop is an error, not an abort.
TEST_F(TapeToolTest, ControlBytesNeverReachTheTerminalAndLinkLoopsAreReported)
{
    write("p.bas", "10 PRINT 1\n");
    ToolRun r = tape("add t.k7 p.bas --name \"$(printf 'A\\rB')\"");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("the name \"A\\x0DB\" holds a control character"), std::string::npos)
        << r.err;
    EXPECT_FALSE(fs::exists(dir / "t.k7"));

    // A record named ESC [2J, then a title-setting sequence, as another program
    // could write it.
    write("m.bin", "Z");
    ASSERT_EQ(tape("add t.k7 m.bin --start 4000 --name Q").status, 0);
    std::string image = file("t.k7");
    const std::string marker = "TZQ\r";
    image.replace(image.find(marker), marker.size(), "TZ\x1B[2J\r");
    image += std::string(40, '\0') + "TZ\x1B]0;X\x07\r0@";
    write("t.k7", image);
    r = tape("list t.k7");
    EXPECT_EQ(r.out.find('\x1B'), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find('\x07'), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\\x1B[2J"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\\x1B]0;X\\x07"), std::string::npos) << r.out;
    r = tape("extract t.k7 \"$(printf '\\033[2J')\" -o out.bin");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(file("out.bin"), "Z");
    r = tape("extract t.k7 \"$(printf 'N\\033]0;x\\007')\"");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.find('\x1B'), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("no record named N\\x1B]0;x\\x07"), std::string::npos) << r.err;

    fs::create_symlink("loop.k7", dir / "loop.k7");
    for (const char* arguments : {"add loop.k7 m.bin --start 4000 --name Q", "add loop.k7 p.bas",
                                  "list loop.k7", "extract loop.k7 Q"}) {
        r = tape(arguments);
        EXPECT_EQ(r.status, 1) << arguments << r.err;
        EXPECT_NE(r.err.find("loop.k7"), std::string::npos) << arguments << r.err;
    }
}
#endif

} // namespace
