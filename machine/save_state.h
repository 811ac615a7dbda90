// Save states: every record of the machine (machine/machine.h lists them) to a
// versioned file image and back. Plain bytes in, plain bytes out, no host hook
// and no Qt, so the emulator's window, the runner and a fuzz target share it.
//
// The image: the 8-byte magic "KXSTATE\x1A", the format version (16 bits), the
// number of records (16 bits), then each record as its name (a length byte and
// the name), its layout version (8 bits), the length of its payload (32 bits) and
// the payload. Every number is big-endian, as the machine stores its words.
//
// The tape is not in the image: the state keeps the tape file's path, the
// position and a hash of the image's bytes, and mounts the file again; a file
// whose bytes changed since still mounts, and the caller is told. The state is
// not trusted with the choice of a file to write: only an existing regular *.k7
// file mounts, and always write-protected.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum : int {
    STATE_FORMAT_VERSION = 1,
    // Far more than a state holds (the picture and the memory are under 600 KiB,
    // a typed text at most SIM_MAX_TEXT_BYTES): a bound on a hostile file.
    STATE_MAX_FILE_BYTES = 16 << 20,
};

enum StateLoadStatus : int {
    STATE_LOADED = 0,
    STATE_NOT_A_STATE,    // no magic: some other file
    STATE_NEWER_FORMAT,   // written by a later version of the program
    STATE_DAMAGED,        // cut short or inconsistent; `record` names where
    STATE_MISSING_RECORD, // a record this version needs is absent; `record`
    STATE_RECORD_TOO_NEW, // a record's layout is newer than this version reads
    STATE_CANNOT_READ,    // the file itself (settings/state_file.h)
};

enum StateTapeStatus : int {
    STATE_TAPE_NONE = 0, // no tape in the state
    STATE_TAPE_SAME,     // mounted again, the same bytes
    STATE_TAPE_CHANGED,  // mounted again, but the file's bytes changed since
    STATE_TAPE_MISSING,  // the file cannot be read: the drive is left empty
    STATE_TAPE_REFUSED,  // not a regular *.k7 file: the drive is left empty
};

struct StateLoadResult {
    StateLoadStatus status = STATE_LOADED;
    std::string record; // the record a refusal concerns
    int format_version = 0;
    StateTapeStatus tape = STATE_TAPE_NONE;
    std::string tape_path;            // the tape file the state names
    std::vector<std::string> skipped; // records of a later version, left out
};

// The whole machine as a state image.
std::vector<uint8_t> state_save();

// Puts the machine back as the image holds it, then rebuilds what the records do
// not hold (machine_state_restored). A refused image changes nothing. The tape
// drive's current image is replaced without being written back: the caller
// saves a recording first. A line in progress on the printer is closed.
StateLoadResult state_load(const uint8_t* bytes, size_t size);

// The names of the records saved, in the order they are saved.
std::vector<std::string> state_record_names();

// FNV-1a, 64 bits: the hash that tells a changed tape image.
uint64_t state_hash(const uint8_t* bytes, size_t size);
