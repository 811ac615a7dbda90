// Until the window exists the menu item opens nothing.
#include "machine/qt/typing_window.h"

void open_typing_window() {}
