/*
 * Turns the emulated registers and memory into text for the debugger, and typed text back into
 * registers and memory. The views read through peek_byte, peek_word or disassemble_peek. Writing
 * takes two routes: apply_register_boxes stores straight into cpu, while memory edits end in
 * modify_byte and so on the bus. dump_line lays out a line of 18 tab-separated fields that
 * edit_dump_line later splits and compares, so the two must change together. listing_line hands
 * back the following address, and pc_listing and dump_group chain on it to walk instructions of
 * different lengths.
 */
#include "debugger/debug_views.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cpu/cpu.h"
#include "cpu/opcode_table.h"
#include "debugger/disassembler.h"
#include "debugger/peek.h"
#include "debugger/symbols.h"
#include "machine/memory.h"

long box_value(const std::string& text, int max_chars)
{
    // The cut comes before the conversion, so "12345" in a 4-character box gives 1234 and not
    // 2345. A shorter text is taken whole.
    const std::string cut = text.substr(0, static_cast<size_t>(max_chars));
    return std::strtol(cut.c_str(), nullptr, 16);
}

std::string hex4(long value)
{
    char text[8];
    // The mask keeps the text at four digits, which text has room for: -1 gives FFFF and 0x10000
    // gives 0000.
    std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(value & 0xFFFF));
    return text;
}

std::string hex2(long value)
{
    char text[4];
    std::snprintf(text, sizeof text, "%02X", static_cast<unsigned>(value & 0xFF));
    return text;
}

std::string flag_digits(int cc)
{
    // Digit i sits at position 1 + 2 * i, after its space. With only CC_Z set, i is 3, so position
    // 7 changes and the text is " 0 0 0 1 0 0".
    std::string digits = " 0 0 0 0 0 0";
    const int masks[] = {CC_H, CC_I, CC_N, CC_Z, CC_V, CC_C};
    for (int i = 0; i < 6; ++i)
        if (cc & masks[i]) digits[static_cast<size_t>(1 + 2 * i)] = '1';
    return digits;
}

RegisterBoxes register_boxes()
{
    return RegisterBoxes{hex4(cpu.pc), hex2(cpu.a), hex2(cpu.b),
                         hex4(cpu.x),  hex4(cpu.s), hex2(cpu.cc)};
}

void apply_register_boxes(const RegisterBoxes& boxes)
{
    // Nothing is checked here: a box without digits sets its register to 0, so the caller has to
    // validate the texts first.
    cpu.x = static_cast<uint16_t>(box_value(boxes.x, ADDRESS_BOX_CHARS));
    cpu.s = static_cast<uint16_t>(box_value(boxes.s, ADDRESS_BOX_CHARS));
    cpu.pc = static_cast<uint16_t>(box_value(boxes.pc, ADDRESS_BOX_CHARS));
    cpu.a = static_cast<uint8_t>(box_value(boxes.a, BYTE_BOX_CHARS));
    cpu.b = static_cast<uint8_t>(box_value(boxes.b, BYTE_BOX_CHARS));
    cpu.cc = static_cast<uint8_t>(box_value(boxes.cc, BYTE_BOX_CHARS));
}

int dump_line(char* buffer, int address)
{
    // used leaves the NUL out, so each field overwrites the one before it. The full line is 4 + 16
    // * 3 + 3 + 16 = 71 characters, which with the NUL fills DUMP_LINE_BUFFER exactly.
    int used =
        std::snprintf(buffer, DUMP_LINE_BUFFER, "%04X", static_cast<unsigned>(address & 0xFFFF));
    char characters[17];
    for (int i = 0; i < 16; ++i) {
        const int byte = peek_byte(address + i);
        used += std::snprintf(buffer + used, static_cast<size_t>(DUMP_LINE_BUFFER - used), "\t%02X",
                              static_cast<unsigned>(byte));
        // A zero byte has to become a dot, since %s would end the line at it and edit_dump_line
        // counts on 16 characters.
        characters[i] = byte >= 0x20 && byte <= 0x7F ? static_cast<char>(byte) : '.';
    }
    characters[16] = '\0';
    std::snprintf(buffer + used, static_cast<size_t>(DUMP_LINE_BUFFER - used), "\t  %s",
                  characters);
    return 16;
}

std::string dump_line(int address)
{
    char buffer[DUMP_LINE_BUFFER];
    dump_line(buffer, address);
    return buffer;
}

std::vector<std::string> port_lines()
{
    return {dump_line(IO_BASE), dump_line(IO_BASE + 0x10)};
}

namespace {

// The address a branch, JMP or JSR goes to, or -1 for any other instruction.
int jump_target(int address)
{
    const int opcode = peek_byte(address);
    const OpcodeInfo& info = OPCODE_TABLE[opcode];
    if (info.mode == MODE_RELATIVE) {
        const int offset = peek_byte(address + 1);
        // The offset is signed and counts from the end of the two-byte instruction: at 0100, an
        // offset of FE is -2 and gives 0100 again.
        return (address + 2 + (offset >= 0x80 ? offset - 0x100 : offset)) & 0xFFFF;
    }
    const bool jump =
        std::strcmp(info.mnemonic, "JMP") == 0 || std::strcmp(info.mnemonic, "JSR") == 0;
    if (!jump) return -1;
    if (info.mode == MODE_EXTENDED) return peek_word(address + 1);
    if (info.mode == MODE_DIRECT) return peek_byte(address + 1);
    // Other modes, such as indexed, take their target from a register at run time, so there is no
    // fixed address to name.
    return -1;
}

} // namespace

std::string listing_line(int address, int& next)
{
    char buffer[32];
    next = disassemble_peek(buffer, address);
    std::string line = buffer;
    for (char& c : line)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (symbols.by_address.empty()) return line;
    // Labels: the target's name in place of its number, the line's own at the end.
    const int target = jump_target(address);
    if (const char* name = target >= 0 ? symbol_name(target) : nullptr) {
        std::string operand = name;
        // The operand starts at column 21 of a 30-character line. Padding the name to 9 keeps that
        // width, so the line's own label lines up; a longer name is kept whole and pushes it
        // right.
        if (operand.size() < 9) operand.resize(9, ' ');
        line = line.substr(0, 21) + operand;
    }
    if (const char* own = symbol_name(address)) line += std::string(" ") + own + ":";
    return line;
}

int call_return_address(int address)
{
    const int opcode = peek_byte(address);
    if (opcode != 0x9D && opcode != 0xAD && opcode != 0xBD && opcode != 0x8D) return -1;
    char buffer[32];
    // Only the returned address matters here; the text is thrown away.
    return disassemble_peek(buffer, address) & 0xFFFF;
}

PcListing pc_listing(int start)
{
    PcListing listing{{}, {}, -1};
    int address = start & 0xFFFF;
    listing.step_over_address = call_return_address(address);
    for (int i = 0; i < PC_LISTING_LINES; ++i) {
        int next;
        // address may run past FFFF during the walk, so it is stored reduced, which lets callers
        // compare it with cpu.pc.
        listing.addresses.push_back(address & 0xFFFF);
        listing.lines.push_back(listing_line(address, next));
        address = next;
    }
    return listing;
}

DumpGroup dump_group(int dump_address)
{
    DumpGroup group;
    group.value_box = hex2(peek_byte(dump_address));
    group.address_box = hex4(dump_address);
    // The end is exclusive: from 0100 it is 1100, from F800 it is held at FFFF. The last
    // instruction or dump line may still reach beyond it.
    const int end = dump_address + DUMP_SPAN < 0xFFFF ? dump_address + DUMP_SPAN : 0xFFFF;
    for (int address = dump_address; address < end;) {
        int next;
        group.listing_addresses.push_back(address & 0xFFFF);
        group.listing.push_back(listing_line(address, next));
        address = next;
    }
    for (int address = dump_address; address < end; address += 16)
        group.dump.push_back(dump_line(address & 0xFFFF));
    return group;
}

namespace {

std::vector<std::string> tab_fields(const std::string& line)
{
    // Empty fields are kept, so 17 tabs always give 18 fields and a field's index tells its
    // column.
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        fields.push_back(
            line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) return fields;
        start = tab + 1;
    }
}

std::string without_blanks(const std::string& text)
{
    std::string kept;
    for (char c : text)
        if (c != ' ') kept += c;
    return kept;
}

} // namespace

DumpEdit edit_dump_line(int address, const std::string& shown, const std::string& edited)
{
    const std::vector<std::string> before = tab_fields(shown);
    const std::vector<std::string> after = tab_fields(edited);
    // The sizes are tested first, since the later tests index fields 0 and 17. The 18 fields are
    // the address, 16 bytes and the characters.
    if (after.size() != before.size() || before.size() != 18 || after[0] != before[0] ||
        after[17].compare(0, 2, "  ") != 0 || after[17].size() != before[17].size())
        return DumpEdit{DUMP_EDIT_COLUMNS, 0, ""};
    // All 16 fields are converted before the first write, so a bad one late in the line leaves
    // memory untouched.
    int values[16];
    for (int i = 0; i < 16; ++i) {
        const std::string field = without_blanks(after[1 + i]);
        if (field.empty() || field.size() > 2 ||
            field.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            return DumpEdit{DUMP_EDIT_NOT_BYTE, 0, after[1 + i]};
        values[i] = static_cast<int>(std::strtol(field.c_str(), nullptr, 16));
    }
    DumpEdit edit{DUMP_EDIT_OK, 0, ""};
    for (int i = 0; i < 16; ++i) {
        // Values are compared, not texts, so typing "4f" over "4F" is no change.
        const int was = static_cast<int>(std::strtol(before[1 + i].c_str(), nullptr, 16));
        int value = values[i];
        // Changed digits win over a changed character. With 41 and "A" shown, typing "B" in the
        // characters writes 42, but typing 43 in the digits writes 43 whatever the character says.
        // A dot left alone writes nothing, so unprintable bytes survive.
        if (value == was) {
            const char typed = after[17][2 + static_cast<size_t>(i)];
            if (typed == before[17][2 + static_cast<size_t>(i)]) continue;
            value = static_cast<unsigned char>(typed);
        }
        modify_byte(address + i, value);
        ++edit.written;
    }
    return edit;
}

int modify_byte(int dump_address, long value)
{
    bus_write(dump_address & 0xFFFF, static_cast<int>(value & 0xFF));
    return (dump_address + 1) & 0xFFFF;
}
