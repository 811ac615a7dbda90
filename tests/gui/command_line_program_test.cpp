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

namespace {

namespace fs = std::filesystem;

struct ProgramRun {
    int status;
    std::string out;
};

ProgramRun run_program(const fs::path& dir, const std::string& arguments)
{
    const std::string command = "cd '" + dir.string() + "' && QT_QPA_PLATFORM=offscreen '" +
                                KX_GUI_PATH + "' " + arguments + " 2>/dev/null";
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
    ProgramRun run = run_program(dir, "-platform offscreen --help");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, message_text_in(MESSAGE_COMMAND_LINE_USAGE, 0));
    EXPECT_FALSE(fs::exists(dir / CONFIG_FILE_NAME)); // nothing written

    const Settings saved = settings;
    settings_reset();
    settings.language = 1;
    const std::vector<uint8_t> bytes = config_bytes({settings, true, ""});
    settings = saved;
    std::ofstream(dir / CONFIG_FILE_NAME, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    run = run_program(dir, "-h");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, message_text_in(MESSAGE_COMMAND_LINE_USAGE, 1));
    fs::remove_all(dir);
}

} // namespace
