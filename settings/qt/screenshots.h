// Screenshots of the machine's screen: the menu item asks where to save one
// through the file chooser, F12 saves the next free kestrelix01.bmp ...
// kestrelix99.bmp in the program folder at once. Each ends with a box naming the
// file (no box in full-screen mode for F12), or saying why it could not be written.
#pragma once

#include <string>

// The menu's screenshot: a name ending in ".png" (any case) is saved as PNG,
// every other one as the bitmap.
void save_screenshot_with_dialog();
// The bitmap's 560 x 432 picture as a PNG file, never left half-written. 0, or
// -1 with the system's reason in error_number.
int write_png(const std::string& path, int* error_number = nullptr);
void quick_screenshot();
