// The printer file read back as text, for the host's printer window: each byte
// becomes the character the machine printed, as its screen shows that character
// (lower case, é and the graphics included), and each line end one '\n'.
#pragma once

#include <string>

// What a reader of the file carries from one piece to the next: a carriage
// return at the end of a piece and the line feed at the start of the next are
// one line end.
struct PrinterTextState {
    bool after_cr;
};

// The character of one byte of the printer file, in UTF-8: "" for a control
// code, U+FFFD for a byte the printer port never writes (0xA0-0xFF, 0x00).
std::string printer_byte_text(int byte);

// A piece of the file as UTF-8 text. CR LF, CR alone and LF alone each end a
// line; the other control codes are left out.
std::string printer_text(const std::string& bytes, PrinterTextState& state);
