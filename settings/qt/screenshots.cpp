// Until screenshots are taken both commands do nothing.
#include "settings/qt/screenshots.h"

void save_screenshot_with_dialog() {}
void quick_screenshot() {}
