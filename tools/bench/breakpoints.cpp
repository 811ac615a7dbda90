/*
 * Measures what the debugger's run loop costs compared with the bare core. For each program and
 * setup, measure repeatedly loads a fresh machine, times a run and keeps the median speed.
 * run_breakpoint_bench collects those figures by setup and program, reduces them to one median per
 * setup and prints them as JSON or a table. A stop or a failed program check turns the exit status
 * to 1.
 */
#include "tools/bench/breakpoints.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "cpu/cpu.h"
#include "cpu/run_slice.h"
#include "debugger/breakpoints.h"
#include "debugger/history.h"
#include "debugger/stepping.h"
#include "host/host_hooks.h"
#include "machine/machine.h"
#include "machine/memory.h"
#include "settings/settings.h"
#include "tools/bench/programs.h"

namespace {

constexpr int64_t CYCLES_PER_RUN = 40'000'000;
// A tenth of the normal run; speeds stay comparable because measure divides by the cycles it asked
// for.
constexpr int64_t CYCLES_PER_HISTORY_RUN = 4'000'000;
constexpr int REPETITIONS = 5;

// The values index SETUP_NAMES, figures and medians, so names must keep this order and SETUPS must
// stay last.
enum Setup : int { PLAIN, NEAR, FAR, HISTORY, SETUPS };
const char* const SETUP_NAMES[SETUPS] = {"core", "in its pages", "elsewhere", "with history"};

// Never reached by any of the programs: the code ends before 0160, the data
// they touch are 0080-0093, 1000-13FF, 2000-23FF, 3000-33FF and the stack
// below 7F00.
std::vector<std::string> breakpoint_texts(Setup setup)
{
    std::vector<std::string> texts;
    // HISTORY shares the near set, so comparing it with NEAR isolates the cost of recording.
    const bool near = setup != FAR;
    char text[32];
    for (int i = 0; i < 16; ++i) {
        // Near addresses run from 0170 to 01E8, just past the code; far ones run from 5000 to
        // 53C0.
        std::snprintf(text, sizeof text, "X %04X", near ? 0x0170 + 8 * i : 0x5000 + 0x40 * i);
        texts.push_back(text);
    }
    if (near) {
        texts.insert(texts.end(), {"R 00F0", "W 00F2-00F3", "RW 1F00", "W 7E00"});
    } else {
        texts.insert(texts.end(), {"R 6000", "W 6102-6103", "RW 6400", "W 6600"});
    }
    return texts;
}

BreakTypes no_boxes()
{
    return BreakTypes{false, false, false};
}

// Called before each repetition, so no run inherits registers, memory or breakpoints from the one
// before.
void load(const BenchProgram& program, Setup setup)
{
    settings_reset();
    host_hooks_reset();
    machine_reset_state();
    debugger_reset_state();
    breakpoints_reset_state();
    history_reset_state();
    std::copy(program.code.begin(), program.code.end(), memory.ram + BENCH_ORIGIN);
    cpu.pc = BENCH_ORIGIN;
    cpu.s = BENCH_STACK;
    cpu.cc = 0xD0; // as the core's bench: the periodic interrupt is dropped
    // The plain run goes through run_slice directly and needs none of the debugger state below.
    if (setup == PLAIN) return;
    for (const std::string& text : breakpoint_texts(setup)) {
        Breakpoint entry;
        std::string error;
        if (parse_breakpoint(text, entry, error)) breakpoints.entries.push_back(entry);
    }
    debugger.open = true;
    debugger.record_history = setup == HISTORY;
    debugger.break_types = no_boxes;
    start_execution(RUN_GO, -1);
}

struct Figure {
    double emulated_mhz;
    bool never_stopped;
};

// Loading stays outside the timed span. The returned never_stopped also turns false when the
// program's own check fails, not just when the debugger stops.
Figure measure(const BenchProgram& program, Setup setup)
{
    const int64_t cycles = setup == HISTORY ? CYCLES_PER_HISTORY_RUN : CYCLES_PER_RUN;
    std::vector<double> mhz;
    bool never_stopped = true;
    for (int i = 0; i < REPETITIONS; ++i) {
        load(program, setup);
        const auto start = std::chrono::steady_clock::now();
        if (setup == PLAIN) {
            run_slice(static_cast<int>(cycles));
        } else {
            never_stopped = never_stopped && !debugger_run_cycles(cycles).stopped;
        }
        const auto stop = std::chrono::steady_clock::now();
        mhz.push_back(static_cast<double>(cycles) /
                      std::chrono::duration<double>(stop - start).count() / 1e6);
        never_stopped = never_stopped && program.check();
    }
    std::sort(mhz.begin(), mhz.end());
    // With five sorted repetitions this is index 2, the median, which one slow run cannot shift
    // much.
    return Figure{mhz[mhz.size() / 2], never_stopped};
}

} // namespace

int run_breakpoint_bench(bool json)
{
    double figures[SETUPS][8] = {};
    bool all_ok = true;
    // The cap matches the second dimension of figures; programs past the eighth would not be
    // measured.
    const size_t programs = std::min<size_t>(BENCH_PROGRAMS.size(), 8);
    for (size_t p = 0; p < programs; ++p) {
        for (int s = 0; s < SETUPS; ++s) {
            const Figure figure = measure(BENCH_PROGRAMS[p], static_cast<Setup>(s));
            figures[s][p] = figure.emulated_mhz;
            all_ok = all_ok && figure.never_stopped;
        }
    }
    // The last load left the debugger open with breakpoints set, so both are cleared before
    // returning.
    debugger_reset_state();
    breakpoints_reset_state();
    double medians[SETUPS];
    for (int s = 0; s < SETUPS; ++s) {
        // Copies only the columns that were filled, since the remaining zeros would drag the
        // median down.
        std::vector<double> values(figures[s], figures[s] + programs);
        std::sort(values.begin(), values.end());
        medians[s] = values[values.size() / 2];
    }
    // Ratios are relative to the plain core, so 0.50 means half its speed.
    if (json) {
        std::printf("{\"core_mhz\": %.1f, \"breakpoints_in_its_pages_mhz\": %.1f, "
                    "\"breakpoints_elsewhere_mhz\": %.1f, \"with_history_mhz\": %.1f, "
                    "\"ratio_in_its_pages\": %.2f, \"ratio_elsewhere\": %.2f, \"ok\": %s}\n",
                    medians[PLAIN], medians[NEAR], medians[FAR], medians[HISTORY],
                    medians[NEAR] / medians[PLAIN], medians[FAR] / medians[PLAIN],
                    all_ok ? "true" : "false");
        return all_ok ? 0 : 1;
    }
    std::printf("16 execution and 4 data breakpoints that never hit (emulated MHz, median of %d)\n",
                REPETITIONS);
    std::printf("%-12s", "program");
    for (const char* name : SETUP_NAMES)
        std::printf(" %14s", name);
    std::printf("\n");
    for (size_t p = 0; p < programs; ++p) {
        std::printf("%-12s", BENCH_PROGRAMS[p].name);
        for (int s = 0; s < SETUPS; ++s)
            std::printf(" %14.1f", figures[s][p]);
        std::printf("\n");
    }
    std::printf("%-12s", "median");
    for (int s = 0; s < SETUPS; ++s)
        std::printf(" %14.1f", medians[s]);
    std::printf("\nagainst the core: %.2f in its pages, %.2f elsewhere, %.3f with the history%s\n",
                medians[NEAR] / medians[PLAIN], medians[FAR] / medians[PLAIN],
                medians[HISTORY] / medians[PLAIN], all_ok ? "" : "  (a run stopped: FAILED)");
    return all_ok ? 0 : 1;
}
