/*
 * Applies the configuration to the other records and resets them to different depths.
 * configure_machine sets up the memory map, display and keys; hard_reset runs it, then clears
 * memory and restarts the processor; machine_reset_state puts the records back to their start
 * values. machine_state_restored follows a load and rebuilds only what is derived.
 */
#include "machine/machine.h"

#include "cpu/cpu.h"
#include "cpu/run_slice.h"
#include "host/host_hooks.h"
#include "machine/display.h"
#include "machine/frame_buffer.h"
#include "machine/key_queue.h"
#include "machine/keyboard.h"
#include "machine/keysim.h"
#include "machine/memory.h"
#include "machine/printer.h"
#include "machine/scheduler.h"
#include "machine/tape.h"

namespace {
constexpr MachineConfiguration DEFAULT_CONFIGURATION = {1, 1, false};
constexpr int TAPE_REMOUNT = 0;
} // namespace

MachineConfiguration machine_configuration = DEFAULT_CONFIGURATION;

void machine_configuration_reset()
{
    machine_configuration = DEFAULT_CONFIGURATION;
}

void configure_machine()
{
    memory_configure(machine_configuration.basic_option, machine_configuration.ram_option);
    slice_options.stop_on_invalid_opcode = machine_configuration.stop_on_invalid_opcode;
    display_reset();
    build_key_table();
    keysim_use_firmware_addresses(); // the typing follows the configuration's key routines
}

void hard_reset()
{
    // Paused throughout, so that nothing the steps below call can run the machine.
    const int was_paused = is_paused();
    set_paused(1);
    configure_machine();
    clear_memory();
    tape_load(TAPE_REMOUNT);
    cpu_hard_reset();
    machine_clock.at_reset = machine_clock_cycles();
    update_status_bar();
    // Puts back the earlier pause state, so a machine that was paused before the reset stays
    // paused after it.
    set_paused(was_paused);
}

void machine_state_restored()
{
    // The map comes from the restored memory record, not from machine_configuration, whose RAM and
    // BASIC choices may still be waiting for a hard reset.
    memory_configure(memory.basic, memory.ram_limit == RAM_LIMIT_16K ? 0 : 1);
    slice_options.stop_on_invalid_opcode = machine_configuration.stop_on_invalid_opcode;
    keysim_use_firmware_addresses();
}

void machine_reset_state()
{
    machine_configuration = DEFAULT_CONFIGURATION;
    cpu_reset_state();
    slice_reset_state();
    memory_reset_state();
    display_reset_state();
    frame_buffer_reset_state();
    keyboard_reset_state();
    key_queue_reset_state();
    tape_reset_state();
    printer_reset_state();
    keysim_reset_state();
    scheduler_reset_state();
}
