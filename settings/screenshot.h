// The screenshot file: the FrameBuffer as a 560 x 432 Windows bitmap, 32 bits per
// pixel, every picture row written twice, bottom row first.
#pragma once

#include <string>

enum : int {
    SCREENSHOT_WIDTH = 560,
    SCREENSHOT_HEIGHT = 432,
    SCREENSHOT_HEADER_BYTES = 54,
    SCREENSHOT_FILE_BYTES = SCREENSHOT_HEADER_BYTES + SCREENSHOT_WIDTH * SCREENSHOT_HEIGHT * 4,
};

// Writes the picture to path, replacing any earlier file. Returns 0, or -1 when
// the file could not be written completely (a partial file is removed).
int write_bitmap(const std::string& path);
