// The About box "kestrelixabout" (menu item About KESTRELIX, and the first start):
// version, what the program is and for which system, authors and licence.
#pragma once

#include "host/qt/dialog_layer.h"

enum : int {
    ABOUT_VERSION_GROUP = 700,
    ABOUT_SUMMARY = 702,
    ABOUT_AUTHOR = 703,
    ABOUT_LICENSE_GROUP = 704,
    ABOUT_LICENSE = 705,
};

// Opens the box modally, owned by the main window.
void open_about_box();
// Over the middle of the main window once it is shown, of the screen before.
void centre_about_box(QWidget& box);

bool about_dialog_proc(KxDialog& dialog, DialogMessage message, int id, int notification);

// The system the program was built for, as row 3 names it: "Windows", "Linux"...
const char* host_system_name();
