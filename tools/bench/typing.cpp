/*
 * Times, against the host clock, how long a generated BASIC listing takes to be typed into a
 * freshly reset machine, and checks that it arrived intact. The run resets the shared machine
 * state, boots untimed, starts the key simulation and paces the ticks until it goes idle, then
 * looks on the screen for the sum computed along with the listing.
 */
#include "tools/bench/typing.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "host/host_hooks.h"
#include "host/machine_tick.h"
#include "machine/keysim.h"
#include "machine/machine.h"
#include "machine/scheduler.h"
#include "machine/screen_text.h"
#include "settings/settings.h"

namespace {

constexpr int BOOT_TICKS = 40;  // up to the prompt, not timed
constexpr int AFTER_TICKS = 20; // RUN and its answer
constexpr int MAX_TICKS = 2000; // a listing that never ends its typing

// Lines that each add a different amount, so that a lost or doubled line shows
// in the sum; then the line that prints it.
std::string listing(int& sum)
{
    std::string text;
    sum = 0;
    for (int line = 1; line < TYPING_BENCH_LINES; ++line) {
        text += std::to_string(line) + " A=A+" + std::to_string(line % 7 + 1) + "\r\n";
        sum += line % 7 + 1;
    }
    text += std::to_string(TYPING_BENCH_LINES) + " PRINT A\r\nRUN\r\n";
    return text;
}

bool screen_has_row(const std::string& text)
{
    for (const std::string& row : screen_text())
        if (row == text) return true;
    return false;
}

} // namespace

int run_typing_bench(bool warp_on, bool json)
{
    settings_reset();
    host_hooks_reset();
    machine_reset_state();
    warp_reset_state();
    settings_apply_to_machine();
    // Set after warp_reset_state, so that reset cannot undo the caller's choice.
    warp.while_typing = warp_on;
    hard_reset();
    keysim_use_firmware_addresses();
    for (int tick = 0; tick < BOOT_TICKS; ++tick)
        machine_tick(false);

    int sum = 0;
    load_host_text(listing(sum), false);
    key_simulation.state = SIM_TYPING;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    Clock::time_point next_tick = start;
    int ticks = 0;
    while (key_simulation.state != SIM_IDLE && ticks < MAX_TICKS) {
        // Each deadline counts from the previous one, not from now, so a late tick shortens the
        // next sleep instead of stretching the run.
        next_tick += std::chrono::milliseconds(TICK_MILLISECONDS);
        std::this_thread::sleep_until(next_tick); // the timer's first tick comes 78 ms on
        machine_tick(false);
        ++ticks;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    for (int tick = 0; tick < AFTER_TICKS; ++tick)
        machine_tick(false);
    // BASIC prints a positive number after a space, hence the one in the row.
    const bool whole =
        key_simulation.state == SIM_IDLE && screen_has_row(" " + std::to_string(sum));

    if (json)
        std::printf("{\"typing_lines\": %d, \"warp\": %s, \"ticks\": %d, \"seconds\": %.3f, "
                    "\"whole\": %s}\n",
                    TYPING_BENCH_LINES + 1, warp_on ? "true" : "false", ticks, seconds,
                    whole ? "true" : "false");
    else
        std::printf("typing %d lines, warp %s: %d ticks, %.3f s, %s\n", TYPING_BENCH_LINES + 1,
                    warp_on ? "on" : "off", ticks, seconds, whole ? "whole" : "NOT WHOLE");
    return whole ? 0 : 1;
}
