// Between the host's text and the machine's character codes: a text typed from a
// file or the clipboard becomes the codes the keyboard would send, and a code
// the machine shows becomes the character it looks like, for the host's windows.
#pragma once

#include <string>

// The codes to type for a text: UTF-8 when the bytes are valid UTF-8, Windows-1252
// otherwise. Capitals, digits and signs as they are, lower case as the machine's
// lower case (0xC1 for a), é as the machine's é (0xDF), the line-drawing
// characters of the character generator as its graphics codes; each line end
// (CR LF, LF or CR alone) one carriage return; a zero byte a space; tabulations,
// other control codes and every character the machine cannot show left out.
std::string machine_codes_from_text(const std::string& text);

// The character a code shows on the machine's screen, in UTF-8; "" for a control
// code (0x00-0x1F), which is never drawn.
std::string machine_code_utf8(int code);
