/*
 * Reads a stream in chunks up to a byte limit. read_regular_file opens and closes the file around
 * read_stream, which leaves its stream open; any result but FILE_READ_OK leaves bytes empty.
 */
#include "machine/file_read.h"

#include <new>

#include "machine/platform.h"

FileReadStatus read_stream(std::FILE* stream, size_t max_bytes, std::string& bytes)
{
    bytes.clear();
    char chunk[4096];
    try {
        for (;;) {
            const size_t got = std::fread(chunk, 1, sizeof chunk, stream);
            if (got == 0) break;
            // Tested before appending, so bytes never outgrows max_bytes: with 4096 held and a
            // limit of 5000, 1000 more are refused.
            if (bytes.size() + got > max_bytes) {
                bytes.clear();
                return FILE_READ_TOO_LARGE;
            }
            bytes.append(chunk, got);
        }
    } catch (const std::bad_alloc&) {
        bytes.clear();
        return FILE_READ_ERROR;
    }
    // fread returns 0 at the end and on failure alike; ferror tells them apart.
    if (std::ferror(stream)) {
        bytes.clear();
        return FILE_READ_ERROR;
    }
    return FILE_READ_OK;
}

FileReadStatus read_regular_file(const std::string& path, size_t max_bytes, std::string& bytes)
{
    bytes.clear();
    PlatformOpenStatus opened;
    std::FILE* file = platform_open_regular_file(path, max_bytes, opened);
    if (!file) {
        if (opened == PLATFORM_OPEN_NOT_REGULAR) return FILE_READ_NOT_REGULAR;
        if (opened == PLATFORM_OPEN_TOO_LARGE) return FILE_READ_TOO_LARGE;
        return FILE_READ_CANNOT_OPEN;
    }
    // The bound holds even for a file that grows while it is read.
    const FileReadStatus status = read_stream(file, max_bytes, bytes);
    std::fclose(file);
    return status;
}
