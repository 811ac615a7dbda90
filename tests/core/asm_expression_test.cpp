/*
 * Checks the assembler's expression arithmetic through whole two-line programs: an expression
 * becomes the value of an EQU symbol, which is read back from the symbol table together with the
 * error text. One table pairs expressions with their values and demands that no error comes with
 * them. The other pairs broken expressions with the one message expected and ignores the value.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "asm_test_util.h"

namespace {

struct ExpressionCase {
    const char* expression;
    long long value;
};

long long value_of(const std::string& expression, std::string* errors)
{
    AsmResult result = assemble_text("        ORG $0100\nV       EQU " + expression + "\n");
    *errors = asm_errors(result);
    auto it = result.symbols.find("V");
    // A missing V gives -999999, a value no case expects, so a lost symbol fails the comparison
    // instead of passing as 0.
    return it == result.symbols.end() ? -999999 : it->second;
}

TEST(AsmExpression, NumbersAndOperatorsFollowCPrecedence)
{
    const ExpressionCase cases[] = {
        {"42", 42},
        {"$fF", 255},
        {"%1010", 10},
        {"'A'", 65},
        {"'a", 97}, // the Motorola form without the closing quote
        {"*", 0x100},
        {"* - 2", 0xFE},
        {"1+2*3", 7},
        {"(1+2)*3", 9},
        {"7-2-1", 4},
        {"100/7/2", 7},
        {"10%3", 1},
        {"-7/2", -3},
        {"2+3<<1", 10},
        {"1<<2+1", 8},
        {"$1234>>4", 0x123},
        {"1<<62", 1LL << 62},
        {"-1<<63", INT64_MIN},
        {"-8>>1", -4},
        {"$7FFF>>63", 0},
        {"1<2==1", 1},
        {"3>=4", 0},
        {"3<=3", 1},
        {"4>3", 1},
        {"2!=2", 0},
        {"6&3==3", 0},  // == binds tighter than &: 6 & 1
        {"1|6^3&5", 7}, // & before ^ before |: 1 | (6 ^ 1)
        {"1||0&&0", 1}, // && before ||
        {"!0", 1},
        {"!5", 0},
        {"~0&$FF", 255},
        {"-(-3)", 3},
        {"- 1 + 2", 1},
        {"HIGH($1234)", 0x12},
        {"LOW($1234)", 0x34},
        {"high(*+$0100)", 0x02},
        {"HIGH(-1)", 0xFF},
        {"$10 % 3 * 2", 2},
    };
    for (const ExpressionCase& c : cases) {
        std::string errors;
        EXPECT_EQ(value_of(c.expression, &errors), c.value) << c.expression;
        EXPECT_EQ(errors, "") << c.expression;
    }
}

TEST(AsmExpression, MalformedExpressionsAreErrorsOnTheirLine)
{
    const char* cases[][2] = {
        {"1/0", "division by zero"},
        {"5%0", "division by zero"},
        {"(1+2", "missing ')'"},
        {"1+", "missing operand in expression"},
        {"$", "malformed number"},
        {"12AB", "malformed number"},
        {"1 2", "unexpected '2' after expression"},
        {"HIGH(1", "missing ')'"},
        // Counts past the width and bits shifted out once gave 0 without a word.
        {"1<<100", "shift count out of range"},
        {"1>>64", "shift count out of range"},
        {"1<<-1", "shift count out of range"},
        {"1<<63", "overflow"},
        {"(1<<62)<<1", "overflow"},
    };
    for (const auto& c : cases) {
        std::string errors;
        value_of(c[0], &errors);
        // The whole text is compared, so a second error, or the right one on another line, also
        // fails.
        EXPECT_EQ(errors, std::string("<text>:2: ") + c[1] + "\n") << c[0];
    }
}

} // namespace
