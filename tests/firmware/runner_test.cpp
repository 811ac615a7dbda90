// kestrelix-run end to end: a small program of our own, assembled with
// kestrelix-asm, prints through the display strobe, reads keys and writes the
// printer and the tape; the runner's options and outputs are checked around it.
#include <algorithm>
#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "shell_command.h"

namespace {

namespace fs = std::filesystem;

// Prints a greeting the way BASIC 14K does (character at the cursor word, then
// the word advances), echoes every key to the screen and the printer until a
// carriage return, then prints a farewell and stops in a loop.
const char* const ECHO_PROGRAM = R"(
CURSOR  EQU $00FC
        ORG $0100
START   LDS #$01FF
        LDX #0
        STX CURSOR
        LDX #HELLO
        BSR PRINT
WAIT    LDAA $8007
        BPL WAIT
        LDAA $8006
        CLR $8007
        STAA $8011
        PSHA
        BSR PUTC
        PULA
        CMPA #$0D
        BNE WAIT
        LDX #BYE
        BSR PRINT
DONE    BRA DONE
PRINT   LDAA 0,X
        BEQ PDONE
        BSR PUTC
        INX
        BRA PRINT
PDONE   RTS
PUTC    CMPA #$0D
        BEQ NEWLN
        STAA $8004
        LDAB #$3C
        STAB $8005
        LDD CURSOR
        ADDD #1
        STD CURSOR
        RTS
NEWLN   LDD CURSOR
        ANDB #$C0
        ADDD #64
        STD CURSOR
        RTS
HELLO   FCC "HELLO, WORLD"
        FCB $0D,$C2,$D9,$C5,$0D,0
BYE     FCC "BYE"
        FCB 0
)";

// Reads three bytes of the tape into $0300-$0302, records 'Z', then loops.
const char* const TAPE_PROGRAM = R"(
        ORG $0100
        LDAA $8009
        STAA $0300
        LDAA $8009
        STAA $0301
        LDAA $8009
        STAA $0302
        LDAA #'Z'
        STAA $8009
LOOP    BRA LOOP
)";

// Firmware of our own for the typing tests: a boot and a key routine pinned where
// the keyboard simulation expects it, which stores each key it reads from $0300 on.
// BASIC 14K's layout: the read at $C9C8, the wait loop at $C9CD.
const char* const KEY_FIRMWARE_14K = R"(
        ORG $C800
BOOT    LDS #$01FF
        LDX #$0300
        CLR $8007
        JMP WAIT
TICK    RTI
        ORG $C9C8
READ    LDAA $8006
        BRA STORE
WAIT    LDAA $8007
        BPL WAIT
        BRA READ
STORE   STAA 0,X
        INX
        CLR $8007
        BRA WAIT
        ORG $FFF8
        FDB TICK,TICK,BOOT,BOOT
)";

// The monitor's layout: the read at $F830 and the wait loop only three bytes on,
// so the wait is a subroutine run with X = $8000 and the read returns from it.
const char* const KEY_FIRMWARE_8K = R"(
PTR     EQU $F0
        ORG $F800
BOOT    LDS #$01FF
        LDX #$8000
        CLR 7,X
        LDAA #$03
        STAA PTR
        CLR PTR+1
AGAIN   BSR WAIT
        CLR 7,X
        PSHX
        LDX PTR
        STAA 0,X
        INX
        STX PTR
        PULX
        BRA AGAIN
TICK    RTI
        ORG $F830
READ    LDAA 6,X
        RTS
WAIT    TST 7,X
        BPL WAIT
        BRA READ
        ORG $FFF8
        FDB TICK,TICK,BOOT,BOOT
)";

// Shows the codes $20-$5F on row 0, then $C0-$DF and $80-$9F on row 1, through the
// cursor word as BASIC 14K does.
const char* const GLYPH_PROGRAM = R"(
CURSOR  EQU $00FC
        ORG $0100
        LDS #$01FF
        LDX #0
        STX CURSOR
        LDAA #$20
ROW0    BSR PUTC
        INCA
        CMPA #$60
        BNE ROW0
        LDAA #$C0
ROW1    BSR PUTC
        INCA
        CMPA #$E0
        BNE ROW1
        LDAA #$80
ROW1B   BSR PUTC
        INCA
        CMPA #$A0
        BNE ROW1B
DONE    BRA DONE
PUTC    STAA $8004
        LDAB #$3C
        STAB $8005
        LDX CURSOR
        INX
        STX CURSOR
        RTS
)";

struct RunResult {
    int status;
    std::string out;
    std::string err;
};

class RunnerTest : public ::testing::Test {
  protected:
    fs::path dir;

    void SetUp() override
    {
        dir = fs::temp_directory_path() /
              ("kx_runner_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string file(const std::string& name) const
    {
        std::ifstream in(dir / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
    int shell(const std::string& command) const { return run_shell(command, dir.string()); }
    void assemble(const std::string& name, const std::string& source,
                  const std::string& range = "") const
    {
        write(name + ".asm", source);
        const std::string range_option = range.empty() ? "" : " --range " + range;
        ASSERT_EQ(shell(shell_quote(KX_ASM_PATH) + " -o " + name + ".bin" + range_option + " " +
                        name + ".asm > asm.log 2>&1"),
                  0)
            << file("asm.log");
    }
    // A firmware file: no character generator, the 8K configuration's monitor at
    // F800-FFFF and the 14K image at C800-FFFF.
    void make_key_firmware()
    {
        assemble("mon", KEY_FIRMWARE_8K, "F800-FFFF");
        assemble("b14", KEY_FIRMWARE_14K, "C800-FFFF");
        const std::string monitor = file("mon.bin"), basic = file("b14.bin");
        ASSERT_EQ(monitor.size(), 2048u);
        ASSERT_EQ(basic.size(), 14336u);
        write("keys.fw", std::string(1024 + 8192 + 6144, '\0') + monitor + basic);
    }
    RunResult run(const std::string& arguments, const std::string& input = NULL_DEVICE) const
    {
        RunResult r;
        r.status =
            shell(shell_quote(KX_RUN_PATH) + " " + arguments + " > out.txt 2> err.txt < " + input);
        r.out = file("out.txt");
        r.err = file("err.txt");
        return r;
    }
    static std::vector<std::string> lines(const std::string& text)
    {
        std::vector<std::string> out;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            out.push_back(line);
        return out;
    }
};

TEST_F(RunnerTest, ScreenShowsWhatTheProgramPrinted)
{
    assemble("prog", ECHO_PROGRAM);
    const RunResult r = run("--load prog.bin@0100 --go 0100 --cycles 100000 --screen");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> rows = lines(r.out);
    ASSERT_EQ(rows.size(), 16u) << r.out;
    EXPECT_EQ(rows[0], "HELLO, WORLD");
    EXPECT_EQ(rows[1], "bye");
    for (size_t i = 2; i < rows.size(); ++i)
        EXPECT_EQ(rows[i], "") << i;
}

TEST_F(RunnerTest, EveryGlyphOfTheCharacterGeneratorReadsBack)
{
    assemble("glyphs", GLYPH_PROGRAM);
    const RunResult r = run("--load glyphs.bin@0100 --go 0100 --cycles 50000 --screen");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> rows = lines(r.out);
    ASSERT_GE(rows.size(), 2u) << r.out;
    EXPECT_EQ(rows[0], " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_");
    EXPECT_EQ(rows[1], "█abcdefghijklmnopqrstuvwxyz{|}~é"
                       "─│┌┐└┘├┤┬┴┼═║╔╗╚╝╠╣╦╩╬━┃█▌▐╱╲╳◆●");
}

TEST_F(RunnerTest, PressedKeysReachTheProgramAndThePrinter)
{
    assemble("prog", ECHO_PROGRAM);
    const RunResult r = run("--load prog.bin@0100 --go 0100 --cycles 200000 --screen "
                            "--press 20000:48 --press 30000:49 --press 40000:0D");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> rows = lines(r.out);
    ASSERT_GE(rows.size(), 4u) << r.out;
    EXPECT_EQ(rows[2], "HI");
    EXPECT_EQ(rows[3], "BYE");
    EXPECT_EQ(file("kestrelix-printer.txt"), "HI\r");
}

TEST_F(RunnerTest, DumpDisassemblyAndScreenshotFollowTheScreen)
{
    assemble("prog", ECHO_PROGRAM);
    const RunResult r = run("--load prog.bin@0100 --go 0100 --cycles 50000 --screen "
                            "--dump 0100-0112 --disassemble 0100-0104 --screenshot shot.bmp");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> out = lines(r.out);
    ASSERT_EQ(out.size(), 16u + 2u + 2u) << r.out;
    // The dump shows the program's own bytes, 16 to a line.
    const std::string program = file("prog.bin");
    ASSERT_GE(program.size(), 19u);
    std::string first = "0100:", second = "0110:";
    char hex[4];
    for (int i = 0; i < 19; ++i) {
        std::snprintf(hex, sizeof hex, " %02X", static_cast<uint8_t>(program[i]));
        (i < 16 ? first : second) += hex;
    }
    EXPECT_EQ(out[16], first);
    EXPECT_EQ(out[17], second);
    EXPECT_EQ(out[18].substr(0, 12), "0100 8E01FF ");
    EXPECT_NE(out[18].find("LDS"), std::string::npos) << out[18];
    EXPECT_NE(out[19].find("LDX"), std::string::npos) << out[19];
    for (const std::string& line : {out[18], out[19]})
        for (char c : line)
            EXPECT_FALSE(c >= 'a' && c <= 'z') << line;
    EXPECT_EQ(fs::file_size(dir / "shot.bmp"), 967734u);
}

TEST_F(RunnerTest, MarksReportTheCycleOfEachStrobe)
{
    assemble("prog", ECHO_PROGRAM);
    const RunResult r = run("--load prog.bin@0100 --go 0100 --cycles 50000 --mark H --mark W");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> err = lines(r.err);
    ASSERT_EQ(err.size(), 2u) << r.err;
    unsigned long long h = 0, w = 0;
    ASSERT_EQ(std::sscanf(err[0].c_str(), "mark H %llu", &h), 1) << err[0];
    ASSERT_EQ(std::sscanf(err[1].c_str(), "mark W %llu", &w), 1) << err[1];
    EXPECT_GT(h, 0u);
    EXPECT_GT(w, h);
    EXPECT_LT(w, 2000u);
}

TEST_F(RunnerTest, TapeIsReadRecordedAndWrittenBack)
{
    assemble("tape", TAPE_PROGRAM);
    write("t.k7", "AB");
    RunResult r = run("--load tape.bin@0100 --go 0100 --cycles 20000 --tape t.k7 "
                      "--tape-writable --dump 0300-0302");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "0300: 41 42 00\n");
    EXPECT_NE(r.err.find("End of tape"), std::string::npos) << r.err;
    EXPECT_EQ(file("t.k7"), std::string("AB\0Z", 4));

    write("t.k7", "AB");
    r = run("--load tape.bin@0100 --go 0100 --cycles 20000 --tape t.k7");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("K7 is write protected"), std::string::npos) << r.err;
    EXPECT_EQ(file("t.k7"), "AB");

    r = run("--load tape.bin@0100 --go 0100 --cycles 20000 --tape t.k7 --lang fr");
    EXPECT_NE(r.err.find("Fichier K7 protégé en écriture"), std::string::npos) << r.err;
}

TEST_F(RunnerTest, TapeThatCannotBeWrittenBackFailsTheRunAndStaysWhole)
{
#ifdef _WIN32
    GTEST_SKIP() << "a full disk is simulated with the POSIX shell's file size limit";
#endif
    assemble("tape", TAPE_PROGRAM);
    const std::string tape(4000, 'A');
    write("t.k7", tape);
    // Files of at most 2 KiB for the runner (the signal ignored, the write fails):
    // the 4000-byte tape cannot be written back, even by root.
    const int status = shell(std::string("trap '' XFSZ; ulimit -f 2; '") + KX_RUN_PATH +
                             "' --load tape.bin@0100 --go 0100 --cycles 20000 --tape t.k7 "
                             "--tape-writable > out.txt 2> err.txt < /dev/null");
    EXPECT_EQ(status, 1);
    const std::string err = file("err.txt");
    EXPECT_NE(err.find("kestrelix-run: cannot write the tape " + (dir / "t.k7").string() + ": "),
              std::string::npos)
        << err;
    EXPECT_EQ(file("t.k7"), tape);
    EXPECT_FALSE(std::filesystem::exists(dir / "t.k7.kxtmp"));
}

TEST_F(RunnerTest, RunawayStopsAtTheCycleBound)
{
    assemble("prog", ECHO_PROGRAM);
    // Without a cycle count the runner waits for the firmware to be idle, which
    // this program never is.
    const RunResult r = run("--load prog.bin@0100 --go 0100 --max-cycles 300000 --stats");
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.err.find("cycles: 3000"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("instructions: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("emulated MHz: "), std::string::npos) << r.err;
}

TEST_F(RunnerTest, TypedTextReachesTheKeyRoutineInBothConfigurations)
{
    make_key_firmware();
    write("keys.txt", "Ab\r\n\t~");
    for (const char* basic : {"14k", "8k"}) {
        const RunResult r = run(std::string("--firmware keys.fw --basic ") + basic +
                                " --type keys.txt --dump 0300-0305");
        EXPECT_EQ(r.status, 0) << basic << ": " << r.err;
        // Lower case becomes the machine's own codes; line feed and tabulation are skipped.
        EXPECT_EQ(r.out, "0300: 41 C2 0D DE 00 00\n") << basic;
    }
    const RunResult piped = run("--firmware keys.fw --type - --dump 0300-0301", "keys.txt");
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.out, "0300: 41 C2\n");
}

TEST_F(RunnerTest, PressAndPanicComeAfterTheTypedText)
{
    make_key_firmware();
    write("keys.txt", "X");
    // The panic restarts the boot (X back at $0300), so the second press lands
    // over the typed X; the run then waits until the firmware is idle again.
    RunResult r = run("--firmware keys.fw --type keys.txt --press 1000:31 --panic 20000 "
                      "--press 30000:1B --dump 0300-0302 --stats");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "0300: 1B 31 00\n");
    unsigned long long cycles = 0;
    const size_t at = r.err.find("cycles: ");
    ASSERT_NE(at, std::string::npos) << r.err;
    std::sscanf(r.err.c_str() + at, "cycles: %llu", &cycles);
    EXPECT_GE(cycles, 30000u + 51200u);
    EXPECT_LT(cycles, 30000u + 3 * 51200u);

    // Without typed text the times count from the start of the run.
    r = run("--firmware keys.fw --press 500:32 --dump 0300-0300");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "0300: 32\n");
}

TEST_F(RunnerTest, RamSizeDecidesWhereLoadsLand)
{
    write("byte.bin", "\x5A");
    const struct {
        const char* ram;
        const char* dump;
    } cases[] = {{"16k", "4000: 00\n"}, {"32k", "4000: 5A\n"}};
    for (const auto& c : cases) {
        const RunResult r = run(std::string("--ram ") + c.ram +
                                " --load byte.bin@4000 --cycles 100 --dump 4000-4000");
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, c.dump) << c.ram;
    }
}

// "cycles: N" and "elapsed cycles: N" of --stats.
unsigned long long stats_value(const std::string& err, const std::string& name)
{
    unsigned long long value = 0;
    const size_t at = err.find("\n" + name + ": ");
    if (at == std::string::npos ||
        std::sscanf(err.c_str() + at + name.size() + 3, "%llu", &value) != 1)
        ADD_FAILURE() << "no " << name << " in " << err;
    return value;
}

TEST_F(RunnerTest, ZeroCyclesLoadsForInspectionWithoutRunning)
{
    write("code.bin", "\x86\x5A");
    const RunResult r = run("--load code.bin@4000 --cycles 0 --dump 4000-4001 --stats");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "4000: 86 5A\n");
    EXPECT_EQ(stats_value("\n" + r.err, "cycles"), 0u);
}

// Time goes on while the processor runs into invalid opcodes (each ends its
// slice early), so the Panic button scheduled with --panic always arrives and
// BASIC comes back; the elapsed clock counts the unused rest of those slices.
TEST_F(RunnerTest, PanicArrivesWhileTheProcessorRunsIntoInvalidOpcodes)
{
    write("call.txt", "CALL 193\r");
    for (const char* start : {"--go FFFF", "--type call.txt"}) {
        const RunResult r =
            run(std::string(start) + " --panic 200000 --max-cycles 5000000 --stats --screen");
        EXPECT_EQ(r.status, 0) << start << ": " << r.err;
        EXPECT_NE(r.err.find("Illegal 6800 operation code"), std::string::npos) << r.err;
        const size_t call = r.out.find("CALL 193");
        EXPECT_NE(r.out.find("PRET", call == std::string::npos ? 0 : call), std::string::npos)
            << start << ":\n"
            << r.out;
        const unsigned long long executed = stats_value("\n" + r.err, "cycles");
        const unsigned long long elapsed = stats_value(r.err, "elapsed cycles");
        EXPECT_GT(elapsed, 200000u) << start;
        EXPECT_LT(executed, elapsed - 100000) << start;
    }
}

TEST_F(RunnerTest, BadArgumentsGiveOneLineAndStatusTwo)
{
    const char* const cases[] = {
        "--basic 9k",         "--ram 48k",    "--bogus",
        "--cycles",           "--cycles ten", "--load missing.bin@0100",
        "--load prog.bin",    "--go 10000",   "--dump 0200-0100",
        "--press 100",        "--mark ab",    "--firmware missing.bin",
        "--type missing.txt",
    };
    for (const char* arguments : cases) {
        const RunResult r = run(arguments);
        EXPECT_EQ(r.status, 2) << arguments;
        EXPECT_EQ(lines(r.err).size(), 1u) << arguments << ": " << r.err;
        EXPECT_EQ(r.out, "") << arguments;
    }
}

// A FIFO, a device or an oversized file is refused at once (under a timeout, so
// a regression fails instead of hanging), with one line naming it and status 2.
TEST_F(RunnerTest, OnlyRegularFilesOfABoundedSizeAreRead)
{
#ifndef _WIN32
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
#endif
    write("4k.bin", std::string(4096, '\x01'));
    write("4k1.bin", std::string(4097, '\x01'));
    const struct {
        const char* arguments;
        const char* input; // nullptr: the null device
        const char* message;
    } cases[] = {
#ifndef _WIN32 // FIFOs and /dev are POSIX's
        {"--load /dev/zero@1000", nullptr, "/dev/zero is not a regular file"},
        {"--load fifo@1000", nullptr, "fifo is not a regular file"},
        {"--firmware fifo", nullptr, "cannot use firmware file fifo"},
        {"--firmware /dev/zero", nullptr, "cannot use firmware file /dev/zero"},
        {"--type fifo", nullptr, "fifo is not a regular file"},
        {"--type /dev/zero", nullptr, "/dev/zero is not a regular file"},
        {"--type -", "/dev/zero", "standard input is larger than 1048576 bytes"},
        {"--tape fifo", nullptr, "cannot open or create tape fifo"},
#endif
        {"--load 4k1.bin@F000", nullptr,
         "4k1.bin does not fit between $F000 and $FFFF (4096 bytes)"},
        {"--load 4k.bin@F001", nullptr, "4k.bin does not fit between $F001 and $FFFF (4095 bytes)"},
    };
#ifdef _WIN32
    const std::string timeout;
#else
    const std::string timeout = "timeout 20 ";
#endif
    for (const auto& c : cases) {
        const int status = shell(timeout + shell_quote(KX_RUN_PATH) + " " + c.arguments +
                                 " > out.txt 2> err.txt < " + (c.input ? c.input : NULL_DEVICE));
        EXPECT_EQ(status, 2) << c.arguments;
        EXPECT_EQ(file("err.txt"), std::string("kestrelix-run: ") + c.message +
                                       (std::string(c.message).rfind("cannot use", 0) == 0
                                            ? " (it must be 31744 bytes)\n"
                                            : "\n"))
            << c.arguments;
    }
    // What fits exactly below $10000 loads (the ROM ignores it there).
    write("loop.bin", "\x20\xFE");
    const RunResult r = run("--load 4k.bin@F000 --load 4k.bin@7000 --load loop.bin@0200 --go 200 "
                            "--cycles 10 --dump 7FFE-7FFF");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "7FFE: 01 01\n");
}

} // namespace

// A run saved at its end goes on from there in a later run: the program typed in
// the first is still in memory and runs in the second.
TEST_F(RunnerTest, ASavedStateGoesOnInTheNextRun)
{
    write("prog.bas", "10 A=42\r20 PRINT A*2\r");
    write("run.bas", "RUN\r");
    RunResult r = run("--type prog.bas --save-state game.kxs");
    ASSERT_EQ(r.status, 0) << r.err;
    r = run("--state game.kxs --type run.bas --screen");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("RUN\n 84\nPRET"), std::string::npos) << r.out;

    write("bad.kxs", "not a state");
    r = run("--state bad.kxs");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("bad.kxs is not a KESTRELIX saved state"), std::string::npos) << r.err;
}

// A typed text goes in with the machine's clock running: a program started from
// it counts time (TI moves with the periodic interrupt), and so does the text
// typed after it, which waits for the program to end.
TEST_F(RunnerTest, TypedTextKeepsTheMachinesClock)
{
    write("timed.txt", "NEW\r\n10 T=TI:FOR I=1 TO 3000:NEXT:PRINT TI-T\r\nRUN\r\nREM\r\n");
    const RunResult r = run("--type timed.txt --screen");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> rows = lines(r.out);
    const auto run_row = std::find(rows.begin(), rows.end(), "RUN");
    ASSERT_NE(run_row, rows.end()) << r.out;
    ASSERT_NE(run_row + 1, rows.end());
    const int ticks = std::atoi((run_row + 1)->c_str());
    // About 1.4 s of the machine's time at 19.5 interrupts a second.
    EXPECT_GT(ticks, 20) << r.out;
    EXPECT_LT(ticks, 40) << r.out;
    EXPECT_NE(std::find(run_row, rows.end(), "REM"), rows.end()) << r.out;
}

// --press types on the machine's keyboard, through the key queue: keys pressed
// at the same moment all arrive, in order, at the firmware's own pace, and the
// run waits for them before it calls the firmware idle.
TEST_F(RunnerTest, PressedKeysGoThroughTheKeyQueue)
{
    std::string presses;
    for (const char c : std::string("PRINT 6*7\r")) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned char>(c));
        presses += std::string(" --press 1000:") + hex;
    }
    const RunResult r = run(presses.substr(1) + " --screen");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> rows = lines(r.out);
    const auto typed = std::find(rows.begin(), rows.end(), "PRINT 6*7");
    ASSERT_NE(typed, rows.end()) << r.out;
    ASSERT_NE(typed + 1, rows.end());
    EXPECT_EQ(*(typed + 1), " 42") << r.out;
    // A code no key sends is refused.
    EXPECT_EQ(run("--press 1000:7F").status, 2);
}
