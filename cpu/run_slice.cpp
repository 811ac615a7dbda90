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
    // The counters live in registers for the length of the slice and go back to
    // `slice` before anything outside the processor can look at them. cycles_run
    // is wider than the budget so that the last instruction's overshoot cannot wrap.
    int64_t cycles_run = 0;
    int32_t blink_cycles = slice.blink_cycles;
    int32_t tick_cycles = slice.tick_cycles;
    while (cycles_run < budget) {
        const int n = cpu_step();
        if (n < 0) {
            slice.blink_cycles = blink_cycles;
            slice.tick_cycles = tick_cycles;
            if (settings.stop_on_invalid_opcode) {
                set_paused(1);
                post_warning(WARNING_INVALID_OPCODE);
            }
            return; // the rest of the budget is dropped
        }
        cycles_run += n;
        blink_cycles += n;
        if (blink_cycles > slice.blink_period) [[unlikely]] {
            blink_cycles -= slice.blink_period;
            slice.blink_cycles = blink_cycles;
            slice.tick_cycles = tick_cycles;
            cursor_blink();
        }
        tick_cycles += n;
        if (tick_cycles > TICK_CYCLES) [[unlikely]] {
            tick_cycles -= TICK_CYCLES;
            slice.blink_cycles = blink_cycles;
            slice.tick_cycles = tick_cycles;
            if (++slice.tick_count >= TICKS_PER_REFRESH) {
                slice.tick_count = 0;
                refresh_display();
                update_status_bar();
                cpu_interrupt(PERIODIC_INTERRUPT_OFFSET);
            }
            // A hook may have reset the machine, and with it the counters.
            blink_cycles = slice.blink_cycles;
            tick_cycles = slice.tick_cycles;
        }
    }
    slice.blink_cycles = blink_cycles;
    slice.tick_cycles = tick_cycles;
}
