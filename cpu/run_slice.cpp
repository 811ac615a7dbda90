#include "cpu/run_slice.h"

#include <algorithm>
#include <cstdint>

#include "cpu/cpu.h"
#include "cpu/stretch.h"
#include "host/host_hooks.h"
#include "host/message_table.h"
#include "machine/display.h"
#include "machine/memory.h"
#include "machine/tape.h"

namespace {
constexpr int PERIODIC_INTERRUPT_OFFSET = 8; // vector 0xFFF8
} // namespace

SliceCounters slice = {0, BLINK_PERIOD, 0, 0};
SliceOptions slice_options = {false};
SliceProgress slice_progress = {0, 0, false, false};

void slice_reset_state()
{
    slice = SliceCounters{0, BLINK_PERIOD, 0, 0};
    slice_options = SliceOptions{false};
    slice_progress = SliceProgress{0, 0, false, false};
}

namespace {

void stop_on_invalid_opcode()
{
    if (slice_options.stop_on_invalid_opcode) {
        set_paused(1);
        post_warning(MESSAGE_INVALID_OPCODE);
    }
}

// Behaves exactly as if every instruction added its cycles to the three counts
// and tested them, but the inner loop only counts: it runs up to the first
// instruction at which something is due (the budget spent, the blink period or
// the sub-period passed), and the counters and their tests are brought up to date
// there. Until then no test could have fired, so nothing is observed out of order.
template <bool STOP_AT_ADDRESS>
void run_slice_loop(int budget, int stop_address, int other_stop_address)
{
    slice_progress = SliceProgress{0, 0, false, false};
    int64_t remaining = budget;
    while (remaining > 0) {
        // At least one instruction, even if a counter is already past its period:
        // the test comes after the instruction.
        const int64_t blink_due = static_cast<int64_t>(slice.blink_period) - slice.blink_cycles + 1;
        const int64_t tick_due = static_cast<int64_t>(TICK_CYCLES) - slice.tick_cycles + 1;
        const int64_t quiet = std::max<int64_t>(1, std::min({remaining, blink_due, tick_due}));

        const Stretch stretch = STOP_AT_ADDRESS
                                    ? run_stretch_until(quiet, stop_address, other_stop_address)
                                    : run_stretch(quiet);
        const int64_t run = stretch.cycles;
        slice_progress.instructions += stretch.instructions;
        const bool stopped =
            STOP_AT_ADDRESS && (cpu.pc == stop_address || cpu.pc == other_stop_address);

        remaining -= run;
        slice.blink_cycles += static_cast<int32_t>(run);
        if (stretch.invalid_opcode) {
            slice.tick_cycles += static_cast<int32_t>(run);
            slice_progress.invalid_opcode = true;
            stop_on_invalid_opcode();
            return; // the rest of the budget is dropped
        }
        if (slice.blink_cycles > slice.blink_period) {
            slice.blink_cycles -= slice.blink_period;
            cursor_blink();
        }
        slice.tick_cycles += static_cast<int32_t>(run);
        if (slice.tick_cycles > TICK_CYCLES) {
            slice.tick_cycles -= TICK_CYCLES;
            tape_clock(TICK_CYCLES);
            if (++slice.tick_count >= TICKS_PER_REFRESH) {
                slice.tick_count = 0;
                refresh_display();
                update_status_bar();
                cpu_interrupt(PERIODIC_INTERRUPT_OFFSET);
            }
        }
        if (stopped) return;
        if (break_marks.hit) {
            slice_progress.break_hit = true;
            return;
        }
    }
}

} // namespace

void run_slice(int budget)
{
    run_slice_loop<false>(budget, -1, -1);
}

void run_slice_until(int budget, int stop_address, int other_stop_address)
{
    run_slice_loop<true>(budget, stop_address, other_stop_address);
}
