// add: BASIC programs go through the headless machine, so the program's own
// tokeniser does the work and the record is exactly what CLOAD reads: the
// listing is typed into the BASIC line by line (each line checked as stored),
// then CSAVE records onto a blank tape held in memory. Only then is the tape
// file written, the record appended to what it held.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "cpu/cpu.h"
#include "cpu/run_slice.h"
#include "debugger/basic_listing.h"
#include "debugger/peek.h"
#include "debugger/symbols.h"
#include "host/host_hooks.h"
#include "machine/keysim.h"
#include "machine/machine.h"
#include "machine/machine_text.h"
#include "machine/platform.h"
#include "machine/screen_text.h"
#include "machine/tape.h"
#include "machine/tape_records.h"
#include "settings/settings.h"
#include "tools/tape/tape_tool.h"

namespace {

constexpr uint64_t MAX_RUN_CYCLES = 4000000000ULL;
constexpr int MAX_LINE_NUMBER = 63999;
constexpr int RUN_PIECE = 100000;
// The longest line either BASIC's line input takes: BASIC 14K's own buffer,
// which BASIC 8K also reads into through the monitor's line input.
constexpr size_t LINE_MAX = 255;
constexpr size_t MAX_LISTING_BYTES = SIM_MAX_TEXT_BYTES;

const char* basic_name(int basic_option)
{
    return basic_option == 0 ? "BASIC 8K" : "BASIC 14K";
}

struct ListingLine {
    size_t where; // line of the listing file
    long number;
    std::string codes; // as typed, without its Return
};

// Every line of a listing must be a program line: a line typed without a number
// would run as a command, and a number alone deletes that line.
bool check_listing(const std::string& path, const std::string& codes, int basic_option,
                   std::vector<ListingLine>& lines, std::string& error)
{
    size_t where = 0;
    size_t from = 0;
    while (from < codes.size()) {
        size_t end = codes.find('\r', from);
        if (end == std::string::npos) end = codes.size();
        std::string line = codes.substr(from, end - from);
        from = end + 1;
        ++where;
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        if (line.empty()) continue;
        size_t digits = 0;
        while (digits < line.size() && digits < 6 &&
               std::isdigit(static_cast<unsigned char>(line[digits])))
            ++digits;
        const std::string at = path + " line " + std::to_string(where) + ": ";
        if (digits == 0 || digits > 5) {
            error = at + "a program line must start with its number";
            return false;
        }
        const long number = std::strtol(line.substr(0, digits).c_str(), nullptr, 10);
        if (number > MAX_LINE_NUMBER) {
            error = at + "line number " + std::to_string(number) + " is above " +
                    std::to_string(MAX_LINE_NUMBER);
            return false;
        }
        if (line.find_first_not_of(' ', digits) == std::string::npos) {
            error = at + "line " + std::to_string(number) +
                    " has nothing after its number (BASIC would delete that line, not store it)";
            return false;
        }
        if (line.size() > LINE_MAX) {
            error = at + "the line has " + std::to_string(line.size()) + " characters; " +
                    basic_name(basic_option) + " takes at most " + std::to_string(LINE_MAX);
            return false;
        }
        lines.push_back({where, number, line});
    }
    if (lines.empty()) {
        error = path + ": no program line";
        return false;
    }
    return true;
}

// Runs the machine until its firmware waits for a key, at either wait address.
bool run_until_waiting()
{
    uint64_t run = 0;
    while (run < MAX_RUN_CYCLES) {
        run_slice_until(RUN_PIECE, key_simulation.wait_address, key_simulation.other_wait_address);
        run += static_cast<uint64_t>(slice_progress.cycles);
        if (keysim_at_wait_address(cpu.pc)) return true;
    }
    return false;
}

bool type_codes(const std::string& codes)
{
    load_text_bytes(codes);
    key_simulation.chars_per_step = SIM_CHARS_PER_LINE_STEP;
    key_simulation.state = SIM_TYPING;
    while (key_simulation.state != SIM_IDLE)
        keyboard_simulation_step();
    return run_until_waiting();
}

// The machine without a window, its BASIC waiting for a line, and a blank
// writable tape in memory under CSAVE.
bool boot_machine(int basic_option)
{
    host_hooks_reset();
    host_hooks.post_warning = [](int) {};
    machine_reset_state();
    settings_reset();
    machine_configuration.basic_option = basic_option;
    machine_configuration.ram_option = 1;
    settings_apply_to_machine();
    hard_reset();
    keysim_use_firmware_addresses();
    if (!run_until_waiting()) return false;
    // The 8K configuration starts in the monitor: B starts BASIC 8K.
    if (basic_option == 0 && !type_codes("B\r")) return false;
    tape.data.assign(TAPE_SPARE_BYTES, 0);
    tape.capacity = TAPE_SPARE_BYTES;
    tape.length = 0;
    tape.position = 0;
    tape.loaded = true;
    tape.modified = false;
    tape.write_protected = false;
    return true;
}

// The line numbers of the program in memory, by its links.
std::set<long> stored_numbers(int first, int end)
{
    std::set<long> numbers;
    int address = first;
    while (numbers.size() < BASIC_LISTING_MAX_LINES && address + 4 <= end) {
        const int next = peek_word(address);
        if (next == 0 || next <= address + 4 || next > end) break;
        numbers.insert(peek_word(address + 2));
        address = next;
    }
    return numbers;
}

// What the machine said last: the lowest row of the screen that is neither the
// prompt nor blank nor the line just typed.
std::string machine_answer(const std::string& typed)
{
    const std::vector<std::string> rows = screen_text();
    const std::string echo = text_from_machine_codes(typed);
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        if (!row->empty() && *row != "PRET" && *row != "READY" && *row != echo) return *row;
    return "nothing";
}

// Adding a second record of a name is allowed (a newer version), but the
// firmware, searching from the start of the tape, finds the first one.
void warn_if_named(const std::vector<uint8_t>& image, const std::string& name_codes)
{
    for (const TapeRecord& record : tape_records(image))
        if (record.name == name_codes) {
            char counter[32];
            std::snprintf(counter, sizeof counter, "%04zu", record.offset / TAPE_BLOCK_BYTES);
            tape_tool_warn("the tape already holds a record named " +
                           machine_name_text(name_codes) + " (counter " + counter +
                           "), which CLOAD or the monitor's L finds first from the start of "
                           "the tape");
            return;
        }
}

} // namespace

int tape_tool_add_basic(const std::string& tape_file, const std::string& listing_path,
                        const std::string& given_name, int basic_option)
{
    std::vector<uint8_t> bytes;
    std::string error;
    if (!tape_tool_read(listing_path, MAX_LISTING_BYTES, bytes, error))
        return tape_tool_fail(error);
    size_t dropped = 0;
    const std::string codes =
        machine_codes_from_text(std::string(bytes.begin(), bytes.end()), dropped);
    if (dropped > 0)
        tape_tool_warn(listing_path + ": " + std::to_string(dropped) +
                       (dropped == 1 ? " character" : " characters") +
                       " the machine cannot show left out");
    std::vector<ListingLine> lines;
    if (!check_listing(listing_path, codes, basic_option, lines, error))
        return tape_tool_fail(error);

    std::string name = given_name;
    if (name.empty()) name = platform_path_text(platform_path(listing_path).filename().stem());
    for (char& c : name)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    std::string name_codes;
    if (!tape_tool_record_name(name, true, name_codes, error))
        return tape_tool_fail(error + (given_name.empty() ? " (give one with --name)" : ""));

    std::vector<uint8_t> image;
    if (!tape_tool_read_tape(tape_file, image, error)) return tape_tool_fail(error);

    const BasicDialect dialect = firmware_basic_dialect(basic_option);
    const int first = symbol_address("TXTTAB");
    const int vartab = symbol_address("VARTAB");
    if (first < 0 || vartab < 0 || dialect.keywords.empty())
        return tape_tool_fail("this build carries no firmware symbols for " +
                              std::string(basic_name(basic_option)));
    if (!boot_machine(basic_option))
        return tape_tool_fail(std::string(basic_name(basic_option)) + " did not start");
    if (!type_codes("NEW\r")) return tape_tool_fail("the machine stopped taking the listing");
    std::set<long> expected;
    for (const ListingLine& line : lines) {
        if (!type_codes(line.codes + "\r"))
            return tape_tool_fail("the machine stopped taking the listing at " + listing_path +
                                  " line " + std::to_string(line.where));
        expected.insert(line.number);
        if (stored_numbers(first, peek_word(vartab)) != expected)
            return tape_tool_fail(listing_path + " line " + std::to_string(line.where) + ": " +
                                  basic_name(basic_option) + " did not store line " +
                                  std::to_string(line.number) +
                                  "; it answered: " + machine_answer(line.codes));
    }
    if (!type_codes("CSAVE\"" + name_codes + "\"\r"))
        return tape_tool_fail("the machine could not save");
    const std::vector<uint8_t> record(tape.data.begin(), tape.data.begin() + tape.length);
    // The blank tape has no file: nothing may ever try to write it back.
    tape.loaded = false;
    tape.modified = false;
    const std::vector<TapeRecord> made = tape_records(record);
    if (made.size() != 1 || !made[0].good || made[0].name != name_codes)
        return tape_tool_fail(
            "the machine's CSAVE made no good record (it answered: " + machine_answer("") + ")");
    warn_if_named(image, name_codes);
    image.insert(image.end(), record.begin(), record.end());
    return tape_tool_write(tape_file, std::string(image.begin(), image.end()));
}

int tape_tool_add_memory(const std::string& tape_file, const std::string& binary,
                         const std::string& start_text, const std::string& name)
{
    char* end = nullptr;
    const long start = start_text.empty()
                           ? -1
                           : std::strtol(start_text.c_str() + (start_text[0] == '$'), &end, 16);
    if (start_text.empty() || *end != 0 || start < 0 || start > 0xFFFF)
        return tape_tool_fail("bad start address " + start_text + " (hexadecimal, 0000-FFFF)");
    if (name.empty()) return tape_tool_fail("a memory image needs --name");
    std::string name_codes, error;
    if (!tape_tool_record_name(name, false, name_codes, error)) return tape_tool_fail(error);
    std::vector<uint8_t> data;
    if (!tape_tool_read(binary, 0x10000, data, error)) return tape_tool_fail(error);
    if (data.empty() || start + static_cast<long>(data.size()) > 0x10000)
        return tape_tool_fail(binary + " does not fit between $" + start_text + " and $FFFF");
    std::vector<uint8_t> image;
    if (!tape_tool_read_tape(tape_file, image, error)) return tape_tool_fail(error);
    const std::vector<uint8_t> record =
        encode_tape_record(name_codes, TAPE_RECORD_MEMORY, static_cast<int>(start), data);
    warn_if_named(image, name_codes);
    image.insert(image.end(), record.begin(), record.end());
    return tape_tool_write(tape_file, std::string(image.begin(), image.end()));
}
