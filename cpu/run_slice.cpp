#include "cpu/run_slice.h"

#include <cstdint>

#include "cpu/cpu.h"
#include "host/host_hooks.h"
#include "machine/devices.h"
#include "settings/settings.h"

namespace {
constexpr int WARNING_INVALID_OPCODE = 35;
constexpr int PERIODIC_INTERRUPT_OFFSET = 8; // vector 0xFFF8
} // namespace

SliceCounters slice = {0, BLINK_PERIOD, 0, 0};

void slice_reset_state()
{
    slice = SliceCounters{0, BLINK_PERIOD, 0, 0};
}

void run_slice(int budget)
{
    // Wider than the budget so that the last instruction's overshoot cannot wrap.
    int64_t cycles_run = 0;
    while (cycles_run < budget) {
        const int n = cpu_step();
        if (n < 0) {
            if (settings.stop_on_invalid_opcode) {
                set_paused(1);
                post_warning(WARNING_INVALID_OPCODE);
            }
            return; // the rest of the budget is dropped
        }
        cycles_run += n;

        slice.blink_cycles += n;
        if (slice.blink_cycles > slice.blink_period) {
            slice.blink_cycles -= slice.blink_period;
            cursor_blink();
        }

        slice.tick_cycles += n;
        if (slice.tick_cycles > TICK_CYCLES) {
            slice.tick_cycles -= TICK_CYCLES;
            if (++slice.tick_count >= TICKS_PER_REFRESH) {
                slice.tick_count = 0;
                refresh_display();
                update_status_bar();
                cpu_interrupt(PERIODIC_INTERRUPT_OFFSET);
            }
        }
    }
}
