// The keyboard simulation's core: types a text into the machine one character at
// a time by running the processor until the firmware waits for a key, putting the
// code into the keyboard registers and sending the firmware straight to the
// instruction that reads it. The window and the clipboard belong to the front end.
//
// The firmware addresses: BASIC 14K pins its key routine at SIM_READ_ADDRESS and
// SIM_WAIT_ADDRESS, and BASIC 8K puts its own there too. In the 8K configuration
// (memory.basic 0) the monitor waits at its own pair, so keysim_use_firmware_addresses
// gives that configuration two pairs and the simulation types through whichever
// the firmware waits at: a text may start at the monitor's prompt and go on into
// BASIC 8K.
//
// The typing happens inside the machine's runs (machine/scheduler.h), with the
// clock going: the periodic interrupt, the cursor blink and every timing go on
// while a text goes in, and its cycles count as the machine's time. The firmware
// takes each character at its own pace, whenever it comes back to its wait loop;
// while it is busy elsewhere (a program typed in and run) the character waits.
// Only after SIM_MAX_WAIT_CYCLES of machine time in which the firmware never
// came back does the simulation end, dropping the rest of the text.
//
// keyboard_simulation_step is the same typing for a driver that wants it a line
// at a time: one step runs at most SIM_WAIT_BOUND_CYCLES and stops after a line
// (or chars_per_step characters), then refreshes the screen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum : int {
    SIM_IDLE = 0,
    SIM_TYPING = 1,
    SIM_IN_STEP = 2,
    SIM_WAIT_ADDRESS = 0xC9CD,
    SIM_READ_ADDRESS = 0xC9C8,
    SIM_MONITOR_WAIT_ADDRESS = 0xF833,
    SIM_MONITOR_READ_ADDRESS = 0xF830,
    SIM_CHARS_PER_LINE_STEP = 40,
    SIM_WAIT_BOUND_CYCLES = 1000000,
    SIM_MAX_WAIT_CYCLES = 50 * SIM_WAIT_BOUND_CYCLES,
    // A text file typed in: more than hours of typing, far less than memory.
    SIM_MAX_TEXT_BYTES = 4 << 20,
};

struct KeySimulation {
    std::vector<uint8_t> text;                    // zero-terminated; empty = none
    int index;                                    // next byte of text to examine
    int chars_per_step = SIM_CHARS_PER_LINE_STEP; // 1 or 40
    int state = SIM_IDLE;
    std::string path; // the text file to type
    int wait_address = SIM_WAIT_ADDRESS;
    int read_address = SIM_READ_ADDRESS;
    int other_wait_address = -1; // a second pair, -1 = none
    int other_read_address = -1;
    int32_t waited_cycles; // machine time since the firmware last took a character
    uint64_t cycles_run;   // processor cycles run while a text was typed, for tools
    uint64_t instructions_run;
};

extern KeySimulation key_simulation;

// The code typed for a byte of the text, or -1 for a byte that is skipped (control
// codes other than carriage return). 0 ends the text.
int keysim_translate(int byte);

// One step: up to chars_per_step characters, or up to the end of a line, within
// SIM_WAIT_BOUND_CYCLES of machine time.
void keyboard_simulation_step();

// For the scheduler. Is a text being typed? (A text that failed to load ends
// here.)
bool keysim_typing();
// The processor stands at a wait address: the next character goes into the key
// registers and the firmware is sent to read it. Returns its code; 0 when the
// text had ended (the simulation is then idle, as it is after the last character).
int keysim_feed();
// Counts machine time run while typing; ends a simulation the firmware has not
// taken a character from in SIM_MAX_WAIT_CYCLES.
void keysim_ran(int64_t cycles, int64_t instructions);

// Reads `path` into `text` as load_host_text does; nothing on failure, for a file
// that is not a regular one or one of more than SIM_MAX_TEXT_BYTES.
void load_text_file();
// The same from bytes already in memory (standard input), typed as they are.
void load_text_bytes(const std::string& bytes);
// A host text (a file's bytes, the clipboard in UTF-8) converted to the codes the
// keyboard would send (machine/machine_text.h). Replaces the text being typed, or,
// with `append`, goes on after it so that nothing of it is lost (a second paste).
void load_host_text(const std::string& text, bool append);

// Ends any typing: no text, idle.
void keysim_stop();

// The 14K pair; when memory.basic is 0, the monitor's pair, and BASIC 8K's as the
// other.
void keysim_use_firmware_addresses();

// Is the processor at one of the wait addresses?
bool keysim_at_wait_address(int pc);

// Idle, no text, 40 characters a step, the 14K addresses, counters 0.
void keysim_reset_state();
