#include "tools/run/run_loop.h"

#include <algorithm>
#include <cstdio>

#include "cpu/cpu.h"
#include "cpu/run_slice.h"
#include "host/message_table.h"
#include "machine/keysim.h"
#include "machine/memory.h"
#include "settings/settings.h"
#include "tools/run/output.h"

RunCounters run_counters;
bool (*after_instruction)(int address) = nullptr;

namespace {

constexpr int SIM_STEPS_PER_TICK = 10;
constexpr int TICK_MILLISECONDS = 78;
// The firmware's periodic interrupt takes it out of the wait loop for a moment;
// an absence longer than this means it went off to do something else.
constexpr uint64_t WAIT_LOOP_GAP = 12800;

struct IdleWatch {
    bool waiting;
    uint64_t since; // cycle count when the current wait began
    uint64_t last_visit;
};

IdleWatch idle_watch;

void restart_idle_watch()
{
    idle_watch = IdleWatch{};
}

// Called after each instruction: has the firmware been waiting for a key a whole
// refresh period?
bool note_wait_loop(uint64_t now)
{
    if (!keysim_at_wait_address(cpu.pc)) return false;
    if (!idle_watch.waiting || now - idle_watch.last_visit > WAIT_LOOP_GAP) {
        idle_watch.waiting = true;
        idle_watch.since = now;
    }
    idle_watch.last_visit = now;
    return now - idle_watch.since >= IDLE_CYCLES;
}

void report_invalid_opcode(int address)
{
    // One line per tick at most, as the emulator shows one box at a time.
    static uint64_t last_report = UINT64_MAX;
    const uint64_t now = run_total_cycles();
    const uint64_t tick = static_cast<uint64_t>(TICK_MILLISECONDS) * settings.speed_khz;
    if (last_report != UINT64_MAX && now - last_report < tick) return;
    last_report = now;
    std::fprintf(stderr, "warning: %s (code %02X at %04X)\n", message_text(MESSAGE_INVALID_OPCODE),
                 peek_memory(address), address);
}

void fire(const TimedEvent& event)
{
    if (event.kind == EVENT_PANIC) {
        program_reset();
    } else {
        memory.io[io_index(IO_KEY_DATA)] = static_cast<uint8_t>(event.key_code);
        memory.io[io_index(IO_KEY_STATUS)] = 0x80;
    }
}

struct RunPlan {
    const RunOptions& options;
    std::vector<TimedEvent> events; // by time, in the given order for equal times
    size_t next_event = 0;
    bool typed = false;  // the typed text has been consumed (or there was none)
    uint64_t anchor = 0; // cycle count when it was
    bool stop_on_idle = false;
    bool idle = false;
    bool halted = false; // after_instruction ended the run

    bool cycles_reached() const
    {
        return options.cycles != 0 && run_total_cycles() >= options.cycles;
    }
    bool all_events_done() const { return next_event >= events.size(); }
    bool finished() const
    {
        if (halted || cycles_reached()) return true;
        return stop_on_idle && typed && all_events_done() && idle;
    }
};

void fire_due_events(RunPlan& plan)
{
    while (plan.typed && !plan.all_events_done() &&
           run_total_cycles() >= plan.anchor + plan.events[plan.next_event].after_cycles) {
        fire(plan.events[plan.next_event]);
        ++plan.next_event;
        restart_idle_watch();
        plan.idle = false;
    }
}

// How many cycles may run before something has to be looked at again: the end of
// the slice, the next timed event, --cycles or --max-cycles.
uint64_t next_stretch(const RunPlan& plan, int64_t left_in_slice)
{
    const uint64_t now = run_total_cycles();
    uint64_t stretch = static_cast<uint64_t>(left_in_slice);
    if (plan.options.cycles != 0) stretch = std::min(stretch, plan.options.cycles - now);
    stretch = std::min(stretch, plan.options.max_cycles - run_elapsed_cycles());
    if (plan.typed && !plan.all_events_done())
        stretch = std::min(stretch, plan.anchor + plan.events[plan.next_event].after_cycles - now);
    return std::max<uint64_t>(stretch, 1);
}

// One slice of the emulator's timer, instruction by instruction. run_slice does not
// report the cycles it ran; the blink counter advances by exactly those cycles (and
// the runner never resets the processor inside a slice), so it tells them.
void run_one_slice(RunPlan& plan, int budget)
{
    int64_t ran = 0;
    while (ran < budget) {
        fire_due_events(plan);
        if (plan.finished() || run_elapsed_cycles() >= plan.options.max_cycles) return;
        const uint64_t stretch = next_stretch(plan, budget - ran);
        const bool watching = plan.typed;
        uint64_t done = 0;
        while (done < stretch) {
            const int before = slice.blink_cycles;
            const int period = slice.blink_period;
            const int address = cpu.pc;
            run_slice(1);
            int n = slice.blink_cycles - before;
            if (n < 0) n += period;
            if (n == 0) {
                report_invalid_opcode(address);
                // The emulator's slice also ends here and the rest of its tick passes
                // unused: count it as elapsed so that a runaway bounded by
                // --max-cycles still ends.
                run_counters.dropped_cycles += static_cast<uint64_t>(budget - ran) - done;
                return;
            }
            done += static_cast<uint64_t>(n);
            run_counters.loop_cycles += static_cast<uint64_t>(n);
            ++run_counters.loop_instructions;
            if (after_instruction && after_instruction(address)) {
                plan.halted = true;
                return;
            }
            if (watching && keysim_at_wait_address(cpu.pc) && note_wait_loop(run_total_cycles())) {
                plan.idle = true;
                if (plan.finished()) return;
            }
        }
        ran += static_cast<int64_t>(done);
    }
}

} // namespace

uint64_t run_total_cycles()
{
    return run_counters.loop_cycles + key_simulation.cycles_run;
}

uint64_t run_elapsed_cycles()
{
    return run_total_cycles() + run_counters.dropped_cycles;
}

uint64_t run_total_instructions()
{
    return run_counters.loop_instructions + key_simulation.instructions_run;
}

int run_machine(const RunOptions& options)
{
    RunPlan plan{options, options.events};
    std::stable_sort(
        plan.events.begin(), plan.events.end(),
        [](const TimedEvent& a, const TimedEvent& b) { return a.after_cycles < b.after_cycles; });
    // Without a cycle count the run lasts until the firmware waits for a key.
    // A count of instructions, like one of cycles, says how long the run lasts.
    plan.stop_on_idle = options.until_idle || (options.cycles == 0 && options.instructions == 0);
    plan.typed = key_simulation.state == SIM_IDLE;
    restart_idle_watch();

    const int budget = TICK_MILLISECONDS * settings.speed_khz;
    while (!plan.finished()) {
        if (run_elapsed_cycles() >= options.max_cycles) return RUN_MAX_CYCLES;
        if (key_simulation.state == SIM_TYPING) {
            for (int step = 0; step < SIM_STEPS_PER_TICK; ++step)
                keyboard_simulation_step();
            if (key_simulation.state != SIM_IDLE) continue;
            plan.typed = true;
            plan.anchor = run_total_cycles();
            restart_idle_watch();
            if (plan.finished()) break;
        }
        run_one_slice(plan, budget);
    }
    return RUN_DONE;
}
