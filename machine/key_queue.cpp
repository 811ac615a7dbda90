#include "machine/key_queue.h"

#include <algorithm>

#include "cpu/run_slice.h"
#include "host/host_hooks.h"
#include "machine/keyboard.h"
#include "machine/memory.h"

KeyQueue key_queue;

namespace {

bool code_waiting()
{
    return (memory.io[io_index(IO_KEY_STATUS)] & 0x80) != 0;
}

void deliver_next()
{
    KeyQueue& q = key_queue;
    const int vk = q.virtual_key[q.first];
    const int modifiers = q.modifiers[q.first];
    q.first = (q.first + 1) % KEY_QUEUE_SIZE;
    --q.count;
    key_down(vk, modifiers);
}

} // namespace

void key_press(int virtual_key, int modifiers)
{
    KeyQueue& q = key_queue;
    if (q.count == 0 && !code_waiting()) {
        key_down(virtual_key, modifiers);
        return;
    }
    // A key that sends nothing (Shift or Ctrl pressed for the next character,
    // most often) would only withdraw the code that waits: it is let go.
    const bool sends_code = modifiers >= 0 && modifiers < KEY_MODIFIER_COLUMNS &&
                            key_table.codes[virtual_key & 0xFF][modifiers] != 0;
    if (!sends_code || q.count == KEY_QUEUE_SIZE) return;
    const int slot = (q.first + q.count) % KEY_QUEUE_SIZE;
    q.virtual_key[slot] = virtual_key;
    q.modifiers[slot] = modifiers;
    ++q.count;
}

void run_slice_feeding_keys(int budget)
{
    if (key_queue.count == 0) {
        run_slice(budget);
        return;
    }
    int left = budget;
    while (left > 0 && key_queue.count > 0 && !is_paused()) {
        if (!code_waiting()) deliver_next();
        const int piece = std::min<int>(KEY_FEED_CYCLES, left);
        run_slice(piece);
        left -= piece;
    }
    if (left > 0 && !is_paused()) run_slice(left);
    // The firmware did not take the waiting code in a whole slice: the next key
    // replaces it, as it would have on the machine.
    if (key_queue.count > 0) deliver_next();
}

void key_queue_reset_state()
{
    key_queue = KeyQueue{};
}
