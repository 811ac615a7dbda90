// The keyboard simulation's text: any bytes are typed into BASIC 14K (a line at
// a time, as the window types a file), and the machine must take them all or
// drop the rest after its bound, never crash; afterwards the interpreter is still
// there to answer the Panic button.
#include <cstdint>
#include <string>

#include "fuzz_machine.h"
#include "machine/keysim.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096) return 0;
    fuzz_boot(1);
    load_text_bytes(std::string(reinterpret_cast<const char*>(data), size));
    key_simulation.chars_per_step = SIM_CHARS_PER_LINE_STEP;
    key_simulation.state = SIM_TYPING;
    // A program that never asks for a key again holds the rest of the text for
    // SIM_MAX_MISSED_STEPS steps of a bounded wait each; this stops sooner.
    const uint64_t start = key_simulation.cycles_run;
    while (key_simulation.state == SIM_TYPING && key_simulation.cycles_run - start < 2000000)
        keyboard_simulation_step();
    if (key_simulation.index < 0 ||
        key_simulation.index > static_cast<int>(key_simulation.text.size()))
        fuzz_fail("the typing position left the text");
    key_simulation.state = SIM_IDLE;
    for (int attempt = 0; attempt < 2; ++attempt) {
        fuzz_press(0x1B);
        if (fuzz_run_until_idle(3000000) && fuzz_at_prompt("PRET")) return 0;
    }
    fuzz_panic();
    if (!fuzz_run_until_idle(3000000) || !fuzz_at_prompt("PRET"))
        fuzz_fail("no prompt after typing, even after the Panic button");
    return 0;
}
