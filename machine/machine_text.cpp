/*
 * Converts text between host encodings and the machine's one-byte codes. Going in, bytes are
 * decoded as UTF-8, or failing that as Windows-1252, and each character becomes the code a key
 * would send. Going out, each code is folded onto a glyph number and written as that glyph's text.
 * No state is kept between calls.
 */
#include "machine/machine_text.h"

#include "machine/screen_text.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

enum : int {
    GRAPHICS_GLYPHS = 0x60, // the 32 line-drawing glyphs, codes 0x80-0x9F (again 0xA0-0xBF)
};

void append_utf8(std::string& out, char32_t c);

constexpr char32_t INVALID = 0xFFFFFFFF;
constexpr char32_t BYTE_ORDER_MARK = 0xFEFF;

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool decode_utf8(const std::string& text, std::vector<char32_t>& out)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const size_t size = text.size();
    for (size_t i = 0; i < size;) {
        const unsigned lead = bytes[i];
        int extra = 0;
        // least is the smallest value that needs this many bytes, which is how overlong forms are
        // caught: E0 80 80 decodes to 0, below 0x800, and is refused.
        char32_t value = 0, least = 0;
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1, value = lead & 0x1F, least = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2, value = lead & 0x0F, least = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3, value = lead & 0x07, least = 0x10000;
        } else {
            return false;
        }
        if (i + extra >= size) return false;
        for (int k = 1; k <= extra; ++k) {
            const unsigned next = bytes[i + k];
            if ((next & 0xC0) != 0x80) return false;
            value = (value << 6) | (next & 0x3F);
        }
        if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
        out.push_back(value);
        i += extra + 1;
    }
    return true;
}

// Windows-1252 has no character the machine shows above ASCII but é.
void decode_windows_1252(const std::string& text, std::vector<char32_t>& out)
{
    // INVALID keeps the place of a byte that has no code, so that the caller can count it as
    // dropped.
    for (unsigned char byte : text)
        out.push_back(byte < 0x80 ? char32_t(byte) : byte == 0xE9 ? U'é' : INVALID);
}

// The code the keyboard would send for a character, -1 for none.
int code_for(char32_t c)
{
    if (c >= 0x20 && c <= 0x5F) return int(c);
    // 'a' (0x61) becomes 0xC1. The results lie above 0x7E, so keysim_translate passes them on
    // without adding 0x60 a second time.
    if (c >= 0x60 && c <= 0x7E) return int(c) + 0x60;
    if (c == U'é') return 0xDF;
    if (c < 0x2500) return -1; // the graphics are all box drawing, blocks and shapes
    std::string text;
    append_utf8(text, c);
    // The first match wins, so a graphic gets its code in 0x80-0x9F, not the repeat in 0xA0-0xBF.
    for (int i = 0; i < 32; ++i)
        if (glyph_text(GRAPHICS_GLYPHS + i) == text) return 0x80 + i;
    return -1;
}

void append_utf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

} // namespace

std::string machine_codes_from_text(const std::string& text)
{
    size_t dropped = 0;
    return machine_codes_from_text(text, dropped);
}

std::string machine_codes_from_text(const std::string& text, size_t& dropped)
{
    dropped = 0;
    std::vector<char32_t> characters;
    characters.reserve(text.size());
    if (!decode_utf8(text, characters)) {
        // A failed decode leaves the characters before the bad byte in the list; without this they
        // would appear twice.
        characters.clear();
        decode_windows_1252(text, characters);
    }
    std::string codes;
    codes.reserve(characters.size());
    for (size_t i = 0; i < characters.size(); ++i) {
        const char32_t c = characters[i];
        if (c == U'\r') {
            codes += '\r';
            // CR LF is one line end, so it must send one carriage return, not two.
            if (i + 1 < characters.size() && characters[i + 1] == U'\n') ++i;
        } else if (c == U'\n') {
            codes += '\r';
        } else if (c == 0) {
            // A 0 ends a typed text, and load_host_text inserts appended codes as they are, so one
            // left here would cut the text short.
            codes += ' ';
        } else {
            const int code = code_for(c);
            if (code >= 0)
                codes += static_cast<char>(code);
            else if (c != BYTE_ORDER_MARK)
                ++dropped;
        }
    }
    return codes;
}

std::string machine_code_utf8(int code)
{
    // Codes are not glyph numbers: 0x41 and 0x61 both fold to glyph 0x01, 0x85 and 0xA5 to 0x65,
    // 0xC1 and 0xE1 to 0x41.
    code &= 0xFF;
    if (code < 0x20) return "";
    if (code < 0x40) return glyph_text(code);
    if (code < 0x80) return glyph_text(code & 0x1F);
    if (code < 0xC0) return glyph_text(GRAPHICS_GLYPHS + (code & 0x1F));
    return glyph_text(0x40 + (code & 0x1F));
}

std::string text_from_machine_codes(const std::string& codes)
{
    std::string text;
    text.reserve(codes.size());
    for (const char code : codes) {
        const int byte = static_cast<unsigned char>(code);
        if (byte == '\r')
            text += '\n';
        else
            text += machine_code_utf8(byte);
    }
    return text;
}

std::string escaped_control_bytes(const std::string& text)
{
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and be escaped as a
        // control byte without this cast.
        const int byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", byte);
            shown += hex;
        } else {
            shown += c;
        }
    }
    return shown;
}

std::string machine_name_text(const std::string& name)
{
    std::string shown;
    for (const char c : name) {
        const int byte = static_cast<unsigned char>(c);
        // machine_code_utf8 gives nothing below 0x20, so these bytes are escaped to stay visible:
        // 0x0D shows as \x0D.
        shown += byte < 0x20 ? escaped_control_bytes(std::string(1, c)) : machine_code_utf8(byte);
    }
    return shown;
}
