/*
 * Draws the machine's text into the frame buffer and keeps the cursor marker on top of it.
 * display_write sends each code one of two ways: write_own_cursor advances d.cursor itself, while
 * the other path first moves the marker to the firmware's cursor word and draws there. Both rely
 * on d.saved_cell matching the content under the marker, so whatever changes that cell must update
 * the pattern too.
 */
#include "machine/display.h"

#include "host/host_hooks.h"
#include "machine/firmware.h"
#include "machine/frame_buffer.h"
#include "machine/memory.h"

TextDisplay text_display;
DisplayOptions display_options;

namespace {

TextDisplay& d = text_display;

bool firmware_keeps_word()
{
    return memory.basic != BASIC_8K;
}

// The position must be 0-1023. Position 65, for example, is row 1, column 1, whose top left pixel
// is x 32, y 26.
uint32_t* cell_origin(int position)
{
    const int row = position / TEXT_COLUMNS;
    const int column = position % TEXT_COLUMNS;
    return frame_buffer.pixels + (TEXT_TOP + CELL_HEIGHT * row) * FRAME_WIDTH + TEXT_LEFT +
           CELL_WIDTH * column;
}

void draw_cell(const CellPattern& pattern, int position)
{
    uint32_t* line = cell_origin(position);
    for (int y = 0; y < CELL_HEIGHT; ++y, line += FRAME_WIDTH)
        for (int k = 0; k < CELL_WIDTH; ++k)
            line[k] = d.palette[pattern.v[y][k] ? 1 : 0];
}

// Any colour other than the background counts as foreground, so the palette must be the one the
// cell was drawn with.
void read_cell(CellPattern& pattern, int position)
{
    const uint32_t* line = cell_origin(position);
    for (int y = 0; y < CELL_HEIGHT; ++y, line += FRAME_WIDTH)
        for (int k = 0; k < CELL_WIDTH; ++k)
            pattern.v[y][k] = line[k] != d.palette[0] ? 1 : 0;
}

void draw_underline(int position, int colour)
{
    uint32_t* line = cell_origin(position) + 9 * FRAME_WIDTH;
    for (int k = 0; k < 7; ++k)
        line[k] = d.palette[colour];
}

void clear_pattern(CellPattern& pattern)
{
    pattern = CellPattern{};
}

// Both phases repaint the whole cell. In the marker's phase the character disappears behind a
// blank cell with an underline, and saved_cell is then its only copy.
void draw_marker()
{
    if (d.blink_phase == 1 || !display_options.show_cursor) {
        draw_cell(d.saved_cell, d.cursor);
    } else {
        draw_cell(d.blank_cell, d.cursor);
        draw_underline(d.cursor, COLOUR_FOREGROUND);
    }
}

// Moves the marker to p: the cell it leaves gets its content back, the cell it
// enters is remembered before the marker covers it.
void move_marker(int p)
{
    // When the marker stays put nothing is read back, since that would store the underline itself
    // as the cell's content.
    if (p != d.cursor) {
        draw_cell(d.saved_cell, d.cursor);
        read_cell(d.saved_cell, p);
        d.cursor = p;
    }
    draw_marker();
}

// Bytes $01 and $40 give cell 320, or 319 with delta -1. A result off the screen leaves the marker
// where it is.
void cursor_update(int delta)
{
    int p;
    if (firmware_keeps_word())
        p = memory.ram[CURSOR_WORD_ADDRESS] * 256 + memory.ram[CURSOR_WORD_ADDRESS + 1] + delta;
    else
        p = d.cursor + delta;
    if (p < 0 || p >= TEXT_CELLS) return;
    move_marker(p);
}

void scroll_up()
{
    // Takes the marker off first, or its underline would be copied up with the row.
    draw_cell(d.saved_cell, d.cursor);
    const int first = TEXT_TOP + CELL_HEIGHT;                // y 26: text row 1
    const int last = TEXT_TOP + CELL_HEIGHT * TEXT_ROWS - 1; // y 205
    // Runs from the top down, so each line is copied before it is overwritten: y 26 goes to y 14,
    // and y 194-205 are then blanked.
    for (int y = first; y <= last; ++y) {
        const uint32_t* from = frame_buffer.pixels + y * FRAME_WIDTH;
        uint32_t* to = frame_buffer.pixels + (y - CELL_HEIGHT) * FRAME_WIDTH;
        for (int x = 0; x < FRAME_WIDTH; ++x)
            to[x] = from[x];
    }
    for (int y = last - CELL_HEIGHT + 1; y <= last; ++y)
        for (int x = 0; x < FRAME_WIDTH; ++x)
            frame_buffer.pixels[y * FRAME_WIDTH + x] = d.palette[COLOUR_BACKGROUND];
    // Callers scroll only with d.cursor on the last row, so the cell under it is now blank.
    clear_pattern(d.saved_cell);
}

void clear_line()
{
    clear_pattern(d.saved_cell);
    const int start = d.cursor - d.cursor % TEXT_COLUMNS;
    for (int q = start; q < start + TEXT_COLUMNS; ++q)
        draw_cell(d.saved_cell, q);
}

// The glyph goes into saved_cell because the character becomes the content under the marker, to be
// restored when the marker leaves.
void decode_glyph(int character)
{
    d.saved_cell = glyph_cell(glyph_for_code(character));
}

bool on_last_row()
{
    return d.cursor >= TEXT_CELLS - TEXT_COLUMNS;
}

void display_control(int code)
{
    switch (code) {
    case 8: cursor_update(-1); break;
    case 10:
    case 27:
        if (on_last_row()) scroll_up();
        break;
    case 12:
        // Without this the marker would bring the old character back onto the cleared screen.
        clear_pattern(d.saved_cell);
        clear_display();
        break;
    case 26: clear_line(); break;
    default: break;
    }
}

// The 8K configuration: the controller keeps the write position itself.
void control_own_cursor(int code)
{
    const int last_row_start = TEXT_CELLS - TEXT_COLUMNS;
    switch (code) {
    case 8:
        if (d.cursor > 0) move_marker(d.cursor - 1);
        break;
    case 10:
        if (on_last_row()) {
            scroll_up();
            draw_marker();
        } else {
            move_marker(d.cursor + TEXT_COLUMNS);
        }
        break;
    case 13:
        if (on_last_row()) {
            scroll_up();
            move_marker(last_row_start);
        } else {
            // From cell 130, for example, the row starts at 128 and the marker goes to 192.
            move_marker(d.cursor - d.cursor % TEXT_COLUMNS + TEXT_COLUMNS);
        }
        break;
    case 12:
        clear_pattern(d.saved_cell);
        // Set directly, because move_marker would read cell 0 into saved_cell before the screen is
        // cleared.
        d.cursor = 0;
        clear_display();
        draw_marker();
        break;
    case 26:
        clear_line();
        draw_marker();
        break;
    default: break;
    }
}

void write_own_cursor(int c)
{
    if (c < 32) {
        control_own_cursor(c);
        return;
    }
    decode_glyph(c);
    draw_cell(d.saved_cell, d.cursor);
    if (d.cursor == TEXT_CELLS - 1) {
        // The new character moves up with its row to cell 959 before the marker goes to 960.
        scroll_up();
        move_marker(TEXT_CELLS - TEXT_COLUMNS);
    } else {
        move_marker(d.cursor + 1);
    }
}

} // namespace

// Codes $41 and $61 both give glyph 1, $81 gives $61 and $C1 gives $41.
int glyph_for_code(int code)
{
    code &= 0xFF;
    if (code < 0x20) return -1;
    if (code < 0x40) return code;
    if (code < 0x80) return code & 0x1F;
    if (code < 0xC0) return (code & 0x1F) + 0x60;
    return (code & 0x1F) + 0x40;
}

CellPattern glyph_cell(int glyph)
{
    CellPattern cell{};
    if (glyph < 0 || glyph > 127) return cell;
    const uint8_t* rows = firmware_chargen() + glyph * 8;
    for (int line = 0; line < CELL_HEIGHT; ++line) {
        const uint8_t bits = rows[line < 8 ? line : 0];
        // Bit 0 is the leftmost pixel, so a row byte of $01 lights only the cell's left edge.
        for (int k = 0; k < CELL_WIDTH; ++k)
            cell.v[line][k] = (bits >> k) & 1;
    }
    return cell;
}

// At d.cursor this returns what is drawn, which in the marker's phase is the underline and not the
// covered character.
CellPattern read_cell_at(int position)
{
    CellPattern cell{};
    if (position >= 0 && position < TEXT_CELLS) read_cell(cell, position);
    return cell;
}

DisplayWatch display_watch;

void display_write(int character)
{
    ++display_watch.changes;
    character &= 0xFF;
    display_character(character);
    if (!firmware_keeps_word()) {
        write_own_cursor(character);
        return;
    }
    // move_marker repaints the cell at d.cursor before leaving it, so the value must be on the
    // screen first.
    if (d.cursor >= TEXT_CELLS) d.cursor = 0;
    cursor_update(0);
    if (character < 32) {
        display_control(character);
        return;
    }
    decode_glyph(character);
    draw_cell(d.saved_cell, d.cursor);
    if (d.cursor == TEXT_CELLS - 1) scroll_up();
}

void cursor_blink()
{
    ++display_watch.changes;
    d.blink_phase = 1 - d.blink_phase;
    // Also rereads the firmware's word, so the marker catches up with cursor moves made without a
    // strobe.
    cursor_update(0);
}

void display_reset()
{
    ++display_watch.changes;
    d.palette[COLOUR_BACKGROUND] = BACKGROUND_PIXEL;
    d.palette[COLOUR_FOREGROUND] = FOREGROUND_PIXEL;
    for (uint32_t& pixel : frame_buffer.pixels)
        pixel = d.palette[COLOUR_BACKGROUND];
    clear_pattern(d.saved_cell);
    clear_pattern(d.blank_cell);
}

void display_show_cursor(bool shown)
{
    display_options.show_cursor = shown;
    // draw_marker writes pixels without a range check of its own.
    if (d.cursor >= 0 && d.cursor < TEXT_CELLS) draw_marker();
}

void display_reset_state()
{
    d = TextDisplay{};
    display_options = DisplayOptions{};
    // The assignment above zeroed the palette, so the colours must be set again before anything is
    // drawn.
    d.palette[COLOUR_BACKGROUND] = BACKGROUND_PIXEL;
    d.palette[COLOUR_FOREGROUND] = FOREGROUND_PIXEL;
}
