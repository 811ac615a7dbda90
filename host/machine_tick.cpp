#include "host/machine_tick.h"

#include <chrono>

#include "cpu/run_slice.h"
#include "host/host_hooks.h"
#include "machine/key_queue.h"
#include "machine/keysim.h"

Warp warp;
TickReport last_tick;

int64_t warp_steady_clock_us()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

namespace {

bool typing(bool held)
{
    return !held && key_simulation.state != SIM_IDLE;
}

} // namespace

bool warp_wanted()
{
    return warp.toggled || warp.key_held || (warp.while_typing && key_simulation.state != SIM_IDLE);
}

bool warp_running(bool held)
{
    return !held && is_paused() == 0 && warp_wanted();
}

void machine_tick(int slice_cycles, bool held)
{
    last_tick = TickReport{};
    const int64_t start = warp.clock_us();
    // Checked after each slice or round, so the first one always runs, as without warp.
    auto go_on = [&] {
        if (!warp_running(held)) return false;
        last_tick.warped = true;
        return warp.clock_us() - start < warp.budget_us;
    };
    for (;;) {
        // Typing runs in pause too; the debugger's hold stops it, and the slices.
        if (typing(held) && key_simulation.state == SIM_TYPING)
            for (int step = 0; step < SIMULATION_STEPS_PER_TICK; ++step) {
                keyboard_simulation_step();
                ++last_tick.typing_steps;
            }
        // While a text is being typed the machine runs only inside the steps.
        if (typing(held)) {
            if (go_on()) continue;
            break;
        }
        if (held || is_paused() != 0) {
            if (last_tick.slices == 0) refresh_display();
            break;
        }
        run_slice_feeding_keys(slice_cycles);
        ++last_tick.slices;
        if (slice_progress.invalid_opcode || !go_on()) break;
    }
    // The slices refresh at the machine's own rhythm and each step after its
    // characters; in warp the last picture of the tick is shown whatever ran last.
    if (last_tick.warped) refresh_display();
}

void warp_reset_state()
{
    warp = Warp{};
    last_tick = TickReport{};
}
