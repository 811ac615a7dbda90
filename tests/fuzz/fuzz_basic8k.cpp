// Random lines typed into BASIC 8K, with the checks of fuzz_basic.h: its ROM
// started from the monitor with B.
#include "fuzz_basic.h"

namespace {

void boot_basic8k()
{
    fuzz_boot_basic8k();
}

// The Panic button leaves the 8K configuration in the monitor: its W warm
// starts BASIC 8K.
void warm_start_basic8k()
{
    fuzz_type("W\r", LINE_BOUND);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz_basic_lines(data, size, BasicTarget{"READY", boot_basic8k, warm_start_basic8k});
}
