/*
 * Cuts a source line into label, operation and operand, then an operand into its items.
 * split_source_line drops the comment and trims the operand, which split_operand_list and
 * quoted_string can then take apart. Both splitters jump over quoted text with skip_quoted, so
 * they agree on where a string ends.
 */
#include "tools/asm/source_line.h"

#include <cctype>

#include "tools/asm/expression.h"

namespace {

bool blank(char c)
{
    return c == ' ' || c == '\t';
}

// Index just past the quoted item or character constant starting at i.
size_t skip_quoted(const std::string& text, size_t i)
{
    char quote = text[i];
    // The closed three-character form is tested first, so that ''' is taken whole instead of
    // ending at its second quote.
    if (quote == '\'' && i + 2 < text.size() && text[i + 2] == '\'') return i + 3;
    size_t close = text.find(quote, i + 1);
    if (close != std::string::npos) return close + 1;
    // An unclosed single quote is a Motorola character constant: one character.
    return quote == '\'' ? std::min(text.size(), i + 2) : text.size();
}

} // namespace

std::string trim(const std::string& text)
{
    size_t start = 0, end = text.size();
    while (start < end && (blank(text[start]) || text[start] == '\r'))
        start++;
    while (end > start && (blank(text[end - 1]) || text[end - 1] == '\r'))
        end--;
    return text.substr(start, end - start);
}

std::string to_upper(std::string text)
{
    // toupper is undefined for negative values, hence the cast for bytes from 0x80 up.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

SourceFields split_source_line(const std::string& line)
{
    SourceFields fields{false, {}, {}, {}, {}};
    size_t i = 0;
    while (i < line.size() && blank(line[i]))
        i++;
    // An empty or comment line returns with all fields empty and no error; '*' opens a comment
    // only as the first non-blank character.
    if (i >= line.size() || line[i] == '*' || line[i] == ';' || line[i] == '\r') return fields;

    // A word in column 1 is a label; further in, a word ending with ':' is one too.
    size_t start = i;
    while (i < line.size() && symbol_char(line[i]))
        i++;
    bool colon = i < line.size() && line[i] == ':';
    if (start == 0 || colon) {
        if (i == start || !symbol_start_char(line[start])) {
            fields.error = "malformed label";
            return fields;
        }
        if (!colon && i < line.size() && !blank(line[i]) && line[i] != ';' && line[i] != '\r') {
            fields.error = "malformed label";
            return fields;
        }
        fields.has_label = true;
        fields.label = line.substr(start, i - start);
        if (colon) i++;
        while (i < line.size() && blank(line[i]))
            i++;
        // The word after the label becomes the operation; with a label alone, op stays empty.
        start = i;
        while (i < line.size() && symbol_char(line[i]))
            i++;
    }
    // "X = 5" gives op "=" and operand "5"; the check below wants a blank after the sign.
    if (i == start && i < line.size() && line[i] == '=') i++;
    fields.op = line.substr(start, i - start);
    if (i < line.size() && !blank(line[i]) && line[i] != ';' && line[i] != '\r') {
        fields.error = "malformed line";
        return fields;
    }

    size_t end = i;
    while (end < line.size() && line[end] != ';') {
        if (line[end] == '\'' || line[end] == '"')
            end = skip_quoted(line, end);
        else
            end++;
    }
    fields.operand = trim(line.substr(i, end - i));
    return fields;
}

std::vector<std::string> split_operand_list(const std::string& operand)
{
    // There is always at least one item: an empty operand gives one empty string, and 1,(2,3),','
    // gives three items.
    std::vector<std::string> items;
    int depth = 0;
    size_t item_start = 0, i = 0;
    while (i < operand.size()) {
        char c = operand[i];
        if (c == '\'' || c == '"') {
            i = skip_quoted(operand, i);
            continue;
        }
        // A stray ')' is ignored at depth 0; a negative depth would stop later commas from
        // splitting.
        if (c == '(')
            depth++;
        else if (c == ')' && depth > 0)
            depth--;
        else if (c == ',' && depth == 0) {
            items.push_back(trim(operand.substr(item_start, i - item_start)));
            item_start = i + 1;
        }
        i++;
    }
    items.push_back(trim(operand.substr(item_start)));
    return items;
}

bool quoted_string(const std::string& text, std::string* contents)
{
    if (text.size() < 2) return false;
    char quote = text[0];
    if ((quote != '"' && quote != '\'') || text.back() != quote) return false;
    // The first closing quote must be the last character, so "a","b" is refused. On false,
    // contents is left untouched.
    if (text.find(quote, 1) != text.size() - 1) return false;
    *contents = text.substr(1, text.size() - 2);
    return true;
}
