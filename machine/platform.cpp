/*
 * Wraps the host's file calls so that callers pass UTF-8 names and get back C streams, error codes
 * or errno values. On Windows a name goes through platform_path to reach the wide-character calls;
 * on POSIX systems most calls take its bytes unchanged. The functions that check before handing
 * out a stream work on a bare descriptor first where they can, and close it themselves on a
 * failure, so a caller owns only the stream it receives.
 */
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
// after windows.h, which it needs
#include <shellapi.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

std::filesystem::path platform_path(const std::string& utf8)
{
    // The char8_t type is what tells std::filesystem that the bytes are UTF-8; from plain char,
    // Windows would read them in the ANSI code page.
    return std::filesystem::path(
        std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

std::string platform_path_text(const std::filesystem::path& path)
{
    // u8string gives char8_t elements, which do not convert to a std::string, so they are copied
    // one by one.
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::FILE* platform_fopen(const std::string& utf8_path, const char* mode)
{
#ifdef _WIN32
    // Widening each char by itself is enough because fopen modes are plain ASCII.
    const std::wstring wide_mode(mode, mode + std::char_traits<char>::length(mode));
    return _wfopen(platform_path(utf8_path).c_str(), wide_mode.c_str());
#else
    return std::fopen(utf8_path.c_str(), mode);
#endif
}

int platform_remove(const std::string& utf8_path)
{
#ifdef _WIN32
    return _wremove(platform_path(utf8_path).c_str());
#else
    return std::remove(utf8_path.c_str());
#endif
}

std::vector<std::string> platform_arguments(int argc, char** argv)
{
#ifdef _WIN32
    int count = 0;
    // A null result falls through to the argv copy at the end.
    if (LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
        std::vector<std::string> arguments;
        for (int i = 1; i < count; ++i)
            arguments.push_back(platform_path_text(std::filesystem::path(wide[i])));
        // The strings and their pointers are one block, freed only after every argument has been
        // copied.
        LocalFree(wide);
        return arguments;
    }
#endif
    // With argc 3 this copies argv[1] and argv[2]; with argc 0 both ends are argv and the list is
    // empty.
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

bool platform_flush_to_disk(std::FILE* file)
{
    // The C library's buffer has to reach the system first: the sync below knows nothing of bytes
    // still held in it.
    if (std::fflush(file) != 0) return false;
#ifdef _WIN32
    return _commit(_fileno(file)) == 0;
#else
    return fsync(fileno(file)) == 0;
#endif
}

std::error_code platform_rename_over(const std::string& from, const std::string& to)
{
#ifdef _WIN32
    // The C library's rename refuses to replace an existing file on Windows;
    // MoveFileEx does it when asked, and waits until the move is on the disk.
    const std::wstring source = platform_path(from).wstring();
    const std::wstring target = platform_path(to).wstring();
    if (MoveFileExW(source.c_str(), target.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return {};
    // GetLastError gives a Windows code, not an errno value, hence the system category.
    return std::error_code(static_cast<int>(GetLastError()), std::system_category());
#else
    std::error_code error;
    // The overload with an error argument reports a failure instead of throwing. A rename cannot
    // cross file systems, so both names must be on the same one.
    std::filesystem::rename(platform_path(from), platform_path(to), error);
    return error;
#endif
}

std::FILE* platform_create_new_file(const std::string& path)
{
#ifdef _WIN32
    const int fd = _wopen(platform_path(path).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY,
                          _S_IREAD | _S_IWRITE);
    if (fd < 0) return nullptr;
    std::FILE* file = _fdopen(fd, "wb");
    // Until _fdopen succeeds the descriptor still belongs to this function; afterwards fclose
    // closes it.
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
    std::FILE* file = platform_fopen(path, "r+b");
    // EACCES stands in when errno is 0, since returning 0 would mean that writing is allowed.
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
    const std::filesystem::path name = platform_path(path);
    // Before each test, status takes the reason that test would give, so an early return needs
    // only nullptr.
    status = PLATFORM_OPEN_FAILED;
    if (!std::filesystem::exists(name, error)) return nullptr;
    status = PLATFORM_OPEN_NOT_REGULAR;
    if (!std::filesystem::is_regular_file(name, error)) return nullptr;
    status = PLATFORM_OPEN_TOO_LARGE;
    const auto size = std::filesystem::file_size(name, error);
    if (!error && size > max_bytes) return nullptr;
    status = PLATFORM_OPEN_FAILED;
    std::FILE* file = platform_fopen(path, "rb");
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
    // The limit is inclusive: with max_bytes 100, a file of 100 bytes opens and one of 101 is
    // refused.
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

std::FILE* platform_open_regular_for_append(const std::string& path, PlatformOpenStatus& status)
{
#ifdef _WIN32
    std::error_code error;
    const std::filesystem::path name = platform_path(path);
    status = PLATFORM_OPEN_NOT_REGULAR;
    // A missing file passes, because the append mode below creates it.
    if (std::filesystem::exists(name, error) && !std::filesystem::is_regular_file(name, error))
        return nullptr;
    status = PLATFORM_OPEN_FAILED;
    std::FILE* file = platform_fopen(path, "ab");
    if (file) status = PLATFORM_OPEN_OK;
    return file;
#else
    status = PLATFORM_OPEN_FAILED;
    const int fd = ::open(path.c_str(),
                          O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) {
        // A FIFO without a reader (ENXIO) or a folder (EISDIR) is no file to print to.
        const int reason = errno;
        // stat may overwrite errno, so the reason open failed is saved before it and put back for
        // the caller.
        struct stat info {};
        if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
            status = PLATFORM_OPEN_NOT_REGULAR;
        errno = reason;
        return nullptr;
    }
    struct stat info {};
    // A FIFO that has a reader opens without error, so the type is checked here as well.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        status = PLATFORM_OPEN_NOT_REGULAR;
        return nullptr;
    }
    // Writes to the disk then wait as they always do (no EAGAIN surprises).
    const int flags = ::fcntl(fd, F_GETFL);
    // Only the one flag is cleared, so O_APPEND stays in force.
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    std::FILE* file = ::fdopen(fd, "ab");
    if (!file) {
        const int reason = errno;
        ::close(fd);
        errno = reason;
        return nullptr;
    }
    status = PLATFORM_OPEN_OK;
    return file;
#endif
}

void platform_binary_stdio()
{
#ifdef _WIN32
    // The mode changes from here on only, so this belongs before the first read or write.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
}
