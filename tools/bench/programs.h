// The benchmark's fixed 6800 programs: hand-assembled machine code that loops
// forever, so that the cycle budget alone decides how long a run lasts.
#pragma once

#include <cstdint>
#include <vector>

struct BenchProgram {
    const char* name;
    std::vector<uint8_t> code; // loaded at BENCH_ORIGIN
    // Whether RAM holds what the program computes, once it has run for a while.
    bool (*check)();
};

constexpr uint16_t BENCH_ORIGIN = 0x0100;
constexpr uint16_t BENCH_STACK = 0x7F00;

extern const std::vector<BenchProgram> BENCH_PROGRAMS;
