#include "machine/tape.h"

#include <cstdio>
#include <filesystem>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif
#include <new>
#include <system_error>

#include "host/host_hooks.h"
#include "host/message_table.h"

TapeDrive tape;

namespace {

void refresh_counter_and_status()
{
    refresh_tape_counter();
    update_status_bar();
}

std::string tape_path()
{
    return tape.directory + tape.file_name;
}

// The bytes must be on the disk before the rename puts them in the tape's place,
// or a crash right after it could still leave a short tape file.
bool flush_to_disk(std::FILE* file)
{
    if (std::fflush(file) != 0) return false;
#ifdef _WIN32
    return _commit(_fileno(file)) == 0;
#else
    return fsync(fileno(file)) == 0;
#endif
}

bool write_all(const std::string& path, const uint8_t* bytes, int count)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    bool ok = count == 0 || std::fwrite(bytes, 1, count, file) == static_cast<size_t>(count);
    ok = flush_to_disk(file) && ok;
    ok = std::fclose(file) == 0 && ok;
    return ok;
}

// The file the write-back must replace: a link is followed, so the tape it points
// at is updated rather than the link turned into a file of its own.
std::string write_back_target()
{
    const std::filesystem::path path = tape_path();
    std::error_code error;
    if (std::filesystem::is_symlink(path, error)) {
        const std::filesystem::path resolved = std::filesystem::weakly_canonical(path, error);
        if (!error) return resolved.string();
    }
    return path.string();
}

// A tape file the user may not write is left alone, as a plain open for writing
// would: the rename alone needs only the folder to be writable.
bool target_writable(const std::string& target)
{
    std::error_code error;
    if (!std::filesystem::exists(target, error)) return true;
    std::FILE* file = std::fopen(target.c_str(), "r+b");
    if (!file) return false;
    std::fclose(file);
    return true;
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
    tape.directory = program_dir;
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

void tape_save()
{
    if (!tape.loaded || !tape.modified) return;
    const std::string target = write_back_target();
    if (!target_writable(target)) return;
    const std::string temporary = target + ".kxtmp";
    if (!write_all(temporary, tape.data.data(), tape.length)) {
        std::remove(temporary.c_str());
        return;
    }
    std::error_code error;
    const auto permissions = std::filesystem::status(target, error).permissions();
    if (!error) std::filesystem::permissions(temporary, permissions, error);
    error.clear();
    std::filesystem::rename(temporary, target, error);
    if (error) {
        std::remove(temporary.c_str());
        return;
    }
    tape.modified = false;
}

void tape_unload()
{
    tape_save();
    release_image();
    tape.write_protected = true;
    refresh_tape_counter();
    refresh_tape_window();
    update_status_bar();
}

void tape_load(int mode)
{
    tape_save();
    if (mode == 0) {
        if (tape.file_name.empty()) return;
    } else {
        if (!tape.file_name.empty()) tape_unload();
        std::string chosen;
        if (choose_file(1, chosen) != 0) return;
        tape_set_path(chosen, 1);
        const std::string path = tape_path();
        // A name that does not exist yet becomes a blank tape; one that exists is
        // not opened here (a FIFO would block), the mount below checks it.
        std::error_code exists_error;
        if (!std::filesystem::exists(path, exists_error))
            if (std::FILE* created = std::fopen(path.c_str(), "wb")) std::fclose(created);
    }

    const std::string path = tape_path();
    std::error_code error;
    // Only a plain file is a tape; a folder would open for reading on some systems.
    const bool regular = std::filesystem::is_regular_file(path, error);
    std::FILE* file = regular ? std::fopen(path.c_str(), "rb") : nullptr;
    if (!file) {
        mount_failed(mode);
        return;
    }
    long size = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
    std::rewind(file);
    if (size < 0 || size > 0x3FFFFFFF - TAPE_SPARE_BYTES) {
        std::fclose(file);
        mount_failed(mode);
        return;
    }
    const int length = static_cast<int>(size);
    std::vector<uint8_t> buffer;
    try {
        buffer.assign(static_cast<size_t>(length) + TAPE_SPARE_BYTES, 0);
    } catch (const std::bad_alloc&) {
        std::fclose(file);
        mount_failed(mode);
        return;
    }
    const size_t got = length == 0 ? 0 : std::fread(buffer.data(), 1, length, file);
    const bool read_error = std::ferror(file) != 0;
    std::fclose(file);
    // A tape mounted short would later be written back over the whole file.
    if (read_error || got != static_cast<size_t>(length)) {
        mount_failed(mode);
        return;
    }
    tape.data.swap(buffer);
    tape.capacity = length + TAPE_SPARE_BYTES;
    tape.length = length;
    tape.modified = false;
    tape.loaded = true;
    tape.position = 0;
    update_status_bar();
    refresh_tape_counter();
    refresh_tape_window();
    refresh_protection_box();
    update_status_bar();
}

void tape_set_path(const std::string& path, int number)
{
    if (number != 1) return;
    const size_t cut = path.find_last_of("/\\");
    if (cut == std::string::npos) {
        tape.directory = program_dir;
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
    tape.directory = program_dir;
}
