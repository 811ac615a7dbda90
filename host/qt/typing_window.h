// The keyboard simulation window (menu item Simulate keyboard): picks the
// clipboard or a text file and starts typing it (machine/keysim.h types it), and
// the paste of the clipboard that the File menu and the paste keys offer.
#pragma once

#include <string>

class KxDialog;

enum : int {
    TYPING_FROM_FILE = 1,
    TYPING_QUIT = 2,
    TYPING_FROM_CLIPBOARD = 4,
    TYPING_GROUP = 750,
    TYPING_BROWSE = 751,
    TYPING_PATH = 752,
    TYPING_HELP = 753,
    TYPING_EVERY_KEY = 754,
    TYPING_EVERY_LINE = 755,
};

// Opens the window, or does nothing when it is open.
void open_typing_window();
// The open window, null while closed.
KxDialog* typing_window();
// Types the clipboard's text into the machine. `append`: a text still being typed
// goes on first (a paste never cuts off the one before); otherwise it is replaced.
// A clipboard without text does nothing; one that cannot be read shows its box.
void type_clipboard(bool append);
// Types a text file (converted as the window's file mode does), after a text still
// being typed, as a paste goes on after it. A file that cannot be read types nothing.
void type_text_file(const std::string& path);
