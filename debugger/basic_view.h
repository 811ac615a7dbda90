// A view of the BASIC that runs (14K or 8K) from its own memory, as the firmware
// README lays it out: the line being run, the program listing and the simple
// variables. Everything is read with peek_byte, so looking never disturbs the
// interpreter. Both BASICs share the layout below (their symbol files say so);
// BASIC 8K's numbers have 4 bytes, in slots of 5.
#pragma once

#include <string>
#include <vector>

// The interpreter's layout (direct page words high byte first, and RAM areas).
enum : int {
    BASIC_CURLPTR = 0x0002, // header of the line being run
    BASIC_CURLIN = 0x0004,  // its number, $FFFF for the direct line
    BASIC_VARTAB = 0x0006,  // the simple variables, just past the program
    BASIC_ARYTAB = 0x0008,  // the arrays, just past the simple variables
    BASIC_FASTVAR = 0x0200, // A to Z, 5 bytes each
    BASIC_TXTTAB = 0x06AE,  // the first program line
    BASIC_DIRECT = 0xFFFF,
    BASIC_SIMPLE_VARIABLE_BYTES = 7,
    BASIC_NUMBER_BYTES = 5,
    BASIC_MAX_LINES = 4000, // a listing stops here, whatever memory holds
};

// True when the configuration runs one of the BASICs.
bool basic_present();
// The number of the line being run, or -1 (direct mode, or no BASIC).
int basic_current_line();

// The packed number at address (5 bytes in BASIC 14K, 4 in BASIC 8K): excess-128
// exponent (0: zero), then the mantissa high byte first, its top bit the sign
// (the hidden bit is 1).
double basic_number(int address);
// As a listing shows it: up to 9 significant digits (7 in BASIC 8K), no
// trailing zeros.
std::string basic_number_text(double value);

struct BasicLine {
    int number;
    int address; // of its header
    std::string text;
};
// The program from TXTTAB as LIST prints it (debugger/basic_listing.h), in UTF-8
// (machine/machine_text.h), with the interpreter's own keyword table (KWTAB in
// the firmware's symbols). Stops at the end link, at a link that does not go
// forward, or past BASIC_MAX_LINES.
std::vector<BasicLine> basic_program();

struct BasicVariable {
    std::string name;  // "A", "N1", "I%", "S$"
    std::string value; // a number, or a string in quotes
};
// The one-letter numeric variables that are not 0, then every simple variable
// from VARTAB to ARYTAB.
std::vector<BasicVariable> basic_variables();
