// The debugger's breakpoint entries, as the window's box takes them and the
// extra settings file keeps them: any line is an entry or a refusal with a
// reason, never a crash, and an entry's text reads back as the same entry.
#include <cstdint>
#include <string>

#include "debugger/breakpoints.h"
#include "tests/fuzz/fuzz_machine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        Breakpoint entry{};
        std::string error;
        if (!parse_breakpoint(line, entry, error)) {
            if (error.empty()) fuzz_fail("a refused entry without a reason: " + line);
            continue;
        }
        const std::string formatted = format_breakpoint(entry);
        Breakpoint again{};
        if (!parse_breakpoint(formatted, again, error))
            fuzz_fail("an entry's own text is refused: " + formatted + " (" + error + ")");
        if (format_breakpoint(again) != formatted)
            fuzz_fail("an entry's text reads back as another: " + formatted);
        breakpoint_list_line(entry);
    }
    return 0;
}
