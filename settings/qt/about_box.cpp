// Until the box exists the menu item opens nothing.
#include "settings/qt/about_box.h"

void open_about_box() {}
