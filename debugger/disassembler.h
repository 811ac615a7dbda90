// One instruction of emulated memory as a fixed 30-character text line: address,
// bytes, mnemonic and operand. The debugger's listings and its step-over both
// walk memory with it.
#pragma once

// Writes the line (30 characters and a NUL) into buffer, which holds at least 31
// bytes. Reads memory through bus_read only, opcode first, each byte once. Returns
// address + the instruction's length, not reduced to 16 bits.
int disassemble_line(char* buffer, int address);

// The same line from another view of memory: the debugger's windows read through
// peek_byte, so that listing a range never disturbs the machine.
using ByteReader = int (*)(int address);
int disassemble_line_with(char* buffer, int address, ByteReader read);
int disassemble_peek(char* buffer, int address);
