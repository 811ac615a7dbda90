// Random lines typed into a BASIC, shared by the targets of BASIC 14K and BASIC
// 8K. After each line the prompt must come back: by itself, or once Escape has
// been pressed, or at the latest after the Panic button; a machine that stays
// dead after the Panic button is a finding. While nothing could have changed
// memory behind the interpreter's back (no POKE, no CALL, no machine code), the
// program's lines must still chain up to VARTAB, FRE(0) must agree with the
// pointers, LIST must come back to the prompt, and a direct line other than NEW,
// CLEAR, CLOAD (or AUTO, which types lines) must leave the program's bytes as
// they were.
#pragma once

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "debugger/symbols.h"
#include "fuzz_machine.h"
#include "machine/keysim.h"
#include "machine/memory.h"

// What differs between the two BASICs: the prompt, how the machine starts, and
// what brings the BASIC back after the Panic button (none: the button does).
struct BasicTarget {
    const char* prompt;
    void (*boot)();
    void (*after_panic)();
};

constexpr uint64_t LINE_BOUND = 3000000; // about 3 s of the machine's time
constexpr size_t MAX_LINES = 12;
constexpr size_t MAX_LINE = 72;

// The line as the firmware receives it (the keyboard simulation skips control
// codes), then in capitals without the high bit for finding words in it: a word
// found in too many places only spares a check.
inline std::string as_typed(const std::string& line)
{
    std::string text;
    for (char c : line) {
        const int code = keysim_translate(static_cast<unsigned char>(c));
        if (code == 0) break;
        if (code > 0) text += static_cast<char>(code);
    }
    return text;
}

// A byte of $80 and up typed outside a string is taken by the interpreter as the
// keyword of that token value: those of the keywords that matter are spelled out.
inline std::string normalised(const std::string& typed)
{
    static const char* const RISKY[] = {"POKE", "CALL", "NEW", "CLOAD", "AUTO"};
    std::string text;
    for (char c : typed) {
        const int code = static_cast<unsigned char>(c);
        std::string word;
        for (const char* risky : RISKY)
            if (code >= 0x80 && code == fuzz_label((std::string("TK_") + risky).c_str()))
                word = std::string(" ") + risky + " ";
        text += word.empty() ? std::string(1, static_cast<char>(std::toupper(code & 0x7F))) : word;
    }
    return text;
}

inline bool has_any(const std::string& text, std::initializer_list<const char*> words)
{
    for (const char* word : words)
        if (text.find(word) != std::string::npos) return true;
    return false;
}

// The bytes of a packed number in program text (NUMTOK's value).
inline size_t packed_size()
{
    const int size = symbol_address("FSIZE");
    return size > 0 ? static_cast<size_t>(size) : 5;
}

// The program's bytes without what running it may rightly change: the address
// of its line that a GOTO or GOSUB keeps after its line number (INTTOK, the
// number, the address; NUMTOK is followed by a packed value).
inline std::vector<uint8_t> program_bytes()
{
    const int start = fuzz_label("TXTTAB");
    const int end = fuzz_word_at("VARTAB");
    if (end < start || end > 0x8000) return {};
    std::vector<uint8_t> bytes(memory.ram + start, memory.ram + end);
    size_t line = 0;
    while (line + 4 <= bytes.size()) {
        const int link = (bytes[line] << 8) | bytes[line + 1];
        if (link == 0 || link - start <= static_cast<int>(line) ||
            link - start > static_cast<int>(bytes.size()))
            break;
        const size_t next = static_cast<size_t>(link - start);
        for (size_t at = line + 4; at < next;) {
            if (bytes[at] == 0x01 && at + 5 <= next) {
                bytes[at + 3] = bytes[at + 4] = 0;
                at += 5;
            } else if (bytes[at] == 0x02) {
                at += 1 + packed_size();
            } else {
                ++at;
            }
        }
        line = next;
    }
    return bytes;
}

// The lines chain from TXTTAB to the $0000 link just below VARTAB.
inline void check_program_chain(const std::string& after)
{
    const int vartab = fuzz_word_at("VARTAB");
    int at = fuzz_label("TXTTAB");
    for (;;) {
        if (at + 2 > vartab) fuzz_fail("program runs past VARTAB after: " + after);
        const int link = (memory.ram[at] << 8) | memory.ram[at + 1];
        if (link == 0) break;
        if (link < at + 5 || link >= vartab || memory.ram[link - 1] != 0)
            fuzz_fail("broken program line chain after: " + after);
        at = link;
    }
    if (at + 2 != vartab) fuzz_fail("VARTAB is not just past the program after: " + after);
}

// Back to the prompt, with Escape and then the Panic button if need be. False
// when the Panic button was needed.
inline bool back_to_prompt(const BasicTarget& target, const std::string& line)
{
    if (fuzz_run_until_idle(LINE_BOUND) && fuzz_at_prompt(target.prompt)) return true;
    for (int attempt = 0; attempt < 2; ++attempt) {
        fuzz_press(0x1B);
        if (fuzz_run_until_idle(LINE_BOUND) && fuzz_at_prompt(target.prompt)) return true;
    }
    fuzz_panic();
    if (target.after_panic && fuzz_run_until_idle(LINE_BOUND)) target.after_panic();
    if (fuzz_run_until_idle(LINE_BOUND) && fuzz_at_prompt(target.prompt)) return false;
    fuzz_fail("no prompt even after the Panic button, after: " + line);
}

inline void check_free_memory(const char* prompt, const std::string& after)
{
    if (!fuzz_type("PRINT FRE(0)\r", LINE_BOUND) || !fuzz_at_prompt(prompt))
        fuzz_fail("PRINT FRE(0) did not come back to the prompt after: " + after);
    const std::string shown = fuzz_row(fuzz_cursor_row() - 2);
    const long expected = fuzz_word_at("FRETOP") - fuzz_word_at("STREND");
    char* end = nullptr;
    const long value = std::strtol(shown.c_str(), &end, 10);
    if (end == shown.c_str() || value != expected)
        fuzz_fail("FRE(0) shows \"" + shown + "\", the pointers say " + std::to_string(expected) +
                  ", after: " + after);
}

inline int fuzz_basic_lines(const uint8_t* data, size_t size, const BasicTarget& target)
{
    const char* prompt = target.prompt;
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < size && lines.size() <= MAX_LINES; ++i) {
        const char c = static_cast<char>(data[i]);
        if (c == '\n' || c == '\r')
            lines.emplace_back();
        else if (c != 0 && lines.back().size() < MAX_LINE)
            lines.back() += c;
    }
    target.boot();
    if (!fuzz_at_prompt(prompt)) fuzz_fail("BASIC did not reach its prompt after the boot");

    bool memory_trusted = true; // nothing POKEd or run as machine code so far
    std::string program_text;   // every program line typed, for the words in it
    for (const std::string& line : lines) {
        const std::string typed = as_typed(line);
        const std::string text = normalised(typed);
        if (has_any(text, {"POKE", "CALL"})) memory_trusted = false;
        size_t first = 0;
        while (first < typed.size() && typed[first] == ' ')
            ++first;
        const bool program_line =
            first < typed.size() && typed[first] >= '0' && typed[first] <= '9';
        if (program_line) program_text += text + "\n";
        const bool keeps_program = !program_line && !has_any(text, {"NEW", "CLOAD", "AUTO"}) &&
                                   !has_any(program_text, {"NEW", "CLOAD", "AUTO", "POKE", "CALL"});
        const std::vector<uint8_t> before = program_bytes();

        fuzz_type(line + "\r", LINE_BOUND);
        back_to_prompt(target, line);
        if (!memory_trusted) continue;
        check_program_chain(line);
        if (keeps_program && program_bytes() != before)
            fuzz_fail("the program changed after the direct line: " + line);
    }
    if (memory_trusted) {
        check_free_memory(prompt, "the last line");
        const std::vector<uint8_t> before = program_bytes();
        fuzz_type("LIST\r", LINE_BOUND);
        back_to_prompt(target, "LIST");
        if (program_bytes() != before) fuzz_fail("LIST changed the program");
    }
    return 0;
}
