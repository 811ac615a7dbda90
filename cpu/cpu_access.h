// Inline word, stack and flag helpers shared by the instruction handlers and the
// interrupt entry, so that the hot paths need no call per byte.
#pragma once

#include <cstdint>

#include "cpu/cpu.h"
#include "machine/memory.h"

// Big-endian; the low byte of a word at 0xFFFF comes from 0x0000.
inline uint16_t word_at(uint16_t address)
{
    const int high = bus_read(address);
    const int low = bus_read(static_cast<uint16_t>(address + 1));
    return static_cast<uint16_t>(high << 8 | low);
}

// A branch offset: the byte at address, signed.
inline int offset_at(uint16_t address)
{
    return static_cast<int8_t>(bus_read(address));
}

inline void store_word(uint16_t address, uint16_t value)
{
    bus_write(address, value >> 8);
    bus_write(static_cast<uint16_t>(address + 1), value & 0xFF);
}

// s addresses the next free byte: a push writes and then decrements, a pull
// increments and then reads.
inline void push_byte(uint8_t value)
{
    bus_write(cpu.s, value);
    --cpu.s;
}

inline uint8_t pull_byte()
{
    ++cpu.s;
    return static_cast<uint8_t>(bus_read(cpu.s));
}

// Low byte first, so the high byte ends at the lower address.
inline void push_word(uint16_t value)
{
    push_byte(value & 0xFF);
    push_byte(value >> 8);
}

inline uint16_t pull_word()
{
    const int high = pull_byte();
    return static_cast<uint16_t>(high << 8 | pull_byte());
}

inline uint16_t cpu_d()
{
    return static_cast<uint16_t>(cpu.a << 8 | cpu.b);
}

inline void set_cpu_d(uint16_t value)
{
    cpu.a = static_cast<uint8_t>(value >> 8);
    cpu.b = static_cast<uint8_t>(value);
}
