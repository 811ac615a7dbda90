/*
 * Implements --break, --trace and --instructions through the after_instruction hook, then prints
 * what was recorded. start_watch must run before run_machine: it resets the shared watch, resolves
 * the breaks and installs the hook if one of these options needs it. The slice loop then calls
 * watch_instruction after each instruction and ends the run when it returns true. Afterwards
 * watch_broke tells whether a break was the reason, and print_trace reads the ring.
 */
#include "tools/run/watch.h"

#include <cctype>
#include <string>
#include <vector>

#include "cpu/cpu.h"
#include "debugger/access.h"
#include "debugger/basic_view.h"
#include "debugger/condition.h"
#include "debugger/disassembler.h"
#include "debugger/peek.h"
#include "debugger/symbols.h"
#include "tools/run/run_loop.h"

namespace {

// start_watch sets one of the two numbers and leaves the other at -1; watch_instruction tells the
// kinds apart by basic_line.
struct WatchedBreak {
    int address;    // -1 for a BASIC line
    int basic_line; // -1 for an address
    Condition condition;
};

// A BASIC line starts when the interpreter stores its number. The store is
// decoded after it ran: a store leaves X as it was, so its address is the same.
bool basic_line_started(int address, int line)
{
    const InstructionAccess access = instruction_access(address);
    // Requiring the write makes the break fire when the line starts, rather than at every
    // instruction executed while that number is current.
    return access.operand.write && range_touches(access.operand, BASIC_CURLIN, BASIC_CURLIN + 1) &&
           basic_current_line() == line;
}

struct TraceEntry {
    uint16_t address;
    uint8_t bytes[3]; // read just after it ran, so a later change of memory does not show
    Cpu6800 after;
};

// traced counts every instruction recorded and is not capped at trace_size, which is how
// print_trace knows whether the ring has filled.
struct RunWatch {
    uint64_t instructions_left; // 0: no count
    bool counting;
    std::vector<WatchedBreak> breaks;
    bool broke;
    std::vector<TraceEntry> trace; // a ring of `trace_size` entries
    size_t trace_size;
    size_t trace_next;
    uint64_t traced;
};

RunWatch watch;

// The trace comes first so that the instruction that ends the run is in it. An address break
// compares the PC after the instruction, so the run stops before the code at that address
// executes.
bool watch_instruction(int address)
{
    if (watch.trace_size) {
        TraceEntry& entry = watch.trace[watch.trace_next];
        entry.address = static_cast<uint16_t>(address);
        for (int i = 0; i < 3; ++i)
            entry.bytes[i] = static_cast<uint8_t>(peek_byte(address + i));
        entry.after = cpu;
        watch.trace_next = (watch.trace_next + 1) % watch.trace_size;
        ++watch.traced;
    }
    for (const WatchedBreak& b : watch.breaks) {
        const bool at =
            b.basic_line >= 0 ? basic_line_started(address, b.basic_line) : cpu.pc == b.address;
        if (at && condition_holds(b.condition)) {
            watch.broke = true;
            return true;
        }
    }
    // The counting test comes first because decrementing a count of 0 would wrap around. With a
    // count of 1 the first instruction ends the run.
    return watch.counting && --watch.instructions_left == 0;
}

// The disassembler reads the bytes an instruction had when it ran.
const TraceEntry* shown_entry;
int read_traced(int address)
{
    // The mask handles an instruction that wraps: for an entry at FFFF, address 0000 is offset 1.
    const int offset = (address - shown_entry->address) & 0xFFFF;
    return offset < 3 ? shown_entry->bytes[offset] : 0;
}

} // namespace

bool start_watch(const RunOptions& options, std::string& error)
{
    watch = RunWatch{};
    watch.instructions_left = options.instructions;
    watch.counting = options.instructions != 0;
    for (const RunBreak& b : options.breaks) {
        int address = -1;
        uint64_t line = 0;
        const bool basic = b.address.size() > 1 && (b.address[0] == 'L' || b.address[0] == 'l') &&
                           parse_count(b.address.substr(1), line) && line <= 63999;
        if (!basic && !parse_hex(b.address, 0xFFFF, address))
            address = firmware_label_address(b.address);
        if (!basic && address < 0) {
            error = "unknown address or label " + b.address + " in --break";
            return false;
        }
        WatchedBreak watched{address, basic ? static_cast<int>(line) : -1, {}};
        // Parsed again from the text, this time with the real label lookup, so a condition that
        // passed parse_options can still fail here.
        if (!parse_condition(b.condition, watched.condition, error, firmware_label_address)) {
            error += " in --break";
            return false;
        }
        watch.breaks.push_back(watched);
    }
    watch.trace_size = static_cast<size_t>(options.trace);
    watch.trace.resize(watch.trace_size);
    if (watch.counting || !watch.breaks.empty() || watch.trace_size)
        after_instruction = watch_instruction;
    return true;
}

bool watch_broke()
{
    return watch.broke;
}

void print_registers(std::FILE* out)
{
    std::fprintf(out, "PC=%04X A=%02X B=%02X X=%04X S=%04X CC=%02X\n", cpu.pc, cpu.a, cpu.b, cpu.x,
                 cpu.s, cpu.cc);
}

void print_trace(std::FILE* out)
{
    const size_t count =
        watch.traced < watch.trace_size ? static_cast<size_t>(watch.traced) : watch.trace_size;
    // Finds the oldest entry. With 4 slots and 6 traced, trace_next is 2 and so is the start; with
    // 2 traced, the start is 0. An empty ring divides by 1 instead of 0, and the loop below then
    // does not run.
    size_t index =
        (watch.trace_next + watch.trace_size - count) % (watch.trace_size ? watch.trace_size : 1);
    for (size_t n = 0; n < count; ++n, index = (index + 1) % watch.trace_size) {
        const TraceEntry& entry = watch.trace[index];
        // read_traced receives only an address, so the entry must be set before the disassembler
        // is called.
        shown_entry = &entry;
        char line[32];
        disassemble_line_with(line, entry.address, read_traced);
        std::string text = line;
        for (char& c : text)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // These are the registers after the instruction, so PC shows where execution went next,
        // such as the target of a taken branch.
        const Cpu6800& r = entry.after;
        std::fprintf(out, "%s A=%02X B=%02X X=%04X S=%04X CC=%02X PC=%04X\n", text.c_str(), r.a,
                     r.b, r.x, r.s, r.cc, r.pc);
    }
}

void print_basic_state(std::FILE* out)
{
    if (!basic_present()) {
        std::fprintf(out, "basic: none\n");
        return;
    }
    firmware_label_address("KWTAB"); // the keyword table is found through the labels
    // A negative number means that no program line is current.
    const int current = basic_current_line();
    if (current < 0)
        std::fprintf(out, "line: direct\n");
    else
        std::fprintf(out, "line: %d\n", current);
    for (const BasicLine& line : basic_program())
        std::fprintf(out, "%s%d %s\n", line.number == current ? ">" : " ", line.number,
                     line.text.c_str());
    for (const BasicVariable& variable : basic_variables())
        std::fprintf(out, "%s = %s\n", variable.name.c_str(), variable.value.c_str());
}
