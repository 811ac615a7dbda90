/*
 * Checks the text, the length and the memory reads of the single-line disassembler. Each test puts
 * instruction bytes into memory, lets disassemble_line fill a 31-byte buffer, and examines the
 * buffer together with the returned address of the next instruction. Because the disassembler
 * reads through the bus, the watch address and break flag reveal how far it looked. Those two are
 * global, so the fixture starts without a watch and the read test sets the flag back before each
 * instruction.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "cpu/opcode_table.h"
#include "debugger/disassembler.h"
#include "machine/firmware.h"
#include "machine/memory.h"
#include "tests/core/cpu_test_machine.h"

namespace {

// The 8K map answers C000-DFFF and F800-FFFF from its block, so instructions
// can sit in ROM too.
class Disassembler : public CleanMachine {
  protected:
    void SetUp() override
    {
        CleanMachine::SetUp();
        // The option has to be set first, because configure_machine builds the memory map from it.
        machine_configuration.basic_option = 0;
        configure_machine();
        set_watch_address(-1);
    }
};

// The next address is compared as returned, without wrapping, so it can exceed FFFF.
struct LineCase {
    int address;
    std::vector<int> bytes;
    const char* line;
    int next;
};

TEST_F(Disassembler, FormatsEveryModeInItsColumns)
{
    // Branch targets count from the following instruction and wrap at 16 bits. At 0010 an offset
    // of 80 gives 0012 - 80 = FF92, and at FFF0 an offset of 20 gives FFF2 + 20 = 0012.
    const LineCase cases[] = {
        {0xC000, {0x86, 0x41}, "c000 8641      LDAA  #$41     ", 0xC002},
        {0x1000, {0x20, 0xFE}, "1000 20fe      BRA   $1000    ", 0x1002},
        {0x1000, {0x20, 0x7F}, "1000 207f      BRA   $1081    ", 0x1002},
        {0x0010, {0x20, 0x80}, "0010 2080      BRA   $ff92    ", 0x0012},
        {0xFFF0, {0x26, 0x20}, "fff0 2620      BNE   $0012    ", 0xFFF2},
        {0x2000, {0x01}, "2000 01        NOP                ", 0x2001},
        {0x2000, {0xBD, 0xF8, 0x00}, "2000 bdf800    JSR   $f800    ", 0x2003},
        {0x2000, {0x96, 0x12}, "2000 9612      LDAA  /$12     ", 0x2002},
        {0x2000, {0xA6, 0x05}, "2000 a605      LDAA  $05,X    ", 0x2002},
        {0x2000, {0xCE, 0x12, 0x34}, "2000 ce1234    LDX   #$1234   ", 0x2003},
        {0xC000, {0x8D, 0x10}, "c000 8d10      BSR   $c012    ", 0xC002},
        {0x2000, {0x00}, "2000 00        ????               ", 0x2001},
        {0x2000, {0xCD, 0x55}, "2000 cd        ????               ", 0x2001},
        // The operand comes from FFFF and 0000; the result is not wrapped.
        {0xFFFE, {0xFC, 0xAB, 0xCD}, "fffe fcabcd    LDD   $abcd    ", 0x10001},
    };
    for (const LineCase& c : cases) {
        poke(c.address, c.bytes);
        char buffer[31];
        // The filler makes a column left unwritten, or a missing end mark, show up as an 'x' in
        // the comparison.
        std::memset(buffer, 'x', sizeof buffer);
        int next = disassemble_line(buffer, c.address);
        std::string line(c.line);
        line.resize(30, ' ');
        EXPECT_EQ(std::string(buffer), line) << std::hex << c.address;
        EXPECT_EQ(std::strlen(buffer), 30u);
        EXPECT_EQ(next, c.next) << std::hex << c.address;
    }
}

TEST_F(Disassembler, ExactlyTheInvalidOpcodesPrintQuestionMarks)
{
    int invalid = 0;
    for (int opcode = 0; opcode < 256; opcode++) {
        poke(0x3000, {opcode, 0x12, 0x34});
        char buffer[31];
        int next = disassemble_line(buffer, 0x3000);
        // The mnemonic starts at column 15, after the address, the bytes and their padding.
        bool question = std::string(buffer).substr(15, 4) == "????";
        EXPECT_EQ(question, !opcode_valid(opcode)) << std::hex << opcode;
        if (question) {
            invalid++;
            // An invalid opcode uses up one byte only. The 12 and 34 behind it must not be
            // printed, so nothing but spaces may stand between column 7 and the question marks.
            EXPECT_EQ(next, 0x3001);
            EXPECT_EQ(std::string(buffer).find_first_not_of(' ', 7), 15u) << std::hex << opcode;
        }
    }
    // The fixed total guards the opcode table itself; the comparison above would still agree if
    // the table and the disassembler changed together.
    EXPECT_EQ(invalid, 36);
}

TEST_F(Disassembler, ReadsNoFurtherThanTheInstruction)
{
    const std::vector<int> instructions[] = {{0x01}, {0x86, 0x01}, {0xB6, 0x12, 0x34}};
    for (const std::vector<int>& bytes : instructions) {
        poke(0x4000, bytes);
        int length = static_cast<int>(bytes.size());
        char buffer[31];
        memory.break_flag = BREAK_NONE;
        // The watch first sits on the byte just after the instruction, which must stay unread.
        set_watch_address(0x4000 + length);
        disassemble_line(buffer, 0x4000);
        EXPECT_EQ(memory.break_flag, BREAK_NONE) << "read past an instruction of " << length;
        // Moving the watch back onto the last byte must raise the break. This proves that the
        // reads do pass the watch, without which the first half would mean nothing.
        set_watch_address(0x4000 + length - 1);
        disassemble_line(buffer, 0x4000);
        EXPECT_EQ(memory.break_flag, BREAK_READ) << "last byte of " << length << " not read";
    }
}

} // namespace
