#include "machine/tape.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <new>
#include <system_error>

#include "host/host_hooks.h"
#include "host/message_table.h"
#include "machine/file_read.h"
#include "machine/platform.h"

TapeDrive tape;

namespace {

namespace fs = std::filesystem;

void refresh_counter_and_status()
{
    refresh_tape_counter();
    update_status_bar();
}

// FNV-1a, 64 bits: enough to tell the file's bytes from the ones the drive knows.
uint64_t bytes_hash(const uint8_t* bytes, size_t size)
{
    uint64_t hash = 14695981039346656037ull;
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ bytes[i]) * 1099511628211ull;
    return hash;
}

// The size and time of the file at the tape's path; false when it is gone.
bool file_size_and_time(uint64_t& size, long long& time)
{
    std::error_code error;
    const fs::path path = platform_path(tape_path());
    size = fs::file_size(path, error);
    if (error) return false;
    time = static_cast<long long>(fs::last_write_time(path, error).time_since_epoch().count());
    return !error;
}

// The file now holds what the drive holds (just read or just written).
void remember_file(const uint8_t* bytes, size_t size)
{
    tape.stamp = TapeFileStamp{};
    uint64_t file_size = 0;
    long long time = 0;
    if (!file_size_and_time(file_size, time)) return;
    tape.stamp = TapeFileStamp{true, file_size, time, bytes_hash(bytes, size)};
}

enum FileChange : int {
    FILE_SAME,       // as the drive last read or wrote it (or gone: nothing to lose)
    FILE_CHANGED,    // other bytes, now in `bytes`
    FILE_UNREADABLE, // changed, and cannot be read
};

// Whether another program changed the file since the drive read or wrote it:
// the size and time tell at once when nothing changed; otherwise the bytes are
// compared.
FileChange file_changed(std::string& bytes)
{
    if (!tape.stamp.known) return FILE_SAME;
    uint64_t size = 0;
    long long time = 0;
    if (!file_size_and_time(size, time)) return FILE_SAME;
    if (size == tape.stamp.size && time == tape.stamp.time) return FILE_SAME;
    if (read_regular_file(tape_path(), static_cast<size_t>(TAPE_MAX_LENGTH), bytes) != FILE_READ_OK)
        return FILE_UNREADABLE;
    const uint64_t hash = bytes_hash(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    if (bytes.size() == tape.stamp.size && hash == tape.stamp.hash) {
        tape.stamp.time = time; // touched, not changed
        return FILE_SAME;
    }
    return FILE_CHANGED;
}

// The failure is kept for the box; the image stays in memory, still modified.
int save_failed(const std::string& reason)
{
    tape.save_error = reason.empty() ? std::generic_category().message(EIO) : reason;
    return -1;
}

// No image in memory any more: the buffer goes and the counters with it.
void release_image()
{
    tape.file_name.clear();
    tape.loaded = false;
    tape.modified = false;
    tape.conflict = false;
    tape.in_use_elsewhere = false;
    tape.stamp = TapeFileStamp{};
    std::vector<uint8_t>().swap(tape.data);
    tape.position = 0;
    tape.length = 0;
    tape.capacity = 0;
    platform_unlock_file(tape.lock);
}

// Why a file does not mount, as a warning row: no such file (or no file at all:
// a folder, a FIFO), too large, or there and unreadable.
int mount_failure_row(FileReadStatus status)
{
    if (status == FILE_READ_TOO_LARGE) return MESSAGE_TAPE_TOO_LARGE;
    if (status == FILE_READ_NOT_REGULAR) return MESSAGE_TAPE_OPEN_ERROR;
    std::error_code error;
    if (!fs::exists(platform_path(tape_path()), error)) return MESSAGE_TAPE_OPEN_ERROR;
    return MESSAGE_TAPE_UNREADABLE;
}

// Every mount failure leaves the drive empty, whatever step it happened at, and
// says why (the silent remount of an empty drive at a hard reset included: a
// tape that was there at the last exit and no longer mounts is worth a word).
void mount_failed(int row)
{
    release_image();
    tape.mount_error = message_text(row);
    tape.directory.clear(); // unknown again: the chooser starts in the program folder
    post_warning(row);
    refresh_tape_window();
    update_status_bar();
}

// The image becomes `bytes`, the position clamped to it; false (nothing changed)
// when there is no memory for it.
bool take_image(const std::string& bytes, int position)
{
    const int length = static_cast<int>(bytes.size());
    std::vector<uint8_t> buffer;
    try {
        buffer.assign(static_cast<size_t>(length) + TAPE_SPARE_BYTES, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    std::copy(bytes.begin(), bytes.end(), buffer.begin());
    tape.data.swap(buffer);
    tape.capacity = length + TAPE_SPARE_BYTES;
    tape.length = length;
    tape.position = std::clamp(position, 0, length);
    tape.modified = false;
    tape.conflict = false;
    tape.save_error.clear();
    tape.loaded = true;
    remember_file(tape.data.data(), bytes.size());
    return true;
}

void refresh_everything()
{
    update_status_bar();
    refresh_tape_counter();
    refresh_tape_window();
    refresh_protection_box();
    update_status_bar();
}

// Takes the lock on the mounted tape; a tape another program holds becomes
// write-protected, with a warning that says why.
void lock_mounted_tape()
{
    platform_unlock_file(tape.lock);
    bool elsewhere = false;
    tape.lock = platform_lock_file(tape_path(), elsewhere);
    tape.in_use_elsewhere = elsewhere;
    if (!elsewhere) return;
    tape.write_protected = true;
    post_warning(MESSAGE_TAPE_IN_USE);
}

// Reads the file at the drive's path into memory, rewound; a failure leaves the
// drive empty and says why (a file that is simply gone, at the start-up's mount,
// silently: the drive is empty, as the user left it).
int mount_current_path(bool quiet_when_missing)
{
    std::string bytes;
    const FileReadStatus status =
        read_regular_file(tape_path(), static_cast<size_t>(TAPE_MAX_LENGTH), bytes);
    if (status != FILE_READ_OK) {
        std::error_code error;
        if (quiet_when_missing && !fs::exists(platform_path(tape_path()), error)) {
            release_image();
            tape.directory.clear(); // none known: the chooser starts in the program folder
            update_status_bar();
            return -1;
        }
        mount_failed(mount_failure_row(status));
        return -1;
    }
    if (!take_image(bytes, 0)) {
        mount_failed(MESSAGE_TAPE_TOO_LARGE);
        return -1;
    }
    tape.mount_error.clear();
    tape.active = tape.recording = false;
    tape.quiet_cycles = 0;
    lock_mounted_tape();
    refresh_everything();
    tape_mounted(tape_path());
    return 0;
}

// Makes room for the byte at `position`; false when the buffer cannot grow.
bool grow_for_position()
{
    if (tape.position < tape.capacity) return true;
    const int limit = tape.max_capacity > 0 ? tape.max_capacity : 0x40000000;
    int wanted = tape.capacity > 0 ? tape.capacity : TAPE_SPARE_BYTES;
    wanted = wanted <= limit / 2 ? wanted * 2 : limit;
    if (wanted <= tape.position) return false;
    try {
        tape.data.resize(static_cast<size_t>(wanted), 0);
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
    tape.capacity = wanted;
    return true;
}

// The first byte after a quiet spell: the file may have changed meanwhile.
void begin_access()
{
    if (!tape.active) {
        tape.active = true;
        tape_follow_file();
    }
    tape.quiet_cycles = 0;
}

// A recording starts on a tape that the lock could not be taken for at its mount
// (another program had it): the lock is tried again, as that program may have
// ended; false when it still holds the tape.
bool may_record()
{
    if (tape.lock != PLATFORM_NO_LOCK || !tape.in_use_elsewhere) return true;
    bool elsewhere = false;
    tape.lock = platform_lock_file(tape_path(), elsewhere);
    tape.in_use_elsewhere = elsewhere;
    if (!elsewhere) return true;
    tape.write_protected = true;
    refresh_protection_box();
    post_warning(MESSAGE_TAPE_IN_USE);
    return false;
}

void recording_ended()
{
    // A tape held in memory with no file (the tape tool's blank one) has nowhere to go.
    if (!tape.loaded || tape.file_name.empty()) return;
    if (tape.modified && tape_save() != 0) tape_report_save_failure();
    refresh_tape_window();
    update_status_bar();
}

} // namespace

int tape_read_byte()
{
    begin_access();
    if (!tape.loaded) return 0;
    if (tape.position == tape.length) {
        tape.position = tape.length + 1;
        post_warning(MESSAGE_END_OF_TAPE);
    }
    if (tape.position > tape.length) return 0;
    const int b = tape.data[tape.position];
    ++tape.position;
    if (tape.position % TAPE_BLOCK_BYTES == 0) refresh_counter_and_status();
    return b;
}

void tape_write_byte(int v)
{
    begin_access();
    const bool starting = !tape.recording;
    tape.recording = true;
    if (!tape.loaded) {
        // Once per recording: the firmware itself cannot tell.
        if (starting) post_warning(MESSAGE_TAPE_NO_TAPE_RECORDING);
        return;
    }
    if (starting && !tape.write_protected && !may_record()) return;
    if (tape.write_protected) {
        post_warning(MESSAGE_TAPE_PROTECTED);
        return;
    }
    if (!grow_for_position()) {
        post_warning(MESSAGE_TAPE_PROTECTED);
        return;
    }
    // Past a read beyond the end the gap of one byte joins the tape: make it 0.
    for (int i = tape.length; i < tape.position; ++i)
        tape.data[i] = 0;
    tape.data[tape.position] = static_cast<uint8_t>(v);
    ++tape.position;
    if (tape.position > tape.length) tape.length = tape.position;
    tape.modified = true;
    if (tape.position % TAPE_BLOCK_BYTES == 0) refresh_counter_and_status();
}

void tape_clock(int cycles)
{
    if (!tape.active) return;
    tape.quiet_cycles += cycles;
    if (tape.quiet_cycles < TAPE_QUIET_CYCLES) return;
    tape.active = false;
    tape.quiet_cycles = 0;
    if (!tape.recording) return;
    tape.recording = false;
    recording_ended();
}

void tape_seek(int p)
{
    if (p < 0) p = 0;
    if (p > tape.length) p = tape.length;
    tape.position = p;
    refresh_counter_and_status();
}

std::string tape_path()
{
    return tape.directory + tape.file_name;
}

bool tape_create_if_missing(const std::string& path)
{
    // Created exclusively, so an existing file (or a dangling link) is never
    // opened for writing, let alone truncated.
    if (std::FILE* created = platform_create_new_file(path)) {
        std::fclose(created);
        return true;
    }
    std::error_code error;
    return fs::exists(fs::symlink_status(platform_path(path), error));
}

int tape_save()
{
    if (!tape.loaded || !tape.modified) return 0;
    tape.conflict = false;
    std::string ignored;
    if (file_changed(ignored) != FILE_SAME) {
        tape.conflict = true;
        return save_failed(message_text(MESSAGE_TAPE_CHANGED_ELSEWHERE));
    }
    const std::error_code error = platform_replace_file(tape_path(), [](std::FILE* file) {
        const size_t count = static_cast<size_t>(tape.length);
        return count == 0 || std::fwrite(tape.data.data(), 1, count, file) == count;
    });
    if (error) return save_failed(error.message());
    tape.modified = false;
    tape.save_error.clear();
    remember_file(tape.data.data(), static_cast<size_t>(tape.length));
    return 0;
}

void tape_report_save_failure()
{
    if (tape.conflict)
        tape_conflict(tape_path());
    else
        tape_save_failed(tape_path(), tape.save_error);
}

bool tape_follow_file()
{
    if (!tape.loaded || tape.modified) return !tape.modified;
    std::string bytes;
    const FileChange change = file_changed(bytes);
    if (change == FILE_SAME) return true;
    if (change == FILE_UNREADABLE || !take_image(bytes, tape.position)) return false;
    ++tape.rereads;
    refresh_everything();
    return true;
}

int tape_reread()
{
    if (!tape.loaded) return -1;
    std::string bytes;
    if (read_regular_file(tape_path(), static_cast<size_t>(TAPE_MAX_LENGTH), bytes) !=
            FILE_READ_OK ||
        !take_image(bytes, tape.position))
        return -1;
    refresh_everything();
    return 0;
}

int tape_keep_recording_as(const std::string& chosen)
{
    // A recording its own file refuses goes to a new file the user names instead,
    // and stays mounted there; an existing file is never replaced this way.
    std::error_code error;
    if (chosen.empty() || fs::exists(fs::symlink_status(platform_path(chosen), error))) return -1;
    const std::string old_directory = tape.directory, old_name = tape.file_name;
    const std::string old_error = tape.save_error;
    const TapeFileStamp old_stamp = tape.stamp;
    tape_set_path(chosen, 1);
    tape.stamp = TapeFileStamp{};
    if (!tape.file_name.empty() && tape_save() == 0) {
        lock_mounted_tape();
        refresh_everything();
        tape_mounted(tape_path());
        return 0;
    }
    tape.directory = old_directory;
    tape.file_name = old_name;
    tape.save_error = old_error;
    tape.stamp = old_stamp;
    return -1;
}

std::string tape_recording_name()
{
    std::string stem = tape.file_name;
    const size_t dot = stem.find_last_of('.');
    if (dot != std::string::npos && dot > 0) stem.resize(dot);
    for (int n = 1; n < 10000; ++n) {
        const std::string name = tape.directory + stem + "-recording-" + std::to_string(n) + ".k7";
        std::error_code error;
        if (!fs::exists(fs::symlink_status(platform_path(name), error))) return name;
    }
    return {};
}

int tape_unload()
{
    if (tape_save() != 0) {
        tape_report_save_failure();
        return -1;
    }
    release_image();
    tape.write_protected = true;
    tape.active = tape.recording = false;
    refresh_tape_counter();
    refresh_tape_window();
    update_status_bar();
    return 0;
}

void tape_load(int mode)
{
    if (mode == 0) {
        // A hard reset: the recorder is not the computer's to rewind.
        if (tape.loaded) {
            if (tape_save() != 0) tape_report_save_failure();
            return;
        }
        if (tape.file_name.empty()) return;
        mount_current_path(true);
        return;
    }
    // The file first: a cancelled chooser leaves the drive as it was.
    std::string chosen;
    if (choose_file(1, chosen) != 0) return;
    tape_mount(chosen);
}

int tape_mount(const std::string& chosen)
{
    if (!tape.file_name.empty() && tape_save() != 0) {
        // The recording went to the new name instead, and stays mounted there.
        if (tape_keep_recording_as(chosen) == 0) return 0;
        tape_report_save_failure();
        return -1;
    }
    if (!tape.file_name.empty()) tape_unload();
    tape_set_path(chosen, 1);
    // A name that does not exist yet becomes a blank tape; the mount below
    // refuses what cannot be created.
    std::error_code error;
    const bool existed = fs::exists(fs::symlink_status(platform_path(tape_path()), error));
    tape_create_if_missing(tape_path());
    // Protected, unless the user has just made this tape: a new name, an empty file.
    tape.write_protected = true;
    if (mount_current_path(false) != 0) return -1;
    if (!tape.in_use_elsewhere && (!existed || tape.length == 0)) {
        tape.write_protected = false;
        refresh_protection_box();
        update_status_bar();
    }
    return 0;
}

int tape_mount_restored(const std::string& path, int position)
{
    release_image();
    tape.write_protected = true;
    tape.active = tape.recording = false;
    std::string extension = platform_path_text(platform_path(path).extension());
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::error_code error;
    const fs::file_status status = fs::symlink_status(platform_path(path), error);
    if (!fs::exists(status)) return -1;
    if (!fs::is_regular_file(status) || extension != ".k7") return -2;
    std::string bytes;
    if (read_regular_file(path, static_cast<size_t>(TAPE_MAX_LENGTH), bytes) != FILE_READ_OK)
        return -1;
    const std::string old_directory = tape.directory;
    tape_set_path(path, 1);
    if (tape.file_name.empty() || !take_image(bytes, 0)) {
        tape.file_name.clear();
        tape.directory = old_directory;
        return -1;
    }
    tape.position = std::clamp(position, 0, tape.length + 1);
    lock_mounted_tape();
    tape.write_protected = true;
    refresh_everything();
    tape_mounted(tape_path());
    return 0;
}

void tape_set_path(const std::string& path, int number)
{
    if (number != 1) return;
    const size_t cut = path.find_last_of("/\\");
    if (cut == std::string::npos) {
        // No folder: none is known (the configuration then stores none).
        tape.directory.clear();
        tape.file_name.clear();
        return;
    }
    tape.directory = path.substr(0, cut + 1);
    tape.file_name = path.substr(cut + 1);
}

void tape_reset_state()
{
    platform_unlock_file(tape.lock);
    tape = TapeDrive{};
    tape.write_protected = true;
    // Unknown until a tape is chosen; the chooser starts in the program folder.
    tape.directory.clear();
}
