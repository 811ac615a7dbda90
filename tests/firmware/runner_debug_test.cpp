// The runner's debugging options on a small machine-code program assembled with
// kestrelix-asm: --registers, --instructions, --break with conditions, --trace.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "firmware_harness.h"
#include "shell_command.h"

namespace {

namespace fs = std::filesystem;

// 1000 LDS #$01FF; 1003 LDAA #$41; 1005 LDAB #0; 1007 INCB; 1008 CMPB #5;
// 100A BNE 1007; 100C JSR 1020; 100F BRA 100F. 1020 STAA $2000; 1023 RTS.
const char* const COUNT_PROGRAM = R"(
        ORG $1000
START   LDS #$01FF
        LDAA #$41
        LDAB #0
LOOP    INCB
        CMPB #5
        BNE LOOP
        JSR STORE
DONE    BRA DONE
        ORG $1020
STORE   STAA $2000
        RTS
)";

struct Result {
    int status;
    std::string out, err;
};

class RunnerDebug : public ::testing::Test {
  protected:
    fs::path dir;
    void SetUp() override
    {
        // The process id and test name keep tests running at the same time apart, because the
        // fixture uses the same file names, such as count.bin and out.txt, in each of them.
        dir = fs::temp_directory_path() /
              ("kx_runner_debug_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        // The temporary stream is closed at the end of this statement, so the source is complete
        // on disk before the assembler reads it.
        std::ofstream(dir / "count.asm") << COUNT_PROGRAM;
        ASSERT_EQ(shell(shell_quote(KX_ASM_PATH) + " -o count.bin count.asm > asm.log 2>&1"), 0);
    }
    void TearDown() override { fs::remove_all(dir); }
    int shell(const std::string& command) const { return run_shell(command, dir.string()); }
    // A file that cannot be opened reads as an empty string; no error is raised here.
    std::string file(const char* name) const
    {
        std::ifstream in(dir / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The arguments go to the shell unquoted, so a condition containing spaces, < or > needs its
    // own single quotes. The program ends in an endless loop, and --max-cycles bounds a run that
    // nothing else stops. Each call overwrites out.txt and err.txt, hence the copies in the
    // result.
    Result run(const std::string& arguments) const
    {
        Result r;
        r.status = shell(shell_quote(KX_RUN_PATH) +
                         " --load count.bin@1000 --go 1000 --max-cycles 100000 " + arguments +
                         " > out.txt 2> err.txt < " + NULL_DEVICE);
        r.out = file("out.txt");
        r.err = file("err.txt");
        return r;
    }
};

// LDS, LDAA and LDAB run and INCB at 1007 does not, so B is still 00. LDAB #0 leaves Z set, which
// is the 4 in CC=D4.
TEST_F(RunnerDebug, InstructionsStopAfterExactlyThatManyAndStatsTellTheirCycles)
{
    const Result r = run("--instructions 3 --registers --stats");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "PC=1007 A=41 B=00 X=0000 S=01FF CC=D4\n");
    EXPECT_NE(r.err.find("instructions: 3\n"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("cycles: 7\n"), std::string::npos) << r.err; // 3 + 2 + 2
}

TEST_F(RunnerDebug, BreakStopsBeforeTheInstructionWhenItsConditionHolds)
{
    const struct {
        const char* arguments;
        // 0 when a break stops the run, 4 when the --cycles count runs out with no break met.
        int status;
        // The registers before the instruction at PC runs. At 1020, JSR has pushed its two-byte
        // return address, so S is 01FF - 2 = 01FD. At 1007 with B=3, the last CMPB computed 3 - 5,
        // which sets N and C: CC=D9.
        const char* registers;
    } cases[] = {
        {"--break 1020", 0, "PC=1020 A=41 B=05 X=0000 S=01FD CC=D4\n"},
        {"--break '1007:B=3'", 0, "PC=1007 A=41 B=03 X=0000 S=01FF CC=D9\n"},
        {"--break '1007:b >= $4'", 0, "PC=1007 A=41 B=04 X=0000 S=01FF CC=D9\n"},
        {"--break '100F:[$2000]<>0'", 0, "PC=100F A=41 B=05 X=0000 S=01FF CC=D0\n"},
        // Several breaks: the first met stops (LDAB #0 has set Z).
        {"--break '1007:Z=1' --break 100C", 0, "PC=1007 A=41 B=00 X=0000 S=01FF CC=D4\n"},
        // The first instruction of the run is not a hit: 1000 is never met again.
        {"--break 1000 --cycles 2000", 4, "PC=100F A=41 B=05 X=0000 S=01FF CC=D0\n"},
    };
    for (const auto& c : cases) {
        const Result r = run(std::string(c.arguments) + " --registers");
        EXPECT_EQ(r.status, c.status) << c.arguments << ": " << r.err;
        EXPECT_EQ(r.out, c.registers) << c.arguments;
    }
}

// Each line shows the registers after its instruction, and PC is where execution goes next: JSR
// already has S=01FD, and RTS brings it back to 01FF. The BRA at 100F is not listed because the
// break stops before it.
TEST_F(RunnerDebug, TraceListsTheLastInstructionsWithTheirRegisters)
{
    const Result r = run("--break 100F --trace 3");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "100C BD1020    JSR   $1020     A=41 B=05 X=0000 S=01FD CC=D4 PC=1020\n"
                     "1020 B72000    STAA  $2000     A=41 B=05 X=0000 S=01FD CC=D0 PC=1023\n"
                     "1023 39        RTS             A=41 B=05 X=0000 S=01FF CC=D0 PC=100F\n");
}

// The load and start options from run() are valid, so status 2 comes from the added argument.
// Address 1004 is the operand byte of LDAA, where no instruction starts, so an accepted condition
// there would not stop the run.
TEST_F(RunnerDebug, BadBreaksAndCountsAreRefused)
{
    const char* const cases[] = {
        "--break ''",
        "--break '1004:Q=1'",
        "--break '1004:A=$4G'",
        "--break NOSUCHLABEL",
        "--instructions 0",
        "--trace x",
        "--break '1004:[NOSUCH]=1'",
    };
    for (const char* arguments : cases) {
        const Result r = run(arguments);
        EXPECT_EQ(r.status, 2) << arguments << ": " << r.err;
        EXPECT_EQ(r.out, "") << arguments;
    }
}

TEST_F(RunnerDebug, BreakTakesTheFirmwaresLabels)
{
    // Without --go the firmware boots and waits for a key in INCH.
    const int status = shell(shell_quote(KX_RUN_PATH) +
                             " --break INCH --registers > out.txt 2> err.txt < " + NULL_DEVICE);
    EXPECT_EQ(status, 0) << file("err.txt");
    char inch[8];
    // "PC=", four hex digits and the terminator fill the eight bytes exactly. The comparison below
    // adds the following space and ignores the other registers, which depend on the firmware.
    std::snprintf(inch, sizeof inch, "PC=%04X", firmware_symbol("basic14k", "INCH"));
    EXPECT_EQ(file("out.txt").substr(0, 8), std::string(inch) + " ");
}

// BASIC 14K through the runner: the program typed (the last key pressed after
// the typing, so that the run is watched), a break as a line starts, and the
// debugger's view of the interpreter.
TEST_F(RunnerDebug, BasicLineBreakAndState)
{
    // RUN has no carriage return here; the 0D given to --press supplies it.
    std::ofstream(dir / "prog.txt") << "10 A=1:S$=\"HI\":B%=-7\r20 A=A+1\r30 IF A<5 THEN 20\r"
                                       "40 END\rRUN";
    const struct {
        const char* arguments;
        const char* state;
    } cases[] = {
        {"--break L20", "line: 20\n 10 A=1:S$=\"HI\":B%=-7\n>20 A=A+1\n 30 IF A<5 THEN 20\n"
                        " 40 END\nA = 1\nS$ = \"HI\"\nB% = -7\n"},
        // A = 5 has the mantissa byte $20 (5 is 0.101 binary x 2^3).
        {"--break 'L30:[$0201]=$20'", "line: 30\n 10 A=1:S$=\"HI\":B%=-7\n 20 A=A+1\n"
                                      ">30 IF A<5 THEN 20\n 40 END\nA = 5\nS$ = \"HI\"\nB% = -7\n"},
        {"", "line: direct\n 10 A=1:S$=\"HI\":B%=-7\n 20 A=A+1\n 30 IF A<5 THEN 20\n 40 END\n"
             "A = 5\nS$ = \"HI\"\nB% = -7\n"},
    };
    for (const auto& c : cases) {
        const int status = shell(std::string("'") + KX_RUN_PATH +
                                 "' --type prog.txt --press 1000:0D --basic-state " + c.arguments +
                                 " > out.txt 2> err.txt < /dev/null");
        EXPECT_EQ(status, 0) << c.arguments << ": " << file("err.txt");
        EXPECT_EQ(file("out.txt"), c.state) << c.arguments;
    }
}

} // namespace
