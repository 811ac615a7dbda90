// The cassette drive: a ".k7" image (the raw bytes of the cassette port, no
// header) held in memory, read and recorded byte by byte through the tape data
// register, and written back to its file when it changed.
//
// Choices of our own beyond the recorder's plain behaviour:
// - The write-back never leaves a half-written tape file: it goes through the
//   platform's replace-by-rename (a temporary file of the writer's own beside the
//   tape, renamed over it), and when no temporary can be made the old tape is left
//   as it was, never rewritten in place. If any step fails `modified` stays true
//   and the reason is kept, so the user is told and the next save tries again.
// - A recording is never released while it is not on its file: unloading,
//   mounting another tape and the hard reset stop when the write-back fails,
//   keep the image, and report the path and the reason (tape_save_failed hook).
// - Mounting never empties a file: a new blank tape is created only where no
//   file of that name exists, and only a regular file mounts.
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
    TAPE_MAX_LENGTH = 0x3FFFFFFF - TAPE_SPARE_BYTES, // the longest file that mounts
};

struct TapeDrive {
    std::vector<uint8_t> data; // `capacity` bytes, of which the first `length` are the tape
    int capacity;
    int length;
    int position; // next byte to read or write, 0 to length + 1
    bool loaded;
    bool modified;
    bool write_protected = true;
    std::string directory;  // ends with a path separator
    std::string file_name;  // empty when no tape is mounted
    std::string save_error; // why the last write-back failed; empty once one worked
    int max_capacity;       // 0 = as far as memory allows; tests set a limit
};

extern TapeDrive tape;

int tape_read_byte();
void tape_write_byte(int value);
void tape_seek(int position);
// 0 when the image is on its file (or nothing had to be written); -1 when the
// write-back failed: the image stays in memory, modified, and save_error says why.
int tape_save();
// Saves, then removes the tape. When the save fails the tape stays mounted, the
// failure is reported and the answer is -1.
int tape_unload();
// Mode 1 asks for a file (choose_file kind 1) and, once one is chosen, saves and
// unloads the current tape and mounts the new one; Cancel changes nothing. Mode 0
// saves the current tape and mounts its file again at position 0 (hard reset); if
// the save fails the image is kept in memory, rewound, and the failure reported.
void tape_load(int mode);
// What Load does once a file is chosen: the current tape is saved and unloaded,
// then `path` is mounted (a name that does not exist yet becomes a blank tape).
// 0 when mounted; -1 when the old recording could not be written back (it stays
// mounted and the failure is reported) or the file does not mount (warning 28).
int tape_mount(const std::string& path);
// The tape file's full path.
std::string tape_path();
// Creates an empty file at path unless something of that name exists already (a
// file is never truncated, a link never followed). False only when nothing exists
// there and it could not be created.
bool tape_create_if_missing(const std::string& path);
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
