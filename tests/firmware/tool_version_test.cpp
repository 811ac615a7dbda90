// Every command-line tool answers --version with the version text (the build's
// date, year.month.day) and status 0, whatever else the line holds.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "shell_command.h"

namespace {

namespace fs = std::filesystem;

// "NAME YYYY.MM.DD" and a line end. (No std::regex: GCC 12 warns inside it.)
bool is_version_line(const std::string& text, const std::string& name)
{
    std::string rest = text;
    if (rest.size() >= 2 && rest.compare(rest.size() - 2, 2, "\r\n") == 0)
        rest.resize(rest.size() - 2);
    else if (!rest.empty() && rest.back() == '\n')
        rest.pop_back();
    else
        return false;
    const std::string pattern = name + " 9999.99.99";
    if (rest.size() != pattern.size()) return false;
    for (size_t i = 0; i < rest.size(); ++i) {
        const bool digit = i > name.size() && pattern[i] == '9';
        if (digit ? !std::isdigit(static_cast<unsigned char>(rest[i])) : rest[i] != pattern[i])
            return false;
    }
    return true;
}

TEST(ToolVersion, EveryToolAnswersVersion)
{
    // The process id keeps this folder apart from the same test run at the same
    // time by another build or checkout on this machine.
    const fs::path dir =
        fs::temp_directory_path() / ("kx_tool_version_" + std::to_string(getpid()));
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
            EXPECT_TRUE(is_version_line(text.str(), tool.name)) << text.str();
        }
    }
    fs::remove_all(dir);
}

} // namespace
