// The instruction set's operations, one function each, shared by every
// addressing mode and both accumulators: each takes its operands, sets the
// condition codes in cpu.cc and returns the result. Inline, as they sit on the
// hottest path of the emulator.
#pragma once

#include <cstdint>

#include "cpu/cpu.h"

// Replaces the flags in mask with those in bits; bits 6 and 7 and every flag
// outside mask stay as they were.
inline void set_flags(uint8_t mask, int bits)
{
    cpu.cc = static_cast<uint8_t>((cpu.cc & ~mask) | (bits & mask));
}

inline int nz8(int r)
{
    return ((r & 0x80) ? CC_N : 0) | ((r & 0xFF) == 0 ? CC_Z : 0);
}
inline int nz16(int r)
{
    return ((r & 0x8000) ? CC_N : 0) | ((r & 0xFFFF) == 0 ? CC_Z : 0);
}

inline int carry_in()
{
    return cpu.cc & CC_C;
}

// r is computed wider than the operands, so carry and borrow both show in bit 8
// (or 16) and the overflow rule is the same for additions and subtractions.
inline int overflow8(int x, int m, int r)
{
    return ((x ^ m ^ r ^ (r >> 1)) & 0x80) ? CC_V : 0;
}
inline int overflow16(int x, int m, int r)
{
    return ((x ^ m ^ r ^ (r >> 1)) & 0x8000) ? CC_V : 0;
}

inline uint8_t add8(uint8_t x, uint8_t m, int c)
{
    const int r = x + m + c;
    const int h = ((x & 0x0F) + (m & 0x0F) + c) & 0x10 ? CC_H : 0;
    set_flags(CC_H | CC_N | CC_Z | CC_V | CC_C,
              h | nz8(r) | overflow8(x, m, r) | ((r & 0x100) ? CC_C : 0));
    return static_cast<uint8_t>(r);
}

inline uint8_t sub8(uint8_t x, uint8_t m, int c)
{
    const int r = x - m - c;
    set_flags(CC_N | CC_Z | CC_V | CC_C, nz8(r) | overflow8(x, m, r) | ((r & 0x100) ? CC_C : 0));
    return static_cast<uint8_t>(r);
}

inline uint8_t op_add(uint8_t x, uint8_t m)
{
    return add8(x, m, 0);
}
inline uint8_t op_adc(uint8_t x, uint8_t m)
{
    return add8(x, m, carry_in());
}
inline uint8_t op_sub(uint8_t x, uint8_t m)
{
    return sub8(x, m, 0);
}
inline uint8_t op_sbc(uint8_t x, uint8_t m)
{
    return sub8(x, m, carry_in());
}
inline uint8_t op_cmp(uint8_t x, uint8_t m)
{
    return sub8(x, m, 0);
}

// AND, BIT, EOR, ORA, loads and stores all end the same way.
inline uint8_t logic_result(int r)
{
    set_flags(CC_N | CC_Z | CC_V, nz8(r));
    return static_cast<uint8_t>(r);
}

inline uint8_t op_and(uint8_t x, uint8_t m)
{
    return logic_result(x & m);
}
inline uint8_t op_bit(uint8_t x, uint8_t m)
{
    return logic_result(x & m);
}
inline uint8_t op_eor(uint8_t x, uint8_t m)
{
    return logic_result(x ^ m);
}
inline uint8_t op_ora(uint8_t x, uint8_t m)
{
    return logic_result(x | m);
}
inline uint8_t op_load(uint8_t m)
{
    return logic_result(m);
}
inline uint8_t op_store(uint8_t x)
{
    return logic_result(x);
}

inline uint8_t op_neg(uint8_t v)
{
    const int r = (0 - v) & 0xFF;
    set_flags(CC_N | CC_Z | CC_V | CC_C, nz8(r) | (v == 0x80 ? CC_V : 0) | (r != 0 ? CC_C : 0));
    return static_cast<uint8_t>(r);
}

inline uint8_t op_com(uint8_t v)
{
    const int r = v ^ 0xFF;
    set_flags(CC_N | CC_Z | CC_V | CC_C, nz8(r) | CC_C);
    return static_cast<uint8_t>(r);
}

// The shifts and rotates: V is N XOR C, both taken after the operation.
inline uint8_t shift_result(int r, int carry)
{
    const int n = nz8(r);
    const int v = ((n & CC_N) != 0) != (carry != 0) ? CC_V : 0;
    set_flags(CC_N | CC_Z | CC_V | CC_C, n | v | (carry ? CC_C : 0));
    return static_cast<uint8_t>(r);
}

inline uint8_t op_lsr(uint8_t v)
{
    return shift_result(v >> 1, v & 0x01);
}
inline uint8_t op_ror(uint8_t v)
{
    return shift_result(v >> 1 | carry_in() << 7, v & 0x01);
}
inline uint8_t op_asr(uint8_t v)
{
    return shift_result(v >> 1 | (v & 0x80), v & 0x01);
}
inline uint8_t op_asl(uint8_t v)
{
    return shift_result((v << 1) & 0xFF, v & 0x80);
}
inline uint8_t op_rol(uint8_t v)
{
    return shift_result((v << 1 | carry_in()) & 0xFF, v & 0x80);
}

inline uint8_t op_dec(uint8_t v)
{
    const int r = (v - 1) & 0xFF;
    set_flags(CC_N | CC_Z | CC_V, nz8(r) | (v == 0x80 ? CC_V : 0));
    return static_cast<uint8_t>(r);
}

inline uint8_t op_inc(uint8_t v)
{
    const int r = (v + 1) & 0xFF;
    set_flags(CC_N | CC_Z | CC_V, nz8(r) | (v == 0x7F ? CC_V : 0));
    return static_cast<uint8_t>(r);
}

inline void op_tst(uint8_t v)
{
    set_flags(CC_N | CC_Z | CC_V | CC_C, nz8(v));
}

inline uint8_t op_clr()
{
    set_flags(CC_N | CC_Z | CC_V | CC_C, CC_Z);
    return 0;
}

inline uint8_t op_daa(uint8_t a)
{
    int t = a;
    if ((cpu.cc & CC_H) || (a & 0x0F) > 9) t += 0x06;
    // Only bits 4-7 count: a first correction that reached 0x100 asks for no second one.
    if ((cpu.cc & CC_C) || (t & 0xF0) > 0x90) t += 0x60;
    const int c = (carry_in() || (t & 0x100)) ? CC_C : 0;
    const int n = nz8(t);
    const int v = ((n & CC_N) != 0) != (c != 0) ? CC_V : 0;
    set_flags(CC_N | CC_Z | CC_V | CC_C, n | v | c);
    return static_cast<uint8_t>(t);
}

// 16-bit operations.
inline uint16_t op_load16(uint16_t m)
{
    set_flags(CC_N | CC_Z | CC_V, nz16(m));
    return m;
}

inline uint16_t op_store16(uint16_t x)
{
    return op_load16(x);
}
inline uint16_t op_ldd(uint16_t m)
{
    return op_load16(m);
}
inline uint16_t op_std(uint16_t d)
{
    return op_load16(d);
}

inline uint16_t sub16(uint16_t x, uint16_t m)
{
    const int r = x - m;
    set_flags(CC_N | CC_Z | CC_V | CC_C,
              nz16(r) | overflow16(x, m, r) | ((r & 0x10000) ? CC_C : 0));
    return static_cast<uint16_t>(r);
}

inline uint16_t op_cpx(uint16_t x, uint16_t m)
{
    return sub16(x, m);
}
inline uint16_t op_subd(uint16_t d, uint16_t m)
{
    return sub16(d, m);
}

inline uint16_t op_addd(uint16_t d, uint16_t m)
{
    const int r = d + m;
    set_flags(CC_N | CC_Z | CC_V | CC_C,
              nz16(r) | overflow16(d, m, r) | ((r & 0x10000) ? CC_C : 0));
    return static_cast<uint16_t>(r);
}

inline uint16_t op_asld(uint16_t d)
{
    const int r = (d << 1) & 0xFFFF;
    const int n = nz16(r);
    const bool c = d & 0x8000;
    const int v = ((n & CC_N) != 0) != c ? CC_V : 0;
    set_flags(CC_N | CC_Z | CC_V | CC_C, n | v | (c ? CC_C : 0));
    return static_cast<uint16_t>(r);
}

inline uint16_t op_lsrd(uint16_t d)
{
    const int r = d >> 1;
    const int c = d & 0x0001;
    set_flags(CC_N | CC_Z | CC_V | CC_C, nz16(r) | (c ? CC_V | CC_C : 0));
    return static_cast<uint16_t>(r);
}

inline uint16_t op_mul(uint8_t a, uint8_t b)
{
    const int r = a * b;
    set_flags(CC_C, (r & 0x80) ? CC_C : 0);
    return static_cast<uint16_t>(r);
}
