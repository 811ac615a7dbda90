/*
 * Turns the instruction at an address into one text line. The formatter takes a ByteReader, and
 * the two short entry points differ only in the reader they pass. The opcode byte picks a row of
 * OPCODE_TABLE, whose mode decides how many further bytes are read and how the operand is written.
 */
#include "debugger/disassembler.h"

#include <cstdio>
#include <cstring>

#include "cpu/opcode_table.h"
#include "debugger/peek.h"
#include "machine/memory.h"

namespace {

const int LINE_LENGTH = 30;
const int MNEMONIC_COLUMN = 15;
const int OPERAND_COLUMN = 21;

// Appends spaces until text holds column characters.
void pad_to(char* text, int column)
{
    int length = static_cast<int>(std::strlen(text));
    while (length < column)
        text[length++] = ' ';
    text[length] = '\0';
}

} // namespace

namespace {
int read_through_bus(int address)
{
    return bus_read(address);
}
} // namespace

int disassemble_line(char* buffer, int address)
{
    return disassemble_line_with(buffer, address, read_through_bus);
}

int disassemble_peek(char* buffer, int address)
{
    return disassemble_line_with(buffer, address, peek_byte);
}

int disassemble_line_with(char* buffer, int address, ByteReader read)
{
    // Built in a local line wide enough for any format, then copied, so the
    // caller's 31 bytes are never overrun.
    char line[64];
    char operand[16] = "";
    int opcode = read(address);
    const OpcodeInfo& info = OPCODE_TABLE[opcode & 0xFF];
    int length = opcode_length(info.mode);
    // At most 4 + 1 + 6 = 11 characters come before the mnemonic column at 15.
    int used = std::snprintf(line, sizeof line, "%04x %02x", address & 0xFFFF, opcode & 0xFF);

    int first = 0, second = 0;
    if (length >= 2) {
        first = read(address + 1) & 0xFF;
        used += std::snprintf(line + used, sizeof line - used, "%02x", first);
    }
    if (length == 3) {
        second = read(address + 2) & 0xFF;
        used += std::snprintf(line + used, sizeof line - used, "%02x", second);
    }

    switch (info.mode) {
    case MODE_RELATIVE: {
        // The byte is signed and counts from the next instruction: FE at E000 gives E000 + 2 - 2 =
        // E000, a branch to itself.
        int offset = first >= 0x80 ? first - 0x100 : first;
        std::snprintf(operand, sizeof operand, "$%04x", (address + 2 + offset) & 0xFFFF);
        break;
    }
    case MODE_IMMEDIATE8: std::snprintf(operand, sizeof operand, "#$%02x", first); break;
    case MODE_IMMEDIATE16:
        std::snprintf(operand, sizeof operand, "#$%04x", first * 256 + second);
        break;
    case MODE_DIRECT: std::snprintf(operand, sizeof operand, "/$%02x", first); break;
    case MODE_INDEXED: std::snprintf(operand, sizeof operand, "$%02x,X", first); break;
    case MODE_EXTENDED:
        std::snprintf(operand, sizeof operand, "$%04x", first * 256 + second);
        break;
    default: break;
    }

    pad_to(line, MNEMONIC_COLUMN);
    std::snprintf(line + MNEMONIC_COLUMN, sizeof line - MNEMONIC_COLUMN, "%-4s", info.mnemonic);
    pad_to(line, OPERAND_COLUMN);
    std::snprintf(line + OPERAND_COLUMN, sizeof line - OPERAND_COLUMN, "%s", operand);
    pad_to(line, LINE_LENGTH);
    // The longest operand, #$ and four digits, ends at column 27, so padding fills the line to
    // exactly 30 and the last byte copied is the NUL.
    std::memcpy(buffer, line, LINE_LENGTH + 1);
    return address + length;
}
