// What the debugger keeps between runs beyond the configuration file: the
// breakpoints after the At box's, and the symbol file the user loaded. They live
// in "kestrelix-extra.ini" beside the configuration file, written through
// QSettings (which keeps the other sections and replaces the file whole).
#pragma once

#include <string>

// The symbol file's path, "" for none.
std::string load_symbol_file_setting();
// Fills the breakpoint list (hits at 0), once the symbols are loaded (a condition
// may name a label). Entries that no longer read as breakpoints are dropped.
void load_breakpoint_settings();
void save_debugger_extra(const std::string& symbol_file);
