/*
 * Sorts the program's arguments into a tape, a text, a help request and a list of problems, and
 * looks at Qt's options before Qt itself has started. without_qt_options removes what Qt would
 * take, using the same option table as platform_option, and parse_command_line reads what is left.
 * A bad argument is recorded as a problem and the reading goes on, so one mistake doesn't hide the
 * other arguments. window_system_named combines the platform name with the display variables it is
 * handed; it doesn't read the environment itself.
 */
#include "host/command_line.h"

#include <array>
#include <filesystem>
#include <string_view>

namespace {

std::string lower_extension(const std::string& path)
{
    // Only the last extension counts, and a name that is nothing but ".k7" has none by the rules
    // of std::filesystem. Just A to Z are lowered, so the result doesn't depend on the locale:
    // "GAME.K7" gives ".k7".
    std::string extension = std::filesystem::path(path).extension().string();
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return extension;
}

void add_file(CommandLine& line, const std::string& argument)
{
    // The kind is decided from the name before the disk is touched, so a missing "notes.doc" is
    // reported as an unknown kind and not as a missing file.
    const HostFileKind kind = host_file_kind(argument);
    if (kind == HOST_FILE_OTHER) {
        line.problems.push_back({MESSAGE_COMMAND_LINE_UNKNOWN_KIND, argument});
        return;
    }
    std::error_code error;
    // Folders are tested first to get a message of their own, since "games.k7" may be a folder.
    // With the error_code forms a path that cannot be examined answers false and ends up as
    // missing, without an exception.
    if (std::filesystem::is_directory(argument, error)) {
        line.problems.push_back({MESSAGE_COMMAND_LINE_FOLDER, argument});
        return;
    }
    if (!std::filesystem::is_regular_file(argument, error)) {
        line.problems.push_back({MESSAGE_COMMAND_LINE_MISSING_FILE, argument});
        return;
    }
    // Each kind has one slot and a non-empty slot is taken: with "a.k7 b.k7" the first is kept and
    // the second becomes a problem.
    std::string& slot = kind == HOST_FILE_TAPE ? line.tape : line.text;
    if (!slot.empty()) {
        line.problems.push_back({MESSAGE_COMMAND_LINE_TOO_MANY, argument});
        return;
    }
    // Absolute, so that the tape's folder is the file's and not the program's.
    const std::filesystem::path absolute = std::filesystem::absolute(argument, error);
    // If the absolute path cannot be found, the argument is kept as typed. Otherwise "." and ".."
    // are resolved by text alone: "/t/x/../a.k7" becomes "/t/a.k7".
    slot = error ? argument : absolute.lexically_normal().string();
}

// Qt's own options (QGuiApplication and QApplication), each taking a value or not.
struct QtOption {
    std::string_view name;
    // True when the option uses up the next argument, unless its value is attached with "=".
    bool value;
};
// Names stand without dashes and must match whole. A wrong value flag would either swallow a file
// name that follows or leave an option's value behind to be read as a file.
constexpr std::array QT_OPTIONS = {
    QtOption{"platform", true},        QtOption{"platformpluginpath", true},
    QtOption{"platformtheme", true},   QtOption{"plugin", true},
    QtOption{"qwindowgeometry", true}, QtOption{"qwindowicon", true},
    QtOption{"qwindowtitle", true},    QtOption{"session", true},
    QtOption{"display", true},         QtOption{"geometry", true},
    QtOption{"title", true},           QtOption{"name", true},
    QtOption{"style", true},           QtOption{"stylesheet", true},
    QtOption{"reverse", false},        QtOption{"widgetcount", false},
    QtOption{"nograb", false},         QtOption{"dograb", false},
    QtOption{"sync", false},           QtOption{"testability", false},
    QtOption{"qmljsdebugger", false}, // its value always after "="
};

// The Qt option `argument` names ("-style", "--style", "-style=x"), or null.
const QtOption* qt_option(const std::string& argument, bool& value_attached)
{
    // text is only a view into argument, while the returned pointer refers to the constant table
    // and stays valid. value_attached isn't written on the early return, so callers set it to
    // false first.
    std::string_view text(argument);
    if (text.size() < 2 || text[0] != '-') return nullptr;
    // One or two dashes are equal here: "-style=x" and "--style=x" both leave "style=x". A bare
    // "--" leaves an empty name, which matches nothing.
    text.remove_prefix(text[1] == '-' ? 2 : 1);
    const size_t equals = text.find('=');
    value_attached = equals != std::string_view::npos;
    // Without "=" equals is npos, and substr then takes the whole text as the name.
    const std::string_view name = text.substr(0, equals);
    for (const QtOption& option : QT_OPTIONS)
        if (option.name == name) return &option;
    return nullptr;
}

} // namespace

std::vector<std::string> without_qt_options(const std::vector<std::string>& arguments)
{
    std::vector<std::string> kept;
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == "--") {
            // The "--" is copied too, along with all that follows, so that parse_command_line
            // still sees where the options end.
            kept.insert(kept.end(), arguments.begin() + std::ptrdiff_t(i), arguments.end());
            break;
        }
        bool value_attached = false;
        const QtOption* option = qt_option(arguments[i], value_attached);
        if (option == nullptr) {
            kept.push_back(arguments[i]);
            continue;
        }
        // Skips the value: "-platform xcb a.k7" keeps just "a.k7". If the value is missing at the
        // end of the list, i passes the end and the loop stops.
        if (option->value && !value_attached) ++i; // its value follows
    }
    return kept;
}

std::string platform_option(const std::vector<std::string>& arguments)
{
    // A later -platform replaces an earlier one. One that comes last without a value changes
    // nothing.
    std::string platform;
    for (size_t i = 0; i < arguments.size() && arguments[i] != "--"; ++i) {
        bool value_attached = false;
        const QtOption* option = qt_option(arguments[i], value_attached);
        if (option == nullptr || option->name != "platform") continue;
        // The cut is at the first "=", so a value may contain others: "-platform=xcb:a=b" gives
        // "xcb:a=b".
        if (value_attached)
            platform = arguments[i].substr(arguments[i].find('=') + 1);
        else if (i + 1 < arguments.size())
            platform = arguments[++i];
    }
    return platform;
}

bool window_system_named(const std::string& platform, const char* display,
                         const char* wayland_display)
{
#if defined(_WIN32) || defined(__APPLE__)
    (void)platform;
    (void)display;
    (void)wayland_display;
    // On Windows and macOS the window system doesn't depend on these variables.
    return true;
#else
    // Plug-in names may carry options after a colon (xcb:...).
    const std::string name = platform.substr(0, platform.find(':'));
    // An empty name is the default, where either system will do, so both flags are set. A name
    // such as "wayland-egl" counts as Wayland by its start.
    const bool x11 = name.empty() || name == "xcb";
    const bool wayland = name.empty() || name.starts_with("wayland");
    if (!x11 && !wayland) return true; // offscreen, vnc, eglfs...: no display needed
    // A variable set to an empty string counts as not set.
    const bool has_display = display != nullptr && *display != '\0';
    const bool has_wayland = wayland_display != nullptr && *wayland_display != '\0';
    // The display must belong to the system asked for: "xcb" with only WAYLAND_DISPLAY set answers
    // false, but an empty name with the same setting answers true.
    return (x11 && has_display) || (wayland && has_wayland);
#endif
}

HostFileKind host_file_kind(const std::string& path)
{
    const std::string extension = lower_extension(path);
    if (extension == ".k7") return HOST_FILE_TAPE;
    if (extension == ".bas" || extension == ".txt") return HOST_FILE_TEXT;
    return HOST_FILE_OTHER;
}

CommandLine parse_command_line(const std::vector<std::string>& arguments)
{
    CommandLine line;
    // Goes false at the first "--" and stays so. From then on "-demo.k7" is a file name, and so is
    // a second "--".
    bool options = true;
    for (const std::string& argument : arguments) {
        if (options && argument == "--") {
            options = false;
        } else if (options && (argument == "--help" || argument == "-h")) {
            // Help doesn't end the loop, so files and problems after it are still collected.
            line.help = true;
        } else if (options && argument.size() > 1 && argument[0] == '-') {
            // A lone "-" is too short to be an option and goes to add_file, where it is of unknown
            // kind for want of an extension.
            line.problems.push_back({MESSAGE_COMMAND_LINE_UNKNOWN_OPTION, argument});
        } else {
            add_file(line, argument);
        }
    }
    return line;
}
