#include "debugger/stack_view.h"

#include <cstdio>

#include "cpu/cpu.h"
#include "debugger/debug_views.h"
#include "debugger/peek.h"
#include "debugger/symbols.h"
#include "machine/memory.h"

namespace {

constexpr int NEAREST_LABEL_SPAN = 256;

// The address of the call that returns to `target`: a JSR extended three bytes
// before it, or a JSR direct or indexed or a BSR two bytes before; -1 for none.
int call_before(int target)
{
    if (peek_byte(target - 3) == 0xBD) return (target - 3) & 0xFFFF;
    const int two = peek_byte(target - 2);
    if (two == 0x9D || two == 0xAD || two == 0x8D) return (target - 2) & 0xFFFF;
    return -1;
}

} // namespace

std::string symbol_with_offset(int address)
{
    address &= 0xFFFF;
    auto found = symbols.by_address.upper_bound(address);
    if (found == symbols.by_address.begin()) return "";
    --found;
    const int distance = address - found->first;
    if (distance >= NEAREST_LABEL_SPAN) return "";
    return distance == 0 ? found->second : found->second + "+" + std::to_string(distance);
}

std::vector<StackLine> stack_view(int bytes)
{
    std::vector<StackLine> lines;
    for (int i = 1; i <= bytes; ++i) {
        const int address = cpu.s + i;
        if (address >= memory.ram_limit) break; // the stack lives in RAM
        StackLine line{address, peek_byte(address), -1, -1, ""};
        if (address + 1 < memory.ram_limit) {
            const int target = peek_word(address);
            const int call = call_before(target);
            if (call >= 0) {
                line.return_address = target;
                line.call_address = call;
            }
        }
        line.text = hex4(address) + "  " + hex2(line.value);
        if (line.return_address >= 0) {
            const std::string name = symbol_with_offset(line.return_address);
            line.text += "  -> " + hex4(line.return_address);
            if (!name.empty()) line.text += " " + name;
        }
        lines.push_back(line);
    }
    return lines;
}
