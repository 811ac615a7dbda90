// The kestrelix-asm command: options, assembly, and the output files. In the
// library so that tests can run it in-process.
#pragma once

// kestrelix-asm [-D NAME=VALUE]... -o OUT.bin [--range START-END] [--listing FILE]
//               [--symbols FILE] SOURCE.asm
// Assembles SOURCE into a raw binary of START-END (hexadecimal, inclusive; unused
// bytes $FF), by default from the lowest to the highest byte assembled. Errors go
// to stderr as "file:line: message"; on any error it returns 1 and no output file
// is left behind. Returns 0 on success.
int asm_command(int argc, const char* const* argv);
