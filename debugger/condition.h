// Break conditions: one comparison of a register, a flag or a memory byte with a
// number, tested when a breakpoint is hit.
//
//   condition := operand operator number
//   operand   := A | B | D | X | S | PC | CC      the registers (D is A and B)
//              | H | I | N | Z | V | C           one flag of CC, 0 or 1
//              | [address]                       the memory byte there
//   operator  := = | == | <> | != | < | <= | > | >=
//   number    := $hex | 0xhex | decimal
//   address   := $hex | hex (1 to 4 digits) | a label of the loaded symbols
//
// Letters may be in either case and spaces may stand anywhere between the parts:
// "A=$41", "X > $2000", "[$00FC]<>0", "[CURSOR] >= 960". Memory is read without
// side effects (peek_byte). Comparisons are of unsigned values.
#pragma once

#include <string>

enum ConditionOperand : int {
    OPERAND_A,
    OPERAND_B,
    OPERAND_D,
    OPERAND_X,
    OPERAND_S,
    OPERAND_PC,
    OPERAND_CC,
    OPERAND_FLAG,   // mask in `address`
    OPERAND_MEMORY, // the byte at `address`
};

enum ConditionOperator : int {
    COMPARE_EQUAL,
    COMPARE_NOT_EQUAL,
    COMPARE_LESS,
    COMPARE_LESS_EQUAL,
    COMPARE_GREATER,
    COMPARE_GREATER_EQUAL,
};

struct Condition {
    bool present; // false: no condition, always holds
    int operand;
    int address;
    int compare;
    long value;
};

// Turns a label into its address, -1 when unknown; null: labels are not accepted.
using LabelResolver = int (*)(const std::string& label);

// An empty (or blank) text is no condition. False with a short English reason
// (for the runner's messages) on a text that is not a condition.
bool parse_condition(const std::string& text, Condition& condition, std::string& error,
                     LabelResolver resolve = nullptr);
bool condition_holds(const Condition& condition);
