// The advisory file lock of platform.h: flock on POSIX systems, LockFileEx on
// Windows, on a lock file named after the locked file's full path.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cwctype>
#include <filesystem>
#include <string>

#include "machine/platform.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

// One name for one file however it was named: the full path, links resolved
// (and in one case on Windows, whose names ignore it).
std::string lock_key(const std::string& path)
{
    std::error_code error;
    fs::path full = fs::absolute(platform_path(path), error);
    if (error) full = platform_path(path);
    const fs::path resolved = fs::weakly_canonical(full, error);
    if (!error) full = resolved;
#ifdef _WIN32
    std::wstring wide = full.wstring();
    for (wchar_t& c : wide)
        c = static_cast<wchar_t>(std::towlower(c));
    return platform_path_text(fs::path(wide));
#else
    return platform_path_text(full);
#endif
}

std::string lock_name(const std::string& path)
{
    uint64_t hash = 14695981039346656037ull;
    for (const char c : lock_key(path))
        hash = (hash ^ static_cast<uint8_t>(c)) * 1099511628211ull;
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.lock", static_cast<unsigned long long>(hash));
    return name;
}

// The user's own folder for the lock files; empty when none can be made.
fs::path lock_folder()
{
    std::error_code error;
#ifdef _WIN32
    fs::path folder = fs::temp_directory_path(error) / "kestrelix-locks";
#else
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    fs::path folder =
        runtime != nullptr && runtime[0] == '/'
            ? fs::path(runtime) / "kestrelix-locks"
            : fs::temp_directory_path(error) / ("kestrelix-locks-" + std::to_string(::getuid()));
#endif
    if (error) return {};
#ifdef _WIN32
    fs::create_directories(folder, error);
    if (error) return {};
#else
    // Private to the user: another user's folder of that name is not used.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return {};
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
        return {};
#endif
    return folder;
}

} // namespace

PlatformLock platform_lock_file(const std::string& path, bool& held_elsewhere)
{
    held_elsewhere = false;
    const fs::path folder = lock_folder();
    if (folder.empty()) return PLATFORM_NO_LOCK;
    const fs::path name = folder / lock_name(path);
#ifdef _WIN32
    HANDLE handle = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return PLATFORM_NO_LOCK;
    OVERLAPPED where{};
    if (!LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &where)) {
        held_elsewhere = GetLastError() == ERROR_LOCK_VIOLATION;
        CloseHandle(handle);
        return PLATFORM_NO_LOCK;
    }
    return static_cast<PlatformLock>(reinterpret_cast<intptr_t>(handle));
#else
    const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return PLATFORM_NO_LOCK;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        held_elsewhere = errno == EWOULDBLOCK;
        ::close(fd);
        return PLATFORM_NO_LOCK;
    }
    return fd;
#endif
}

void platform_unlock_file(PlatformLock& lock)
{
    if (lock == PLATFORM_NO_LOCK) return;
#ifdef _WIN32
    CloseHandle(reinterpret_cast<HANDLE>(static_cast<intptr_t>(lock)));
#else
    ::close(static_cast<int>(lock));
#endif
    lock = PLATFORM_NO_LOCK;
}
