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

// Called whenever the processor stands at a wait loop: has the firmware been
// waiting for a key a whole refresh period?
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
    uint64_t anchor = 0; // elapsed cycles when it was
    bool stop_on_idle = false;
    bool idle = false;
    bool halted = false; // after_instruction ended the run

    bool cycles_reached() const
    {
        return options.has_cycles && run_elapsed_cycles() >= options.cycles;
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
           run_elapsed_cycles() >= plan.anchor + plan.events[plan.next_event].after_cycles) {
        fire(plan.events[plan.next_event]);
        ++plan.next_event;
        restart_idle_watch();
        plan.idle = false;
    }
}

// How many cycles may run before something has to be looked at again: the end of
// the slice, the next timed event, --cycles or --max-cycles.
int64_t next_stretch(const RunPlan& plan, int64_t left_in_slice)
{
    const uint64_t now = run_elapsed_cycles();
    uint64_t stretch = static_cast<uint64_t>(left_in_slice);
    if (plan.options.has_cycles) stretch = std::min(stretch, plan.options.cycles - now);
    stretch = std::min(stretch, plan.options.max_cycles - now);
    if (plan.typed && !plan.all_events_done())
        stretch = std::min(stretch, plan.anchor + plan.events[plan.next_event].after_cycles - now);
    return static_cast<int64_t>(std::max<uint64_t>(stretch, 1));
}

// Runs part of a slice through run_slice, adds what it executed to the counters
// and returns it; ended tells whether an invalid opcode ended the slice there.
int64_t run_part(int budget, bool watching, bool& ended)
{
    run_counters.in_slice = true;
    if (watching)
        run_slice_until(budget, key_simulation.wait_address, key_simulation.other_wait_address);
    else
        run_slice(budget);
    run_counters.in_slice = false;
    run_counters.loop_cycles += static_cast<uint64_t>(slice_progress.cycles);
    run_counters.loop_instructions += static_cast<uint64_t>(slice_progress.instructions);
    ended = slice_progress.invalid_opcode;
    return slice_progress.cycles;
}

// One slice of the emulator's timer. While the run waits for the firmware to be
// idle, the slice also stops each time the processor reaches a wait loop (the 8K
// configuration has two, the monitor's and BASIC 8K's); while --break, --trace
// or --instructions watch, it goes one instruction at a time.
void run_one_slice(RunPlan& plan, int budget)
{
    int64_t ran = 0;
    const bool watching = plan.typed && plan.stop_on_idle;
    const bool one_by_one = after_instruction != nullptr;
    while (ran < budget) {
        fire_due_events(plan);
        if (plan.finished() || run_elapsed_cycles() >= plan.options.max_cycles) return;
        const int64_t stretch = next_stretch(plan, budget - ran);
        int64_t done = 0;
        while (done < stretch) {
            const int address = cpu.pc;
            bool ended = false;
            done += run_part(one_by_one ? 1 : static_cast<int>(stretch - done), watching, ended);
            if (ended) {
                report_invalid_opcode((cpu.pc - 1) & 0xFFFF);
                // The emulator's slice also ends here and the rest of its tick passes
                // unused: it counts as elapsed.
                run_counters.dropped_cycles +=
                    static_cast<uint64_t>(std::max<int64_t>(budget - ran - done, 0));
                return;
            }
            if (after_instruction && after_instruction(address)) {
                plan.halted = true;
                return;
            }
            if (watching && note_wait_loop(run_total_cycles())) {
                plan.idle = true;
                if (plan.finished()) return;
            }
        }
        ran += done;
    }
}

} // namespace

uint64_t run_total_cycles()
{
    const uint64_t in_slice =
        run_counters.in_slice ? static_cast<uint64_t>(slice_progress.cycles) : 0;
    return run_counters.loop_cycles + in_slice + key_simulation.cycles_run;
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
    plan.stop_on_idle = options.until_idle || (!options.has_cycles && options.instructions == 0);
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
            plan.anchor = run_elapsed_cycles();
            restart_idle_watch();
            if (plan.finished()) break;
        }
        run_one_slice(plan, budget);
    }
    return RUN_DONE;
}
