// The help window "kestrelixhelp": the emulator's help in the current language,
// or the keyboard's (French, fixed pitch) when host_state.help_shows_keyboard is
// set before it opens. Single instance: a second request while it is open leaves
// it as it is, with the text it was opened with.
#pragma once

#include "host/qt/dialog_layer.h"

enum : int {
    HELP_LIST = 800,
};

// The open help window, or nullptr.
extern KxDialog* help_window;

void open_help_window();

bool help_dialog_proc(KxDialog& dialog, DialogMessage message, int id, int notification);
