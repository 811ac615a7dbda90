/*
 * Turns a finished AsmResult into what the user sees: the range check, the raw image, and the
 * error, listing and symbol text. The functions return strings or bytes and write no files
 * themselves. In memory, a negative entry marks an address where nothing was assembled.
 */
#include <cstdio>
#include <set>

#include "tools/asm/assembler.h"

// Both bounds are inclusive. Each stray byte is traced through origin to its listing line, so
// three bytes from one line add one error.
void check_range(AsmResult& result, int start, int end)
{
    std::set<int> lines; // one error per offending line, in source order
    for (int address = 0; address < 65536; address++)
        if (result.memory[address] >= 0 && (address < start || address > end))
            lines.insert(result.origin[address]);
    for (int index : lines) {
        const AsmListingLine& line = result.listing[index];
        result.errors.push_back({line.file, line.line, "address outside the range"});
    }
}

// Yields end - start + 1 bytes for a range within memory, and none when start is above end.
std::vector<unsigned char> image_of(const AsmResult& result, int start, int end)
{
    std::vector<unsigned char> image;
    for (int address = start; address <= end && address < 65536; address++) {
        int byte = address >= 0 ? result.memory[address] : -1;
        image.push_back(byte < 0 ? 0xFF : static_cast<unsigned char>(byte));
    }
    return image;
}

std::string format_error(const AsmError& error)
{
    if (error.line <= 0) return error.file + ": " + error.message;
    return error.file + ":" + std::to_string(error.line) + ": " + error.message;
}

std::string format_listing(const AsmResult& result)
{
    // Address, up to 8 bytes, the source text; longer data continues on lines of
    // bytes alone.
    const size_t PER_LINE = 8;
    std::string out;
    char field[32];
    for (const AsmListingLine& line : result.listing) {
        size_t done = 0;
        // The body runs at least once, so a line without bytes still shows its text. Ten bytes
        // give a row of 8 and a row of 2, the second addressed 8 higher.
        do {
            std::string text;
            if (line.address >= 0) {
                std::snprintf(field, sizeof field, "%04X  ",
                              static_cast<unsigned>(line.address + done) & 0xFFFF);
                text = field;
            } else {
                text = "      ";
            }
            std::string bytes;
            for (size_t i = done; i < line.bytes.size() && i < done + PER_LINE; i++) {
                std::snprintf(field, sizeof field, "%02X", line.bytes[i]);
                bytes += field;
            }
            bytes.resize(PER_LINE * 2 + 2, ' ');
            text += bytes;
            if (done == 0) text += line.text;
            while (!text.empty() && text.back() == ' ')
                text.pop_back();
            out += text + "\n";
            done += PER_LINE;
        } while (done < line.bytes.size());
    }
    return out;
}

std::string format_symbols(const AsmResult& result)
{
    std::string out;
    char value[32];
    // So -1 prints as $FFFF, while -40000, too low for 16 bits, prints in 32 bits as $FFFF63C0.
    for (const auto& [name, v] : result.symbols) {
        // Negative values as the 16-bit two's complement that the processor would see.
        long long shown = v >= -32768 && v < 0 ? v & 0xFFFF : v < 0 ? v & 0xFFFFFFFF : v;
        std::snprintf(value, sizeof value, "$%04llX", shown);
        out += name + " = " + value + (result.constants.count(name) ? " EQU\n" : "\n");
    }
    return out;
}
