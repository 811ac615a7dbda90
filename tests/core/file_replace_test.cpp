// The one way every file is rewritten (tapes, configuration, save states,
// screenshots, the assembler's outputs): the old file is replaced whole or left
// exactly as it was, never rewritten in place, and its temporaries are the
// writer's own. Run in the Linux build and the Windows one alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "machine/platform.h"

#ifdef _WIN32
#include <process.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

unsigned long process_number()
{
#ifdef _WIN32
    return static_cast<unsigned long>(_getpid());
#else
    return static_cast<unsigned long>(::getpid());
#endif
}

class FileReplace : public ::testing::Test {
  protected:
    fs::path dir;

    void SetUp() override
    {
        // The process id keeps this folder apart from the same test run at the same
        // time by another build or checkout on this machine.
        dir = fs::temp_directory_path() /
              ("kx_replace_" + std::to_string(process_number()) + "_" +
               std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override
    {
        platform_temporary_fault = 0;
        std::error_code ignored;
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(dir, ignored);
    }
    void put(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
    std::string get(const std::string& name) const
    {
        std::ifstream in(dir / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::error_code replace(const std::string& name, const std::string& bytes) const
    {
        return platform_replace_file((dir / name).string(), [&bytes](std::FILE* file) {
            return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        });
    }
    // Every name in the folder but the ones given.
    std::vector<std::string> others(const std::vector<std::string>& expected) const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) {
            const std::string name = entry.path().filename().string();
            if (std::find(expected.begin(), expected.end(), name) == expected.end())
                names.push_back(name);
        }
        return names;
    }
};

TEST_F(FileReplace, NewContentsTakeThePlaceAndNoTemporaryStays)
{
    EXPECT_FALSE(replace("new.k7", std::string("\r\n\x1a", 3)));
    EXPECT_EQ(get("new.k7"), std::string("\r\n\x1a", 3));
    put("old.k7", std::string(5000, 'o'));
    EXPECT_FALSE(replace("old.k7", "short"));
    EXPECT_EQ(get("old.k7"), "short");
    EXPECT_FALSE(replace("old.k7", ""));
    EXPECT_EQ(get("old.k7"), "");
    EXPECT_EQ(others({"new.k7", "old.k7"}), std::vector<std::string>{});
}

// Nothing can be created beside the file (a folder the user may not write, a
// full disk): the old file keeps every byte and the reason comes back. This is
// where the old replacement wrote the file in place and could leave a fragment.
TEST_F(FileReplace, NoTemporaryMeansTheOldFileIsNeverTouched)
{
    put("tape.k7", std::string(100000, 't'));
    for (const int fault : {ENOSPC, EACCES, EROFS}) {
        platform_temporary_fault = fault;
        const std::error_code error = replace("tape.k7", "new");
        EXPECT_EQ(error, std::error_code(fault, std::generic_category()));
        EXPECT_FALSE(error.message().empty());
        EXPECT_EQ(get("tape.k7"), std::string(100000, 't')) << fault;
    }
    platform_temporary_fault = 0;
    EXPECT_EQ(others({"tape.k7"}), std::vector<std::string>{});

#ifndef _WIN32
    // The real thing, where the system enforces it (not for root).
    if (::geteuid() != 0) {
        fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_TRUE(replace("tape.k7", "new"));
        fs::permissions(dir, fs::perms::owner_all);
        EXPECT_EQ(get("tape.k7"), std::string(100000, 't'));
    }
#endif
}

// A write that fails half way (the disk filled up) leaves the old file whole.
TEST_F(FileReplace, AWriteThatFailsLeavesTheOldFileWhole)
{
    put("state.kxs", "the old state");
    const std::error_code error =
        platform_replace_file((dir / "state.kxs").string(), [](std::FILE* file) {
            std::fwrite("half", 1, 4, file);
            errno = ENOSPC;
            return false;
        });
    EXPECT_EQ(error, std::error_code(ENOSPC, std::generic_category()));
    EXPECT_EQ(get("state.kxs"), "the old state");
    EXPECT_EQ(others({"state.kxs"}), std::vector<std::string>{});
}

TEST_F(FileReplace, WhatIsNoPlainWritableFileIsRefused)
{
    fs::create_directories(dir / "folder" / "inside");
    EXPECT_TRUE(replace("folder", "x"));
    EXPECT_TRUE(fs::is_directory(dir / "folder" / "inside"));
    EXPECT_EQ(others({"folder"}), std::vector<std::string>{});
}

#ifndef _WIN32
// The copy that replaces a private file is never more readable than it was, and
// a new file gets what the user's umask allows.
TEST_F(FileReplace, TheOldFilesPermissionsCarryOverAndANewFileGetsTheUmasks)
{
    put("private.k7", "secret");
    ::chmod((dir / "private.k7").c_str(), 0600);
    const mode_t old_umask = ::umask(0);
    EXPECT_FALSE(replace("private.k7", "still secret"));
    struct stat info {};
    ASSERT_EQ(::stat((dir / "private.k7").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);

    ::chmod((dir / "private.k7").c_str(), 0640);
    EXPECT_FALSE(replace("private.k7", "shared"));
    ASSERT_EQ(::stat((dir / "private.k7").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);

    ::umask(027);
    EXPECT_FALSE(replace("fresh.k7", "new"));
    ASSERT_EQ(::stat((dir / "fresh.k7").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    ::umask(old_umask);
}

TEST_F(FileReplace, ALinkIsFollowedToTheFileItNames)
{
    put("real.k7", "old");
    fs::create_symlink(dir / "real.k7", dir / "link.k7");
    EXPECT_FALSE(replace("link.k7", "new"));
    EXPECT_TRUE(fs::is_symlink(dir / "link.k7"));
    EXPECT_EQ(get("real.k7"), "new");
}
#endif

// Temporaries carry their writer's process number: one left by a writer that is
// gone (killed during a write) goes at the next replacement, one of a writer that
// still runs stays, and nothing that is not such a temporary is touched.
TEST_F(FileReplace, OnlyTemporariesOfWritersThatAreGoneAreRemoved)
{
    put("t.k7", "tape");
    const std::string gone = "t.k7.2000000000-1.kxtmp"; // no process has that number
    const std::string self = "t.k7." + std::to_string(process_number()) + "-999.kxtmp";
    const std::vector<std::string> kept = {"t.k7.kxtmp", "t.k7.12x-1.kxtmp",
                                           "other.k7.2000000000-1.kxtmp",
                                           "t.k7.2000000000-1.kxtmp.bak", self};
    put(gone, "half a tape");
    for (const std::string& name : kept)
        put(name, "not ours to remove");
    fs::create_directories(dir / "t.k7.2000000001-1.kxtmp");
    EXPECT_FALSE(replace("t.k7", "new tape"));
    EXPECT_EQ(get("t.k7"), "new tape");
    EXPECT_FALSE(fs::exists(dir / gone));
    for (const std::string& name : kept)
        EXPECT_EQ(get(name), "not ours to remove") << name;
    EXPECT_TRUE(fs::is_directory(dir / "t.k7.2000000001-1.kxtmp"));
}

} // namespace
