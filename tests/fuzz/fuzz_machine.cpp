#include "fuzz_machine.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "cpu/cpu.h"
#include "cpu/run_slice.h"
#include "debugger/symbols.h"
#include "host/host_hooks.h"
#include "machine/display.h"
#include "machine/frame_buffer.h"
#include "machine/key_queue.h"
#include "machine/keyboard.h"
#include "machine/keysim.h"
#include "machine/machine.h"
#include "machine/memory.h"
#include "machine/printer.h"
#include "machine/screen_text.h"
#include "machine/tape.h"
#include "settings/settings.h"

namespace {

// The runner's notion of idle: at the wait address again and again (the periodic
// interrupt takes the firmware away for a moment) for a whole refresh period.
constexpr uint64_t IDLE_CYCLES = 51200;
// The longest absence from the wait address that still counts as the same wait; a longer one
// starts the count again.
constexpr uint64_t WAIT_LOOP_GAP = 12800;
// Charged for a step that leaves the blink counter where it was, so that a stalled processor still
// reaches the bound.
constexpr uint64_t STALL_CYCLES = 4;

std::string scratch_folder()
{
    // Made once per process. The slash at the end lets a file name be appended directly.
    static const std::string folder = [] {
        const std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("kx-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path.string() + "/";
    }();
    return folder;
}

// Every machine record just after the boot, so that each input starts from the
// same machine without paying for the boot again.
struct Snapshot {
    // False until the slot's first boot has succeeded. The fields below are filled by position in
    // boot_into, so their order must match the list there.
    bool taken = false;
    Cpu6800 cpu;
    SliceCounters slice;
    MachineMemory memory;
    TextDisplay text_display;
    FrameBuffer frame_buffer;
    KeyTable key_table;
    KeyQueue key_queue;
    TapeDrive tape;
    PrinterPort printer;
    KeySimulation key_simulation;
    MachineConfiguration machine_configuration;
};

Snapshot snapshots[3]; // the monitor, BASIC 14K, BASIC 8K started with B
// The basic_option whose labels are loaded, -1 before the first load. Slots 0 and 2 both run
// option 0 and share its labels.
int symbols_for = -1;

void boot_from_scratch(int basic_option)
{
    // The reset puts the default configuration back: the configuration after it.
    machine_reset_state();
    machine_configuration.basic_option = basic_option;
    machine_configuration.ram_option = 1;
    machine_configuration.stop_on_invalid_opcode = false;
    settings_apply_to_machine();
    hard_reset();
    keysim_use_firmware_addresses();
    if (!fuzz_run_until_idle(5000000)) fuzz_fail("the firmware did not boot to its prompt");
}

} // namespace

namespace {

// The machine of snapshot `slot` (basic_option 0 or 1): booted and handed to
// `after_boot` the first time, copied back from the snapshot afterwards.
void boot_into(int slot, int basic_option, void (*after_boot)(const void*), const void* context)
{
    host_hooks_reset();
    program_dir = scratch_folder();
    settings_reset();
    printer_reset_state();
    Snapshot& s = snapshots[slot];
    if (!s.taken) {
        boot_from_scratch(basic_option);
        if (after_boot) after_boot(context);
        s = Snapshot{true,      cpu,       slice, memory,  text_display,   frame_buffer,
                     key_table, key_queue, tape,  printer, key_simulation, machine_configuration};
    } else {
        machine_configuration.basic_option = basic_option;
        machine_configuration.ram_option = 1;
        machine_configuration.stop_on_invalid_opcode = false;
        cpu = s.cpu;
        slice = s.slice;
        memory = s.memory;
        text_display = s.text_display;
        frame_buffer = s.frame_buffer;
        key_table = s.key_table;
        key_queue = s.key_queue;
        tape_reset_state(); // lets go of the last run's tape lock before the copy
        tape = s.tape;
        printer = s.printer;
        key_simulation = s.key_simulation;
        machine_configuration = s.machine_configuration;
        machine_state_restored();
    }
}

// BASIC 8K started from the monitor with its B.
void start_basic8k(const void*)
{
    if (!fuzz_type("B\r", 5000000)) fuzz_fail("BASIC 8K did not start from the monitor");
}

} // namespace

void fuzz_boot(int basic_option)
{
    boot_into(basic_option & 1, basic_option & 1, nullptr, nullptr);
    // Labels are loaded again only when the configuration changes. Booting itself looks up none,
    // so loading them afterwards is soon enough.
    if (symbols_for != (basic_option & 1)) {
        load_firmware_symbols(basic_option & 1);
        symbols_for = basic_option & 1;
    }
}

void fuzz_boot_basic8k()
{
    // A slot of its own keeps the plain monitor of slot 0 free of a started BASIC.
    boot_into(2, 0, start_basic8k, nullptr);
    if (symbols_for != 0) {
        load_firmware_symbols(0);
        symbols_for = 0;
    }
}

bool fuzz_run_until_idle(uint64_t bound)
{
    uint64_t now = 0, since = 0, last_visit = 0;
    bool waiting = false;
    while (now < bound) {
        const int before = slice.blink_cycles;
        const int period = slice.blink_period;
        run_slice(1);
        // Time is read from the blink counter, which wraps at its period: with a period of 1000,
        // going from 990 to 5 gives -985, then 15 cycles.
        int n = slice.blink_cycles - before;
        if (n < 0) n += period;
        now += n > 0 ? static_cast<uint64_t>(n) : STALL_CYCLES;
        if (!keysim_at_wait_address(cpu.pc)) continue;
        // A first visit, or one after too long a gap, starts a new wait. If that is at cycle 1000
        // and the visits keep coming, the first one at 52200 or later returns true.
        if (!waiting || now - last_visit > WAIT_LOOP_GAP) {
            waiting = true;
            since = now;
        }
        last_visit = now;
        if (now - since >= IDLE_CYCLES) return true;
    }
    return false;
}

bool fuzz_type(const std::string& text, uint64_t bound)
{
    load_text_bytes(text);
    if (key_simulation.text.empty()) return fuzz_run_until_idle(bound);
    key_simulation.chars_per_step = SIM_CHARS_PER_LINE_STEP;
    key_simulation.state = SIM_TYPING;
    const uint64_t start = key_simulation.cycles_run;
    // The bound covers the typing alone; the run until idle afterwards gets the same bound afresh.
    while (key_simulation.state == SIM_TYPING && key_simulation.cycles_run - start < bound)
        keyboard_simulation_step();
    if (key_simulation.state == SIM_TYPING) {
        key_simulation.state = SIM_IDLE; // the rest is dropped, as the window would
        return false;
    }
    return fuzz_run_until_idle(bound);
}

// Only sets the registers: the firmware can take the key once the caller runs the machine, and a
// second press before that replaces the first.
void fuzz_press(int code)
{
    memory.io[io_index(IO_KEY_DATA)] = static_cast<uint8_t>(code);
    memory.io[io_index(IO_KEY_STATUS)] = 0x80;
}

void fuzz_panic()
{
    program_reset();
}

int fuzz_label(const char* label)
{
    const int address = symbol_address(label);
    if (address < 0) fuzz_fail(std::string("the firmware has no label ") + label);
    return address;
}

int fuzz_word_at(const char* label)
{
    const int address = fuzz_label(label);
    // The high byte comes first: $12 then $34 reads as $1234.
    return (memory.ram[address] << 8) | memory.ram[address + 1];
}

namespace {

int cursor_cell()
{
    // The mask leaves a cell from 0 to 1023, that is 16 rows of 64. A cursor word of $0485 gives
    // 133, which is row 2, column 5.
    if (machine_configuration.basic_option == 0) return text_display.cursor & 0x3FF;
    return fuzz_word_at("CURSOR") & 0x3FF;
}

} // namespace

int fuzz_cursor_row()
{
    return cursor_cell() / 64;
}

int fuzz_cursor_column()
{
    return cursor_cell() % 64;
}

std::string fuzz_row(int row)
{
    // A row off the screen reads as empty, so callers may subtract from the cursor's row without
    // checking.
    return row >= 0 && row < 16 ? screen_row_text(row) : std::string();
}

bool fuzz_at_prompt(const char* prompt)
{
    const int row = fuzz_cursor_row();
    int above = row - 1; // an empty line typed leaves an empty row (BASIC 8K)
    // With the prompt on row 3 and the cursor on row 6, rows 5 and 4 are skipped if empty. With
    // the cursor on row 0 nothing is above, and the answer is false.
    while (above > 0 && fuzz_row(above).empty())
        --above;
    return fuzz_cursor_column() == 0 && above >= 0 && fuzz_row(above) == prompt &&
           fuzz_row(row).empty();
}
