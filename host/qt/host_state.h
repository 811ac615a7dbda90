// The state of the host shell: the main window and its parts, the border sizes
// that tie the window size to the zoom, and the flags of the window's modes.
#pragma once

#include <string>

class QMainWindow;
class QStatusBar;
class QMenuBar;
class QLabel;
class QWidget;

enum : int {
    STATUS_PARTS = 4,
    // A short note in the bar (a quick save's): long enough to be read, the next
    // ticks leave it alone meanwhile.
    STATUS_NOTE_MILLISECONDS = 2000,
};

struct HostState {
    QMainWindow* main_window;
    QWidget* display; // the widget that shows the frame buffer
    QStatusBar* status_bar;
    QLabel* status_parts[STATUS_PARTS];
    QMenuBar* menu;
    int screen_width, screen_height;
    int border_side;   // frame on the left and on the right
    int border_top;    // frame, caption and menu bar: everything above the image
    int border_bottom; // frame and status bar: everything below the image
    bool paused;
    bool full_screen;
    // The picture fills the image area whatever its shape, instead of keeping its
    // proportions at a whole scale (View menu, kept in kestrelix-extra.ini).
    bool stretch_picture;
    std::string version_text; // the build date as yyyy.mm.dd
    bool help_shows_keyboard;
    bool warning_open;
    // The exit sequence has run (it runs only once), or must not run: a start-up
    // that failed before the settings were loaded has nothing to write.
    bool exit_done;
    // The configuration has been read: from then on the exit writes it back.
    bool settings_loaded;
    // Set by the entry point around the application event loop, which the exit
    // sequence then ends (tests drive the window without that loop).
    bool main_loop_running;
    // A word shown after the tape's name while that tape stays write-protected
    // (a tape restored from a state), and the tape it is about. Its row is kept,
    // not its text, so that it follows a change of language; 0 (the title's row)
    // is no note.
    int tape_note_row;
    std::string tape_note_path;
    bool tape_note_protected_only; // shown only while the tape is write-protected
    int tape_rereads_seen;         // tape.rereads when the bar last looked
    // A short message of its own in the bar's last part (a quick save's), shown
    // until its time is over, and gone with the rest of this state at a reset.
    std::string status_note;
    // How long a short note stays: a test that looks at one over many ticks on a
    // busy machine makes it longer, so that it cannot be gone before it looks.
    int status_note_milliseconds = STATUS_NOTE_MILLISECONDS;
};

extern HostState host_state;

void host_state_reset();
