#include "machine/key_queue.h"

#include <algorithm>

#include "cpu/run_slice.h"
#include "host/host_hooks.h"
#include "machine/keyboard.h"
#include "machine/machine.h"
#include "machine/memory.h"

KeyQueue key_queue;

namespace {

// Emulated milliseconds in cycles, at the configured speed.
int64_t emulated_cycles(int milliseconds)
{
    return static_cast<int64_t>(milliseconds) * std::max(1, machine_configuration.speed_khz);
}

bool code_waiting()
{
    return (memory.io[io_index(IO_KEY_STATUS)] & 0x80) != 0;
}

// A key ages from its press, or from the moment the firmware took the key before
// it when that came later: a key that only waited for a busy firmware to take the
// one before is not stale; one behind a code the firmware never takes is.
bool too_old(int slot)
{
    const int64_t since = std::max(key_queue.pressed_at[slot], key_queue.taken_at);
    return key_queue.clock - since > key_queue_max_age_cycles();
}

// Called when no code waits: notes when the last key was taken, and answers
// whether the next may go now.
bool spacing_kept()
{
    KeyQueue& q = key_queue;
    if (q.taken_at < q.delivered_at) q.taken_at = q.clock;
    return q.clock - q.taken_at >= emulated_cycles(KEY_SPACING_MS);
}

void deliver(int virtual_key, int modifiers)
{
    key_queue.delivered_at = key_queue.clock;
    key_down(virtual_key, modifiers);
}

// Drops the held keys that are too old, but the newest: it stands for the last
// key pressed.
void drop_old_keys()
{
    KeyQueue& q = key_queue;
    while (q.count > 1 && too_old(q.first)) {
        q.first = (q.first + 1) % KEY_QUEUE_SIZE;
        --q.count;
    }
}

void deliver_next()
{
    KeyQueue& q = key_queue;
    const int vk = q.virtual_key[q.first];
    const int modifiers = q.modifiers[q.first];
    q.first = (q.first + 1) % KEY_QUEUE_SIZE;
    --q.count;
    deliver(vk, modifiers);
}

void run_piece(int cycles)
{
    run_slice(cycles);
    key_queue.clock += slice_progress.cycles;
}

} // namespace

int64_t key_queue_max_age_cycles()
{
    return emulated_cycles(KEY_QUEUE_MAX_AGE_MS);
}

void key_press(int virtual_key, int modifiers, bool auto_repeat)
{
    KeyQueue& q = key_queue;
    if (q.count == 0 && !code_waiting()) {
        deliver(virtual_key, modifiers);
        return;
    }
    // A key that sends nothing (Shift or Ctrl pressed, or held, for the next
    // character, most often) would only withdraw the code that waits: it is let go.
    const bool sends_code = modifiers >= 0 && modifiers < KEY_MODIFIER_COLUMNS &&
                            key_table.codes[virtual_key & 0xFF][modifiers] != 0;
    if (!sends_code) return;
    if (auto_repeat && q.count == 0) {
        deliver(virtual_key, modifiers); // the held key overwrites the register
        return;
    }
    int slot = (q.first + q.count) % KEY_QUEUE_SIZE;
    if (auto_repeat) {
        slot = (q.first + q.count - 1) % KEY_QUEUE_SIZE;
    } else {
        if (q.count == KEY_QUEUE_SIZE) return;
        ++q.count;
    }
    q.virtual_key[slot] = virtual_key;
    q.modifiers[slot] = modifiers;
    q.pressed_at[slot] = q.clock;
}

void run_slice_feeding_keys(int budget)
{
    if (key_queue.count == 0) {
        run_piece(budget);
        return;
    }
    int left = budget;
    while (left > 0 && key_queue.count > 0 && !is_paused()) {
        if (!code_waiting() && spacing_kept()) {
            drop_old_keys();
            deliver_next();
        }
        const int piece = std::min<int>(KEY_FEED_CYCLES, left);
        run_piece(piece);
        left -= piece;
        if (slice_progress.invalid_opcode || slice_progress.break_hit) return;
    }
    if (left > 0 && !is_paused()) run_piece(left);
    if (slice_progress.invalid_opcode || slice_progress.break_hit || key_queue.count == 0) return;
    // The firmware has left the waiting code unread for too long: it is not
    // reading keys, and the last key pressed takes the register.
    drop_old_keys();
    if (too_old(key_queue.first)) deliver_next();
}

void key_queue_reset_state()
{
    key_queue = KeyQueue{};
}
