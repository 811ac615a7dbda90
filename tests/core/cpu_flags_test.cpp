// Instruction results and condition codes: one row per case, starting from the
// given registers, running the code in RAM and comparing every register.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "cpu_test_machine.h"

namespace {

using namespace cc_bits;

// Checks instructions of the processor core against tables of expected results. Each row of the
// first table becomes a test of its own: its code goes to 0x0400, the registers are loaded from
// the row with S at 0x7000, cpu_step runs until pc passes the last byte, and all six registers are
// compared. The branch table runs inside a single test instead, which sets pc and cc again for
// each row, and a last test covers negative offsets. All of them work on the shared cpu and memory
// records, which CleanMachine resets around each test.
struct Registers {
    uint8_t a, b;
    uint16_t x;
    uint8_t cc;
};

struct FlagCase {
    // Also the source of the test's name, in which everything but letters and digits becomes an
    // underscore. Names must still differ after that, because googletest refuses duplicates within
    // a suite.
    const char* name;
    std::vector<int> code; // run until pc passes its end
    // S and pc have no column: the test starts S at 0x7000 and expects it there again, and expects
    // pc just past the code. A row therefore cannot hold code that leaves S changed or jumps away.
    Registers before, after;
};

// Bits 6 and 7 are set in most starting cc values: no flag instruction may touch them.
const FlagCase FLAG_CASES[] = {
    {"ADDA overflow and half carry",
     {0x8B, 0x01},
     {0x7F, 0, 0, 0xC0},
     {0x80, 0, 0, 0xC0 | H | N | V}},
    {"ADDA carry out", {0x8B, 0x01}, {0xFF, 0, 0, 0}, {0x00, 0, 0, H | Z | C}},
    {"ADDB negative operands overflow", {0xCB, 0x80}, {0, 0x80, 0, 0}, {0, 0x00, 0, Z | V | C}},
    {"ADCA adds the carry", {0x89, 0x0F}, {0x00, 0, 0, C}, {0x10, 0, 0, H}},
    {"ABA half carry", {0x1B}, {0x08, 0x08, 0, 0}, {0x10, 0x08, 0, H}},
    {"SUBA borrow keeps H", {0x80, 0x01}, {0x00, 0, 0, H}, {0xFF, 0, 0, H | N | C}},
    {"SUBA overflow", {0x80, 0x01}, {0x80, 0, 0, 0}, {0x7F, 0, 0, V}},
    {"SBCA zero with borrow", {0x82, 0xFF}, {0x00, 0, 0, C}, {0x00, 0, 0, Z | C}},
    {"SBA", {0x10}, {0x05, 0x07, 0, 0}, {0xFE, 0x07, 0, N | C}},
    {"CMPA equal keeps A", {0x81, 0x42}, {0x42, 0, 0, N | C}, {0x42, 0, 0, Z}},
    {"CBA", {0x11}, {0x01, 0x02, 0, 0}, {0x01, 0x02, 0, N | C}},
    {"ANDA clears V", {0x84, 0x0F}, {0xF0, 0, 0, V | C}, {0x00, 0, 0, Z | C}},
    {"BITA keeps A", {0x85, 0x80}, {0xFF, 0, 0, V}, {0xFF, 0, 0, N}},
    {"EORA", {0x88, 0xFF}, {0x0F, 0, 0, 0}, {0xF0, 0, 0, N}},
    {"ORAB", {0xCA, 0x00}, {0, 0x00, 0, V}, {0, 0x00, 0, Z}},
    {"LDAA zero", {0x86, 0x00}, {0x55, 0, 0, N | V | C}, {0x00, 0, 0, Z | C}},
    {"NEGA 0x80", {0x40}, {0x80, 0, 0, 0}, {0x80, 0, 0, N | V | C}},
    {"NEGA zero", {0x40}, {0x00, 0, 0, C}, {0x00, 0, 0, Z}},
    {"NEGB one", {0x50}, {0, 0x01, 0, 0}, {0, 0xFF, 0, N | C}},
    {"COMA", {0x43}, {0xFF, 0, 0, V}, {0x00, 0, 0, Z | C}},
    {"LSRA to zero", {0x44}, {0x01, 0, 0, N}, {0x00, 0, 0, Z | V | C}},
    {"RORA carry in", {0x46}, {0x01, 0, 0, C}, {0x80, 0, 0, N | C}},
    {"ASRA keeps sign", {0x47}, {0x81, 0, 0, 0}, {0xC0, 0, 0, N | C}},
    {"ASRA to zero", {0x47}, {0x01, 0, 0, 0}, {0x00, 0, 0, Z | V | C}},
    {"ASLA out of bit 7", {0x48}, {0x80, 0, 0, 0}, {0x00, 0, 0, Z | V | C}},
    {"ASLB into bit 7", {0x58}, {0, 0x40, 0, C}, {0, 0x80, 0, N | V}},
    {"ROLA carry in", {0x49}, {0x00, 0, 0, C}, {0x01, 0, 0, 0}},
    {"DECA 0x80", {0x4A}, {0x80, 0, 0, C}, {0x7F, 0, 0, V | C}},
    {"DECB to zero", {0x5A}, {0, 0x01, 0, V}, {0, 0x00, 0, Z}},
    {"INCA 0x7F", {0x4C}, {0x7F, 0, 0, 0}, {0x80, 0, 0, N | V}},
    {"INCA 0xFF keeps C", {0x4C}, {0xFF, 0, 0, C}, {0x00, 0, 0, Z | C}},
    {"TSTA", {0x4D}, {0x80, 0, 0, V | C}, {0x80, 0, 0, N}},
    {"CLRB", {0x5F}, {0, 0x33, 0, N | V | C}, {0, 0x00, 0, Z}},
    {"ADDA then DAA", {0x8B, 0x28, 0x19}, {0x19, 0, 0, 0}, {0x47, 0, 0, H}},
    {"DAA 0x9A", {0x19}, {0x9A, 0, 0, 0}, {0x00, 0, 0, Z | V | C}},
    {"DAA never clears C", {0x19}, {0x12, 0, 0, C}, {0x72, 0, 0, V | C}},
    {"DAA both nibbles", {0x19}, {0xAB, 0, 0, 0}, {0x11, 0, 0, C | V}},
    {"TAB", {0x16}, {0x80, 0x00, 0, V}, {0x80, 0x80, 0, N}},
    {"TBA", {0x17}, {0x11, 0x00, 0, 0}, {0x00, 0x00, 0, Z}},
    {"LDX", {0xCE, 0x80, 0x00}, {0, 0, 0, V}, {0, 0, 0x8000, N}},
    {"LDD", {0xCC, 0x00, 0x00}, {1, 2, 0, 0}, {0, 0, 0, Z}},
    {"CPX signed overflow", {0x8C, 0x00, 0x01}, {0, 0, 0x8000, 0}, {0, 0, 0x8000, V}},
    {"CPX all 16 bits", {0x8C, 0x12, 0x35}, {0, 0, 0x1234, 0}, {0, 0, 0x1234, N | C}},
    {"ADDD overflow", {0xC3, 0x00, 0x01}, {0x7F, 0xFF, 0, 0}, {0x80, 0x00, 0, N | V}},
    {"ADDD carry", {0xC3, 0x00, 0x01}, {0xFF, 0xFF, 0, 0}, {0x00, 0x00, 0, Z | C}},
    {"SUBD borrow", {0x83, 0x00, 0x01}, {0x00, 0x00, 0, 0}, {0xFF, 0xFF, 0, N | C}},
    {"ASLD", {0x05}, {0x80, 0x01, 0, 0}, {0x00, 0x02, 0, V | C}},
    {"LSRD", {0x04}, {0x00, 0x01, 0, N}, {0x00, 0x00, 0, Z | V | C}},
    {"MUL sets C from bit 7 of B",
     {0x3D},
     {0x0F, 0x0F, 0, N | Z | V},
     {0x00, 0xE1, 0, N | Z | V | C}},
    {"MUL clears C", {0x3D}, {0x80, 0x02, 0, C}, {0x01, 0x00, 0, 0}},
    {"INX wraps to zero", {0x08}, {0, 0, 0xFFFF, N | C}, {0, 0, 0x0000, N | Z | C}},
    {"DEX", {0x09}, {0, 0, 0x0000, Z}, {0, 0, 0xFFFF, 0}},
    {"ABX unsigned B, wraps", {0x3A}, {0, 0xFF, 0xFF01, 0}, {0, 0xFF, 0x0000, 0}},
    {"TAP loads all eight bits", {0x06}, {0xFF, 0, 0, 0}, {0xFF, 0, 0, 0xFF}},
    {"TAP then TPA does not force bits 6 and 7",
     {0x06, 0x07},
     {0x00, 0, 0, 0xC0},
     {0x00, 0, 0, 0x00}},
    {"flag setters", {0x0B, 0x0D, 0x0F}, {0, 0, 0, 0}, {0, 0, 0, V | C | I}},
    {"flag clearers", {0x0A, 0x0C, 0x0E}, {0, 0, 0, 0xFF}, {0, 0, 0, 0xFF & ~(V | C | I)}},
    {"WAI changes nothing", {0x3E}, {1, 2, 3, 0xC5}, {1, 2, 3, 0xC5}},
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FlagCase. Without it a failing case would be shown as a dump of the struct's bytes.
void PrintTo(const FlagCase& c, std::ostream* os)
{
    *os << c.name;
}

// CleanMachine already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class Flags : public CleanMachine, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(Flags, ResultAndConditionCodes)
{
    const FlagCase& c = GetParam();
    for (size_t i = 0; i < c.code.size(); ++i)
        memory.ram[0x0400 + i] = c.code[i];
    cpu = Cpu6800{c.before.a, c.before.b, c.before.x, 0x7000, 0x0400, c.before.cc};
    // Ends by address rather than by a count of instructions, so a row may hold several: ADDA then
    // DAA is three bytes, and pc goes 0x0400, 0x0402, 0x0403 in two steps. An invalid opcode
    // returns a negative number and ends the test here.
    while (cpu.pc < 0x0400 + c.code.size())
        ASSERT_GT(cpu_step(), 0);
    // The loop also ends when pc overshoots, so comparing with the exact end address is what
    // catches an instruction that takes too many operand bytes.
    expect_registers(Cpu6800{c.after.a, c.after.b, c.after.x, 0x7000,
                             static_cast<uint16_t>(0x0400 + c.code.size()), c.after.cc});
}

INSTANTIATE_TEST_SUITE_P(Cases, Flags, ::testing::ValuesIn(FLAG_CASES), [](const auto& info) {
    std::string name;
    // The cast is needed because isalnum is undefined for the negative values a plain char can
    // hold.
    for (const char* p = info.param.name; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
});

struct BranchCase {
    int opcode;
    uint8_t cc;
    bool taken;
};

// Each condition once where it holds and once where it fails, plus the mixed
// signed cases where N and V disagree.
const BranchCase BRANCH_CASES[] = {
    {0x20, 0, true},     {0x21, 0xFF, false},      {0x22, 0, true},  {0x22, C, false},
    {0x22, Z, false},    {0x23, Z, true},          {0x23, C, true},  {0x23, 0, false},
    {0x24, 0, true},     {0x24, C, false},         {0x25, C, true},  {0x25, 0, false},
    {0x26, 0, true},     {0x26, Z, false},         {0x27, Z, true},  {0x27, 0, false},
    {0x28, 0, true},     {0x28, V, false},         {0x29, V, true},  {0x29, 0, false},
    {0x2A, 0, true},     {0x2A, N, false},         {0x2B, N, true},  {0x2B, 0, false},
    {0x2C, N | V, true}, {0x2C, N, false},         {0x2D, V, true},  {0x2D, 0, false},
    {0x2E, N | V, true}, {0x2E, N | V | Z, false}, {0x2E, N, false}, {0x2F, Z, true},
    {0x2F, N, true},     {0x2F, N | V, false},
};

class Branches : public CleanMachine {};

TEST_F(Branches, ConditionsAndTargets)
{
    for (const BranchCase& c : BRANCH_CASES) {
        // Without the int conversion cc would be streamed as a character, not as a number.
        SCOPED_TRACE(testing::Message() << std::hex << c.opcode << " cc " << int(c.cc));
        poke(0x0300, {c.opcode, 0x10});
        cpu.pc = 0x0300;
        cpu.cc = c.cc;
        // The cost is three cycles whether or not the branch is taken. EXPECT rather than ASSERT
        // lets the remaining rows run after a failure.
        EXPECT_EQ(cpu_step(), 3);
        // The offset counts from the following instruction, so a taken branch lands on 0x0300 + 2
        // + 0x10 = 0x0312.
        EXPECT_EQ(cpu.pc, c.taken ? 0x0312 : 0x0302);
        EXPECT_EQ(cpu.cc, c.cc);
    }
}

TEST_F(Branches, BackwardOffsetsAndSelfLoop)
{
    // 0xFE is -2, which leads from 0x0302 back to the opcode itself.
    poke(0x0300, {0x20, 0xFE}); // BRA to itself
    cpu.pc = 0x0300;
    cpu_step();
    EXPECT_EQ(cpu.pc, 0x0300);
    poke(0x0300, {0x20, 0x80}); // -128 from 0x0302
    // pc still stands at 0x0300 after the self loop, so the new bytes run without setting it
    // again.
    cpu_step();
    EXPECT_EQ(cpu.pc, 0x0282);
}

} // namespace
