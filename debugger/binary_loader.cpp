#include "debugger/binary_loader.h"

#include "machine/file_read.h"
#include "machine/memory.h"

LoadOutcome load_binary_file(const std::string& path, int address)
{
    // Read whole before writing, so that a file refused or failing halfway leaves
    // memory untouched.
    std::string bytes;
    switch (read_regular_file(path, LOAD_MAX_BYTES, bytes)) {
    case FILE_READ_OK: break;
    case FILE_READ_NOT_REGULAR: return {LOAD_NOT_REGULAR, 0};
    case FILE_READ_TOO_LARGE: return {LOAD_TOO_LARGE, 0};
    default: return {LOAD_CANNOT_OPEN, 0};
    }
    const int count = static_cast<int>(bytes.size());
    for (int i = 0; i < count; ++i)
        bus_write((address + i) & 0xFFFF,
                  static_cast<unsigned char>(bytes[static_cast<size_t>(i)]));
    return {LOAD_DONE, count};
}
