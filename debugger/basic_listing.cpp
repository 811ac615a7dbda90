#include "debugger/basic_listing.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "debugger/symbols.h"
#include "machine/firmware.h"

namespace {

enum : int {
    ROM_BASE = 0xC000, // both firmware blocks are 16 KiB views from $C000
    ROM_BYTES = 0x4000,
};

bool is_alnum(int c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z');
}

int token_of(const BasicDialect& dialect, const char* word)
{
    for (size_t i = 0; i < dialect.keywords.size(); ++i)
        if (dialect.keywords[i] == word) return 0x80 + static_cast<int>(i);
    return -1;
}

// The tokens LIST treats apart, found by their keywords so that the table
// alone decides them.
struct SpecialTokens {
    int rem, data, less_equal, not_equal, first_function;
    explicit SpecialTokens(const BasicDialect& d)
        : rem(token_of(d, "REM")), data(token_of(d, "DATA")), less_equal(token_of(d, "<=")),
          not_equal(token_of(d, "<>")), first_function(token_of(d, "SGN"))
    {
    }
};

} // namespace

std::vector<std::string> basic_keyword_table(const BasicReader& read, int address)
{
    std::vector<std::string> table;
    if (address < 0) return table;
    std::string word;
    for (int i = 0; i < BASIC_KEYWORD_TABLE_LIMIT && table.size() < 128; ++i) {
        const int byte = read((address + i) & 0xFFFF);
        if (byte == 0) break;
        if (byte & 0x7F) word += static_cast<char>(byte & 0x7F);
        if (byte & 0x80) {
            table.push_back(word);
            word.clear();
        }
    }
    return table;
}

BasicDialect firmware_basic_dialect(int basic_option)
{
    load_firmware_symbols(basic_option);
    const uint8_t* rom = basic_option == 0 ? firmware_block_8k() : firmware_block_14k();
    const BasicReader read = [rom](int address) {
        return address >= ROM_BASE && address < ROM_BASE + ROM_BYTES ? rom[address - ROM_BASE] : 0;
    };
    BasicDialect dialect;
    dialect.keywords = basic_keyword_table(read, symbol_address("KWTAB"));
    dialect.number_bytes = basic_option == 0 ? 4 : 5;
    dialect.hex_constants = basic_option != 0;
    return dialect;
}

double basic_packed_number(const uint8_t* bytes, int size)
{
    const int exponent = bytes[0];
    if (exponent == 0) return 0.0;
    double mantissa = (bytes[1] | 0x80) / 256.0;
    double scale = 1.0 / 256.0;
    for (int i = 2; i < size; ++i) {
        scale /= 256.0;
        mantissa += bytes[i] * scale;
    }
    const double value = std::ldexp(mantissa, exponent - 128);
    return (bytes[1] & 0x80) ? -value : value;
}

std::string basic_number_listed(double value, int digits)
{
    std::string text;
    if (value < 0) {
        text = "-";
        value = -value;
    }
    if (value == 0) return "0";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, value);
    // d.ddddde+XX: the significant digits without trailing zeros, and the exponent.
    std::string significant;
    const char* p = buffer;
    for (; *p != 0 && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') significant += *p;
    const int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
    while (significant.size() > 1 && significant.back() == '0')
        significant.pop_back();
    const int count = static_cast<int>(significant.size());
    if (exponent >= -2 && exponent < digits) {
        if (exponent >= 0) {
            for (int k = 0; k <= exponent; ++k)
                text += k < count ? significant[static_cast<size_t>(k)] : '0';
            if (count > exponent + 1) text += "." + significant.substr(exponent + 1);
        } else {
            text += "." + std::string(static_cast<size_t>(-exponent - 1), '0') + significant;
        }
        return text;
    }
    text += significant[0];
    if (count > 1) text += "." + significant.substr(1);
    const int shown = std::abs(exponent);
    text += exponent < 0 ? "E-" : "E+";
    text += static_cast<char>('0' + shown / 10 % 10);
    text += static_cast<char>('0' + shown % 10);
    return text;
}

std::string basic_line_codes(const uint8_t* t, size_t size, const BasicDialect& dialect)
{
    const SpecialTokens special(dialect);
    const int digits = 2 * dialect.number_bytes - 1;
    std::string out;
    // A control code in a line's text (no typed line holds one; a damaged record
    // or a POKE can) would move LIST's cursor rather than print: it is left out,
    // so that each line stays one line of text.
    auto put = [&out](int c) {
        if (c >= 0x20) out += static_cast<char>(c);
    };
    int last = ' ';   // the last character printed, for the spaces around keywords
    int verbatim = 0; // after REM: the rest of the line; after DATA: up to a colon
    size_t i = 0;
    while (i < size) {
        const int a = t[i];
        if (a == 0) break;
        ++i;
        if (a == '"') {
            out += '"';
            while (i < size && t[i] != 0) {
                const int c = t[i++];
                put(c);
                if (c == '"') {
                    last = '"';
                    break;
                }
            }
            continue;
        }
        if (verbatim != 0) {
            if (verbatim > 0 && a == ':') verbatim = 0;
            last = a;
            put(a);
            continue;
        }
        if (a == BASIC_INTTOK) {
            if (i + 2 > size) break;
            out += std::to_string(t[i] << 8 | t[i + 1]);
            i += 4;
            last = '0';
            continue;
        }
        if (a == BASIC_NUMTOK || (a == BASIC_HEXTOK && dialect.hex_constants)) {
            const size_t n = static_cast<size_t>(dialect.number_bytes);
            if (i + n > size) break;
            const double value = basic_packed_number(t + i, dialect.number_bytes);
            if (a == BASIC_NUMTOK) {
                out += basic_number_listed(value, digits);
            } else {
                // The tokeniser stores 0-FFFF; a damaged value shows as FFFF.
                const double whole = std::trunc(value);
                const unsigned shown =
                    whole >= 0 && whole < 65536 ? static_cast<unsigned>(whole) : 0xFFFF;
                char hex[16];
                std::snprintf(hex, sizeof hex, "&H%X", shown);
                out += hex;
            }
            i += n;
            last = '0';
            continue;
        }
        if (a < 0x80) {
            last = a;
            put(a);
            continue;
        }
        const size_t index = static_cast<size_t>(a - 0x80);
        const std::string word = index < dialect.keywords.size() ? dialect.keywords[index] : "?";
        if (a == special.rem) verbatim = -1;
        if (a == special.data) verbatim = 1;
        if (special.less_equal >= 0 && a >= special.less_equal && a <= special.not_equal) {
            out += word; // <= >= <>: no spaces
            if (!word.empty()) last = static_cast<unsigned char>(word.back());
            continue;
        }
        // A space before, after a name, a number, a string or ')'.
        if (is_alnum(last) || last == '"' || last == ')' || last == '$') out += ' ';
        out += word;
        last = word.empty() ? 0 : static_cast<unsigned char>(word.back());
        // And after, unless the keyword ends in ( or $, before a number, a string,
        // a point, a minus, another keyword, and before a name or a parenthesis
        // after a statement or an operator (not after a function).
        if (last == '(' || last == '$' || i >= size || t[i] == 0) continue;
        const int next = t[i];
        bool space =
            next <= BASIC_HEXTOK || next == '"' || next == '.' || next == '-' || next >= 0x80;
        if (!space && (next == '(' || is_alnum(next)))
            space = special.first_function < 0 || a < special.first_function;
        if (space) {
            out += ' ';
            last = ' ';
        }
    }
    return out;
}

std::vector<ListedLine> basic_listed_lines(const BasicReader& read, int first, int end,
                                           const BasicDialect& dialect)
{
    std::vector<ListedLine> lines;
    int address = first;
    std::vector<uint8_t> tokens;
    while (lines.size() < BASIC_LISTING_MAX_LINES && address + 4 <= end) {
        const int next = read(address) << 8 | read(address + 1);
        if (next == 0 || next <= address + 4 || next > end) break;
        tokens.clear();
        for (int a = address + 4; a < next; ++a)
            tokens.push_back(static_cast<uint8_t>(read(a)));
        lines.push_back(ListedLine{read(address + 2) << 8 | read(address + 3), address,
                                   basic_line_codes(tokens.data(), tokens.size(), dialect)});
        address = next;
    }
    return lines;
}
