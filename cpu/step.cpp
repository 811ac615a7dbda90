// The single-instruction step: fetch, effective address by row, dispatch
// through one switch over the 256 opcodes, cycles from OPCODE_TABLE; and the
// run slice's inner loop around it.
//
// The registers travel through the steps in a local record (Core) whose address
// never leaves this file's inlined code, so that the compiler keeps them in
// machine registers from one instruction to the next: a round trip through the
// global record would chain each instruction's fetch and flags behind the
// previous one's stores. They are written back at the end of a stretch and
// before any access that can reach a device.
#include <cstdint>

#include "cpu/cpu.h"
#include "cpu/cpu_access.h"
#include "cpu/hot_inline.h"
#include "cpu/opcode_table.h"
#include "cpu/operations.h"
#include "cpu/stretch.h"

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

template <int OP> KX_HOT uint8_t& accumulator(Core& c)
{
    if constexpr (b_side(OP))
        return c.r.b;
    else
        return c.r.a;
}

template <int OP> KX_HOT uint8_t operand8(Core& c, uint16_t ea, uint16_t& pc)
{
    if constexpr (immediate_row(OP))
        return static_cast<uint8_t>(code_byte(c, pc++));
    else
        return static_cast<uint8_t>(read_byte(c, ea));
}

template <int OP> KX_HOT uint16_t operand16(Core& c, uint16_t ea, uint16_t& pc)
{
    if constexpr (immediate_row(OP)) {
        const uint16_t value = code_word(c, pc);
        pc = static_cast<uint16_t>(pc + 2);
        return value;
    } else {
        return word_at(c, ea);
    }
}

// One condition per column of row 0x2.
template <int COLUMN> KX_HOT bool branch_taken(const Core& core)
{
    const int cc = core.r.cc;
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
template <int COLUMN> KX_HOT void branch(Core& c, uint16_t& pc)
{
    const int offset = offset_at(c, pc);
    pc = static_cast<uint16_t>(pc + 1);
    if (branch_taken<COLUMN>(c)) pc = static_cast<uint16_t>(pc + offset);
}

// The single-operand operations of rows 0x4-0x7, by column (TST, CLR and JMP aside).
template <int COLUMN> KX_HOT uint8_t unary(Core& c, uint8_t v)
{
    if constexpr (COLUMN == 0x0)
        return op_neg(c.r, v);
    else if constexpr (COLUMN == 0x3)
        return op_com(c.r, v);
    else if constexpr (COLUMN == 0x4)
        return op_lsr(c.r, v);
    else if constexpr (COLUMN == 0x6)
        return op_ror(c.r, v);
    else if constexpr (COLUMN == 0x7)
        return op_asr(c.r, v);
    else if constexpr (COLUMN == 0x8)
        return op_asl(c.r, v);
    else if constexpr (COLUMN == 0x9)
        return op_rol(c.r, v);
    else if constexpr (COLUMN == 0xA)
        return op_dec(c.r, v);
    else if constexpr (COLUMN == 0xC)
        return op_inc(c.r, v);
    else
        return v; // an invalid cell, never dispatched
}

template <int OP> KX_HOT void single_operand(Core& c, uint16_t ea, uint16_t& pc)
{
    constexpr int column = column_of(OP);
    if constexpr (row_of(OP) <= 0x5) {
        uint8_t& r = row_of(OP) == 0x4 ? c.r.a : c.r.b;
        if constexpr (column == 0xD)
            op_tst(c.r, r);
        else if constexpr (column == 0xF)
            r = op_clr(c.r);
        else
            r = unary<column>(c, r);
    } else {
        if constexpr (column == 0xD)
            op_tst(c.r, static_cast<uint8_t>(read_byte(c, ea)));
        else if constexpr (column == 0xF)
            write_byte(c, ea, op_clr(c.r)); // writes without reading
        else if constexpr (column == 0xE)
            pc = ea; // JMP
        else
            write_byte(c, ea, unary<column>(c, static_cast<uint8_t>(read_byte(c, ea))));
    }
}

// Rows 0x8-0xF: the accumulator operations, and in columns 3 and C-F the 16-bit
// operations, BSR and JSR.
template <int OP> KX_HOT void accumulator_operation(Core& c, uint16_t ea, uint16_t& pc)
{
    constexpr int column = column_of(OP);
    uint8_t& r = accumulator<OP>(c);
    if constexpr (column == 0x0)
        r = op_sub(c.r, r, operand8<OP>(c, ea, pc));
    else if constexpr (column == 0x1)
        op_cmp(c.r, r, operand8<OP>(c, ea, pc));
    else if constexpr (column == 0x2)
        r = op_sbc(c.r, r, operand8<OP>(c, ea, pc));
    else if constexpr (column == 0x3) {
        const uint16_t m = operand16<OP>(c, ea, pc);
        set_cpu_d(c.r, b_side(OP) ? op_addd(c.r, cpu_d(c.r), m) : op_subd(c.r, cpu_d(c.r), m));
    } else if constexpr (column == 0x4)
        r = op_and(c.r, r, operand8<OP>(c, ea, pc));
    else if constexpr (column == 0x5)
        op_bit(c.r, r, operand8<OP>(c, ea, pc));
    else if constexpr (column == 0x6)
        r = op_load(c.r, operand8<OP>(c, ea, pc));
    else if constexpr (column == 0x7)
        write_byte(c, ea, op_store(c.r, r));
    else if constexpr (column == 0x8)
        r = op_eor(c.r, r, operand8<OP>(c, ea, pc));
    else if constexpr (column == 0x9)
        r = op_adc(c.r, r, operand8<OP>(c, ea, pc));
    else if constexpr (column == 0xA)
        r = op_ora(c.r, r, operand8<OP>(c, ea, pc));
    else if constexpr (column == 0xB)
        r = op_add(c.r, r, operand8<OP>(c, ea, pc));
    else if constexpr (column == 0xC) {
        if constexpr (b_side(OP))
            set_cpu_d(c.r, op_ldd(c.r, operand16<OP>(c, ea, pc)));
        else
            op_cpx(c.r, c.r.x, operand16<OP>(c, ea, pc));
    } else if constexpr (column == 0xD) {
        if constexpr (b_side(OP)) {
            store_word(c, ea, op_std(c.r, cpu_d(c.r))); // A at the address, then B
        } else if constexpr (OP == 0x8D) {              // BSR
            const int offset = offset_at(c, pc);
            pc = static_cast<uint16_t>(pc + 1);
            push_word(c, pc);
            pc = static_cast<uint16_t>(pc + offset);
        } else { // JSR: pc is already past the operand
            push_word(c, pc);
            pc = ea;
        }
    } else if constexpr (column == 0xE) {
        if constexpr (b_side(OP))
            c.r.x = op_load16(c.r, operand16<OP>(c, ea, pc));
        else
            c.r.s = op_load16(c.r, operand16<OP>(c, ea, pc));
    } else {
        store_word(c, ea, op_store16(c.r, b_side(OP) ? c.r.x : c.r.s));
    }
}

template <int OP> KX_HOT void inherent_operation(Core& c, uint16_t& pc)
{
    if constexpr (OP == 0x01) { // NOP
    } else if constexpr (OP == 0x04)
        set_cpu_d(c.r, op_lsrd(c.r, cpu_d(c.r))); // LSRD
    else if constexpr (OP == 0x05)
        set_cpu_d(c.r, op_asld(c.r, cpu_d(c.r))); // ASLD
    else if constexpr (OP == 0x06)
        c.r.cc = c.r.a; // TAP
    else if constexpr (OP == 0x07)
        c.r.a = c.r.cc;                            // TPA
    else if constexpr (OP == 0x08 || OP == 0x09) { // INX, DEX
        c.r.x = static_cast<uint16_t>(OP == 0x08 ? c.r.x + 1 : c.r.x - 1);
        set_flags(c.r, CC_Z, c.r.x == 0 ? CC_Z : 0);
    } else if constexpr (OP == 0x0A)
        set_flags(c.r, CC_V, 0); // CLV
    else if constexpr (OP == 0x0B)
        set_flags(c.r, CC_V, CC_V); // SEV
    else if constexpr (OP == 0x0C)
        set_flags(c.r, CC_C, 0); // CLC
    else if constexpr (OP == 0x0D)
        set_flags(c.r, CC_C, CC_C); // SEC
    else if constexpr (OP == 0x0E)
        set_flags(c.r, CC_I, 0); // CLI
    else if constexpr (OP == 0x0F)
        set_flags(c.r, CC_I, CC_I); // SEI
    else if constexpr (OP == 0x10)
        c.r.a = op_sub(c.r, c.r.a, c.r.b); // SBA
    else if constexpr (OP == 0x11)
        op_cmp(c.r, c.r.a, c.r.b); // CBA
    else if constexpr (OP == 0x16)
        c.r.b = op_load(c.r, c.r.a); // TAB
    else if constexpr (OP == 0x17)
        c.r.a = op_load(c.r, c.r.b); // TBA
    else if constexpr (OP == 0x19)
        c.r.a = op_daa(c.r, c.r.a); // DAA
    else if constexpr (OP == 0x1B)
        c.r.a = op_add(c.r, c.r.a, c.r.b); // ABA
    else if constexpr (OP == 0x30)
        c.r.x = static_cast<uint16_t>(c.r.s + 1); // TSX
    else if constexpr (OP == 0x31)
        ++c.r.s; // INS
    else if constexpr (OP == 0x32)
        c.r.a = pull_byte(c); // PULA
    else if constexpr (OP == 0x33)
        c.r.b = pull_byte(c); // PULB
    else if constexpr (OP == 0x34)
        --c.r.s; // DES
    else if constexpr (OP == 0x35)
        c.r.s = static_cast<uint16_t>(c.r.x - 1); // TXS
    else if constexpr (OP == 0x36)
        push_byte(c, c.r.a); // PSHA
    else if constexpr (OP == 0x37)
        push_byte(c, c.r.b); // PSHB
    else if constexpr (OP == 0x38)
        c.r.x = pull_word(c); // PULX
    else if constexpr (OP == 0x39)
        pc = pull_word(c); // RTS
    else if constexpr (OP == 0x3A)
        c.r.x = static_cast<uint16_t>(c.r.x + c.r.b); // ABX
    else if constexpr (OP == 0x3B) {                  // RTI
        pull_registers(c);
        pc = c.r.pc;
    } else if constexpr (OP == 0x3C)
        push_word(c, c.r.x); // PSHX
    else if constexpr (OP == 0x3D)
        set_cpu_d(c.r, op_mul(c.r, c.r.a, c.r.b)); // MUL
    else if constexpr (OP == 0x3E) {               // WAI: no waiting state
    } else if constexpr (OP == 0x3F) {             // SWI, not masked by I
        c.r.pc = pc;
        push_registers(c);
        set_flags(c.r, CC_I, CC_I);
        pc = word_at(c, 0xFFFA);
    }
}

// Rows by the effective address they form.
constexpr bool indexed_row(int op)
{
    return row_of(op) == 0x6 || row_of(op) == 0xA || row_of(op) == 0xE;
}
constexpr bool extended_row(int op)
{
    return row_of(op) == 0x7 || row_of(op) == 0xB || row_of(op) == 0xF;
}
constexpr bool direct_row(int op)
{
    return row_of(op) == 0x9 || row_of(op) == 0xD;
}

// One opcode, from the byte after it: the effective address by row (inherent,
// relative and immediate rows form none: their handlers read their own
// operands), then the operation. Returns the next pc. operand(i) gives the
// instruction's byte i after the opcode.
template <int OP, typename Operand> KX_HOT uint16_t execute(Core& c, uint16_t pc, Operand operand)
{
    uint16_t ea = 0;
    if constexpr (indexed_row(OP)) {
        ea = static_cast<uint16_t>(c.r.x + operand(0)); // the offset is unsigned
        pc = static_cast<uint16_t>(pc + 1);
    } else if constexpr (direct_row(OP)) {
        ea = static_cast<uint16_t>(operand(0));
        pc = static_cast<uint16_t>(pc + 1);
    } else if constexpr (extended_row(OP)) {
        const int high = operand(0);
        ea = static_cast<uint16_t>(high << 8 | operand(1));
        pc = static_cast<uint16_t>(pc + 2);
    }
    if constexpr (row_of(OP) == 0x2)
        branch<column_of(OP)>(c, pc);
    else if constexpr (row_of(OP) >= 0x8)
        accumulator_operation<OP>(c, ea, pc);
    else if constexpr (row_of(OP) >= 0x4)
        single_operand<OP>(c, ea, pc);
    else
        inherent_operation<OP>(c, pc);
    return pc;
}

// clang-format off
#define KX_OPCODE(n) case n: next = execute<n>(c, next, operand); break;
#define KX_OPCODE_ROW(row) \
    KX_OPCODE(row + 0x0) KX_OPCODE(row + 0x1) KX_OPCODE(row + 0x2) KX_OPCODE(row + 0x3) \
    KX_OPCODE(row + 0x4) KX_OPCODE(row + 0x5) KX_OPCODE(row + 0x6) KX_OPCODE(row + 0x7) \
    KX_OPCODE(row + 0x8) KX_OPCODE(row + 0x9) KX_OPCODE(row + 0xA) KX_OPCODE(row + 0xB) \
    KX_OPCODE(row + 0xC) KX_OPCODE(row + 0xD) KX_OPCODE(row + 0xE) KX_OPCODE(row + 0xF)
// clang-format on

// The step proper: executes the instruction at c.r.pc, moves pc on and returns
// the cycles, or the negative code of cpu_step for an invalid opcode.
template <typename ReadCode> KX_HOT int step_from(Core& c, ReadCode read_code)
{
    const uint16_t pc = c.r.pc;
    const int opcode = read_code(pc);
    uint16_t next = static_cast<uint16_t>(pc + 1);
    const auto operand = [&read_code, pc](int i) {
        return read_code(static_cast<uint16_t>(pc + 1 + i));
    };
    const int cycles = OPCODE_TABLE[opcode].cycles; // 0 only for the invalid opcodes
    if (cycles == 0) [[unlikely]] {
        // Nothing but pc changes: no operand bytes are consumed, whatever the row.
        c.r.pc = next;
        return opcode != 0 ? -opcode : -256;
    }
    switch (opcode) {
        // clang-format off
        KX_OPCODE_ROW(0x00) KX_OPCODE_ROW(0x10) KX_OPCODE_ROW(0x20) KX_OPCODE_ROW(0x30)
        KX_OPCODE_ROW(0x40) KX_OPCODE_ROW(0x50) KX_OPCODE_ROW(0x60) KX_OPCODE_ROW(0x70)
        KX_OPCODE_ROW(0x80) KX_OPCODE_ROW(0x90) KX_OPCODE_ROW(0xA0) KX_OPCODE_ROW(0xB0)
        KX_OPCODE_ROW(0xC0) KX_OPCODE_ROW(0xD0) KX_OPCODE_ROW(0xE0) KX_OPCODE_ROW(0xF0)
            // clang-format on
            default : break;
    }
    c.r.pc = next;
    return cycles;
}

#undef KX_OPCODE_ROW
#undef KX_OPCODE

struct Stepped {
    Core c;
    int cycles;
};

// An instruction whose bytes are not plain loads from one page (across a page
// end, in the I/O page or the watched one): fetched through the full map, each
// byte once and in order. Out of line, as it is the rare case; by value, so
// that the caller's record keeps no address.
[[gnu::noinline]] Stepped step_through_bus(Core c)
{
    const int cycles = step_from(c, [&c](uint16_t address) {
        // The instruction's own bytes are no data access for the break marks.
        break_marks.fetching = true;
        const int value = read_byte(c, address);
        break_marks.fetching = false;
        return value;
    });
    return Stepped{c, cycles};
}

// The page the last instruction was fetched from: the table is not changed
// while instructions run, so a stretch looks each page up once.
struct CodePage {
    int number = -1;
    const uint8_t* bytes = nullptr;
    bool exec_marked = false; // it holds a debugger's execution mark
    bool holds_stop = false;  // it holds an address the stretch stops at
};

KX_HOT int step(Core& c, CodePage& code_page)
{
    const uint16_t pc = c.r.pc;
    if (pc >> PAGE_SHIFT != code_page.number) {
        code_page.number = pc >> PAGE_SHIFT;
        code_page.bytes = memory_pages.read[code_page.number];
    }
    const int offset = pc & (MAP_PAGE_SIZE - 1);
    // The three bytes an instruction can start with, read directly: the same as
    // reading them through the bus when the page's reads are plain loads.
    if (code_page.bytes != nullptr && offset <= MAP_PAGE_SIZE - 3) [[likely]] {
        const uint8_t* code = code_page.bytes + offset;
        return step_from(c, [code, pc](uint16_t address) {
            return static_cast<int>(code[static_cast<uint16_t>(address - pc)]);
        });
    }
    const Stepped stepped = step_through_bus(c);
    c = stepped.c;
    return stepped.cycles;
}

#if defined(__GNUC__) && !defined(KX_PLAIN_CORE)
// With the compilers that can jump to a label held in a table, every opcode's
// code ends with its own fetch and jump to the next one, rather than all
// sharing one jump: the processor's branch predictor then learns which opcode
// tends to follow which, the dearest part of an interpreter's loop.
template <int STOPS, bool MARKS>
Stretch stretch_loop(int64_t quiet, int stop_address, int other_stop_address)
{
    Core c = core_load();
    const auto stops_at = [stop_address, other_stop_address](int pc) {
        return pc == stop_address || (STOPS > 1 && pc == other_stop_address);
    };
    const int64_t start = c.cycles;
    c.end = start + quiet;
    int64_t instructions = 0;
    bool invalid = false;
    CodePage code_page;
    const uint8_t* code = nullptr;
    uint16_t pc = 0;
    uint16_t next = 0;
    const auto operand = [&code](int i) { return static_cast<int>(code[1 + i]); };

    // clang-format off
#define KX_LABEL(h, l) &&opcode_##h##l,
#define KX_LABEL_ROW(h) \
    KX_LABEL(h, 0) KX_LABEL(h, 1) KX_LABEL(h, 2) KX_LABEL(h, 3) KX_LABEL(h, 4) KX_LABEL(h, 5) \
    KX_LABEL(h, 6) KX_LABEL(h, 7) KX_LABEL(h, 8) KX_LABEL(h, 9) KX_LABEL(h, A) KX_LABEL(h, B) \
    KX_LABEL(h, C) KX_LABEL(h, D) KX_LABEL(h, E) KX_LABEL(h, F)
    static const void* const LABELS[256] = {
        KX_LABEL_ROW(0) KX_LABEL_ROW(1) KX_LABEL_ROW(2) KX_LABEL_ROW(3)
        KX_LABEL_ROW(4) KX_LABEL_ROW(5) KX_LABEL_ROW(6) KX_LABEL_ROW(7)
        KX_LABEL_ROW(8) KX_LABEL_ROW(9) KX_LABEL_ROW(A) KX_LABEL_ROW(B)
        KX_LABEL_ROW(C) KX_LABEL_ROW(D) KX_LABEL_ROW(E) KX_LABEL_ROW(F)
    };
    // clang-format on

    const auto page_holds_stop = [stop_address, other_stop_address](int page) {
        return STOPS > 0 && (page == stop_address >> PAGE_SHIFT ||
                             (STOPS > 1 && page == other_stop_address >> PAGE_SHIFT));
    };

    // Fetches the instruction at c.r.pc and jumps to its opcode's code; an
    // instruction whose bytes are not plain loads is run through the bus here.
    // The stop addresses are looked at here, and only in their own pages: a
    // test after every instruction would cost each of them a comparison or two
    // (with two stops, a quarter of the loop's speed). CHECK_STOP is false for
    // the stretch's first instruction, which may sit at a stop.
#define KX_DISPATCH(CHECK_STOP)                                                                    \
    do {                                                                                           \
        for (;;) {                                                                                 \
            pc = c.r.pc;                                                                           \
            if (pc >> PAGE_SHIFT != code_page.number) {                                            \
                code_page.number = pc >> PAGE_SHIFT;                                               \
                code_page.bytes = memory_pages.read[code_page.number];                             \
                code_page.exec_marked = MARKS && break_marks.page_exec[code_page.number];          \
                code_page.holds_stop = page_holds_stop(code_page.number);                          \
            }                                                                                      \
            if (CHECK_STOP && STOPS > 0 && code_page.holds_stop && stops_at(pc)) goto done;        \
            if (MARKS && code_page.exec_marked && break_marks.exec_bytes[pc] != 0 &&               \
                break_marks_stop_before(pc))                                                       \
                goto done;                                                                         \
            if (code_page.bytes != nullptr && (pc & (MAP_PAGE_SIZE - 1)) <= MAP_PAGE_SIZE - 3)     \
                [[likely]]                                                                         \
                break;                                                                             \
            const Stepped stepped = step_through_bus(c);                                           \
            c = stepped.c;                                                                         \
            if (stepped.cycles < 0) {                                                              \
                invalid = true;                                                                    \
                goto done;                                                                         \
            }                                                                                      \
            c.cycles += stepped.cycles;                                                            \
            ++instructions;                                                                        \
            if (STOPS > 0 && stops_at(c.r.pc)) goto done;                                          \
            if (c.cycles >= c.end) goto done;                                                      \
        }                                                                                          \
        code = code_page.bytes + (pc & (MAP_PAGE_SIZE - 1));                                       \
        next = static_cast<uint16_t>(pc + 1);                                                      \
        goto* LABELS[code[0]];                                                                     \
    } while (false)

    // clang-format off
// An invalid opcode moves pc past itself and ends the stretch, uncounted.
#define KX_THREADED(h, l) \
    opcode_##h##l: \
    if constexpr (OPCODE_TABLE[0x##h##l].cycles == 0) { \
        c.r.pc = next; \
        invalid = true; \
        goto done; \
    } \
    c.r.pc = execute<0x##h##l>(c, next, operand); \
    c.cycles += OPCODE_TABLE[0x##h##l].cycles; \
    ++instructions; \
    if (c.cycles >= c.end) goto done; \
    KX_DISPATCH(true);
#define KX_THREADED_ROW(h) \
    KX_THREADED(h, 0) KX_THREADED(h, 1) KX_THREADED(h, 2) KX_THREADED(h, 3) \
    KX_THREADED(h, 4) KX_THREADED(h, 5) KX_THREADED(h, 6) KX_THREADED(h, 7) \
    KX_THREADED(h, 8) KX_THREADED(h, 9) KX_THREADED(h, A) KX_THREADED(h, B) \
    KX_THREADED(h, C) KX_THREADED(h, D) KX_THREADED(h, E) KX_THREADED(h, F)

    KX_DISPATCH(false);
    KX_THREADED_ROW(0) KX_THREADED_ROW(1) KX_THREADED_ROW(2) KX_THREADED_ROW(3)
    KX_THREADED_ROW(4) KX_THREADED_ROW(5) KX_THREADED_ROW(6) KX_THREADED_ROW(7)
    KX_THREADED_ROW(8) KX_THREADED_ROW(9) KX_THREADED_ROW(A) KX_THREADED_ROW(B)
    KX_THREADED_ROW(C) KX_THREADED_ROW(D) KX_THREADED_ROW(E) KX_THREADED_ROW(F)
    // clang-format on

#undef KX_THREADED_ROW
#undef KX_THREADED
#undef KX_DISPATCH
#undef KX_LABEL_ROW
#undef KX_LABEL

                    done : core_store(c);
    return Stretch{c.cycles - start, instructions, invalid};
}
#else
template <int STOPS, bool MARKS>
Stretch stretch_loop(int64_t quiet, int stop_address, int other_stop_address)
{
    Core c = core_load();
    const auto stops_at = [stop_address, other_stop_address](int pc) {
        return pc == stop_address || (STOPS > 1 && pc == other_stop_address);
    };
    const int64_t start = c.cycles;
    c.end = start + quiet;
    int64_t instructions = 0;
    bool invalid = false;
    CodePage code_page;
    do {
        if constexpr (MARKS) {
            if (break_marks.page_exec[c.r.pc >> PAGE_SHIFT] && break_marks_stop_before(c.r.pc))
                break;
        }
        const int n = step(c, code_page);
        if (n < 0) [[unlikely]] {
            invalid = true;
            break;
        }
        c.cycles += n;
        ++instructions;
        if (STOPS > 0 && stops_at(c.r.pc)) break;
    } while (c.cycles < c.end);
    core_store(c);
    return Stretch{c.cycles - start, instructions, invalid};
}
#endif

} // namespace

// The debugger's execution marks are looked at only in a loop of their own, so
// that a run without them pays nothing for them.
Stretch run_stretch(int64_t quiet)
{
    if (break_marks.armed) return stretch_loop<0, true>(quiet, -1, -1);
    return stretch_loop<0, false>(quiet, -1, -1);
}

Stretch run_stretch_until(int64_t quiet, int stop_address, int other_stop_address)
{
    if (break_marks.armed) {
        if (other_stop_address < 0) return stretch_loop<1, true>(quiet, stop_address, -1);
        return stretch_loop<2, true>(quiet, stop_address, other_stop_address);
    }
    if (other_stop_address < 0) return stretch_loop<1, false>(quiet, stop_address, -1);
    return stretch_loop<2, false>(quiet, stop_address, other_stop_address);
}

int cpu_step()
{
    Core c = core_load();
    CodePage code_page;
    const int cycles = step(c, code_page);
    core_store(c);
    return cycles;
}
