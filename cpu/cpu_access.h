// The processor's view of memory while it runs: the registers in a local record
// the compiler can keep in machine registers, and the byte, word and stack
// accesses on it. Inline, so that the hot paths need no call per byte.
#pragma once

#include <cstdint>

#include "cpu/cpu.h"
#include "cpu/hot_inline.h"
#include "cpu/run_slice.h"
#include "machine/memory.h"

// The registers, and the cycles the current slice ran before the instruction
// under way. While an instruction runs, r.pc is that instruction's address.
struct Core {
    Cpu6800 r;
    int64_t cycles;
    int64_t end; // the stretch ends once cycles reach it; a break mark's hit sets it
};

// From and back to the machine's records (cpu, slice_progress.cycles).
KX_HOT Core core_load()
{
    Core c;
    c.r = cpu;
    c.cycles = slice_progress.cycles;
    c.end = INT64_MAX;
    return c;
}

KX_HOT void core_store(const Core& c)
{
    cpu = c.r;
    slice_progress.cycles = c.cycles;
}

// The accesses the page table leaves to the full map may reach a device, which
// may look at the machine: the registers are written back first. They travel
// as plain values (a, b, x, s and pc packed in one word), so that the caller's
// record never needs an address and stays in machine registers.
int core_read_slow(int a, uint64_t registers, int cc, int64_t cycles);
void core_write_slow(int a, int value, uint64_t registers, int cc, int64_t cycles);

KX_HOT uint64_t pack_registers(const Cpu6800& r)
{
    return uint64_t{r.a} | uint64_t{r.b} << 8 | uint64_t{r.x} << 16 | uint64_t{r.s} << 32 |
           uint64_t{r.pc} << 48;
}

KX_HOT int read_byte(Core& c, int address)
{
    const int a = address & 0xFFFF;
    if (const uint8_t* page = memory_pages.read[a >> PAGE_SHIFT]) [[likely]]
        return page[a & (MAP_PAGE_SIZE - 1)];
    if (a != memory.watch_address && !break_marked(break_marks.read, a)) {
        if (const uint8_t* page = memory_pages.unwatched_read[a >> PAGE_SHIFT])
            return page[a & (MAP_PAGE_SIZE - 1)];
    }
    const int value = core_read_slow(a, pack_registers(c.r), c.r.cc, c.cycles);
    if (break_marks.hit) c.end = c.cycles; // ends after this instruction
    return value;
}

KX_HOT void write_byte(Core& c, int address, int value)
{
    const int a = address & 0xFFFF;
    if (uint8_t* page = memory_pages.write[a >> PAGE_SHIFT]) [[likely]] {
        page[a & (MAP_PAGE_SIZE - 1)] = static_cast<uint8_t>(value);
        return;
    }
    if (a != memory.watch_address && !break_marked(break_marks.write, a)) {
        if (uint8_t* page = memory_pages.unwatched_write[a >> PAGE_SHIFT]) {
            page[a & (MAP_PAGE_SIZE - 1)] = static_cast<uint8_t>(value);
            return;
        }
    }
    core_write_slow(a, value, pack_registers(c.r), c.r.cc, c.cycles);
    if (break_marks.hit) c.end = c.cycles;
}

// Big-endian; the low byte of a word at 0xFFFF comes from 0x0000.
KX_HOT uint16_t word_at(Core& c, uint16_t address)
{
    const int high = read_byte(c, address);
    const int low = read_byte(c, static_cast<uint16_t>(address + 1));
    return static_cast<uint16_t>(high << 8 | low);
}

// A byte of the instruction itself (an immediate operand, a branch offset): a
// read like any other, which the debugger's data marks leave out.
KX_HOT int code_byte(Core& c, int address)
{
    const int a = address & 0xFFFF;
    if (const uint8_t* page = memory_pages.read[a >> PAGE_SHIFT]) [[likely]]
        return page[a & (MAP_PAGE_SIZE - 1)];
    break_marks.fetching = true;
    const int value = read_byte(c, a);
    break_marks.fetching = false;
    return value;
}

KX_HOT uint16_t code_word(Core& c, uint16_t address)
{
    const int high = code_byte(c, address);
    const int low = code_byte(c, static_cast<uint16_t>(address + 1));
    return static_cast<uint16_t>(high << 8 | low);
}

// A branch offset: the byte at address, signed.
KX_HOT int offset_at(Core& c, uint16_t address)
{
    return static_cast<int8_t>(code_byte(c, address));
}

KX_HOT void store_word(Core& c, uint16_t address, uint16_t value)
{
    write_byte(c, address, value >> 8);
    write_byte(c, static_cast<uint16_t>(address + 1), value & 0xFF);
}

// s addresses the next free byte: a push writes and then decrements, a pull
// increments and then reads.
KX_HOT void push_byte(Core& c, uint8_t value)
{
    write_byte(c, c.r.s, value);
    --c.r.s;
}

KX_HOT uint8_t pull_byte(Core& c)
{
    ++c.r.s;
    return static_cast<uint8_t>(read_byte(c, c.r.s));
}

// Low byte first, so the high byte ends at the lower address.
KX_HOT void push_word(Core& c, uint16_t value)
{
    push_byte(c, value & 0xFF);
    push_byte(c, value >> 8);
}

KX_HOT uint16_t pull_word(Core& c)
{
    const int high = pull_byte(c);
    return static_cast<uint16_t>(high << 8 | pull_byte(c));
}

// The seven-byte stacking sequence shared by SWI and the interrupt entry, and
// RTI's. push_registers stacks r.pc as the return address.
KX_HOT void push_registers(Core& c)
{
    push_word(c, c.r.pc);
    push_word(c, c.r.x);
    push_byte(c, c.r.a);
    push_byte(c, c.r.b);
    push_byte(c, c.r.cc);
}

KX_HOT void pull_registers(Core& c)
{
    c.r.cc = pull_byte(c);
    c.r.b = pull_byte(c);
    c.r.a = pull_byte(c);
    c.r.x = pull_word(c);
    c.r.pc = pull_word(c);
}

KX_HOT uint16_t cpu_d(const Cpu6800& r)
{
    return static_cast<uint16_t>(r.a << 8 | r.b);
}

KX_HOT void set_cpu_d(Cpu6800& r, uint16_t value)
{
    r.a = static_cast<uint8_t>(value >> 8);
    r.b = static_cast<uint8_t>(value);
}
