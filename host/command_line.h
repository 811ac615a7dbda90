// The emulator's command line and the kinds of file it (and a drop onto the
// window) opens: `kestrelix FILE.k7` mounts a tape, `kestrelix FILE.bas` (or
// .txt) types a text once the machine has started, `--help` prints the usage.
// Qt takes its own options (-platform, -style...) out before this sees them.
#pragma once

#include <string>
#include <vector>

#include "host/message_table.h"

enum HostFileKind : int {
    HOST_FILE_OTHER = 0,
    HOST_FILE_TAPE = 1, // .k7
    HOST_FILE_TEXT = 2, // .bas or .txt
};

// By the name's extension, in any case.
HostFileKind host_file_kind(const std::string& path);

struct CommandLineProblem {
    MessageRow row;       // its text, %s for the argument
    std::string argument; // as it was typed
};

struct CommandLine {
    bool help = false;
    std::string tape;                         // absolute path of the tape to mount, or empty
    std::string text;                         // absolute path of the text to type, or empty
    std::vector<CommandLineProblem> problems; // each argument left out, and why
};

// The arguments after the program's name. An unknown option, a file that is not
// there, a name of another kind or a second file of a kind is a problem and is
// left out; the rest still counts. "--" ends the options.
CommandLine parse_command_line(const std::vector<std::string>& arguments);

// The arguments without the options Qt takes for itself (-platform NAME,
// -style=NAME, -reverse...), so that they can be read before Qt has started:
// `--help` must work where no window system can be reached.
std::vector<std::string> without_qt_options(const std::vector<std::string>& arguments);

// Where the window system can be reached, as far as the environment tells
// (platform: the -platform option's value or QT_QPA_PLATFORM, empty for the
// default): on X11 or Wayland, only with DISPLAY or WAYLAND_DISPLAY set.
bool window_system_named(const std::string& platform, const char* display,
                         const char* wayland_display);
// The -platform option's value among the arguments, or "".
std::string platform_option(const std::vector<std::string>& arguments);
