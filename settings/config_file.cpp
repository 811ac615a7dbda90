/*
 * Turns the settings, the machine configuration and the tape's protection and path into one run of
 * bytes, and back. read_config fills a ConfigContents from the live globals, lets parse_config
 * overwrite the fields that pass, then copies the result out again; write_config goes the other
 * way through config_bytes. The two converters share one fixed layout, so a field moved or added
 * in one must move in the other. The loaded flag in config_file_state ties the order together:
 * read_config sets it, and write_config does nothing before that.
 */
#include "settings/config_file.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "host/host_hooks.h"
#include "machine/file_read.h"
#include "machine/platform.h"
#include "machine/tape.h"

ConfigFileState config_file_state;

namespace {

// High byte first, and only the low 16 bits survive: 4000 (0x0FA0) goes out as 0F A0.
void put16(std::vector<uint8_t>& out, int value)
{
    out.push_back((value >> 8) & 0xFF);
    out.push_back(value & 0xFF);
}

// The bytes widen to int without a sign, so the result is 0 to 65535. The caller must have checked
// that two bytes are there.
int get16(const uint8_t* bytes)
{
    return bytes[0] << 8 | bytes[1];
}

bool in_range(int value, int low, int high)
{
    return value >= low && value <= high;
}

// Only a regular file of a sane size (16 bytes and a path): a folder, a FIFO or a
// device of that name is no configuration and must not hold the start-up.
constexpr size_t CONFIG_MAX_BYTES = 1 << 20;

std::vector<uint8_t> read_whole_file(const std::string& path)
{
    std::string text;
    // A refused file gives no bytes, which parse_config then rejects by size.
    if (read_regular_file(path, CONFIG_MAX_BYTES, text) != FILE_READ_OK) return {};
    return std::vector<uint8_t>(text.begin(), text.end());
}

} // namespace

std::vector<uint8_t> config_bytes(const ConfigContents& contents)
{
    const Settings& s = contents.settings;
    const MachineConfiguration& m = contents.machine;
    std::vector<uint8_t> out;
    out.push_back(CONFIG_FORMAT_TAG);
    out.push_back(s.language & 0xFF);
    out.push_back(m.ram_option & 0xFF);
    out.push_back((contents.write_protected ? CONFIG_FLAG_WRITE_PROTECTED : 0) |
                  (m.stop_on_invalid_opcode ? CONFIG_FLAG_STOP_ON_INVALID_OPCODE : 0) |
                  (s.reserved_flag ? CONFIG_FLAG_RESERVED : 0));
    put16(out, m.speed_khz);
    out.push_back(m.basic_option & 0xFF);
    put16(out, s.zoom_width_percent);
    put16(out, s.zoom_height_percent);
    put16(out, s.debug_at_address);
    put16(out, s.debug_dump_address);
    out.push_back(s.cursor_option ? 1 : 0);
    // A zero inside the path would end it early when read back.
    for (char c : contents.tape_path) {
        if (c == '\0') break;
        out.push_back(static_cast<uint8_t>(c));
    }
    out.push_back(0);
    return out;
}

bool parse_config(const uint8_t* bytes, size_t size, ConfigContents& contents)
{
    // The size is tested before the tag byte is read, and both before the first assignment, so a
    // refusal changes nothing.
    if (bytes == nullptr || size < CONFIG_FIXED_BYTES || bytes[0] != CONFIG_FORMAT_TAG)
        return false;
    Settings& s = contents.settings;
    MachineConfiguration& m = contents.machine;
    if (in_range(bytes[1], 0, 1)) s.language = bytes[1];
    if (in_range(bytes[2], 0, 2)) m.ram_option = bytes[2];
    contents.write_protected = (bytes[3] & CONFIG_FLAG_WRITE_PROTECTED) != 0;
    m.stop_on_invalid_opcode = (bytes[3] & CONFIG_FLAG_STOP_ON_INVALID_OPCODE) != 0;
    s.reserved_flag = (bytes[3] & CONFIG_FLAG_RESERVED) != 0;
    if (const int speed = get16(bytes + 4); in_range(speed, 100, 9999)) m.speed_khz = speed;
    if (in_range(bytes[6], 0, 1)) m.basic_option = bytes[6];
    if (const int width = get16(bytes + 7); in_range(width, 1, 999)) s.zoom_width_percent = width;
    if (const int height = get16(bytes + 9); in_range(height, 1, 999))
        s.zoom_height_percent = height;
    // Every 16-bit value is accepted as an address here, hence no range test.
    s.debug_at_address = get16(bytes + 11);
    s.debug_dump_address = get16(bytes + 13);
    if (in_range(bytes[15], 0, 1)) s.cursor_option = bytes[15] == 1;
    // The first string, up to its zero byte or the end of the file; the two a
    // reader also accepts after it carry nothing.
    size_t end = CONFIG_FIXED_BYTES;
    // With 19 bytes ending in 'a', 'b', 0 this stops at 18, giving the path "ab"; a file of
    // exactly 16 bytes gives an empty path.
    while (end < size && bytes[end] != 0)
        ++end;
    contents.tape_path.assign(reinterpret_cast<const char*>(bytes) + CONFIG_FIXED_BYTES,
                              end - CONFIG_FIXED_BYTES);
    return true;
}

void config_file_reset_state()
{
    config_file_state = ConfigFileState{};
}

std::string config_file_path()
{
    return program_dir + CONFIG_FILE_NAME;
}

bool read_config()
{
    // Set before the outcome is known, so that a first start without a file still writes one at
    // exit.
    config_file_state.loaded = true;
    const std::vector<uint8_t> bytes = read_whole_file(config_file_path());
    ConfigContents contents{settings, machine_configuration, tape.write_protected, ""};
    if (!parse_config(bytes.data(), bytes.size(), contents)) return false;
    settings = contents.settings;
    machine_configuration = contents.machine;
    tape.write_protected = contents.write_protected;
    tape_set_path(contents.tape_path, 1);
    return true;
}

std::error_code write_config()
{
    if (!config_file_state.loaded) return {};
    // With no tape mounted the name is empty and the directory alone is stored; its closing
    // separator makes tape_set_path split it back into the same directory and an empty name.
    const std::vector<uint8_t> bytes = config_bytes(
        {settings, machine_configuration, tape.write_protected, tape.directory + tape.file_name});
    return platform_replace_file(config_file_path(), [&bytes](std::FILE* file) {
        // A short count, as on a full disk, answers false.
        return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    });
}
