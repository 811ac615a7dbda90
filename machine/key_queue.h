// Keys pressed faster than the firmware takes them. The machine has one key
// register, and the firmware reads it only when it comes back to the keyboard:
// while it stores a long line, prints an error and its prompt or runs a program,
// keys typed meanwhile would meet in that register and all but the last would be
// lost. Each key-down is held here instead, in order, and handed to key_down as
// soon as the firmware can take it, so the queue drains at the firmware's own
// pace, whatever it was doing when the keys were typed.
//
// The firmware can take a key when its key register is free (bit 7 of
// IO_KEY_STATUS clear, and the data register back to 0, which the console keeps
// while no key waits) and its one-key latch is empty: the latch is where a
// display strobe puts a key it finds waiting, and a second key latched before the
// first was read would overwrite it.
//
// Keys never run on after they are released. An auto-repeat is never queued: it
// goes to the register only when nothing is waiting at all, as a held key
// repeats on the machine. And a key that is waiting ages only while the firmware
// reads the keyboard without taking it (a program polling the key status and
// ignoring what it finds), never while the firmware is busy elsewhere: once it
// has seen it for KEY_QUEUE_MAX_AGE_MS of such polling, the keys held behind it
// are dropped and the newest takes the register, as the last key pressed would
// on the machine.
#pragma once

#include <cstdint>

enum : int {
    // Far more than a typist gets ahead of the firmware.
    KEY_QUEUE_SIZE = 256,
    // While keys are held, the machine runs in pieces of this many cycles, so that
    // a key taken by the firmware is followed by the next one soon after.
    KEY_FEED_CYCLES = 2000,
    KEY_QUEUE_MAX_AGE_MS = 100,
    // Two reads of the key status further apart than this are not one polling:
    // the time between them does not age the waiting key.
    KEY_POLL_GAP_MS = 10,
    // A register free this long has been cleared for good, whatever its data.
    KEY_SETTLE_CYCLES = 64,
    // The firmware's one-key latch (0 = empty), in every image.
    KEY_LATCH_ADDRESS = 0x00E7,
};

struct KeyQueue {
    int virtual_key[KEY_QUEUE_SIZE];
    int modifiers[KEY_QUEUE_SIZE];
    int first;
    int count;
    int64_t age; // cycles of polling seen since the last key went in
    // The machine's clock (machine_clock_cycles) at the last read of the key status
    // while keys were held; -1 for none.
    int64_t last_poll;
    // The machine's clock when the register was first seen free since the last
    // key went in; -1 for not yet.
    int64_t free_since;
    // The code key_down put in the register last, while it may still wait there;
    // -1 for none (not saved: a loaded state starts with none).
    int delivered_code;
};

extern KeyQueue key_queue;

// A key-down from the host: key_down now when the firmware can take it and
// nothing is held before it, otherwise held. A key that finds the queue full, or
// that sends no code while keys are held, is dropped; so is an auto-repeat that
// cannot go at once.
void key_press(int virtual_key, int modifiers, bool auto_repeat = false);

// For the scheduler: between two pieces of a run, hands the next held key to the
// firmware if it can take it, or the newest one if the waiting key has aged out.
void key_queue_feed();
// The length of the next piece of a run: KEY_FEED_CYCLES while keys are held.
int key_queue_piece(int left);
// The processor read the key status (from the bus, during an instruction).
void key_queue_status_read();
// A key from the host waits in the register, not yet taken by the firmware.
bool key_queue_code_waiting();

// The age in cycles past which a held key is dropped, at the current speed.
int64_t key_queue_max_age_cycles();

// Start state: nothing held.
void key_queue_reset_state();
