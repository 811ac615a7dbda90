// The project's 6800 assembler as a library: Motorola syntax, the instruction set
// of the one opcode table (and the usual aliases), directives, conditional
// assembly and repeated passes until every symbol is stable. The command
// kestrelix-asm and the tests both call it in-process.
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct AsmError {
    std::string file;
    int line; // 1-based; 0 when the error belongs to no line
    std::string message;
};

// One source line as the final pass saw it.
struct AsmListingLine {
    std::string file;
    int line;
    int address; // -1 when the line assembled nothing and set no value
    std::vector<unsigned char> bytes;
    std::string text;
};

struct AsmResult {
    std::vector<int> memory; // 65536 entries: the byte assembled there, or -1
    std::vector<int> origin; // per address, the index in listing of the line that put it there
    std::vector<AsmListingLine> listing;
    std::map<std::string, long long> symbols;
    std::set<std::string> constants; // the symbols that EQU, SET or -D made: values, not places
    std::vector<AsmError> errors;
    int lowest = -1; // lowest and highest address assembled, -1 when none
    int highest = -1;
    bool ok() const { return errors.empty(); }
};

// NAME and its value (an expression; "1" when given without one), in command-line order.
using AsmDefines = std::vector<std::pair<std::string, std::string>>;

AsmResult assemble_file(const std::string& path, const AsmDefines& defines = {});
// file_name names the text in errors; INCLUDE is then relative to its folder.
AsmResult assemble_text(const std::string& source, const AsmDefines& defines = {},
                        const std::string& file_name = "<text>");

// Adds an "address outside the range" error for every line that assembled a byte
// outside start-end (inclusive).
void check_range(AsmResult& result, int start, int end);
// The bytes of start-end, $FF where nothing was assembled.
std::vector<unsigned char> image_of(const AsmResult& result, int start, int end);
// "file:line: message", or "file: message" for an error of no line.
std::string format_error(const AsmError& error);
std::string format_listing(const AsmResult& result);
// "NAME = $XXXX" lines sorted by name; a constant's line ends with " EQU", so
// that a debugger names places in its listings with labels alone.
std::string format_symbols(const AsmResult& result);
