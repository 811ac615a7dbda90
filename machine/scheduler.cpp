/*
 * Spends a budget of emulated cycles in pieces and, between pieces, gives the firmware its keys
 * and decides whether the run must end. Each round either hands over one typed character, or feeds
 * the key queue, runs one piece through the run slice and books its cycles. The totals in
 * machine_clock last across runs; the cycles of a piece under way stand in piece_done and
 * slice_progress and join the totals only when it ends.
 */
#include "machine/scheduler.h"

#include <algorithm>

#include "cpu/cpu.h"
#include "cpu/run_slice.h"
#include "host/host_hooks.h"
#include "machine/key_queue.h"
#include "machine/keysim.h"
#include "machine/machine.h"
#include "machine/memory.h"

MachineClock machine_clock;

namespace {

struct Piece {
    int64_t cycles;
    int64_t instructions;
    bool invalid_opcode;
};

void count(Piece piece, RunResult& result, bool typing)
{
    result.cycles += piece.cycles;
    result.instructions += piece.instructions;
    machine_clock.cycles += static_cast<uint64_t>(piece.cycles);
    machine_clock.instructions += static_cast<uint64_t>(piece.instructions);
    if (typing) keysim_ran(piece.cycles, piece.instructions);
}

// Valid only until the next slice, which starts slice_progress afresh.
Piece slice_piece()
{
    return Piece{slice_progress.cycles, slice_progress.instructions, slice_progress.invalid_opcode};
}

// One instruction at a time, for a watch that looks after each one. hook_stop:
// the watch asked to stop; at_stop: pc reached one of the stops.
Piece run_watched(int budget, const RunWatch& watch, const int (&stops)[4], bool& hook_stop,
                  bool& at_stop)
{
    Piece piece{0, 0, false};
    // The budget is tested between instructions, so the last one may overrun it by a few cycles.
    while (piece.cycles < budget) {
        const int address = cpu.pc;
        if (watch.before_instruction) watch.before_instruction(watch.context);
        machine_clock.in_slice = true;
        run_slice(1);
        machine_clock.in_slice = false;
        piece.cycles += slice_progress.cycles;
        piece.instructions += slice_progress.instructions;
        // Keeps machine_clock_cycles() exact for the hooks, which run between two slices.
        machine_clock.piece_done = piece.cycles;
        if (slice_progress.invalid_opcode) {
            piece.invalid_opcode = true;
            break;
        }
        if (watch.after_instruction != nullptr && watch.after_instruction(watch.context, address))
            hook_stop = true;
        // Tested after the instruction, so a run that starts on a stop address executes it instead
        // of stopping there at once.
        at_stop =
            cpu.pc == stops[0] || cpu.pc == stops[1] || cpu.pc == stops[2] || cpu.pc == stops[3];
        if (hook_stop || at_stop || break_marks.hit) break;
    }
    return piece;
}

} // namespace

int tick_cycles_at(int speed_khz)
{
    // A speed in kHz is cycles per millisecond: at 1000 kHz a tick is 78000 cycles.
    return TICK_MILLISECONDS * speed_khz;
}

int tick_cycles()
{
    return tick_cycles_at(machine_configuration.speed_khz);
}

uint64_t machine_clock_cycles()
{
    // With 1000 cycles booked, 30 in piece_done and 12 in the running slice, the clock reads 1042.
    const int64_t in_slice = machine_clock.in_slice ? slice_progress.cycles : 0;
    return machine_clock.cycles + static_cast<uint64_t>(machine_clock.piece_done + in_slice);
}

RunResult machine_run(int budget, const RunWatch& watch)
{
    RunResult result{};
    int line_chars = 0;
    while (result.cycles < budget) {
        const bool typing = keysim_typing();
        // A key typed by the user meanwhile, already in the register, is taken
        // first: the firmware reads it at once and comes back to wait.
        if (typing && keysim_at_wait_address(cpu.pc) && !key_queue_code_waiting()) {
            const int code = keysim_feed();
            if (code != 0) {
                ++line_chars;
                if (key_simulation.chars_per_step == 1) refresh_display();
            }
            // With chars_per_step 3 the third character ends the run, or a Return before it;
            // line_chars starts at 0 in each run.
            result.line_typed = watch.stop_after_line &&
                                (code == 0x0D || line_chars >= key_simulation.chars_per_step);
            result.typed = watch.stop_when_typed && key_simulation.state == SIM_IDLE;
            if (result.line_typed || result.typed) break;
            // Feeding spends no cycles; the typing state is read again because that character may
            // have been the last.
            continue;
        }
        key_queue_feed();
        const int left = static_cast<int>(budget - result.cycles);
        const int piece = key_queue_piece(left);
        // The stops: the typing's wait loops, then the watch's address.
        int stops[4] = {-1, -1, -1, -1};
        int n = 0;
        if (typing) {
            stops[n++] = key_simulation.wait_address;
            if (key_simulation.other_wait_address >= 0)
                stops[n++] = key_simulation.other_wait_address;
        }
        if (watch.stop_address >= 0) stops[n++] = watch.stop_address;
        if (watch.other_stop_address >= 0) stops[n++] = watch.other_stop_address;
        bool hook_stop = false;
        bool at_stop = false;
        Piece ran{};
        // More stops than the processor's loop tests go one instruction at a time.
        if (watch.after_instruction != nullptr || n > 2) {
            // Taken without a hook too: two wait addresses and one stop address make n 3.
            ran = run_watched(piece, watch, stops, hook_stop, at_stop);
        } else {
            machine_clock.in_slice = true;
            if (n > 0)
                run_slice_until(piece, stops[0], stops[1]);
            else
                run_slice(piece);
            machine_clock.in_slice = false;
            ran = slice_piece();
        }
        // Cleared before the piece is booked, or the clock would count its cycles twice.
        machine_clock.piece_done = 0;
        count(ran, result, typing);
        if (ran.invalid_opcode) {
            result.invalid_opcode = true;
            break;
        }
        // Only the watch's own addresses end the run; at a typing wait address the loop goes round
        // and feeds the next character.
        if ((watch.stop_address >= 0 && cpu.pc == watch.stop_address) ||
            (watch.other_stop_address >= 0 && cpu.pc == watch.other_stop_address)) {
            result.stopped = true;
            break;
        }
        if (hook_stop) {
            result.stopped = true;
            break;
        }
        if (break_marks.hit) {
            result.break_marked = true;
            break;
        }
    }
    return result;
}

void scheduler_reset_state()
{
    // Clears at_reset and the progress of a piece as well, so it belongs between runs.
    machine_clock = MachineClock{};
}
