#include "host/machine_tick.h"

#include <chrono>

#include "host/host_hooks.h"
#include "machine/display.h"
#include "machine/keysim.h"
#include "machine/scheduler.h"

Warp warp;
TickReport last_tick;
Pacing pacing;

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
    machine_tick_within(held, warp.budget_us);
}

void machine_tick_within(bool held, int64_t budget_us)
{
    last_tick = TickReport{};
    const int64_t start = warp.clock_us();
    // Checked after each run, so the first one always goes, as without warp.
    auto go_on = [&] {
        if (!warp_running(held)) return false;
        last_tick.warped = true;
        return warp.clock_us() - start < budget_us;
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

namespace {

// The cycles of a tick before its piece k (0 to TICK_PIECES).
int64_t piece_start(int k)
{
    return static_cast<int64_t>(tick_cycles()) * k / TICK_PIECES;
}

void show_if_changed()
{
    if (display_watch.changes == pacing.shown_changes) return;
    pacing.shown_changes = display_watch.changes;
    refresh_display();
}

} // namespace

void machine_pace(bool held)
{
    if (held || is_paused() != 0) {
        // Nothing runs: the picture is shown once a tick, as before the pieces,
        // or at once when something else changed it.
        pacing.started = false;
        last_tick = TickReport{};
        if (display_watch.changes != pacing.shown_changes || ++pacing.idle_wakes % TICK_PIECES == 0)
            refresh_display();
        pacing.shown_changes = display_watch.changes;
        return;
    }
    if (warp_running(held)) {
        pacing.started = false;
        machine_tick_within(held, warp.budget_us / TICK_PIECES);
        pacing.shown_changes = display_watch.changes;
        return;
    }
    last_tick = TickReport{};
    const int64_t now = warp.clock_us();
    if (!pacing.started || now < pacing.start_us) {
        pacing.started = true;
        pacing.start_us = now;
        pacing.pieces = 0;
    }
    // The first piece is due at once, the next one PIECE_MICROSECONDS on.
    const int64_t due = (now - pacing.start_us) / PIECE_MICROSECONDS + 1;
    if (due - pacing.pieces > TICK_PIECES) pacing.pieces = due - TICK_PIECES;
    while (pacing.pieces < due) {
        const int k = static_cast<int>(pacing.pieces % TICK_PIECES);
        const RunResult run = machine_run(static_cast<int>(piece_start(k + 1) - piece_start(k)));
        ++pacing.pieces;
        ++last_tick.slices;
        show_if_changed();
        if (run.invalid_opcode) {
            // As a tick's slice ends there, the rest of the tick is dropped.
            pacing.pieces += (TICK_PIECES - pacing.pieces % TICK_PIECES) % TICK_PIECES;
            break;
        }
    }
}

void warp_reset_state()
{
    warp = Warp{};
    last_tick = TickReport{};
    pacing = Pacing{};
}
