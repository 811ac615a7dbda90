// kestrelix-bench: how fast the processor core runs fixed CPU-bound programs
// through run_slice. Prints emulated MHz and host nanoseconds per instruction
// for each program; --json prints one JSON object instead. --typing on|off
// times typing a listing through the window's tick loop instead (typing.h);
// --breakpoints the mix as the debugger runs it (breakpoints.h).
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "cpu/cpu.h"
#include "cpu/run_slice.h"
#include "host/host_hooks.h"
#include "machine/machine.h"
#include "machine/memory.h"
#include "settings/settings.h"
#include "tools/bench/breakpoints.h"
#include "tools/bench/programs.h"
#include "tools/bench/typing.h"
#include "tools/version_option.h"

namespace {

// Passed to run_slice as the budget for the counting run and the timed runs alike, which lets the
// counts of one serve the others.
constexpr int CYCLES_PER_RUN = 40'000'000;
constexpr int REPETITIONS = 5;

// Figures for one program. The cycle and instruction counts come from the untimed run, the two
// speeds from combining them with the median time.
struct Result {
    const char* name;
    int64_t cycles;
    int64_t instructions;
    double emulated_mhz;
    double ns_per_instruction;
    bool check_ok;
};

// Brings the machine to the same starting point each time. Without it a second run would continue
// from the memory and registers of the first, and the counts would no longer match.
void load(const BenchProgram& program)
{
    settings_reset();
    host_hooks_reset();
    machine_reset_state();
    std::copy(program.code.begin(), program.code.end(), memory.ram + BENCH_ORIGIN);
    cpu.pc = BENCH_ORIGIN;
    cpu.s = BENCH_STACK;
    // I set: the periodic interrupt is dropped rather than vectoring into the ROM.
    cpu.cc = 0xD0;
}

// The programs are deterministic, so the timed runs execute exactly what one
// untimed run reports.
void count_run(int64_t& cycles, int64_t& instructions)
{
    run_slice(CYCLES_PER_RUN);
    cycles = slice_progress.cycles;
    instructions = slice_progress.instructions;
}

// Takes a copy, so the caller's order survives the sort. The list must not be empty. An even count
// averages the middle two: 1, 2, 3, 4 gives 2.5.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// Counts once untimed, then times REPETITIONS fresh runs and derives both speeds from their median
// duration.
Result measure(const BenchProgram& program)
{
    Result result{program.name, 0, 0, 0, 0, false};
    load(program);
    count_run(result.cycles, result.instructions);

    std::vector<double> seconds;
    for (int i = 0; i < REPETITIONS; ++i) {
        load(program);
        // The clock starts after load, so resetting and copying are not charged to the core.
        const auto start = std::chrono::steady_clock::now();
        run_slice(CYCLES_PER_RUN);
        const auto stop = std::chrono::steady_clock::now();
        seconds.push_back(std::chrono::duration<double>(stop - start).count());
    }
    // Looks at the memory and registers left by the last timed run, so it must come before another
    // load.
    result.check_ok = program.check();
    const double s = median(seconds);
    // Uses the cycles reported by the counting run rather than the budget. For example, 40,000,000
    // cycles in 0.1 s is 400 MHz.
    result.emulated_mhz = static_cast<double>(result.cycles) / s / 1e6;
    // Seconds become nanoseconds before dividing: 10,000,000 instructions in 0.1 s is 10 ns each.
    result.ns_per_instruction = s * 1e9 / static_cast<double>(result.instructions);
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    if (answer_version_option(argc, argv, "kestrelix-bench")) return 0;
    bool json = false;
    int typing = -1; // -1 the programs, 0 typing without warp, 1 with
    bool breakpoints = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--json") == 0) {
            json = true;
        } else if (std::strcmp(argv[i], "--breakpoints") == 0) {
            breakpoints = true;
        } else if (std::strcmp(argv[i], "--typing") == 0 && i + 1 < argc &&
                   (std::strcmp(argv[i + 1], "on") == 0 || std::strcmp(argv[i + 1], "off") == 0)) {
            // Steps over the on or off just matched. A missing or different word fails the
            // condition above and ends in the usage message with status 2.
            typing = std::strcmp(argv[++i], "on") == 0 ? 1 : 0;
        } else {
            std::fprintf(stderr, "usage: %s [--json] [--typing on|off | --breakpoints]\n", argv[0]);
            return 2;
        }
    }
    // Tested first, so --typing wins if --breakpoints is given as well.
    if (typing >= 0) return run_typing_bench(typing == 1, json);
    if (breakpoints) return run_breakpoint_bench(json);

    std::vector<Result> results;
    std::vector<double> mhz;
    bool all_ok = true;
    // A failed check does not end the loop; the remaining programs are still measured and the
    // failure shows in the output and the exit status.
    for (const BenchProgram& program : BENCH_PROGRAMS) {
        results.push_back(measure(program));
        mhz.push_back(results.back().emulated_mhz);
        all_ok = all_ok && results.back().check_ok;
    }
    // The median of the programs' speeds, not their mean, so one unusually fast or slow program
    // does not dominate the headline figure.
    const double mix_mhz = median(mhz);

    if (json) {
        std::printf("{\"emulated_mhz\": %.1f, \"cycles_per_run\": %d, \"repetitions\": %d, "
                    "\"programs\": [",
                    mix_mhz, CYCLES_PER_RUN, REPETITIONS);
        for (size_t i = 0; i < results.size(); ++i) {
            const Result& r = results[i];
            // The separator is empty for the first entry only, which keeps the array valid JSON.
            // The cast matches %lld on platforms where int64_t is long.
            std::printf(
                "%s{\"name\": \"%s\", \"emulated_mhz\": %.1f, \"ns_per_instruction\": %.2f, "
                "\"instructions\": %lld, \"check_ok\": %s}",
                i ? ", " : "", r.name, r.emulated_mhz, r.ns_per_instruction,
                static_cast<long long>(r.instructions), r.check_ok ? "true" : "false");
        }
        std::printf("]}\n");
    } else {
        std::printf("%-12s %14s %12s %14s  %s\n", "program", "emulated MHz", "ns/instr",
                    "instructions", "check");
        for (const Result& r : results)
            std::printf("%-12s %14.1f %12.2f %14lld  %s\n", r.name, r.emulated_mhz,
                        r.ns_per_instruction, static_cast<long long>(r.instructions),
                        r.check_ok ? "ok" : "FAILED");
        std::printf("median over the mix: %.1f emulated MHz (%d cycles a run, median of %d runs)\n",
                    mix_mhz, CYCLES_PER_RUN, REPETITIONS);
    }
    // Scripts can rely on the status: 1 means some program's check failed, even though all figures
    // were printed.
    return all_ok ? 0 : 1;
}
