// Runs a command line through the system's shell, as the firmware tests run the
// runner and the assembler: sh on Linux, cmd.exe on Windows. Tests write their
// command lines for sh, with single quotes around a word; on Windows those become
// the double quotes cmd.exe takes. No word holds a single quote of its own.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <string>

#ifndef _WIN32
#include <sys/wait.h>
#endif

// A path as one word of a command line.
inline std::string shell_quote(const std::string& word)
{
    return "'" + word + "'";
}

#ifdef _WIN32
inline const std::string NULL_DEVICE = "NUL";
#else
inline const std::string NULL_DEVICE = "/dev/null";
#endif

// Runs the command in `dir` (the current folder when empty) and gives its exit
// status, or -1 when it did not exit on its own.
inline int run_shell(const std::string& command, const std::string& dir = "")
{
#ifdef _WIN32
    std::string line = dir.empty() ? command : "cd /d " + shell_quote(dir) + " && " + command;
    std::replace(line.begin(), line.end(), '\'', '"');
    // cmd.exe takes away the first and the last quote of a line that starts with one.
    return std::system(("\"" + line + "\"").c_str());
#else
    const std::string line = dir.empty() ? command : "cd " + shell_quote(dir) + " && " + command;
    const int raw = std::system(line.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
#endif
}
