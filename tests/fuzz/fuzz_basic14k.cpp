// Random lines typed into BASIC 14K, with the checks of fuzz_basic.h.
#include "fuzz_basic.h"

namespace {

void boot_basic14k()
{
    fuzz_boot(1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz_basic_lines(data, size, BasicTarget{"PRET", boot_basic14k, nullptr});
}
