#include "machine/screen_text.h"

#include <cstring>

#include "machine/display.h"

namespace {

constexpr int GRAPHICS_FIRST = 0x60;
constexpr int BLOCK_GLYPH = 0x40;

// Line-drawing characters by the strokes that leave the cell: up 1, down 2,
// left 4, right 8.
const char* const BOX_BY_STROKES[16] = {
    nullptr, "╵", "╷", "│", "╴", "┘", "┐", "┤", "╶", "└", "┌", "├", "─", "┴", "┬", "┼",
};

// The strokes of a graphics glyph, seen from its own eight lines (lines 8-11 of a
// cell only repeat line 0 so that vertical strokes join the cell below).
int glyph_strokes(const CellPattern& cell)
{
    int strokes = 0;
    for (int k = 0; k < CELL_WIDTH; ++k) {
        if (cell.v[0][k] || cell.v[1][k]) strokes |= 1;
        if (cell.v[7][k]) strokes |= 2;
    }
    for (int line = 1; line < 8; ++line) {
        if (cell.v[line][0]) strokes |= 4;
        if (cell.v[line][CELL_WIDTH - 1]) strokes |= 8;
    }
    return strokes;
}

bool same_cell(const CellPattern& a, const CellPattern& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Glyphs in the order they are tried, so that a pattern drawn twice in the
// character generator reads as its most ordinary character: text first.
int search_order(int i)
{
    if (i < 32) return 0x20 + i; // space, digits, punctuation
    if (i < 64) return i - 32;   // capitals
    if (i < 96) return 0x41 + (i - 64) <= 0x5F ? 0x41 + (i - 64) : BLOCK_GLYPH;
    return i; // graphics
}

} // namespace

std::string glyph_text(int glyph)
{
    if (glyph < 0 || glyph > 127) return "?";
    if (glyph < 0x20) return std::string(1, static_cast<char>(0x40 + glyph));
    if (glyph < 0x40) return std::string(1, static_cast<char>(glyph));
    if (glyph == BLOCK_GLYPH) return "█";
    if (glyph <= 0x5A) return std::string(1, static_cast<char>('a' + glyph - 0x41));
    if (glyph < GRAPHICS_FIRST) {
        static const char* const SIGNS[5] = {"{", "|", "}", "~", "▒"};
        return SIGNS[glyph - 0x5B];
    }
    const char* box = BOX_BY_STROKES[glyph_strokes(glyph_cell(glyph))];
    return box ? box : "?";
}

std::string screen_row_text(int row)
{
    CellPattern glyphs[128];
    for (int g = 0; g < 128; ++g)
        glyphs[g] = glyph_cell(g);
    const CellPattern blank{};

    std::string text;
    size_t kept = 0; // length without trailing spaces
    for (int column = 0; column < TEXT_COLUMNS; ++column) {
        const int position = row * TEXT_COLUMNS + column;
        const CellPattern cell =
            position == text_display.cursor ? text_display.saved_cell : read_cell_at(position);
        std::string piece = "?";
        if (same_cell(cell, blank)) {
            piece = " ";
        } else {
            for (int i = 0; i < 128; ++i) {
                const int g = search_order(i);
                if (same_cell(cell, glyphs[g])) {
                    piece = glyph_text(g);
                    break;
                }
            }
        }
        text += piece;
        if (piece != " ") kept = text.size();
    }
    text.resize(kept);
    return text;
}

std::vector<std::string> screen_text()
{
    std::vector<std::string> rows;
    for (int row = 0; row < TEXT_ROWS; ++row)
        rows.push_back(screen_row_text(row));
    return rows;
}
