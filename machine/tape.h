// The cassette drive: a ".k7" image (the raw bytes of the cassette port, no
// header) held in memory, read and recorded byte by byte through the tape data
// register, and written back to its file when it changed.
//
// Choices of our own beyond the recorder's plain behaviour:
// - A recording goes to its file as soon as it ends: once TAPE_QUIET_CYCLES
//   emulated cycles pass without a byte written, the image is written through the
//   platform's replace-by-rename, so a kill right after a CSAVE loses nothing. The
//   write never leaves a half-written tape file, and when no temporary can be made
//   the old tape is left as it was, never rewritten in place. If any step fails
//   `modified` stays true and the reason is kept, so the user is told and the next
//   save tries again.
// - The drive remembers the file as it last read or wrote it (size, time, a hash
//   of its bytes). A file changed by another program is read again at the next
//   access when the drive holds nothing unsaved, the position kept (clamped);
//   when both changed, nothing is written over it (`conflict`, tape_conflict hook).
// - Two programs never record on one tape: a mount takes an advisory lock, and a
//   tape another program holds mounts write-protected with a warning.
// - A recording is never released while it is not on its file: unloading,
//   mounting another tape and the exit stop when the write-back fails, keep the
//   image, and report the path and the reason (tape_save_failed hook).
// - A hard reset keeps the tape where it is, as the computer cannot rewind a real
//   recorder; only a mount starts at 0.
// - A tape the user creates (a new name, an empty file) mounts writable, any other
//   mount write-protected; a tape another program holds always protected.
// - A recording sent with no tape (or to a tape that did not mount) is warned
//   about once per recording (MESSAGE_TAPE_NO_TAPE_RECORDING).
// - Mounting never empties a file: a new blank tape is created only where no
//   file of that name exists, and only a regular file mounts. A failed mount says
//   why (too large for memory, unreadable).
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

#include "machine/platform.h"

enum : int {
    TAPE_BLOCK_BYTES = 512,  // one step of the counter
    TAPE_SPARE_BYTES = 4096, // room for recording beyond a freshly mounted image
    TAPE_MAX_LENGTH = PLATFORM_MAX_TAPE_BYTES - TAPE_SPARE_BYTES, // the longest file that mounts
    // A recording (or a reading) ends when this many cycles pass without a byte.
    TAPE_QUIET_CYCLES = 200000,
};

// The tape file as the drive last read or wrote it.
struct TapeFileStamp {
    bool known;
    uint64_t size;
    long long time; // the file system's modification time, in its own units
    uint64_t hash;  // of the bytes
};

struct TapeDrive {
    std::vector<uint8_t> data; // `capacity` bytes, of which the first `length` are the tape
    int capacity;
    int length;
    int position; // next byte to read or write, 0 to length + 1
    bool loaded;
    bool modified;
    bool write_protected = true;
    std::string directory;   // ends with a path separator
    std::string file_name;   // empty when no tape is mounted
    std::string save_error;  // why the last write-back failed; empty once one worked
    std::string mount_error; // why the last mount failed; empty once one worked
    int max_capacity;        // 0 = as far as memory allows; tests set a limit
    TapeFileStamp stamp;
    bool conflict;  // the last write-back found the file changed by another program
    bool active;    // bytes are passing (quiet for less than TAPE_QUIET_CYCLES)
    bool recording; // and some were written
    int quiet_cycles;
    PlatformLock lock = PLATFORM_NO_LOCK;
    bool in_use_elsewhere; // another program held the tape at its mount
    int rereads;           // times the file was read again after another program changed it
};

extern TapeDrive tape;

int tape_read_byte();
void tape_write_byte(int value);
void tape_seek(int position);
// The clock: `cycles` emulated cycles have passed. Ends a reading or a recording
// after TAPE_QUIET_CYCLES without a byte; an ended recording goes to its file at
// once (a failure is reported, tape_save_failed or tape_conflict), and the
// catalogue is shown again.
void tape_clock(int cycles);
// 0 when the image is on its file (or nothing had to be written); -1 when the
// write-back failed: the image stays in memory, modified, and save_error says why
// (`conflict` when the file was changed by another program since it was read).
int tape_save();
// Reports the last failed write-back: tape_conflict for a conflict, else
// tape_save_failed.
void tape_report_save_failure();
// Saves, then removes the tape. When the save fails the tape stays mounted, the
// failure is reported and the answer is -1.
int tape_unload();
// Mode 1 asks for a file (choose_file kind 1) and, once one is chosen, saves and
// unloads the current tape and mounts the new one; Cancel changes nothing. Mode 0
// is the hard reset's: a mounted tape is saved and stays where it is (a failure is
// reported); an empty drive mounts its stored path at 0 (the start-up's mount).
void tape_load(int mode);
// What Load does once a file is chosen: the current tape is saved and unloaded,
// then `path` is mounted (a name that does not exist yet becomes a blank tape).
// A new or empty tape mounts writable, any other write-protected.
// 0 when mounted; -1 when the old recording could not be written back (it stays
// mounted and the failure is reported) or the file does not mount (a warning
// that says why).
int tape_mount(const std::string& path);
// Whether the tape's file was changed by another program since the drive read or
// wrote it; with nothing unsaved it is read again (position kept, clamped).
// Answers true when the drive now holds what the file holds.
bool tape_follow_file();
// Drops the image and reads the tape's file again, the position kept (clamped):
// the "reload" answer to a conflict. 0, or -1 when the file cannot be read (the
// image then stays).
int tape_reread();
// Puts the recording in a new file at `path` (never an existing one) and keeps
// the tape mounted there. 0, or -1 (nothing changed) when that fails.
int tape_keep_recording_as(const std::string& path);
// A free name beside the tape for a recording its own file cannot take:
// "<name>-recording-<n>.k7".
std::string tape_recording_name();
// The tape a saved state names: mounted only when it is an existing regular
// file named *.k7 (any case), always write-protected, at `position` (clamped).
// 0 mounted, -1 missing or unreadable, -2 not such a file; the drive is empty then.
int tape_mount_restored(const std::string& path, int position);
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

// Back to an empty drive, protected, directory = program_dir, no limit, the lock
// released. Does not save anything.
void tape_reset_state();
