/*
 * Calls the assembler's command function inside the test process and checks its exit status, its
 * stderr text and the files it leaves. The fixture gives each test a folder of its own, made in
 * SetUp and deleted in TearDown. There write puts a source, run starts the command and keeps its
 * stderr in errors, and read fetches an output for comparison.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <cerrno>
#include <csignal>
#include <cstring>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "machine/platform.h"
#include "tools/asm/command.h"

namespace {

namespace fs = std::filesystem;

class AsmCommand : public ::testing::Test {
  protected:
    fs::path root;
    std::string errors; // what the last run printed on stderr

    void SetUp() override
    {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Test name and process number keep tests that run at the same time apart.
        root = fs::temp_directory_path() /
               ("kx_asmcmd_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }

    std::string path(const std::string& name) { return (root / name).string(); }

    std::string write(const std::string& name, const std::string& text)
    {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is handed out; binary mode keeps a newline as one byte.
        std::ofstream(path(name), std::ios::binary) << text;
        return path(name);
    }

    std::string read(const std::string& name)
    {
        std::ifstream in(path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    int run(std::vector<std::string> args)
    {
        args.insert(args.begin(), "kestrelix-asm");
        // The pointers lead into args, so they are collected after the insert, which may move the
        // strings.
        std::vector<const char*> argv;
        for (const std::string& a : args)
            argv.push_back(a.c_str());
        ::testing::internal::CaptureStderr();
        int status = asm_command(static_cast<int>(argv.size()), argv.data());
        errors = ::testing::internal::GetCapturedStderr();
        return status;
    }
};

TEST_F(AsmCommand, WritesTheRangeListingAndSymbols)
{
    // V is 5, so the bytes 86 05 land at C001 and C002; C000 and C003 are in the range but not
    // assembled and come out as FF.
    std::string source = write("p.asm", " ORG $C001\nGO LDAA #V\n");
    ASSERT_EQ(run({"-D", "V=2+3", "-o", path("p.bin"), "--range", "C000-C003", "--listing",
                   path("p.lst"), "--symbols=" + path("p.sym"), source}),
              0)
        << errors;
    EXPECT_EQ(read("p.bin"), std::string("\xFF\x86\x05\xFF", 4));
    EXPECT_EQ(read("p.sym"), "GO = $C001\nV = $0005 EQU\n"); // a -D value is no place
    EXPECT_NE(read("p.lst").find("C001  8605"), std::string::npos);
    EXPECT_EQ(errors, "");
}

TEST_F(AsmCommand, DefaultRangeIsLowestToHighestByte)
{
    // $10 to $13 makes four bytes, with FF in the gap at $11 and $12.
    std::string source = write("p.asm", " ORG $10\n FCB 1\n ORG $13\n FCB 2\n");
    ASSERT_EQ(run({"-DNAME", "-o", path("p.bin"), source}), 0) << errors;
    EXPECT_EQ(read("p.bin"), std::string("\x01\xFF\xFF\x02", 4));
}

TEST_F(AsmCommand, ErrorsLeaveNoOutputBehind)
{
    struct Case {
        const char* source;
        const char* range;
        const char* message;
    };
    // 300 is above 255, the largest 8-bit value; $E000 is just past the range's end at $DFFF; and
    // 2^30 * 2^31 * 4 is 2^63, whose negative fits 64 signed bits while its quotient by -1 does
    // not.
    const Case cases[] = {
        {" NOP\n LDAA #300\n FOO\n", "0000-FFFF", ":2: value too large for 8 bits\n"},
        {" ORG $E000\n NOP\n", "C000-DFFF", ":2: address outside the range\n"},
        {" NOP\nX EQU (-($40000000*$80000000)*4)/(-1)\n", "0000-FFFF", ":2: overflow\n"},
    };
    for (const Case& c : cases) {
        std::string source = write("bad.asm", c.source);
        // Stale files from an earlier, successful run must not survive a failure.
        write("bad.bin", "old");
        write("bad.lst", "old");
        EXPECT_EQ(
            run({"-o", path("bad.bin"), "--range", c.range, "--listing", path("bad.lst"), source}),
            1);
        EXPECT_EQ(errors.substr(0, errors.find('\n') + 1), source + c.message) << c.source;
        EXPECT_FALSE(fs::exists(path("bad.bin"))) << c.source;
        EXPECT_FALSE(fs::exists(path("bad.lst"))) << c.source;
        EXPECT_FALSE(fs::exists(path("bad.bin.tmp"))) << c.source;
    }
}

// A full disk (or a folder the user may not write) once gave exit 0 and 0-byte
// files: now exit 1 with the file and the reason, and the old files whole.
TEST_F(AsmCommand, AFailedWriteKeepsTheOldFilesAndSaysWhy)
{
    // The 8000 bytes must stay above the 4096 allowed by the size limit further down.
    const std::string source = write("p.asm", " ORG $100\n FILL 0,8000\n");
    const auto check = [&](const std::string& reason) {
        EXPECT_EQ(run({"-o", path("p.bin"), "--listing", path("p.lst"), "--symbols", path("p.sym"),
                       source}),
                  1);
        EXPECT_EQ(errors, path("p.bin") + ": cannot write: " + reason + "\n");
        EXPECT_EQ(read("p.bin"), "old bin");
        EXPECT_EQ(read("p.lst"), "old lst");
        EXPECT_EQ(read("p.sym"), "old sym");
        // The source and the three old outputs make four.
        EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 4)
            << "a temporary file was left";
    };
    write("p.bin", "old bin");
    write("p.lst", "old lst");
    write("p.sym", "old sym");
    // No temporary file can be made beside the output.
    platform_temporary_fault = ENOSPC;
    check(std::strerror(ENOSPC));
    // The fault is a global variable: left set, it could hide the size limit tested next and reach
    // later tests.
    platform_temporary_fault = 0;
#ifndef _WIN32
    // The disk fills while the bytes are written: a limit on the size of any file
    // the process writes fails the write as the end of the space would.
    rlimit old_limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    // By default SIGXFSZ ends the process; ignored, it lets the write fail with EFBIG.
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old_limit;
    // Only the soft limit goes down, so the process may raise it again without privileges.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The status is checked after the limit is lifted, since the limit covers any file the process
    // writes, the test framework's own included.
    const int status =
        run({"-o", path("p.bin"), "--listing", path("p.lst"), "--symbols", path("p.sym"), source});
    setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(errors, path("p.bin") + ": cannot write: " + std::strerror(EFBIG) + "\n");
    EXPECT_EQ(read("p.bin"), "old bin");
    EXPECT_EQ(read("p.lst"), "old lst");
    EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 4);
#endif
}

TEST_F(AsmCommand, UsageErrors)
{
    std::string source = write("p.asm", " NOP\n");
    // In order: no source, no output, a range that runs backwards, a range with one end, an
    // unknown option, two sources.
    const std::vector<std::string> cases[] = {
        {"-o", path("p.bin")},
        {source},
        {"-o", path("p.bin"), "--range", "D000-C000", source},
        {"-o", path("p.bin"), "--range", "C000", source},
        {"-o", path("p.bin"), "--bogus", source},
        {"-o", path("p.bin"), source, source},
    };
    for (const std::vector<std::string>& args : cases) {
        EXPECT_EQ(run(args), 1) << args.back();
        EXPECT_NE(errors.find("usage:"), std::string::npos) << args.back();
        EXPECT_FALSE(fs::exists(path("p.bin")));
    }
}

} // namespace
