// Screenshots of the machine's screen: the menu item asks where to save one,
// F12 saves the next numbered file at once.
#pragma once

void save_screenshot_with_dialog();
void quick_screenshot();
