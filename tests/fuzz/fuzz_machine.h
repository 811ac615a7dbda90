// The machine as the fuzz targets drive it: booted headless in a configuration,
// run instruction by instruction until the firmware sits waiting for a key, fed
// typed lines and single key presses, and read back (screen rows, the prompt,
// the interpreter's pointers by the firmware's own labels).
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// Boots the machine (0 the monitor and BASIC 8K, 1 BASIC 14K; 32K of RAM) with
// its printer file in a scratch folder of its own, and runs it until it waits
// at its prompt (the first time; later boots start from a copy of that machine).
void fuzz_boot(int basic_option);

// Boots the 8K configuration (32K of RAM) and starts BASIC 8K with the
// monitor's B (the first time; later boots start from a copy of that machine).
void fuzz_boot_basic8k();

// Runs until the firmware has waited for a key for a whole refresh period (true),
// or until `bound` cycles have passed (false). An invalid opcode, which stalls the
// processor, counts as time passing.
bool fuzz_run_until_idle(uint64_t bound);

// Types text through the keyboard simulation (control codes other than carriage
// return are not typed), then runs until idle; false when the machine was not
// idle within bound.
bool fuzz_type(const std::string& text, uint64_t bound);

// One key in the keyboard registers, as a key pressed on the keyboard.
void fuzz_press(int code);

// The Panic button.
void fuzz_panic();

// The row the cursor is on (BASIC 14K's cursor word, the display's own position
// in the 8K configuration) and the text of a row.
int fuzz_cursor_row();
int fuzz_cursor_column();
std::string fuzz_row(int row);

// The prompt is showing: the cursor at the start of an empty row below `prompt`
// (and below the empty rows that empty lines typed leave).
bool fuzz_at_prompt(const char* prompt);

// A word of RAM at a label of the running firmware (aborts when unknown).
int fuzz_word_at(const char* label);
int fuzz_label(const char* label);

// Stops the fuzzer with a message: a finding.
[[noreturn]] inline void fuzz_fail(const std::string& why)
{
    std::fprintf(stderr, "FUZZ FAILURE: %s\n", why.c_str());
    std::abort();
}
