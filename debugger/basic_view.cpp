/*
 * Turns the memory of the running BASIC into a line number, a listing and variables as text.
 * Without a BASIC these calls give -1 or an empty list before reading anything. A program goes
 * from basic_listed_lines, with the cached dialect, to text; variables come from the letter slots,
 * then from the table. memory.basic picks the number size and digits.
 */
#include "debugger/basic_view.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "debugger/basic_listing.h"
#include "debugger/peek.h"
#include "debugger/symbols.h"
#include "machine/machine_text.h"
#include "machine/memory.h"

namespace {

// The dialect of the BASIC in memory, its keyword table read from the ROM
// through the firmware's symbols; read again when the symbols or the
// configuration change.
const BasicDialect& dialect()
{
    static BasicDialect cached;
    // The -2 differs from every address and from the -1 of an unknown label, so the first call
    // fills the cache. Callers share this one object, which a later call may refill.
    static int table_address = -2, basic = -1;
    const int address = symbol_address("KWTAB");
    if (address != table_address || memory.basic != basic) {
        table_address = address;
        basic = memory.basic;
        cached.keywords = basic_keyword_table(peek_byte, address);
        cached.number_bytes = memory.basic == 1 ? 5 : 4;
        cached.hex_constants = memory.basic == 1;
    }
    return cached;
}

// Bit 7 of each name byte holds the type, the low seven bits the character: $C9 $00 gives I%, and
// $53 $80 gives S$.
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
    std::string codes;
    for (int i = 0; i < length; ++i)
        codes += static_cast<char>(peek_byte(start + i));
    return "\"" + text_from_machine_codes(codes) + "\"";
}

} // namespace

bool basic_present()
{
    return memory.basic == BASIC_8K || memory.basic == BASIC_14K;
}

int basic_current_line()
{
    if (!basic_present()) return -1;
    const int line = peek_word(BASIC_CURLIN);
    return line == BASIC_DIRECT ? -1 : line;
}

double basic_number(int address)
{
    // BASIC 8K keeps 4 of the 5 bytes each number has room for.
    uint8_t bytes[BASIC_NUMBER_BYTES];
    const int size = memory.basic == BASIC_8K ? 4 : BASIC_NUMBER_BYTES;
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(peek_byte(address + i));
    return basic_packed_number(bytes, size);
}

std::string basic_number_text(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, memory.basic == BASIC_8K ? "%.7g" : "%.9g", value);
    return text;
}

std::vector<BasicLine> basic_program()
{
    std::vector<BasicLine> lines;
    if (!basic_present()) return lines;
    for (const ListedLine& line :
         basic_listed_lines(peek_byte, BASIC_TXTTAB, peek_word(BASIC_VARTAB), dialect()))
        lines.push_back(BasicLine{line.number, line.address, text_from_machine_codes(line.codes)});
    return lines;
}

std::vector<BasicVariable> basic_variables()
{
    std::vector<BasicVariable> variables;
    if (!basic_present()) return variables;
    for (int letter = 0; letter < 26; ++letter) {
        // Slots are 5 bytes apart in both BASICs, so C is at $0200 + 2 * 5 = $020A.
        const int slot = BASIC_FASTVAR + BASIC_NUMBER_BYTES * letter;
        if (peek_byte(slot) == 0) continue; // 0, as every letter starts
        variables.push_back({std::string(1, static_cast<char>('A' + letter)),
                             basic_number_text(basic_number(slot))});
    }
    const int start = peek_word(BASIC_VARTAB);
    const int end = peek_word(BASIC_ARYTAB);
    // Reads only whole entries: two name bytes, then the value from a + 2. The cap of 1000 counts
    // the letters already added and bounds the list when the pointers hold garbage.
    for (int a = start; a + BASIC_SIMPLE_VARIABLE_BYTES <= end && variables.size() < 1000;
         a += BASIC_SIMPLE_VARIABLE_BYTES) {
        const int first = peek_byte(a), second = peek_byte(a + 1);
        std::string value;
        if (first & 0x80 && second & 0x80) continue; // a DEF FN, not a variable
        // Both bits set is ruled out above, so one bit decides here. An integer is a signed word:
        // $FFFF shows as -1.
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
