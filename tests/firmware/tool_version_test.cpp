// Every command-line tool answers --version with the version text (the build's
// date, year.month.day) and status 0, whatever else the line holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "shell_command.h"

namespace {

namespace fs = std::filesystem;

TEST(ToolVersion, EveryToolAnswersVersion)
{
    const fs::path dir = fs::temp_directory_path() / "kx_tool_version";
    fs::create_directories(dir);
    const struct {
        const char* path;
        const char* name;
    } tools[] = {{KX_RUN_PATH, "kestrelix-run"},
                 {KX_ASM_PATH, "kestrelix-asm"},
                 {KX_TAPE_PATH, "kestrelix-tape"},
                 {KX_BENCH_PATH, "kestrelix-bench"}};
    for (const auto& tool : tools) {
        for (const char* arguments : {" --version", " --help --version", " list x.k7 --version"}) {
            SCOPED_TRACE(std::string(tool.name) + arguments);
            const fs::path out = dir / "out.txt";
            EXPECT_EQ(
                run_shell(shell_quote(tool.path) + arguments + " > " + shell_quote(out.string())),
                0);
            std::ifstream in(out, std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            EXPECT_TRUE(std::regex_match(
                text.str(), std::regex(std::string(tool.name) + " \\d{4}\\.\\d\\d\\.\\d\\d\r?\n")))
                << text.str();
        }
    }
    fs::remove_all(dir);
}

} // namespace
