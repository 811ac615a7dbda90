// The main window: start-up and exit, the 78 ms tick that runs the machine, the
// menu commands, the pause and the status bar.
#pragma once

#include <QMainWindow>
#include <string>

#include "machine/scheduler.h" // TICK_MILLISECONDS

class QAction;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QTimer;

enum : int {
    COMMAND_TAPE = 9001,
    COMMAND_SCREENSHOT = 9010,
    COMMAND_COPY_SCREEN = 9011,      // Ctrl+Shift+C
    COMMAND_QUICK_SCREENSHOT = 9012, // as F12
    COMMAND_SIMULATE_KEYBOARD = 9013,
    COMMAND_PASTE = 9014, // types the clipboard, as Ctrl+Shift+V and Shift+Insert do
    COMMAND_PRINTER = 9015,
    COMMAND_PAUSE = 9020,
    COMMAND_PROGRAM_RESET = 9021,
    COMMAND_HARD_RESET = 9022,
    COMMAND_SAVE_STATE = 9030,
    COMMAND_LOAD_STATE = 9031,
    COMMAND_QUICK_SAVE = 9032, // slot 1; the window's shortcuts reach the others
    COMMAND_QUICK_LOAD = 9033,
    COMMAND_EXIT = 9099,
    COMMAND_SETTINGS = 9101,
    COMMAND_DEBUGGER = 9201,
    COMMAND_ABOUT = 9301,
    COMMAND_HELP = 9302,
    COMMAND_KEYBOARD_HELP = 9303,
    COMMAND_KEYBOARD_HOST_CHARACTERS = 9401,
    COMMAND_KEYBOARD_PROTEUS_POSITIONS = 9402,
    COMMAND_STRETCH_PICTURE = 9403,
    COMMAND_FULL_SCREEN = 9404,       // as F11
    COMMAND_WARP = 9410,              // Ctrl+Shift+W; the warp key held does the same
    COMMAND_WARP_WHILE_TYPING = 9411, // typing a text or a paste runs in warp
    STATUS_EDGE_1 = 100,              // right edges of the first three status bar parts
    STATUS_EDGE_2 = 170,
    STATUS_EDGE_3 = 430,
};

class MainWindow : public QMainWindow {
  public:
    MainWindow();
    QTimer* timer = nullptr;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    // A .k7 dropped onto the window mounts it, a .bas or .txt is typed.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

// Builds the window, loads the settings, shows the picture, sizes the window,
// starts the tick and resets the machine. False when start-up failed (its box has
// been shown and the window asked to close).
// menu_name: the menu resource (a missing one makes the start-up fail early).
bool start_up(const std::string& menu_name = "kestrelixmenu");
// Configuration, tape write-back, display release; runs once, then the event loop ends.
void run_exit_sequence();
// Makes SIGTERM, SIGHUP and SIGINT close the main window through the exit sequence
// (install_quit_signals, once the application exists); before the settings are
// loaded they end the program at once, writing nothing. The handlers alone can be
// installed first thing, before the application is built.
void install_quit_signal_handlers();
void install_quit_signals();
void quit_signals_settings_loaded(bool loaded);
// The desktop session is ending (Qt's commit-data request): the configuration and
// the tape are written now, as the session may end the program without an exit.
void session_commit_data();

void timer_tick();
void run_command(int command);

void main_window_set_paused(int state);
int main_window_is_paused();
void main_window_update_status_bar();
// Status bar part 3: the pause text while paused, the warp text while warp is
// asked for, empty otherwise.
void show_pause_state();
// A message of its own in status bar part 3 (a quick save's), kept there for that
// long whatever the ticks would show, then the usual text again.
void show_status_note(const QString& text, int milliseconds);
void set_menu_texts();
// The View menu's check marks from the states they show (full screen may change
// by a key while the menu is hidden).
void update_view_menu_checks();
// Qt's menu bar opens a pop-up with Return but does nothing for an entry of the
// bar itself (Settings, Debugger): lit with F10 and the arrows, Return, Enter or
// the space bar trigger it, as a click does. True when the key was taken so.
bool trigger_lit_bar_command(int qt_key);
// by_position: `item` is a place on the menu bar, otherwise a command number.
void set_menu_item_text(int item, bool by_position, const char* text);
// The text of a menu item as set (for the same addressing as above).
QString menu_item_text(int item, bool by_position);
// As the menu shows it: the label, then a tab and the shortcut's name when the
// text lines one up with a run of spaces; a mnemonic on every entry.
QString menu_item_shown_text(int item, bool by_position);
QString shown_menu_text(const QString& text);
bool menu_item_checked(int command);
void menu_item_enable(int command, bool enabled);
// The menu's action of a command; nullptr when the menu has none.
QAction* main_window_action(int command);
