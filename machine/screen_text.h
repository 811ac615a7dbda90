// Reads the screen back as text: each character cell of the picture is matched
// against the glyphs of the character generator. Used by the headless runner and
// by tests; the marker never changes the result (the cell under it is taken from
// the controller's saved copy).
#pragma once

#include <string>
#include <vector>

// The character a glyph stands for, in UTF-8: ASCII for text, lower case as lower
// case, the solid block and the line-drawing graphics as Unicode block and
// box-drawing characters.
std::string glyph_text(int glyph);

// One text row (0-15): every cell decoded, "?" for a cell that matches no glyph,
// trailing spaces removed.
std::string screen_row_text(int row);

// The 16 rows.
std::vector<std::string> screen_text();
