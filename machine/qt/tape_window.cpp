// Until the window exists the menu item opens nothing.
#include "machine/qt/tape_window.h"

void open_tape_window() {}
