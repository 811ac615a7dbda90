// The emulated machine as a whole: the records it is made of, the user's choices
// that shape it, and the resets that act on all of it.
//
// The records, each described in its own header:
//   cpu                    the processor's registers          cpu/cpu.h
//   slice                  the clock's counters               cpu/run_slice.h
//   memory                 RAM, the I/O page, the memory map  machine/memory.h
//   text_display           the display controller             machine/display.h
//   frame_buffer           the picture it draws               machine/frame_buffer.h
//   key_table              the keyboard                       machine/keyboard.h
//   key_queue              keys held between two slices       machine/key_queue.h
//   tape                   the cassette drive                 machine/tape.h
//   printer                the printer port                   machine/printer.h
//   key_simulation         typing a text into the machine     machine/keysim.h
//   machine_configuration  the choices below
// A test or a tool that starts from machine_reset_state() runs the same machine
// as the emulator's window, whatever ran before it.
//
// The records hold plain data only, so that the machine can be saved and put
// back: what they cannot hold lives beside them (the printer's open file in
// printer_file, the watchers of the display in the host hooks), and the memory
// map's page table is rebuilt from the configuration by machine_state_restored().
// machine/save_state.cpp saves every record of the list above: a record added
// here and not there fails the save-state test.
#pragma once

// The machine's configuration, in this one place: the settings dialog, the status
// bar and the configuration file read and write it here, the machine runs by it
// and a saved state carries it. RAM and BASIC take effect at the next hard reset
// (a loaded state brings the memory map they made), the speed at the next tick.
struct MachineConfiguration {
    int ram_option;   // 0 16K, 1 32K
    int basic_option; // 0 BASIC 8K and the monitor, 1 BASIC 14K; others leave the ROM blank
    bool stop_on_invalid_opcode = false; // pause and warn (the clock's slice_options)
    int speed_khz = 1000; // cycles in an emulated millisecond, for what is timed in milliseconds
};

extern MachineConfiguration machine_configuration;

// The default configuration: 32K, BASIC 14K, 1000 kHz, no stop.
void machine_configuration_reset();

// Applies machine_configuration to the memory map and the clock, then resets the
// display and rebuilds the key table. RAM and the I/O page are left as they are.
void configure_machine();

// The power-on reset: configures the machine, clears RAM and the I/O page,
// rewinds the tape (saving it first), then starts the processor from the reset
// vector. The machine stays paused throughout, and the status bar is updated.
void hard_reset();

// After the records have been put back as they were saved: rebuilds what they
// do not hold, the page table of the map in memory.basic and memory.ram_limit
// and the clock's options from the configuration.
void machine_state_restored();

// Every record above back to its start state: the default configuration (32K,
// BASIC 14K) with nothing run yet. Calls no host hook and opens no file.
void machine_reset_state();
