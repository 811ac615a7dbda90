// The real program's --help: the usage on standard output and exit status 0,
// with Qt's own options before it still taken by Qt, and in the language of the
// configuration file of the folder it starts in.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/message_table.h"
#include "settings/config_file.h"
#include "settings/settings.h"
#include "settings/state_file.h"
#include "settings/version_text.h"

#include "kx_build_date.h" // KX_BUILD_DATE, KX_VERSION_TEXT

namespace {

namespace fs = std::filesystem;

struct ProgramRun {
    int status;
    std::string out;
};

// environment: how the program is started ("QT_QPA_PLATFORM=offscreen", or env
// -u ... for a machine without a window system); errors: where standard error goes.
ProgramRun run_program(const fs::path& dir, const std::string& arguments,
                       const std::string& environment = "QT_QPA_PLATFORM=offscreen",
                       const std::string& errors = "2>/dev/null")
{
    const std::string command = "cd '" + dir.string() + "' && " + environment + " '" + KX_GUI_PATH +
                                "' " + arguments + " " + errors;
    ProgramRun run{-1, ""};
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.out.append(buffer, got);
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(CommandLineProgram, HelpPrintsTheUsageInTheSettingsLanguage)
{
    const fs::path dir = fs::temp_directory_path() / ("kx_cli_help_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Without a file, the desktop's language: French for a French locale only.
    for (const auto& [locale, language] : {std::pair<const char*, int>{"fr_FR.UTF-8", 0},
                                           {"fr_CA", 0},
                                           {"en_US.UTF-8", 1},
                                           {"de_DE.UTF-8", 1}}) {
        SCOPED_TRACE(locale);
        const ProgramRun run =
            run_program(dir, "-platform offscreen --help",
                        std::string("env -u LANGUAGE LC_ALL=") + locale + " LANG=" + locale);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, message_text_in(MESSAGE_COMMAND_LINE_USAGE, language));
    }
    EXPECT_FALSE(fs::exists(dir / CONFIG_FILE_NAME)); // nothing written

    const Settings saved = settings;
    settings_reset();
    settings.language = 1;
    const std::vector<uint8_t> bytes = config_bytes({settings, machine_configuration, true, ""});
    settings = saved;
    std::ofstream(dir / CONFIG_FILE_NAME, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // A file keeps its language, whatever the desktop's.
    const ProgramRun run = run_program(dir, "-h", "env -u LANGUAGE LC_ALL=fr_FR.UTF-8");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, message_text_in(MESSAGE_COMMAND_LINE_USAGE, 1));
    fs::remove_all(dir);
}

// --version: the version text the title shows, before anything else happens.
TEST(CommandLineProgram, VersionPrintsTheVersionText)
{
    EXPECT_EQ(make_version_text(KX_BUILD_DATE), KX_VERSION_TEXT);
    const fs::path dir = fs::temp_directory_path() / ("kx_cli_version_" + std::to_string(getpid()));
    fs::create_directories(dir);
    for (const char* arguments : {"--version", "-platform offscreen --version", "x.k7 --version"}) {
        const ProgramRun run = run_program(dir, arguments, "env -u DISPLAY -u QT_QPA_PLATFORM");
        EXPECT_EQ(run.status, 0) << arguments;
        EXPECT_EQ(run.out, std::string("kestrelix ") + KX_VERSION_TEXT + "\n") << arguments;
    }
    EXPECT_FALSE(fs::exists(dir / CONFIG_FILE_NAME)); // nothing written
    fs::remove_all(dir);
}

// No window system at all (no DISPLAY, no Wayland, Qt's default platform): Qt
// would end the program with an abort, so the usage and a wrong argument are
// answered before it starts.
TEST(CommandLineProgram, HelpAndAWrongArgumentNeedNoWindowSystem)
{
    const fs::path dir =
        fs::temp_directory_path() / ("kx_cli_nodisplay_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    settings.language = 0; // a French desktop's, with no configuration file
    const std::string no_display =
        "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u LANGUAGE LC_ALL=fr_FR.UTF-8";
    struct Case {
        const char* arguments;
        int status;
        std::string out; // standard output and error together
    };
    const Case cases[] = {
        {"--help", 0, message_text_in(MESSAGE_COMMAND_LINE_USAGE, 0)},
        {"-style fusion -h", 0, message_text_in(MESSAGE_COMMAND_LINE_USAGE, 0)},
        {"--bogus", 2,
         std::string("kestrelix: ") + fill_message(MESSAGE_COMMAND_LINE_UNKNOWN_OPTION, "--bogus") +
             "\n"},
        {"missing.k7", 2,
         std::string("kestrelix: ") +
             fill_message(MESSAGE_COMMAND_LINE_MISSING_FILE, "missing.k7") + "\n"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = run_program(dir, c.arguments, no_display, "2>&1");
        EXPECT_EQ(run.status, c.status) << c.arguments;
        EXPECT_EQ(run.out, c.out) << c.arguments;
    }
    EXPECT_FALSE(fs::exists(dir / CONFIG_FILE_NAME)); // nothing written
    fs::remove_all(dir);
}

} // namespace
