#include "tools/run/run_loop.h"

#include <algorithm>
#include <cstdio>

#include "cpu/cpu.h"
#include "cpu/run_slice.h"
#include "host/message_table.h"
#include "machine/key_queue.h"
#include "machine/keyboard.h"
#include "machine/keysim.h"
#include "machine/memory.h"
#include "machine/scheduler.h"
#include "tools/run/output.h"

RunCounters run_counters;
bool (*after_instruction)(int address) = nullptr;

namespace {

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
// waiting for a key a whole refresh period? Not while keys are still held for it
// (--press keys it has yet to take): it waits only for their turn.
bool note_wait_loop(uint64_t now)
{
    if (key_queue.count > 0) {
        restart_idle_watch();
        return false;
    }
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
    const uint64_t tick = static_cast<uint64_t>(tick_cycles());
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
        // A key typed on the machine's keyboard, through the key queue.
        int virtual_key = 0;
        int modifiers = 0;
        if (key_for_code(event.key_code, virtual_key, modifiers)) key_press(virtual_key, modifiers);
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

struct WatchContext {
    RunPlan* plan;
    bool watching;
};

// Looked at after every instruction while --break, --trace or --instructions
// watch, or while the idle watch needs every instruction.
bool watch_each(void* context, int address)
{
    WatchContext& c = *static_cast<WatchContext*>(context);
    if (after_instruction && after_instruction(address)) {
        c.plan->halted = true;
        return true;
    }
    if (c.watching && note_wait_loop(run_total_cycles())) {
        c.plan->idle = true;
        if (c.plan->finished()) return true;
    }
    return false;
}

// One tick of the emulator's timer. While the run waits for the firmware to be
// idle, the machine also stops each time the processor reaches a wait loop;
// while --break, --trace or --instructions watch, it goes one instruction at a
// time.
void run_one_slice(RunPlan& plan, int budget)
{
    int64_t ran = 0;
    const bool watching = plan.typed && plan.stop_on_idle;
    WatchContext context{&plan, watching};
    RunWatch watch;
    watch.context = &context;
    if (after_instruction) {
        watch.after_instruction = watch_each;
    } else if (watching) {
        watch.stop_address = key_simulation.wait_address;
        watch.other_stop_address = key_simulation.other_wait_address;
    }
    while (ran < budget) {
        fire_due_events(plan);
        if (plan.finished() || run_elapsed_cycles() >= plan.options.max_cycles) return;
        const int64_t stretch = next_stretch(plan, budget - ran);
        const RunResult run = machine_run(static_cast<int>(stretch), watch);
        ran += run.cycles;
        if (run.invalid_opcode) {
            report_invalid_opcode((cpu.pc - 1) & 0xFFFF);
            // The emulator's tick also ends here and the rest of it passes unused:
            // it counts as elapsed.
            run_counters.dropped_cycles +=
                static_cast<uint64_t>(std::max<int64_t>(budget - ran, 0));
            return;
        }
        if (plan.halted) return;
        if (run.stopped && !after_instruction && note_wait_loop(run_total_cycles())) {
            plan.idle = true;
            if (plan.finished()) return;
        }
        if (run.stopped && plan.finished()) return;
    }
}

// The typed text goes in with the machine's clock running; the run stops the
// moment its last character has gone in, from which the timed events count.
void run_typing(RunPlan& plan, int budget)
{
    RunWatch watch;
    watch.stop_when_typed = true;
    const RunResult run = machine_run(static_cast<int>(next_stretch(plan, budget)), watch);
    if (run.invalid_opcode) {
        report_invalid_opcode((cpu.pc - 1) & 0xFFFF);
        run_counters.dropped_cycles +=
            static_cast<uint64_t>(std::max<int64_t>(budget - run.cycles, 0));
    }
    if (key_simulation.state != SIM_IDLE) return;
    plan.typed = true;
    plan.anchor = run_elapsed_cycles();
    restart_idle_watch();
}

} // namespace

uint64_t run_total_cycles()
{
    return machine_clock_cycles();
}

uint64_t run_elapsed_cycles()
{
    return run_total_cycles() + run_counters.dropped_cycles;
}

uint64_t run_total_instructions()
{
    return machine_clock.instructions;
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

    const int budget = tick_cycles();
    while (!plan.finished()) {
        if (run_elapsed_cycles() >= options.max_cycles) return RUN_MAX_CYCLES;
        if (!plan.typed) {
            run_typing(plan, budget);
            continue;
        }
        run_one_slice(plan, budget);
    }
    return RUN_DONE;
}
