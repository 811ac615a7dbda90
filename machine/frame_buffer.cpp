/*
 * Fills the one shared pixel array, with the palette's current background colour and a refresh, or
 * with zeros and no refresh.
 */
#include "machine/frame_buffer.h"

#include "host/host_hooks.h"
#include "machine/display.h"

FrameBuffer frame_buffer;

void clear_display()
{
    ++display_watch.changes;
    const uint32_t background = text_display.palette[COLOUR_BACKGROUND];
    for (uint32_t& pixel : frame_buffer.pixels)
        pixel = background;
    refresh_display();
}

void frame_buffer_reset_state()
{
    for (uint32_t& pixel : frame_buffer.pixels)
        pixel = 0;
}
