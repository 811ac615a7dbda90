#include "machine/key_queue.h"

#include <algorithm>

#include "machine/keyboard.h"
#include "machine/machine.h"
#include "machine/memory.h"
#include "machine/scheduler.h"

KeyQueue key_queue = {{}, {}, 0, 0, 0, -1, -1, -1};

namespace {

KeyQueue& q = key_queue;

// Emulated milliseconds in cycles, at the configured speed.
int64_t emulated_cycles(int milliseconds)
{
    return static_cast<int64_t>(milliseconds) * std::max(1, machine_configuration.speed_khz);
}

bool register_free()
{
    return (memory.io[io_index(IO_KEY_STATUS)] & 0x80) == 0;
}

bool latch_empty()
{
    return memory.ram[KEY_LATCH_ADDRESS] == 0;
}

// The firmware clears the status, then the data: a key put in between would
// lose its code. The data back at 0, or the register free for a moment (a
// program that clears only the status), tells the clearing is over.
bool can_take_now()
{
    if (!register_free()) {
        q.free_since = -1;
        return false;
    }
    const int64_t now = static_cast<int64_t>(machine_clock_cycles());
    if (q.free_since < 0 || q.free_since > now) q.free_since = now;
    const bool settled =
        memory.io[io_index(IO_KEY_DATA)] == 0 || now - q.free_since >= KEY_SETTLE_CYCLES;
    return settled && latch_empty();
}

void deliver(int virtual_key, int modifiers)
{
    q.age = 0;
    q.last_poll = -1;
    q.free_since = -1;
    key_down(virtual_key, modifiers);
    q.delivered_code = register_free() ? -1 : memory.io[io_index(IO_KEY_DATA)];
}

void deliver_next()
{
    const int vk = q.virtual_key[q.first];
    const int modifiers = q.modifiers[q.first];
    q.first = (q.first + 1) % KEY_QUEUE_SIZE;
    --q.count;
    deliver(vk, modifiers);
}

bool sends_code(int virtual_key, int modifiers)
{
    return modifiers >= 0 && modifiers < KEY_MODIFIER_COLUMNS &&
           key_table.codes[virtual_key & 0xFF][modifiers] != 0;
}

} // namespace

int64_t key_queue_max_age_cycles()
{
    return emulated_cycles(KEY_QUEUE_MAX_AGE_MS);
}

void key_press(int virtual_key, int modifiers, bool auto_repeat)
{
    if (q.count == 0 && can_take_now()) {
        deliver(virtual_key, modifiers);
        return;
    }
    // A key that sends nothing (Shift or Ctrl pressed, or held, for the next
    // character, most often) would only withdraw the code that waits: it is let go.
    if (auto_repeat || !sends_code(virtual_key, modifiers) || q.count == KEY_QUEUE_SIZE) return;
    const int slot = (q.first + q.count) % KEY_QUEUE_SIZE;
    ++q.count;
    q.virtual_key[slot] = virtual_key;
    q.modifiers[slot] = modifiers;
}

void key_queue_feed()
{
    if (q.count == 0) return;
    if (can_take_now()) {
        deliver_next();
        return;
    }
    if (q.age <= key_queue_max_age_cycles()) return;
    // The firmware has polled past the waiting code for too long: it is not
    // reading keys, and the last key pressed takes the register.
    q.first = (q.first + q.count - 1) % KEY_QUEUE_SIZE;
    q.count = 1;
    deliver_next();
}

int key_queue_piece(int left)
{
    return q.count > 0 ? std::min(left, static_cast<int>(KEY_FEED_CYCLES)) : left;
}

void key_queue_status_read()
{
    if (q.count == 0) return;
    const int64_t now = static_cast<int64_t>(machine_clock_cycles());
    if (q.last_poll >= 0 && now >= q.last_poll &&
        now - q.last_poll <= emulated_cycles(KEY_POLL_GAP_MS))
        q.age += now - q.last_poll;
    q.last_poll = now;
}

bool key_queue_code_waiting()
{
    if (q.delivered_code < 0) return false;
    if (register_free() || memory.io[io_index(IO_KEY_DATA)] != q.delivered_code)
        q.delivered_code = -1;
    return q.delivered_code >= 0;
}

void key_queue_reset_state()
{
    q = KeyQueue{{}, {}, 0, 0, 0, -1, -1, -1};
}
