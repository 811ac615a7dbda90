#include "machine/keysim.h"

#include <cstdio>
#include <new>

#include "cpu/cpu.h"
#include "host/host_hooks.h"
#include "machine/file_read.h"
#include "machine/machine_text.h"
#include "machine/memory.h"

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

// Runs the firmware up to the wait address, out of the step's budget of cycles;
// false when the budget ran out first.
bool run_to_wait_address(int64_t& spent)
{
    while (!keysim_at_wait_address(cpu.pc)) {
        if (spent >= SIM_WAIT_BOUND_CYCLES) return false;
        const int n = cpu_step();
        // An invalid opcode still moved on by one byte; count it as the least an
        // instruction takes so that the bound still holds.
        const int cycles = n > 0 ? n : 2;
        spent += cycles;
        k.cycles_run += n > 0 ? n : 0;
        ++k.instructions_run;
    }
    return true;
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

void keyboard_simulation_step()
{
    if (k.text.empty()) {
        k.state = SIM_IDLE;
        return;
    }
    k.state = SIM_IN_STEP;
    int fed = 0;
    int64_t spent = 0; // the bound covers the whole step, so a tick stays short
    while (fed < k.chars_per_step) {
        const int start = k.index;
        int code = -1;
        while (code < 0) {
            // The text always ends with a 0, so index never passes it.
            code = keysim_translate(k.text[k.index]);
            ++k.index;
        }
        if (code == 0) {
            finish();
            return;
        }
        if (!run_to_wait_address(spent)) {
            k.index = start;
            if (fed == 0 && ++k.missed_steps >= SIM_MAX_MISSED_STEPS) {
                finish();
                return;
            }
            break;
        }
        k.missed_steps = 0;
        memory.io[io_index(IO_KEY_DATA)] = static_cast<uint8_t>(code);
        memory.io[io_index(IO_KEY_STATUS)] = 0x80;
        cpu.pc =
            static_cast<uint16_t>(cpu.pc == k.wait_address ? k.read_address : k.other_read_address);
        if (code == 0x0D) break;
        ++fed;
    }
    refresh_display();
    k.state = SIM_TYPING;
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
    k.missed_steps = 0;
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
