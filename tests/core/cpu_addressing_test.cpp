// Address formation and wrap-around, memory operands, and the stack sequences.
#include <gtest/gtest.h>

#include "cpu_test_machine.h"

namespace {

using namespace cc_bits;

class Addressing : public CleanMachine {};

TEST_F(Addressing, OperandOfAnInstructionAtTheTopWrapsToZero)
{
    poke(0xFFFF, {0x86}); // LDAA immediate, its operand at 0x0000
    memory.ram[0x0000] = 0x42;
    cpu.pc = 0xFFFF;
    EXPECT_EQ(cpu_step(), 2);
    EXPECT_EQ(cpu.a, 0x42);
    EXPECT_EQ(cpu.pc, 0x0001);

    poke(0xFFFF, {0xB6}); // LDAA extended, address from 0x0000-0x0001
    poke(0x0000, {0x12, 0x34});
    memory.ram[0x1234] = 0x99;
    cpu.pc = 0xFFFF;
    cpu_step();
    EXPECT_EQ(cpu.a, 0x99);
    EXPECT_EQ(cpu.pc, 0x0002);
}

struct IndexCase {
    uint16_t x;
    int offset;
    uint16_t address;
};

TEST_F(Addressing, IndexedOffsetIsUnsignedAndWraps)
{
    const IndexCase cases[] = {
        {0xFFF0, 0x20, 0x0010}, {0x1000, 0xFF, 0x10FF}, {0xFFFF, 0x01, 0x0000}};
    for (const IndexCase& c : cases) {
        SCOPED_TRACE(c.address);
        memory.ram[c.address] = 0x5A;
        poke(0x0200, {0xA6, c.offset}); // LDAA offset,X
        cpu.pc = 0x0200;
        cpu.x = c.x;
        cpu.a = 0;
        EXPECT_EQ(cpu_step(), 4);
        EXPECT_EQ(cpu.a, 0x5A);
        memory.ram[c.address] = 0;
    }
}

TEST_F(Addressing, DirectPageAndWordsAcrossItsEnd)
{
    poke(0x00FF, {0xAB, 0xCD});
    poke(0x0200, {0x96, 0xFF, 0xDE, 0xFF}); // LDAA $FF, LDX $FF
    cpu.pc = 0x0200;
    cpu_step();
    EXPECT_EQ(cpu.a, 0xAB);
    EXPECT_EQ(cpu_step(), 4);
    EXPECT_EQ(cpu.x, 0xABCD);
}

TEST_F(Addressing, WordReadsWrapAndBranchesCrossTheTop)
{
    poke(0xFFFF, {0x77});
    memory.ram[0x0000] = 0x88;
    EXPECT_EQ(read_word(0xFFFF), 0x7788);
    EXPECT_EQ(read_offset(0xFFFF), 0x77);
    memory.ram[0x0010] = 0x80;
    EXPECT_EQ(read_offset(0x0010), -128);

    poke(0xFFF0, {0x20, 0x20}); // BRA forward from ROM across 0xFFFF
    cpu.pc = 0xFFF0;
    cpu_step();
    EXPECT_EQ(cpu.pc, 0x0012);
    poke(0x0000, {0x20, 0xFC}); // and backward across 0x0000
    cpu.pc = 0x0000;
    cpu_step();
    EXPECT_EQ(cpu.pc, 0xFFFE);
}

TEST_F(Addressing, ReadModifyWriteAndStoresOnMemory)
{
    memory.ram[0x1234] = 0x81;
    memory.ram[0x0040] = 0x7F;
    poke(0x0200, {0x78, 0x12, 0x34,   // ASL $1234
                  0x6C, 0x40,         // INC $40,X with X = 0
                  0x7F, 0x12, 0x34,   // CLR $1234
                  0xFD, 0x20, 0x00,   // STD $2000
                  0xDF, 0x30,         // STX $30
                  0xBF, 0x20, 0x10}); // STS $2010
    cpu = Cpu6800{0xA1, 0xB2, 0x0000, 0x7654, 0x0200, 0};
    cpu_step();
    EXPECT_EQ(memory.ram[0x1234], 0x02);
    EXPECT_EQ(cpu.cc, V | C);
    cpu_step();
    EXPECT_EQ(memory.ram[0x0040], 0x80);
    EXPECT_EQ(cpu.cc, N | V | C);
    cpu_step();
    EXPECT_EQ(memory.ram[0x1234], 0x00);
    EXPECT_EQ(cpu.cc, Z);
    cpu_step();
    EXPECT_EQ(ram_word(0x2000), 0xA1B2);
    EXPECT_EQ(cpu.cc, N);
    cpu_step();
    EXPECT_EQ(ram_word(0x0030), 0x0000);
    EXPECT_EQ(cpu.cc, Z);
    EXPECT_EQ(cpu_step(), 6);
    EXPECT_EQ(ram_word(0x2010), 0x7654);
}

TEST_F(Addressing, TstReadsWithoutWritingAndStoreOnlyWrites)
{
    memory.ram[0x1500] = 0x80;
    set_watch_address(0x1500);
    poke(0x0200, {0x7D, 0x15, 0x00, 0xB7, 0x15, 0x00}); // TST $1500, STAA $1500
    cpu.pc = 0x0200;
    cpu.cc = V | C;
    cpu_step();
    EXPECT_EQ(memory.break_flag, BREAK_READ);
    EXPECT_EQ(cpu.cc, N);
    memory.break_flag = BREAK_NONE;
    cpu_step();
    EXPECT_EQ(memory.break_flag, BREAK_WRITE);
}

TEST_F(Addressing, WritesToRomAreDroppedEvenByTheProcessor)
{
    poke(0xE000, {0x11});
    poke(0x0200, {0x86, 0x99, 0xB7, 0xE0, 0x00}); // LDAA #$99, STAA $E000
    cpu.pc = 0x0200;
    cpu_step();
    cpu_step();
    EXPECT_EQ(bus_read(0xE000), 0x11);
}

// The instruction stream read where the bus, not plain memory, decides: at the
// end of RAM, in hidden ROM, in the I/O page, and next to a watched byte.
TEST_F(Addressing, InstructionBytesAtTheEdgesOfPlainMemory)
{
    machine_configuration.ram_option = 0;
    configure_machine();
    poke(0x3FFE, {0xB6, 0x12}); // LDAA extended; the low address byte falls beyond RAM
    memory.ram[0x4000] = 0x34;  // stored, but not reachable through the bus
    memory.ram[0x1200] = 0x77;
    cpu.pc = 0x3FFE;
    EXPECT_EQ(cpu_step(), 4);
    EXPECT_EQ(cpu.a, 0x77);
    EXPECT_EQ(cpu.pc, 0x4001);

    machine_configuration.ram_option = 1;
    configure_machine();
    poke(0xC7FF, {0x01}); // hidden by BASIC 14K: reads as 0x00, an invalid opcode
    cpu.pc = 0xC7FF;
    EXPECT_LT(cpu_step(), 0);
    EXPECT_EQ(cpu.pc, 0xC800);

    machine_configuration.basic_option = 0;
    configure_machine();
    poke(0xDFFE, {0xB6, 0x12, 0x34}); // the end of BASIC 8K; the 0x34 sits in the hidden gap
    cpu.pc = 0xDFFE;
    cpu_step();
    EXPECT_EQ(cpu.a, 0x77);
    EXPECT_EQ(cpu.pc, 0xE001);
    poke(0xF7FF, {0x01}); // the gap below the monitor
    cpu.pc = 0xF7FF;
    EXPECT_LT(cpu_step(), 0);
    poke(0xF800, {0x86, 0x5A}); // the monitor's first byte
    cpu.pc = 0xF800;
    cpu_step();
    EXPECT_EQ(cpu.a, 0x5A);

    memory.io[0x00] = 0x4C;                     // INCA executed from the I/O page
    memory.io[io_index(IO_TAPE_STATUS)] = 0x01; // a NOP stored, but it reads as 3: invalid
    cpu.pc = 0x8000;
    cpu.a = 0x10;
    cpu_step();
    EXPECT_EQ(cpu.a, 0x11);
    cpu.pc = IO_TAPE_STATUS;
    EXPECT_EQ(cpu_step(), -3);
}

TEST_F(Addressing, WatchedInstructionBytesRaiseTheReadFlag)
{
    poke(0x0200, {0xB6, 0x12, 0x34}); // LDAA $1234
    for (int watched : {0x0200, 0x0201, 0x0202, 0x1234}) {
        SCOPED_TRACE(watched);
        set_watch_address(watched);
        memory.break_flag = BREAK_NONE;
        cpu.pc = 0x0200;
        cpu_step();
        EXPECT_EQ(memory.break_flag, BREAK_READ);
        EXPECT_EQ(cpu.pc, 0x0203);
    }
    set_watch_address(0x0203);
    memory.break_flag = BREAK_NONE;
    cpu.pc = 0x0200;
    cpu_step();
    EXPECT_EQ(memory.break_flag, BREAK_NONE);
}

class Stack : public CleanMachine {};

TEST_F(Stack, PushesWrapBelowZero)
{
    poke(0x0200, {0x36, 0x32}); // PSHA, PULA
    cpu.pc = 0x0200;
    cpu.s = 0x0000;
    cpu.a = 0x5C;
    cpu_step();
    EXPECT_EQ(memory.ram[0x0000], 0x5C);
    EXPECT_EQ(cpu.s, 0xFFFF);
    cpu.a = 0;
    cpu_step();
    EXPECT_EQ(cpu.a, 0x5C);
    EXPECT_EQ(cpu.s, 0x0000);
}

TEST_F(Stack, SubroutinesLeaveTheReturnAddressReadableAtSPlusOne)
{
    poke(0x0200, {0xBD, 0x03, 0x00}); // JSR $0300
    poke(0x0300, {0x8D, 0x10});       // BSR $0312
    poke(0x0312, {0x39});             // RTS
    poke(0x0302, {0x39});             // RTS
    cpu.pc = 0x0200;
    cpu.s = 0x7000;
    EXPECT_EQ(cpu_step(), 6);
    EXPECT_EQ(cpu.pc, 0x0300);
    EXPECT_EQ(cpu.s, 0x6FFE);
    EXPECT_EQ(read_word(cpu.s + 1), 0x0203);
    EXPECT_EQ(cpu_step(), 6);
    EXPECT_EQ(cpu.pc, 0x0312);
    EXPECT_EQ(read_word(cpu.s + 1), 0x0302);
    cpu_step();
    EXPECT_EQ(cpu.pc, 0x0302);
    cpu_step();
    EXPECT_EQ(cpu.pc, 0x0203);
    EXPECT_EQ(cpu.s, 0x7000);
}

TEST_F(Stack, IndexRegisterPushAndTransfers)
{
    poke(0x0200,
         {0x3C, 0xCE, 0x00, 0x00, 0x38, 0x30, 0x35, 0x9D, 0x80}); // PSHX LDX PULX TSX TXS JSR $80
    cpu.pc = 0x0200;
    cpu.s = 0x7000;
    cpu.x = 0xBEEF;
    EXPECT_EQ(cpu_step(), 4);
    EXPECT_EQ(read_word(0x6FFF), 0xBEEF);
    cpu_step();
    EXPECT_EQ(cpu_step(), 5);
    EXPECT_EQ(cpu.x, 0xBEEF);
    EXPECT_EQ(cpu.s, 0x7000);
    cpu_step();
    EXPECT_EQ(cpu.x, 0x7001);
    cpu_step();
    EXPECT_EQ(cpu.s, 0x7000);
    EXPECT_EQ(cpu_step(), 5);
    EXPECT_EQ(cpu.pc, 0x0080);
    EXPECT_EQ(read_word(0x6FFF), 0x0209);
}

TEST_F(Stack, SwiIgnoresIAndRtiRestoresEverything)
{
    set_vector(0xFFFA, 0x0500);
    poke(0x0200, {0x3F});
    poke(0x0500, {0x4F, 0x5F, 0xCE, 0x00, 0x00, 0x3B}); // CLRA CLRB LDX #0 RTI
    cpu = Cpu6800{0x11, 0x22, 0x3344, 0x7000, 0x0200, 0xC0 | I | N | C};
    EXPECT_EQ(cpu_step(), 12);
    EXPECT_EQ(cpu.pc, 0x0500);
    EXPECT_EQ(cpu.s, 0x7000 - 7);
    const uint8_t image[7] = {0xC0 | I | N | C, 0x22, 0x11, 0x33, 0x44, 0x02, 0x01};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(memory.ram[0x7000 - 6 + i], image[i]) << i;
    for (int i = 0; i < 3; ++i)
        cpu_step();
    EXPECT_EQ(cpu_step(), 10);
    expect_registers({0x11, 0x22, 0x3344, 0x7000, 0x0201, 0xC0 | I | N | C});
}

TEST_F(Stack, PushRegistersImageAndPullRegisters)
{
    cpu = Cpu6800{0xAA, 0xBB, 0x1234, 0x7000, 0x5678, 0x3F};
    push_registers();
    EXPECT_EQ(cpu.s, 0x7000 - 7);
    const int expected[7] = {0x3F, 0xBB, 0xAA, 0x12, 0x34, 0x56, 0x78};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(memory.ram[cpu.s + 1 + i], expected[i]) << i;
    cpu = Cpu6800{0, 0, 0, 0x7000 - 7, 0, 0};
    pull_registers();
    expect_registers({0xAA, 0xBB, 0x1234, 0x7000, 0x5678, 0x3F});
}

} // namespace
