/*
 * Turns the opcode table, indexed by opcode, into a map from mnemonic to its opcodes per operand
 * form. The map is built on the first lookup and then shared by later ones; aliases are entries of
 * their own, so a lookup treats both kinds of name alike.
 */
#include "tools/asm/instruction_set.h"

#include <map>

#include "cpu/opcode_table.h"

namespace {

struct Alias {
    const char* alias;
    const char* name;
};

// The spellings other Motorola assemblers accept for the same instructions.
const Alias ALIASES[] = {
    {"LDA", "LDAA"},  {"STA", "STAA"},  {"ADD", "ADDA"}, {"SUB", "SUBA"}, {"CMP", "CMPA"},
    {"AND", "ANDA"},  {"BIT", "BITA"},  {"EOR", "EORA"}, {"ORA", "ORAA"}, {"ADC", "ADCA"},
    {"SBC", "SBCA"},  {"BHS", "BCC"},   {"BLO", "BCS"},  {"LSL", "ASL"},  {"LSLA", "ASLA"},
    {"LSLB", "ASLB"}, {"LSLD", "ASLD"},
};

// Both immediate sizes share one form; immediate16 keeps the difference. Invalid modes would fall
// into the default, so the caller must filter them out first.
AsmForm form_of(AddressMode mode)
{
    switch (mode) {
    case MODE_RELATIVE: return FORM_RELATIVE;
    case MODE_IMMEDIATE8:
    case MODE_IMMEDIATE16: return FORM_IMMEDIATE;
    case MODE_DIRECT: return FORM_DIRECT;
    case MODE_INDEXED: return FORM_INDEXED;
    case MODE_EXTENDED: return FORM_EXTENDED;
    default: return FORM_INHERENT;
    }
}

std::map<std::string, InstructionForms> build_instruction_map()
{
    std::map<std::string, InstructionForms> map;
    for (int opcode = 0; opcode < 256; opcode++) {
        const OpcodeInfo& info = OPCODE_TABLE[opcode];
        if (info.mode == MODE_INVALID) continue;
        auto [it, added] = map.try_emplace(info.mnemonic);
        if (added) {
            // A new entry starts with zeros, and 0 is an opcode number, so absent forms need -1.
            for (int& op : it->second.opcode)
                op = -1;
            it->second.immediate16 = false;
        }
        it->second.opcode[form_of(info.mode)] = opcode;
        if (info.mode == MODE_IMMEDIATE16) it->second.immediate16 = true;
    }
    // Runs after the table loop because it copies finished entries. at() throws if an alias names
    // a mnemonic that the table lacks.
    for (const Alias& alias : ALIASES)
        map[alias.alias] = map.at(alias.name);
    return map;
}

} // namespace

const InstructionForms* find_instruction(const std::string& upper_mnemonic)
{
    // The map is never changed after construction, so returned pointers stay valid until program
    // exit.
    static const std::map<std::string, InstructionForms> map = build_instruction_map();
    auto it = map.find(upper_mnemonic);
    return it == map.end() ? nullptr : &it->second;
}
