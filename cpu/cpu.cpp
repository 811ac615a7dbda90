/*
 * Owns the shared register record and wraps the inline core for callers outside the processor's
 * loop. Slow accesses publish the caller's registers before reaching the bus; the stacking
 * wrappers load a copy, work on it and store it back.
 */
#include "cpu/cpu.h"

#include "cpu/cpu_access.h"
#include "cpu/run_slice.h"

Cpu6800 cpu;

void cpu_reset_state()
{
    cpu = Cpu6800{};
}

namespace {

void write_back(uint64_t registers, int cc, int64_t cycles)
{
    // Undoes pack_registers: each cast drops the fields packed above its own.
    cpu.a = static_cast<uint8_t>(registers);
    cpu.b = static_cast<uint8_t>(registers >> 8);
    cpu.x = static_cast<uint16_t>(registers >> 16);
    cpu.s = static_cast<uint16_t>(registers >> 32);
    cpu.pc = static_cast<uint16_t>(registers >> 48);
    cpu.cc = static_cast<uint8_t>(cc);
    slice_progress.cycles = cycles;
}

} // namespace

int core_read_slow(int a, uint64_t registers, int cc, int64_t cycles)
{
    write_back(registers, cc, cycles);
    return bus_read_slow(a);
}

void core_write_slow(int a, int value, uint64_t registers, int cc, int64_t cycles)
{
    write_back(registers, cc, cycles);
    bus_write_slow(a, value);
}

uint16_t read_word(uint16_t address)
{
    return static_cast<uint16_t>(bus_read(address) << 8 | bus_read((address + 1) & 0xFFFF));
}

int read_offset(uint16_t address)
{
    // The cast sign-extends: 0xFE gives -2.
    return static_cast<int8_t>(bus_read(address));
}

void push_registers()
{
    Core c = core_load();
    push_registers(c);
    core_store(c);
}

void pull_registers()
{
    Core c = core_load();
    pull_registers(c);
    core_store(c);
}
