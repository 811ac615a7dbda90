// SIGTERM, SIGHUP and SIGINT (the session ending, a service manager stopping us,
// Ctrl+C in the terminal that started us) close the main window as its close box
// does, so the exit sequence saves the tape and the configuration. The handler only writes a byte
// into a socket pair; the event loop reads it and does the real work outside the signal context.
// Until the settings are loaded there is nothing to save, and the event loop that
// would read the byte may never run (start-up still under way): the handler then
// ends the program at once, writing nothing, so defaults never replace the user's file.
#include <QApplication>
#include <QMainWindow>
#include <QSocketNotifier>

#include "host/qt/host_state.h"
#include "host/qt/main_window.h"

#ifndef Q_OS_WIN
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int signal_sockets[2] = {-1, -1};
volatile sig_atomic_t settings_loaded = 0;
bool handlers_installed = false;

void on_quit_signal(int)
{
    if (!settings_loaded) ::_exit(0);
    const char byte = 1;
    const ssize_t written = ::write(signal_sockets[0], &byte, 1);
    (void)written;
}

void close_on_signal()
{
    char byte = 0;
    const ssize_t got = ::read(signal_sockets[1], &byte, 1);
    (void)got;
    // The exit sequence may be showing its last box: the signal answers it.
    if (host_state.exit_done) {
        if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        return;
    }
    if (host_state.main_window != nullptr) {
        host_state.main_window->close();
    } else {
        run_exit_sequence();
    }
}

} // namespace

void install_quit_signal_handlers()
{
    if (handlers_installed) return;
    handlers_installed = true;
    struct sigaction action {};
    action.sa_handler = on_quit_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

void install_quit_signals()
{
    install_quit_signal_handlers();
    if (signal_sockets[0] >= 0) return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signal_sockets) != 0) return;
    auto* notifier = new QSocketNotifier(signal_sockets[1], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, close_on_signal);
}

void quit_signals_settings_loaded(bool loaded)
{
    settings_loaded = loaded ? 1 : 0;
}

#else

void install_quit_signal_handlers() {}
void install_quit_signals() {}
void quit_signals_settings_loaded(bool) {}

#endif
