// Loading a save state: any bytes are loaded or refused without a crash; a
// refused image leaves the machine as it was, and a loaded one saves again into
// an image that loads.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "host/host_hooks.h"
#include "machine/machine.h"
#include "machine/save_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    host_hooks_reset();
    machine_reset_state();
    const std::vector<uint8_t> before = state_save();
    const StateLoadResult result = state_load(data, size);
    if (result.status != STATE_LOADED) {
        if (state_save() != before) std::abort();
        return 0;
    }
    const std::vector<uint8_t> again = state_save();
    if (state_load(again.data(), again.size()).status != STATE_LOADED) std::abort();
    machine_reset_state();
    return 0;
}
