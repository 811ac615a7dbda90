// Loading a file of raw bytes into emulated memory, as the debugger's "Load
// binary file" does: each byte written through the bus from an address on,
// FFFF followed by 0000. Only a regular file is read (a pipe or a device would
// hold the window forever) and at most the 65,536 bytes memory can take.
#pragma once

#include <string>

enum : int {
    LOAD_DONE = 0,
    LOAD_CANNOT_OPEN = 1, // missing or unreadable: nothing written
    LOAD_NOT_REGULAR = 2, // a directory, a pipe, a device: nothing written
    LOAD_TOO_LARGE = 3,   // longer than memory: nothing written
    LOAD_MAX_BYTES = 65536,
};

struct LoadOutcome {
    int status;
    int bytes; // bytes written
};

LoadOutcome load_binary_file(const std::string& path, int address);
