// BASIC 14K and the machine around it: the break key and CONT, the Panic
// button, the tape, the printer, the memory of both RAM sizes, the keyboard
// and the tick counter; BASIC 8K's break, Panic and tape too.
#include "firmware_harness.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

class BasicSystem : public FirmwareTest {};

// Escape stops the program with the line; CONT goes on where it stopped.
TEST_F(BasicSystem, BreakStopsTheProgramAndContResumes)
{
    for (const bool eight : BOTH_BASICS) {
        const FirmwareRun r =
            run_basic(eight, "--screen --press 200000:1B" + presses("CONT", 400000),
                      {"10 I=0", "20 I=I+1:IF I<2000 THEN 20", "30 PRINT \"FIN\";I", "CLS", "RUN"});
        EXPECT_EQ(r.text_rows(), rows_for(eight, {"PRET", "RUN", "ARRET EN LIGNE 20", "PRET",
                                                  "CONT", "FIN 2000", "PRET"}))
            << screen_text(r);
    }
}

// END stops without a message and CONT goes on after it, in both BASICs;
// the end of the program cannot be continued.
TEST_F(BasicSystem, ContGoesOnAfterEnd)
{
    for (const bool eight : BOTH_BASICS) {
        const std::string ready = eight ? "READY" : "PRET";
        const FirmwareRun r =
            run_basic(eight, "--screen", {"10 PRINT 1:END:PRINT 2", "CLS", "RUN", "CONT", "CONT"});
        const std::string cannot = eight ? "?CN ERROR" : "CONTINUATION IMPOSSIBLE";
        EXPECT_EQ(r.text_rows(), (std::vector<std::string>{ready, "RUN", " 1", ready, "CONT", " 2",
                                                           ready, "CONT", cannot, ready}))
            << (eight ? "8K\n" : "14K\n") << screen_text(r);
    }
}

// STOP stops like the break key; a break during INPUT asks again after CONT;
// LIST stops too.
TEST_F(BasicSystem, StopAndBreakDuringInputAndList)
{
    const FirmwareRun r = run(
        "--basic 14k --screen --press 100000:1B" + presses("CONT", 200000) + presses("5", 800000),
        {"10 PRINT 1:STOP:PRINT 2", "20 INPUT A:PRINT A*3", "CLS", "RUN", "CONT"});
    EXPECT_EQ(r.text_rows(), (std::vector<std::string>{
                                 "PRET", "RUN", " 1", "ARRET EN LIGNE 10", "PRET", "CONT", " 2",
                                 "?", "ARRET EN LIGNE 20", "PRET", "CONT", "? 5", " 15", "PRET"}))
        << screen_text(r);

    std::vector<std::string> lines;
    for (int n = 1; n <= 300; ++n)
        lines.push_back(std::to_string(n) + " REM");
    lines.push_back("CLS");
    lines.push_back("LIST");
    const FirmwareRun listed = run("--basic 14k --screen --press 20000:1B", lines);
    const std::string last = listed.text_rows().at(listed.text_rows().size() - 2);
    EXPECT_EQ(last.rfind("ARRET EN LIGNE ", 0), 0u) << screen_text(listed);
    EXPECT_EQ(listed.last_row(), "PRET") << screen_text(listed);
}

// The Panic button returns to the prompt with the program kept.
TEST_F(BasicSystem, PanicButtonKeepsTheProgram)
{
    const FirmwareRun r = run("--basic 14k --screen --panic 100000" + presses("LIST", 300000),
                              {"10 GOTO 10", "CLS", "RUN"});
    EXPECT_EQ(r.text_rows(),
              (std::vector<std::string>{"PRET", "RUN", "PRET", "LIST", "10 GOTO 10", "PRET"}))
        << screen_text(r);
}

// In the 8K configuration the Panic button goes back to the monitor; its W, or
// G at the warm start $C003, finds the program kept.
TEST_F(BasicSystem, PanicButtonInBasicEightKKeepsTheProgram)
{
    for (const char* warm : {"W", "G C003"}) {
        const FirmwareRun r = run_basic(
            true, "--screen --panic 100000" + presses(warm, 300000) + presses("LIST", 1200000),
            {"10 GOTO 10", "CLS", "RUN"});
        EXPECT_EQ(r.text_rows(), (std::vector<std::string>{"READY", "RUN", std::string("*") + warm,
                                                           "READY", "LIST", "10 GOTO 10", "READY"}))
            << screen_text(r);
    }
}

// A program that leaves a code in the key registers (here machine code storing
// $D1 in the key data register, then looping) is stopped by the Panic button:
// the code goes with it, rather than coming back as a key typed before the next
// line (BASIC 14K, and the monitor of the 8K configuration).
TEST_F(BasicSystem, PanicButtonDropsACodeLeftInTheKeyRegisters)
{
    const std::vector<std::string> poke = {
        "POKE 12288,134:POKE 12289,209:POKE 12290,183",
        "POKE 12291,128:POKE 12292,6:POKE 12293,32:POKE 12294,254", "CLS", "CALL 12288"};
    const FirmwareRun r14 =
        run("--basic 14k --screen --panic 100000" + presses("PRINT 7*6", 300000), poke);
    EXPECT_EQ(r14.text_rows(),
              (std::vector<std::string>{"PRET", "CALL 12288", "PRET", "PRINT 7*6", " 42", "PRET"}))
        << screen_text(r14);
    const FirmwareRun r8 = run_basic(
        true, "--screen --panic 100000" + presses("W", 300000) + presses("PRINT 7*6", 1200000),
        poke);
    EXPECT_EQ(r8.text_rows(), (std::vector<std::string>{"READY", "CALL 12288", "*W", "READY",
                                                        "PRINT 7*6", " 42", "READY"}))
        << screen_text(r8);
}

// BASIC 8K saves its programs as records of type $03 and loads them back; each
// BASIC refuses the other's program with its tape error and keeps its own.
TEST_F(BasicSystem, BasicEightKProgramsGoToTapeAndEachBasicRefusesTheOther)
{
    write("eight.k7", "");
    write("fourteen.k7", "");
    const FirmwareRun saved =
        run_basic(true, "--tape eight.k7 --tape-writable", {"10 PRINT \"HUIT\"", "CSAVE \"H\""});
    ASSERT_EQ(saved.status, 0) << saved.err;
    EXPECT_NE(read("eight.k7").find("TZH\r0E0C"), std::string::npos); // type $03
    const FirmwareRun other =
        run("--basic 14k --tape fourteen.k7 --tape-writable", {"10 PRINT 14", "CSAVE \"Q\""});
    ASSERT_EQ(other.status, 0) << other.err;

    const FirmwareRun loaded =
        run_basic(true, "--tape eight.k7 --screen", {"CLS", "CLOAD \"H\"", "LIST", "RUN"});
    EXPECT_EQ(loaded.text_rows(),
              (std::vector<std::string>{"READY", "CLOAD \"H\"", "READY", "LIST",
                                        "10 PRINT \"HUIT\"", "READY", "RUN", "HUIT", "READY"}))
        << screen_text(loaded);
    for (const bool eight : BOTH_BASICS) {
        const FirmwareRun r =
            run_basic(eight, eight ? "--tape fourteen.k7 --screen" : "--tape eight.k7 --screen",
                      {"10 PRINT \"GARDE\"", "CLS", "CLOAD", "LIST"});
        EXPECT_EQ(r.text_rows(), rows_for(eight, {"PRET", "CLOAD", "ERREUR DE LECTURE CASSETTE",
                                                  "PRET", "LIST", "10 PRINT \"GARDE\"", "PRET"}))
            << screen_text(r);
    }
}

// Whatever a program POKEs into the interpreter's or the console's variables,
// the Panic button gives the prompt back: with the program where its lines
// still chain (variables cleared when they do not add up), or after a cold
// start when they do not.
TEST_F(BasicSystem, PanicButtonBringsBasicBackWhateverWasPoked)
{
    const std::vector<std::string> program = {"10 PRINT \"A\"", "20 B=2:DIM C(3)"};
    const struct {
        std::string poke;
        const char* then; // typed after the Panic button
        std::vector<std::string> rows;
    } cases[] = {
        {"POKE 228,1", "LIST", {"LIST", program[0], program[1], "PRET"}}, // RAM top
        {"POKE 14,0", "LIST", {"LIST", program[0], program[1], "PRET"}},  // string top
        {"POKE 7,1", "LIST", {"LIST", program[0], program[1], "PRET"}},   // end of program
        {"POKE 9,255", "LIST", {"LIST", program[0], program[1], "PRET"}}, // arrays
        {"POKE 16,0:POKE 17,0", "LIST", {"LIST", program[0], program[1], "PRET"}},
        {"POKE 0,0:POKE 1,0", "LIST", {"LIST", program[0], program[1], "PRET"}},
        {"POKE 252,255", "LIST", {"LIST", program[0], program[1], "PRET"}}, // cursor
        // An array of size 0: the search for the next one loops for ever.
        {"A=PEEK(8)*256+PEEK(9):POKE A+2,0:POKE A+3,0:PRINT D(1)",
         "PRINT B;D(1)",
         {"PRINT B;D(1)", " 0  0", "PRET"}},
        // The program's first link points past the memory: the lines are lost.
        {"POKE " + std::to_string(firmware_symbol("basic14k", "TXTTAB")) + ",255",
         "LIST",
         {"LIST", "PRET"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> typed = program;
        typed.insert(typed.end(), {"RUN", c.poke});
        const FirmwareRun r =
            run("--basic 14k --screen --panic 1500000" + presses(c.then, 1700000), typed);
        ASSERT_EQ(r.status, 0) << c.poke << r.err;
        const std::vector<std::string> rows = r.text_rows();
        ASSERT_GE(rows.size(), c.rows.size()) << c.poke << screen_text(r);
        EXPECT_EQ(std::vector<std::string>(rows.end() - c.rows.size(), rows.end()), c.rows)
            << c.poke << "\n"
            << screen_text(r);
    }
}

// CSAVE, NEW, CLOAD (by name and the next one), RUN.
TEST_F(BasicSystem, ProgramsGoToTapeAndComeBack)
{
    write("t.k7", "");
    const FirmwareRun saved =
        run("--basic 14k --tape t.k7 --tape-writable --screen",
            {"10 A$=\"ONE\":PRINT A$;1.5*2", "CSAVE \"UN\"", "NEW", "20 PRINT \"DEUX\"",
             "CSAVE \"DE UX\"", "NEW", "30 PRINT 3", "CSAVE \"T R O I S E T\"", "NEW", "LIST"});
    ASSERT_EQ(saved.status, 0) << saved.err;
    // The header block: 5 bytes, type $02 (a BASIC program), each byte as two
    // characters (high half + $30, low half + $40).
    EXPECT_NE(read("t.k7").find("TZUN\r0E0B"), std::string::npos);
    EXPECT_NE(read("t.k7").find("TZDEUX\r"), std::string::npos);
    EXPECT_NE(read("t.k7").find("TZTROIS\r"), std::string::npos); // 5 characters, no spaces

    const FirmwareRun named =
        run("--basic 14k --tape t.k7 --screen", {"CLS", "CLOAD \"DEUX\"", "LIST", "RUN"});
    EXPECT_EQ(named.text_rows(),
              (std::vector<std::string>{"PRET", "CLOAD \"DEUX\"", "PRET", "LIST",
                                        "20 PRINT \"DEUX\"", "PRET", "RUN", "DEUX", "PRET"}))
        << screen_text(named);

    // CLOAD's name is cut as CSAVE's: its first 5 characters other than spaces.
    const FirmwareRun spaced =
        run("--basic 14k --tape t.k7 --screen", {"CLS", "CLOAD \" TRO IS  X\"", "RUN"});
    EXPECT_EQ(spaced.text_rows(), (std::vector<std::string>{"PRET", "CLOAD \" TRO IS  X\"", "PRET",
                                                            "RUN", " 3", "PRET"}))
        << screen_text(spaced);

    const FirmwareRun next =
        run("--basic 14k --ram 16k --tape t.k7 --screen", {"CLS", "CLOAD", "RUN"});
    EXPECT_EQ(next.text_rows(),
              (std::vector<std::string>{"PRET", "CLOAD", "PRET", "RUN", "ONE 3", "PRET"}))
        << screen_text(next);
}

// A BASIC 8K program (record type $03: its tokens are not BASIC 14K's) is
// refused with the tape error, named or as the next record, and the program in
// memory stays. The record is a 14K one whose header says $03; a 14K program
// follows it on the tape, which CLOAD without a name does not reach.
TEST_F(BasicSystem, ProgramOfTheOtherBasicIsRefused)
{
    write("t.k7", "");
    const FirmwareRun saved =
        run("--basic 14k --tape t.k7 --tape-writable",
            {"10 PRINT \"AUTRE\"", "CSAVE \"HUIT\"", "NEW", "10 PRINT 14", "CSAVE \"QUAT\""});
    ASSERT_EQ(saved.status, 0) << saved.err;
    std::string tape = read("t.k7");
    const size_t header = tape.find("TZHUIT\r0E0B");
    ASSERT_NE(header, std::string::npos);
    // Type $02 becomes $03 and the checksum, 2 blocks on, one less to match.
    const size_t type = header + 7 + 2, sum = header + 7 + 10;
    tape[type + 1] = '@' + 3;
    int checksum = (tape[sum] - '0') * 16 + (tape[sum + 1] - '@');
    checksum = (checksum + 255) & 0xFF;
    tape[sum] = static_cast<char>('0' + (checksum >> 4));
    tape[sum + 1] = static_cast<char>('@' + (checksum & 15));
    write("t.k7", tape);
    const FirmwareRun monitor = run("--basic 8k --tape t.k7 --screen", {"l huit"});
    EXPECT_TRUE(monitor.shows_part("HUIT 0")) << screen_text(monitor); // the record is sound
    for (const char* command : {"CLOAD \"HUIT\"", "CLOAD"}) {
        const FirmwareRun r =
            run("--basic 14k --tape t.k7 --screen", {"10 PRINT \"GARDE\"", "CLS", command, "LIST"});
        EXPECT_EQ(r.text_rows(),
                  (std::vector<std::string>{"PRET", command, "ERREUR DE LECTURE CASSETTE", "PRET",
                                            "LIST", "10 PRINT \"GARDE\"", "PRET"}))
            << screen_text(r);
    }
}

// PRINT#3 and LIST#3 go to the screen and the printer, PRINT#2 to the printer
// only (the screen then stays inhibited until the program reset); each line
// reaches the printer ending in CR LF.
TEST_F(BasicSystem, PrinterChannels)
{
    const FirmwareRun r = run("--basic 14k --screen",
                              {"10 PRINT#3,\"IMPRIME\";1+1", "20 LIST#3,10", "30 PRINT \"ECRAN\"",
                               "40 PRINT#2,\"CACHE\":PRINT \"AUSSI\"", "CLS", "RUN"});
    EXPECT_EQ(r.text_rows(), (std::vector<std::string>{"PRET", "RUN", "IMPRIME 2",
                                                       "10 PRINT#3,\"IMPRIME\";1+1", "ECRAN"}))
        << screen_text(r);
    EXPECT_EQ(read("kestrelix-printer.txt"),
              "IMPRIME 2 \r\n10 PRINT#3,\"IMPRIME\";1+1\r\nCACHE\r\nAUSSI\r\nPRET\r\n");
}

// The banner's free bytes are FRE(0); 16K holds less than 32K, and both work.
TEST_F(BasicSystem, MemoryOfBothSizes)
{
    for (const char* ram : {"16k", "32k"}) {
        const FirmwareRun r =
            run(std::string("--basic 14k --ram ") + ram + " --screen",
                {"PRINT FRE(0)", "DIM A(2500)", "PRINT FRE(0)<3000", "DIM B(3000)"});
        const std::string banner = r.screen.at(1);
        const std::string free = banner.substr(0, banner.find(' '));
        EXPECT_TRUE(r.shows(" " + free)) << ram << "\n" << screen_text(r);
        if (std::string(ram) == "16k") {
            EXPECT_TRUE(r.shows("-1")) << screen_text(r);
            EXPECT_EQ(r.text_rows().at(r.text_rows().size() - 2), "MEMOIRE PLEINE")
                << screen_text(r);
        } else {
            EXPECT_TRUE(r.shows(" 0")) << screen_text(r);
            EXPECT_FALSE(r.shows("MEMOIRE PLEINE")) << screen_text(r);
        }
    }
}

// A line refused for want of memory where it was to replace another leaves
// the program chained: the lines after it are still listed, and a new line
// still goes in (the memory filled first with REM lines, those past it refused).
TEST_F(BasicSystem, LineRefusedForMemoryLeavesTheLinesAfterItChained)
{
    const std::string text = " REM " + std::string(50, 'X');
    std::vector<std::string> typed;
    for (int n = 1; n <= 300; ++n)
        typed.push_back(std::to_string(n) + text);
    std::string longer = "5 ?1"; // 38 numbers of 5 bytes each: no room for it
    for (int i = 0; i < 37; ++i)
        longer += "+1";
    typed.insert(typed.end(), {longer, "CLS", "LIST 6-8", "9", "9 PRINT 9", "LIST 9"});
    for (const bool eight : BOTH_BASICS) {
        const FirmwareRun r = run_basic(eight, "--ram 16k --screen", typed);
        EXPECT_EQ(r.text_rows(),
                  rows_for(eight, {"PRET", "LIST 6-8", "6" + text, "7" + text, "8" + text, "PRET",
                                   "9", "9 PRINT 9", "LIST 9", "9 PRINT 9", "PRET"}))
            << (eight ? "8K\n" : "14K\n") << screen_text(r);
    }
}

// Edits in a memory filled to within a short line: the room a line needs is
// what it adds to the program, 32 bytes kept free. A line that adds one byte
// more than is left is refused before anything moves: the line it was to
// replace is kept and the program stays byte for byte as it was (the variables
// cleared all the same). A line that adds just what is left goes in; a shorter
// one, a line deleted, a number without a line need no room; a new line is
// refused like a longer one. A line no longer than the one it replaces goes in
// even where less than the 32 bytes is left (the strings' top POKEd down to 8
// bytes above the program, as a program loaded from tape may fill it).
TEST_F(BasicSystem, LineRefusedForMemoryKeepsTheLineItWasToReplace)
{
    const auto line = [](int n, size_t xs, char x = 'X') {
        return std::to_string(n) + " REM " + std::string(xs, x); // 7 + xs bytes stored
    };
    std::vector<std::string> fill;
    for (int n = 1; n <= 450; ++n)
        fill.push_back(line(n, 30));
    for (int n = 1000; n <= 1300; ++n)
        fill.push_back(line(n, 5));
    const auto hex = [](int address) {
        char text[8];
        std::snprintf(text, sizeof text, "%04X", address);
        return std::string(text);
    };
    for (const bool eight : BOTH_BASICS) {
        const std::string image = eight ? "basic8k" : "basic14k";
        const int vartab = firmware_symbol(image, "VARTAB");
        const int memsiz = firmware_symbol(image, "MEMSIZ");
        const int txttab = firmware_symbol(image, "TXTTAB");
        ASSERT_GE(vartab, 0);
        ASSERT_GE(memsiz, 0);
        ASSERT_GE(txttab, 0);
        // VARTAB, MEMSIZ, then the RAM from the program's start on.
        const std::string dumps = " --dump " + hex(vartab) + "-" + hex(vartab + 1) + " --dump " +
                                  hex(memsiz) + "-" + hex(memsiz + 1) + " --dump " + hex(txttab) +
                                  "-3FFF";
        const auto program = [&](const FirmwareRun& r) {
            const std::vector<int> bytes = r.dumped();
            EXPECT_GE(bytes.size(), 4u) << r.err;
            if (bytes.size() < 4) return std::vector<int>{};
            const int end = bytes[0] * 256 + bytes[1];
            EXPECT_GT(end, txttab);
            EXPECT_LE(size_t(end - txttab + 4), bytes.size());
            if (end <= txttab || size_t(end - txttab + 4) > bytes.size()) return std::vector<int>{};
            return std::vector<int>(bytes.begin() + 4, bytes.begin() + 4 + (end - txttab));
        };
        const FirmwareRun filled = run_basic(eight, "--ram 16k" + dumps, fill);
        const std::vector<int> bytes = filled.dumped();
        ASSERT_GE(bytes.size(), 4u) << filled.err;
        const int end = bytes[0] * 256 + bytes[1];
        const int left = (bytes[2] * 256 + bytes[3]) - end - 32;
        ASSERT_GE(left, 0);
        ASSERT_LT(left, 12) << "the short lines did not fill the memory";
        const std::vector<int> before = program(filled);

        const std::string full = eight ? "?OM ERROR" : "MEMOIRE PLEINE";
        const std::string whole = line(5, 30 + left); // takes what is left
        const std::string overfull =
            "POKE " + std::to_string(memsiz) + "," + std::to_string((end + 8) >> 8) + ":POKE " +
            std::to_string(memsiz + 1) + "," + std::to_string((end + 8) & 255);
        struct Case {
            const char* name;
            std::vector<std::string> typed; // after the fill
            std::vector<std::string> rows;  // the screen after them (14K's prompt)
            bool unchanged;                 // the program byte for byte as filled
        };
        const std::vector<Case> cases = {
            {"a longer line refused",
             {"A=7", "CLS", line(5, 30 + left + 1), "PRINT A", "LIST 4-6"},
             {"PRET", line(5, 30 + left + 1), full, "PRET", "PRINT A", " 0", "PRET", "LIST 4-6",
              line(4, 30), line(5, 30), line(6, 30), "PRET"},
             true},
            {"the last byte taken, one more refused, a new line refused",
             {whole, "CLS", line(6, 31), "3000 REM", "LIST 4-6", "LIST 3000"},
             {"PRET", line(6, 31), full, "PRET", "3000 REM", full, "PRET", "LIST 4-6", line(4, 30),
              whole, line(6, 30), "PRET", "LIST 3000", "PRET"},
             false},
            {"no room needed to delete or shorten",
             {whole, "CLS", "7777", "4 REM", "8", line(6, 31), "LIST 4-9"},
             {"PRET", "7777", "4 REM", "8", line(6, 31), "LIST 4-9", "4 REM", whole, line(6, 31),
              line(7, 30), line(9, 30), "PRET"},
             false},
            {"no longer lines in an overfull memory",
             {overfull, "CLS", line(5, 30, 'Y'), line(6, 29), line(7, 31), "LIST 4-7"},
             {"PRET", line(5, 30, 'Y'), line(6, 29), line(7, 31), full, "PRET", "LIST 4-7",
              line(4, 30), line(5, 30, 'Y'), line(6, 29), line(7, 30), "PRET"},
             false},
        };
        for (const Case& c : cases) {
            std::vector<std::string> typed = fill;
            typed.insert(typed.end(), c.typed.begin(), c.typed.end());
            const FirmwareRun r = run_basic(eight, "--ram 16k --screen" + dumps, typed);
            EXPECT_EQ(r.text_rows(), rows_for(eight, c.rows))
                << c.name << (eight ? " (8K)\n" : " (14K)\n") << screen_text(r);
            if (c.unchanged)
                EXPECT_EQ(program(r), before) << c.name << (eight ? " (8K)" : " (14K)");
        }
    }
}

// A program of 20 KB of source, with its variables and strings, runs in 32K.
TEST_F(BasicSystem, TwentyKilobytesOfSourceRunIn32K)
{
    std::vector<std::string> lines;
    size_t source = 0;
    int counted = 0;
    for (int n = 10; source < 20000; n += 10) {
        std::string line = std::to_string(n);
        switch (n / 10 % 4) {
        case 0:
            line += " A=A+1.5*B-7/3:C=C+1:REM UNE LIGNE DE CALCUL";
            ++counted;
            break;
        case 1: line += " IF A>1E9 THEN PRINT \"TROP\";A:GOTO " + std::to_string(n + 10); break;
        case 2: line += " B$=\"TEXTE\"+STR$(C):D=D+LEN(B$):M(D-INT(D/9)*9)=D"; break;
        default: line += " DATA 12,345,\"MOT\",6789:READ E,F,G$,H"; break;
        }
        source += line.size() + 2;
        lines.push_back(line);
    }
    lines.push_back("63999 PRINT \"FIN\";C;FRE(0)>4000");
    lines.push_back("RUN");
    const FirmwareRun r = run("--basic 14k --ram 32k --screen", lines);
    EXPECT_EQ(r.text_rows().at(r.text_rows().size() - 2), "FIN " + std::to_string(counted) + " -1")
        << screen_text(r);
}

// GET and INKEY$ do not wait; TI counts the periodic interrupts.
TEST_F(BasicSystem, KeyboardWithoutWaitAndTicks)
{
    const FirmwareRun r =
        run("--basic 14k --screen --press 300000:51 --press 600000:37",
            {"10 T=TI:GET A$:PRINT LEN(A$)", "20 K$=INKEY$:IF K$=\"\" THEN 20", "30 PRINT K$",
             "40 GET N:IF N=0 THEN 40", "50 PRINT N;TI>T", "CLS", "RUN"});
    EXPECT_EQ(r.text_rows(), (std::vector<std::string>{"PRET", "RUN", " 0", "Q", " 7 -1", "PRET"}))
        << screen_text(r);
}

// A POKE into the top of BASIC 14K's processor stack (32766 is in the return
// address of the statement's caller) sends the interpreter anywhere; where it
// lands once left $D1 as a code waiting in the key data register, and after
// the Panic button the next line came out as "éPRINT 7*6" and a syntax error.
// At several moments of the Panic, the line typed after it is the line typed.
TEST_F(BasicSystem, PanicAfterAPokeIntoTheStackTakesTheNextLineAsTyped)
{
    for (const long panic : {3000000L, 4000000L, 6000000L}) {
        SCOPED_TRACE(panic);
        const FirmwareRun r =
            run("--basic 14k --screen" + presses("POKE 32766,209", 2000000) + " --panic " +
                std::to_string(panic) + presses("PRINT 7*6", 8000000) + " --cycles 11000000");
        const std::vector<std::string> rows = r.text_rows();
        ASSERT_GE(rows.size(), 3u) << screen_text(r);
        EXPECT_EQ(std::vector<std::string>(rows.end() - 3, rows.end()),
                  (std::vector<std::string>{"PRINT 7*6", " 42", "PRET"}))
            << screen_text(r);
    }
}

} // namespace
