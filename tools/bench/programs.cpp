#include "tools/bench/programs.h"

#include <iterator>

#include "cpu/cpu.h"
#include "machine/memory.h"

namespace {

uint16_t ram_word(int address)
{
    return static_cast<uint16_t>(memory.ram[address] << 8 | memory.ram[address + 1]);
}

// Sieve of Eratosthenes over 1024 flags at $1000 standing for the odd numbers
// 3, 5, ... 2049. Direct page: $82 prime, $84 count, $86 k (pointer), $88 p
// (pointer), $8A the count of the last complete pass (308 primes).
const std::vector<uint8_t> SIEVE = {
    0xCE, 0x10, 0x00, // 0100 start  LDX  #$1000
    0x86, 0x01,       // 0103        LDAA #1
    0xA7, 0x00,       // 0105 fill   STAA 0,X
    0x08,             // 0107        INX
    0x8C, 0x14, 0x00, // 0108        CPX  #$1400
    0x26, 0xF8,       // 010B        BNE  fill
    0xCC, 0x00, 0x00, // 010D        LDD  #0
    0xDD, 0x84,       // 0110        STD  count
    0xCC, 0x10, 0x00, // 0112        LDD  #$1000
    0xDD, 0x88,       // 0115        STD  p
    0xDE, 0x88,       // 0117 outer  LDX  p
    0xA6, 0x00,       // 0119        LDAA 0,X
    0x27, 0x25,       // 011B        BEQ  next
    0xDC, 0x88,       // 011D        LDD  p
    0x83, 0x10, 0x00, // 011F        SUBD #$1000     i
    0x05,             // 0122        ASLD
    0xC3, 0x00, 0x03, // 0123        ADDD #3         prime = 2i + 3
    0xDD, 0x82,       // 0126        STD  prime
    0xD3, 0x88,       // 0128        ADDD p          k = p + prime
    0xDD, 0x86,       // 012A        STD  k
    0xDE, 0x86,       // 012C inner  LDX  k
    0x8C, 0x14, 0x00, // 012E        CPX  #$1400
    0x24, 0x0A,       // 0131        BCC  done
    0x6F, 0x00,       // 0133        CLR  0,X
    0xDC, 0x86,       // 0135        LDD  k
    0xD3, 0x82,       // 0137        ADDD prime
    0xDD, 0x86,       // 0139        STD  k
    0x20, 0xEF,       // 013B        BRA  inner
    0xDE, 0x84,       // 013D done   LDX  count
    0x08,             // 013F        INX
    0xDF, 0x84,       // 0140        STX  count
    0xDE, 0x88,       // 0142 next   LDX  p
    0x08,             // 0144        INX
    0xDF, 0x88,       // 0145        STX  p
    0x8C, 0x14, 0x00, // 0147        CPX  #$1400
    0x26, 0xCB,       // 014A        BNE  outer
    0xDC, 0x84,       // 014C        LDD  count
    0xDD, 0x8A,       // 014E        STD  result
    0x7E, 0x01, 0x00, // 0150        JMP  start
};

bool sieve_check()
{
    return ram_word(0x8A) == 308;
}

// Block copy of 1 KiB from $2000 to $3000, two bytes at a time, with the two
// pointers kept in the direct page as a 6800 program must ($80 source, $82
// destination). Each pass changes the first source byte and counts itself in $84.
const std::vector<uint8_t> BLOCK_COPY = {
    0xCE, 0x20, 0x00, // 0100 start  LDX  #$2000
    0xDF, 0x80,       // 0103        STX  src
    0xCE, 0x30, 0x00, // 0105        LDX  #$3000
    0xDF, 0x82,       // 0108        STX  dst
    0xDE, 0x80,       // 010A loop   LDX  src
    0xA6, 0x00,       // 010C        LDAA 0,X
    0xE6, 0x01,       // 010E        LDAB 1,X
    0x08,             // 0110        INX
    0x08,             // 0111        INX
    0xDF, 0x80,       // 0112        STX  src
    0xDE, 0x82,       // 0114        LDX  dst
    0xA7, 0x00,       // 0116        STAA 0,X
    0xE7, 0x01,       // 0118        STAB 1,X
    0x08,             // 011A        INX
    0x08,             // 011B        INX
    0xDF, 0x82,       // 011C        STX  dst
    0x8C, 0x34, 0x00, // 011E        CPX  #$3400
    0x26, 0xE7,       // 0121        BNE  loop
    0x7C, 0x20, 0x00, // 0123        INC  $2000
    0xDE, 0x84,       // 0126        LDX  passes
    0x08,             // 0128        INX
    0xDF, 0x84,       // 0129        STX  passes
    0x7E, 0x01, 0x00, // 012B        JMP  start
};

bool block_copy_check()
{
    if (ram_word(0x84) == 0) return false;
    for (int i = 1; i < 0x400; ++i)
        if (memory.ram[0x3000 + i] != memory.ram[0x2000 + i]) return false;
    return true;
}

// A loop of a JSR and a BSR to two subroutines of ALU work (decimal adjust,
// shifts, rotates, MUL, 16-bit addition, the stack); $90 counts the iterations.
const std::vector<uint8_t> SUBROUTINES = [] {
    std::vector<uint8_t> code = {
        0x8E, 0x7F, 0x00, // 0100 start  LDS  #$7F00
        0xCC, 0x12, 0x34, // 0103        LDD  #$1234
        0xCE, 0x00, 0x00, // 0106        LDX  #0
        0xBD, 0x01, 0x20, // 0109 loop   JSR  sub1
        0x8D, 0x22,       // 010C        BSR  sub2
        0x08,             // 010E        INX
        0xDF, 0x90,       // 010F        STX  count
        0x20, 0xF6,       // 0111        BRA  loop
    };
    code.resize(0x20, 0x01); // NOP padding up to 0120
    const uint8_t subroutines[] = {
        0x36,             // 0120 sub1   PSHA
        0x8B, 0x37,       // 0121        ADDA #$37
        0x19,             // 0123        DAA
        0xC8, 0x5A,       // 0124        EORB #$5A
        0x49,             // 0126        ROLA
        0x56,             // 0127        RORB
        0x1B,             // 0128        ABA
        0x97, 0x92,       // 0129        STAA $92
        0x32,             // 012B        PULA
        0x9B, 0x92,       // 012C        ADDA $92
        0x39,             // 012E        RTS
        0x01,             // 012F        NOP
        0x37,             // 0130 sub2   PSHB
        0x3D,             // 0131        MUL
        0xC3, 0x11, 0x11, // 0132        ADDD #$1111
        0x05,             // 0135        ASLD
        0xD7, 0x93,       // 0136        STAB $93
        0x33,             // 0138        PULB
        0x44,             // 0139        LSRA
        0x5C,             // 013A        INCB
        0x39,             // 013B        RTS
    };
    code.insert(code.end(), std::begin(subroutines), std::end(subroutines));
    return code;
}();

bool subroutines_check()
{
    // Stopped anywhere in the loop, at most a return address and one byte are stacked.
    return ram_word(0x90) != 0 && cpu.s <= BENCH_STACK && cpu.s >= BENCH_STACK - 3;
}

} // namespace

const std::vector<BenchProgram> BENCH_PROGRAMS = {
    {"sieve", SIEVE, sieve_check},
    {"block_copy", BLOCK_COPY, block_copy_check},
    {"subroutines", SUBROUTINES, subroutines_check},
};
