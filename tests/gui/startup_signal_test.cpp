// The real program, started headless in a folder of its own: a termination
// signal at any moment of the start-up ends it promptly and cleanly, even with a
// FIFO where the replacement firmware file would be, and once the window runs
// SIGTERM, SIGHUP and SIGINT go through the exit sequence (status 0), which
// writes the configuration back. Every wait is for a state (the process gone,
// the tape opened by the start-up's last step), never for a time.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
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

const int QUIT_SIGNALS[] = {SIGTERM, SIGHUP, SIGINT};

// Starts the program in dir; returns its process id. The test process may have
// handlers of its own for the quit signals (a test of the window installs the
// program's): a signal that reached the child between fork and exec once ran
// such a handler, which does not end the process, and the program then started
// as if never signalled. So the signals stay blocked over the fork, and the
// child puts back their default actions before it lets them in.
pid_t start_program(const fs::path& dir)
{
    sigset_t quit_signals, before;
    sigemptyset(&quit_signals);
    for (const int number : QUIT_SIGNALS)
        sigaddset(&quit_signals, number);
    sigprocmask(SIG_BLOCK, &quit_signals, &before);
    const pid_t pid = ::fork();
    if (pid == 0) {
        for (const int number : QUIT_SIGNALS)
            ::signal(number, SIG_DFL);
        sigprocmask(SIG_SETMASK, &before, nullptr);
        if (::chdir(dir.c_str()) != 0) ::_exit(126);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::execl(KX_GUI_PATH, KX_GUI_PATH, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    sigprocmask(SIG_SETMASK, &before, nullptr);
    return pid;
}

// Waits until a file named `name` in the folder watched by `watch` (inotify)
// is opened, or the bound passes; true when it was.
bool wait_for_open(int watch, const std::string& name, int bound_ms)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(bound_ms);
    alignas(inotify_event) char buffer[4096];
    while (std::chrono::steady_clock::now() < end) {
        pollfd ready{watch, POLLIN, 0};
        if (::poll(&ready, 1, 100) <= 0) continue;
        const ssize_t got = ::read(watch, buffer, sizeof buffer);
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->len > 0 && name == event->name) return true;
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
    return false;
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
    // The stored tape is opened by the hard reset that ends the start-up, after
    // the settings are loaded: once it is, the signal is the running program's.
    const fs::path tape = dir / "ready.k7";
    std::FILE* blank = std::fopen(tape.c_str(), "wb");
    ASSERT_NE(blank, nullptr);
    std::fclose(blank);
    const std::string stored = std::string("\x02\x01\x01\x01\x03\xe8\x01\x00\x64\x00\x64"
                                           "\x00\x00\x00\x00\x00",
                                           16) +
                               tape.string() + std::string("\0junk\0", 6);
    for (int signal_number : QUIT_SIGNALS) {
        SCOPED_TRACE(signal_number);
        std::FILE* file = std::fopen((dir / "kestrelix.ini").c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(stored.data(), 1, stored.size(), file);
        std::fclose(file);
        const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        ASSERT_GE(watch, 0);
        ASSERT_GE(::inotify_add_watch(watch, dir.c_str(), IN_OPEN), 0);
        const pid_t pid = start_program(dir);
        ASSERT_GT(pid, 0);
        const bool started = wait_for_open(watch, "ready.k7", 60000);
        ::close(watch);
        EXPECT_TRUE(started) << "the start-up never mounted the tape";
        ::kill(pid, signal_number);
        const int status = wait_for(pid, 20000);
        ASSERT_NE(status, -1) << "still running after the signal";
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
        std::FILE* written = std::fopen((dir / "kestrelix.ini").c_str(), "rb");
        ASSERT_NE(written, nullptr);
        char bytes[1024] = {};
        const size_t got = std::fread(bytes, 1, sizeof bytes, written);
        std::fclose(written);
        EXPECT_GE(got, 17u);
        EXPECT_EQ(std::string(bytes, got).find("junk"), std::string::npos) << "not written back";
    }
    fs::remove_all(dir);
}

} // namespace
