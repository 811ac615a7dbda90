/*
 * Checks the assembler's error reports by assembling short source texts and comparing the whole
 * error text. A table row pairs a source with every error it must give, and asm_errors turns the
 * result into text of the same form. The first test covers ordinary mistakes, the second
 * arithmetic limits and very deep nesting, the third symbols defined on the command line.
 */
#include <gtest/gtest.h>

#include <string>

#include "asm_test_util.h"

namespace {

struct ErrorCase {
    const char* source;
    // An empty text means that the source must assemble without an error.
    const char* errors; // every error, "file:line: message", in source order
};

TEST(AsmError, EachErrorNamesItsLine)
{
    // Many rows sit one step past a limit. A branch counts from the byte after its own two: BRA at
    // 0 over 128 bytes needs +128, one past +127, and BRA at 127 back to 0 needs 0 - 129 = -129,
    // one past -128. LDX # takes three bytes, so it passes $FFFF when it starts there. An IF left
    // open is reported at the last line, not at its own.
    const ErrorCase cases[] = {
        {" NOP\n LDAA MISSING\n", "<text>:2: undefined symbol MISSING\n"},
        {" BRA NOWHERE\n", "<text>:1: undefined symbol NOWHERE\n"},
        {"L NOP\nL NOP\n", "<text>:2: duplicate label L\n"},
        {"L EQU 1\nL SET 2\n", "<text>:2: duplicate label L\n"},
        {"L NOP\n", ""}, // labels are case-sensitive: l and L differ
        {"L NOP\nl NOP\n", ""},
        {" BRA FAR\n FILL 0,128\nFAR NOP\n", "<text>:1: branch out of range\n"},
        {"BACK FILL 0,127\n BRA BACK\n", "<text>:2: branch out of range\n"},
        {" LDAA #256\n", "<text>:1: value too large for 8 bits\n"},
        {" LDAB #-129\n", "<text>:1: value too large for 8 bits\n"},
        {" FCB 1,300\n", "<text>:1: value too large for 8 bits\n"},
        {" LDX #$10000\n", "<text>:1: value too large for 16 bits\n"},
        {" ORG 0\n LDAA <$100\n", "<text>:2: direct address out of range\n"},
        {" LDAA 256,X\n", "<text>:1: indexed offset out of range\n"},
        {" MOVE 1\n", "<text>:1: unknown mnemonic MOVE\n"},
        {" LDAA A\n", "<text>:1: undefined symbol A\n"}, // no "LDA A" register form
        {" STAA #1\n", "<text>:1: immediate addressing not available for STAA\n"},
        {" JMP #1\n", "<text>:1: immediate addressing not available for JMP\n"},
        {" BSR 0,X\n", "<text>:1: indexed addressing not available for BSR\n"},
        {" BRA #1\n", "<text>:1: immediate addressing not available for BRA\n"},
        {" LBEQ\n", "<text>:1: missing operand for LBEQ\n"},
        {" LBNE #1\n", "<text>:1: malformed operand #1\n"},
        {" LBRA 0,X\n", "<text>:1: malformed operand 0,X\n"},
        {" LBSR $10000\n", "<text>:1: address out of range\n"},
        {" LBEQ NOWHERE\n", "<text>:1: undefined symbol NOWHERE\n"},
        {" INX 1\n", "<text>:1: unexpected operand for INX\n"},
        {" LDAA\n", "<text>:1: missing operand for LDAA\n"},
        {" LDAA 1,Y\n", "<text>:1: malformed operand 1,Y\n"},
        {" ORG $100\n NOP\n ORG $100\n NOP\n", "<text>:4: address $0100 assembled twice\n"},
        {" ORG $FFFF\n LDX #1\n", "<text>:2: address beyond $FFFF\n"},
        {" ENDIF\n", "<text>:1: ENDIF without IF\n"},
        {" ELSE\n", "<text>:1: ELSE without IF\n"},
        {" IF 1\n NOP\n", "<text>:2: IF without ENDIF\n"},
        {" IF 1\n ELSE\n ELSE\n ENDIF\n", "<text>:3: second ELSE for one IF\n"},
        {" IF UNSET\n ENDIF\n", "<text>:1: undefined symbol UNSET\n"},
        {"EQU 5\n", "<text>:1: unknown mnemonic 5\n"}, // column 1 holds a label
        {"1ABC NOP\n", "<text>:1: malformed label\n"},
        {" EQU 5\n", "<text>:1: EQU without a label\n"},
        {" INCLUDE \"absent.inc\"\n", "<text>:1: cannot open absent.inc\n"},
        {" FCC \"open\n", "<text>:1: malformed string \"open\n"},
        // Circles of EQUs: each pass takes the other's last value, and a circle of
        // zeros once settled as if it were right.
        {"A EQU 1-A\n", "<text>:1: circular definition: A -> A\n"},
        {"A EQU B\nB EQU A\n", "<text>:1: circular definition: A -> B -> A\n"},
        {" NOP\nA EQU B+1\nB EQU C\nC EQU A*2\nD EQU A\n",
         "<text>:2: circular definition: A -> B -> C -> A\n"},
        {"A EQU B\nB EQU C\nC EQU 4\nD EQU A+B+C\n", ""}, // a chain, not a circle
        {"X SET 1\nX SET X+1\n", ""},                     // SET takes the earlier value
        // Every error is reported, not just the first.
        {" LDAA #999\n NOP\n FOO\n BRA *+200\n",
         "<text>:1: value too large for 8 bits\n<text>:3: unknown mnemonic FOO\n"
         "<text>:4: branch out of range\n"},
    };
    // Comparing the whole text also catches a surplus error, such as one for D, which only uses
    // the circle of A, B and C.
    for (const ErrorCase& c : cases)
        EXPECT_EQ(asm_errors(assemble_text(c.source)), c.errors) << c.source;
}

TEST(AsmError, HostileExpressionsAreErrorsNotCrashes)
{
    // $40000000 is 2^30, so $40000000*$40000000*4 is 2^62 and two of them make 2^63, one more than
    // a signed 64-bit number holds. -2^63 itself fits, as the last row shows, but negating it or
    // dividing it by -1 does not; its remainder by -1 is refused too, though 7%-1 is simply 0.
    const ErrorCase cases[] = {
        {"X EQU (-($40000000*$80000000)*4)/(-1)\n", "<text>:1: overflow\n"},
        {"X EQU (-($40000000*$80000000)*4)%(-1)\n", "<text>:1: overflow\n"},
        {"X EQU $7FFFFFFF*$7FFFFFFF*4\n", "<text>:1: overflow\n"},
        {"X EQU $40000000*$40000000*4+$40000000*$40000000*4\n", "<text>:1: overflow\n"},
        {"X EQU -$40000000*$40000000*4-$40000000*$40000000*4-1\n", "<text>:1: overflow\n"},
        {"X EQU -(-$40000000*$40000000*4-$40000000*$40000000*4)\n", "<text>:1: overflow\n"},
        {" FCB 1/0\n", "<text>:1: division by zero\n"},
        {" FCB 1%0\n", "<text>:1: division by zero\n"},
        // The edges that fit are values, not errors.
        {" FCB 7/-1+7,7%-1\n", ""},
        {"X EQU -$40000000*$40000000*4-$40000000*$40000000*4\n", ""},
    };
    for (const ErrorCase& c : cases)
        EXPECT_EQ(asm_errors(assemble_text(c.source)), c.errors) << c.source;

    // Parentheses, minus signs, complements and function calls each nest in their own way, so each
    // is tried against the depth limit; without one, a parser that calls itself for each level
    // would run out of stack.
    const std::string deep[] = {
        "X EQU " + std::string(200000, '(') + "1" + std::string(200000, ')') + "\n",
        "X EQU " + std::string(1000000, '-') + "1\n",
        "X EQU " + std::string(1000000, '~') + "1\n",
        "X EQU " +
            [] {
                std::string text;
                for (int i = 0; i < 100000; i++)
                    text += "HIGH(";
                return text + "1" + std::string(100000, ')');
            }() +
            "\n",
    };
    for (const std::string& source : deep)
        EXPECT_EQ(asm_errors(assemble_text(source)), "<text>:1: expression nested too deeply\n");
    // Real nesting stays well within the limit.
    EXPECT_EQ(asm_errors(assemble_text("X EQU " + std::string(50, '(') + "-1" +
                                       std::string(50, ')') + "\n")),
              "");
}

TEST(AsmError, BadCommandLineDefineIsReported)
{
    // 1+ lacks its right operand and 9BAD starts with a digit; the first bad define does not keep
    // the second from being reported, and neither report has a line number.
    AsmResult result = assemble_text(" NOP\n", {{"X1", "1+"}, {"9BAD", "1"}});
    EXPECT_EQ(asm_errors(result), "<command line>: missing operand in expression\n"
                                  "<command line>: bad symbol name for -D: 9BAD\n");
}

} // namespace
