// Reading a whole file that the user names, safely: only a regular file is
// opened (a FIFO or a device would block or never end), and never more than a
// bound, so a hostile name cannot hang the program or exhaust its memory.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

enum FileReadStatus : int {
    FILE_READ_OK = 0,
    FILE_READ_CANNOT_OPEN, // missing, unreadable
    FILE_READ_NOT_REGULAR, // a folder, a FIFO, a device...
    FILE_READ_TOO_LARGE,   // more than max_bytes
    FILE_READ_ERROR,       // the read itself failed
};

// The whole of path into bytes (cleared first), at most max_bytes of it.
FileReadStatus read_regular_file(const std::string& path, size_t max_bytes, std::string& bytes);

// Everything left in an already open stream (standard input), at most max_bytes.
FileReadStatus read_stream(std::FILE* stream, size_t max_bytes, std::string& bytes);
