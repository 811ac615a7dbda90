// Screenshots of the machine's screen: the menu item asks where to save one
// through the file chooser, F12 saves the next free kestrelix01.bmp ...
// kestrelix99.bmp in the program folder at once. Each ends with a box naming the
// file (no box in full-screen mode for F12), or saying why it could not be written.
#pragma once

void save_screenshot_with_dialog();
void quick_screenshot();
