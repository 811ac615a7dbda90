// The emulator's command line: which file mounts, which is typed, and why an
// argument is left out; the kinds of file by their extension.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/command_line.h"

namespace {

namespace fs = std::filesystem;

TEST(CommandLineTest, FilesOptionsAndProblems)
{
    // The process id in the name keeps test processes running at the same time out of each other's
    // files.
    const fs::path dir = fs::temp_directory_path() / ("kx_cli_" + std::to_string(getpid()));
    fs::remove_all(dir);
    // A folder with a tape extension shows that the extension alone does not make an argument
    // mountable.
    fs::create_directories(dir / "folder.k7");
    for (const char* name : {"a.k7", "b.K7", "p.bas", "q.TXT", "-dash.bas", "x.png"})
        std::ofstream(dir / name) << "x";
    const fs::path old = fs::current_path();
    // The arguments are relative names, so the test must run inside the folder for them to be
    // found. The working directory belongs to the whole process, hence the copy in old.
    fs::current_path(dir);
    // Joining an empty name adds the closing separator, so here + "a.k7" is the full path expected
    // from the parser.
    const std::string here = (dir / "").string();

    struct Case {
        std::vector<std::string> arguments;
        bool help;
        std::string tape, text;
        std::vector<std::pair<MessageRow, std::string>> problems;
    };
    // The kind is judged before existence: noextension was not created, yet it is reported as an
    // unknown kind, while gone.k7 is reported missing. The first tape wins and a second is a
    // problem. Help does not stop the reading, so -h still leaves a.k7 mounted. After "--" a
    // leading dash belongs to a file name.
    const Case cases[] = {
        {{}, false, "", "", {}},
        {{"a.k7"}, false, here + "a.k7", "", {}},
        {{"p.bas", "./b.K7"}, false, here + "b.K7", here + "p.bas", {}},
        {{"q.TXT"}, false, "", here + "q.TXT", {}},
        {{"--help"}, true, "", "", {}},
        {{"-h", "a.k7"}, true, here + "a.k7", "", {}},
        {{"-x", "--platform"},
         false,
         "",
         "",
         {{MESSAGE_COMMAND_LINE_UNKNOWN_OPTION, "-x"},
          {MESSAGE_COMMAND_LINE_UNKNOWN_OPTION, "--platform"}}},
        {{"gone.k7", "folder.k7"},
         false,
         "",
         "",
         {{MESSAGE_COMMAND_LINE_MISSING_FILE, "gone.k7"},
          {MESSAGE_COMMAND_LINE_FOLDER, "folder.k7"}}},
        {{"x.png", "noextension"},
         false,
         "",
         "",
         {{MESSAGE_COMMAND_LINE_UNKNOWN_KIND, "x.png"},
          {MESSAGE_COMMAND_LINE_UNKNOWN_KIND, "noextension"}}},
        {{"a.k7", "b.K7"}, false, here + "a.k7", "", {{MESSAGE_COMMAND_LINE_TOO_MANY, "b.K7"}}},
        {{"--", "-dash.bas"}, false, "", here + "-dash.bas", {}},
        {{"-dash.bas"}, false, "", "", {{MESSAGE_COMMAND_LINE_UNKNOWN_OPTION, "-dash.bas"}}},
        {{"-"}, false, "", "", {{MESSAGE_COMMAND_LINE_UNKNOWN_KIND, "-"}}},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& argument : c.arguments)
            shown += argument + " ";
        SCOPED_TRACE(shown);
        const CommandLine line = parse_command_line(c.arguments);
        EXPECT_EQ(line.help, c.help);
        EXPECT_EQ(line.tape, c.tape);
        EXPECT_EQ(line.text, c.text);
        // Copying the problems into pairs gives a list that compares in one step, with order and
        // number included.
        std::vector<std::pair<MessageRow, std::string>> problems;
        for (const CommandLineProblem& problem : line.problems)
            problems.emplace_back(problem.row, problem.argument);
        EXPECT_EQ(problems, c.problems);
    }
    // Leave the folder before deleting it: some systems refuse to remove the current directory,
    // and later tests would start in one that is gone.
    fs::current_path(old);
    fs::remove_all(dir);
}

TEST(CommandLineTest, KindsByExtension)
{
    // Just the last extension of the last path part counts, in either case: x.k7.png is no tape,
    // nor is /a.k7/b, whose extension is on a folder. A bare k7 has no dot and so no extension.
    const struct {
        const char* path;
        HostFileKind kind;
    } cases[] = {
        {"/a/b.k7", HOST_FILE_TAPE},  {"B.K7", HOST_FILE_TAPE},      {"x.bas", HOST_FILE_TEXT},
        {"x.Txt", HOST_FILE_TEXT},    {"x.k7.png", HOST_FILE_OTHER}, {"k7", HOST_FILE_OTHER},
        {"/a.k7/b", HOST_FILE_OTHER}, {"", HOST_FILE_OTHER},
    };
    for (const auto& c : cases)
        EXPECT_EQ(host_file_kind(c.path), c.kind) << c.path;
}

// Read before Qt starts, the arguments lose Qt's own options and their values
// (both spellings, value apart or after "="), up to "--".
TEST(CommandLineTest, QtOptionsLeftOutBeforeQtStarts)
{
    using Arguments = std::vector<std::string>;
    // Names must match whole, so -platforms stays. The value starts after the first "=", which
    // keeps the later one in vnc:size=640x480. -reverse takes no value, so the -x behind it is
    // kept. A -platform at the end with nothing after it is dropped and gives an empty platform.
    const struct {
        Arguments arguments, kept;
        std::string platform;
    } cases[] = {
        {{"-platform", "offscreen", "--help"}, {"--help"}, "offscreen"},
        {{"--platform=vnc:size=640x480", "a.k7"}, {"a.k7"}, "vnc:size=640x480"},
        {{"-style", "fusion", "-reverse", "-x"}, {"-x"}, ""},
        {{"-stylesheet=a.qss", "-qmljsdebugger=port:1", "-geometry", "10x10"}, {}, ""},
        {{"-platform"}, {}, ""},
        {{"--", "-platform", "x"}, {"--", "-platform", "x"}, ""},
        {{"-platforms", "x"}, {"-platforms", "x"}, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(without_qt_options(c.arguments), c.kept) << c.arguments.size();
        EXPECT_EQ(platform_option(c.arguments), c.platform);
    }
}

TEST(CommandLineTest, WindowSystemFromTheEnvironment)
{
    // A null pointer is an unset variable, and an empty one counts the same. With no platform
    // named, either display is enough; xcb needs the first, the wayland names need the second, and
    // offscreen needs neither. Text after a colon is options and does not change the choice.
    const struct {
        const char* platform;
        const char* display;
        const char* wayland;
        bool reachable;
    } cases[] = {
        {"", nullptr, nullptr, false},
        {"", "", "", false},
        {"", ":0", nullptr, true},
        {"", nullptr, "wayland-0", true},
        {"xcb", nullptr, "w", false},
        {"xcb", ":1", nullptr, true},
        {"wayland", ":1", nullptr, false},
        {"wayland-egl", nullptr, "w", true},
        {"offscreen", nullptr, nullptr, true},
        {"xcb:opt", ":0", nullptr, true},
    };
    // Windows and macOS always have their one window system, whatever the variables say.
#if defined(_WIN32) || defined(__APPLE__)
    constexpr bool ALWAYS_REACHABLE = true;
#else
    constexpr bool ALWAYS_REACHABLE = false;
#endif
    for (const auto& c : cases)
        EXPECT_EQ(window_system_named(c.platform, c.display, c.wayland),
                  ALWAYS_REACHABLE || c.reachable)
            << c.platform << " " << (c.display ? c.display : "-");
}

} // namespace
