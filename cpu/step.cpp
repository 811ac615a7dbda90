// The single-instruction step: fetch, effective address by row, dispatch
// through one 256-entry table of handlers, cycles from OPCODE_TABLE.
//
// The program counter travels through the step as a local value and reaches
// cpu.pc once, at the end of the handler: a round trip through memory for every
// operand byte would chain each instruction's loads behind the previous store.
#include <array>
#include <cstddef>
#include <utility>

#include "cpu/cpu.h"
#include "cpu/cpu_access.h"
#include "cpu/opcode_table.h"
#include "cpu/operations.h"
#include "cpu/step_inline.h"

namespace {

constexpr int row_of(int op)
{
    return op >> 4;
}
constexpr int column_of(int op)
{
    return op & 0x0F;
}
constexpr bool immediate_row(int op)
{
    return row_of(op) == 0x8 || row_of(op) == 0xC;
}
// Rows 0x8-0xB work on A, rows 0xC-0xF on B.
constexpr bool b_side(int op)
{
    return (op & 0x40) != 0;
}

template <int OP> uint8_t& accumulator()
{
    if constexpr (b_side(OP))
        return cpu.b;
    else
        return cpu.a;
}

template <int OP> uint8_t operand8(uint16_t ea, uint16_t& pc)
{
    if constexpr (immediate_row(OP))
        return static_cast<uint8_t>(bus_read(pc++));
    else
        return static_cast<uint8_t>(bus_read(ea));
}

template <int OP> uint16_t operand16(uint16_t ea, uint16_t& pc)
{
    if constexpr (immediate_row(OP)) {
        const uint16_t value = word_at(pc);
        pc = static_cast<uint16_t>(pc + 2);
        return value;
    } else {
        return word_at(ea);
    }
}

// One condition per column of row 0x2.
template <int COLUMN> bool branch_taken()
{
    const int cc = cpu.cc;
    const bool c = cc & CC_C, z = cc & CC_Z, v = cc & CC_V, n = cc & CC_N;
    if constexpr (COLUMN == 0x0)
        return true;
    else if constexpr (COLUMN == 0x1)
        return false;
    else if constexpr (COLUMN == 0x2)
        return !c && !z;
    else if constexpr (COLUMN == 0x3)
        return c || z;
    else if constexpr (COLUMN == 0x4)
        return !c;
    else if constexpr (COLUMN == 0x5)
        return c;
    else if constexpr (COLUMN == 0x6)
        return !z;
    else if constexpr (COLUMN == 0x7)
        return z;
    else if constexpr (COLUMN == 0x8)
        return !v;
    else if constexpr (COLUMN == 0x9)
        return v;
    else if constexpr (COLUMN == 0xA)
        return !n;
    else if constexpr (COLUMN == 0xB)
        return n;
    else if constexpr (COLUMN == 0xC)
        return n == v;
    else if constexpr (COLUMN == 0xD)
        return n != v;
    else if constexpr (COLUMN == 0xE)
        return !z && n == v;
    else
        return z || n != v;
}

// Past the offset, and on to the target when the condition holds.
template <int COLUMN> void branch(uint16_t& pc)
{
    const int offset = offset_at(pc);
    pc = static_cast<uint16_t>(pc + 1);
    if (branch_taken<COLUMN>()) pc = static_cast<uint16_t>(pc + offset);
}

// The single-operand operations of rows 0x4-0x7, by column (TST, CLR and JMP aside).
template <int COLUMN> uint8_t unary(uint8_t v)
{
    if constexpr (COLUMN == 0x0)
        return op_neg(v);
    else if constexpr (COLUMN == 0x3)
        return op_com(v);
    else if constexpr (COLUMN == 0x4)
        return op_lsr(v);
    else if constexpr (COLUMN == 0x6)
        return op_ror(v);
    else if constexpr (COLUMN == 0x7)
        return op_asr(v);
    else if constexpr (COLUMN == 0x8)
        return op_asl(v);
    else if constexpr (COLUMN == 0x9)
        return op_rol(v);
    else if constexpr (COLUMN == 0xA)
        return op_dec(v);
    else if constexpr (COLUMN == 0xC)
        return op_inc(v);
    else
        return v; // an invalid cell, never dispatched
}

template <int OP> void single_operand(uint16_t ea, uint16_t& pc)
{
    constexpr int column = column_of(OP);
    if constexpr (row_of(OP) <= 0x5) {
        uint8_t& r = row_of(OP) == 0x4 ? cpu.a : cpu.b;
        if constexpr (column == 0xD)
            op_tst(r);
        else if constexpr (column == 0xF)
            r = op_clr();
        else
            r = unary<column>(r);
    } else {
        if constexpr (column == 0xD)
            op_tst(static_cast<uint8_t>(bus_read(ea)));
        else if constexpr (column == 0xF)
            bus_write(ea, op_clr()); // writes without reading
        else if constexpr (column == 0xE)
            pc = ea; // JMP
        else
            bus_write(ea, unary<column>(static_cast<uint8_t>(bus_read(ea))));
    }
}

// Rows 0x8-0xF: the accumulator operations, and in columns 3 and C-F the 16-bit
// operations, BSR and JSR.
template <int OP> void accumulator_operation(uint16_t ea, uint16_t& pc)
{
    constexpr int column = column_of(OP);
    uint8_t& r = accumulator<OP>();
    if constexpr (column == 0x0)
        r = op_sub(r, operand8<OP>(ea, pc));
    else if constexpr (column == 0x1)
        op_cmp(r, operand8<OP>(ea, pc));
    else if constexpr (column == 0x2)
        r = op_sbc(r, operand8<OP>(ea, pc));
    else if constexpr (column == 0x3) {
        const uint16_t m = operand16<OP>(ea, pc);
        set_cpu_d(b_side(OP) ? op_addd(cpu_d(), m) : op_subd(cpu_d(), m));
    } else if constexpr (column == 0x4)
        r = op_and(r, operand8<OP>(ea, pc));
    else if constexpr (column == 0x5)
        op_bit(r, operand8<OP>(ea, pc));
    else if constexpr (column == 0x6)
        r = op_load(operand8<OP>(ea, pc));
    else if constexpr (column == 0x7)
        bus_write(ea, op_store(r));
    else if constexpr (column == 0x8)
        r = op_eor(r, operand8<OP>(ea, pc));
    else if constexpr (column == 0x9)
        r = op_adc(r, operand8<OP>(ea, pc));
    else if constexpr (column == 0xA)
        r = op_ora(r, operand8<OP>(ea, pc));
    else if constexpr (column == 0xB)
        r = op_add(r, operand8<OP>(ea, pc));
    else if constexpr (column == 0xC) {
        if constexpr (b_side(OP))
            set_cpu_d(op_ldd(operand16<OP>(ea, pc)));
        else
            op_cpx(cpu.x, operand16<OP>(ea, pc));
    } else if constexpr (column == 0xD) {
        if constexpr (b_side(OP)) {
            store_word(ea, op_std(cpu_d())); // A at the address, then B
        } else if constexpr (OP == 0x8D) {   // BSR
            const int offset = offset_at(pc);
            pc = static_cast<uint16_t>(pc + 1);
            push_word(pc);
            pc = static_cast<uint16_t>(pc + offset);
        } else { // JSR: pc is already past the operand
            push_word(pc);
            pc = ea;
        }
    } else if constexpr (column == 0xE) {
        if constexpr (b_side(OP))
            cpu.x = op_load16(operand16<OP>(ea, pc));
        else
            cpu.s = op_load16(operand16<OP>(ea, pc));
    } else {
        store_word(ea, op_store16(b_side(OP) ? cpu.x : cpu.s));
    }
}

template <int OP> void inherent_operation(uint16_t& pc)
{
    if constexpr (OP == 0x01) { // NOP
    } else if constexpr (OP == 0x04)
        set_cpu_d(op_lsrd(cpu_d())); // LSRD
    else if constexpr (OP == 0x05)
        set_cpu_d(op_asld(cpu_d())); // ASLD
    else if constexpr (OP == 0x06)
        cpu.cc = cpu.a; // TAP
    else if constexpr (OP == 0x07)
        cpu.a = cpu.cc;                            // TPA
    else if constexpr (OP == 0x08 || OP == 0x09) { // INX, DEX
        cpu.x = static_cast<uint16_t>(OP == 0x08 ? cpu.x + 1 : cpu.x - 1);
        set_flags(CC_Z, cpu.x == 0 ? CC_Z : 0);
    } else if constexpr (OP == 0x0A)
        set_flags(CC_V, 0); // CLV
    else if constexpr (OP == 0x0B)
        set_flags(CC_V, CC_V); // SEV
    else if constexpr (OP == 0x0C)
        set_flags(CC_C, 0); // CLC
    else if constexpr (OP == 0x0D)
        set_flags(CC_C, CC_C); // SEC
    else if constexpr (OP == 0x0E)
        set_flags(CC_I, 0); // CLI
    else if constexpr (OP == 0x0F)
        set_flags(CC_I, CC_I); // SEI
    else if constexpr (OP == 0x10)
        cpu.a = op_sub(cpu.a, cpu.b); // SBA
    else if constexpr (OP == 0x11)
        op_cmp(cpu.a, cpu.b); // CBA
    else if constexpr (OP == 0x16)
        cpu.b = op_load(cpu.a); // TAB
    else if constexpr (OP == 0x17)
        cpu.a = op_load(cpu.b); // TBA
    else if constexpr (OP == 0x19)
        cpu.a = op_daa(cpu.a); // DAA
    else if constexpr (OP == 0x1B)
        cpu.a = op_add(cpu.a, cpu.b); // ABA
    else if constexpr (OP == 0x30)
        cpu.x = static_cast<uint16_t>(cpu.s + 1); // TSX
    else if constexpr (OP == 0x31)
        ++cpu.s; // INS
    else if constexpr (OP == 0x32)
        cpu.a = pull_byte(); // PULA
    else if constexpr (OP == 0x33)
        cpu.b = pull_byte(); // PULB
    else if constexpr (OP == 0x34)
        --cpu.s; // DES
    else if constexpr (OP == 0x35)
        cpu.s = static_cast<uint16_t>(cpu.x - 1); // TXS
    else if constexpr (OP == 0x36)
        push_byte(cpu.a); // PSHA
    else if constexpr (OP == 0x37)
        push_byte(cpu.b); // PSHB
    else if constexpr (OP == 0x38)
        cpu.x = pull_word(); // PULX
    else if constexpr (OP == 0x39)
        pc = pull_word(); // RTS
    else if constexpr (OP == 0x3A)
        cpu.x = static_cast<uint16_t>(cpu.x + cpu.b); // ABX
    else if constexpr (OP == 0x3B) {                  // RTI
        pull_registers();
        pc = cpu.pc;
    } else if constexpr (OP == 0x3C)
        push_word(cpu.x); // PSHX
    else if constexpr (OP == 0x3D)
        set_cpu_d(op_mul(cpu.a, cpu.b)); // MUL
    else if constexpr (OP == 0x3E) {     // WAI: no waiting state
    } else if constexpr (OP == 0x3F) {   // SWI, not masked by I
        cpu.pc = pc;
        push_registers();
        set_flags(CC_I, CC_I);
        pc = word_at(0xFFFA);
    }
}

template <int OP> int execute(uint16_t ea, uint16_t pc)
{
    if constexpr (row_of(OP) == 0x2)
        branch<column_of(OP)>(pc);
    else if constexpr (row_of(OP) >= 0x8)
        accumulator_operation<OP>(ea, pc);
    else if constexpr (row_of(OP) >= 0x4)
        single_operand<OP>(ea, pc);
    else
        inherent_operation<OP>(pc);
    cpu.pc = pc;
    return OPCODE_TABLE[OP].cycles;
}

// Invalid cells get a handler too; cpu_step returns before reaching them.
template <std::size_t... OP>
constexpr std::array<OpcodeHandler, 256> make_handlers(std::index_sequence<OP...>)
{
    return {&execute<static_cast<int>(OP)>...};
}

} // namespace

const std::array<OpcodeHandler, 256> OPCODE_HANDLERS =
    make_handlers(std::make_index_sequence<256>{});

int step_through_bus(uint16_t pc)
{
    return step_from(pc, [](uint16_t address) { return bus_read(address); });
}

int cpu_step()
{
    return step_instruction();
}
