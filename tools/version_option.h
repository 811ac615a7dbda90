// Every command-line tool answers --version with the program's version text (the
// build's date, as the window's title and About box show it).
#pragma once

#include <cstdio>
#include <cstring>

#include "kx_build_date.h" // KX_VERSION_TEXT

// True when an argument is --version: the tool's name and the version text are
// on standard output and the tool ends with status 0.
inline bool answer_version_option(int argc, char** argv, const char* tool)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("%s %s\n", tool, KX_VERSION_TEXT);
            return true;
        }
    }
    return false;
}
