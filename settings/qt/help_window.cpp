// Until the window exists the two help items open nothing.
#include "settings/qt/help_window.h"

void open_help_window() {}
