// Until the dialog exists the menu item opens nothing.
#include "settings/qt/settings_dialog.h"

void open_settings_dialog() {}
