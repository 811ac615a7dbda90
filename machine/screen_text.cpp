#include "machine/screen_text.h"

#include <cstring>

#include "machine/display.h"

namespace {

constexpr int BLOCK_GLYPH = 0x40;

// Glyphs 0x5B-0x7F: the last signs of the lower-case group and the 32 graphics,
// as the character generator draws them.
const char* const UPPER_GLYPHS[] = {
    "{", "|", "}", "~", "é",                // 5B-5F
    "─", "│", "┌", "┐", "└", "┘", "├", "┤", // 60-67
    "┬", "┴", "┼", "═", "║", "╔", "╗", "╚", // 68-6F
    "╝", "╠", "╣", "╦", "╩", "╬", "━", "┃", // 70-77
    "█", "▌", "▐", "╱", "╲", "╳", "◆", "●", // 78-7F
};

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

namespace {

// The text of a glyph as a C string, kept in static storage.
const char* glyph_chars(int glyph)
{
    static char single[128][2];
    if (glyph < 0 || glyph > 127) return "?";
    if (glyph == BLOCK_GLYPH) return "█";
    if (glyph > 0x5A) return UPPER_GLYPHS[glyph - 0x5B];
    char c;
    if (glyph < 0x20)
        c = static_cast<char>(0x40 + glyph);
    else if (glyph < 0x40)
        c = static_cast<char>(glyph);
    else
        c = static_cast<char>('a' + glyph - 0x41);
    single[glyph][0] = c;
    single[glyph][1] = 0;
    return single[glyph];
}

} // namespace

std::string glyph_text(int glyph)
{
    return glyph_chars(glyph);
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
        const char* piece = "?";
        if (same_cell(cell, blank)) {
            piece = " ";
        } else {
            for (int i = 0; i < 128; ++i) {
                const int g = search_order(i);
                if (same_cell(cell, glyphs[g])) {
                    piece = glyph_chars(g);
                    break;
                }
            }
        }
        text.append(piece);
        if (std::strcmp(piece, " ") != 0) kept = text.size();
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
