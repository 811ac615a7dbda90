// The headless runner's command line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct LoadRequest {
    std::string path;
    int address;
};

enum : int {
    EVENT_PANIC = 0,
    EVENT_PRESS = 1,
};

// Something done to the machine a number of cycles after the typed text was
// consumed (or after the start of the run when nothing is typed).
struct TimedEvent {
    uint64_t after_cycles;
    int kind;
    int key_code; // EVENT_PRESS only
};

struct AddressRange {
    int start;
    int end; // inclusive
};

// --trace keeps at most this many instructions.
constexpr uint64_t MAX_TRACE = 1000000;

// --break: an execution break, with an optional condition. Both are texts here:
// their labels are looked up once the configuration is known.
struct RunBreak {
    std::string address;
    std::string condition;
};

struct RunOptions {
    int basic_option = 1;
    int ram_option = 1;
    int language = 1;
    std::string firmware_path;
    std::vector<LoadRequest> loads;
    int go_address = -1;
    std::string type_path; // "-" = standard input
    bool type_raw = false; // --type-raw: the bytes as they are, no text conversion
    std::string tape_path;
    bool tape_writable = false;
    bool has_cycles = false; // --cycles given (0: load and inspect without running)
    uint64_t cycles = 0;
    bool until_idle = false;
    uint64_t max_cycles = 2000000000ULL;
    bool screen = false;
    std::string screenshot_path;
    std::string state_path;                  // --state: start from this saved state
    std::string save_state_path;             // --save-state: the state at the end of the run
    std::vector<AddressRange> disassemblies; // printed after the dumps, in order
    std::vector<AddressRange> dumps;
    bool stats = false;
    std::vector<TimedEvent> events; // in the order given
    std::vector<int> marks;         // printable characters to report
    bool registers = false;         // print the registers after the run
    uint64_t instructions = 0;      // 0 = no instruction count given
    std::vector<RunBreak> breaks;
    int trace = 0; // the last instructions to print after the run
    bool basic_state = false;
};

// Fills options from the arguments; false with a one-line reason on a bad one.
bool parse_options(int argc, char** argv, RunOptions& options, std::string& error);

// Parsers shared with the tests: hexadecimal with an optional "$" or "0x", and a
// decimal count. False when the text is not entirely a number in range.
bool parse_hex(const std::string& text, int max, int& value);
bool parse_count(const std::string& text, uint64_t& value);
