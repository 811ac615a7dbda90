// The few things the host's files and streams do differently on Windows and on
// POSIX systems, behind one small interface; nothing else in the program asks
// which system it runs on.
#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

// The longest tape image the drive takes in: it holds the whole image in memory
// (and a copy while it reads the file), so a browser's tab, whose memory is a
// few hundred MiB at most, takes far less than a desktop.
#ifdef __EMSCRIPTEN__
constexpr int PLATFORM_MAX_TAPE_BYTES = 64 << 20;
#else
constexpr int PLATFORM_MAX_TAPE_BYTES = 0x3FFFFFFF;
#endif

// Paths are UTF-8 throughout the program, as Qt hands them over and as Linux
// keeps them; on Windows they reach the system as wide characters, so a folder
// named in any language opens (the narrow calls would read the bytes in the
// ANSI code page).
std::filesystem::path platform_path(const std::string& utf8);
// A path back to UTF-8 text.
std::string platform_path_text(const std::filesystem::path& path);
// fopen and remove for a UTF-8 path.
std::FILE* platform_fopen(const std::string& utf8_path, const char* mode);
int platform_remove(const std::string& utf8_path);
// The program's arguments (argv[1] on) as UTF-8: on Windows from the wide
// command line, since argv holds them in the ANSI code page.
std::vector<std::string> platform_arguments(int argc, char** argv);

// Pushes what was written to `file` through to the disk; false when it failed.
bool platform_flush_to_disk(std::FILE* file);

// Puts `from` in the place of `to`, replacing a file already there in one step:
// a reader sees the old file or the new one, never none. The error, empty when
// it worked (both files are then as they were otherwise).
std::error_code platform_rename_over(const std::string& from, const std::string& to);

// Replaces the whole contents of the file at `path` (created when missing) so
// that it is never left half-written: `write` fills a temporary file made beside
// it under a name no other writer uses ("<name>.<process>-<n>.kxtmp"), with the
// old file's permissions (the user's umask for a new one); it is flushed to the
// disk, closed, then renamed over the old file. A link is followed, so the file
// it points at is replaced. When no temporary can be made, the old file is never
// written in place: the error says why and the old file is as it was. `write`
// answers false when a write failed (errno then says why). Temporaries left by
// writers that are gone (killed during a write) are removed first.
std::error_code platform_replace_file(const std::string& path,
                                      const std::function<bool(std::FILE*)>& write);

// For tests: when not 0, the next temporary files cannot be created and fail
// with this errno value (as in a folder the user may not write, or a full disk).
extern int platform_temporary_fault;

// The file a replacement writes: `path`, or the file a link there points at.
std::string platform_replace_target(const std::string& path);

// Creates the file and opens it for writing bytes, only when no file of that
// name exists yet: the test and the creation are one step. nullptr otherwise,
// with errno EEXIST for a name that is taken. (Windows' own C library has no
// "x" mode for fopen.)
std::FILE* platform_create_new_file(const std::string& path);

// 0 when the user may write the existing file at `path`, else the errno value
// that says why not. Nothing is opened for writing to find out.
int platform_write_access(const std::string& path);

enum PlatformOpenStatus : int {
    PLATFORM_OPEN_OK = 0,
    PLATFORM_OPEN_FAILED,      // missing, unreadable
    PLATFORM_OPEN_NOT_REGULAR, // a folder, a FIFO, a device...
    PLATFORM_OPEN_TOO_LARGE,   // more than max_bytes
};

// Opens a regular file of at most max_bytes for reading bytes, without blocking
// on a FIFO and, where the system allows, checking the file that was opened
// rather than the name. nullptr with the reason in `status` otherwise.
std::FILE* platform_open_regular_file(const std::string& path, size_t max_bytes,
                                      PlatformOpenStatus& status);

// Opens a regular file for appending bytes, created when missing, without
// blocking on a FIFO (which waits for a reader) and checking the file that was
// opened rather than the name. nullptr otherwise: PLATFORM_OPEN_NOT_REGULAR for
// a FIFO, a device or a folder, PLATFORM_OPEN_FAILED with errno saying why.
std::FILE* platform_open_regular_for_append(const std::string& path, PlatformOpenStatus& status);

// Standard input and output carry bytes as they are: no CR LF translation and no
// end of file at a Ctrl-Z, so a program reads and prints the same bytes everywhere.
void platform_binary_stdio();

// An advisory lock between programs on one file, so that two of them never
// record on one tape: held from a mount to the unload. It lives on a small file of
// its own in the user's temporary folder, named after the file's full path, so
// that replacing the file by a rename does not drop it. The system releases it
// when the program ends, however it ends.
using PlatformLock = long long;
constexpr PlatformLock PLATFORM_NO_LOCK = -1;
// The lock on the file at `path`; PLATFORM_NO_LOCK when another program holds it
// (`held_elsewhere` true) or when no lock can be made here (false: nothing then
// keeps the file from being used).
PlatformLock platform_lock_file(const std::string& path, bool& held_elsewhere);
void platform_unlock_file(PlatformLock& lock);
