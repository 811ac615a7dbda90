// Break conditions and symbols: the small expression form, the symbol files of
// kestrelix-asm, the firmware's own labels and the address boxes that take them.
#include <gtest/gtest.h>

#include "cpu_test_machine.h"
#include "debugger/condition.h"
#include "debugger/debug_views.h"
#include "debugger/symbols.h"

namespace {

// The symbol table outlives a single test, so it is emptied on both sides of each one. CURSOR is
// the one label every test here starts with.
class Conditions : public CleanMachine {
  protected:
    void SetUp() override
    {
        CleanMachine::SetUp();
        symbols_reset_state();
        add_symbol_text("CURSOR = $00FC\n");
    }
    void TearDown() override
    {
        symbols_reset_state();
        CleanMachine::TearDown();
    }
};

TEST_F(Conditions, CompareRegistersFlagsAndMemory)
{
    // The values fill A, B, X, S, PC and CC in that order. D is read as A and B joined, 41 and 02
    // giving $4102, and CC_Z | CC_I is the $14 that the CC case expects.
    cpu = Cpu6800{0x41, 0x02, 0x2100, 0x01FF, 0xC000, CC_Z | CC_I};
    memory.ram[0x00FC] = 0x03;
    const struct {
        const char* text;
        bool holds;
    } cases[] = {
        {"A=$41", true},       {"a == 65", true},    {"A<>$41", false},    {"X>$2000", true},
        {"X <= $2000", false}, {"[$00FC]<>0", true}, {"[00FC] = 3", true}, {"[CURSOR]>=4", false},
        {"D=$4102", true},     {"Z=1", true},        {"C=1", false},       {"PC=0xC000", true},
        {"S != $01FF", false}, {"CC=$14", true},     {"B<3", true},        {"", true},
    };
    for (const auto& c : cases) {
        Condition condition;
        std::string error;
        ASSERT_TRUE(parse_condition(c.text, condition, error, symbol_address)) << c.text << error;
        EXPECT_EQ(condition_holds(condition), c.holds) << c.text;
    }
}

TEST_F(Conditions, TextsThatAreNoConditionSayWhy)
{
    // Each text has one defect: no comparison, an unknown register, a bad hex digit, no value, no
    // left side, an undefined label, an address over 16 bits, or an operator spelled backwards.
    const char* const cases[] = {
        "A", "Q=1", "A=$4G", "A=", "=5", "[NOWHERE]=1", "[$12345]=1", "A=<5"};
    for (const char* text : cases) {
        Condition condition;
        std::string error;
        EXPECT_FALSE(parse_condition(text, condition, error, symbol_address)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST_F(Conditions, SymbolFilesAndAddressBoxes)
{
    // Only the BEEF and START lines count; the other two are skipped without spoiling the rest.
    EXPECT_EQ(add_symbol_text("BEEF = $1234\nSTART = $C000\nnot a symbol\nX = 12\n"), 2);
    EXPECT_EQ(symbol_address("start"), 0xC000);
    EXPECT_STREQ(symbol_name(0xC000), "START");
    EXPECT_EQ(symbol_name(0xC001), nullptr);
    // Text that reads as hexadecimal wins over a label of the same name, so BEEF is 0xBEEF and
    // only the leading dot reaches the label's 0x1234. A label must match in full: START does not
    // answer for a longer name.
    const struct {
        const char* text;
        long value;
    } cases[] = {
        {"BEEF", 0xBEEF},
        {".BEEF", 0x1234},
        {"start", 0xC000},
        {"c000", 0xC000},
        {"  12 ", 0x12},
        {"-1", -1},
        {"12G4", 0x12},
        {"NOPE", ADDRESS_UNKNOWN_LABEL},
        {".C000", ADDRESS_UNKNOWN_LABEL},
        {"START_OF_A_VERY_LONG", ADDRESS_UNKNOWN_LABEL},
    };
    for (const auto& c : cases)
        EXPECT_EQ(address_box_value(c.text), c.value) << c.text;
}

TEST_F(Conditions, TheFirmwareLabelsItsRoutines)
{
    // The argument selects the set of labels, so the same table is loaded twice with different
    // values.
    load_firmware_symbols(1);
    EXPECT_EQ(symbol_address("INCH_WAIT"), 0xC9CD);
    EXPECT_EQ(symbol_address("INCH_READ"), 0xC9C8);
    load_firmware_symbols(0);
    EXPECT_GE(symbol_address("OUTCH"), 0xF800);
}

} // namespace

namespace {

TEST_F(Conditions, ListingsShowLabelsOfTargetsAndOfTheLineItself)
{
    // The branch at 1003 has offset FE, which is -2 from 1005, so it targets itself. LOOP
    // therefore appears both as operand and as the line's own label.
    add_symbol_text("START = $1000\nPRINT = $1100\nLOOP = $1003\n");
    // 1000 JSR PRINT; 1003 BNE LOOP; 1005 LDAA $1100 (data: stays a number)
    poke(0x1000, {0xBD, 0x11, 0x00, 0x26, 0xFE, 0xB6, 0x11, 0x00});
    int next;
    EXPECT_EQ(listing_line(0x1000, next), "1000 BD1100    JSR   PRINT     START:");
    EXPECT_EQ(listing_line(0x1003, next), "1003 26FE      BNE   LOOP      LOOP:");
    EXPECT_EQ(listing_line(0x1005, next), "1005 B61100    LDAA  $1100    ");
    // With the table empty the same bytes must list with plain numbers, which shows that labels
    // are looked up while listing and not kept with the line.
    symbols_reset_state();
    EXPECT_EQ(listing_line(0x1000, next), "1000 BD1100    JSR   $1100    ");
}

} // namespace

namespace {

// Listings name places with labels only: a constant made with EQU (a count that
// happens to equal an address) names nothing there, though the boxes take its
// name; the I/O registers, constants that are places, still name theirs. And the
// user's file wins over the firmware's for the same address.
TEST_F(Conditions, ConstantsNameNoAddressAndTheUsersLabelsWin)
{
    symbols_reset_state();
    add_symbol_text("SCREEN_CELLS = $0400 EQU\nKEYDATA = $8006 EQU\nINCH = $C9E0\n");
    EXPECT_EQ(symbol_address("SCREEN_CELLS"), 0x0400);
    EXPECT_EQ(symbol_name(0x0400), nullptr);
    EXPECT_STREQ(symbol_name(0x8006), "KEYDATA");
    EXPECT_STREQ(symbol_name(0xC9E0), "INCH");
    add_symbol_text("START = $0400\nMYINCH = $C9E0\n", true);
    EXPECT_STREQ(symbol_name(0x0400), "START");
    EXPECT_STREQ(symbol_name(0xC9E0), "MYINCH");
    EXPECT_EQ(symbol_address("INCH"), 0xC9E0);
    // The firmware's own files mark their constants.
    load_firmware_symbols(1);
    if (symbol_address("SCREEN_CELLS") >= 0) {
        const int cells = symbol_address("SCREEN_CELLS");
        const char* shown = symbol_name(cells);
        EXPECT_TRUE(shown == nullptr || std::string(shown) != "SCREEN_CELLS");
    }
}

} // namespace
