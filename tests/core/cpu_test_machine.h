// A clean machine for the processor, memory and run-slice tests: every record
// back to its start state, and helpers to place code in RAM or in the ROM block.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "cpu/cpu.h"
#include "cpu/run_slice.h"
#include "machine/firmware.h"
#include "machine/memory.h"
#include "tests/core/clean_machine.h"

// Short names for the condition code bits, for tables of expected values.
namespace cc_bits {
enum : uint8_t { H = CC_H, I = CC_I, N = CC_N, Z = CC_Z, V = CC_V, C = CC_C };
}

// All six registers against the expected ones, naming each that differs.
inline ::testing::AssertionResult registers_equal(const Cpu6800& want)
{
    std::string differences;
    auto compare = [&differences](const char* name, int got, int expected) {
        if (got == expected) return;
        char text[48];
        std::snprintf(text, sizeof text, " %s=%04X (not %04X)", name, got, expected);
        differences += text;
    };
    compare("a", cpu.a, want.a);
    compare("b", cpu.b, want.b);
    compare("x", cpu.x, want.x);
    compare("s", cpu.s, want.s);
    compare("pc", cpu.pc, want.pc);
    compare("cc", cpu.cc, want.cc);
    if (differences.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "registers differ:" << differences;
}

inline void expect_registers(const Cpu6800& want)
{
    EXPECT_TRUE(registers_equal(want));
}

class CleanMachine : public ::testing::Test {
  protected:
    void SetUp() override { start_clean_machine(); }
    void TearDown() override { start_clean_machine(); }

    // Bytes into RAM (below 0x8000) or into the selected 16 KiB ROM block.
    static void poke(int address, const std::vector<int>& bytes)
    {
        for (int value : bytes) {
            const int a = address++ & 0xFFFF;
            if (a >= ROM_BASE) {
                firmware[(memory_rom() - firmware) + a - ROM_BASE] = static_cast<uint8_t>(value);
            } else {
                memory.ram[a] = static_cast<uint8_t>(value);
            }
        }
    }

    static void set_vector(int address, int target) { poke(address, {target >> 8, target & 0xFF}); }

    static uint16_t ram_word(int address)
    {
        return static_cast<uint16_t>(memory.ram[address & 0xFFFF] << 8 |
                                     memory.ram[(address + 1) & 0xFFFF]);
    }
};
