// The help window "kestrelixhelp": the emulator's help or the keyboard's (fixed
// pitch), in the current language, as host_state.help_shows_keyboard says. Single
// instance: a request while it is open turns it to the page asked for and brings
// it forward. Escape closes it.
#pragma once

#include "host/qt/dialog_layer.h"

enum : int {
    HELP_LIST = 800,
};

// The open help window, or nullptr.
extern KxDialog* help_window;

void open_help_window();

bool help_dialog_proc(KxDialog& dialog, DialogMessage message, int id, int notification);
