// The assembler's source: any text assembles or gives errors, never a crash, a
// hang or memory without bound. INCLUDE is left out (a fuzzer would only find
// the files of the machine it runs on).
#include <cstdint>
#include <string>

#include "tools/asm/assembler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string source(reinterpret_cast<const char*>(data), size);
    for (size_t at = 0; (at = source.find("INCLUDE", at)) != std::string::npos; at += 7)
        source.replace(at, 7, "NOPNOPN");
    const AsmResult result = assemble_text(source, {{"FUZZ", "1"}});
    if (result.ok()) {
        format_listing(result);
        format_symbols(result);
    } else {
        for (const AsmError& error : result.errors)
            format_error(error);
    }
    return 0;
}
