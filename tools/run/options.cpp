/*
 * Turns the command line into a RunOptions, checking the form of each value but touching neither
 * files nor the machine. parse_options walks the arguments once, left to right, and hands numbers
 * to parse_hex, parse_count and parse_range. The first bad argument ends the walk with false and a
 * message in error, while the fields set before it keep their values. A repeated option with a
 * single value keeps the last one; loads, dumps, disassemblies, events, marks and breaks add up in
 * command-line order.
 */
#include "tools/run/options.h"

#include <cctype>

#include "debugger/condition.h"

namespace {

// Splits at the first dash, so a second one lands in END and is refused there as a non-hex digit.
// START may equal END: 0100-0100 passes, 0200-0100 does not. On failure range may already hold a
// new start.
bool parse_range(const std::string& text, AddressRange& range)
{
    const size_t dash = text.find('-');
    if (dash == std::string::npos) return false;
    if (!parse_hex(text.substr(0, dash), 0xFFFF, range.start)) return false;
    if (!parse_hex(text.substr(dash + 1), 0xFFFF, range.end)) return false;
    if (range.end < range.start) return false;
    return true;
}

// Stands in for the label lookup when a --break condition is parsed: every name gets address 0, so
// only the syntax is judged. The 0 goes no further, because the parsed condition is dropped.
int any_label(const std::string&)
{
    return 0;
}

} // namespace

// Reads hex digits with an optional $ or 0x in front, and writes value only on success. $1F gives
// 1 * 16 + 15 = 31. A bare 0x keeps its x, since the prefix is cut only when something follows it,
// and then fails as a non-digit.
bool parse_hex(const std::string& text, int max, int& value)
{
    std::string digits = text;
    if (!digits.empty() && digits[0] == '$')
        digits = digits.substr(1);
    else if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
        digits = digits.substr(2);
    // Eight digits reach at most FFFFFFFF, which long long holds, so the sum cannot overflow
    // before it is compared with max. Leading zeros count towards the eight.
    if (digits.empty() || digits.size() > 8) return false;
    long long v = 0;
    for (char c : digits) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
        v = v * 16 + (std::isdigit(static_cast<unsigned char>(c))
                          ? c - '0'
                          : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10);
    }
    if (v > max) return false;
    value = static_cast<int>(v);
    return true;
}

// Decimal digits only, with no sign or spaces. The 19-digit limit keeps the sum within 64 bits, as
// 9999999999999999999 is still below 2^64. Zero passes; callers that cannot use it refuse it
// themselves.
bool parse_count(const std::string& text, uint64_t& value)
{
    if (text.empty() || text.size() > 19) return false;
    uint64_t v = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        v = v * 10 + static_cast<uint64_t>(c - '0');
    }
    value = v;
    return true;
}

bool parse_options(int argc, char** argv, RunOptions& o, std::string& error)
{
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        // Takes the next argument whatever it looks like, so "--type -" works, and a word starting
        // with dashes is taken as a value too. Advancing i here keeps the loop from reading that
        // value as an option.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = name + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        // Returns false on purpose, so a branch can set the message and leave in one statement.
        auto bad = [&](const std::string& what) {
            error = "bad value for " + name + ": " + what;
            return false;
        };
        std::string v;
        if (name == "--basic") {
            if (!value(v)) return false;
            if (v == "8k" || v == "8K")
                o.basic_option = 0;
            else if (v == "14k" || v == "14K")
                o.basic_option = 1;
            else
                return bad(v + " (expected 8k or 14k)");
        } else if (name == "--ram") {
            if (!value(v)) return false;
            if (v == "16k" || v == "16K")
                o.ram_option = 0;
            else if (v == "32k" || v == "32K")
                o.ram_option = 1;
            else
                return bad(v + " (expected 16k or 32k)");
        } else if (name == "--lang") {
            if (!value(v)) return false;
            if (v == "fr")
                o.language = 0;
            else if (v == "en")
                o.language = 1;
            else
                return bad(v + " (expected fr or en)");
        } else if (name == "--firmware") {
            if (!value(o.firmware_path)) return false;
        } else if (name == "--load") {
            if (!value(v)) return false;
            const size_t at = v.rfind('@');
            LoadRequest load;
            if (at == std::string::npos || at == 0 ||
                !parse_hex(v.substr(at + 1), 0xFFFF, load.address))
                return bad(v + " (expected FILE@ADDR, ADDR hexadecimal)");
            load.path = v.substr(0, at);
            o.loads.push_back(load);
        } else if (name == "--go") {
            if (!value(v)) return false;
            // main takes any value from 0 up as given, so --go 0 does start at $0000.
            if (!parse_hex(v, 0xFFFF, o.go_address)) return bad(v + " (expected a hex address)");
        } else if (name == "--type" || name == "--type-raw") {
            if (!value(o.type_path)) return false;
            // An empty path means "option not given" to main, so accepting one would silently drop
            // the request. The other options that refuse an empty name do so for the same reason.
            if (o.type_path.empty()) return bad("empty file name");
            // Both spellings share one path and one flag, so the last of them on the line decides
            // both.
            o.type_raw = name == "--type-raw";
        } else if (name == "--tape") {
            if (!value(o.tape_path)) return false;
            if (o.tape_path.empty()) return bad("empty file name");
        } else if (name == "--tape-writable") {
            o.tape_writable = true;
        } else if (name == "--cycles") {
            if (!value(v)) return false;
            if (!parse_count(v, o.cycles)) return bad(v);
            // Needed beside the count because 0 is a valid request: load and inspect without
            // running.
            o.has_cycles = true;
        } else if (name == "--until-idle") {
            o.until_idle = true;
        } else if (name == "--max-cycles") {
            if (!value(v)) return false;
            if (!parse_count(v, o.max_cycles) || o.max_cycles == 0) return bad(v);
        } else if (name == "--screen") {
            o.screen = true;
        } else if (name == "--screenshot") {
            if (!value(o.screenshot_path)) return false;
            if (o.screenshot_path.empty()) return bad("empty file name");
        } else if (name == "--state" || name == "--save-state") {
            std::string& path = name == "--state" ? o.state_path : o.save_state_path;
            if (!value(path)) return false;
            if (path.empty()) return bad("empty file name");
        } else if (name == "--disassemble") {
            if (!value(v)) return false;
            AddressRange range;
            if (!parse_range(v, range)) return bad(v + " (expected START-END in hex)");
            o.disassemblies.push_back(range);
        } else if (name == "--dump") {
            if (!value(v)) return false;
            AddressRange range;
            if (!parse_range(v, range)) return bad(v + " (expected START-END in hex)");
            o.dumps.push_back(range);
        } else if (name == "--stats") {
            o.stats = true;
        } else if (name == "--panic") {
            if (!value(v)) return false;
            TimedEvent event{0, EVENT_PANIC, 0};
            if (!parse_count(v, event.after_cycles)) return bad(v);
            o.events.push_back(event);
        } else if (name == "--press") {
            if (!value(v)) return false;
            const size_t colon = v.find(':');
            TimedEvent event{0, EVENT_PRESS, 0};
            // The delay is decimal and the code hex: 5000:0D means code 13 after 5000 cycles.
            // Whether a key sends that code is checked later, in main.
            if (colon == std::string::npos ||
                !parse_count(v.substr(0, colon), event.after_cycles) ||
                !parse_hex(v.substr(colon + 1), 0xFF, event.key_code))
                return bad(v + " (expected N:CODE, CODE hexadecimal)");
            o.events.push_back(event);
        } else if (name == "--mark") {
            if (!value(v)) return false;
            // Bytes above 0x7E fail whether char is signed or not: they are then either negative,
            // thus below 0x20, or too large.
            if (v.size() != 1 || v[0] < 0x20 || v[0] > 0x7E)
                return bad(v + " (expected one printable character)");
            o.marks.push_back(v[0]);
        } else if (name == "--basic-state") {
            o.basic_state = true;
        } else if (name == "--registers") {
            o.registers = true;
        } else if (name == "--instructions") {
            if (!value(v)) return false;
            if (!parse_count(v, o.instructions) || o.instructions == 0) return bad(v);
        } else if (name == "--break") {
            if (!value(v)) return false;
            const size_t colon = v.find(':');
            // Without a colon, substr up to npos takes the whole text as the address.
            RunBreak run_break{v.substr(0, colon),
                               colon == std::string::npos ? "" : v.substr(colon + 1)};
            // Parsed only to report a mistake early; the break keeps the condition as text.
            Condition condition;
            std::string why;
            if (run_break.address.empty())
                return bad(v + " (expected ADDR or ADDR:CONDITION, ADDR hexadecimal)");
            // Any label passes here; start_watch looks them up.
            if (!parse_condition(run_break.condition, condition, why, any_label))
                return bad(v + " (" + why + ")");
            o.breaks.push_back(run_break);
        } else if (name == "--trace") {
            if (!value(v)) return false;
            uint64_t count;
            // Compared while still 64 bits wide, so a huge count is refused rather than cut down
            // by the cast to int.
            if (!parse_count(v, count) || count == 0 || count > MAX_TRACE) return bad(v);
            o.trace = static_cast<int>(count);
        } else {
            // Arguments that are no option end here too, as there are no positional ones. main
            // answers --version and --help before calling this function.
            error = "unknown option " + name;
            return false;
        }
    }
    return true;
}
