// Small helpers shared by the assembler tests: the bytes a program assembled at
// an address, and all its errors as one text for readable failures.
#pragma once

#include <string>
#include <vector>

#include "tools/asm/assembler.h"

inline std::vector<int> asm_bytes(const AsmResult& result, int address, int count)
{
    std::vector<int> bytes;
    for (int i = 0; i < count; i++)
        bytes.push_back(result.memory[(address + i) & 0xFFFF]);
    return bytes;
}

// Every byte assembled, from the lowest address to the highest.
inline std::vector<int> asm_all_bytes(const AsmResult& result)
{
    if (result.lowest < 0) return {};
    return asm_bytes(result, result.lowest, result.highest - result.lowest + 1);
}

inline std::string asm_errors(const AsmResult& result)
{
    std::string text;
    for (const AsmError& error : result.errors)
        text += format_error(error) + "\n";
    return text;
}
