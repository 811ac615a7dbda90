// The configuration file "kestrelix.ini" in the program folder: binary, 16 fixed
// bytes (big-endian numbers) followed by the tape's path and a zero byte. It is
// read once at start-up and written at exit.
//
// Choices of our own beyond the plain layout:
// - The file is written to a temporary file beside it and renamed over the old
//   one, so an exit cut short never leaves a truncated file; when no temporary
//   file can be created there the old file stays as it was.
// - The reader takes basic_option and cursor_option only as 0 or 1, ram_option
//   only as 0 to 2: any other value would map no ROM or a size the machine lacks.
// - Paths have no length limit.
// - Nothing is written before the settings were loaded: a program that ends
//   earlier must not replace the user's file with the defaults.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <system_error>
#include <vector>

#include "machine/machine.h"
#include "settings/settings.h"

enum : int {
    CONFIG_FORMAT_TAG = 2,
    CONFIG_FIXED_BYTES = 16,
    CONFIG_STRINGS = 3, // a reader accepts three strings; only the first is the tape path
    CONFIG_FLAG_WRITE_PROTECTED = 0x01,
    CONFIG_FLAG_STOP_ON_INVALID_OPCODE = 0x08,
    CONFIG_FLAG_RESERVED = 0x10,
};

inline constexpr char CONFIG_FILE_NAME[] = "kestrelix.ini";

// Everything the file holds: the user's settings and the machine's configuration
// (its RAM, BASIC, speed and invalid-opcode stop, kept in machine_configuration
// alone, which the machine runs by and a loaded state restores).
struct ConfigContents {
    Settings settings;
    MachineConfiguration machine;
    bool write_protected;  // the tape's
    std::string tape_path; // the tape's directory followed by its file name
};

// The bytes of the file for these contents.
std::vector<uint8_t> config_bytes(const ConfigContents& contents);

// Takes from the bytes every field that passes its test; the others keep the
// values `contents` held. False (and `contents` untouched) for a file shorter
// than 16 bytes or with another format tag.
bool parse_config(const uint8_t* bytes, size_t size, ConfigContents& contents);

// The state of the configuration file between start-up and exit.
struct ConfigFileState {
    bool loaded; // read_config has run: from now on write_config writes
};

extern ConfigFileState config_file_state;

void config_file_reset_state();

std::string config_file_path(); // program_dir + CONFIG_FILE_NAME

// Reads the file into `settings` and the tape's protection and path (the tape is
// mounted later, by the hard reset). False when there is no usable file: every
// setting then keeps its default. Either way the settings count as loaded.
bool read_config();

// Writes the current settings and tape path; does nothing until read_config has
// run. Safe to call more than once (each call writes the whole file again).
// A failure leaves the previous file in place and is returned (empty when the
// file was written or nothing was to be), for the exit to tell.
std::error_code write_config();
