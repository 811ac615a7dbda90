// Random lines typed into BASIC 8K, with the checks of fuzz_basic.h. Its
// interpreter runs from RAM in the 8K configuration (basic8k_ram.bin at $4000,
// started from the monitor), its labels read from its symbol file.
#include "fuzz_basic.h"

namespace {

void boot_basic8k()
{
    fuzz_boot_basic8k_ram(KX_BASIC8K_RAM_PATH, KX_BASIC8K_RAM_SYMBOLS);
}

// The Panic button leaves the 8K configuration in the monitor: its G at the
// interpreter's warm start.
void warm_start_basic8k()
{
    fuzz_type("G 4003\r", LINE_BOUND);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz_basic_lines(data, size, BasicTarget{"READY", boot_basic8k, warm_start_basic8k});
}
