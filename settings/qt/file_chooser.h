// The file chooser of the front end, which the main window installs as the
// machine's choose_file hook (host/host_hooks.h).
#pragma once

#include <string>

// kind: what the file is for (1 a tape image). Fills `path` and answers 0, or
// answers -1 when the user cancelled.
int run_file_chooser(int kind, std::string& path);
