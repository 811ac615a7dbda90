// A test of a command-line tool run in a scratch folder of its own (named by the
// process and the test, so parallel runs never share one), with the files it
// reads written there first and what it printed read back.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "shell_command.h"

struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

class ToolFolderTest : public ::testing::Test {
  protected:
    explicit ToolFolderTest(const std::string& prefix) : prefix_(prefix) {}
    std::filesystem::path dir;
    void SetUp() override
    {
        dir = std::filesystem::temp_directory_path() /
              (prefix_ + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    void write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
    std::string file(const std::string& name) const
    {
        std::ifstream in(dir / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The program with its arguments, in the folder, with no standard input.
    ToolRun run_tool(const std::string& program, const std::string& arguments) const
    {
        const int status = run_shell(shell_quote(program) + " " + arguments +
                                         " > out.txt 2> err.txt < " + NULL_DEVICE,
                                     dir.string());
        return {status, file("out.txt"), file("err.txt")};
    }

  private:
    std::string prefix_;
};
