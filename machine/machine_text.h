// Between the host's text and the machine's character codes, the one conversion
// for everything that brings text in or takes it out: a text typed from a file,
// the clipboard, a dropped file, the runner's --type or a listing added to a tape
// becomes the codes the keyboard would send; the codes of the screen, a listing
// or a string become the characters they look like, in UTF-8.
#pragma once

#include <string>

// The codes to type for a text: UTF-8 when the bytes are valid UTF-8, Windows-1252
// otherwise. Capitals, digits and signs as they are, lower case as the machine's
// lower case (0xC1 for a), é as the machine's é (0xDF), the line-drawing
// characters of the character generator as its graphics codes; each line end
// (CR LF, LF or CR alone) one carriage return; a zero byte a space; tabulations,
// other control codes and every character the machine cannot show left out.
std::string machine_codes_from_text(const std::string& text);
// The same, with the number of characters left out (control codes other than
// line ends, and characters the machine cannot show) in `dropped`; a zero byte
// made a space and a byte-order mark are not counted.
std::string machine_codes_from_text(const std::string& text, size_t& dropped);

// The character a code shows on the machine's screen, in UTF-8; "" for a control
// code (0x00-0x1F), which is never drawn.
std::string machine_code_utf8(int code);

// A run of codes as text: each code as machine_code_utf8 shows it, a carriage
// return as a line feed, other control codes left out.
std::string text_from_machine_codes(const std::string& codes);

// A text for a terminal or a message: every control byte (0x00-0x1F, 0x7F) as
// \xHH (ESC as \x1B), so that a name read from a file or typed on a command
// line cannot drive the terminal. The rest is kept as it is.
std::string escaped_control_bytes(const std::string& text);

// A name from a tape or a save state, for a terminal: each byte as the machine's
// screen shows it (machine_code_utf8), a control byte as \xHH.
std::string machine_name_text(const std::string& name);
