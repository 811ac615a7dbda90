/*
 * Turns the BASIC program and variables held in the machine's memory into text, reading through
 * peek_byte and peek_word. The program is a chain of linked lines, each of which detokenise
 * expands with keywords taken from the firmware's own table. Variables come from two places: 26
 * fixed slots for the single letters, then the table between the addresses at BASIC_VARTAB and
 * BASIC_ARYTAB. The current line, the listing and the variables are reported only when
 * basic_present holds, as these addresses mean nothing otherwise.
 */
#include "debugger/basic_view.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "debugger/peek.h"
#include "debugger/symbols.h"
#include "machine/memory.h"

namespace {

constexpr int INTTOK = 0x01; // a line number: 2 bytes, then 2 of its line's address
constexpr int NUMTOK = 0x02; // a packed number
constexpr int HEXTOK = 0x03; // a packed number written &H
constexpr int KEYWORD_TABLE_LIMIT = 1024;

// The keyword of a token, from the firmware's table: keywords in token order
// from $80, the last character of each with bit 7 set.
std::string keyword(int token)
{
    // The table is kept between calls and rebuilt only when the symbol's address changes; -2 makes
    // the first call build it. With a negative address it stays empty and every token reads as
    // "?". A stored word has at least one character, which detokenise relies on when it looks at
    // the first and last.
    static std::vector<std::string> table;
    static int table_address = -2;
    const int address = symbol_address("KWTAB");
    if (address != table_address) {
        table.clear();
        table_address = address;
        std::string word;
        for (int i = 0; address >= 0 && i < KEYWORD_TABLE_LIMIT && table.size() < 128; ++i) {
            const int byte = peek_byte(address + i);
            if (byte == 0) break;
            word += static_cast<char>(byte & 0x7F);
            if (byte & 0x80) {
                table.push_back(word);
                word.clear();
            }
        }
    }
    const size_t index = static_cast<size_t>(token - 0x80);
    return index < table.size() ? table[index] : "?";
}

std::string detokenise(int address, int end)
{
    std::string text;
    bool quoted = false;
    for (int a = address; a < end;) {
        const int byte = peek_byte(a);
        if (byte == 0) break;
        // Tested before the tokens, so that inside quotes a byte of 80 or more is copied as a
        // character and not expanded.
        if (quoted || (byte >= 0x20 && byte < 0x80)) {
            if (byte == '"') quoted = !quoted;
            text += static_cast<char>(byte);
            ++a;
        } else if (byte == INTTOK) {
            text += std::to_string(peek_word(a + 1));
            a += 5;
        } else if (byte == NUMTOK) {
            // The packed bytes are stepped over whole, since a 00 among them would otherwise be
            // taken for the end of the line.
            text += basic_number_text(basic_number(a + 1));
            a += 1 + BASIC_NUMBER_BYTES;
        } else if (byte == HEXTOK) {
            char hex[16];
            std::snprintf(hex, sizeof hex, "&H%X",
                          static_cast<unsigned>(static_cast<long>(basic_number(a + 1))));
            text += hex;
            a += 1 + BASIC_NUMBER_BYTES;
        } else if (byte >= 0x80) {
            // Spaces are added only where letters or digits would run together, and after a
            // keyword that ends in a letter; the loop at the end removes the one a final keyword
            // leaves.
            const std::string word = keyword(byte);
            if (!text.empty() && std::isalnum(static_cast<unsigned char>(text.back())) &&
                std::isalnum(static_cast<unsigned char>(word[0])))
                text += ' ';
            text += word;
            if (std::isalpha(static_cast<unsigned char>(word.back()))) text += ' ';
            ++a;
        } else {
            ++a; // a control byte the tokeniser never makes
        }
    }
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// Bit 7 of the two name bytes carries the type: C1 42 gives AB%, and 41 80 gives A$, the second
// character being absent when its low seven bits are 0.
std::string variable_name(int first, int second)
{
    std::string name(1, static_cast<char>(first & 0x7F));
    if (second & 0x7F) name += static_cast<char>(second & 0x7F);
    if (first & 0x80) name += '%';
    if (second & 0x80) name += '$';
    return name;
}

std::string string_value(int descriptor)
{
    const int length = peek_byte(descriptor);
    const int start = peek_word(descriptor + 1);
    std::string text = "\"";
    for (int i = 0; i < length; ++i)
        text += static_cast<char>(peek_byte(start + i));
    return text + "\"";
}

} // namespace

bool basic_present()
{
    return memory.basic == 1;
}

int basic_current_line()
{
    if (!basic_present()) return -1;
    const int line = peek_word(BASIC_CURLIN);
    return line == BASIC_DIRECT ? -1 : line;
}

// The exponent is biased by 128 and 0 there means zero. The mantissa's top bit is implied, and its
// place holds the sign: 84 20 00 00 00 has mantissa A0000000, or 0.625, times 2 to the power 4,
// which is 10; 84 A0 00 00 00 is -10.
double basic_number(int address)
{
    const int exponent = peek_byte(address);
    if (exponent == 0) return 0.0;
    const int first = peek_byte(address + 1);
    const double mantissa =
        static_cast<double>(static_cast<unsigned long>(first | 0x80) << 24 |
                            static_cast<unsigned long>(peek_byte(address + 2)) << 16 |
                            static_cast<unsigned long>(peek_byte(address + 3)) << 8 |
                            static_cast<unsigned long>(peek_byte(address + 4))) /
        4294967296.0;
    const double value = std::ldexp(mantissa, exponent - 128);
    return (first & 0x80) ? -value : value;
}

std::string basic_number_text(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

std::vector<BasicLine> basic_program()
{
    std::vector<BasicLine> lines;
    if (!basic_present()) return lines;
    const int end = peek_word(BASIC_VARTAB);
    int address = BASIC_TXTTAB;
    while (lines.size() < BASIC_MAX_LINES && address < end) {
        const int next = peek_word(address);
        // A link must lead forwards: one that pointed back, as in damaged memory, would make the
        // walk go round until the line limit.
        if (next == 0 || next <= address) break;
        lines.push_back(BasicLine{peek_word(address + 2), address, detokenise(address + 4, next)});
        address = next;
    }
    return lines;
}

std::vector<BasicVariable> basic_variables()
{
    std::vector<BasicVariable> variables;
    if (!basic_present()) return variables;
    for (int letter = 0; letter < 26; ++letter) {
        const int slot = BASIC_FASTVAR + BASIC_NUMBER_BYTES * letter;
        // A letter that the program itself set to 0 is left out as well.
        if (peek_byte(slot) == 0) continue; // 0, as every letter starts
        variables.push_back({std::string(1, static_cast<char>('A' + letter)),
                             basic_number_text(basic_number(slot))});
    }
    const int start = peek_word(BASIC_VARTAB);
    const int end = peek_word(BASIC_ARYTAB);
    // Only entries that fit whole before the end are read, and the limit of 1000 counts the
    // letters already listed.
    for (int a = start; a + BASIC_SIMPLE_VARIABLE_BYTES <= end && variables.size() < 1000;
         a += BASIC_SIMPLE_VARIABLE_BYTES) {
        const int first = peek_byte(a), second = peek_byte(a + 1);
        std::string value;
        if (first & 0x80 && second & 0x80) continue; // a DEF FN, not a variable
        // The value follows the two name bytes: a string descriptor, a signed 16-bit integer (FFFF
        // shows as -1) or a packed number.
        if (second & 0x80)
            value = string_value(a + 2);
        else if (first & 0x80)
            value = std::to_string(static_cast<int16_t>(peek_word(a + 2)));
        else
            value = basic_number_text(basic_number(a + 2));
        variables.push_back({variable_name(first, second), value});
    }
    return variables;
}
