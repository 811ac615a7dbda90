// Splitting one source line into its fields, and operand lists into items,
// minding quotes so that ';' and ',' inside strings stay text.
#pragma once

#include <string>
#include <vector>

struct SourceFields {
    bool has_label;
    std::string label;
    std::string op;      // mnemonic or directive as written (case kept)
    std::string operand; // trimmed, comment removed
    std::string error;   // non-empty when the line cannot be split
};

SourceFields split_source_line(const std::string& line);

// Top-level comma-separated items, each trimmed (commas inside quotes or
// parentheses do not split).
std::vector<std::string> split_operand_list(const std::string& operand);

// When text is exactly one quoted string ("..." or '...'), its contents.
bool quoted_string(const std::string& text, std::string* contents);

std::string trim(const std::string& text);
std::string to_upper(std::string text);
