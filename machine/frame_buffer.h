// The emulated picture: 560 x 216 pixels, 0x00RRGGBB, rows from the top down with
// no gap. The display controller draws into it; the front end and the screenshot
// writer only read it. It holds the only copy of what the screen shows.
#pragma once

#include <cstdint>

enum : int {
    FRAME_WIDTH = 560,
    FRAME_HEIGHT = 216,
};

struct FrameBuffer {
    uint32_t pixels[FRAME_WIDTH * FRAME_HEIGHT];
};

extern FrameBuffer frame_buffer;

// Fills the whole picture, margins included, with the display's background colour,
// then shows it at once (refresh_display).
void clear_display();

// Every pixel back to 0, as at program start.
void frame_buffer_reset_state();
