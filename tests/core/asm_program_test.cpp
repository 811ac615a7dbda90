/*
 * Assembles small source texts and compares the bytes, errors and symbols that come out. Most
 * tests are tables of programs handed to one helper, which demands an empty error text and the
 * exact bytes from the lowest address to the highest. Long branches are read at a given address
 * instead, so that filler need not be listed. Many programs use a symbol before its definition,
 * which makes instruction sizes and addresses depend on each other until the passes agree.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "asm_test_util.h"

namespace {

struct ProgramCase {
    const char* name;
    const char* source;
    // An address inside the span that nothing filled, such as one reserved by RMB, is listed as
    // -1.
    std::vector<int> bytes; // everything assembled, lowest address first
};

// The count is separate because the array arrives as a pointer; it also lets a caller hold back
// cases at the end. The same defines go to each program.
void expect_programs(const ProgramCase* cases, size_t count, const AsmDefines& defines = {})
{
    for (size_t i = 0; i < count; i++) {
        AsmResult result = assemble_text(cases[i].source, defines);
        EXPECT_EQ(asm_errors(result), "") << cases[i].name;
        EXPECT_EQ(asm_all_bytes(result), cases[i].bytes) << cases[i].name;
    }
}

TEST(AsmProgram, DirectOrExtendedByWhatIsKnownWhenTheLineIsRead)
{
    // The last case shows why a forward reference stays extended: LDAA then takes three bytes, so
    // DATA lands at 3 and the operand is $0003. A direct form would take two bytes and move DATA
    // itself to 2.
    const ProgramCase cases[] = {
        {"known below $100", "ZP EQU $40\n ORG $C000\n LDAA ZP\n", {0x96, 0x40}},
        {"known at $100", " ORG $C000\n LDAA $100\n", {0xB6, 0x01, 0x00}},
        {"forward stays extended", " ORG $C000\n LDAA ZP\nZP EQU $40\n", {0xB6, 0x00, 0x40}},
        {"equate of a later symbol",
         "A EQU B\n ORG $C000\n LDAA A\nB EQU $40\n",
         {0xB6, 0x00, 0x40}},
        {"forced direct", " ORG $C000\n LDAA <ZP\nZP EQU $40\n", {0x96, 0x40}},
        {"forced extended", " ORG $C000\n STAA >$0040\n", {0xB7, 0x00, 0x40}},
        {"JSR has a direct form", " ORG $C000\n JSR $80\n", {0x9D, 0x80}},
        {"JMP has none", " ORG $C000\n JMP $80\n", {0x7E, 0x00, 0x80}},
        {"16-bit operand", "W EQU $20\n ORG $C000\n LDX W\n STD W+2\n", {0xDE, 0x20, 0xDD, 0x22}},
        // A forward label below $100 whose own address depends on the choice.
        {"forward label in page 0", " LDAA DATA\nDATA FCB 7\n", {0xB6, 0x00, 0x03, 0x07}},
    };
    expect_programs(cases, std::size(cases));
}

TEST(AsmProgram, ForwardReferencesSettleOverThePasses)
{
    // In the first program LDX fills $C000-$C002 and BRA $C003-$C004, so MSG is $C005 and SKIP is
    // $C008, 3 past the end of the branch. In the second, END stands in the label column and is a
    // symbol, not the directive: three FCB bytes put it at $C003, hence C=3, B=6 and A=7.
    const ProgramCase cases[] = {
        {"word and branch forward",
         " ORG $C000\n LDX #MSG\n BRA SKIP\nMSG FCC \"HI\",0\nSKIP RTS\n",
         {0xCE, 0xC0, 0x05, 0x20, 0x03, 'H', 'I', 0x00, 0x39}},
        {"chain of EQUs defined backwards",
         "A EQU B+1\nB EQU C*2\nC EQU END-$C000\n ORG $C000\n FCB A,B,C\nEND\n",
         {0x07, 0x06, 0x03}},
        {"ORG from a later symbol", " ORG BASE\n NOP\nBASE EQU $2000\n", {0x01}},
        {"SET is redefinable and read in order",
         "N SET 1\n ORG $100\n FCB N\nN SET N+1\n FCB N\n",
         {0x01, 0x02}},
        {"branches at both ends of the range",
         " ORG $1000\nBACK FILL 0,126\n BRA BACK\n BRA AHEAD\n FILL 1,127\nAHEAD NOP\n",
         [] {
             // BRA BACK sits at $107E and counts from $1080, so BACK at $1000 is -128, or $80. BRA
             // AHEAD counts from $1082 and AHEAD is $1101, which is +127, or $7F. One more fill
             // byte on either side would put a target out of reach.
             std::vector<int> b(126, 0x00);
             b.insert(b.end(), {0x20, 0x80, 0x20, 0x7F});
             b.insert(b.end(), 127, 0x01);
             b.push_back(0x01);
             return b;
         }()},
        {"branch across $FFFF", " ORG $FFFE\n BRA $0010\n", {}},
    };
    // The last case has an empty byte list, so it is kept out of the loop and read by address
    // below. Its BRA ends at $FFFF, the count starts at $0000 and the offset to $0010 is $10.
    expect_programs(cases, std::size(cases) - 1);
    AsmResult wrap = assemble_text(cases[std::size(cases) - 1].source);
    EXPECT_EQ(asm_errors(wrap), "");
    EXPECT_EQ(asm_bytes(wrap, 0xFFFE, 2), (std::vector<int>{0x20, 0x10}));
}

// Long branches take the short form when it reaches, else the inverse branch over
// a JMP (JMP or JSR alone for LBRA and LBSR); the choice settles over the passes.
TEST(AsmProgram, LongBranchesAreShortWhenTheyReach)
{
    struct LongCase {
        const char* name;
        const char* source;
        int address;
        std::vector<int> bytes; // what the first long branch assembled, at address
    };
    // One byte too far: a short LBNE would end at $1002 with T at $1082, which is +128. The long
    // form takes five bytes, BEQ over a JMP, and so T itself moves to $1005+128 = $1085, the
    // address in the JMP.
    const LongCase cases[] = {
        {"backward, short", " ORG $1000\nL NOP\n LBEQ L\n", 0x1001, {0x27, 0xFD}},
        {"forward, short", " ORG $1000\n LBNE T\n FILL 0,127\nT NOP\n", 0x1000, {0x26, 0x7F}},
        {"forward, one byte too far",
         " ORG $1000\n LBNE T\n FILL 0,128\nT NOP\n",
         0x1000,
         {0x27, 0x03, 0x7E, 0x10, 0x85}},
        {"backward, too far",
         " ORG $1000\nL FILL 0,127\n LBCS L\n",
         0x107F,
         {0x24, 0x03, 0x7E, 0x10, 0x00}},
        {"every condition inverts",
         " ORG $1000\n LBHI $2000\n",
         0x1000,
         {0x23, 0x03, 0x7E, 0x20, 0x00}},
        {"alias", " ORG $1000\n LBLO $2000\n", 0x1000, {0x24, 0x03, 0x7E, 0x20, 0x00}},
        {"LBLE", " ORG $1000\n LBLE $2000\n", 0x1000, {0x2E, 0x03, 0x7E, 0x20, 0x00}},
        {"LBRA far is a JMP", " ORG $1000\n LBRA $2000\n", 0x1000, {0x7E, 0x20, 0x00}},
        {"LBRA near is a BRA", " ORG $1000\n LBRA *\n", 0x1000, {0x20, 0xFE}},
        {"LBSR far is a JSR", " ORG $1000\n LBSR $2000\n", 0x1000, {0xBD, 0x20, 0x00}},
        {"LBSR near is a BSR", " ORG $1000\n LBSR S\nS RTS\n", 0x1000, {0x8D, 0x00}},
        // The forward LBEQ goes long, which pushes the backward LBRA out of reach.
        {"growth reaches the branches after it",
         " ORG $1000\nTOP NOP\n LBEQ FAR\n FILL 0,123\n LBRA TOP\n FILL 0,200\nFAR NOP\n",
         0x1001 + 5 + 123,
         {0x7E, 0x10, 0x00}},
        // The first branch reaches only while the second is short.
        {"growth reaches the branches before it",
         " ORG $1000\n LBEQ T\n LBEQ FAR\n FILL 0,123\nT NOP\n FILL 0,200\nFAR NOP\n",
         0x1000,
         {0x26, 0x03, 0x7E, 0x10, 0x85}},
    };
    // In the last case T is at first 125 bytes past the first branch. Once LBEQ FAR grows from two
    // bytes to five the distance is 128, so the first branch must grow too and T ends at $1085.
    for (const LongCase& c : cases) {
        AsmResult result = assemble_text(c.source);
        EXPECT_EQ(asm_errors(result), "") << c.name;
        EXPECT_EQ(asm_bytes(result, c.address, static_cast<int>(c.bytes.size())), c.bytes)
            << c.name;
    }
}

TEST(AsmProgram, DataDirectives)
{
    // With no ORG these programs start at address 0, so labels have small values: LAB follows six
    // bytes of FDB and is 6. A single quoted character can take part in arithmetic, as 'e'+1
    // giving 'f', while a longer quoted text gives one byte per character.
    const ProgramCase cases[] = {
        {"FCC strings and bytes", " FCC \"OK\",13,0\n", {'O', 'K', 13, 0}},
        {"FCB strings both quotes", " FCB \"AB\",0,'cd','e'+1\n", {'A', 'B', 0, 'c', 'd', 'f'}},
        {"quotes keep ; and ,", " FCC \"a;b,c\" ; comment\n", {'a', ';', 'b', ',', 'c'}},
        {"negative bytes", " FCB -1,-128,255\n", {0xFF, 0x80, 0xFF}},
        {"FDB big-endian", " FDB $1234,-1,LAB\nLAB\n", {0x12, 0x34, 0xFF, 0xFF, 0x00, 0x06}},
        {"RMB leaves a hole", " FCB 1\n RMB 2\n FCB 2\n", {0x01, -1, -1, 0x02}},
        {"FILL", " FILL $EA,3\n", {0xEA, 0xEA, 0xEA}},
        {"label alone and with colon", "A:\nB FCB A,B\n  C: FCB C\n", {0, 0, 2}},
        {"comments", "* whole line\n; also\n   * indented\n NOP ; trailing\n", {0x01}},
        {"END stops reading", " NOP\n END\n NOP\n", {0x01}},
        {"listing controls ignored", " NAM PROG\n OPT L\n NOP\n", {0x01}},
    };
    expect_programs(cases, std::size(cases));
}

TEST(AsmProgram, ConditionalAssembly)
{
    const ProgramCase cases[] = {
        {"IF true", " IF 2>1\n FCB 1\n ELSE\n FCB 2\n ENDIF\n", {1}},
        {"IF false", " IF 2<1\n FCB 1\n ELSE\n FCB 2\n ENDIF\n", {2}},
        {"nested inside a false branch",
         " IF 0\n IF 1\n FCB 1\n ELSE\n FCB 2\n ENDIF\n ELSE\n FCB 3\n ENDIF\n",
         {3}},
        {"false branch is not checked", " IF 0\n BOGUS $$$\n ERROR \"no\"\n ENDIF\n FCB 4\n", {4}},
        {"on a -D symbol", " IF DEBUG\n FCB 5\n ENDIF\n IF LEVEL==6\n FCB LEVEL\n ENDIF\n", {5, 6}},
        {"IFDEF and IFNDEF",
         " IFDEF DEBUG\n FCB 1\n ENDIF\n IFNDEF NOPE\n FCB 2\n ENDIF\n",
         {1, 2}},
        {"IF on a forward symbol", " IF LATER==3\n FCB 9\n ENDIF\nLATER EQU 3\n", {9}},
    };
    // A define's value is text evaluated as an expression: LEVEL is "2*3", and the case that
    // compares it with 6 assembles its byte.
    expect_programs(cases, std::size(cases), {{"DEBUG", "1"}, {"LEVEL", "2*3"}});
}

TEST(AsmProgram, AssertPassesOrFailsWithItsText)
{
    struct AssertCase {
        const char* source;
        const char* errors;
    };
    // TOP is defined after the ASSERT that tests it, so the check has to use the settled value:
    // two bytes from $C000 make it $C002, above the limit. The message is expected once, however
    // many passes read the line.
    const AssertCase cases[] = {
        {" ORG $C000\n NOP\n ASSERT *==$C001\n", ""},
        {" ASSERT TOP<=$C000,\"too big\"\n ORG $C000\n FCB 1,2\nTOP\n", "<text>:1: too big\n"},
        {" ASSERT 1==2\n", "<text>:1: assertion failed\n"},
        {" ASSERT 0,'pinned routine moved'\n", "<text>:1: pinned routine moved\n"},
        {" ERROR \"stop here\"\n", "<text>:1: stop here\n"},
    };
    for (const AssertCase& c : cases)
        EXPECT_EQ(asm_errors(assemble_text(c.source)), c.errors) << c.source;
}

TEST(AsmProgram, SymbolsIncludeLabelsEquatesAndDefines)
{
    AsmResult result = assemble_text(" ORG $C000\nSTART NOP\nV EQU -2\n", {{"FLAG", "1"}});
    ASSERT_TRUE(result.ok()) << asm_errors(result);
    EXPECT_EQ(result.symbols,
              (std::map<std::string, long long>{{"FLAG", 1}, {"START", 0xC000}, {"V", -2}}));
    // The symbol table keeps V as -2, but the listing shows its low 16 bits, $FFFE. Equates and
    // defines are marked EQU and appear in constants; the label START does not.
    EXPECT_EQ(format_symbols(result), "FLAG = $0001 EQU\nSTART = $C000\nV = $FFFE EQU\n");
    EXPECT_EQ(result.constants, (std::set<std::string>{"FLAG", "V"}));
}

} // namespace
