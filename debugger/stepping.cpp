/*
 * Turns the debugger's commands into runs that advance tick by tick. A start function clears the
 * previous run's targets through end_run, then sets running and whatever target it needs; a single
 * step executes at once. debugger_run_tick executes first and tests afterwards, so a run begun on
 * the watched address gets past it. A tick that uses up its budget leaves running and the targets
 * alone for the next one, while a stop clears them.
 */
#include "debugger/stepping.h"

#include "cpu/cpu.h"
#include "cpu/run_slice.h"
#include "debugger/access.h"
#include "debugger/basic_view.h"
#include "debugger/breakpoints.h"
#include "debugger/debug_views.h"
#include "debugger/history.h"
#include "debugger/peek.h"
#include "machine/memory.h"
#include "settings/settings.h"

namespace {

// Gives break_types something to call after a reset, so the tick needs no null test.
BreakTypes no_break_types()
{
    return BreakTypes{false, false, false};
}

constexpr DebuggerState DEBUGGER_START = {false, RUN_NEXT_STEP, -1, false, -1, -1,
                                          -1,    no_break_types};

} // namespace

constinit DebuggerState debugger = DEBUGGER_START;

namespace {

bool is_return(int opcode)
{
    return opcode == 0x39 || opcode == 0x3B; // RTS, RTI
}

// Clears the targets as well as running, so none leaks into the next run; run_mode and
// step_over_address are kept.
void end_run()
{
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
    if (debugger.open) history_record();
    run_slice(1);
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
        return true;
    }
    // Without a call at PC there is no return address to wait for, and step over becomes a single
    // step.
    if (debugger.run_mode == RUN_STEP_OVER && debugger.step_over_address >= 0) {
        // The watched address stays the At box's: a break there still stops the
        // step, and the return address is waited for on its own, whatever the boxes.
        end_run();
        debugger.running = true;
        debugger.stop_address = debugger.step_over_address;
        // With S at $6000, the call pushes to $5FFE. A recursive call made there returns with S at
        // $5FFE, below $6000, so the run goes on until the outer return restores $6000.
        debugger.stop_stack = cpu.s;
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
    // Begun with S at $5FFE, a nested call's RTS only brings S back to $5FFE; the routine's own
    // RTS takes it to $6000, which is above, and stops.
    debugger.step_out_stack = cpu.s;
    return true;
}

bool start_run_to(int address)
{
    end_run();
    memory.break_flag = BREAK_NONE;
    debugger.running = true;
    // The mask turns -1 into $FFFF, a real address, not "nowhere"; stop_stack stays -1, so any
    // stack depth will do.
    debugger.stop_address = address & 0xFFFF;
    return true;
}

TickOutcome debugger_run_tick(int budget)
{
    TickOutcome outcome{false, cpu.pc, STOP_NONE, 0, -1};
    if (!debugger.running) return outcome;
    for (int i = 0; i < budget; ++i) {
        const int p0 = cpu.pc;
        // Read before executing, because PC has moved on by the time the return test needs it.
        const int opcode = debugger.step_out_stack >= 0 ? peek_byte(p0) : 0;
        const bool lines = breakpoints_watch_basic_lines();
        // Line breakpoints need the access too, since a new BASIC line is noticed by the write to
        // CURLIN.
        const bool data = lines || breakpoints_watch_data();
        InstructionAccess access{};
        if (data) access = instruction_access(p0);
        memory.break_flag = BREAK_NONE;
        execute_one_instruction();
        ++outcome.instructions;
        const int pc = cpu.pc;

        StopReason reason = STOP_NONE;
        int listing_start = pc;
        // The order decides the reported reason: the run's own target comes first, then the
        // return, then the At address, and the breakpoint list only if none of these stopped.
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
                // An entry covering $4000-$400F for execution lists from PC when PC lies inside
                // it; otherwise the listing starts at p0.
                if (!(entry.kinds & BREAK_ON_EXEC) || cpu.pc < entry.start || cpu.pc > entry.end)
                    listing_start = p0;
            }
        }
        if (reason != STOP_NONE) {
            end_run();
            outcome.stopped = true;
            outcome.reason = reason;
            outcome.listing_start = listing_start;
            return outcome;
        }
    }
    return outcome;
}
