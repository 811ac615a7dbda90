// Symbols for the debugger: the "NAME = $XXXX" lines that kestrelix-asm writes
// with --symbols. The firmware's own files are built into the program and loaded
// for the configuration that runs; the user may load another file on top. The
// listings show the labels, and the address boxes accept them.
#pragma once

#include <map>
#include <string>

struct SymbolTable {
    std::map<std::string, int> by_name;
    std::map<int, std::string> by_address; // for each address, the name listings show
};

extern SymbolTable symbols;

// Empty table.
void symbols_reset_state();

// Adds the symbols of a text; lines that are not "NAME = $hex" are skipped. A
// line ending in " EQU" is a constant: its name is known, but it names no
// address in the listings (unless it is an I/O register). wins: the text's
// names replace those already known for the same address (the user's file over
// the firmware's). Answers the number of symbols added.
int add_symbol_text(const std::string& text, bool wins = false);
// The same from a file, whose names win: -1 when it cannot be read (or is not a
// regular file of at most 4 MiB).
int add_symbol_file(const std::string& path);
// Empties the table and adds the firmware's symbols for a BASIC option (0 the
// monitor and BASIC 8K, 1 BASIC 14K).
void load_firmware_symbols(int basic_option);

// -1 when unknown. Names are matched without regard to case.
int symbol_address(const std::string& name);
// nullptr when no symbol has that address.
const char* symbol_name(int address);

// For the runner: a label of the firmware of the current configuration.
int firmware_label_address(const std::string& name);

enum : int {
    ADDRESS_BOX_MAX_CHARS = 16,
    ADDRESS_UNKNOWN_LABEL = -0x10000, // below anything box_value gives from 4 digits
};

// An address box that takes labels: cut to 16 characters; 1 to 4 hexadecimal
// digits (blanks around them allowed) are an address; a leading "." forces a
// label (BEEF is an address, .BEEF the label); anything else is a label too.
// A text that cannot be a name (it starts with a digit or a sign) is read as the
// plain box conversion does ("-1" stays -1, "12G4" is 12); a name that is no
// known label gives ADDRESS_UNKNOWN_LABEL.
long address_box_value(const std::string& text);
