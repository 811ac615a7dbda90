// The few things the host's files and streams do differently on Windows and on
// POSIX systems, behind one small interface; nothing else in the program asks
// which system it runs on.
#pragma once

#include <cstdio>
#include <string>

// Pushes what was written to `file` through to the disk; false when it failed.
bool platform_flush_to_disk(std::FILE* file);

// Puts `from` in the place of `to`, replacing a file already there in one step:
// a reader sees the old file or the new one, never none. False when it failed
// (both files are then as they were).
bool platform_replace_file(const std::string& from, const std::string& to);

// Creates the file and opens it for writing bytes, only when no file of that
// name exists yet: the test and the creation are one step. nullptr otherwise,
// with errno EEXIST for a name that is taken. (Windows' own C library has no
// "x" mode for fopen.)
std::FILE* platform_create_new_file(const std::string& path);

// Standard input and output carry bytes as they are: no CR LF translation and no
// end of file at a Ctrl-Z, so a program reads and prints the same bytes everywhere.
void platform_binary_stdio();
