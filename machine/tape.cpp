#include "machine/tape.h"

#include <algorithm>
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

void refresh_counter_and_status()
{
    refresh_tape_counter();
    update_status_bar();
}

// The reason of the last failed system call, as the system words it.
std::string system_reason(int error_number)
{
    return std::generic_category().message(error_number);
}

// The failure is kept for the box; the image stays in memory, still modified.
int save_failed(const std::string& reason)
{
    tape.save_error = reason.empty() ? system_reason(EIO) : reason;
    return -1;
}

void report_save_failure()
{
    tape_save_failed(tape_path(), tape.save_error);
}

// A recording its own file refuses goes to a new file the user names instead,
// and stays mounted there; false (nothing changed) when that fails too or the
// name is an existing file, which is never replaced this way.
bool move_recording_to(const std::string& chosen)
{
    std::error_code error;
    if (std::filesystem::exists(std::filesystem::symlink_status(platform_path(chosen), error)))
        return false;
    const std::string old_directory = tape.directory, old_name = tape.file_name;
    const std::string old_error = tape.save_error;
    tape_set_path(chosen, 1);
    if (!tape.file_name.empty() && tape_save() == 0) {
        refresh_tape_window();
        update_status_bar();
        return true;
    }
    tape.directory = old_directory;
    tape.file_name = old_name;
    tape.save_error = old_error;
    return false;
}

// No image in memory any more: the buffer goes and the counters with it.
void release_image()
{
    tape.file_name.clear();
    tape.loaded = false;
    tape.modified = false;
    std::vector<uint8_t>().swap(tape.data);
    tape.position = 0;
    tape.length = 0;
    tape.capacity = 0;
}

// Every mount failure leaves the drive empty, whatever step it happened at.
void mount_failed(int mode)
{
    release_image();
    tape.directory.clear(); // unknown again: the chooser starts in the program folder
    if (mode != 0) post_warning(MESSAGE_TAPE_OPEN_ERROR);
    update_status_bar();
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

} // namespace

int tape_read_byte()
{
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
    if (!tape.loaded) return;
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
    return std::filesystem::exists(std::filesystem::symlink_status(platform_path(path), error));
}

int tape_save()
{
    if (!tape.loaded || !tape.modified) return 0;
    const std::error_code error = platform_replace_file(tape_path(), [](std::FILE* file) {
        const size_t count = static_cast<size_t>(tape.length);
        return count == 0 || std::fwrite(tape.data.data(), 1, count, file) == count;
    });
    if (error) return save_failed(error.message());
    tape.modified = false;
    tape.save_error.clear();
    return 0;
}

int tape_unload()
{
    if (tape_save() != 0) {
        report_save_failure();
        return -1;
    }
    release_image();
    tape.write_protected = true;
    refresh_tape_counter();
    refresh_tape_window();
    update_status_bar();
    return 0;
}

namespace {

// Reads the file at the drive's path into memory, rewound; a failure leaves the
// drive empty (warning 28 unless mode is 0, the silent remount of a hard reset).
int mount_current_path(int mode)
{
    std::string bytes;
    const FileReadStatus status =
        read_regular_file(tape_path(), static_cast<size_t>(TAPE_MAX_LENGTH), bytes);
    if (status != FILE_READ_OK) {
        mount_failed(mode);
        return -1;
    }
    const int length = static_cast<int>(bytes.size());
    std::vector<uint8_t> buffer;
    try {
        buffer.assign(static_cast<size_t>(length) + TAPE_SPARE_BYTES, 0);
    } catch (const std::bad_alloc&) {
        mount_failed(mode);
        return -1;
    }
    std::copy(bytes.begin(), bytes.end(), buffer.begin());
    tape.data.swap(buffer);
    tape.capacity = length + TAPE_SPARE_BYTES;
    tape.length = length;
    tape.modified = false;
    tape.save_error.clear();
    tape.loaded = true;
    tape.position = 0;
    update_status_bar();
    refresh_tape_counter();
    refresh_tape_window();
    refresh_protection_box();
    update_status_bar();
    tape_mounted(tape_path());
    return 0;
}

} // namespace

void tape_load(int mode)
{
    if (mode == 0) {
        if (tape_save() != 0) {
            // The recording is not on its file: the reset keeps it, rewound.
            report_save_failure();
            tape_seek(0);
            return;
        }
        if (tape.file_name.empty()) return;
        mount_current_path(0);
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
        if (move_recording_to(chosen)) {
            tape_mounted(tape_path());
            return 0;
        }
        report_save_failure();
        return -1;
    }
    if (!tape.file_name.empty()) tape_unload();
    tape_set_path(chosen, 1);
    // A name that does not exist yet becomes a blank tape; the mount below
    // refuses what cannot be created.
    tape_create_if_missing(tape_path());
    return mount_current_path(1);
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
    tape = TapeDrive{};
    tape.write_protected = true;
    // Unknown until a tape is chosen; the chooser starts in the program folder.
    tape.directory.clear();
}
