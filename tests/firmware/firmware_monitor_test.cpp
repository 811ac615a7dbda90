// The PBUG monitor's commands, typed through the keyboard simulation in lower
// case as a user of the 8K configuration would.
#include "firmware_harness.h"

namespace {

class FirmwareMonitor : public FirmwareTest {
  protected:
    FirmwareRun monitor(const std::vector<std::string>& typed, const std::string& extra = "") const
    {
        return run("--basic 8k --screen " + extra, typed);
    }
};

struct CommandCase {
    const char* what;
    std::vector<std::string> typed;
    std::vector<std::string> expected; // rows that must be on the screen
    int refused = 0;                   // commands answered with "?"
};

TEST_F(FirmwareMonitor, MemoryCommands)
{
    const CommandCase cases[] = {
        {"change then dump",
         {"m 200 41 42 c3 0", "d 200 207"},
         {"0200 41 42 C3 00 00 00 00 00  ABc....."}},
        {"fill", {"f 300 307 aa", "d 300 307"}, {"0300 AA AA AA AA AA AA AA AA  ........"}},
        {"every hexadecimal digit",
         {"m 200 01 23 45 67 89 ab cd ef", "d 200 207", "r fedc"},
         {"0200 01 23 45 67 89 AB CD EF  .#EG..mo", "PC=FEDC A=00 B=00 X=0000 S=01FF CC=C0"}},
        {"move up over itself",
         {"m 300 1 2 3 4 5 6 7 8", "t 300 305 302", "d 300 307"},
         {"0300 01 02 01 02 03 04 05 06  ........"}},
        {"move down over itself",
         {"m 300 1 2 3 4 5 6 7 8", "t 302 307 300", "d 300 307"},
         {"0300 03 04 05 06 07 08 07 08  ........"}},
        {"open memory: store, go on, go back, end",
         {"m 200", "41", "", "-", "43 44", ".", "d 200 207"},
         {"0200 00 41", "0201 00", "0202 00 -", "0201 00 43 44", "0203 00 .",
          "0200 41 43 44 00 00 00 00 00  ACD....."}},
        {"a dump goes on where the last one stopped",
         {"d 200 207", "d"},
         {"0210 00 00 00 00 00 00 00 00  ........", "0280 00 00 00 00 00 00 00 00  ........"}},
        {"registers shown and changed in order",
         {"r", "r 1234 5 6 789a 1f0 c1", "r 300"},
         {"PC=0200 A=00 B=00 X=0000 S=01FF CC=C0", "PC=1234 A=05 B=06 X=789A S=01F0 CC=C1",
          "PC=0300 A=05 B=06 X=789A S=01F0 CC=C1"}},
        {"what it cannot read",
         {"zz", "d 12g", "f 300 200 0", "m", "s 0 ffff all"},
         {"*zz", "?", "*d 12g", "*f 300 200 0", "*m", "*s 0 ffff all"},
         5},
    };
    for (const CommandCase& c : cases) {
        const FirmwareRun r = monitor(c.typed);
        ASSERT_EQ(r.status, 0) << c.what << r.err;
        for (const std::string& row : c.expected)
            EXPECT_TRUE(r.shows(row)) << c.what << ": no row \"" << row << "\"\n" << screen_text(r);
        EXPECT_EQ(r.last_row(), "*") << c.what << "\n" << screen_text(r);
        int refused = 0;
        for (const std::string& row : r.screen)
            refused += row == "?";
        EXPECT_EQ(refused, c.refused) << c.what << "\n" << screen_text(r);
    }
}

// A program stops on SWI: the monitor shows its registers, and G carries on
// after the SWI. The program prints "Ab" through the monitor's printer entry.
TEST_F(FirmwareMonitor, ProgramsRunAndStopOnSwi)
{
    const FirmwareRun r =
        monitor({"m 200 86 41 bd f8 15 86 c2 bd f8 15 86 0d bd f8 15 3f 4c 3f", "g 200", "g", "r"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.shows("SWI PC=0210 A=0D B=00 X=0000 S=01FF CC=C0")) << screen_text(r);
    EXPECT_TRUE(r.shows("SWI PC=0212 A=0E B=00 X=0000 S=01FF CC=C0")) << screen_text(r);
    EXPECT_TRUE(r.shows("PC=0212 A=0E B=00 X=0000 S=01FF CC=C0")) << screen_text(r);
    EXPECT_EQ(read("kestrelix-printer.txt"), "Ab\r");
}

// B starts BASIC 8K cold (its banner with the free memory, READY); the Panic
// button goes back to the monitor, whose W finds the program kept and whose B
// starts again with none.
TEST_F(FirmwareMonitor, EntersBasicEightKColdAndWarm)
{
    const FirmwareRun r =
        monitor({"b", "10 PRINT 7"},
                "--ram 16k --panic 100000" + presses("W", 200000) + presses("LIST", 700000));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.text_rows(), (std::vector<std::string>{"PBUG Rev. 03.03", "B: BASIC", "*b",
                                                       "PROTEUS III - BASIC 8K", "14288 BYTES FREE",
                                                       "READY", "10 PRINT 7", "*W", "READY", "LIST",
                                                       "10 PRINT 7", "READY"}))
        << screen_text(r);

    const FirmwareRun cold = monitor({"b", "10 PRINT 7"}, "--panic 100000" + presses("B", 200000) +
                                                              presses("LIST", 900000));
    const std::vector<std::string> rows = cold.text_rows();
    ASSERT_GE(rows.size(), 6u) << screen_text(cold);
    EXPECT_EQ(std::vector<std::string>(rows.end() - 6, rows.end()),
              (std::vector<std::string>{"*B", "PROTEUS III - BASIC 8K", "30672 BYTES FREE", "READY",
                                        "LIST", "READY"}))
        << screen_text(cold);

    // The cold start finds the RAM size again, whatever a program left in RAMTOP.
    for (const char* ram : {"16k", "32k"}) {
        const FirmwareRun sized = monitor({"m e4 12 34", "b"}, std::string("--ram ") + ram);
        EXPECT_EQ(
            sized.text_rows(),
            (std::vector<std::string>{
                "PBUG Rev. 03.03", "B: BASIC", "*m e4 12 34", "*b", "PROTEUS III - BASIC 8K",
                ram == std::string("16k") ? "14288 BYTES FREE" : "30672 BYTES FREE", "READY"}))
            << screen_text(sized);
    }
}

// While BASIC 8K reads a line the firmware waits in BASIC 8K's own key routine
// ($C9CD), and the keyboard simulation types there: three program lines of 200
// characters in all come through as typed, and LIST shows them back. The Panic
// button goes back to the monitor, whose line input takes its keys from the
// monitor's routine again.
TEST_F(FirmwareMonitor, TypingGoesOnIntoBasicEightKAndPanicComesBack)
{
    std::vector<std::string> lines;
    for (int i = 0; i < 3; ++i) {
        std::string line = std::to_string(10 * (i + 1)) + " REM ";
        while (line.size() < (i == 2 ? 40u : 80u))
            line += static_cast<char>('A' + (line.size() * 7 + i) % 26);
        lines.push_back(line);
    }
    std::vector<std::string> typed = {"b"};
    typed.insert(typed.end(), lines.begin(), lines.end());
    typed.push_back("CLS");
    typed.push_back("LIST");
    const FirmwareRun r = monitor(typed, "--registers");
    ASSERT_EQ(r.status, 0) << r.err;
    std::string shown; // the rows joined: a long line wraps onto the next row
    for (const std::string& row : r.screen)
        shown += row;
    EXPECT_NE(shown.find("LIST" + lines[0] + lines[1] + lines[2] + "READY"), std::string::npos)
        << screen_text(r);
    EXPECT_NE(r.out.find("PC=C9CD"), std::string::npos) << r.out;

    const FirmwareRun panic = monitor({"b", "one"}, "--panic 300000 --registers");
    EXPECT_EQ(panic.last_row(), "*") << screen_text(panic);
    EXPECT_NE(panic.out.find("PC=F833"), std::string::npos) << panic.out;
}

// With the printer in the output mode everything shown also goes to the printer,
// each line ending in CR LF.
TEST_F(FirmwareMonitor, OutputModeCopiesToThePrinter)
{
    const FirmwareRun r = monitor({"m 200 41", "m e6 3", "d 200 200", "m e6 1"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read("kestrelix-printer.txt"),
              "*d 200 200\r\n0200 41 00 00 00 00 00 00 00  A.......\r\n*m e6 1\r\n");
}

// Escape stops a long dump; a key typed during the output is not lost.
TEST_F(FirmwareMonitor, EscapeStopsADump)
{
    const FirmwareRun r = monitor({"d 0 ffff"}, "--press 300000:1B --dump 00D8-00D9");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.last_row(), "*") << screen_text(r);
    const std::vector<int> next = r.dumped();
    ASSERT_EQ(next.size(), 2u) << r.out;
    const int stopped_at = next[0] * 256 + next[1];
    EXPECT_GT(stopped_at, 0);
    EXPECT_LT(stopped_at, 0x2000);

    const FirmwareRun typed = monitor({"d 0 3ff"}, "--press 20000:C1");
    EXPECT_EQ(typed.last_row(), "*a") << screen_text(typed);
}

// The line editor: backspace (also the left arrow) deletes before the cursor,
// the up arrow moves left without erasing, the right arrow moves right, typing
// inserts; BASIC 8K takes the line as edited.
TEST_F(FirmwareMonitor, LineEditing)
{
    write("typed.txt", "b\r\n10 PRINT \"abxd");
    const FirmwareRun r = run("--basic 8k --screen --type typed.txt --press 100000:0B "
                              "--press 200000:0B --press 300000:08 --press 400000:C3 "
                              "--press 500000:09 --press 600000:09 --press 700000:45 "
                              "--press 800000:0D" +
                              presses("RUN", 900000));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.shows("10 PRINT \"acxdE")) << screen_text(r);
    EXPECT_EQ(r.text_rows().at(r.text_rows().size() - 2), "acxdE") << screen_text(r);

    // The monitor's own lines hold 80 characters, BASIC 8K's 255 (both through
    // the monitor's line input); the keys past them are not taken.
    std::string bytes = "m 300";
    while (bytes.size() < 90)
        bytes += " 41";
    const FirmwareRun own = monitor({bytes, "d 300 31f"});
    EXPECT_TRUE(own.shows("0310 41 41 41 41 41 41 41 41  AAAAAAAA")) << screen_text(own);
    EXPECT_TRUE(own.shows("0318 41 00 00 00 00 00 00 00  A.......")) << screen_text(own);
    const FirmwareRun full = monitor({"b", std::string(260, 'q')});
    const std::vector<std::string> rows = full.text_rows();
    ASSERT_GE(rows.size(), 6u) << screen_text(full);
    EXPECT_EQ(
        std::vector<std::string>(rows.end() - 6, rows.end()),
        (std::vector<std::string>{std::string(64, 'q'), std::string(64, 'q'), std::string(64, 'q'),
                                  std::string(63, 'q'), "?LL ERROR", "READY"}))
        << screen_text(full);

    // Escape abandons the line: nothing runs, and the next line is taken.
    write("typed.txt", "b\r\nabc");
    const FirmwareRun cancelled =
        run("--basic 8k --screen --type typed.txt --press 100000:1B" + presses("PRINT 5", 200000));
    EXPECT_TRUE(cancelled.shows("abc")) << screen_text(cancelled);
    EXPECT_FALSE(cancelled.shows("?SN ERROR")) << screen_text(cancelled);
    EXPECT_EQ(cancelled.last_row(), "READY") << screen_text(cancelled);
    EXPECT_TRUE(cancelled.shows(" 5")) << screen_text(cancelled);
}

} // namespace
