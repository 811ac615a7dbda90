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
// The wait for the firmware is bounded so that the program never freezes (a BASIC
// program that never asks for a key, or firmware that is elsewhere): one step runs
// at most SIM_WAIT_BOUND_CYCLES of processor time, whatever the number of
// characters it types, so a timer tick of ten steps stays short. When the
// bound is reached the step ends, the character is kept (nothing typed is lost)
// and the next step tries it again. Only after SIM_MAX_MISSED_STEPS steps in a row
// in which the firmware never reached the wait address does the simulation end,
// dropping the rest of the text.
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
    SIM_MAX_MISSED_STEPS = 50,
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
    int missed_steps;    // steps in a row that ended on the wait bound
    uint64_t cycles_run; // processor cycles run inside the steps, for tools
    uint64_t instructions_run;
};

extern KeySimulation key_simulation;

// The code typed for a byte of the text, or -1 for a byte that is skipped (control
// codes other than carriage return). 0 ends the text.
int keysim_translate(int byte);

// One step: up to chars_per_step characters, or up to the end of a line.
void keyboard_simulation_step();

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
