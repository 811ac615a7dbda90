// The opcode map: which byte values execute, what each costs, and how many
// operand bytes the step consumes.
#include <gtest/gtest.h>

#include <set>

#include "cpu/opcode_table.h"
#include "cpu_test_machine.h"

namespace {

// Cycle counts by row, one hex digit per column (C = 12); '-' marks an invalid opcode.
const char* const CYCLE_GRID[16] = {
    "-2--332233222222", "22----22-2-2----", "3333333333333333", "33443333553A4A9C",
    "2--22-22222-22-2", "2--22-22222-22-2", "6--66-66666-6636", "6--66-66666-6646",
    "2224222-2222463-", "3335333333335544", "4446444444446655", "4446444444446666",
    "2224222-22223-3-", "3335333333334444", "4446444444445555", "4446444444445555",
};

int grid_cycles(int opcode)
{
    const char cell = CYCLE_GRID[opcode >> 4][opcode & 0x0F];
    if (cell == '-') return 0;
    return cell <= '9' ? cell - '0' : cell - 'A' + 10;
}

const std::set<int> INVALID_OPCODES = {
    0x00, 0x02, 0x03, 0x12, 0x13, 0x14, 0x15, 0x18, 0x1A, 0x1C, 0x1D, 0x1E,
    0x1F, 0x41, 0x42, 0x45, 0x4B, 0x4E, 0x51, 0x52, 0x55, 0x5B, 0x5E, 0x61,
    0x62, 0x65, 0x6B, 0x71, 0x72, 0x75, 0x7B, 0x87, 0x8F, 0xC7, 0xCD, 0xCF,
};

// Instructions that load pc from somewhere other than the next instruction.
const std::set<int> CONTROL_TRANSFERS = {0x39, 0x3B, 0x3F, 0x6E, 0x7E, 0x8D, 0x9D, 0xAD, 0xBD};

class OpcodeMap : public CleanMachine {};

TEST_F(OpcodeMap, ValidSetAndCyclesMatchTheGrid)
{
    int valid = 0;
    for (int op = 0; op < 256; ++op) {
        SCOPED_TRACE(op);
        EXPECT_EQ(opcode_valid(op), INVALID_OPCODES.count(op) == 0);
        EXPECT_EQ(OPCODE_TABLE[op].cycles, grid_cycles(op));
        valid += opcode_valid(op);
    }
    EXPECT_EQ(valid, 220);
}

// Every valid opcode, executed once from a neutral state: the step returns the
// grid's count, and all but the control transfers leave pc just past their operands.
TEST_F(OpcodeMap, EveryValidOpcodeCostsItsCyclesAndConsumesItsOperands)
{
    for (int op = 0; op < 256; ++op) {
        if (!opcode_valid(op)) continue;
        SCOPED_TRACE(op);
        start_clean_machine();
        cpu.s = 0x7000;
        cpu.x = 0x2000;
        poke(0x1000, {op, 0x00, 0x00});
        cpu.pc = 0x1000;
        EXPECT_EQ(cpu_step(), grid_cycles(op));
        if (CONTROL_TRANSFERS.count(op) == 0) {
            EXPECT_EQ(cpu.pc, 0x1000 + opcode_length(OPCODE_TABLE[op].mode));
        }
    }
}

TEST_F(OpcodeMap, InvalidOpcodesChangeOnlyPcAndReturnNegative)
{
    for (int op : INVALID_OPCODES) {
        SCOPED_TRACE(op);
        start_clean_machine();
        cpu = Cpu6800{0x12, 0x34, 0x5678, 0x7000, 0x1000, 0xC5};
        poke(0x1000, {op, 0x44, 0x55});
        const int result = cpu_step();
        EXPECT_LT(result, 0);
        if (op != 0) {
            EXPECT_EQ(result, -op);
        }
        expect_registers({0x12, 0x34, 0x5678, 0x7000, 0x1001, 0xC5});
        EXPECT_EQ(memory.ram[0x6FFF] | memory.ram[0x7000] | memory.ram[0x5678], 0);
    }
}

TEST_F(OpcodeMap, ByteAfterAnInvalidOpcodeIsTheNextOpcode)
{
    poke(0x0200, {0x61, 0x05}); // invalid, then ASLD
    cpu.pc = 0x0200;
    cpu.b = 0x01;
    EXPECT_LT(cpu_step(), 0);
    EXPECT_EQ(cpu.pc, 0x0201);
    EXPECT_EQ(cpu_step(), 3);
    EXPECT_EQ(cpu.b, 0x02);
}

} // namespace
