/*
 * Turns the bytes of the printer file back into UTF-8 text. Each byte is looked up in a table
 * built once on first use, while line ends are handled apart, with a state the caller keeps
 * between calls.
 */
#include "machine/printer_text.h"

#include <array>

#include "machine/machine_text.h"

namespace {

const char* const REPLACEMENT = "\xEF\xBF\xBD"; // U+FFFD

// The port folds the machine's codes into 0x01-0x9F (see printer_convert): the
// bytes 0x60-0x7F stand for the machine's lower-case codes 0xC0-0xDF.
std::string byte_text(int byte)
{
    if (byte == 0 || byte >= 0xA0) return REPLACEMENT;
    if (byte < 0x20) return "";
    // Undoes the port's folding: 0x61 becomes 0xC1, the machine's a.
    if (byte >= 0x60 && byte < 0x80) return machine_code_utf8(byte + 0x60);
    return machine_code_utf8(byte);
}

const std::array<std::string, 256>& byte_texts()
{
    static const std::array<std::string, 256> texts = [] {
        std::array<std::string, 256> all;
        for (int byte = 0; byte < 256; ++byte)
            all[byte] = byte_text(byte);
        return all;
    }();
    return texts;
}

} // namespace

std::string printer_byte_text(int byte)
{
    return byte_texts()[byte & 0xFF];
}

std::string printer_text(const std::string& bytes, PrinterTextState& state)
{
    const auto& texts = byte_texts();
    std::string text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        // char may be signed, and a byte such as 0x85 would then index before the table.
        const auto byte = static_cast<unsigned char>(c);
        // The flag outlives the call, so a CR ending one piece and an LF starting the next still
        // make one line end. CR LF LF gives two.
        const bool after_cr = state.after_cr;
        state.after_cr = byte == 0x0D;
        if (byte == 0x0D || (byte == 0x0A && !after_cr))
            text += '\n';
        else if (byte != 0x0A)
            text += texts[byte];
    }
    return text;
}
