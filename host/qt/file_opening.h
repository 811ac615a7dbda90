// Files handed to the emulator from outside its windows: one dropped onto the main
// window, and those named on the command line. A .k7 mounts as the tape unit
// window's Load does; a .bas or .txt is typed as the typing window's file mode
// does, after a text still being typed.
#pragma once

#include <string>

#include "host/command_line.h"

class QMimeData;

// The local file a drag carries when the window takes it: exactly one, of a kind
// it opens. Empty otherwise, and the drop is refused.
std::string droppable_file(const QMimeData* data);
// Mounts or types a file of a kind the window opens; `gone`: the message row for
// a file that is not there.
void open_host_file(const std::string& path, int gone);

// The usage text of --help, in the language of the configuration file in the
// current folder (read only, nothing written), the desktop's without one.
std::string command_line_usage();
// Settings back to their defaults, with the language of the configuration file
// in the current folder when there is one, the desktop's otherwise: for texts
// printed before the start-up.
void take_settings_language();
// Each problem on standard error, at once, before the start-up shows anything.
void report_command_line_problems(const CommandLine& line);
// Once the window has started: the problems all together in one box; then the
// tape is mounted and the text typed.
void apply_command_line(const CommandLine& line);
// The problems' texts, one a line, in the current language.
std::string command_line_problems_text(const CommandLine& line);
