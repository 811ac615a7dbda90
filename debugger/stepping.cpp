#include "debugger/stepping.h"

#include <algorithm>
#include <cstdint>

#include "cpu/cpu.h"
#include "cpu/run_slice.h"
#include "debugger/access.h"
#include "debugger/basic_view.h"
#include "debugger/breakpoints.h"
#include "debugger/debug_views.h"
#include "debugger/history.h"
#include "debugger/peek.h"
#include "host/machine_tick.h"
#include "machine/memory.h"
#include "machine/scheduler.h"
#include "settings/settings.h"

namespace {

// Gives break_types something to call after a reset, so the tick needs no null test.
BreakTypes no_break_types()
{
    return BreakTypes{false, false, false};
}

constexpr DebuggerState DEBUGGER_START = {false, RUN_NEXT_STEP,  -1,   false, -1, -1,
                                          -1,    no_break_types, true, -1};

} // namespace

constinit DebuggerState debugger = DEBUGGER_START;

namespace {

bool is_return(int opcode)
{
    return opcode == 0x39 || opcode == 0x3B; // RTS, RTI
}

void end_run()
{
    debugger.resume_at = -1;
    debugger.running = false;
    debugger.stop_address = -1;
    debugger.stop_stack = -1;
    debugger.step_out_stack = -1;
}

} // namespace

void debugger_reset_state()
{
    debugger = DEBUGGER_START;
}

void execute_one_instruction()
{
    if (debugger.open && debugger.record_history) history_record();
    // Through the scheduler as every run, so that the clock counts it and a key
    // waiting in the queue goes in; one instruction, and the run stops.
    RunWatch watch;
    watch.after_instruction = [](void*, int) { return true; };
    machine_run(1, watch);
}

bool debugger_step_back()
{
    end_run();
    return history_step_back();
}

void debugger_step()
{
    end_run();
    execute_one_instruction();
}

void stop_execution()
{
    end_run();
}

bool start_execution(int mode, long at_address)
{
    if (mode == RUN_GO || mode == RUN_NEXT_STEP || mode == RUN_STEP_OVER) debugger.run_mode = mode;
    // A value outside 0000-FFFF (typed with a minus sign) matches nothing.
    set_watch_address(static_cast<int>(at_address));
    settings.debug_at_address = static_cast<int>(at_address);
    memory.break_flag = BREAK_NONE;
    debugger.step_over_address = call_return_address(cpu.pc);

    if (debugger.run_mode == RUN_GO) {
        end_run();
        debugger.running = true;
        debugger.resume_at = cpu.pc;
        return true;
    }
    if (debugger.run_mode == RUN_STEP_OVER && debugger.step_over_address >= 0) {
        // The watched address stays the At box's: a break there still stops the
        // step, and the return address is waited for on its own, whatever the boxes.
        end_run();
        debugger.running = true;
        debugger.stop_address = debugger.step_over_address;
        debugger.stop_stack = cpu.s;
        debugger.resume_at = cpu.pc;
        return true;
    }
    debugger_step();
    return false;
}

bool start_step_out()
{
    end_run();
    memory.break_flag = BREAK_NONE;
    debugger.running = true;
    debugger.step_out_stack = cpu.s;
    debugger.resume_at = cpu.pc;
    return true;
}

bool start_run_to(int address)
{
    end_run();
    memory.break_flag = BREAK_NONE;
    debugger.running = true;
    debugger.stop_address = address & 0xFFFF;
    debugger.resume_at = cpu.pc;
    return true;
}

namespace {

// One instruction under test, in two halves around its execution: what it will
// touch is worked out before it runs, the break tests come after.
struct TestedInstruction {
    TickOutcome* outcome;
    int p0, opcode;
    bool lines, data;
    InstructionAccess access;
};

void before_tested(TestedInstruction& t)
{
    t.p0 = cpu.pc;
    t.opcode = debugger.step_out_stack >= 0 ? peek_byte(t.p0) : 0;
    t.lines = breakpoints_watch_basic_lines();
    t.data = t.lines || breakpoints_watch_data();
    t.access = InstructionAccess{};
    if (t.data) t.access = instruction_access(t.p0);
    memory.break_flag = BREAK_NONE;
}

// True when the run stops after the instruction (outcome then says how).
bool after_tested(TestedInstruction& t)
{
    TickOutcome& outcome = *t.outcome;
    const int p0 = t.p0;
    const int opcode = t.opcode;
    const bool lines = t.lines;
    const bool data = t.data;
    const InstructionAccess& access = t.access;
    {
        debugger.resume_at = -1;
        ++outcome.instructions;
        const int pc = cpu.pc;

        StopReason reason = STOP_NONE;
        int listing_start = pc;
        if (pc == debugger.stop_address &&
            (debugger.stop_stack < 0 || cpu.s >= debugger.stop_stack)) {
            reason = STOP_TARGET;
        } else if (debugger.step_out_stack >= 0 && is_return(opcode) &&
                   cpu.s > debugger.step_out_stack) {
            reason = STOP_RETURN;
        } else if (pc == memory.watch_address) {
            memory.break_flag = BREAK_EXEC;
            if (debugger.break_types().exec) {
                reason = STOP_EXEC;
            } else {
                memory.break_flag = BREAK_NONE; // a data hit of the same instruction is dropped
            }
        } else if (memory.break_flag == BREAK_READ || memory.break_flag == BREAK_WRITE) {
            const BreakTypes types = debugger.break_types();
            const bool read = memory.break_flag == BREAK_READ;
            if (read ? types.read : types.write) {
                reason = read ? STOP_READ : STOP_WRITE;
                listing_start = p0;
            } else {
                memory.break_flag = BREAK_NONE;
            }
        }
        if (reason == STOP_NONE && !breakpoints.entries.empty()) {
            // A line starts when the interpreter stores its number in CURLIN.
            const int line =
                lines && range_touches(access.operand, BASIC_CURLIN, BASIC_CURLIN + 1) &&
                        access.operand.write
                    ? basic_current_line()
                    : -1;
            outcome.entry = breakpoints_hit(p0, data ? &access : nullptr, line);
            if (outcome.entry >= 0) {
                reason = STOP_LIST;
                // A data break shows the instruction that touched the range.
                const Breakpoint& entry = breakpoints.entries[static_cast<size_t>(outcome.entry)];
                if (!(entry.kinds & BREAK_ON_EXEC) || cpu.pc < entry.start || cpu.pc > entry.end)
                    listing_start = p0;
            }
        }
        if (reason != STOP_NONE) {
            end_run();
            outcome.stopped = true;
            outcome.reason = reason;
            outcome.listing_start = listing_start;
            return true;
        }
    }
    return false;
}

} // namespace

TickOutcome debugger_run_tick(int budget)
{
    TickOutcome outcome{false, cpu.pc, STOP_NONE, 0, -1};
    if (!debugger.running) return outcome;
    TestedInstruction tested{&outcome, 0, 0, false, false, {}};
    for (int i = 0; i < budget; ++i) {
        before_tested(tested);
        execute_one_instruction();
        if (after_tested(tested)) return outcome;
    }
    return outcome;
}

namespace {

// The break marks of the run: the list's entries, the At box's execution break
// when Exec is checked, and where a step over or a run to line stops. The
// watched address's reads and writes end the bus's plain loads only when a box
// asks for them. Answers the watched address, which the tests compare with PC.
int arm_break_marks(const BreakTypes& types)
{
    const int watch = memory.watch_address;
    break_marks_clear();
    breakpoints_mark();
    if (types.exec && watch >= 0 && watch <= 0xFFFF) break_mark(MARK_EXEC, watch, watch);
    if (debugger.stop_address >= 0)
        break_mark(MARK_EXEC, debugger.stop_address, debugger.stop_address);
    if (!types.read && !types.write) memory.watch_address = -1;
    break_marks.resume_at = debugger.resume_at;
    break_marks_arm(true);
    return watch;
}

void disarm_break_marks(int watch)
{
    memory.watch_address = watch;
    break_marks_arm(false);
    break_marks_clear();
}

// The tests of the run tick, where the marks stopped the processor: after the
// instruction that made a marked access, or before one at an execution mark.
bool marks_stop(int watch, const BreakTypes& types, TickOutcome& outcome)
{
    const int pc = cpu.pc;
    const int p0 = break_marks.hit_pc >= 0 ? break_marks.hit_pc : pc;
    StopReason reason = STOP_NONE;
    int listing_start = pc;
    if (pc == debugger.stop_address && (debugger.stop_stack < 0 || cpu.s >= debugger.stop_stack)) {
        reason = STOP_TARGET;
    } else if (pc == watch) {
        memory.break_flag = BREAK_EXEC;
        if (types.exec) {
            reason = STOP_EXEC;
        } else {
            memory.break_flag = BREAK_NONE; // a data hit of the same instruction is dropped
        }
    } else if (memory.break_flag == BREAK_READ || memory.break_flag == BREAK_WRITE) {
        const bool read = memory.break_flag == BREAK_READ;
        if (read ? types.read : types.write) {
            reason = read ? STOP_READ : STOP_WRITE;
            listing_start = p0;
        } else {
            memory.break_flag = BREAK_NONE;
        }
    }
    if (reason == STOP_NONE && !breakpoints.entries.empty()) {
        int line = -1;
        if (breakpoints_watch_basic_lines())
            for (int i = 0; i < break_marks.touch_count; ++i)
                if (break_marks.touches[i].write &&
                    (break_marks.touches[i].address == BASIC_CURLIN ||
                     break_marks.touches[i].address == BASIC_CURLIN + 1))
                    line = basic_current_line();
        outcome.entry = breakpoints_hit_touches(break_marks.touches, break_marks.touch_count, line);
        if (outcome.entry >= 0) {
            reason = STOP_LIST;
            const Breakpoint& entry = breakpoints.entries[static_cast<size_t>(outcome.entry)];
            if (!(entry.kinds & BREAK_ON_EXEC) || cpu.pc < entry.start || cpu.pc > entry.end)
                listing_start = p0;
        }
    }
    if (reason == STOP_NONE) return false;
    end_run();
    outcome.stopped = true;
    outcome.reason = reason;
    outcome.listing_start = listing_start;
    return true;
}

// At least this much of a tick's budget is counted for a slice that ran nothing
// (one invalid opcode after another), so that the tick always ends.
constexpr int64_t LEAST_SLICE_CYCLES = 2;

TickOutcome run_with_marks(int64_t cycles)
{
    TickOutcome outcome{false, cpu.pc, STOP_NONE, 0, -1};
    const BreakTypes types = debugger.break_types();
    const int watch = arm_break_marks(types);
    int64_t used = 0;
    while (used < cycles && debugger.running) {
        break_marks_clear_hit();
        memory.break_flag = BREAK_NONE;
        const RunResult run =
            machine_run(static_cast<int>(std::min<int64_t>(cycles - used, INT32_MAX)));
        used += std::max(LEAST_SLICE_CYCLES, run.cycles);
        outcome.instructions += static_cast<int>(run.instructions);
        if (!run.break_marked) continue;
        if (marks_stop(watch, types, outcome)) break;
        break_marks.resume_at = cpu.pc; // the run goes on past this instruction's mark
    }
    debugger.resume_at = debugger.running && break_marks.resume_at == cpu.pc ? cpu.pc : -1;
    disarm_break_marks(watch);
    memory.break_flag = BREAK_NONE;
    return outcome;
}

// The scheduler's watched run: one instruction at a time, the history recorded
// before each and the break tests after it.
TickOutcome run_tested(int64_t cycles)
{
    TickOutcome outcome{false, cpu.pc, STOP_NONE, 0, -1};
    TestedInstruction tested{&outcome, 0, 0, false, false, {}};
    RunWatch watch;
    watch.context = &tested;
    watch.before_instruction = [](void* context) {
        before_tested(*static_cast<TestedInstruction*>(context));
        if (debugger.open && debugger.record_history) history_record();
    };
    watch.after_instruction = [](void* context, int) {
        return after_tested(*static_cast<TestedInstruction*>(context));
    };
    int64_t used = 0;
    while (used < cycles && debugger.running) {
        const RunResult run =
            machine_run(static_cast<int>(std::min<int64_t>(cycles - used, INT32_MAX)), watch);
        used += std::max(LEAST_SLICE_CYCLES, run.cycles);
        if (run.stopped) break;
    }
    return outcome;
}

} // namespace

TickOutcome debugger_run_cycles(int64_t cycles)
{
    if (!debugger.running) return TickOutcome{false, cpu.pc, STOP_NONE, 0, -1};
    if ((debugger.open && debugger.record_history) || debugger.step_out_stack >= 0)
        return run_tested(cycles);
    return run_with_marks(cycles);
}

TickOutcome debugger_speed_tick(int slice_cycles)
{
    const int64_t start = warp.clock_us();
    TickOutcome total{false, cpu.pc, STOP_NONE, 0, -1};
    for (;;) {
        const TickOutcome outcome = debugger_run_cycles(slice_cycles);
        total.instructions += outcome.instructions;
        if (outcome.stopped) {
            const int instructions = total.instructions;
            total = outcome;
            total.instructions = instructions;
            break;
        }
        if (!debugger.running || !warp_wanted() || warp.clock_us() - start >= warp.budget_us) break;
    }
    return total;
}
