/*
 * Turns typed watch texts into parsed operands and formats each one's present value as a line of
 * text. parse_watch borrows the break condition parser, so a watch accepts the operands and labels
 * that a condition's left side does. watch_line later reads the live cpu registers, or memory
 * through the peek functions, each time it is called. Nothing here caches a value, and adding a
 * parsed watch to the shared list is left to the caller.
 */
#include "debugger/watch.h"

#include <cctype>
#include <cstdio>

#include "cpu/cpu.h"
#include "debugger/peek.h"
#include "debugger/symbols.h"

WatchList watches;

void watches_reset_state()
{
    watches = WatchList{};
}

bool parse_watch(const std::string& text, WatchExpression& watch, std::string& error)
{
    // Dropping blanks and raising to capitals gives one spelling: " w[ 01 00 ]" becomes "W[0100]".
    // Labels survive this because symbol_address ignores case.
    std::string compact;
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c)))
            compact += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // watch is overwritten before anything is checked, so after a false return it holds a
    // half-made entry that must not be kept.
    watch = WatchExpression{compact, Condition{}, false};
    std::string operand = compact;
    if (operand.size() > 2 && operand[0] == 'W' && operand[1] == '[') {
        watch.word = true;
        // The condition parser is given the bracketed part alone: "W[0100]" is sent on as
        // "[0100]=0", and the word flag remembers the W.
        operand = operand.substr(1);
    }
    if (operand.empty()) {
        error = "unknown register, flag or address: " + text;
        return false;
    }
    // The condition's own parser reads the operand; the comparison is a dummy.
    if (!parse_condition(operand + "=0", watch.operand, error, symbol_address)) return false;
    // Two bytes can be read only from a memory address, so a W form that parsed as another operand
    // is refused.
    if (watch.word && watch.operand.operand != OPERAND_MEMORY) {
        error = "unknown register, flag or address: " + text;
        return false;
    }
    return true;
}

std::string watch_line(const WatchExpression& watch)
{
    const Condition& c = watch.operand;
    long value = 0;
    // digits picks the layout: 4 for a 16-bit value, 2 for a byte, 0 for a flag, which is printed
    // as a bare 0 or 1.
    int digits = 2;
    switch (c.operand) {
    case OPERAND_A: value = cpu.a; break;
    case OPERAND_B: value = cpu.b; break;
    // A is the high half: A = $21 and B = $00 give $2100, shown as 8448 in decimal.
    case OPERAND_D: value = cpu.a << 8 | cpu.b, digits = 4; break;
    case OPERAND_X: value = cpu.x, digits = 4; break;
    case OPERAND_S: value = cpu.s, digits = 4; break;
    case OPERAND_PC: value = cpu.pc, digits = 4; break;
    case OPERAND_CC: value = cpu.cc; break;
    // For a flag, the condition's address field holds the bit mask to test in CC.
    case OPERAND_FLAG: value = (cpu.cc & c.address) != 0, digits = 0; break;
    case OPERAND_MEMORY:
        value = watch.word ? peek_word(c.address) : peek_byte(c.address);
        digits = watch.word ? 4 : 2;
        break;
    default: break;
    }
    // snprintf cuts a longer line to 95 characters, so a very long label shortens the line and
    // cannot overrun the buffer.
    char text[96];
    if (digits == 0) {
        // Values from $20 to $7E are printable ASCII and get their character as well: $41 ends in
        // "(65) 'A'", while $0D shows its numbers alone.
        std::snprintf(text, sizeof text, "%s = %ld", watch.text.c_str(), value);
    } else if (digits == 2 && value >= 0x20 && value < 0x7F) {
        std::snprintf(text, sizeof text, "%s = $%02lX (%ld) '%c'", watch.text.c_str(), value, value,
                      static_cast<char>(value));
    } else {
        std::snprintf(text, sizeof text, digits == 4 ? "%s = $%04lX (%ld)" : "%s = $%02lX (%ld)",
                      watch.text.c_str(), value, value);
    }
    return text;
}
