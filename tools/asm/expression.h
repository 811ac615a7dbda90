// Expressions of the assembler: numbers, symbols, '*', character constants and the
// C operators with C precedence. Symbols are resolved through a callback so that
// the passes decide what a forward reference is worth.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

struct ExprValue {
    int64_t value;
    bool known; // false when a symbol had no value yet; value is then meaningless
};

struct ExprContext {
    // Gives the symbol's value; returns false when it has none (yet).
    std::function<bool(const std::string& name, int64_t* value)> lookup;
    int64_t pc; // what '*' stands for
};

// Evaluates the whole of text. On a syntax error returns false with a message.
bool eval_expression(std::string_view text, const ExprContext& context, ExprValue* out,
                     std::string* error);

// Characters that may start or continue a symbol name.
bool symbol_start_char(char c);
bool symbol_char(char c);
