// What the runner prints after a run: the screen as text, memory dumps and the
// disassembly of a range.
#pragma once

#include <cstdio>

// Memory as the bus shows it, without the side effects of reading: the tape data
// register gives its stored byte instead of consuming the tape.
int peek_memory(int address);

void print_screen(std::FILE* out);
void print_dump(std::FILE* out, int start, int end);
// The debugger's lines, in capitals, from start up to the instruction that covers end.
void print_disassembly(std::FILE* out, int start, int end);
