// The replace-by-rename of platform.h: one way, for every file the program
// rewrites, to put new contents in place without ever leaving a short file.
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "machine/platform.h"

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
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

int platform_temporary_fault = 0;

namespace {

namespace fs = std::filesystem;

const char TEMPORARY_SUFFIX[] = ".kxtmp";

std::error_code errno_code(int error_number)
{
    return {error_number != 0 ? error_number : EIO, std::generic_category()};
}

unsigned long current_process()
{
#ifdef _WIN32
    return static_cast<unsigned long>(GetCurrentProcessId());
#else
    return static_cast<unsigned long>(::getpid());
#endif
}

// Whether the process of that number still runs. A number the system cannot
// answer for counts as running: a temporary is only ever removed when its
// writer is surely gone.
bool process_running(unsigned long process)
{
#ifdef _WIN32
    HANDLE handle = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(process));
    if (handle == nullptr) return GetLastError() != ERROR_INVALID_PARAMETER;
    const bool running = WaitForSingleObject(handle, 0) == WAIT_TIMEOUT;
    CloseHandle(handle);
    return running;
#else
    if (process == 0 || process > 0x7FFFFFFFul) return true;
    return ::kill(static_cast<pid_t>(process), 0) == 0 || errno != ESRCH;
#endif
}

// The process that made the temporary `entry` for the file `name`
// ("<name>.<process>-<n>.kxtmp"), or 0 when `entry` is no such temporary.
unsigned long temporary_writer(const std::string& entry, const std::string& name)
{
    const size_t suffix = sizeof TEMPORARY_SUFFIX - 1;
    if (entry.size() <= name.size() + 1 + suffix || entry.compare(0, name.size(), name) != 0 ||
        entry[name.size()] != '.' ||
        entry.compare(entry.size() - suffix, suffix, TEMPORARY_SUFFIX) != 0)
        return 0;
    const std::string middle =
        entry.substr(name.size() + 1, entry.size() - name.size() - 1 - suffix);
    const size_t dash = middle.find('-');
    if (dash == 0 || dash == std::string::npos || dash > 10 || dash + 1 == middle.size()) return 0;
    for (size_t i = 0; i < middle.size(); ++i)
        if (i != dash && (middle[i] < '0' || middle[i] > '9')) return 0;
    return std::strtoul(middle.substr(0, dash).c_str(), nullptr, 10);
}

// Removes the temporaries beside `target` whose writers are gone (killed in
// the middle of a write); a folder of such a name is not ours and stays.
void remove_stale_temporaries(const fs::path& target)
{
    const std::string name = platform_path_text(target.filename());
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    if (error) return;
    const unsigned long self = current_process();
    for (const fs::directory_entry& entry : entries) {
        const unsigned long writer =
            temporary_writer(platform_path_text(entry.path().filename()), name);
        if (writer == 0 || writer == self || process_running(writer)) continue;
        std::error_code ignored;
        if (!fs::is_directory(entry.symlink_status(ignored))) fs::remove(entry.path(), ignored);
    }
}

// A file that is not a plain one, or that the user may not write, is left
// alone, as a plain open for writing would leave it (the rename alone needs
// only the folder to be writable). Checked without opening it.
std::error_code check_target(const fs::path& target, bool& exists)
{
    std::error_code error;
    const fs::file_status status = fs::status(target, error);
    exists = fs::exists(status);
    if (!exists) return {};
    if (!fs::is_regular_file(status)) return errno_code(fs::is_directory(status) ? EISDIR : EINVAL);
    if (const int denied = platform_write_access(platform_path_text(target)); denied != 0)
        return errno_code(denied);
    return {};
}

// Creates the temporary exclusively, under a name of this process's own, with
// the permissions the old file has (the umask's for a new one).
std::FILE* create_temporary(const fs::path& target, bool target_exists, std::string& name,
                            std::error_code& error)
{
    static unsigned long counter = 0;
    if (platform_temporary_fault != 0) {
        error = errno_code(platform_temporary_fault);
        return nullptr;
    }
#ifndef _WIN32
    struct stat old {};
    const bool keep_mode = target_exists && ::stat(target.c_str(), &old) == 0;
#else
    (void)target_exists;
#endif
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = platform_path_text(target) + "." + std::to_string(current_process()) + "-" +
               std::to_string(++counter) + TEMPORARY_SUFFIX;
#ifdef _WIN32
        const int fd =
            _wopen(platform_path(name).c_str(),
                   _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
#else
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                              keep_mode ? (old.st_mode & 07777) | S_IWUSR : 0666);
#endif
        if (fd < 0) {
            if (errno == EEXIST) continue;
            error = errno_code(errno);
            return nullptr;
        }
#ifdef _WIN32
        std::FILE* file = _fdopen(fd, "wb");
        if (file == nullptr) {
            error = errno_code(errno);
            _close(fd);
            _wremove(platform_path(name).c_str());
        }
#else
        if (keep_mode) {
            // The umask narrowed the mode at creation; the old file's is wanted,
            // with its owner when the system lets us keep it.
            if (::geteuid() == 0) (void)!::fchown(fd, old.st_uid, old.st_gid);
            (void)::fchmod(fd, old.st_mode & 07777);
        }
        std::FILE* file = ::fdopen(fd, "wb");
        if (file == nullptr) {
            error = errno_code(errno);
            ::close(fd);
            ::unlink(name.c_str());
        }
#endif
        return file;
    }
    error = errno_code(EEXIST);
    return nullptr;
}

// Writes, pushes to the disk and closes: the first failure, empty when all worked.
std::error_code write_and_close(std::FILE* file, const std::function<bool(std::FILE*)>& write)
{
    errno = 0;
    std::error_code error;
    if (!write(file)) error = errno_code(errno);
    // The bytes must be on the disk before the rename puts them in the old
    // file's place, or a crash right after it could still leave a short file.
    errno = 0;
    if (!error && !platform_flush_to_disk(file)) error = errno_code(errno);
    errno = 0;
    if (std::fclose(file) != 0 && !error) error = errno_code(errno);
    return error;
}

// The rename itself reaches the disk with the folder's entry (POSIX); Windows'
// move is asked to write through.
void flush_folder(const fs::path& target)
{
#ifndef _WIN32
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const int fd = ::open(folder.c_str(), O_RDONLY | O_CLOEXEC | O_DIRECTORY);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
#else
    (void)target;
#endif
}

} // namespace

std::string platform_replace_target(const std::string& path)
{
    std::error_code error;
    if (fs::is_symlink(platform_path(path), error)) {
        const fs::path resolved = fs::weakly_canonical(platform_path(path), error);
        if (!error) return platform_path_text(resolved);
    }
    return path;
}

std::error_code platform_replace_file(const std::string& path,
                                      const std::function<bool(std::FILE*)>& write)
{
    const fs::path target = platform_path(platform_replace_target(path));
    bool exists = false;
    if (std::error_code refused = check_target(target, exists)) return refused;
    remove_stale_temporaries(target);
    std::string temporary;
    std::error_code error;
    std::FILE* file = create_temporary(target, exists, temporary, error);
    if (file == nullptr) return error;
    if ((error = write_and_close(file, write))) {
        platform_remove(temporary);
        return error;
    }
    if ((error = platform_rename_over(temporary, platform_path_text(target)))) {
        platform_remove(temporary);
        return error;
    }
    flush_folder(target);
    return {};
}
