// Every recording safe, end to end through the runner: a CSAVE is on its file
// as soon as it ends (a kill -9 right after loses nothing), a second program on
// one tape cannot record over the first one's, a recording with no tape (or to a
// tape that did not mount) is reported and fails the run, and a saved state
// cannot choose a file for the machine to write into.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "firmware_harness.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#endif

namespace {

namespace fs = std::filesystem;

// Records 'Z' on the tape, then loops.
const char* const RECORD_PROGRAM = R"(
        ORG $0100
        LDAA #'Z'
        STAA $8009
LOOP    BRA LOOP
)";

#ifndef _WIN32
// A file of /proc as text, empty when it cannot be read: its process may have
// ended since it was listed (a stream's read then throws).
std::string read_proc_file(const fs::path& path)
{
    std::string text;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return text;
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, got);
    std::fclose(file);
    return text;
}
#endif

class TapeSafety : public FirmwareTest {
  protected:
#ifndef _WIN32
    long background = -1; // a runner started with start_runner, killed at the end

    void TearDown() override
    {
        stop_runner();
        FirmwareTest::TearDown();
    }
    // Starts the runner in the background with these arguments and text typed.
    void start_runner(const std::string& arguments, const std::string& typed)
    {
        write("bg-typed.txt", typed);
        ASSERT_EQ(run_shell("cd " + shell_quote(dir.string()) + " && { " +
                            shell_quote(KX_RUN_PATH) + " " + arguments +
                            " --type bg-typed.txt > bg-out.txt 2> bg-err.txt < /dev/null & "
                            "echo $! > bg-pid.txt; }"),
                  0);
        background = std::stol(read("bg-pid.txt"));
    }
    // Kills the runner and waits until it has ended: the signal is sent at once,
    // but the process lets go of its files and locks only as it ends.
    void stop_runner()
    {
        if (background <= 0) return;
        ::kill(static_cast<pid_t>(background), SIGKILL);
        for (int round = 0; round < 6000 && !ended(background); ++round)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        background = -1;
    }
    // Gone, or a zombie: the shell that started it has exited, so it is not our
    // child to wait for, and whoever reaps it may take their time.
    static bool ended(long pid)
    {
        if (::kill(static_cast<pid_t>(pid), 0) != 0) return true;
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        if (!std::getline(stat, line)) return false;
        const size_t name_end = line.rfind(')');
        return name_end != std::string::npos && name_end + 2 < line.size() &&
               line[name_end + 2] == 'Z';
    }
    bool runner_running() const
    {
        return background > 0 && ::kill(static_cast<pid_t>(background), 0) == 0;
    }
    // Waits until the tape file holds `text` (the runner writes it when the
    // recording ends); a minute at most, for a machine under load.
    bool wait_for_tape(const std::string& name, const std::string& text) const
    {
        for (int round = 0; round < 600; ++round) {
            if (read(name).find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
#endif
    int tool(const std::string& arguments) const
    {
        return run_shell(shell_quote(KX_TAPE_PATH) + " " + arguments + " > tool-out.txt 2>&1 < " +
                             NULL_DEVICE,
                         dir.string());
    }
    void assemble_recorder() const
    {
        write("rec.asm", RECORD_PROGRAM);
        ASSERT_EQ(run_shell(shell_quote(KX_ASM_PATH) + " -o rec.bin rec.asm > asm.log 2>&1",
                            dir.string()),
                  0)
            << read("asm.log");
    }
};

// A CSAVE returns to the prompt; a moment later the program is on the file, with
// the runner still running: killed then, nothing is lost. (Before, the tape was
// written only at the end of the run.)
TEST_F(TapeSafety, ACsaveSurvivesAKillRightAfterIt)
{
#ifdef _WIN32
    GTEST_SKIP() << "kill -9 of a background process: POSIX only";
#else
    start_runner("--tape t.k7 --tape-writable --cycles 100000000000 --max-cycles 100000000000",
                 "10 PRINT \"BIG\"\r20 GOTO 20\rCSAVE \"BIG\"\rRUN\r");
    ASSERT_TRUE(wait_for_tape("t.k7", "TZBIG\r")) << read("bg-err.txt");
    EXPECT_TRUE(runner_running());
    stop_runner();
    ASSERT_EQ(tool("list t.k7"), 0) << read("tool-out.txt");
    EXPECT_NE(read("tool-out.txt").find("BIG        BASIC"), std::string::npos)
        << read("tool-out.txt");
    // Nothing but the tape stays behind: no temporary of the killed writer.
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().string().find(".kxtmp"), std::string::npos) << entry.path();
#endif
}

// Two programs on one tape: the second mounts it write-protected and says why,
// its recording fails the run, and the first one's recording is intact.
TEST_F(TapeSafety, ASecondProgramOnTheTapeCannotRecordOverTheFirst)
{
#ifdef _WIN32
    GTEST_SKIP() << "a background process: POSIX only";
#else
    start_runner("--tape t.k7 --tape-writable --cycles 100000000000 --max-cycles 100000000000",
                 "10 GOTO 10\rCSAVE \"ONE\"\rRUN\r");
    ASSERT_TRUE(wait_for_tape("t.k7", "TZONE\r")) << read("bg-err.txt");
    const std::string first = read("t.k7");
    const FirmwareRun second = run("--tape t.k7 --tape-writable", {"CSAVE \"TWO\""});
    EXPECT_EQ(second.status, 1) << second.err;
    EXPECT_NE(second.err.find("another program"), std::string::npos) << second.err;
    EXPECT_EQ(read("t.k7"), first);
    EXPECT_TRUE(runner_running());
    stop_runner();
    // Once the first one is gone (killed: the system released its lock), the
    // tape is free again.
    const FirmwareRun third = run("--tape t.k7 --tape-writable", {"CSAVE \"TWO\""});
    EXPECT_EQ(third.status, 0) << third.err;
    ASSERT_EQ(tool("list t.k7"), 0) << read("tool-out.txt");
    EXPECT_NE(read("tool-out.txt").find("TWO"), std::string::npos);
#endif
}

// Another program changes the tape's file while the runner has it mounted: the
// runner reads it again before it records, so what the other program wrote is
// not replaced by the runner's stale image (before, the write-back at the end
// put the old image back, the other program's bytes gone).
TEST_F(TapeSafety, AFileChangedWhileMountedIsReadAgainBeforeARecording)
{
#ifdef _WIN32
    GTEST_SKIP() << "a FIFO on standard input: POSIX only";
#else
    write("t.k7", "");
    const std::string fifo = (dir / "typed.fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The runner mounts the tape, then waits for the text to type on its input.
    ASSERT_EQ(run_shell("cd " + shell_quote(dir.string()) + " && { " + shell_quote(KX_RUN_PATH) +
                        " --tape t.k7 --tape-writable --type - < typed.fifo > bg-out.txt "
                        "2> bg-err.txt; echo $? > bg-status.txt; } > /dev/null 2>&1 &"),
              0);
    std::ofstream typed(fifo, std::ios::binary); // opens once the runner reads it
    ASSERT_TRUE(typed.is_open());
    // Mounted once the runner holds the tape's lock file open. Other processes
    // come and go meanwhile: one that ends while it is looked at is skipped (its
    // files then fail to read, which must neither throw nor stop the search).
    bool mounted = false;
    const fs::path here = fs::canonical(dir);
    for (int round = 0; round < 600 && !mounted; ++round) {
        std::error_code error;
        for (fs::directory_iterator process("/proc", error), end; !error && process != end;
             process.increment(error)) {
            const std::string line = read_proc_file(process->path() / "cmdline");
            std::error_code cwd_error;
            if (line.find("typed.fifo") != std::string::npos ||
                line.find(KX_RUN_PATH) == std::string::npos ||
                fs::read_symlink(process->path() / "cwd", cwd_error) != here)
                continue;
            std::error_code fd_error;
            for (fs::directory_iterator fd(process->path() / "fd", fd_error);
                 !fd_error && fd != end; fd.increment(fd_error)) {
                std::error_code link_error;
                if (fs::read_symlink(fd->path(), link_error).string().find(".lock") !=
                    std::string::npos)
                    mounted = true;
            }
        }
        if (!mounted) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_TRUE(mounted);
    const std::string theirs = std::string(400, 'X') + "TAIL";
    write("t.k7", theirs);
    typed << "10 PRINT 1\r\nCSAVE \"MINE\"\r\n";
    typed.close();
    for (int round = 0; round < 600 && read("bg-status.txt").empty(); ++round)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(read("bg-status.txt"), "0\n") << read("bg-err.txt");
    EXPECT_NE(read("bg-err.txt").find("note: Tape t.k7 read again: changed by another program"),
              std::string::npos)
        << read("bg-err.txt");
    const std::string tape = read("t.k7");
    EXPECT_NE(tape.find("TZMINE\r"), std::string::npos);
    ASSERT_EQ(tape.size(), theirs.size());
    EXPECT_EQ(tape.substr(tape.size() - 4), "TAIL");
#endif
}

// A CSAVE with no tape, or to a tape that could not be mounted, said nothing
// and the run ended with 0.
TEST_F(TapeSafety, ARecordingIntoNothingIsReportedAndFailsTheRun)
{
    FirmwareRun r = run("", {"10 PRINT 1", "CSAVE \"LOST\""});
    EXPECT_EQ(r.status, 1) << r.err;
    const std::string lost = "warning: No tape in the recorder: the recording is lost.";
    ASSERT_NE(r.err.find(lost), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find(lost, r.err.find(lost) + 1), std::string::npos) << "once: " << r.err;

    // Larger than memory allows for a tape: the runner says so, and goes on.
    {
        std::ofstream(dir / "huge.k7", std::ios::binary).put('\0');
    }
    fs::resize_file(dir / "huge.k7", 1100ull << 20);
    r = run("--tape huge.k7 --tape-writable", {"10 PRINT 1", "CSAVE \"LOST\""});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("K7 file too large for memory"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(lost), std::string::npos) << r.err;
    EXPECT_EQ(fs::file_size(dir / "huge.k7"), 1100ull << 20);
}

// A state names its tape's folder, name, position and protection. A crafted one
// that names some other file (a script) no longer makes the machine write into
// it, and a real tape it names comes up write-protected, whatever it says.
TEST_F(TapeSafety, AStateChoosesNoFileToWriteInto)
{
    assemble_recorder();
    write("game.k7", "GAME");
    ASSERT_EQ(run("--tape game.k7 --tape-writable --cycles 1000 --save-state s.kxs").status, 0);
    std::string state = read("s.kxs");
    const size_t at = state.find("game.k7");
    ASSERT_NE(at, std::string::npos);

    // The same state, its tape renamed to a script of the same name length.
    std::string crafted = state;
    crafted.replace(at, 7, "game.sh");
    write("crafted.kxs", crafted);
    write("game.sh", "echo hello\n");
    FirmwareRun r = run("--state crafted.kxs --load rec.bin@0100 --go 0100 --cycles 20000");
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("which is not an existing .k7 file"), std::string::npos) << r.err;
    EXPECT_EQ(read("game.sh"), "echo hello\n");

    // The real tape: mounted, protected, the note says so, nothing recorded.
    r = run("--state s.kxs --load rec.bin@0100 --go 0100 --cycles 20000");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("write-protected"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("K7 is write protected"), std::string::npos) << r.err;
    EXPECT_EQ(read("game.k7"), "GAME");

    // Unless the command line names that tape writable.
    r = run("--tape game.k7 --tape-writable --state s.kxs --load rec.bin@0100 --go 0100 "
            "--cycles 20000");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read("game.k7"), "Z" + std::string("AME"));
}

} // namespace
