// The debugger's symbol files and break conditions: any text is read (symbols
// added or lines skipped, a condition parsed or refused), never a crash.
#include <cstdint>
#include <string>

#include "debugger/condition.h"
#include "debugger/symbols.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    symbols_reset_state();
    add_symbol_text(text);
    address_box_value(text.substr(0, 64));
    Condition condition{};
    std::string error;
    if (parse_condition(text.substr(0, 200), condition, error,
                        [](const std::string& label) { return symbol_address(label); }))
        condition_holds(condition);
    return 0;
}
