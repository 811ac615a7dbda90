// Keys pressed faster than the machine can take them. The emulator runs the
// processor in bursts, one slice per timer tick, so two key presses that arrive
// between two ticks would meet in the single key register and the first would be
// lost, although the firmware, running all the time on the real machine, would
// have read it at once. A key that arrives while the previous code still waits is
// held here and handed to key_down as soon as the firmware has taken that code
// (bit 7 of IO_KEY_STATUS clear), so the queue drains at the firmware's pace.
//
// Keys never run on after they are released: an auto-repeat is never queued (it
// replaces the newest key, as a held key overwrites the register on the machine),
// and a key the firmware has not taken within KEY_QUEUE_MAX_AGE_MS of emulated
// time is dropped; when the firmware is not reading at all, the newest of those
// replaces the waiting code, as the last key pressed would on the machine.
//
// A held key is handed over KEY_SPACING_MS of emulated time after the firmware
// took the one before, about the pace of the fastest typist: the firmware takes a
// key into its one-key latch when a display strobe finds it, so keys fed back to
// back while it prints (an error message, the prompt) would overwrite each other
// there.
#pragma once

#include <cstdint>

enum : int {
    KEY_QUEUE_SIZE = 32,
    // While keys are held, the slice runs in pieces of this many cycles, so that
    // a key taken by the firmware is followed by the next one soon after.
    KEY_FEED_CYCLES = 2000,
    KEY_QUEUE_MAX_AGE_MS = 100,
    KEY_SPACING_MS = 25,
};

struct KeyQueue {
    int virtual_key[KEY_QUEUE_SIZE];
    int modifiers[KEY_QUEUE_SIZE];
    int64_t pressed_at[KEY_QUEUE_SIZE]; // clock when the key was pressed
    int first;
    int count;
    int64_t clock;        // emulated cycles run through run_slice_feeding_keys
    int64_t delivered_at; // clock when the last key went to the registers
    int64_t taken_at;     // clock when the firmware was first seen to have taken it
};

extern KeyQueue key_queue;

// A key-down from the host: key_down now, or held until the firmware took the
// waiting code. A key that finds the queue full, or that sends no code while one
// waits, is dropped. An auto-repeat replaces the newest key instead of queueing.
void key_press(int virtual_key, int modifiers, bool auto_repeat = false);

// run_slice, handing the held keys to the firmware as it takes them. An invalid
// opcode in one of the pieces ends the whole budget, as it ends a slice.
void run_slice_feeding_keys(int budget);

// The age in cycles past which a held key is dropped, at the current speed.
int64_t key_queue_max_age_cycles();

// Start state: nothing held.
void key_queue_reset_state();
