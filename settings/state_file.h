// Save states on the disk, for the emulator's window and the runner alike: the
// image of machine/save_state.h written so that no half-written file is left, read
// back with a bound, and the outcome worded from the message table.
#pragma once

#include <string>

#include "machine/save_state.h"

enum : int {
    STATE_QUICK_SLOTS = 4,
};

constexpr const char* STATE_FILE_EXTENSION = ".kxs";

// The machine's state into path; 0, or the system's error number.
int write_state_file(const std::string& path);

// Reads path and loads it. A file that cannot be read answers STATE_CANNOT_READ
// and changes nothing.
StateLoadResult read_state_file(const std::string& path);

// The quick slot's file in the program's folder: kestrelix-slot-N.kxs.
std::string state_slot_path(int slot);

// Why the state at path was refused, in the current language; "" when it loaded.
std::string state_refusal_text(const StateLoadResult& result, const std::string& path);
// What the user must know of the tape after a load; "" when nothing.
std::string state_tape_text(const StateLoadResult& result);
// The note for the status bar when the state's tape mounted (always write-protected),
// and its row (0 when none), filled with the tape's file name.
std::string state_tape_note(const StateLoadResult& result);
int state_tape_note_row(const StateLoadResult& result);
// The row's %s and %d filled in order (a plain replacement: the fills are not formats).
std::string fill_message(int row, const std::string& first, const std::string& second = {});
