// The text that a double click on a debugger list puts on the clipboard: the
// selected lines in list order, each tab turned into one space, each line ended
// by a carriage return and a line feed.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Far more than every list of the window holds together; a bound only so that
// the clipboard is never handed an unbounded text.
constexpr size_t COPY_LIMIT = 16 * 1024 * 1024;

struct CopiedText {
    std::string text;
    int lines_copied;
    int lines_left_out; // lines that did not fit within the limit; the window says so
};

CopiedText copy_text(const std::vector<std::string>& lines, size_t limit = COPY_LIMIT);
