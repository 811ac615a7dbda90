/*
 * Keeps the shared breakpoint list, converts entries from and to text, and decides after each
 * instruction whether one of them stops the run. The two hit functions differ only in how they
 * learn which data was touched; both hand that test to hit_test, which checks the conditions,
 * counts the hits and picks the entry. breakpoints_mark passes the enabled ranges to break_mark
 * for the run that works from bus touches.
 */
#include "debugger/breakpoints.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "cpu/cpu.h"
#include "debugger/access.h"
#include "debugger/basic_view.h"
#include "debugger/debug_views.h"
#include "debugger/symbols.h"
#include "machine/memory.h"

BreakpointList breakpoints;

namespace {

std::vector<std::string> words_of(const std::string& text)
{
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

bool parse_kinds(const std::string& word, int& kinds)
{
    kinds = 0;
    for (char c : word) {
        switch (std::toupper(static_cast<unsigned char>(c))) {
        case 'X': kinds |= BREAK_ON_EXEC; break;
        case 'R': kinds |= BREAK_ON_READ; break;
        case 'W': kinds |= BREAK_ON_WRITE; break;
        case 'L': kinds |= BREAK_ON_BASIC_LINE; break;
        default: return false;
        }
    }
    // L must stand alone because start and end are then line numbers, not addresses: "RW" passes,
    // "XL" does not.
    return kinds != 0 && (!(kinds & BREAK_ON_BASIC_LINE) || kinds == BREAK_ON_BASIC_LINE);
}

// Only text that starts with a digit has its length checked, since a label such as CURSOR may be
// longer than four characters.
bool parse_address(const std::string& text, int& address)
{
    // Strict here: five hex digits are a mistake, not an address cut to four.
    if (text.size() > 4 && std::isdigit(static_cast<unsigned char>(text[0]))) return false;
    const long value = address_box_value(text);
    if (value < 0 || value > 0xFFFF) return false;
    address = static_cast<int>(value);
    return true;
}

bool parse_line_number(const std::string& text, int& line)
{
    // Five digits at most keep atoi within an int; 63999 is the highest line accepted.
    if (text.empty() || text.size() > 5) return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    line = std::atoi(text.c_str());
    return line <= 63999;
}

} // namespace

void breakpoints_reset_state()
{
    breakpoints = BreakpointList{};
}

// The entry is overwritten from the start, even when the text is then refused, so use it only
// after a true result. A new entry is enabled, has no hits and stops on each one.
bool parse_breakpoint(const std::string& text, Breakpoint& entry, std::string& error)
{
    entry = Breakpoint{0, 0, 0, true, "", Condition{}, 1, 0};
    std::vector<std::string> words = words_of(text);
    if (words.size() < 2 || !parse_kinds(words[0], entry.kinds)) {
        error = "expected X, R, W or L, then an address";
        return false;
    }
    const std::string& where = words[1];
    // The search starts at the second character, so a leading dash is never the separator.
    // "0100-01FF" splits into 0100 and 01FF; without a dash both ends are the same.
    const size_t dash = where.find('-', 1);
    const std::string first = where.substr(0, dash);
    const std::string last = dash == std::string::npos ? first : where.substr(dash + 1);
    const bool line = entry.kinds == BREAK_ON_BASIC_LINE;
    const bool ok =
        line ? parse_line_number(first, entry.start) && parse_line_number(last, entry.end)
             : parse_address(first, entry.start) && parse_address(last, entry.end);
    if (!ok || entry.end < entry.start) {
        error = "not an address or a range: " + where;
        return false;
    }
    size_t rest = 2;
    // Only the last word can be the count, and it is removed before the rest is joined as the
    // condition. In "X INCH A=$0D #3" the condition keeps just A=$0D. A lone # is left to the
    // condition parser.
    if (words.size() > rest && words.back().size() > 1 && words.back()[0] == '#') {
        const std::string count = words.back().substr(1);
        for (char c : count)
            if (!std::isdigit(static_cast<unsigned char>(c))) {
                error = "not a count: " + words.back();
                return false;
            }
        entry.every = std::atoi(count.c_str());
        // hit_test divides by this number, so 0 must not get through; six digits allow up to
        // 999999.
        if (entry.every < 1 || count.size() > 6) {
            error = "not a count: " + words.back();
            return false;
        }
        words.pop_back();
    }
    // Kept without spaces, as the condition reads the same with or without them.
    for (size_t i = rest; i < words.size(); ++i)
        entry.condition_text += words[i];
    return parse_condition(entry.condition_text, entry.condition, error, symbol_address);
}

// Kinds come out in the fixed order X, R, W, and a label comes out as its address in hex. The
// enabled mark and the hits are not part of the text, so parsing it back gives an enabled entry
// with none.
std::string format_breakpoint(const Breakpoint& entry)
{
    std::string text;
    if (entry.kinds & BREAK_ON_EXEC) text += 'X';
    if (entry.kinds & BREAK_ON_READ) text += 'R';
    if (entry.kinds & BREAK_ON_WRITE) text += 'W';
    if (entry.kinds & BREAK_ON_BASIC_LINE) text += 'L';
    char where[32];
    if (entry.kinds == BREAK_ON_BASIC_LINE) {
        // With equal ends the format has a single conversion and printf ignores the extra
        // argument.
        std::snprintf(where, sizeof where, entry.start == entry.end ? " %d" : " %d-%d", entry.start,
                      entry.end);
    } else {
        std::snprintf(where, sizeof where, entry.start == entry.end ? " %04X" : " %04X-%04X",
                      entry.start, entry.end);
    }
    text += where;
    if (!entry.condition_text.empty()) text += " " + entry.condition_text;
    if (entry.every > 1) text += " #" + std::to_string(entry.every);
    return text;
}

std::string breakpoint_list_line(const Breakpoint& entry)
{
    return std::string(entry.enabled ? "[x] " : "[ ] ") + format_breakpoint(entry) + "  (" +
           std::to_string(entry.hits) + ")";
}

bool breakpoints_watch_data()
{
    for (const Breakpoint& entry : breakpoints.entries)
        if (entry.enabled && (entry.kinds & (BREAK_ON_READ | BREAK_ON_WRITE))) return true;
    return false;
}

bool breakpoints_watch_basic_lines()
{
    for (const Breakpoint& entry : breakpoints.entries)
        if (entry.enabled && (entry.kinds & BREAK_ON_BASIC_LINE)) return true;
    return false;
}

namespace {

// One test for both runs: data_touched says whether the instruction touched the
// entry's range in one of its kinds.
template <typename DataTouched> int hit_test(int basic_line, DataTouched data_touched)
{
    // The loop runs on after a stop is found, so that every entry touched by this instruction
    // counts its hit; the lowest index is the one returned.
    int stop = -1;
    for (size_t i = 0; i < breakpoints.entries.size(); ++i) {
        Breakpoint& entry = breakpoints.entries[i];
        if (!entry.enabled) continue;
        bool touched = false;
        // The instruction has already run, so cpu.pc is the address of the next one, and the stop
        // comes before that executes.
        if ((entry.kinds & BREAK_ON_EXEC) && cpu.pc >= entry.start && cpu.pc <= entry.end)
            touched = true;
        if ((entry.kinds & BREAK_ON_BASIC_LINE) && basic_line >= entry.start &&
            basic_line <= entry.end)
            touched = true;
        if ((entry.kinds & (BREAK_ON_READ | BREAK_ON_WRITE)) && data_touched(entry)) touched = true;
        // An entry counts at most one hit per instruction, however many of its kinds matched. The
        // condition sees registers and memory as they are now, after the instruction.
        if (!touched || !condition_holds(entry.condition)) continue;
        ++entry.hits;
        // With every at 3, hits 3, 6 and 9 stop the run; with 1, each hit does.
        if (stop < 0 && entry.hits % entry.every == 0) stop = static_cast<int>(i);
    }
    return stop;
}

} // namespace

int breakpoints_hit(int started, const InstructionAccess* access, int basic_line)
{
    (void)started;
    return hit_test(basic_line, [access](const Breakpoint& entry) {
        if (access == nullptr) return false;
        for (const AccessRange* range : {&access->operand, &access->stack}) {
            // A range can be both read and written, so either kind is enough. The stack range is
            // tested like the operand, which lets a data break catch pushes and pulls.
            const bool kind = ((entry.kinds & BREAK_ON_READ) && range->read) ||
                              ((entry.kinds & BREAK_ON_WRITE) && range->write);
            if (kind && range_touches(*range, entry.start, entry.end)) return true;
        }
        return false;
    });
}

int breakpoints_hit_touches(const BusTouch* touches, int count, int basic_line)
{
    return hit_test(basic_line, [touches, count](const Breakpoint& entry) {
        for (int i = 0; i < count; ++i) {
            // Each touch is one address with one direction, so an instruction that reads and then
            // writes a byte needs two touches to match both kinds.
            const bool kind = touches[i].write ? (entry.kinds & BREAK_ON_WRITE) != 0
                                               : (entry.kinds & BREAK_ON_READ) != 0;
            if (kind && touches[i].address >= entry.start && touches[i].address <= entry.end)
                return true;
        }
        return false;
    });
}

void breakpoints_mark()
{
    for (const Breakpoint& entry : breakpoints.entries) {
        if (!entry.enabled) continue;
        if (entry.kinds == BREAK_ON_BASIC_LINE) {
            // A line break has no address of its own, so both bytes of the current line number,
            // $0004 and $0005, are marked instead.
            if (basic_present()) break_mark(MARK_WRITE, BASIC_CURLIN, BASIC_CURLIN + 1);
            continue;
        }
        int kinds = 0;
        if (entry.kinds & BREAK_ON_EXEC) kinds |= MARK_EXEC;
        if (entry.kinds & BREAK_ON_READ) kinds |= MARK_READ;
        if (entry.kinds & BREAK_ON_WRITE) kinds |= MARK_WRITE;
        break_mark(kinds, entry.start, entry.end);
    }
}

// This also restarts the counting for #N: an entry with #3 that had 2 hits needs three more to
// stop.
void breakpoints_clear_hits()
{
    for (Breakpoint& entry : breakpoints.entries)
        entry.hits = 0;
}
