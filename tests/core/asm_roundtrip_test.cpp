/*
 * Checks the assembler against the opcode table and the disassembler, and then against a fixed
 * list of alternative spellings. The first test builds a source line from each valid table entry,
 * assembles it at $1000, copies the bytes into the emulated memory at that address and
 * disassembles them there. That memory is global, so the test resets the machine before it starts
 * and again after the last opcode. The spelling test only assembles and needs no machine.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "asm_test_util.h"
#include "cpu/opcode_table.h"
#include "debugger/disassembler.h"
#include "machine/memory.h"
#include "tests/core/clean_machine.h"

namespace {

// Every valid opcode, written as its mnemonic with an operand of its mode,
// assembles to exactly that opcode and disassembles back to the same bytes and
// mnemonic.
TEST(AsmRoundTrip, EveryValidOpcodeAssemblesAndDisassembles)
{
    start_clean_machine();
    for (int opcode = 0; opcode < 256; opcode++) {
        const OpcodeInfo& info = OPCODE_TABLE[opcode];
        if (info.mode == MODE_INVALID) continue;
        std::string operand;
        std::vector<int> expected = {opcode};
        switch (info.mode) {
        case MODE_RELATIVE:
            // The branch stands at $1000 and is two bytes long, so its offset counts from $1002:
            // $1010 - $1002 = $0E.
            operand = "$1010";
            expected.push_back(0x0E);
            break;
        case MODE_IMMEDIATE8:
            operand = "#$12";
            expected.push_back(0x12);
            break;
        case MODE_IMMEDIATE16:
            operand = "#$1234";
            expected.insert(expected.end(), {0x12, 0x34});
            break;
        case MODE_DIRECT:
            operand = "$12";
            expected.push_back(0x12);
            break;
        case MODE_INDEXED:
            operand = "$12,X";
            expected.push_back(0x12);
            break;
        // Where the opcode $20 lower is a direct one, as $96 is for $B6, the operand set here is
        // replaced after the switch by one below $100, to prove that '>' keeps the extended form.
        case MODE_EXTENDED:
            operand = "$1234";
            expected.insert(expected.end(), {0x12, 0x34});
            break;
        // The remaining modes take no operand, so the opcode alone is expected.
        default: break;
        }
        // Extended of an address below $100 must be forced; '>' does it.
        if (info.mode == MODE_EXTENDED && OPCODE_TABLE[opcode - 0x20].mode == MODE_DIRECT)
            operand = ">$0012", expected = {opcode, 0x00, 0x12};
        std::string source =
            "        ORG $1000\n        " + std::string(info.mnemonic) + " " + operand + "\n";
        AsmResult result = assemble_text(source);
        // A failed assembly ends the test here, since the steps below would only compare leftovers
        // in memory.
        ASSERT_TRUE(result.ok()) << source << asm_errors(result);
        ASSERT_EQ(asm_all_bytes(result), expected) << source;

        for (size_t i = 0; i < expected.size(); i++)
            memory.ram[0x1000 + i] = expected[i];
        char line[31];
        int next = disassemble_line(line, 0x1000);
        // The disassembler returns the address after the instruction, which must agree with the
        // assembled length.
        EXPECT_EQ(next, 0x1000 + static_cast<int>(expected.size())) << source;
        std::string bytes;
        char digits[3];
        for (int byte : expected) {
            // The listing shows the bytes as lower-case hex with no blanks between them, so $B6
            // $12 $34 has to appear as b61234 from column 5.
            std::snprintf(digits, sizeof digits, "%02x", byte);
            bytes += digits;
        }
        EXPECT_EQ(std::string(line).substr(5, bytes.size()), bytes) << source;
        // The mnemonic field is four characters wide from column 15. Cutting at the first blank
        // handles three-letter names; with no blank, find returns npos and all four are kept.
        std::string mnemonic = std::string(line).substr(15, 4);
        EXPECT_EQ(mnemonic.substr(0, mnemonic.find(' ')), info.mnemonic) << source;
    }
    start_clean_machine();
}

struct SpellingCase {
    const char* source;
    std::vector<int> bytes;
};

TEST(AsmRoundTrip, AliasesAndCaseGiveTheMotorolaOpcodes)
{
    // The names without an accumulator letter, such as LDA and CMP, mean accumulator A. A branch
    // to * goes back over its own two bytes, hence $FE, and an indexed operand with nothing before
    // the comma has offset 0.
    const SpellingCase cases[] = {
        {" LDA #1", {0x86, 0x01}}, {" STA $1234", {0xB7, 0x12, 0x34}},
        {" ADD #1", {0x8B, 0x01}}, {" SUB #1", {0x80, 0x01}},
        {" CMP #1", {0x81, 0x01}}, {" AND #1", {0x84, 0x01}},
        {" BIT #1", {0x85, 0x01}}, {" EOR #1", {0x88, 0x01}},
        {" ORA #1", {0x8A, 0x01}}, {" ADC #1", {0x89, 0x01}},
        {" SBC #1", {0x82, 0x01}}, {" BHS *", {0x24, 0xFE}},
        {" BLO *", {0x25, 0xFE}},  {" LSL 0,X", {0x68, 0x00}},
        {" LSLA", {0x48}},         {" LSLB", {0x58}},
        {" LSLD", {0x05}},         {" ldaa #$41", {0x86, 0x41}},
        {" Ldx ,x", {0xEE, 0x00}}, {" staa 3,X", {0xA7, 0x03}},
    };
    for (const SpellingCase& c : cases) {
        AsmResult result = assemble_text(std::string(" ORG $2000\n") + c.source + "\n");
        ASSERT_TRUE(result.ok()) << c.source << "\n" << asm_errors(result);
        EXPECT_EQ(asm_all_bytes(result), c.bytes) << c.source;
    }
}

} // namespace
