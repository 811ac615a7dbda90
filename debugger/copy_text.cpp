#include "debugger/copy_text.h"

CopiedText copy_text(const std::vector<std::string>& lines, size_t limit)
{
    CopiedText copied{{}, 0, 0};
    for (const std::string& line : lines) {
        // Whole lines only: the first that does not fit ends the copy.
        if (copied.lines_left_out > 0 || copied.text.size() + line.size() + 2 > limit) {
            ++copied.lines_left_out;
            continue;
        }
        for (char c : line)
            copied.text += c == '\t' ? ' ' : c;
        copied.text += "\r\n";
        ++copied.lines_copied;
    }
    return copied;
}
