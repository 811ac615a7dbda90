#include "machine/keysim.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "cpu/cpu.h"
#include "host/host_hooks.h"
#include "machine/file_read.h"
#include "machine/machine_text.h"
#include "machine/memory.h"
#include "machine/scheduler.h"

KeySimulation key_simulation;

namespace {

KeySimulation& k = key_simulation;

void release_text()
{
    std::vector<uint8_t>().swap(k.text);
    k.index = 0;
}

void finish()
{
    release_text();
    k.state = SIM_IDLE;
}

// The next code the text types from index on, skipping what is not typed; 0 at
// the end. index is left on the byte after it.
int next_code(int& index)
{
    int code = -1;
    while (code < 0) {
        // The text always ends with a 0, so index never passes it.
        code = keysim_translate(k.text[static_cast<size_t>(index)]);
        ++index;
    }
    return code;
}

} // namespace

int keysim_translate(int b)
{
    b &= 0xFF;
    if (b == 0x00 || b == 0x0D) return b;
    if (b < 0x20) return -1;
    if (b >= 0x60 && b <= 0x7E) return b + 0x60;
    return b;
}

bool keysim_typing()
{
    if (k.state != SIM_TYPING) return false;
    if (!k.text.empty()) return true;
    k.state = SIM_IDLE; // a text that failed to load ends here
    return false;
}

int keysim_feed()
{
    int index = k.index;
    const int code = next_code(index);
    if (code == 0) {
        finish();
        return 0;
    }
    k.index = index;
    k.waited_cycles = 0;
    memory.io[io_index(IO_KEY_DATA)] = static_cast<uint8_t>(code);
    memory.io[io_index(IO_KEY_STATUS)] = 0x80;
    cpu.pc =
        static_cast<uint16_t>(cpu.pc == k.wait_address ? k.read_address : k.other_read_address);
    // Nothing runs between the last character and the end of the text: a driver
    // that times something from that end sees it at once.
    int after = k.index;
    if (next_code(after) == 0) finish();
    return code;
}

void keysim_ran(int64_t cycles, int64_t instructions)
{
    k.cycles_run += static_cast<uint64_t>(cycles);
    k.instructions_run += static_cast<uint64_t>(instructions);
    if (k.state != SIM_TYPING) return;
    k.waited_cycles += static_cast<int32_t>(std::min<int64_t>(cycles, SIM_MAX_WAIT_CYCLES));
    if (k.waited_cycles >= SIM_MAX_WAIT_CYCLES) finish();
}

void keyboard_simulation_step()
{
    if (!keysim_typing()) return;
    RunWatch watch;
    watch.stop_after_line = true;
    watch.stop_when_typed = true;
    int64_t spent = 0; // the bound covers the whole step, so a tick stays short
    while (spent < SIM_WAIT_BOUND_CYCLES) {
        const RunResult run = machine_run(static_cast<int>(SIM_WAIT_BOUND_CYCLES - spent), watch);
        // An invalid opcode ends a run at once, perhaps before any cycle: it
        // counts as the least an instruction takes, so that the bound still holds.
        spent += std::max<int64_t>(run.cycles, run.invalid_opcode ? 2 : 0);
        if (run.line_typed || k.state != SIM_TYPING) {
            // A step that ends with the text, not with a line, shows nothing more.
            if (run.line_typed) refresh_display();
            return;
        }
        if (run.invalid_opcode && is_paused() != 0) break;
    }
    refresh_display();
}

void load_text_bytes(const std::string& bytes)
{
    release_text();
    try {
        k.text.assign(bytes.begin(), bytes.end());
        k.text.push_back(0);
    } catch (const std::bad_alloc&) {
        release_text();
        return;
    }
    for (size_t i = 0; i + 1 < k.text.size(); ++i)
        if (k.text[i] == 0) k.text[i] = 0x20;
    k.index = 0;
    k.waited_cycles = 0;
}

void keysim_stop()
{
    finish();
}

void load_host_text(const std::string& text, bool append)
{
    const std::string codes = machine_codes_from_text(text);
    if (!append || k.text.empty()) {
        load_text_bytes(codes);
        return;
    }
    try {
        // The text ends with its 0: the new codes go before it.
        k.text.insert(k.text.end() - 1, codes.begin(), codes.end());
    } catch (const std::bad_alloc&) {
    }
}

void load_text_file()
{
    release_text();
    std::string bytes;
    if (read_regular_file(k.path, SIM_MAX_TEXT_BYTES, bytes) == FILE_READ_OK)
        load_host_text(bytes, false);
}

void keysim_use_firmware_addresses()
{
    k.wait_address = SIM_WAIT_ADDRESS;
    k.read_address = SIM_READ_ADDRESS;
    k.other_wait_address = -1;
    k.other_read_address = -1;
    if (memory.basic == BASIC_8K) { // the monitor first, where the configuration starts
        k.wait_address = SIM_MONITOR_WAIT_ADDRESS;
        k.read_address = SIM_MONITOR_READ_ADDRESS;
        k.other_wait_address = SIM_WAIT_ADDRESS;
        k.other_read_address = SIM_READ_ADDRESS;
    }
}

bool keysim_at_wait_address(int pc)
{
    return pc == k.wait_address || pc == k.other_wait_address;
}

void keysim_reset_state()
{
    k = KeySimulation{};
}
