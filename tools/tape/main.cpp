// kestrelix-tape: K7 images for scripts. `list` prints the catalogue, `extract`
// writes a record out (a BASIC program as its listing, a memory image as raw
// bytes), `add` appends a record. BASIC programs go through the headless machine:
// the listing is typed into BASIC 14K and saved with CSAVE, and read back with
// CLOAD, so the program's own tokeniser and keyword table do the work and the
// record is exactly what CLOAD reads.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "cpu/cpu.h"
#include "cpu/run_slice.h"
#include "debugger/basic_view.h"
#include "debugger/symbols.h"
#include "host/host_hooks.h"
#include "machine/file_read.h"
#include "machine/keysim.h"
#include "machine/machine.h"
#include "machine/platform.h"
#include "machine/tape.h"
#include "machine/tape_records.h"
#include "settings/settings.h"

namespace {

constexpr int EXIT_FAILED = 1;
constexpr int EXIT_USAGE = 2;
constexpr uint64_t MAX_RUN_CYCLES = 4000000000ULL;
constexpr int MAX_LINE_NUMBER = 63999;

const char* const USAGE = "usage: kestrelix-tape list TAPE.k7\n"
                          "       kestrelix-tape extract TAPE.k7 NAME [-o FILE]\n"
                          "       kestrelix-tape add TAPE.k7 LISTING.bas [--name NAME]\n"
                          "       kestrelix-tape add TAPE.k7 FILE.bin --start ADDR --name NAME\n";

int fail(const std::string& message)
{
    std::fprintf(stderr, "kestrelix-tape: %s\n", message.c_str());
    return EXIT_FAILED;
}

bool read_file(const std::string& path, std::vector<uint8_t>& bytes, std::string& error)
{
    std::string text;
    const FileReadStatus status = read_regular_file(path, TAPE_MAX_LENGTH, text);
    if (status != FILE_READ_OK) {
        error = status == FILE_READ_NOT_REGULAR ? path + " is not a regular file"
                : status == FILE_READ_TOO_LARGE ? path + " is too large"
                                                : "cannot read " + path;
        return false;
    }
    bytes.assign(text.begin(), text.end());
    return true;
}

const char* type_name(int type)
{
    return type == TAPE_RECORD_BASIC ? "BASIC" : type == TAPE_RECORD_MEMORY ? "memory" : "?";
}

int list_tape(const std::string& path)
{
    std::vector<uint8_t> image;
    std::string error;
    if (!read_file(path, image, error)) return fail(error);
    const std::vector<TapeRecord> records = tape_records(image);
    std::printf("%-7s %-10s %-6s %-6s %-6s %s\n", "counter", "name", "type", "start", "length",
                "checksums");
    bool all_good = true;
    for (const TapeRecord& record : records) {
        char start[8] = "-";
        if (record.type == TAPE_RECORD_MEMORY)
            std::snprintf(start, sizeof start, "$%04X", record.start);
        std::printf("%04zu    %-10s %-6s %-6s %-6d %s\n", record.offset / TAPE_BLOCK_BYTES,
                    record.name.c_str(), type_name(record.type), start, record.length,
                    record.good ? "good" : ("BAD: " + record.problem).c_str());
        all_good = all_good && record.good;
    }
    return all_good ? 0 : EXIT_FAILED;
}

// The machine without a window, BASIC 14K booted and waiting for a key, the tape
// (if any) mounted.
bool run_until_waiting()
{
    uint64_t run = 0;
    while (run < MAX_RUN_CYCLES) {
        run_slice_until(100000, key_simulation.wait_address);
        run += static_cast<uint64_t>(slice_progress.cycles);
        if (cpu.pc == key_simulation.wait_address) return true;
    }
    return false;
}

bool boot_machine(const std::string& tape_file, bool writable)
{
    host_hooks_reset();
    host_hooks.post_warning = [](int) {};
    machine_reset_state();
    settings_reset();
    settings.basic_option = 1;
    settings.ram_option = 1;
    settings_apply_to_machine();
    std::error_code error;
    tape_set_path(std::filesystem::absolute(tape_file, error).string(), 1);
    tape.write_protected = !writable;
    tape.takes_no_lock = true;
    hard_reset();
    keysim_use_firmware_addresses();
    // The listing is detokenised with the firmware's own keyword table (KWTAB).
    load_firmware_symbols(settings.basic_option);
    return run_until_waiting() && tape.loaded;
}

bool type_text(const std::string& text)
{
    load_text_bytes(text);
    key_simulation.chars_per_step = SIM_CHARS_PER_LINE_STEP;
    key_simulation.state = SIM_TYPING;
    while (key_simulation.state != SIM_IDLE)
        keyboard_simulation_step();
    return run_until_waiting();
}

int write_output(const std::string& path, const std::string& bytes)
{
    if (path.empty() || path == "-") {
        std::fwrite(bytes.data(), 1, bytes.size(), stdout);
        return 0;
    }
    const std::error_code failed = platform_replace_file(path, [&bytes](std::FILE* file) {
        return bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    });
    return failed ? fail("cannot write " + path + ": " + failed.message()) : 0;
}

int extract(const std::string& tape_file, const std::string& name, const std::string& output)
{
    std::vector<uint8_t> image;
    std::string error;
    if (!read_file(tape_file, image, error)) return fail(error);
    for (const TapeRecord& record : tape_records(image)) {
        if (record.name != name) continue;
        if (!record.good)
            return fail("record " + name + " at counter " +
                        std::to_string(record.offset / TAPE_BLOCK_BYTES) +
                        " is damaged: " + record.problem);
        if (record.type != TAPE_RECORD_BASIC)
            return write_output(output, std::string(record.data.begin(), record.data.end()));
        if (!boot_machine(tape_file, false) || !type_text("CLOAD\"" + name + "\"\r"))
            return fail("the machine could not load " + name);
        std::string listing;
        for (const BasicLine& line : basic_program())
            listing += std::to_string(line.number) + " " + line.text + "\n";
        if (listing.empty()) return fail("record " + name + " holds no program");
        return write_output(output, listing);
    }
    return fail("no record named " + name + " on " + tape_file);
}

// Every line of a listing must be a program line: a line typed without a number
// would run as a command.
bool check_listing(const std::string& path, const std::string& text, std::string& typed,
                   size_t& line_count, std::string& error)
{
    std::set<long> numbers;
    size_t line_number = 0;
    size_t from = 0;
    while (from < text.size()) {
        size_t end = text.find('\n', from);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(from, end - from);
        from = end + 1;
        ++line_number;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        if (line.empty()) continue;
        size_t digits = 0;
        while (digits < line.size() && digits < 6 &&
               std::isdigit(static_cast<unsigned char>(line[digits])))
            ++digits;
        const std::string where = path + " line " + std::to_string(line_number) + ": ";
        if (digits == 0 || digits > 5) {
            error = where + "a program line must start with its number";
            return false;
        }
        const long number = std::stol(line.substr(0, digits));
        if (number > MAX_LINE_NUMBER) {
            error = where + "line number " + std::to_string(number) + " is above " +
                    std::to_string(MAX_LINE_NUMBER);
            return false;
        }
        if (line.size() > 250) {
            error = where + "the line is longer than 250 characters";
            return false;
        }
        for (unsigned char c : line)
            if (c < 0x20 || c > 0x7E) {
                error = where + "a character BASIC cannot take (code " + std::to_string(c) + ")";
                return false;
            }
        numbers.insert(number);
        typed += line + "\r";
    }
    line_count = numbers.size();
    if (line_count == 0) {
        error = path + ": no program line";
        return false;
    }
    return true;
}

int add_basic(const std::string& tape_file, const std::string& listing_path, std::string name)
{
    std::vector<uint8_t> bytes;
    std::string error;
    if (!read_file(listing_path, bytes, error)) return fail(error);
    std::string typed;
    size_t line_count = 0;
    if (!check_listing(listing_path, std::string(bytes.begin(), bytes.end()), typed, line_count,
                       error))
        return fail(error);
    if (name.empty()) name = std::filesystem::path(listing_path).stem().string();
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (name.empty() || name.find('"') != std::string::npos) return fail("bad record name");
    if (!tape_create_if_missing(tape_file)) return fail("cannot create " + tape_file);
    if (!boot_machine(tape_file, true)) return fail("cannot mount " + tape_file);
    tape_seek(tape.length);
    if (!type_text("NEW\r" + typed)) return fail("the machine stopped taking the listing");
    if (basic_program().size() != line_count)
        return fail(listing_path + ": the program does not fit in BASIC 14K's memory");
    const int length_before = tape.length;
    if (!type_text("CSAVE\"" + name + "\"\r")) return fail("the machine could not save");
    if (tape.length <= length_before) return fail("nothing was recorded on " + tape_file);
    if (tape_save() != 0) return fail("cannot write " + tape_file + ": " + tape.save_error);
    return 0;
}

int add_memory(const std::string& tape_file, const std::string& binary,
               const std::string& start_text, const std::string& name)
{
    char* end = nullptr;
    const long start = std::strtol(start_text.c_str() + (start_text[0] == '$'), &end, 16);
    if (start_text.empty() || *end != 0 || start < 0 || start > 0xFFFF)
        return fail("bad start address " + start_text + " (hexadecimal, 0000-FFFF)");
    if (name.empty()) return fail("a memory image needs --name");
    std::vector<uint8_t> data;
    std::string error;
    if (!read_file(binary, data, error)) return fail(error);
    if (data.empty() || start + static_cast<long>(data.size()) > 0x10000)
        return fail(binary + " does not fit between $" + start_text + " and $FFFF");
    std::vector<uint8_t> image;
    if (std::filesystem::exists(tape_file) && !read_file(tape_file, image, error))
        return fail(error);
    const std::vector<uint8_t> record =
        encode_tape_record(name, TAPE_RECORD_MEMORY, static_cast<int>(start), data);
    image.insert(image.end(), record.begin(), record.end());
    return write_output(tape_file, std::string(image.begin(), image.end()));
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        std::fputs(USAGE, stdout);
        return 0;
    }
    std::vector<std::string> plain;
    std::string output, name, start;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "-o" || a == "--name" || a == "--start") {
            if (i + 1 >= args.size()) {
                std::fprintf(stderr, "kestrelix-tape: %s needs a value\n%s", a.c_str(), USAGE);
                return EXIT_USAGE;
            }
            (a == "-o" ? output : a == "--name" ? name : start) = args[++i];
        } else {
            plain.push_back(a);
        }
    }
    if (plain.size() == 2 && plain[0] == "list") return list_tape(plain[1]);
    if (plain.size() == 3 && plain[0] == "extract") return extract(plain[1], plain[2], output);
    if (plain.size() == 3 && plain[0] == "add")
        return start.empty() ? add_basic(plain[1], plain[2], name)
                             : add_memory(plain[1], plain[2], start, name);
    std::fputs(USAGE, stderr);
    return EXIT_USAGE;
}
