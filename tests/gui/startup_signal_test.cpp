// The real program, started headless in a folder of its own: a termination
// signal at any moment of the start-up ends it promptly and cleanly, even with a
// FIFO where the replacement firmware file would be, and once the window runs
// SIGTERM, SIGHUP and SIGINT go through the exit sequence (status 0), which
// writes the configuration back.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

// Starts the program in dir; returns its process id.
pid_t start_program(const fs::path& dir)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(dir.c_str()) != 0) ::_exit(126);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::execl(KX_GUI_PATH, KX_GUI_PATH, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid;
}

// The wait status once the process ended, or -1 when it is still running after
// the bound (it is then killed).
int wait_for(pid_t pid, int bound_ms)
{
    for (int waited = 0; waited < bound_ms; waited += 10) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return -1;
}

TEST(StartUpSignals, TerminationDuringStartUpEndsTheProgramCleanly)
{
    const fs::path dir = fs::temp_directory_path() / ("kx_startsig_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    ASSERT_EQ(::mkfifo((dir / "kestrelix-firmware.bin").c_str(), 0600), 0);
    for (int delay_ms : {0, 2, 10, 30, 60, 120, 250}) {
        SCOPED_TRACE(delay_ms);
        const pid_t pid = start_program(dir);
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
        ::kill(pid, SIGTERM);
        const int status = wait_for(pid, 20000);
        ASSERT_NE(status, -1) << "still running after SIGTERM";
        // Before main runs, SIGTERM's default action ends the process: clean too.
        const bool clean = (WIFEXITED(status) && WEXITSTATUS(status) == 0) ||
                           (WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
        EXPECT_TRUE(clean) << "wait status " << status;
    }
    // Running: each signal closes the window through the exit sequence, which
    // writes the configuration back (the junk after its strings is then gone).
    const std::string stored = std::string("\x02\x01\x01\x01\x03\xe8\x01\x00\x64\x00\x64"
                                           "\x00\x00\x00\x00\x00",
                                           16) +
                               std::string("\0junk\0", 6);
    for (int signal_number : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signal_number);
        std::FILE* file = std::fopen((dir / "kestrelix.ini").c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(stored.data(), 1, stored.size(), file);
        std::fclose(file);
        const pid_t pid = start_program(dir);
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(3000));
        ::kill(pid, signal_number);
        const int status = wait_for(pid, 20000);
        ASSERT_NE(status, -1) << "still running after the signal";
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
        std::FILE* written = std::fopen((dir / "kestrelix.ini").c_str(), "rb");
        ASSERT_NE(written, nullptr);
        char bytes[256] = {};
        const size_t got = std::fread(bytes, 1, sizeof bytes, written);
        std::fclose(written);
        EXPECT_GE(got, 17u);
        EXPECT_EQ(std::string(bytes, got).find("junk"), std::string::npos) << "not written back";
    }
    fs::remove_all(dir);
}

} // namespace
