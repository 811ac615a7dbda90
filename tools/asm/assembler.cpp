/*
 * Turns assembly source into a 64 KiB memory image with a listing, symbol values and errors. The
 * whole source is read again in each pass, because a statement may use a symbol defined further
 * down: a name not yet met takes its value from the pass before, and the passes end when the
 * symbol table repeats itself or a limit is reached. Lines go through a recursion in which an
 * INCLUDE starts the line loop again on another file. The helpers share one state object through a
 * global pointer, so they work only while a run is in progress. Errors are collected and assembly
 * goes on after them.
 */
#include "tools/asm/assembler.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>

#include "machine/file_read.h"
#include "tools/asm/expression.h"
#include "tools/asm/instruction_set.h"
#include "tools/asm/source_line.h"

namespace {

// A source with symbols needs at least two passes, as the first table is compared with an empty
// one; further passes are used when a statement grows and moves the labels after it.
const int MAX_PASSES = 10;
// The main source is at depth 0, so a file at depth 16 may not include another. This also bounds
// the recursion when a file includes itself.
const int MAX_INCLUDE_DEPTH = 16;
// What one pass may read in all, INCLUDEs counted each time: far above the
// firmware, far below what a file including itself several times would expand to.
const long long MAX_LINES_PER_PASS = 1000000;
const int MAX_INCLUDES_PER_PASS = 10000;
const std::uintmax_t MAX_SOURCE_BYTES = 16u << 20;

// The entry of a name in the current pass. is_set marks one made by SET, the one kind that a later
// SET may overwrite.
struct Symbol {
    long long value;
    bool known; // false when its expression used a symbol without a value yet
    bool is_set;
};

// An EQU's line and the symbols its expression names, to find definitions that
// go round in a circle (each pass would take the other's value of the last one,
// and a circle of zeros settles as if it were right).
struct Definition {
    std::string file;
    int line;
    std::vector<std::string> uses;
};

// One entry for each open IF, pushed even inside skipped code so that every ENDIF closes its own
// IF. outer is fixed when the IF is met, and taken keeps ELSE from opening a second branch.
struct Conditional {
    bool active; // lines in the current branch are assembled
    bool outer;  // the enclosing branch is assembled
    bool taken;  // a branch of this IF has been assembled
    bool else_seen;
};

// All the state of one run. files, previous and keep_extended carry knowledge from pass to pass,
// and constants keeps growing as well; assemble resets the tables, counters and result before each
// pass.
struct Assembly {
    AsmDefines defines;
    // The map's elements stay in place when others are added. assemble_lines depends on this: it
    // holds a reference to one file's lines while an INCLUDE adds the next file.
    std::map<std::string, std::vector<std::string>> files; // lines of every file read
    std::map<std::string, long long> previous;             // symbol values of the last pass
    // Keys come from location_key. Nothing is removed during a run, which is what makes a size
    // choice final.
    std::set<std::string> keep_extended;                   // instructions that once chose extended
    int pass;
    bool gave_up; // a limit was reached: no further line or pass is assembled

    // State of one pass.
    long long lines_read;
    int includes;
    std::map<std::string, Symbol> symbols;
    std::map<std::string, int> occurrences;        // times a file:line has been read this pass
    std::map<std::string, Definition> definitions; // of EQU symbols
    std::set<std::string> constants;               // EQU, SET and -D: values, not places
    std::vector<std::string> definition_order;
    std::vector<Conditional> conditionals;
    AsmResult result;
    long long pc;

    // Per statement.
    int listing_index;
    std::string file;
    int line;
    bool statement_failed;
    // Also set by a symbol that is defined but not yet known. The direct or extended choice clears
    // it just before evaluating its operand.
    bool forward_used;                        // an expression used a symbol not defined before it
    std::vector<std::string> missing;         // symbols without any value
    std::vector<std::string>* uses = nullptr; // when set, every symbol an expression names
};

// Points at the local object of assemble and is null outside it. The helpers use it unchecked, so
// a second run must not start before the first has ended.
Assembly* as = nullptr;

// Records the error at the current file and line but does not stop the statement. Callers mostly
// go on to emit placeholder bytes, so that the following addresses stay right; statement_failed
// then keeps emit from adding its own message.
void error(const std::string& message)
{
    as->result.errors.push_back({as->file, as->line, message});
    as->statement_failed = true;
}

// A limit was reached: that alone is reported (the rest of a pass cut short
// would only add noise such as forward references never reached).
void give_up(const std::string& message)
{
    as->result.errors.clear();
    error(message);
    as->gave_up = true;
}

// Look the line up afresh each time rather than keep the reference: the next line pushed to the
// listing may move the whole vector.
AsmListingLine& listing_line()
{
    return as->result.listing[as->listing_index];
}

bool active()
{
    return as->conditionals.empty() || as->conditionals.back().active;
}

// Finds a symbol for the expression evaluator: first in this pass, then in the table of the last
// one. With neither, the name goes to missing, from which evaluate makes its error. The result
// tells whether the value can be relied on.
bool lookup(const std::string& name, int64_t* value)
{
    if (as->uses) as->uses->push_back(name);
    auto it = as->symbols.find(name);
    if (it != as->symbols.end()) {
        *value = it->second.value;
        if (!it->second.known) as->forward_used = true;
        return it->second.known;
    }
    // A value from the last pass counts as known, yet the symbol is still a forward reference, and
    // instruction will not choose the direct form on the strength of it.
    as->forward_used = true;
    auto prev = as->previous.find(name);
    if (prev != as->previous.end()) {
        *value = prev->second;
        return true;
    }
    as->missing.push_back(name);
    return false;
}

// Evaluates text; reports syntax errors and undefined symbols. known is false
// when a symbol has no value in this pass (the value is then 0).
bool evaluate(const std::string& text, ExprValue* out)
{
    if (text.empty()) {
        error("missing expression");
        return false;
    }
    ExprContext context{lookup, as->pc};
    std::string message;
    // Cleared for each expression, or a name missing from an earlier one would be reported again
    // here.
    as->missing.clear();
    if (!eval_expression(text, context, out, &message)) {
        error(message);
        return false;
    }
    // A forward reference ends here in the first pass. The error does no harm, as the next pass
    // starts with an empty result and finds the name in previous.
    if (!as->missing.empty()) {
        error("undefined symbol " + as->missing.front());
        return false;
    }
    return true;
}

// An expression whose value is needed now (ORG, RMB, IF...), not later.
bool evaluate_now(const std::string& text, long long* value)
{
    ExprValue v;
    if (!evaluate(text, &v)) return false;
    *value = v.value;
    // Reached when a symbol exists but its own value is pending. With "A EQU B", "ORG A", "B EQU
    // 5", pass 1 defines A as unknown and ORG fails here; pass 2 finds B = 5 in previous, so A is
    // 5 and ORG works.
    if (!v.known) {
        error("value not known yet: " + text);
        return false;
    }
    return true;
}

// The first definition wins: a duplicate is reported and its value dropped, except for SET over
// SET. A -D symbol is not a SET, so "N EQU 2" after -D N=1 is a duplicate and N stays 1.
void define(const std::string& name, long long value, bool known, bool is_set)
{
    auto [it, added] = as->symbols.try_emplace(name, Symbol{value, known, is_set});
    if (added) return;
    if (is_set && it->second.is_set)
        it->second = Symbol{value, known, true};
    else
        error("duplicate label " + name);
}

// Puts one byte at pc, taking only the low 8 bits of its argument, so callers may pass a whole
// value: -1 is stored as $FF.
void emit(int byte)
{
    if (as->pc < 0 || as->pc > 0xFFFF) {
        // Reported only if the statement has no error yet, so that a three-byte instruction past
        // the end gives one message and not three.
        if (!as->statement_failed) error("address beyond $FFFF");
        return;
    }
    int address = static_cast<int>(as->pc);
    // Memory cells start at -1, so zero or more means already written. The first byte is kept, but
    // pc and the listing still advance, which leaves later labels where they would have been.
    if (as->result.memory[address] >= 0) {
        if (!as->statement_failed) {
            char text[64];
            std::snprintf(text, sizeof text, "address $%04X assembled twice", address);
            error(text);
        }
    } else {
        as->result.memory[address] = byte & 0xFF;
        // Ties the address to its listing line, by index into the listing.
        as->result.origin[address] = as->listing_index;
        if (as->result.lowest < 0 || address < as->result.lowest) as->result.lowest = address;
        if (address > as->result.highest) as->result.highest = address;
    }
    listing_line().bytes.push_back(static_cast<unsigned char>(byte));
    as->pc++;
}

bool fits(long long value, long long low, long long high)
{
    return value >= low && value <= high;
}

void emit_byte_value(const ExprValue& v)
{
    // The range takes in both signed and unsigned bytes: -1 and 255 both give $FF. An unknown
    // value is not checked, as it is only a placeholder.
    if (v.known && !fits(v.value, -128, 255)) error("value too large for 8 bits");
    emit(static_cast<int>(v.value));
}

void emit_word_value(const ExprValue& v)
{
    // Signed or unsigned here too. The high byte goes first: $1234 gives $12 $34, and -2 gives $FF
    // $FE.
    if (v.known && !fits(v.value, -32768, 65535)) error("value too large for 16 bits");
    emit(static_cast<int>(v.value >> 8));
    emit(static_cast<int>(v.value));
}

// FCB, FCC: strings and byte expressions. FDB: word expressions.
void data_list(const std::string& operand, bool words)
{
    if (operand.empty()) {
        error("missing operand");
        return;
    }
    for (const std::string& item : split_operand_list(operand)) {
        std::string contents;
        bool is_string = item.size() > 0 && item[0] == '"';
        // A one-character item quoted otherwise than with a double quote is left to the expression
        // evaluator, so it counts as a number and is allowed in FDB. In double quotes even one
        // character is a string.
        if (quoted_string(item, &contents) && (is_string || contents.size() != 1)) {
            if (words) {
                error("string in FDB");
                return;
            }
            for (char c : contents)
                emit(static_cast<unsigned char>(c));
            continue;
        }
        if (is_string) {
            error("malformed string " + item);
            return;
        }
        ExprValue v;
        // A failed item still emits a zero of the right width, so the items and labels after it
        // keep their addresses.
        if (!evaluate(item, &v)) v = {0, false};
        if (words)
            emit_word_value(v);
        else
            emit_byte_value(v);
    }
}

std::string location_key()
{
    return as->file + ":" + std::to_string(as->line) + "#" +
           std::to_string(as->occurrences[as->file + ":" + std::to_string(as->line)]);
}

// Indexed by AsmForm, so the order here must follow that enum.
const char* FORM_NAMES[FORM_COUNT] = {"inherent", "relative", "immediate",
                                      "direct",   "indexed",  "extended"};

// Picks the addressing form from the shape of the operand and the forms the mnemonic has, then
// emits opcode and operand. The order of the tests matters: inherent and relative mnemonics are
// finished before the operand is read as an address, and the direct or extended choice is what
// remains.
void instruction(const std::string& mnemonic, const InstructionForms& forms,
                 const std::string& operand)
{
    // Reports a form the mnemonic does not have; a negative opcode marks it as absent. True means
    // the caller should give up the statement.
    auto lacks = [&](AsmForm form) {
        if (forms.opcode[form] >= 0) return false;
        error(std::string(FORM_NAMES[form]) + " addressing not available for " + mnemonic);
        return true;
    };
    if (forms.opcode[FORM_INHERENT] >= 0) {
        if (!operand.empty()) error("unexpected operand for " + mnemonic);
        emit(forms.opcode[FORM_INHERENT]);
        return;
    }
    if (operand.empty()) {
        error("missing operand for " + mnemonic);
        return;
    }
    std::vector<std::string> parts = split_operand_list(operand);
    if (parts.size() == 2 && to_upper(parts[1]) == "X" && lacks(FORM_INDEXED)) return;
    if (operand[0] == '#' && lacks(FORM_IMMEDIATE)) return;
    if (forms.opcode[FORM_RELATIVE] >= 0) {
        ExprValue target;
        long long offset = 0;
        // With no known target the offset stays 0, and the branch still takes its two bytes.
        if (evaluate(operand, &target) && target.known) {
            // Distance modulo 64 KiB, so that a branch may cross $FFFF to $0000.
            offset = (target.value - (as->pc + 2)) & 0xFFFF;
            // The upper half of the range is a backward branch. A branch to itself at $1000 gives
            // $1000 - $1002 = $FFFE, which becomes -2 and is emitted as $FE.
            if (offset >= 0x8000) offset -= 0x10000;
            if (!fits(target.value, 0, 0xFFFF) || !fits(offset, -128, 127))
                error("branch out of range");
        }
        emit(forms.opcode[FORM_RELATIVE]);
        emit(static_cast<int>(offset));
        return;
    }
    if (operand[0] == '#') {
        ExprValue v;
        if (!evaluate(trim(operand.substr(1)), &v)) v = {0, false};
        emit(forms.opcode[FORM_IMMEDIATE]);
        if (forms.immediate16)
            emit_word_value(v);
        else
            emit_byte_value(v);
        return;
    }
    if (parts.size() == 2) {
        if (to_upper(parts[1]) != "X") {
            error("malformed operand " + operand);
            return;
        }
        // An empty first part, as in ",X", keeps this known zero as its offset.
        ExprValue v{0, true};
        if (!parts[0].empty() && !evaluate(parts[0], &v)) v = {0, false};
        if (v.known && !fits(v.value, 0, 255)) error("indexed offset out of range");
        emit(forms.opcode[FORM_INDEXED]);
        emit(static_cast<int>(v.value));
        return;
    }
    if (parts.size() > 2) {
        error("malformed operand " + operand);
        return;
    }
    // A leading '<' forces the direct form and '>' the extended one, whatever the value or the
    // earlier passes say.
    char force = operand[0] == '<' || operand[0] == '>' ? operand[0] : 0;
    std::string text = force ? trim(operand.substr(1)) : operand;
    // Clears what earlier expressions left behind, so that only this operand's symbols decide.
    as->forward_used = false;
    ExprValue v;
    if (!evaluate(text, &v)) v = {0, false};
    bool direct;
    if (force == '<') {
        if (lacks(FORM_DIRECT)) return;
        direct = true;
    } else if (force == '>' || forms.opcode[FORM_DIRECT] < 0) {
        if (lacks(FORM_EXTENDED)) return;
        direct = false;
    } else {
        // Once extended, always extended: sizes only grow, so the passes settle.
        std::string key = location_key();
        // Direct needs a value below $100 built from symbols already defined in this pass. A
        // forward reference to $40 therefore takes the extended form in every pass, even once its
        // value is known.
        direct =
            v.known && !as->forward_used && fits(v.value, 0, 255) && !as->keep_extended.count(key);
        if (!direct) as->keep_extended.insert(key);
    }
    if (direct) {
        if (v.known && !fits(v.value, 0, 255)) error("direct address out of range");
        emit(forms.opcode[FORM_DIRECT]);
        emit(static_cast<int>(v.value));
    } else {
        if (v.known && !fits(v.value, 0, 0xFFFF)) error("address out of range");
        emit(forms.opcode[FORM_EXTENDED]);
        emit(static_cast<int>(v.value >> 8));
        emit(static_cast<int>(v.value));
    }
}

// LBcc, LBRA, LBSR: the short branch when the target is within reach, otherwise
// the inverse short branch over a JMP (JMP alone for LBRA, JSR for LBSR). Like
// the direct/extended choice, a branch that once went long stays long, so sizes
// only grow and the passes settle. Returns false when op is not a long branch.
bool long_branch(const std::string& op, const std::string& operand)
{
    // The name without its L must be a relative instruction: LBNE is looked up as BNE. Anything
    // else returns false, and statement reports an unknown mnemonic.
    if (op.size() < 3 || op[0] != 'L' || op[1] != 'B') return false;
    const InstructionForms* forms = find_instruction(op.substr(1));
    if (!forms || forms->opcode[FORM_RELATIVE] < 0) return false;
    int short_opcode = forms->opcode[FORM_RELATIVE];
    const InstructionForms* jump = find_instruction(op == "LBSR" ? "JSR" : "JMP");
    bool conditional = op != "LBRA" && op != "LBSR";
    if (operand.empty()) {
        error("missing operand for " + op);
        return true;
    }
    if (operand[0] == '#' || split_operand_list(operand).size() != 1) {
        error("malformed operand " + operand);
        return true;
    }
    ExprValue target;
    if (!evaluate(operand, &target)) target = {0, false};
    long long offset = 0;
    // An unknown target counts as within reach, so a branch starts short and grows in a later pass
    // if it must. Starting long would fix it long for good.
    bool reaches = true;
    if (target.known) {
        offset = (target.value - (as->pc + 2)) & 0xFFFF;
        if (offset >= 0x8000) offset -= 0x10000;
        reaches = fits(offset, -128, 127);
        if (!fits(target.value, 0, 0xFFFF)) error("address out of range");
    }
    std::string key = location_key();
    if (!reaches) as->keep_extended.insert(key);
    if (!as->keep_extended.count(key)) {
        emit(short_opcode);
        emit(static_cast<int>(offset));
        return true;
    }
    if (conditional) {
        // The inverse condition is the other opcode of the pair ($22/$23 ... $2E/$2F).
        emit(short_opcode ^ 1);
        // Steps over the three bytes of the JMP when the condition fails. LBNE $2000 out of reach
        // becomes BEQ +3, then JMP $2000: five bytes in place of two.
        emit(3);
    }
    emit(jump->opcode[FORM_EXTENDED]);
    emit(static_cast<int>(target.value >> 8));
    emit(static_cast<int>(target.value));
    return true;
}

// Declared ahead because the calls form a ring: statement, assemble_source, assemble_lines and
// statement again.
void assemble_source(const std::string& path, int depth);

std::string string_operand(const std::string& operand)
{
    std::string contents;
    return quoted_string(operand, &contents) ? contents : operand;
}

// Returns false when the directive ends the file (END).
bool statement(const SourceFields& fields, int depth)
{
    std::string op = to_upper(fields.op);
    const std::string& operand = fields.operand;

    // The conditional directives come before the active() test below, since nested IFs, ELSE and
    // ENDIF must be tracked in skipped code too.
    if (op == "IF" || op == "IFDEF" || op == "IFNDEF") {
        Conditional c{false, active(), false, false};
        // Inside a skipped branch the condition is not evaluated, so it cannot raise errors about
        // symbols that were skipped with it.
        if (c.outer) {
            if (op == "IF") {
                long long value = 0;
                c.active = evaluate_now(operand, &value) && value != 0;
            } else {
                std::string name = trim(operand);
                if (name.empty()) error("missing symbol for " + op);
                // Looks only at symbols defined so far in this pass, not at the last one.
                // Otherwise a guard such as IFNDEF around a file's contents would be false from
                // the second pass on.
                bool defined = as->symbols.count(name) != 0;
                c.active = op == "IFDEF" ? defined : !defined;
            }
            c.taken = c.active;
        }
        as->conditionals.push_back(c);
        return true;
    }
    if (op == "ELSE") {
        if (as->conditionals.empty()) {
            error("ELSE without IF");
        } else {
            Conditional& c = as->conditionals.back();
            if (c.else_seen) error("second ELSE for one IF");
            c.else_seen = true;
            // ELSE is assembled only if no earlier branch was. taken is then set, so a second
            // ELSE, besides its error, stays inactive.
            c.active = c.outer && !c.taken;
            c.taken = true;
        }
        return true;
    }
    if (op == "ENDIF" || op == "ENDC") {
        if (as->conditionals.empty())
            error("ENDIF without IF");
        else
            as->conditionals.pop_back();
        return true;
    }
    if (!active()) return true;

    // Kept for the listing: by the end of the statement pc has moved past the bytes it emitted.
    long long line_pc = as->pc;
    bool value_line = op == "EQU" || op == "=" || op == "SET";
    // A plain label is the address before the statement. EQU and SET give it a value instead, and
    // ORG defines it after the move, so that it names the new address.
    if (fields.has_label && !value_line && op != "ORG") {
        define(fields.label, as->pc, true, false);
        listing_line().address = static_cast<int>(as->pc & 0xFFFF);
    }
    if (op.empty()) return true;

    if (value_line) {
        if (!fields.has_label) {
            error(op + " without a label");
            return true;
        }
        ExprValue v{0, false};
        std::vector<std::string> uses;
        // Makes lookup collect the names in this expression for report_circles. It points at a
        // local vector and so must be reset before the block ends.
        as->uses = &uses;
        if (!evaluate(operand, &v)) v = {0, false};
        as->uses = nullptr;
        // SET symbols are positional: a later SET of the same name is no circle.
        if (op != "SET" && !as->definitions.count(fields.label)) {
            as->definitions[fields.label] = Definition{as->file, as->line, std::move(uses)};
            as->definition_order.push_back(fields.label);
        }
        define(fields.label, v.value, v.known, op == "SET");
        as->constants.insert(fields.label);
        listing_line().address = static_cast<int>(v.value & 0xFFFF);
        return true;
    }
    if (op == "ORG") {
        long long value;
        if (evaluate_now(operand, &value)) {
            if (!fits(value, 0, 0xFFFF))
                error("address out of range");
            else
                as->pc = value;
        }
        if (fields.has_label) define(fields.label, as->pc, true, false);
        listing_line().address = static_cast<int>(as->pc & 0xFFFF);
        return true;
    }
    // Ends the current file only: after an END in an included file, the including one goes on with
    // its next line.
    if (op == "END") return false;
    if (op == "FCB" || op == "DB" || op == "FCC") {
        data_list(operand, false);
    } else if (op == "FDB" || op == "DW") {
        data_list(operand, true);
    } else if (op == "RMB" || op == "DS") {
        // The count must be known at once, as it moves every later address. No memory is written,
        // so the reserved cells stay unassembled.
        long long count;
        if (evaluate_now(operand, &count)) {
            if (!fits(count, 0, 0x10000))
                error("reserved size out of range");
            else
                as->pc += count;
        }
    } else if (op == "FILL") {
        std::vector<std::string> parts = split_operand_list(operand);
        long long count;
        if (parts.size() != 2) {
            error("FILL takes a value and a count");
        } else if (evaluate_now(parts[1], &count)) {
            // Unlike the count, the value may still be unknown: it does not affect the size, and
            // zeros hold its place.
            ExprValue v;
            if (!evaluate(parts[0], &v)) v = {0, false};
            if (!fits(count, 0, 0x10000))
                error("fill count out of range");
            else if (v.known && !fits(v.value, -128, 255))
                error("value too large for 8 bits");
            else
                for (long long i = 0; i < count && as->pc <= 0xFFFF; i++)
                    emit(static_cast<int>(v.value));
        }
    } else if (op == "INCLUDE") {
        std::string name = string_operand(operand);
        if (name.empty()) {
            error("missing file name for INCLUDE");
        } else if (depth >= MAX_INCLUDE_DEPTH) {
            error("INCLUDE nested too deeply");
        } else if (++as->includes > MAX_INCLUDES_PER_PASS) {
            give_up("too many INCLUDEs (more than " + std::to_string(MAX_INCLUDES_PER_PASS) + ")");
        } else {
            // Relative names start from the folder of the file with the INCLUDE: "../inc/io.asm"
            // in "src/main.asm" gives "inc/io.asm". The normalized path is also the key in files,
            // so different spellings share one entry.
            std::filesystem::path target(name);
            if (target.is_relative())
                target = std::filesystem::path(as->file).parent_path() / target;
            // assemble_lines overwrites these three. Without restoring them, later errors and the
            // address set below would go to a line of the included file.
            std::string saved_file = as->file;
            int saved_line = as->line;
            int saved_index = as->listing_index;
            assemble_source(target.lexically_normal().string(), depth + 1);
            as->file = saved_file;
            as->line = saved_line;
            as->listing_index = saved_index;
        }
    } else if (op == "ERROR") {
        error(operand.empty() ? "ERROR" : string_operand(operand));
    } else if (op == "ASSERT") {
        std::vector<std::string> parts = split_operand_list(operand);
        long long value;
        if (parts.size() > 2)
            error("ASSERT takes an expression and a text");
        else if (evaluate_now(parts[0], &value) && value == 0)
            error(parts.size() == 2 ? string_operand(parts[1]) : "assertion failed");
    } else if (op == "NAM" || op == "TTL" || op == "OPT" || op == "PAGE" || op == "SPC") {
        // Listing controls of other assemblers: accepted and ignored.
    } else if (const InstructionForms* forms = find_instruction(op)) {
        instruction(op, *forms, operand);
    } else if (long_branch(op, operand)) {
        // assembled
    } else {
        error("unknown mnemonic " + fields.op);
    }
    // Lines that emitted bytes or moved pc show where they began, an INCLUDE among them. An
    // address set earlier, such as the value of an EQU, is kept.
    if (listing_line().address < 0 && (as->pc != line_pc || !listing_line().bytes.empty()))
        listing_line().address = static_cast<int>(line_pc & 0xFFFF);
    return true;
}

// Returns a file's lines, reading the disk only if the path is not in files yet; the text given to
// assemble_text is found there as well. Null means that it could not be read, and the caller
// reports it.
const std::vector<std::string>* read_lines(const std::string& path)
{
    auto it = as->files.find(path);
    if (it != as->files.end()) return &it->second;
    // Only a regular file of a sane size: a FIFO or a device would never end, and
    // the check is made on the file opened, not on its name beforehand.
    std::string bytes;
    switch (read_regular_file(path, MAX_SOURCE_BYTES, bytes)) {
    case FILE_READ_OK: break;
    case FILE_READ_TOO_LARGE: {
        error("source file too large: " + path);
        // Static, so that the pointer outlives the call. An empty list instead of null keeps the
        // caller from adding "cannot open" to the error just made.
        static const std::vector<std::string> none;
        return &none;
    }
    default: return nullptr;
    }
    std::istringstream in(bytes);
    std::vector<std::string> lines;
    std::string text;
    while (std::getline(in, text)) {
        // getline leaves the carriage return of a CR LF ending, which would otherwise become part
        // of the last field.
        if (!text.empty() && text.back() == '\r') text.pop_back();
        lines.push_back(text);
    }
    return &as->files.emplace(path, std::move(lines)).first->second;
}

void assemble_lines(const std::string& path, const std::vector<std::string>& lines, int depth)
{
    // IFs open on entry belong to the including file; those above this depth must be closed before
    // this one ends.
    size_t conditional_depth = as->conditionals.size();
    for (size_t i = 0; i < lines.size() && !as->gave_up; i++) {
        as->file = path;
        as->line = static_cast<int>(i + 1);
        if (++as->lines_read > MAX_LINES_PER_PASS) {
            as->statement_failed = false;
            give_up("too many lines (more than " + std::to_string(MAX_LINES_PER_PASS) +
                    ", INCLUDEs counted)");
            break;
        }
        // Counted before the statement runs, because location_key reads the number.
        as->occurrences[path + ":" + std::to_string(as->line)]++;
        as->statement_failed = false;
        // Skipped lines are listed too. The address -1 means none and is filled in by statement.
        as->result.listing.push_back({path, as->line, -1, {}, lines[i]});
        as->listing_index = static_cast<int>(as->result.listing.size() - 1);
        SourceFields fields = split_source_line(lines[i]);
        if (!fields.error.empty()) {
            if (active()) error(fields.error);
            continue;
        }
        bool go_on = statement(fields, depth);
        if (!go_on) break;
    }
    as->file = path;
    if (as->conditionals.size() > conditional_depth && !as->gave_up) {
        as->line = static_cast<int>(lines.size());
        error("IF without ENDIF");
        // Drops the IFs left open, or an inactive one would silently skip the rest of the
        // including file.
        as->conditionals.resize(conditional_depth);
    }
}

void assemble_source(const std::string& path, int depth)
{
    const std::vector<std::string>* lines = read_lines(path);
    if (!lines) {
        error("cannot open " + path);
        return;
    }
    assemble_lines(path, *lines, depth);
}

// Runs at the start of each pass, before any source line, so that IFDEF and expressions see these
// names from the first line. A name without a value is 1.
void define_command_line_symbols()
{
    for (const auto& [name, value] : as->defines) {
        as->file = "<command line>";
        as->line = 0;
        as->statement_failed = false;
        bool valid = !name.empty() && symbol_start_char(name[0]);
        for (char c : name)
            valid = valid && symbol_char(c);
        if (!valid) {
            error("bad symbol name for -D: " + name);
            continue;
        }
        long long v;
        if (evaluate_now(value.empty() ? "1" : value, &v)) define(name, v, true, false);
        as->constants.insert(name);
    }
}

// Every circle of EQUs, once, at the line of the first of its symbols to be
// defined: "circular definition: A -> B -> A". True when there was one.
bool report_circles()
{
    // UNSEEN comes first because marks[name] creates a missing entry as zero. OPEN means on the
    // current path, DONE fully explored.
    enum Mark { UNSEEN, OPEN, DONE };
    std::map<std::string, Mark> marks;
    std::vector<std::string> path;
    bool found = false;
    // Depth first, without recursion (a long chain of EQUs must not exhaust the stack).
    for (const std::string& start : as->definition_order) {
        if (marks[start] != UNSEEN) continue;
        struct Frame {
            const std::string* name;
            size_t next_use;
        };
        // path holds the same names as stack, in the same order, so that a circle can be spelled
        // out from it.
        std::vector<Frame> stack{{&start, 0}};
        marks[start] = OPEN;
        path.assign(1, start);
        while (!stack.empty()) {
            Frame& top = stack.back();
            const Definition& definition = as->definitions.at(*top.name);
            if (top.next_use == definition.uses.size()) {
                marks[*top.name] = DONE;
                stack.pop_back();
                path.pop_back();
                continue;
            }
            // next_use advances before the push below, which may move the frames and leave top
            // dangling. used stays valid, as it lives in the definitions.
            const std::string& used = definition.uses[top.next_use++];
            const auto it = as->definitions.find(used);
            // Labels, SET symbols and undefined names have no entry here, and no circle can pass
            // through them.
            if (it == as->definitions.end()) continue;
            const Mark mark = marks[used];
            // Meeting a name still on the path closes a circle. With "A EQU B" and "B EQU A" the
            // path is A, B when A turns up again, which gives "A -> B -> A".
            if (mark == OPEN) {
                const auto from = std::find(path.begin(), path.end(), used);
                std::string circle;
                for (auto at = from; at != path.end(); ++at)
                    circle += *at + " -> ";
                circle += used;
                // At the circle's first line in the source.
                const Definition* first = &as->definitions.at(used);
                for (auto at = from; at != path.end(); ++at) {
                    const Definition& d = as->definitions.at(*at);
                    // Line numbers are compared only within one file, as they say nothing about
                    // order between two.
                    if (d.file == first->file ? d.line < first->line : false) first = &d;
                }
                as->result.errors.push_back(
                    {first->file, first->line, "circular definition: " + circle});
                found = true;
            } else if (mark == UNSEEN) {
                marks[used] = OPEN;
                path.push_back(used);
                stack.push_back({&it->first, 0});
            }
        }
    }
    return found;
}

// Runs the passes over a file, or over text when it is given, and returns the result of the last
// one.
AsmResult assemble(const std::string& path, const std::string* text, const AsmDefines& defines)
{
    Assembly assembly;
    assembly.gave_up = false;
    as = &assembly;
    assembly.defines = defines;
    if (text) {
        std::vector<std::string> lines;
        std::istringstream in(*text);
        std::string line;
        while (std::getline(in, line))
            lines.push_back(line);
        // Entered as if already read, so read_lines does not look for it on disk.
        assembly.files[path] = lines;
    }
    bool stable = false;
    for (assembly.pass = 1; assembly.pass <= MAX_PASSES && !stable && !assembly.gave_up;
         assembly.pass++) {
        assembly.symbols.clear();
        assembly.occurrences.clear();
        assembly.definitions.clear();
        assembly.definition_order.clear();
        assembly.conditionals.clear();
        assembly.lines_read = 0;
        assembly.includes = 0;
        // A fresh result also throws away the errors of the pass before: only those that remain in
        // the last pass reach the caller.
        assembly.result = AsmResult{};
        assembly.result.memory.assign(65536, -1);
        assembly.result.origin.assign(65536, -1);
        assembly.pc = 0;
        define_command_line_symbols();
        assembly.file = path;
        assembly.line = 0;
        assemble_source(path, 0);

        std::map<std::string, long long> values;
        for (const auto& [name, symbol] : assembly.symbols)
            values[name] = symbol.value;
        // Equal tables mean that the values borrowed from the last pass were the final ones. A
        // lone label at 0 takes two passes: {START: 0} differs from the empty table, then matches
        // itself.
        stable = values == assembly.previous;
        assembly.previous = values;
        assembly.result.symbols = std::move(values);
        assembly.result.constants = assembly.constants;
    }
    // Checked even when the values are stable, since a circle can settle. If one is found, it
    // replaces the general message about changing values.
    const bool circles = !assembly.gave_up && report_circles();
    if (!stable && !assembly.gave_up && !circles)
        assembly.result.errors.push_back(
            {path, 0,
             "symbol values still change after " + std::to_string(MAX_PASSES) + " passes"});
    as = nullptr;
    // A member of a local object is not moved by a plain return; without std::move the
    // 65,536-entry tables would be copied.
    return std::move(assembly.result);
}

} // namespace

// The null text makes the first read go to the disk.
AsmResult assemble_file(const std::string& path, const AsmDefines& defines)
{
    return assemble(path, nullptr, defines);
}

// file_name need not exist on disk: it labels the errors and the listing, and its folder is where
// relative INCLUDEs start.
AsmResult assemble_text(const std::string& source, const AsmDefines& defines,
                        const std::string& file_name)
{
    return assemble(file_name, &source, defines);
}
