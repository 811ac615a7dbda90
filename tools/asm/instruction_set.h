// The assembler's view of the opcode table: for each mnemonic (and alias) the
// opcode of each addressing mode it has. Built from the table at first use, so
// nothing but the 220 valid opcodes can ever be emitted.
#pragma once

#include <string>

enum AsmForm : int {
    FORM_INHERENT,
    FORM_RELATIVE,
    FORM_IMMEDIATE,
    FORM_DIRECT,
    FORM_INDEXED,
    FORM_EXTENDED,
    FORM_COUNT,
};

struct InstructionForms {
    int opcode[FORM_COUNT]; // -1 where the instruction lacks the mode
    bool immediate16;       // the immediate operand is a word
};

// The forms of an upper-case mnemonic or alias, or nullptr for an unknown one.
const InstructionForms* find_instruction(const std::string& upper_mnemonic);
