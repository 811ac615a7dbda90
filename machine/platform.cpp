#include "machine/platform.h"

#include <cerrno>
#include <filesystem>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

bool platform_flush_to_disk(std::FILE* file)
{
    if (std::fflush(file) != 0) return false;
#ifdef _WIN32
    return _commit(_fileno(file)) == 0;
#else
    return fsync(fileno(file)) == 0;
#endif
}

std::error_code platform_replace_file(const std::string& from, const std::string& to)
{
#ifdef _WIN32
    // The C library's rename refuses to replace an existing file on Windows;
    // MoveFileEx does it when asked, and waits until the move is on the disk.
    // The paths convert to wide characters as every other path of the program does.
    const std::wstring source = std::filesystem::path(from).wstring();
    const std::wstring target = std::filesystem::path(to).wstring();
    if (MoveFileExW(source.c_str(), target.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return {};
    return std::error_code(static_cast<int>(GetLastError()), std::system_category());
#else
    std::error_code error;
    std::filesystem::rename(from, to, error);
    return error;
#endif
}

std::FILE* platform_create_new_file(const std::string& path)
{
#ifdef _WIN32
    const int fd =
        _open(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (fd < 0) return nullptr;
    std::FILE* file = _fdopen(fd, "wb");
    if (!file) _close(fd);
    return file;
#else
    return std::fopen(path.c_str(), "wbx");
#endif
}

int platform_write_access(const std::string& path)
{
#ifdef _WIN32
    // Windows keeps a read-only attribute and access lists; opening for update
    // (without truncating) asks both. Only regular files come here.
    std::FILE* file = std::fopen(path.c_str(), "r+b");
    if (!file) return errno != 0 ? errno : EACCES;
    std::fclose(file);
    return 0;
#else
    return ::access(path.c_str(), W_OK) == 0 ? 0 : errno;
#endif
}

std::FILE* platform_open_regular_file(const std::string& path, size_t max_bytes,
                                      PlatformOpenStatus& status)
{
#ifdef _WIN32
    // No FIFOs among Windows' files: the name is checked, then opened.
    std::error_code error;
    status = PLATFORM_OPEN_FAILED;
    if (!std::filesystem::exists(path, error)) return nullptr;
    status = PLATFORM_OPEN_NOT_REGULAR;
    if (!std::filesystem::is_regular_file(path, error)) return nullptr;
    status = PLATFORM_OPEN_TOO_LARGE;
    const auto size = std::filesystem::file_size(path, error);
    if (!error && size > max_bytes) return nullptr;
    status = PLATFORM_OPEN_FAILED;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file) status = PLATFORM_OPEN_OK;
    return file;
#else
    // Opened without blocking (a FIFO would wait for a writer), then checked on
    // the descriptor itself, so the name cannot be swapped between check and use.
    status = PLATFORM_OPEN_FAILED;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return nullptr;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        status = PLATFORM_OPEN_NOT_REGULAR;
        return nullptr;
    }
    if (static_cast<unsigned long long>(info.st_size) > max_bytes) {
        ::close(fd);
        status = PLATFORM_OPEN_TOO_LARGE;
        return nullptr;
    }
    std::FILE* file = ::fdopen(fd, "rb");
    if (!file) {
        ::close(fd);
        return nullptr;
    }
    status = PLATFORM_OPEN_OK;
    return file;
#endif
}

void platform_binary_stdio()
{
#ifdef _WIN32
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
}
