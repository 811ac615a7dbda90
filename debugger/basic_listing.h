// Program lines of either BASIC as its LIST prints them, from the tokens the
// interpreter stores: keywords from the firmware's own table (KWTAB), numbers as
// its decimal output writes them, the spaces LIST puts around keywords, and
// REM and DATA text and strings as they were typed. The result is the machine's
// codes (lower case as $C1-$DA); machine/machine_text.h makes text of them.
// Used by the debugger's BASIC view, the runner's --basic-state and the tape
// tool, which reads a program straight from its tape record.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

enum : int {
    BASIC_INTTOK = 0x01, // a line number: 2 bytes, then 2 of its line's address
    BASIC_NUMTOK = 0x02, // a packed number
    BASIC_HEXTOK = 0x03, // a packed number written &H (BASIC 14K)
    BASIC_KEYWORD_TABLE_LIMIT = 1024,
    BASIC_LISTING_MAX_LINES = 4000, // a listing stops here, whatever memory holds
};

struct BasicDialect {
    std::vector<std::string> keywords; // from token $80 on; "" for a keyword left out
    int number_bytes = 5;              // a packed number: 5 (BASIC 14K) or 4 (BASIC 8K)
    bool hex_constants = true;         // &H constants (BASIC 14K)
};

// Reads one byte of the machine's address space.
using BasicReader = std::function<int(int address)>;

// The keyword table at `address`: keywords in token order, the last character
// of each with bit 7 set; a lone $80 stands for a keyword this BASIC leaves out.
// Stops at a $00, after 128 keywords or BASIC_KEYWORD_TABLE_LIMIT bytes.
std::vector<std::string> basic_keyword_table(const BasicReader& read, int address);

// The dialect of the built-in firmware for a BASIC option (0 BASIC 8K, 1 BASIC
// 14K), its keyword table found through the firmware's symbols. Replaces the
// debugger's symbol table with that firmware's.
BasicDialect firmware_basic_dialect(int basic_option);

// A packed number of `size` bytes (4 or 5): the exponent excess 128 (0: zero),
// then the mantissa high byte first, its top bit the sign.
double basic_packed_number(const uint8_t* bytes, int size);

// As the interpreter prints a number in a listing (no sign's space): `digits`
// significant digits (9 in BASIC 14K, 7 in BASIC 8K), no trailing zeros, ".5"
// below 1, E notation (1E+09, 1.5E-03) outside 0.01 to 10^digits.
std::string basic_number_listed(double value, int digits);

// One line's tokens (they end at a $00 or at `size`) as LIST prints them, but
// for control codes, which are left out.
std::string basic_line_codes(const uint8_t* tokens, size_t size, const BasicDialect& dialect);

struct ListedLine {
    int number;
    int address;       // of its header
    std::string codes; // the text after the number, in the machine's codes
};

// The program from `first` (its first line's header) to `end` (VARTAB, or the end
// of a tape record), following the links: stops at the end link, at a link that
// does not go forward or past `end`, or after BASIC_LISTING_MAX_LINES lines.
std::vector<ListedLine> basic_listed_lines(const BasicReader& read, int first, int end,
                                           const BasicDialect& dialect);
