// The emulator's entry point: the Qt application, the main window's start-up and
// the event loop, whose end is the exit sequence's.
#include <QApplication>
#include <QSessionManager>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/command_line.h"
#include "host/qt/file_opening.h"

#include "host/qt/host_state.h"
#include "host/qt/main_window.h"
#include "machine/machine.h"
#include "settings/state_file.h"
#include "tools/version_option.h"

int main(int argc, char** argv)
{
    // First of all, so that a signal at any point of the start-up ends it cleanly.
    install_quit_signal_handlers();
    // Read once before Qt starts: Qt ends the program when it finds no window
    // system, and neither the usage nor a wrong argument needs one.
    if (answer_version_option(argc, argv, "kestrelix")) return 0;
    {
        const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
        const CommandLine early = parse_command_line(without_qt_options(arguments));
        if (early.help) {
            std::fputs(command_line_usage().c_str(), stdout);
            return 0;
        }
        std::string platform = platform_option(arguments);
        if (platform.empty() && std::getenv("QT_QPA_PLATFORM") != nullptr)
            platform = std::getenv("QT_QPA_PLATFORM");
        if (!early.problems.empty() && !window_system_named(platform, std::getenv("DISPLAY"),
                                                            std::getenv("WAYLAND_DISPLAY"))) {
            take_settings_language();
            for (const CommandLineProblem& problem : early.problems)
                std::fprintf(stderr, "kestrelix: %s\n",
                             fill_message(problem.row, problem.argument).c_str());
            return 2;
        }
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName("kestrelix");
    // Qt has taken its own options (-platform, -style...) out of argv by now.
    const CommandLine command_line =
        parse_command_line(std::vector<std::string>(argv + 1, argv + argc));
    if (command_line.help) {
        std::fputs(command_line_usage().c_str(), stdout);
        return 0;
    }
    // At once, not after a box of the start-up (a first start's About box).
    report_command_line_problems(command_line);
    machine_reset_state();
    install_quit_signals();
    QObject::connect(&application, &QCoreApplication::aboutToQuit, run_exit_sequence);
    QObject::connect(&application, &QGuiApplication::commitDataRequest,
                     [](QSessionManager&) { session_commit_data(); });
    // A start-up that failed before the settings were loaded leaves nothing to
    // write (exit_done set): no event loop and no exit sequence, only exit code 0.
    if (!start_up() && (host_state.main_window == nullptr || host_state.exit_done)) {
        delete host_state.main_window;
        host_state.main_window = nullptr;
        return 0;
    }
    // Once the loop runs, so that a box opens over the shown window.
    QTimer::singleShot(0, host_state.main_window,
                       [command_line] { apply_command_line(command_line); });
    host_state.main_loop_running = true;
    const int code = QApplication::exec();
    host_state.main_loop_running = false;
    delete host_state.main_window;
    host_state.main_window = nullptr;
    return code;
}
