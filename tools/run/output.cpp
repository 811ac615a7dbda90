/*
 * Prints the screen, memory and code as text on a stream chosen by the caller. Dumps go through
 * peek_memory, which answers for the I/O registers itself and leaves other addresses to bus_read.
 */
#include "tools/run/output.h"

#include <cctype>
#include <string>

#include "debugger/disassembler.h"
#include "machine/memory.h"
#include "machine/screen_text.h"

int peek_memory(int address)
{
    // Addresses wrap at 64K, so 0x10000 reads address 0.
    address &= 0xFFFF;
    if (address >= IO_BASE && address <= IO_BASE + 0x1F) {
        // The two status registers give fixed values, whatever their stored bytes hold.
        if (address == IO_TAPE_STATUS) return 3;
        if (address == IO_PRINTER_STATUS) return 2;
        return memory.io[io_index(address)];
    }
    return bus_read(address);
}

void print_screen(std::FILE* out)
{
    for (const std::string& row : screen_text())
        std::fprintf(out, "%s\n", row.c_str());
}

void print_dump(std::FILE* out, int start, int end)
{
    // Lines start at `start` itself, 16 bytes each; the last one may be shorter.
    for (int line = start; line <= end; line += 16) {
        std::fprintf(out, "%04X:", line);
        // From 0x0400 to 0x0412 this prints a row of 16 bytes, then one of 3.
        for (int a = line; a < line + 16 && a <= end; ++a)
            std::fprintf(out, " %02X", peek_memory(a));
        std::fprintf(out, "\n");
    }
}

void print_disassembly(std::FILE* out, int start, int end)
{
    char buffer[128];
    int address = start;
    while (address <= end) {
        const int next = disassemble_line(buffer, address);
        std::string line = buffer;
        for (char& c : line)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        std::fprintf(out, "%s\n", line.c_str());
        // An address that did not move forward, for example by wrapping past FFFF, would keep this
        // loop going forever.
        if (next <= address) break;
        address = next;
    }
}
