// Keys pressed faster than the machine can take them. The emulator runs the
// processor in bursts, one slice per timer tick, so two key presses that arrive
// between two ticks would meet in the single key register and the first would be
// lost, although the firmware, running all the time on the real machine, would
// have read it at once. A key that arrives while the previous code still waits is
// held here and handed to key_down as soon as the firmware has taken that code
// (bit 7 of IO_KEY_STATUS clear). A key is held one slice at the most: when the
// firmware is not reading keys, the next one replaces the waiting code at the end
// of the slice, as a key press does.
#pragma once

enum : int {
    KEY_QUEUE_SIZE = 32,
    // While keys are held, the slice runs in pieces of this many cycles, so that
    // a key taken by the firmware is followed by the next one soon after.
    KEY_FEED_CYCLES = 2000,
};

struct KeyQueue {
    int virtual_key[KEY_QUEUE_SIZE];
    int modifiers[KEY_QUEUE_SIZE];
    int first;
    int count;
};

extern KeyQueue key_queue;

// A key-down from the host: key_down now, or held until the firmware took the
// waiting code. A key that finds the queue full, or that sends no code while one
// waits, is dropped.
void key_press(int virtual_key, int modifiers);

// run_slice, handing the held keys to the firmware as it takes them.
void run_slice_feeding_keys(int budget);

// Start state: nothing held.
void key_queue_reset_state();
