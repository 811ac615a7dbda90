// The instruction set's operations, one function each, shared by every
// addressing mode and both accumulators: each takes its operands, sets the
// condition codes in regs.cc (the registers they are given) and returns the result. Inline, as they
// sit on the hottest path of the emulator.
#pragma once

#include <cstdint>

#include "cpu/cpu.h"
#include "cpu/hot_inline.h"

// Replaces the flags in mask with those in bits; bits 6 and 7 and every flag
// outside mask stay as they were.
KX_HOT void set_flags(Cpu6800& regs, uint8_t mask, int bits)
{
    regs.cc = static_cast<uint8_t>((regs.cc & ~mask) | (bits & mask));
}

KX_HOT int nz8(int r)
{
    return ((r & 0x80) ? CC_N : 0) | ((r & 0xFF) == 0 ? CC_Z : 0);
}
KX_HOT int nz16(int r)
{
    return ((r & 0x8000) ? CC_N : 0) | ((r & 0xFFFF) == 0 ? CC_Z : 0);
}

KX_HOT int carry_in(Cpu6800& regs)
{
    return regs.cc & CC_C;
}

// r is computed wider than the operands, so carry and borrow both show in bit 8
// (or 16) and the overflow rule is the same for additions and subtractions.
KX_HOT int overflow8(int x, int m, int r)
{
    return ((x ^ m ^ r ^ (r >> 1)) & 0x80) ? CC_V : 0;
}
KX_HOT int overflow16(int x, int m, int r)
{
    return ((x ^ m ^ r ^ (r >> 1)) & 0x8000) ? CC_V : 0;
}

KX_HOT uint8_t add8(Cpu6800& regs, uint8_t x, uint8_t m, int c)
{
    const int r = x + m + c;
    const int h = ((x & 0x0F) + (m & 0x0F) + c) & 0x10 ? CC_H : 0;
    set_flags(regs, CC_H | CC_N | CC_Z | CC_V | CC_C,
              h | nz8(r) | overflow8(x, m, r) | ((r & 0x100) ? CC_C : 0));
    return static_cast<uint8_t>(r);
}

KX_HOT uint8_t sub8(Cpu6800& regs, uint8_t x, uint8_t m, int c)
{
    const int r = x - m - c;
    set_flags(regs, CC_N | CC_Z | CC_V | CC_C,
              nz8(r) | overflow8(x, m, r) | ((r & 0x100) ? CC_C : 0));
    return static_cast<uint8_t>(r);
}

KX_HOT uint8_t op_add(Cpu6800& regs, uint8_t x, uint8_t m)
{
    return add8(regs, x, m, 0);
}
KX_HOT uint8_t op_adc(Cpu6800& regs, uint8_t x, uint8_t m)
{
    return add8(regs, x, m, carry_in(regs));
}
KX_HOT uint8_t op_sub(Cpu6800& regs, uint8_t x, uint8_t m)
{
    return sub8(regs, x, m, 0);
}
KX_HOT uint8_t op_sbc(Cpu6800& regs, uint8_t x, uint8_t m)
{
    return sub8(regs, x, m, carry_in(regs));
}
KX_HOT uint8_t op_cmp(Cpu6800& regs, uint8_t x, uint8_t m)
{
    return sub8(regs, x, m, 0);
}

// AND, BIT, EOR, ORA, loads and stores all end the same way.
KX_HOT uint8_t logic_result(Cpu6800& regs, int r)
{
    set_flags(regs, CC_N | CC_Z | CC_V, nz8(r));
    return static_cast<uint8_t>(r);
}

KX_HOT uint8_t op_and(Cpu6800& regs, uint8_t x, uint8_t m)
{
    return logic_result(regs, x & m);
}
KX_HOT uint8_t op_bit(Cpu6800& regs, uint8_t x, uint8_t m)
{
    return logic_result(regs, x & m);
}
KX_HOT uint8_t op_eor(Cpu6800& regs, uint8_t x, uint8_t m)
{
    return logic_result(regs, x ^ m);
}
KX_HOT uint8_t op_ora(Cpu6800& regs, uint8_t x, uint8_t m)
{
    return logic_result(regs, x | m);
}
KX_HOT uint8_t op_load(Cpu6800& regs, uint8_t m)
{
    return logic_result(regs, m);
}
KX_HOT uint8_t op_store(Cpu6800& regs, uint8_t x)
{
    return logic_result(regs, x);
}

KX_HOT uint8_t op_neg(Cpu6800& regs, uint8_t v)
{
    const int r = (0 - v) & 0xFF;
    set_flags(regs, CC_N | CC_Z | CC_V | CC_C,
              nz8(r) | (v == 0x80 ? CC_V : 0) | (r != 0 ? CC_C : 0));
    return static_cast<uint8_t>(r);
}

KX_HOT uint8_t op_com(Cpu6800& regs, uint8_t v)
{
    const int r = v ^ 0xFF;
    set_flags(regs, CC_N | CC_Z | CC_V | CC_C, nz8(r) | CC_C);
    return static_cast<uint8_t>(r);
}

// The shifts and rotates: V is N XOR C, both taken after the operation.
KX_HOT uint8_t shift_result(Cpu6800& regs, int r, int carry)
{
    const int n = nz8(r);
    const int v = ((n & CC_N) != 0) != (carry != 0) ? CC_V : 0;
    set_flags(regs, CC_N | CC_Z | CC_V | CC_C, n | v | (carry ? CC_C : 0));
    return static_cast<uint8_t>(r);
}

KX_HOT uint8_t op_lsr(Cpu6800& regs, uint8_t v)
{
    return shift_result(regs, v >> 1, v & 0x01);
}
KX_HOT uint8_t op_ror(Cpu6800& regs, uint8_t v)
{
    return shift_result(regs, v >> 1 | carry_in(regs) << 7, v & 0x01);
}
KX_HOT uint8_t op_asr(Cpu6800& regs, uint8_t v)
{
    return shift_result(regs, v >> 1 | (v & 0x80), v & 0x01);
}
KX_HOT uint8_t op_asl(Cpu6800& regs, uint8_t v)
{
    return shift_result(regs, (v << 1) & 0xFF, v & 0x80);
}
KX_HOT uint8_t op_rol(Cpu6800& regs, uint8_t v)
{
    return shift_result(regs, (v << 1 | carry_in(regs)) & 0xFF, v & 0x80);
}

KX_HOT uint8_t op_dec(Cpu6800& regs, uint8_t v)
{
    const int r = (v - 1) & 0xFF;
    set_flags(regs, CC_N | CC_Z | CC_V, nz8(r) | (v == 0x80 ? CC_V : 0));
    return static_cast<uint8_t>(r);
}

KX_HOT uint8_t op_inc(Cpu6800& regs, uint8_t v)
{
    const int r = (v + 1) & 0xFF;
    set_flags(regs, CC_N | CC_Z | CC_V, nz8(r) | (v == 0x7F ? CC_V : 0));
    return static_cast<uint8_t>(r);
}

KX_HOT void op_tst(Cpu6800& regs, uint8_t v)
{
    set_flags(regs, CC_N | CC_Z | CC_V | CC_C, nz8(v));
}

KX_HOT uint8_t op_clr(Cpu6800& regs)
{
    set_flags(regs, CC_N | CC_Z | CC_V | CC_C, CC_Z);
    return 0;
}

KX_HOT uint8_t op_daa(Cpu6800& regs, uint8_t a)
{
    int t = a;
    if ((regs.cc & CC_H) || (a & 0x0F) > 9) t += 0x06;
    // Only bits 4-7 count: a first correction that reached 0x100 asks for no second one.
    if ((regs.cc & CC_C) || (t & 0xF0) > 0x90) t += 0x60;
    const int c = (carry_in(regs) || (t & 0x100)) ? CC_C : 0;
    const int n = nz8(t);
    const int v = ((n & CC_N) != 0) != (c != 0) ? CC_V : 0;
    set_flags(regs, CC_N | CC_Z | CC_V | CC_C, n | v | c);
    return static_cast<uint8_t>(t);
}

// 16-bit operations.
KX_HOT uint16_t op_load16(Cpu6800& regs, uint16_t m)
{
    set_flags(regs, CC_N | CC_Z | CC_V, nz16(m));
    return m;
}

KX_HOT uint16_t op_store16(Cpu6800& regs, uint16_t x)
{
    return op_load16(regs, x);
}
KX_HOT uint16_t op_ldd(Cpu6800& regs, uint16_t m)
{
    return op_load16(regs, m);
}
KX_HOT uint16_t op_std(Cpu6800& regs, uint16_t d)
{
    return op_load16(regs, d);
}

KX_HOT uint16_t sub16(Cpu6800& regs, uint16_t x, uint16_t m)
{
    const int r = x - m;
    set_flags(regs, CC_N | CC_Z | CC_V | CC_C,
              nz16(r) | overflow16(x, m, r) | ((r & 0x10000) ? CC_C : 0));
    return static_cast<uint16_t>(r);
}

KX_HOT uint16_t op_cpx(Cpu6800& regs, uint16_t x, uint16_t m)
{
    return sub16(regs, x, m);
}
KX_HOT uint16_t op_subd(Cpu6800& regs, uint16_t d, uint16_t m)
{
    return sub16(regs, d, m);
}

KX_HOT uint16_t op_addd(Cpu6800& regs, uint16_t d, uint16_t m)
{
    const int r = d + m;
    set_flags(regs, CC_N | CC_Z | CC_V | CC_C,
              nz16(r) | overflow16(d, m, r) | ((r & 0x10000) ? CC_C : 0));
    return static_cast<uint16_t>(r);
}

KX_HOT uint16_t op_asld(Cpu6800& regs, uint16_t d)
{
    const int r = (d << 1) & 0xFFFF;
    const int n = nz16(r);
    const bool c = d & 0x8000;
    const int v = ((n & CC_N) != 0) != c ? CC_V : 0;
    set_flags(regs, CC_N | CC_Z | CC_V | CC_C, n | v | (c ? CC_C : 0));
    return static_cast<uint16_t>(r);
}

KX_HOT uint16_t op_lsrd(Cpu6800& regs, uint16_t d)
{
    const int r = d >> 1;
    const int c = d & 0x0001;
    set_flags(regs, CC_N | CC_Z | CC_V | CC_C, nz16(r) | (c ? CC_V | CC_C : 0));
    return static_cast<uint16_t>(r);
}

KX_HOT uint16_t op_mul(Cpu6800& regs, uint8_t a, uint8_t b)
{
    const int r = a * b;
    set_flags(regs, CC_C, (r & 0x80) ? CC_C : 0);
    return static_cast<uint16_t>(r);
}
