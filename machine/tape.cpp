#include "machine/tape.h"

#include <cstdio>
#include <filesystem>
#include <new>
#include <system_error>

#include "host/host_hooks.h"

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

bool write_all(const std::string& path, const uint8_t* bytes, int count)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    bool ok = count == 0 || std::fwrite(bytes, 1, count, file) == static_cast<size_t>(count);
    ok = std::fflush(file) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    return ok;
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
    const std::string target = tape_path();
    const std::string temporary = target + ".kxtmp";
    if (!write_all(temporary, tape.data.data(), tape.length)) {
        std::remove(temporary.c_str());
        return;
    }
    std::error_code error;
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
    tape.file_name.clear();
    tape.write_protected = true;
    tape.loaded = false;
    tape.modified = false;
    std::vector<uint8_t>().swap(tape.data);
    tape.position = 0;
    tape.length = 0;
    tape.capacity = 0;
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
        if (std::FILE* probe = std::fopen(path.c_str(), "rb")) {
            std::fclose(probe);
        } else if (std::FILE* created = std::fopen(path.c_str(), "wb")) {
            std::fclose(created);
        }
    }

    const std::string path = tape_path();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        tape.loaded = false;
        tape.directory = program_dir;
        tape.file_name.clear();
        if (mode != 0) post_warning(MESSAGE_TAPE_OPEN_ERROR);
        update_status_bar();
        return;
    }
    long size = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
    std::rewind(file);
    if (size < 0 || size > 0x3FFFFFFF - TAPE_SPARE_BYTES) {
        std::fclose(file);
        tape.loaded = false;
        return;
    }
    const int length = static_cast<int>(size);
    std::vector<uint8_t> buffer;
    try {
        buffer.assign(static_cast<size_t>(length) + TAPE_SPARE_BYTES, 0);
    } catch (const std::bad_alloc&) {
        std::fclose(file);
        tape.loaded = false;
        return;
    }
    const size_t got = length == 0 ? 0 : std::fread(buffer.data(), 1, length, file);
    std::fclose(file);
    tape.data.swap(buffer);
    tape.capacity = length + TAPE_SPARE_BYTES;
    // A file that shrank while being read mounts as far as it could be read.
    tape.length = static_cast<int>(got);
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
