#include "machine/file_read.h"

#include <new>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <filesystem>
#endif

FileReadStatus read_stream(std::FILE* stream, size_t max_bytes, std::string& bytes)
{
    bytes.clear();
    char chunk[4096];
    try {
        for (;;) {
            const size_t got = std::fread(chunk, 1, sizeof chunk, stream);
            if (got == 0) break;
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
    if (std::ferror(stream)) {
        bytes.clear();
        return FILE_READ_ERROR;
    }
    return FILE_READ_OK;
}

FileReadStatus read_regular_file(const std::string& path, size_t max_bytes, std::string& bytes)
{
    bytes.clear();
#ifndef _WIN32
    // Opened without blocking (a FIFO would wait for a writer), then checked on
    // the descriptor itself, so the name cannot be swapped between check and use.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return FILE_READ_CANNOT_OPEN;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return FILE_READ_NOT_REGULAR;
    }
    if (static_cast<unsigned long long>(info.st_size) > max_bytes) {
        ::close(fd);
        return FILE_READ_TOO_LARGE;
    }
    std::FILE* file = ::fdopen(fd, "rb");
    if (!file) {
        ::close(fd);
        return FILE_READ_CANNOT_OPEN;
    }
#else
    std::error_code error;
    if (!std::filesystem::exists(path, error)) return FILE_READ_CANNOT_OPEN;
    if (!std::filesystem::is_regular_file(path, error)) return FILE_READ_NOT_REGULAR;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return FILE_READ_CANNOT_OPEN;
#endif
    // The bound holds even for a file that grows while it is read.
    const FileReadStatus status = read_stream(file, max_bytes, bytes);
    std::fclose(file);
    return status;
}
