// The tape unit window (menu item Tape): the mounted file, the catalogue of its
// programs, the counter, winding, mounting, unloading and the write protection.
// It also shows the drive's reports of a write-back that failed (with the offer to
// keep the recording in another file) and asks what to do when another program
// changed the tape's file during a recording.
#pragma once

#include <string>

class KxDialog;

enum : int {
    TAPE_FILE_NAME = 850,
    TAPE_CATALOGUE = 851,
    TAPE_PROTECTION = 852,
    TAPE_COUNTER = 853,
    TAPE_WIND_START = 860,
    TAPE_WIND_END = 861,
    TAPE_WIND_BACK = 863,
    TAPE_WIND_FORWARD = 864,
    TAPE_LOAD = 880,
    TAPE_UNLOAD = 881,
};

// Opens the window where the user last left it, or does nothing when it is open.
void open_tape_window();
// The window's texts again, after a change of language.
void tape_window_set_texts();
// The open window, null while closed.
KxDialog* tape_window();
// The drive's refresh hooks and its write-back report, for the main window to install.
void install_tape_window_hooks();
// The text of the box for a failed write-back (row MESSAGE_TAPE_SAVE_FAILED or
// MESSAGE_TAPE_SAVE_FAILED_QUIT) with the tape's path and the reason.
std::string tape_save_failed_text(int row, const std::string& path, const std::string& reason);
// Before the program ends: writes the tape back; when that fails, asks whether to
// quit anyway (OK, true) or to stay (Cancel, false).
bool tape_allows_exit();
