#include "host/machine_tick.h"

#include <chrono>

#include "host/host_hooks.h"
#include "machine/keysim.h"
#include "machine/scheduler.h"

Warp warp;
TickReport last_tick;

int64_t warp_steady_clock_us()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool warp_wanted()
{
    return warp.toggled || warp.key_held || (warp.while_typing && key_simulation.state != SIM_IDLE);
}

bool warp_running(bool held)
{
    return !held && is_paused() == 0 && warp_wanted();
}

void machine_tick(bool held)
{
    last_tick = TickReport{};
    const int64_t start = warp.clock_us();
    // Checked after each run, so the first one always goes, as without warp.
    auto go_on = [&] {
        if (!warp_running(held)) return false;
        last_tick.warped = true;
        return warp.clock_us() - start < warp.budget_us;
    };
    for (;;) {
        // The pause stops the machine's time, and with it a text being typed.
        if (held || is_paused() != 0) {
            if (last_tick.slices == 0) refresh_display();
            break;
        }
        const RunResult run = machine_run(tick_cycles());
        ++last_tick.slices;
        if (run.invalid_opcode || !go_on()) break;
    }
    // The runs refresh at the machine's own rhythm; in warp the last picture of
    // the tick is shown whatever ran last.
    if (last_tick.warped) refresh_display();
}

void warp_reset_state()
{
    warp = Warp{};
    last_tick = TickReport{};
}
