// The text display controller: 16 rows of 64 character cells of 8 x 12 pixels,
// drawn straight into the FrameBuffer, and the blinking underline marker.
//
// There is no character memory: the pixels are the only record of the screen. The
// cell under the marker is kept in saved_cell (read back from the pixels when the
// marker arrives), so the marker can be removed without losing what it covered.
//
// Where the next character goes depends on the firmware (memory.basic):
//
// BASIC 14K (basic 1, and every value other than 0): the firmware owns the
// position. It keeps a cursor word at $00FC-$00FD (high byte first) and the
// controller draws each character at the cell that word names; the marker follows
// the word at each strobe and blink. A character that lands in cell 1023 scrolls
// the screen; a line feed or escape on the last row scrolls it too. Carriage
// return, backspace and cursor moves are the firmware's own business.
//
// BASIC 8K and the monitor (basic 0): the firmware keeps no word, so the
// controller keeps the position itself in `cursor`, the cell where the next
// character goes, and the marker always shows it. The word at $00FC is not used.
//   - A printable code (32-255) is drawn at `cursor`, which then advances by one.
//     Past the last cell (1023) the screen scrolls and `cursor` goes to 960, the
//     start of the last row.
//   - $0D goes to the first cell of the next row; on the last row the screen
//     scrolls and `cursor` stays on row 15, at 960.
//   - $0A goes down one row, keeping the column; on the last row the screen
//     scrolls and `cursor` keeps its cell.
//   - $08 steps back one cell (never below 0); nothing is erased.
//   - $0C clears the screen and homes `cursor` to 0.
//   - $1A clears the row of `cursor`; `cursor` does not move.
//   - Every other control code (0-31) does nothing.
#pragma once

#include <cstdint>

enum : int {
    TEXT_COLUMNS = 64,
    TEXT_ROWS = 16,
    TEXT_CELLS = TEXT_COLUMNS * TEXT_ROWS,
    CELL_WIDTH = 8,
    CELL_HEIGHT = 12,
    TEXT_LEFT = 24,
    TEXT_TOP = 14,
    COLOUR_BACKGROUND = 0,
    COLOUR_FOREGROUND = 1,
    CURSOR_WORD_ADDRESS = 0x00FC,
};

constexpr uint32_t BACKGROUND_PIXEL = 0x202020;
constexpr uint32_t FOREGROUND_PIXEL = 0xFFFFFF;

// One cell as 12 lines of 8 values, 1 = foreground; line 0 at the top, value k is
// the pixel k places right of the cell's left edge.
struct CellPattern {
    uint8_t v[CELL_HEIGHT][CELL_WIDTH];
};

struct TextDisplay {
    int cursor;             // 0-1023
    int blink_phase;        // 0 = marker shown, 1 = cell content shown
    CellPattern saved_cell; // the cell under the marker; decode_glyph's output
    CellPattern blank_cell; // always all 0
    uint32_t palette[2];
};

extern TextDisplay text_display;

// How the host wants the screen shown; not part of the machine's state (a saved
// state does not carry it). The settings set it.
struct DisplayOptions {
    bool show_cursor = true; // false: the marker is never drawn, the cell stays as it is
};

extern DisplayOptions display_options;

// Sets the option and redraws the marker's cell at once, so that a change shows
// even while the machine is paused.
void display_show_cursor(bool shown);

// The display strobe: one character code from the firmware, shown to the host's
// display_character hook first.
void display_write(int character);
// Hard reset: colours, whole picture to background, patterns cleared; `cursor`
// and `blink_phase` carry over.
void display_reset();
// Every 250,000 cycles: the marker's other phase.
void cursor_blink();

// The glyph number (0-127) that a printable code shows, or -1 for a control code.
int glyph_for_code(int code);
// The 12-line cell of a glyph of the character generator: lines 0-7 are the
// glyph's, lines 8-11 copies of line 0.
CellPattern glyph_cell(int glyph);
// The cell at a position as it is on the picture (1 = not background).
CellPattern read_cell_at(int position);

// Start state: cursor 0, phase 0, palette set, patterns clear.
void display_reset_state();

// How many times the picture has changed (a character, a blink, a reset), for a
// front end that shows it only when it changed. Not part of the machine's state:
// it only counts, and a state load changes the picture too.
struct DisplayWatch {
    uint64_t changes;
};

extern DisplayWatch display_watch;
