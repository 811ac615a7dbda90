// kestrelix-run: the machine without a window, for tests, scripts and benchmarks.
// It starts the machine as the emulator does (hard reset), optionally loads
// binaries, types a text and mounts a tape, runs, then prints what was asked.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <string>

#include "cpu/cpu.h"
#include "cpu/run_slice.h"
#include "host/host_hooks.h"
#include "host/message_table.h"
#include "machine/display.h"
#include "machine/file_read.h"
#include "machine/firmware.h"
#include "machine/keyboard.h"
#include "machine/keysim.h"
#include "machine/machine.h"
#include "machine/machine_text.h"
#include "machine/memory.h"
#include "machine/platform.h"
#include "machine/printer.h"
#include "machine/scheduler.h"
#include "machine/tape.h"
#include "settings/screenshot.h"
#include "settings/settings.h"
#include "settings/state_file.h"
#include "tools/run/options.h"
#include "tools/run/output.h"
#include "tools/run/run_loop.h"
#include "tools/run/watch.h"
#include "tools/version_option.h"

namespace {

constexpr int EXIT_BAD_ARGUMENTS = 2;
constexpr int EXIT_OUTPUT_FAILED = 1;
constexpr int EXIT_BREAK_NOT_REACHED = 4;

// The display hook receives only a character, so report_mark finds the marks through this pointer.
// It points at a local of main and must be set before the hook is installed.
const RunOptions* active_options = nullptr;

const char* const USAGE =
    "usage: kestrelix-run [options]   (--version: the version text)\n"
    "  --basic 8k|14k          firmware configuration (default 14k)\n"
    "  --ram 16k|32k           RAM size (default 32k)\n"
    "  --lang fr|en            language of the warnings (default en)\n"
    "  --firmware FILE         replacement firmware images\n"
    "  --load FILE@ADDR        write a binary file into memory after the reset (hex)\n"
    "  --go ADDR               start at ADDR (hex) instead of the reset vector\n"
    "  --type FILE|-           type a text file (or standard input) into the machine:\n"
    "                          UTF-8 (else Windows-1252), any line end a Return,\n"
    "                          characters the machine cannot show left out (counted\n"
    "                          on standard error)\n"
    "  --type-raw FILE|-       type the bytes as they are (a-z as the machine's lower\n"
    "                          case, carriage return a Return, other controls skipped)\n"
    "  --tape FILE             mount a K7 image, write-protected unless --tape-writable\n"
    "                          (each recording is written to it as it ends)\n"
    "  --cycles N              run N cycles (0: load and inspect without running)\n"
    "  --until-idle            run until the firmware waits for a key (the default\n"
    "                          without --cycles)\n"
    "  --max-cycles N          give up after N cycles, exit status 3 (default 2000000000)\n"
    "  --press N:CODE          press the key that sends CODE (hex) N cycles after the\n"
    "                          typed text (or the start), through the key queue\n"
    "  --panic N               press the Panic button N cycles after the typed text\n"
    "  --mark CHAR             report each time CHAR is sent to the display\n"
    "  --screen                print the 16 text rows\n"
    "  --dump START-END        print memory (hex; several allowed)\n"
    "  --disassemble START-END print the disassembly of a range (hex; several allowed)\n"
    "  --screenshot FILE       save the picture as a bitmap\n"
    "  --state FILE            start from a saved state (after the reset, before --load)\n"
    "  --save-state FILE       save the machine's state at the end of the run\n"
    "  --stats                 print executed and elapsed cycles (elapsed also counts\n"
    "                          the rest of each tick an invalid opcode ended),\n"
    "                          instructions and speed on standard error\n"
    "  --registers             print the registers after the run\n"
    "  --instructions N        stop after N instructions\n"
    "  --break ADDR[:COND]     stop before the instruction at ADDR (hex, or a firmware\n"
    "                          label; Ln: as BASIC line n starts), not counting the\n"
    "                          first instruction of the run, when COND\n"
    "                          holds: A=$41, X>=$2000, [$00FC]<>0, Z=1 (several\n"
    "                          allowed; exit status 4 if none was reached)\n"
    "  --trace N               print the last N instructions run, with the registers\n"
    "  --basic-state           print BASIC 14K's current line, program and variables\n"
    "  (--instructions, --break and --trace watch the instructions run after the\n"
    "  text of --type has been typed)\n";

int usage_error(const std::string& message)
{
    // A path from the command line may hold control bytes: never raw to a terminal.
    std::fprintf(stderr, "kestrelix-run: %s\n", escaped_control_bytes(message).c_str());
    return EXIT_BAD_ARGUMENTS;
}

// What went wrong with the tape during the run, for the exit status: a recording
// lost (no tape, or refused because another program holds the tape), or one that
// could not go to its file.
struct TapeTrouble {
    bool recording_lost;
    bool in_use;
    bool not_written;
};
TapeTrouble tape_trouble;

// The emulator shows a device warning in a box and drops those that arrive while
// it is open; here each row is printed at most once per tick.
void print_warning(int row)
{
    if (row == MESSAGE_TAPE_NO_TAPE_RECORDING) tape_trouble.recording_lost = true;
    if (row == MESSAGE_TAPE_IN_USE) tape_trouble.in_use = true;
    if (row == MESSAGE_TAPE_PROTECTED && tape_trouble.in_use) tape_trouble.recording_lost = true;
    static uint64_t last_printed[MESSAGE_ROWS + 1];
    static bool printed[MESSAGE_ROWS + 1];
    const int slot = row >= 0 && row < MESSAGE_ROWS ? row : MESSAGE_ROWS;
    const uint64_t now = run_total_cycles();
    const uint64_t tick = static_cast<uint64_t>(tick_cycles());
    if (printed[slot] && now - last_printed[slot] < tick) return;
    printed[slot] = true;
    last_printed[slot] = now;
    std::fprintf(stderr, "warning: %s\n", message_text(row));
}

void report_tape_not_written(const std::string& path, const std::string& reason)
{
    tape_trouble.not_written = true;
    std::fprintf(stderr, "kestrelix-run: cannot write the tape %s: %s\n", path.c_str(),
                 reason.c_str());
}

// Another program changed the tape's file during a recording: the file stays as
// that program left it, and the recording goes to a new file beside it.
void keep_conflicting_recording(const std::string& path)
{
    tape_trouble.not_written = true;
    const std::string beside = tape_recording_name();
    if (!beside.empty() && tape_keep_recording_as(beside) == 0) {
        std::fprintf(stderr,
                     "kestrelix-run: the tape %s was changed by another program during a "
                     "recording; the recording is kept in %s\n",
                     path.c_str(), beside.c_str());
        return;
    }
    std::fprintf(stderr,
                 "kestrelix-run: the tape %s was changed by another program during a "
                 "recording, and the recording could not be kept beside it: it is lost\n",
                 path.c_str());
}

void report_mark(int character)
{
    // Returns at the first match, so a character given twice with --mark is reported once. The
    // number printed is the count of cycles run so far.
    for (int mark : active_options->marks) {
        if (mark == character) {
            std::fprintf(stderr, "mark %c %llu\n", character,
                         static_cast<unsigned long long>(run_total_cycles()));
            return;
        }
    }
}

// Standard input typed in: far more than any program, a bound on a runaway pipe.
constexpr size_t MAX_STDIN_BYTES = 1 << 20;

// max_bytes must be the limit that was given to the read, since the message quotes it.
std::string read_failure(const std::string& path, FileReadStatus status, size_t max_bytes)
{
    switch (status) {
    case FILE_READ_NOT_REGULAR: return path + " is not a regular file";
    case FILE_READ_TOO_LARGE:
        return path + " is larger than " + std::to_string(max_bytes) + " bytes";
    default: return "cannot read " + path;
    }
}

// A binary loaded at ADDR must end at $FFFF at the latest: nothing wraps to $0000.
bool load_binary(const LoadRequest& load, std::string& error)
{
    // The bytes from ADDR to $FFFF inclusive: $C000 leaves 0x4000, or 16384. The address must lie
    // in $0000 to $FFFF, or the subtraction gives a wrong limit.
    const size_t room = 0x10000 - static_cast<size_t>(load.address);
    std::string bytes;
    const FileReadStatus status = read_regular_file(load.path, room, bytes);
    // Handled here and not in read_failure, because the useful message names the address range as
    // well as the size.
    if (status == FILE_READ_TOO_LARGE) {
        char text[96];
        std::snprintf(text, sizeof text, " does not fit between $%04X and $FFFF (%zu bytes)",
                      load.address, room);
        error = load.path + text;
        return false;
    }
    if (status != FILE_READ_OK) {
        error = read_failure(load.path, status, room);
        return false;
    }
    // The whole file has been read by now, so a refused one leaves memory untouched. The bytes go
    // through bus_write and not straight into memory.ram. The cast keeps a byte such as 0x80 from
    // turning into a negative number.
    for (size_t i = 0; i < bytes.size(); ++i)
        bus_write(static_cast<int>(load.address + i), static_cast<unsigned char>(bytes[i]));
    return true;
}

// Falls back to the path as given when the system cannot make it absolute, so the caller gets an
// error from using the file and not from here.
std::string absolute_path(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(platform_path(path), error);
    return error ? path : platform_path_text(full);
}

// The tape is mounted as the emulator remounts its stored tape at the hard reset;
// a name that does not exist yet becomes a blank tape, as in the tape window.
bool prepare_tape(const RunOptions& options)
{
    const std::string path = absolute_path(options.tape_path);
    // Must come before the test below, which is false for a file that does not exist yet.
    if (!tape_create_if_missing(path)) return false;
    // Probing a FIFO or a device by opening it could block for ever.
    std::error_code error;
    if (!std::filesystem::is_regular_file(platform_path(path), error)) return false;
    // Mounted before the protection flag is set, so the option has the last word on that flag.
    tape_set_path(path, 1);
    tape.write_protected = !options.tape_writable;
    return true;
}

bool start_typing(const RunOptions& options, std::string& error)
{
    std::string bytes;
    const bool from_stdin = options.type_path == "-";
    const size_t max_bytes = from_stdin ? MAX_STDIN_BYTES : static_cast<size_t>(SIM_MAX_TEXT_BYTES);
    const FileReadStatus status = from_stdin
                                      ? read_stream(stdin, max_bytes, bytes)
                                      : read_regular_file(options.type_path, max_bytes, bytes);
    if (status != FILE_READ_OK) {
        error = read_failure(from_stdin ? "standard input" : options.type_path, status, max_bytes);
        return false;
    }
    if (options.type_raw) {
        load_text_bytes(bytes);
    } else {
        size_t dropped = 0;
        load_text_bytes(machine_codes_from_text(bytes, dropped));
        if (dropped > 0)
            std::fprintf(stderr,
                         "kestrelix-run: %zu character%s the machine cannot show left out\n",
                         dropped, dropped == 1 ? "" : "s");
    }
    if (key_simulation.text.empty()) {
        error = "nothing to type in " + options.type_path;
        return false;
    }
    keysim_use_firmware_addresses();
    key_simulation.chars_per_step = SIM_CHARS_PER_LINE_STEP;
    key_simulation.state = SIM_TYPING;
    return true;
}

} // namespace

// Printer output that could not be written is lost: said once each time it
// begins (a full disk, a FIFO in the file's place), and the run ends with 1.
bool printer_lost = false;

void report_printer_failure()
{
    printer_lost = true;
    std::fprintf(stderr, "kestrelix-run: the printer's output is lost: %s: %s\n",
                 printer_path().c_str(), printer_fault_reason().c_str());
}

int main(int argc, char** argv)
{
    // Typed text and transcripts are the same bytes on every system.
    platform_binary_stdio();
    // Paths in the arguments are UTF-8 on every system from here on.
    std::vector<std::string> texts = platform_arguments(argc, argv);
    std::vector<char*> arguments = {argv[0]};
    for (std::string& text : texts)
        arguments.push_back(text.data());
    argc = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    argv = arguments.data();
    if (answer_version_option(argc, argv, "kestrelix-run")) return 0;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--help") {
            std::fputs(USAGE, stdout);
            return 0;
        }
    }
    RunOptions options;
    std::string error;
    if (!parse_options(argc, argv, options, error)) return usage_error(error);
    active_options = &options;

    host_hooks_reset();
    host_hooks.post_warning = print_warning;
    host_hooks.printer_failed = report_printer_failure;
    host_hooks.tape_save_failed = report_tape_not_written;
    host_hooks.tape_conflict = keep_conflicting_recording;
    machine_reset_state();
    settings_reset();
    settings.language = options.language;
    machine_configuration.basic_option = options.basic_option;
    machine_configuration.ram_option = options.ram_option;
    settings_apply_to_machine();
    if (!options.firmware_path.empty() && firmware_load_file(options.firmware_path) != 0)
        return usage_error("cannot use firmware file " + options.firmware_path + " (it must be " +
                           std::to_string(FIRMWARE_FILE_SIZE) + " bytes)");
    if (!options.tape_path.empty() && !prepare_tape(options))
        return usage_error("cannot open or create tape " + options.tape_path);
    if (!options.marks.empty()) host_hooks.display_character = report_mark;

    const auto started = std::chrono::steady_clock::now();
    hard_reset();
    // The tape named did not mount: the warning said why; the run goes on, and a
    // recording sent to it is reported lost.
    const bool tape_unmounted = !options.tape_path.empty() && !tape.loaded;
    if (tape_unmounted)
        std::fprintf(stderr, "kestrelix-run: cannot mount the tape %s: %s\n",
                     options.tape_path.c_str(), tape.mount_error.c_str());
    keysim_use_firmware_addresses();
    // --press types on the machine's keyboard: the code must be one a key sends.
    for (const TimedEvent& event : options.events) {
        int virtual_key = 0;
        int modifiers = 0;
        if (event.kind == EVENT_PRESS && !key_for_code(event.key_code, virtual_key, modifiers)) {
            char code[8];
            std::snprintf(code, sizeof code, "%02X", event.key_code);
            return usage_error(std::string("no key of the machine sends the code ") + code +
                               " (--press)");
        }
    }
    if (!options.state_path.empty()) {
        const StateLoadResult loaded = read_state_file(options.state_path);
        if (loaded.status != STATE_LOADED) {
            std::fprintf(stderr, "kestrelix-run: %s\n",
                         state_refusal_text(loaded, options.state_path).c_str());
            return EXIT_OUTPUT_FAILED;
        }
        const std::string tape_text = state_tape_text(loaded);
        if (!tape_text.empty()) std::fprintf(stderr, "warning: %s\n", tape_text.c_str());
        // The state's tape is write-protected, unless it is the one this command
        // line names writable.
        if (tape.loaded && options.tape_writable && !options.tape_path.empty() &&
            tape_path() == absolute_path(options.tape_path) && !tape.in_use_elsewhere)
            tape.write_protected = false;
        const std::string note = state_tape_note(loaded);
        if (tape.write_protected && !note.empty()) std::fprintf(stderr, "note: %s\n", note.c_str());
    }
    for (const LoadRequest& load : options.loads)
        if (!load_binary(load, error)) return usage_error(error);
    if (options.go_address >= 0) cpu.pc = static_cast<uint16_t>(options.go_address);
    if (!options.type_path.empty() && !start_typing(options, error)) return usage_error(error);

    if (!start_watch(options, error)) return usage_error(error);
    const int result = run_machine(options);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // A recording that could not be written back is lost: say so, and why.
    if (tape_save() != 0) tape_report_save_failure();
    if (tape.rereads > 0)
        std::fprintf(stderr, "note: %s\n",
                     fill_message(MESSAGE_TAPE_READ_AGAIN, tape.file_name).c_str());
    if (tape_trouble.recording_lost)
        std::fprintf(stderr, "kestrelix-run: a recording was lost (%s)\n",
                     tape_trouble.in_use ? message_text(MESSAGE_TAPE_IN_USE)
                                         : message_text(MESSAGE_TAPE_NO_TAPE_RECORDING));
    const bool tape_lost =
        tape_trouble.not_written || tape_trouble.recording_lost || tape_unmounted;
    printer_reset_state(); // a line still open is closed, and a failure told

    if (result == RUN_MAX_CYCLES)
        std::fprintf(stderr, "kestrelix-run: still running after %llu cycles (--max-cycles)\n",
                     static_cast<unsigned long long>(options.max_cycles));
    int status = result == RUN_MAX_CYCLES ? RUN_MAX_CYCLES : 0;
    if (status == 0 && !options.breaks.empty() && !watch_broke()) {
        std::fprintf(stderr, "kestrelix-run: no --break was reached\n");
        status = EXIT_BREAK_NOT_REACHED;
    }
    if (tape_lost || printer_lost) status = EXIT_OUTPUT_FAILED;
    if (options.screen) print_screen(stdout);
    for (const AddressRange& range : options.dumps)
        print_dump(stdout, range.start, range.end);
    for (const AddressRange& range : options.disassemblies)
        print_disassembly(stdout, range.start, range.end);
    if (options.trace) print_trace(stdout);
    if (options.basic_state) print_basic_state(stdout);
    if (options.registers) print_registers(stdout);
    if (!options.screenshot_path.empty() && write_bitmap(options.screenshot_path) != 0) {
        std::fprintf(stderr, "kestrelix-run: cannot write %s\n", options.screenshot_path.c_str());
        status = status ? status : EXIT_OUTPUT_FAILED;
    }
    if (!options.save_state_path.empty()) {
        if (const int failed = write_state_file(options.save_state_path)) {
            std::fprintf(stderr, "kestrelix-run: cannot write %s: %s\n",
                         options.save_state_path.c_str(), std::strerror(failed));
            status = status ? status : EXIT_OUTPUT_FAILED;
        }
    }
    std::fflush(stdout);
    if (options.stats) {
        const uint64_t cycles = run_total_cycles();
        std::fprintf(stderr,
                     "cycles: %llu\nelapsed cycles: %llu\ninstructions: %llu\nhost seconds: %.3f\n",
                     static_cast<unsigned long long>(cycles),
                     static_cast<unsigned long long>(run_elapsed_cycles()),
                     static_cast<unsigned long long>(run_total_instructions()), seconds);
        std::fprintf(stderr, "emulated MHz: %.2f\n",
                     seconds > 0 ? static_cast<double>(cycles) / seconds / 1e6 : 0.0);
    }
    return status;
}
