// The screenshot file: the FrameBuffer as a 560 x 432 Windows bitmap, 32 bits per
// pixel, every picture row written twice, bottom row first.
#pragma once

#include <string>

enum : int {
    SCREENSHOT_WIDTH = 560,
    SCREENSHOT_HEIGHT = 432,
    SCREENSHOT_HEADER_BYTES = 54,
    SCREENSHOT_FILE_BYTES = SCREENSHOT_HEADER_BYTES + SCREENSHOT_WIDTH * SCREENSHOT_HEIGHT * 4,

    SCREENSHOT_QUICK_NAMES = 99, // kestrelix01.bmp to kestrelix99.bmp
};

// Writes the picture to path, replacing any earlier file only once the new one
// is complete. Returns 0, or -1 when the file could not be written (no partial
// file stays); `error_number` then gets the system's reason.
int write_bitmap(const std::string& path, int* error_number = nullptr);

enum QuickScreenshotName : int {
    SCREENSHOT_NAME_FOUND,      // created, empty, for the picture to replace
    SCREENSHOT_NAMES_EXHAUSTED, // all 99 names are taken
    SCREENSHOT_NAME_FAILED,     // the program folder refused a new file
};

// The quick screenshot's name n: program_dir + "kestrelix" + two digits + extension.
std::string quick_screenshot_name(int number, const char* extension = ".bmp");

// The first of the 99 names that no file has, lowest number first (a gap left
// by a deleted file is filled first). The name is taken by creating the file
// exclusively, so no existing file, not even an unreadable one, is ever chosen.
// On SCREENSHOT_NAME_FAILED `error_number` gets the system's reason.
QuickScreenshotName find_free_screenshot_name(std::string& path, const char* extension = ".bmp",
                                              int* error_number = nullptr);
