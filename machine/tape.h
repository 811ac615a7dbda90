// The cassette drive: a ".k7" image (the raw bytes of the cassette port, no
// header) held in memory, read and recorded byte by byte through the tape data
// register, and written back to its file when it changed.
//
// Two choices of our own beyond the recorder's plain behaviour:
// - The write-back never leaves a half-written tape file: the image goes to a
//   temporary file in the same folder, which is then renamed over the old one.
//   If any step fails the old file stays as it was and `modified` stays true, so
//   the next save tries again.
// - When recording runs past the buffer and the buffer cannot grow (no memory, or
//   the test limit `max_capacity`), everything recorded so far is kept and each
//   further byte past the end is refused with the write-protection warning;
//   bytes recorded inside the image still overwrite as usual.
// After a read past the end the position is length + 1; a byte recorded there
// makes the byte at the old length part of the tape, and that byte is 0.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum : int {
    TAPE_BLOCK_BYTES = 512,  // one step of the counter
    TAPE_SPARE_BYTES = 4096, // room for recording beyond a freshly mounted image
};

struct TapeDrive {
    std::vector<uint8_t> data; // `capacity` bytes, of which the first `length` are the tape
    int capacity;
    int length;
    int position; // next byte to read or write, 0 to length + 1
    bool loaded;
    bool modified;
    bool write_protected = true;
    std::string directory; // ends with a path separator
    std::string file_name; // empty when no tape is mounted
    int max_capacity;      // 0 = as far as memory allows; tests set a limit
};

extern TapeDrive tape;

int tape_read_byte();
void tape_write_byte(int value);
void tape_seek(int position);
void tape_save();
void tape_unload();
// Mode 1 asks for a file (choose_file kind 1) and mounts it; mode 0 saves the
// current tape and mounts its file again at position 0 (hard reset).
void tape_load(int mode);
// Number 1: splits a full path at its last '/' or '\' into directory and name;
// other numbers do nothing.
void tape_set_path(const std::string& path, int number);

// The counter the user sees: position / 512.
inline int tape_counter()
{
    return tape.position >> 9;
}

// Back to an empty drive, protected, directory = program_dir, no limit. Does not
// save anything.
void tape_reset_state();
