// The runner's debugging options: --instructions, --break ADDR[:CONDITION] and
// --trace watch each instruction the slices run; --registers and --trace print
// what they found after the run.
#pragma once

#include <cstdio>
#include <string>

#include "tools/run/options.h"

// Installs the watch when the options ask for one, once the configuration is set
// (the labels of --break are the firmware's). False, with the reason, for an
// unknown label.
bool start_watch(const RunOptions& options, std::string& error);
// True when a --break stopped the run.
bool watch_broke();

// "PC=C003 A=41 B=00 X=0000 S=01FF CC=D0"
void print_registers(std::FILE* out);
// BASIC 14K as the debugger's view reads it: "line: N" (or "line: direct"), the
// program listing with the current line marked ">", then "NAME = value" for each
// simple variable.
void print_basic_state(std::FILE* out);

// The last instructions run, oldest first: address, bytes, disassembly, and the
// registers after each.
void print_trace(std::FILE* out);
