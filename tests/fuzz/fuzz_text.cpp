// The text path and the listing reader on any bytes: host text converted to the
// machine's codes and back must be stable after one round (what comes out goes
// in again as the same text), and the bytes read as a tape record's program by
// either BASIC's listing must give lines without a control code, whatever the
// links and tokens hold, as kestrelix-tape extract reads a record from any tape.
#include <cstdint>
#include <string>

#include "debugger/basic_listing.h"
#include "fuzz_machine.h"
#include "machine/machine_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 65536) return 0;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    size_t dropped = 0;
    const std::string codes = machine_codes_from_text(bytes, dropped);
    if (codes.size() + dropped > bytes.size()) fuzz_fail("more characters than bytes");
    const std::string text = text_from_machine_codes(codes);
    const std::string again = text_from_machine_codes(machine_codes_from_text(text));
    if (again != text) fuzz_fail("the text changed on a second round through the machine's codes");
    for (const char c : escaped_control_bytes(bytes))
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            fuzz_fail("a control byte shown raw");

    static const BasicDialect dialects[2] = {firmware_basic_dialect(0), firmware_basic_dialect(1)};
    constexpr int START = 0x06AE;
    const BasicReader read = [&](int address) {
        const long at = static_cast<long>(address) - START;
        return at >= 0 && at < static_cast<long>(size) ? data[at] : 0;
    };
    for (const BasicDialect& dialect : dialects) {
        for (const ListedLine& line :
             basic_listed_lines(read, START, START + static_cast<int>(size), dialect)) {
            if (line.address < START || line.address >= START + static_cast<int>(size))
                fuzz_fail("a listed line outside the record");
            for (const char c : text_from_machine_codes(line.codes))
                if (static_cast<unsigned char>(c) < 0x20) fuzz_fail("a control code in a listing");
        }
    }
    return 0;
}
