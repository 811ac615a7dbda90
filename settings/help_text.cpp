/*
 * Prepares the text of the help windows: help_entries cuts a text into indented list lines, and
 * keyboard_help_text writes the keyboard page from the key table itself, so that the page follows
 * what the keys really produce. For that page keyboard_help_keys fixes the order of the keys
 * (digits, letters, others), key_code_label turns each code into a short label, and add_key_line
 * lays the labels out in columns. The section headings are placed by index, so they depend on that
 * order. Building the page briefly replaces the global key_table, so nothing else may use the
 * table meanwhile.
 */
#include "settings/help_text.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "host/message_table.h"

#include "machine/display.h"
#include "machine/keyboard.h"

namespace {

struct KeyName {
    int virtual_key;
    const char* name; // its caps on a French keyboard; nullptr: named by the language
};

constexpr KeyName DIGIT_KEYS[] = {
    {0x31, "& 1"}, {0x32, "é 2"}, {0x33, "\" 3"}, {0x34, "' 4"}, {0x35, "( 5"},
    {0x36, "- 6"}, {0x37, "è 7"}, {0x38, "_ 8"},  {0x39, "ç 9"}, {0x30, "à 0"},
};

// The entries without a name take the language's names one after the other, so their order here
// must match the order of the lines in that message row, in every language.
constexpr KeyName OTHER_KEYS[] = {
    {0xBC, ", ?"},   {0xBE, "; ."},   {0xBF, ": /"},   {0xDC, "* µ"},   {0xBB, "= +"},
    {0xE2, "< >"},   {0x20, nullptr}, {0x0D, nullptr}, {0x08, nullptr}, {0x1B, nullptr},
    {0x25, nullptr}, {0x26, nullptr}, {0x27, nullptr}, {0x28, nullptr},
};

// The shapes of the machine's 32 graphic characters, in glyph order.
constexpr const char* GRAPHIC_SHAPES[32] = {
    "─", "│", "┌", "┐", "└", "┘", "├", "┤", "┬", "┴", "┼", "═", "║", "╔", "╗", "╚",
    "╝", "╠", "╣", "╦", "╩", "╬", "━", "┃", "█", "▌", "▐", "╱", "╲", "╳", "◆", "●",
};

constexpr int FIRST_GRAPHIC_GLYPH = 0x60;
constexpr int SOLID_BLOCK_GLYPH = 0x40;

// Pads a UTF-8 text to `width` characters.
std::string padded(const std::string& text, size_t width)
{
    // Counts every byte except UTF-8 continuation bytes (10xxxxxx): "é 2" is four bytes but three
    // characters, so a width of 15 adds 12 spaces. A longer text comes back whole, which pushes
    // the later columns right.
    size_t characters = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++characters;
    return characters >= width ? text : text + std::string(width - characters, ' ');
}

// build_key_table fills the global table, so the one in use is set aside and put back once the
// fresh one is copied.
KeyTable default_key_table()
{
    const KeyTable saved = key_table;
    build_key_table();
    const KeyTable table = key_table;
    key_table = saved;
    return table;
}

void add_key_line(std::string& text, const KeyTable& table, int virtual_key, const char* name)
{
    std::string line = "  " + padded(name, 15);
    for (int column = 0; column < KEY_MODIFIER_COLUMNS; ++column)
        line += padded(key_code_label(table.codes[virtual_key][column]), 9);
    // A key without a code in the last columns would otherwise end in blanks, as an empty label is
    // still padded to 9.
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    text += line + "\n";
}

// The dashes follow the widths in add_key_line: 13 and two spaces make the 15 of the name, 7 and
// two spaces the 9 of a label. Change them together.
const char* const HEADER_RULE = "  -------------  -------  -------  -------  -------  -------\n";

} // namespace

// A line starting with a backslash becomes a rule of dashes and the rest of it is dropped. An
// empty line stays as an entry of indent alone, while a newline at the very end adds no entry. The
// cut at HELP_ENTRY_MAX_TEXT counts bytes, not characters.
std::vector<std::string> help_entries(const std::string& text)
{
    std::vector<std::string> entries;
    const std::string indent(HELP_ENTRY_INDENT, ' ');
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        if (!line.empty() && line[0] == '\\')
            entries.push_back(indent + std::string(HELP_RULE_DASHES, '-'));
        else
            entries.push_back(indent + line.substr(0, HELP_ENTRY_MAX_TEXT));
        start = end + 1;
    }
    return entries;
}

std::string key_code_label(int code)
{
    code &= 0xFF;
    switch (code) {
    case 0x00: return "";
    case 0x08: return "BS";
    case 0x09: return "HT";
    case 0x0A: return "LF";
    case 0x0B: return "VT";
    case 0x0D: return "CR";
    case 0x1B: return "ESC";
    case 0x20: return "SP";
    default: break;
    }
    // Code 0x03 becomes "^C", as '@' + 3 is 'C'.
    if (code < 0x20) return std::string("^") + char('@' + code);
    char hex[8];
    std::snprintf(hex, sizeof hex, "%02X", code);
    const int glyph = glyph_for_code(code);
    // This test and the next two must come before the ASCII arithmetic below: glyph 0x40 would
    // come out there as a backquote and 0x5F as the unprintable 0x7F.
    if (glyph >= FIRST_GRAPHIC_GLYPH) return std::string("©") + hex;
    if (glyph == SOLID_BLOCK_GLYPH) return std::string("©") + hex;
    if (glyph == 0x5F) return "é";
    // Glyphs 00-1F are @ A-Z [ \ ] ^ _, 20-3F their own ASCII codes, 41-5E lower case.
    if (glyph < 0x20) return std::string(1, char(glyph + 0x40));
    if (glyph < 0x40) return std::string(1, char(glyph));
    // Glyphs 0x41 to 0x5A give a to z; 0x5B to 0x5E run on into the four ASCII signs after z.
    return std::string(1, char(glyph - 0x41 + 'a'));
}

std::vector<HelpKey> keyboard_help_keys(int language)
{
    std::vector<HelpKey> keys;
    for (const KeyName& key : DIGIT_KEYS)
        keys.push_back({key.virtual_key, key.name});
    // Letter keys have their capital's ASCII code as virtual key, so one sum gives both the key
    // and its name.
    for (int letter = 0; letter < 26; ++letter)
        keys.push_back({'A' + letter, std::string(1, char('A' + letter))});
    // The punctuation keys are named by their caps; the special keys by the
    // language's names, one a line of their row.
    std::vector<std::string> names;
    const std::string row = message_text_in(MESSAGE_KEYBOARD_HELP_KEY_NAMES, language);
    // After the last name, end is the row's size and start passes it, which ends the loop. An
    // empty row still gives one empty name.
    for (size_t start = 0; start <= row.size();) {
        const size_t end = std::min(row.find('\n', start), row.size());
        names.push_back(row.substr(start, end - start));
        start = end + 1;
    }
    size_t named = 0;
    for (const KeyName& key : OTHER_KEYS) {
        if (key.name != nullptr)
            keys.push_back({key.virtual_key, key.name});
        else
            keys.push_back({key.virtual_key, named < names.size() ? names[named++] : "?"});
    }
    return keys;
}

std::string keyboard_help_text(int language)
{
    const KeyTable table = default_key_table();
    const auto text_of = [language](MessageRow row) {
        return std::string(message_text_in(row, language));
    };
    std::string text = text_of(MESSAGE_KEYBOARD_HELP_INTRO) + "\n";
    const std::string header = text_of(MESSAGE_KEYBOARD_HELP_HEADER) + "\n" + HEADER_RULE;

    const std::vector<HelpKey> keys = keyboard_help_keys(language);
    for (size_t index = 0; index < keys.size(); ++index) {
        if (index == 0) text += text_of(MESSAGE_KEYBOARD_HELP_DIGITS) + "\n" + header;
        // With 10 digit keys the letters start at index 10 and the others at 36; a key added to
        // DIGIT_KEYS moves both by itself.
        if (index == std::size(DIGIT_KEYS))
            text += "\n" + text_of(MESSAGE_KEYBOARD_HELP_LETTERS) + "\n" + header;
        if (index == std::size(DIGIT_KEYS) + 26)
            text += "\n" + text_of(MESSAGE_KEYBOARD_HELP_OTHERS) + "\n" + header;
        add_key_line(text, table, keys[index].virtual_key, keys[index].name.c_str());
    }

    text += "\n" + text_of(MESSAGE_KEYBOARD_HELP_GRAPHICS) + "\n";
    std::string line;
    for (int glyph = 0; glyph < 32; ++glyph) {
        char entry[32];
        // The codes run from A0 for the first shape to BF for the last.
        std::snprintf(entry, sizeof entry, "©%02X %s   ", 0xA0 + glyph, GRAPHIC_SHAPES[glyph]);
        line += entry;
        // A line is added only once it holds eight shapes; 32 divides evenly, so none is left over
        // after the loop.
        if (glyph % 8 == 7) {
            text += "  " + line + "\n";
            line.clear();
        }
    }
    text += "  ©C0 █ " + text_of(MESSAGE_KEYBOARD_HELP_SOLID_BLOCK) + "\n";
    text += "\n" + text_of(MESSAGE_KEYBOARD_HELP_KEPT_KEYS);
    return text;
}
