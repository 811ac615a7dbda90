/*
 * Parses one comparison into a Condition and later evaluates it against the live CPU and memory.
 * parse_condition strips the spaces, splits the text at an operator, and gives the left side to
 * parse_operand and the right side to parse_number. Labels are resolved while parsing, so
 * condition_holds works only with numbers and can be called often at little cost.
 */
#include "debugger/condition.h"

#include <cctype>
#include <cstdlib>

#include "cpu/cpu.h"
#include "debugger/peek.h"

namespace {

// Spaces go from inside the parts as well, so "$20 00" reads as "$2000".
std::string without_spaces(const std::string& text)
{
    std::string out;
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c))) out += c;
    return out;
}

std::string upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Empty text is refused explicitly, as the loop alone would accept it.
bool all_hex(const std::string& text)
{
    if (text.empty()) return false;
    for (char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// Accepts "$41", "0x41" and "65" as the same value. A bare "0x" stays decimal and fails on its x.
// Signs are refused, so a parsed value is not negative.
bool parse_number(const std::string& text, long& value)
{
    std::string digits = text;
    int base = 10;
    if (!digits.empty() && digits[0] == '$') {
        digits = digits.substr(1);
        base = 16;
    } else if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        digits = digits.substr(2);
        base = 16;
    }
    if (digits.empty() || digits.size() > 8) return false;
    // Each digit is checked first because strtol stops quietly at a stray character: "$4G" would
    // pass as 4.
    for (char c : digits)
        if (base == 16 ? !std::isxdigit(static_cast<unsigned char>(c))
                       : !std::isdigit(static_cast<unsigned char>(c)))
            return false;
    value = std::strtol(digits.c_str(), nullptr, base);
    return true;
}

struct OperatorSpelling {
    const char* text;
    int compare;
};

// Two-character spellings first, so that "<=" is not read as "<".
const OperatorSpelling OPERATORS[] = {
    {"==", COMPARE_EQUAL},      {"<>", COMPARE_NOT_EQUAL},     {"!=", COMPARE_NOT_EQUAL},
    {"<=", COMPARE_LESS_EQUAL}, {">=", COMPARE_GREATER_EQUAL}, {"=", COMPARE_EQUAL},
    {"<", COMPARE_LESS},        {">", COMPARE_GREATER},
};

// Register and flag names match in either case and only without brackets: "A" is the register,
// "[A]" the byte at 000A.
bool parse_operand(const std::string& text, Condition& condition, LabelResolver resolve)
{
    const std::string name = upper(text);
    const struct {
        const char* name;
        int operand;
        int mask;
    } registers[] = {
        {"A", OPERAND_A, 0},       {"B", OPERAND_B, 0},       {"D", OPERAND_D, 0},
        {"X", OPERAND_X, 0},       {"S", OPERAND_S, 0},       {"PC", OPERAND_PC, 0},
        {"CC", OPERAND_CC, 0},     {"H", OPERAND_FLAG, CC_H}, {"I", OPERAND_FLAG, CC_I},
        {"N", OPERAND_FLAG, CC_N}, {"Z", OPERAND_FLAG, CC_Z}, {"V", OPERAND_FLAG, CC_V},
        {"C", OPERAND_FLAG, CC_C},
    };
    for (const auto& r : registers) {
        if (name == r.name) {
            condition.operand = r.operand;
            // For a flag, address carries its mask in CC; for a register it is 0 and not used.
            condition.address = r.mask;
            return true;
        }
    }
    // The minimum of three characters refuses "[]", so inside has a first character to look at
    // below.
    if (text.size() < 3 || text.front() != '[' || text.back() != ']') return false;
    const std::string inside = text.substr(1, text.size() - 2);
    condition.operand = OPERAND_MEMORY;
    long value;
    if (inside[0] == '$' && parse_number(inside, value) && value <= 0xFFFF) {
        condition.address = static_cast<int>(value);
        return true;
    }
    // Up to four hex digits are an address even if a label has that name. A leading dot forces the
    // label: "[ADD]" is address 0ADD, "[.ADD]" looks up ADD.
    if (inside.size() <= 4 && all_hex(inside)) {
        condition.address = static_cast<int>(std::strtol(inside.c_str(), nullptr, 16));
        return true;
    }
    const std::string label = inside[0] == '.' ? inside.substr(1) : inside;
    // The label goes to the resolver in the case it was typed; without a resolver each label
    // counts as unknown.
    const int address = resolve ? resolve(label) : -1;
    if (address < 0) return false;
    condition.address = address;
    return true;
}

} // namespace

bool parse_condition(const std::string& text, Condition& condition, std::string& error,
                     LabelResolver resolve)
{
    // present stays false until both sides have parsed. A condition left by a failed parse would
    // therefore hold every time, so callers must heed the result.
    condition = Condition{false, OPERAND_A, 0, COMPARE_EQUAL, 0};
    const std::string compact = without_spaces(text);
    if (compact.empty()) return true;
    for (const OperatorSpelling& spelling : OPERATORS) {
        // The order of the table decides, not the position in the text. In "A<=5" a search for "="
        // first would leave "A<" as the operand.
        const size_t at = compact.find(spelling.text);
        if (at == std::string::npos) continue;
        const std::string left = compact.substr(0, at);
        const std::string right =
            compact.substr(at + std::char_traits<char>::length(spelling.text));
        if (!parse_operand(left, condition, resolve)) {
            error = "unknown register, flag or address: " + left;
            return false;
        }
        if (!parse_number(right, condition.value)) {
            error = "not a number: " + right;
            return false;
        }
        condition.compare = spelling.compare;
        condition.present = true;
        return true;
    }
    error = "no comparison (=, <>, <, <=, >, >=) in " + compact;
    return false;
}

// An absent condition holds, so a breakpoint without one counts each time it is touched.
bool condition_holds(const Condition& condition)
{
    if (!condition.present) return true;
    long left = 0;
    switch (condition.operand) {
    case OPERAND_A: left = cpu.a; break;
    case OPERAND_B: left = cpu.b; break;
    // A is the high byte: A at $12 and B at $34 compare as $1234.
    case OPERAND_D: left = cpu.a << 8 | cpu.b; break;
    case OPERAND_X: left = cpu.x; break;
    case OPERAND_S: left = cpu.s; break;
    case OPERAND_PC: left = cpu.pc; break;
    case OPERAND_CC: left = cpu.cc; break;
    // Reduced to 0 or 1, so that "Z=1" works whichever bit of CC the mask picks.
    case OPERAND_FLAG: left = (cpu.cc & condition.address) != 0; break;
    default: left = peek_byte(condition.address); break;
    }
    // The number is not cut to the operand's width: a byte never equals $141, though it is less
    // than it.
    const long right = condition.value;
    switch (condition.compare) {
    case COMPARE_EQUAL: return left == right;
    case COMPARE_NOT_EQUAL: return left != right;
    case COMPARE_LESS: return left < right;
    case COMPARE_LESS_EQUAL: return left <= right;
    case COMPARE_GREATER: return left > right;
    default: return left >= right;
    }
}
