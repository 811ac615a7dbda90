// Watch expressions: what the user wants to see after every stop, written as the
// left side of a break condition (condition.h): a register (A B D X S PC CC), a
// flag (H I N Z V C), a memory byte [address], or a word W[address] (high byte
// first), the address hex or a label. The window keeps them in its extra settings.
#pragma once

#include <string>
#include <vector>

#include "debugger/condition.h"

struct WatchExpression {
    std::string text;  // as typed, in capitals
    Condition operand; // the condition's left side (its comparison is unused)
    bool word;         // W[address]: the two bytes from there
};

struct WatchList {
    std::vector<WatchExpression> entries;
};

extern WatchList watches;

void watches_reset_state();

// False with the reason (as parse_condition gives it) for a text that is no
// watch expression.
bool parse_watch(const std::string& text, WatchExpression& watch, std::string& error);

// The value now: "X = $2100 (8448)", "[CURSOR] = $41 (65) 'A'", "Z = 1".
std::string watch_line(const WatchExpression& watch);
