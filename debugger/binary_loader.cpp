#include "debugger/binary_loader.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "machine/memory.h"

LoadOutcome load_binary_file(const std::string& path, int address)
{
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (error || !std::filesystem::exists(status)) return {LOAD_CANNOT_OPEN, 0};
    if (!std::filesystem::is_regular_file(status)) return {LOAD_NOT_REGULAR, 0};
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return {LOAD_CANNOT_OPEN, 0};

    // Read whole before writing, so that a read error leaves memory untouched.
    static unsigned char bytes[LOAD_MAX_BYTES + 1];
    const size_t got = std::fread(bytes, 1, sizeof bytes, file);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return {LOAD_CANNOT_OPEN, 0};

    const int count = got > LOAD_MAX_BYTES ? LOAD_MAX_BYTES : static_cast<int>(got);
    for (int i = 0; i < count; ++i)
        bus_write((address + i) & 0xFFFF, bytes[i]);
    return {got > LOAD_MAX_BYTES ? LOAD_TRUNCATED : LOAD_DONE, count};
}
