// The cassette drive: reading, recording, winding, mounting through the file
// chooser, and the write-back that never damages the tape file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/host_hooks.h"
#include "host/message_table.h"
#include "machine/platform.h"
#include "machine/tape.h"
#include "tests/core/clean_machine.h"

namespace {

namespace fs = std::filesystem;

// Runs the cassette drive through its free functions and checks three things: the global tape
// state, the bytes left on disk and what the drive told the host. The host hooks are replaced by
// lambdas that record into the variables here, and the fixture empties these before each test.
// Tests start a tape either with the mount helper, which sets the path and calls tape_load(0), or
// with tape_load(1), which asks the chooser hook for a path. Recorded bytes reach the file only at
// a save, so most recording tests write, save or unload, and then read the file back.
std::vector<int> warnings;
int counter_refreshes = 0;
std::string chooser_answer;                                // empty = the user cancels
std::vector<std::pair<std::string, std::string>> failures; // path, reason

// Gives each test its own directory, fresh recorders and a reset drive, so no test depends on what
// another one mounted or left on disk.
class TapeTest : public ::testing::Test {
  protected:
    fs::path dir;
    void SetUp() override
    {
        start_clean_machine();
        // Emptied after the machine has started, so anything the start reports through hooks left
        // from an earlier test is not counted.
        warnings.clear();
        counter_refreshes = 0;
        chooser_answer.clear();
        failures.clear();
        host_hooks.tape_save_failed = [](const std::string& file, const std::string& reason) {
            failures.emplace_back(file, reason);
        };
        host_hooks.post_warning = [](int row) { warnings.push_back(row); };
        host_hooks.refresh_tape_counter = [] { ++counter_refreshes; };
        // Answers only requests of kind 1. A return of -1 means cancelled and leaves path
        // untouched; 0 means path now holds the answer.
        host_hooks.choose_file = [](int kind, std::string& path) {
            if (kind != 1 || chooser_answer.empty()) return -1;
            path = chooser_answer;
            return 0;
        };
        // The process id and the test's name together keep test processes running at the same time
        // out of each other's files.
        dir = fs::temp_directory_path() /
              ("kx_tape_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run with the same process id may have left; remove_all takes
        // a missing path as no error.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The drive's directory falls back to program_dir when it is empty or a path has no
        // separator, and the tests compare the two as strings.
        program_dir = (dir / "").string(); // ends with the system's separator
        tape_reset_state();
    }
    void TearDown() override
    {
        start_clean_machine();
        fs::remove_all(dir);
    }
    std::string path(const std::string& name) const { return (dir / name).string(); }
    // Byte i is (i * 7 + seed) & 0xFF, so byte 100 is 700 & 0xFF = 188. As 7 is odd, the pattern
    // repeats only after 256 bytes, and a copy shifted by less shows up. An existing file is
    // replaced.
    void make_file(const std::string& name, int size, int seed = 0)
    {
        // Binary mode matters: byte 38 is 266 & 0xFF = 10, a newline, which text mode would expand
        // to two bytes on Windows.
        std::ofstream out(dir / name, std::ios::binary);
        for (int i = 0; i < size; ++i)
            out.put(static_cast<char>((i * 7 + seed) & 0xFF));
    }
    // A file that cannot be opened gives an empty string, the same as an empty file, which is why
    // sizes are asserted before bytes are indexed.
    std::string contents(const std::string& name) const
    {
        std::ifstream in(dir / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Mounts without the chooser. The protection is set before tape_load(0), which keeps it as it
    // is, whereas a mount through the chooser comes up protected. The ASSERT leaves only this
    // helper, not the calling test.
    void mount(const std::string& name, bool writable = false)
    {
        tape_set_path(path(name), 1);
        tape.write_protected = !writable;
        tape_load(0);
        ASSERT_TRUE(tape.loaded);
    }
};

TEST_F(TapeTest, EmptyTapeEndsAtTheFirstRead)
{
    make_file("empty.k7", 0);
    mount("empty.k7");
    EXPECT_EQ(tape.length, 0);
    EXPECT_EQ(tape.capacity, 4096);
    EXPECT_EQ(tape_read_byte(), 0);
    EXPECT_EQ(warnings, std::vector<int>{MESSAGE_END_OF_TAPE});
    // The failed read still moves the position, here one past a length of 0.
    EXPECT_EQ(tape.position, 1);
}

TEST_F(TapeTest, ReadingPastTheEndWarnsOnceUntilRewound)
{
    make_file("t.k7", 1000);
    mount("t.k7");
    const std::string expected = contents("t.k7");
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(tape_read_byte(), static_cast<uint8_t>(expected[i]));
    // Reading the last byte is not yet the end; the warning comes with read 1001 and is not
    // repeated by read 1002.
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(tape_read_byte(), 0);
    EXPECT_EQ(tape_read_byte(), 0);
    EXPECT_EQ(warnings, std::vector<int>{MESSAGE_END_OF_TAPE});
    tape_seek(0);
    EXPECT_EQ(tape_read_byte(), static_cast<uint8_t>(expected[0]));
}

TEST_F(TapeTest, CounterStepsEvery512Bytes)
{
    make_file("t.k7", 1100);
    mount("t.k7");
    // Zeroed after the mount, so only refreshes caused by reading count.
    counter_refreshes = 0;
    for (int i = 0; i < 511; ++i)
        tape_read_byte();
    // 511 bytes are still step 0; the 512th read moves the counter to 1 and refreshes the display
    // once.
    EXPECT_EQ(tape_counter(), 0);
    EXPECT_EQ(counter_refreshes, 0);
    tape_read_byte();
    EXPECT_EQ(tape_counter(), 1);
    EXPECT_EQ(counter_refreshes, 1);
}

TEST_F(TapeTest, SeekIsClampedToTheTape)
{
    make_file("t.k7", 1000);
    mount("t.k7");
    // Pairs of requested and expected position. The upper bound is the length itself, so 1000,
    // just after the last byte, is a valid place to stand and to record from.
    const int cases[][2] = {{-512, 0}, {0, 0}, {600, 600}, {1000, 1000}, {5000, 1000}};
    for (const auto& c : cases) {
        tape_seek(c[0]);
        EXPECT_EQ(tape.position, c[1]) << c[0];
    }
    // An empty drive has nothing to wind, so the same clamp gives 0.
    tape_unload();
    tape_seek(300);
    EXPECT_EQ(tape.position, 0);
}

TEST_F(TapeTest, RecordingGrowsTheBufferAndIsSavedWhole)
{
    make_file("new.k7", 0);
    mount("new.k7", true);
    for (int i = 0; i < 5000; ++i) {
        tape_write_byte(i & 0xFF);
        // This is byte 4095, one short of a full buffer. The test leaves open whether the buffer
        // grows when it fills or at the byte after.
        if (i == 4094) {
            EXPECT_EQ(tape.capacity, 4096);
        }
    }
    EXPECT_EQ(tape.capacity, 8192);
    EXPECT_EQ(tape.length, 5000);
    EXPECT_TRUE(tape.modified);
    tape_save();
    EXPECT_FALSE(tape.modified);
    const std::string saved = contents("new.k7");
    ASSERT_EQ(saved.size(), 5000u);
    // 4999 & 0xFF is 135, above 127, so the cast is needed where char is signed.
    EXPECT_EQ(static_cast<uint8_t>(saved[4999]), 4999 & 0xFF);
    // The save goes through a temporary beside the tape, named with this suffix; none may remain
    // after success.
    EXPECT_FALSE(fs::exists(path("new.k7.kxtmp")));
}

TEST_F(TapeTest, RecordingInsideTheImageOverwrites)
{
    make_file("t.k7", 1000);
    mount("t.k7", true);
    const std::string before = contents("t.k7");
    tape_seek(100);
    for (int i = 0; i < 10; ++i)
        tape_write_byte(0xEE);
    // Bytes 100 to 109 are replaced in place, so the length must not grow.
    EXPECT_EQ(tape.length, 1000);
    tape_save();
    const std::string after = contents("t.k7");
    ASSERT_EQ(after.size(), 1000u);
    EXPECT_EQ(after.substr(0, 100), before.substr(0, 100));
    EXPECT_EQ(after.substr(100, 10), std::string(10, '\xEE'));
    EXPECT_EQ(after.substr(110), before.substr(110));
}

TEST_F(TapeTest, ProtectedOrEmptyDriveRefusesBytes)
{
    // No tape: the recording is lost, and said so once per recording.
    tape_write_byte(1);
    tape_write_byte(2);
    EXPECT_EQ(tape_read_byte(), 0);
    EXPECT_EQ(warnings, std::vector<int>{MESSAGE_TAPE_NO_TAPE_RECORDING});
    tape_clock(TAPE_QUIET_CYCLES - 1);
    tape_write_byte(3); // the same recording
    EXPECT_EQ(warnings.size(), 1u);
    tape_clock(TAPE_QUIET_CYCLES);
    tape_write_byte(4); // the next one
    EXPECT_EQ(warnings, std::vector<int>(2, MESSAGE_TAPE_NO_TAPE_RECORDING));
    tape_clock(TAPE_QUIET_CYCLES);
    warnings.clear();
    make_file("t.k7", 10);
    mount("t.k7");
    tape_write_byte(1);
    tape_write_byte(2);
    EXPECT_EQ(warnings, (std::vector<int>{MESSAGE_TAPE_PROTECTED, MESSAGE_TAPE_PROTECTED}));
    EXPECT_EQ(tape.position, 0);
    EXPECT_FALSE(tape.modified);
}

TEST_F(TapeTest, ByteSkippedByAReadPastTheEndBecomesZero)
{
    make_file("t.k7", 20);
    mount("t.k7", true);
    tape.data[20] = 0x55; // whatever the buffer held there
    tape_seek(20);
    tape_read_byte(); // past the end: position 21
    // Writing at 21 on a 20-byte image leaves a gap at 20. It must be cleared, or the stale 0x55
    // would be saved as if recorded.
    tape_write_byte(0x77);
    EXPECT_EQ(tape.length, 22);
    tape_save();
    const std::string saved = contents("t.k7");
    ASSERT_EQ(saved.size(), 22u);
    EXPECT_EQ(saved[20], '\0');
    EXPECT_EQ(saved[21], '\x77');
}

TEST_F(TapeTest, FullBufferKeepsTheRecordingAndRefusesMore)
{
    make_file("t.k7", 0);
    mount("t.k7", true);
    // Deliberately no multiple of 4096: growth from 4096 must stop at 6000 instead of doubling to
    // 8192.
    tape.max_capacity = 6000;
    for (int i = 0; i < 6003; ++i)
        tape_write_byte(0x41);
    EXPECT_EQ(tape.length, 6000);
    EXPECT_EQ(tape.capacity, 6000);
    // Of 6003 bytes 6000 fit; the other three are refused with one warning each.
    EXPECT_EQ(warnings, std::vector<int>(3, MESSAGE_TAPE_PROTECTED));
    tape_seek(10); // inside the image recording still works
    tape_write_byte(0x42);
    EXPECT_EQ(warnings.size(), 3u);
    tape_save();
    const std::string saved = contents("t.k7");
    ASSERT_EQ(saved.size(), 6000u);
    EXPECT_EQ(saved[10], 'B');
}

TEST_F(TapeTest, FailedWriteBackNeverReleasesTheRecording)
{
    make_file("t.k7", 100);
    make_file("other.k7", 10);
    mount("t.k7", true);
    tape_seek(50);
    tape_write_byte(0xAA);
    // The rename fails (a folder now stands in the file's place, and not even root
    // can rename a file over it): the folder stays and no temporary is left behind.
    fs::remove(dir / "t.k7");
    fs::create_directories(dir / "t.k7" / "inside");
    EXPECT_EQ(tape_save(), -1);
    EXPECT_FALSE(tape.save_error.empty());
    EXPECT_TRUE(fs::is_directory(dir / "t.k7"));
    EXPECT_FALSE(fs::exists(dir / "t.k7.kxtmp"));

    // Whatever would release the image keeps it, reports the path and the reason.
    const auto expect_kept = [&](const char* what) {
        EXPECT_TRUE(tape.loaded) << what;
        EXPECT_TRUE(tape.modified) << what;
        EXPECT_EQ(tape.file_name, "t.k7") << what;
        EXPECT_EQ(tape.length, 100) << what;
        EXPECT_EQ(tape.data[50], 0xAA) << what;
        ASSERT_EQ(failures.size(), 1u) << what;
        EXPECT_EQ(failures[0].first, path("t.k7")) << what;
        EXPECT_EQ(failures[0].second, tape.save_error) << what;
        failures.clear();
    };
    EXPECT_EQ(tape_unload(), -1);
    expect_kept("unload");
    chooser_answer = path("other.k7");
    tape_load(1);
    expect_kept("another mount");
    tape_load(0);
    expect_kept("hard reset");
    EXPECT_EQ(tape.position, 51); // a reset does not wind the tape

    // An existing file is never replaced by it; a new name takes the recording.
    chooser_answer = path("other.k7");
    tape_load(1);
    expect_kept("an existing file");
    EXPECT_EQ(contents("other.k7").size(), 10u);
    chooser_answer = path("moved.k7");
    tape_load(1);
    EXPECT_TRUE(failures.empty());
    EXPECT_TRUE(tape.loaded);
    EXPECT_EQ(tape.file_name, "moved.k7");
    EXPECT_FALSE(tape.modified);
    std::string saved = contents("moved.k7");
    ASSERT_EQ(saved.size(), 100u);
    EXPECT_EQ(static_cast<uint8_t>(saved[50]), 0xAA);

    // A later failure retries at the next save, once the way is clear.
    tape_write_byte(0xBB);
    fs::remove(dir / "moved.k7");
    fs::create_directories(dir / "moved.k7" / "inside");
    EXPECT_EQ(tape_save(), -1);
    fs::remove_all(dir / "moved.k7");
    EXPECT_EQ(tape_unload(), 0);
    EXPECT_TRUE(failures.empty());
    saved = contents("moved.k7");
    ASSERT_EQ(saved.size(), 100u);
    EXPECT_EQ(static_cast<uint8_t>(saved[51]), 0xBB);
}

// No temporary can be made beside the tape (a folder the user may not write, a
// full disk): the tape file is never rewritten in place, the recording stays in
// memory with the reason, and the next save tries again.
TEST_F(TapeTest, WriteBackWithoutATemporaryFileLeavesTheOldTapeWhole)
{
    make_file("t.k7", 100);
    const std::string before = contents("t.k7");
    mount("t.k7", true);
    tape_write_byte(0x11);
    platform_temporary_fault = ENOSPC;
    EXPECT_EQ(tape_save(), -1);
    platform_temporary_fault = 0;
    EXPECT_TRUE(tape.modified);
    EXPECT_EQ(tape.save_error, std::generic_category().message(ENOSPC));
    EXPECT_EQ(contents("t.k7"), before);
    EXPECT_EQ(tape.data[0], 0x11);

    // A folder of the old temporary's name is in nobody's way now.
    fs::create_directories(dir / "t.k7.kxtmp" / "inside");
    EXPECT_EQ(tape_save(), 0);
    EXPECT_FALSE(tape.modified);
    EXPECT_EQ(static_cast<uint8_t>(contents("t.k7")[0]), 0x11);
    EXPECT_EQ(contents("t.k7").size(), 100u);
    EXPECT_TRUE(fs::is_directory(dir / "t.k7.kxtmp"));
}

TEST_F(TapeTest, MountingNeverEmptiesAFileAndTakesOnlyRegularFiles)
{
    // An existing file is never opened for writing by the mount, readable or not.
    make_file("locked.k7", 64, 3);
    const std::string before = contents("locked.k7");
    fs::permissions(dir / "locked.k7", fs::perms::none);
    chooser_answer = path("locked.k7");
    tape_load(1);
    fs::permissions(dir / "locked.k7", fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(contents("locked.k7"), before);
#ifndef _WIN32 // Windows has no unreadable mode, only a read-only one
    if (geteuid() != 0) {
        EXPECT_FALSE(tape.loaded);
        EXPECT_EQ(warnings, std::vector<int>{MESSAGE_TAPE_UNREADABLE});
    }
#endif
    tape_unload();
    warnings.clear();

    // A folder, a FIFO (which must not block) and a dangling link are refused,
    // where the system has them.
    fs::create_directories(dir / "folder.k7");
    std::vector<const char*> refused = {"folder.k7"};
#ifndef _WIN32
    ASSERT_EQ(mkfifo(path("fifo.k7").c_str(), 0600), 0);
    refused.push_back("fifo.k7");
#endif
    std::error_code no_links;
    fs::create_symlink(dir / "nowhere" / "x.k7", dir / "dangling.k7", no_links);
    if (!no_links) refused.push_back("dangling.k7");
    for (const char* name : refused) {
        chooser_answer = path(name);
        tape_load(1);
        EXPECT_FALSE(tape.loaded) << name;
        EXPECT_TRUE(tape.file_name.empty()) << name;
        EXPECT_EQ(warnings, std::vector<int>{MESSAGE_TAPE_OPEN_ERROR}) << name;
        warnings.clear();
    }
    EXPECT_FALSE(fs::exists(dir / "nowhere"));

    // The start-up's mount refuses them too, and says why; a stored tape that is
    // simply gone leaves the drive empty without a word.
    tape_set_path(path("folder.k7"), 1);
    tape_load(0);
    EXPECT_FALSE(tape.loaded);
    EXPECT_EQ(warnings, std::vector<int>{MESSAGE_TAPE_OPEN_ERROR});
    warnings.clear();
    for (const char* gone : {"dangling.k7", "never.k7"}) {
        tape_set_path(path(gone), 1);
        tape_load(0);
        EXPECT_FALSE(tape.loaded) << gone;
        EXPECT_TRUE(warnings.empty()) << gone;
    }
}

TEST_F(TapeTest, LongPathsMountAndSave)
{
#ifdef _WIN32
    GTEST_SKIP() << "paths beyond 260 characters need Windows' long path support";
#endif
    fs::path deep = dir;
    // Six folders of 61 characters with their separator and a name of 84 make 450 beyond the base
    // directory, while each component stays short enough for common file systems.
    for (int i = 0; i < 6; ++i)
        deep /= std::string(60, static_cast<char>('a' + i));
    fs::create_directories(deep);
    const std::string full = (deep / (std::string(80, 'k') + ".k7")).string();
    ASSERT_GT(full.size(), 400u);
    chooser_answer = full;
    tape_load(1);
    ASSERT_TRUE(tape.loaded);
    EXPECT_EQ(tape_path(), full);
    // A tape mounted through the chooser is protected, so the flag is lifted by hand before
    // recording.
    tape.write_protected = false;
    tape_write_byte(0x33);
    EXPECT_EQ(tape_save(), 0);
    EXPECT_EQ(fs::file_size(full), 1u);
}

TEST_F(TapeTest, WriteBackUpdatesTheTapeALinkPointsAtAndKeepsItsMode)
{
    make_file("real.k7", 20);
    fs::permissions(dir / "real.k7",
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    std::error_code no_links;
    fs::create_symlink(dir / "real.k7", dir / "link.k7", no_links);
    if (no_links) GTEST_SKIP() << "no symbolic links here: " << no_links.message();
    mount("link.k7", true);
    tape_write_byte(0x5A);
    tape_save();
    EXPECT_FALSE(tape.modified);
    // Renaming a temporary over the link's own name would turn it into a plain file and leave
    // real.k7 old; the target has to be the one replaced, with its mode carried over.
    EXPECT_TRUE(fs::is_symlink(dir / "link.k7"));
    EXPECT_EQ(static_cast<uint8_t>(contents("real.k7")[0]), 0x5A);
#ifndef _WIN32 // Windows keeps no group or other permissions
    EXPECT_EQ(fs::status(dir / "real.k7").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
#endif
}

// A folder, or a FIFO (which would block whoever opens it), is no tape.
TEST_F(TapeTest, AFolderIsNoTapeAndLeavesTheDriveEmpty)
{
    fs::create_directories(dir / "folder.k7");
    std::vector<const char*> names = {"folder.k7"};
#ifndef _WIN32 // no FIFOs among Windows' files
    ASSERT_EQ(::mkfifo(path("fifo.k7").c_str(), 0600), 0);
    names.push_back("fifo.k7");
#endif
    for (const char* name : names) {
        SCOPED_TRACE(name);
        warnings.clear();
        make_file("a.k7", 30);
        // Starts from a mounted and wound tape, so the zero length and position below show that
        // the old one was let go before the refusal.
        mount("a.k7");
        tape_seek(10);
        chooser_answer = path(name);
        tape_load(1);
        EXPECT_FALSE(tape.loaded);
        EXPECT_TRUE(tape.file_name.empty());
        EXPECT_EQ(tape.length, 0);
        EXPECT_EQ(tape.position, 0);
        EXPECT_EQ(warnings, std::vector<int>{MESSAGE_TAPE_OPEN_ERROR});
    }
}

TEST_F(TapeTest, UnloadSavesAndTheNextTapeIsProtected)
{
    make_file("a.k7", 10);
    mount("a.k7", true);
    tape_write_byte(0x99);
    tape_unload();
    EXPECT_FALSE(tape.loaded);
    EXPECT_TRUE(tape.file_name.empty());
    EXPECT_EQ(static_cast<uint8_t>(contents("a.k7")[0]), 0x99);
    EXPECT_EQ(tape.directory, program_dir);
    make_file("b.k7", 10);
    chooser_answer = path("b.k7");
    tape_load(1);
    EXPECT_TRUE(tape.loaded);
    EXPECT_EQ(tape.file_name, "b.k7");
    // The tape before was writable; that permission must not pass to the next one.
    EXPECT_TRUE(tape.write_protected);
}

TEST_F(TapeTest, ChooserDecidesWhatIsMounted)
{
    make_file("a.k7", 10);
    mount("a.k7", true);
    tape_write_byte(0x11);

    chooser_answer.clear(); // cancelled: the tape stays as it was
    tape_load(1);
    EXPECT_TRUE(tape.loaded);
    EXPECT_EQ(tape.file_name, "a.k7");
    EXPECT_EQ(tape.position, 1);
    EXPECT_TRUE(tape.modified);

    chooser_answer = path("fresh.k7"); // a new name: a blank tape, the old one saved
    tape_load(1);
    EXPECT_EQ(static_cast<uint8_t>(contents("a.k7")[0]), 0x11);
    EXPECT_TRUE(tape.loaded);
    EXPECT_TRUE(fs::exists(dir / "fresh.k7"));
    EXPECT_EQ(tape.length, 0);
    EXPECT_FALSE(tape.write_protected); // the user has just made it
    EXPECT_TRUE(warnings.empty());

    chooser_answer = path("missing/x.k7"); // cannot be created
    tape_load(1);
    EXPECT_FALSE(tape.loaded);
    EXPECT_EQ(warnings, std::vector<int>{MESSAGE_TAPE_OPEN_ERROR});
    EXPECT_EQ(tape.directory, ""); // none known any more
    EXPECT_TRUE(tape.file_name.empty());
}

// A hard reset (from the menu, or a Settings change that restarts the machine)
// keeps the tape where it is: rewinding it made the next CSAVE overwrite the
// first program. It writes a recording back.
TEST_F(TapeTest, HardResetKeepsTheTapeWhereItIs)
{
    make_file("t.k7", 50);
    mount("t.k7", true);
    tape_seek(30);
    tape_write_byte(0x22);
    tape_load(0);
    EXPECT_EQ(tape.position, 31);
    EXPECT_TRUE(tape.loaded);
    EXPECT_FALSE(tape.modified);
    EXPECT_EQ(static_cast<uint8_t>(contents("t.k7")[30]), 0x22);
    tape_write_byte(0x33); // recording goes on after the earlier program
    EXPECT_EQ(tape.data[30], 0x22);
    EXPECT_EQ(tape.data[31], 0x33);

    // Only the start-up's mount, of an empty drive, starts at 0.
    tape_save();
    tape_reset_state();
    tape_set_path(path("t.k7"), 1);
    tape_load(0);
    EXPECT_TRUE(tape.loaded);
    EXPECT_EQ(tape.position, 0);
}

TEST_F(TapeTest, PathsSplitAtTheLastSeparator)
{
    struct Case {
        const char* path;
        const char* directory; // nullptr = none known
        const char* name;
    };
    const Case cases[] = {
        {"/a/b/c.k7", "/a/b/", "c.k7"}, {"C:\\k7\\game.k7", "C:\\k7\\", "game.k7"},
        {"d/e\\f.k7", "d/e\\", "f.k7"}, {"/top.k7", "/", "top.k7"},
        {"bare.k7", nullptr, ""},       {"", nullptr, ""},
    };
    for (const Case& c : cases) {
        tape_set_path(c.path, 1);
        EXPECT_EQ(tape.directory, c.directory ? c.directory : "") << c.path;
        EXPECT_EQ(tape.file_name, c.name) << c.path;
    }
    tape_set_path("/x/y.k7", 2); // other numbers do nothing
    EXPECT_EQ(tape.file_name, "");
}

// A recording goes to its file as soon as TAPE_QUIET_CYCLES pass without a
// byte, not at the unload or the exit: a kill a moment after the CSAVE loses
// nothing. The catalogue is shown again then.
TEST_F(TapeTest, ARecordingIsOnItsFileOnceItEnds)
{
    static int window_refreshes = 0;
    window_refreshes = 0;
    host_hooks.refresh_tape_window = [] { ++window_refreshes; };
    make_file("t.k7", 0);
    mount("t.k7", true);
    window_refreshes = 0;
    for (const char c : std::string("TZBIG\r"))
        tape_write_byte(static_cast<uint8_t>(c));
    tape_clock(TAPE_QUIET_CYCLES - 1); // a pause inside the recording
    tape_write_byte('!');
    tape_clock(TAPE_QUIET_CYCLES - 1);
    EXPECT_EQ(contents("t.k7"), "");
    EXPECT_EQ(window_refreshes, 0);
    tape_clock(1);
    EXPECT_EQ(contents("t.k7"), "TZBIG\r!");
    EXPECT_FALSE(tape.modified);
    EXPECT_EQ(window_refreshes, 1);
    // Reading alone writes nothing.
    tape_seek(0);
    tape_read_byte();
    tape_clock(TAPE_QUIET_CYCLES);
    EXPECT_EQ(window_refreshes, 1);
}

// `kestrelix-tape add` (or any program) changes the mounted tape's file: with
// nothing unsaved the drive reads it again at its next access, keeping its
// position (clamped), so the new record can be loaded at once; the next
// recording is written over the new file, not over the old image.
TEST_F(TapeTest, AFileChangedByAnotherProgramIsReadAgainAtTheNextAccess)
{
    make_file("t.k7", 100);
    mount("t.k7", true);
    tape_seek(60);
    tape_read_byte();
    tape_clock(TAPE_QUIET_CYCLES);
    // Replaced by a rename, as the tool writes it, longer.
    std::string added = contents("t.k7") + "TZJEU\r";
    ASSERT_FALSE(platform_replace_file(path("t.k7"), [&added](std::FILE* file) {
        return std::fwrite(added.data(), 1, added.size(), file) == added.size();
    }));
    EXPECT_EQ(tape.length, 100); // not seen before the next access
    tape_seek(100);
    EXPECT_EQ(tape_read_byte(), 'T');
    EXPECT_EQ(tape.length, 106);
    EXPECT_EQ(tape.position, 101);
    tape_clock(TAPE_QUIET_CYCLES);

    // Shorter now: the position is clamped to the new end.
    std::ofstream(dir / "t.k7", std::ios::binary) << "SHORT";
    EXPECT_EQ(tape_read_byte(), 0);
    EXPECT_EQ(tape.length, 5);
    EXPECT_EQ(tape.position, 6); // read past the end, as at any end
    tape_clock(TAPE_QUIET_CYCLES);
    tape_seek(5);
    tape_write_byte('!');
    tape_clock(TAPE_QUIET_CYCLES);
    EXPECT_EQ(contents("t.k7"), "SHORT!");
}

// Both changed (a recording in memory, the file changed by another program):
// nothing is written over the other program's file, the recording stays, and
// the host is asked (the window's box, the runner's file beside the tape).
TEST_F(TapeTest, ARecordingOverAFileChangedElsewhereIsNeverWrittenOverIt)
{
    static std::vector<std::string> conflicts;
    conflicts.clear();
    host_hooks.tape_conflict = [](const std::string& file) { conflicts.push_back(file); };
    make_file("t.k7", 10);
    mount("t.k7", true);
    tape_seek(10);
    tape_write_byte('R');
    std::ofstream(dir / "t.k7", std::ios::binary) << "THEIRS";
    tape_clock(TAPE_QUIET_CYCLES);
    EXPECT_EQ(conflicts, std::vector<std::string>{path("t.k7")});
    EXPECT_TRUE(failures.empty());
    EXPECT_TRUE(tape.conflict);
    EXPECT_TRUE(tape.modified);
    EXPECT_EQ(contents("t.k7"), "THEIRS");
    // Every later write-back refuses too, with the reason.
    EXPECT_EQ(tape_save(), -1);
    EXPECT_EQ(tape.save_error, message_text(MESSAGE_TAPE_CHANGED_ELSEWHERE));
    EXPECT_EQ(tape_unload(), -1);
    EXPECT_EQ(conflicts.size(), 2u);

    // Kept beside it, under a name of its own (never an existing file).
    make_file("t-recording-1.k7", 3);
    const std::string beside = tape_recording_name();
    EXPECT_EQ(beside, path("t-recording-2.k7"));
    EXPECT_EQ(tape_keep_recording_as(path("t-recording-1.k7")), -1);
    ASSERT_EQ(tape_keep_recording_as(beside), 0);
    EXPECT_EQ(tape.file_name, "t-recording-2.k7");
    EXPECT_EQ(contents("t-recording-2.k7").size(), 11u);
    EXPECT_EQ(contents("t-recording-2.k7")[10], 'R');
    EXPECT_EQ(contents("t.k7"), "THEIRS");

    // Or dropped for the file as it is now.
    tape_write_byte('S');
    std::ofstream(dir / "t-recording-2.k7", std::ios::binary) << "AGAIN";
    EXPECT_EQ(tape_save(), -1);
    EXPECT_EQ(tape_reread(), 0);
    EXPECT_FALSE(tape.modified);
    EXPECT_EQ(tape.length, 5);
    EXPECT_EQ(tape.position, 5);
}

// Two programs on one tape: the second one mounts it write-protected, says why,
// and cannot record on it even with the protection unticked while the first one
// holds it; once that one lets go, it can.
TEST_F(TapeTest, ATapeAnotherProgramHoldsMountsWriteProtected)
{
    make_file("t.k7", 10);
    bool elsewhere = true;
    PlatformLock other = platform_lock_file(path("t.k7"), elsewhere);
    ASSERT_NE(other, PLATFORM_NO_LOCK) << "no lock can be made here";
    ASSERT_FALSE(elsewhere);
    chooser_answer = path("t.k7");
    tape_load(1);
    ASSERT_TRUE(tape.loaded);
    EXPECT_TRUE(tape.write_protected);
    EXPECT_TRUE(tape.in_use_elsewhere);
    EXPECT_EQ(warnings, std::vector<int>{MESSAGE_TAPE_IN_USE});
    warnings.clear();

    tape.write_protected = false; // the user unticks Protection
    tape_write_byte('X');
    tape_write_byte('Y');
    EXPECT_EQ(warnings, (std::vector<int>{MESSAGE_TAPE_IN_USE, MESSAGE_TAPE_PROTECTED}));
    EXPECT_TRUE(tape.write_protected);
    EXPECT_FALSE(tape.modified);
    tape_clock(TAPE_QUIET_CYCLES);

    platform_unlock_file(other);
    warnings.clear();
    tape.write_protected = false;
    tape_write_byte('X');
    EXPECT_TRUE(warnings.empty());
    EXPECT_TRUE(tape.modified);
    // Now this drive holds it.
    PlatformLock third = platform_lock_file(path("t.k7"), elsewhere);
    EXPECT_EQ(third, PLATFORM_NO_LOCK);
    EXPECT_TRUE(elsewhere);
    tape_unload();
    third = platform_lock_file(path("t.k7"), elsewhere);
    EXPECT_NE(third, PLATFORM_NO_LOCK);
    platform_unlock_file(third);
}

// A tape the user has just made comes up writable; one that holds something
// comes up write-protected, whatever the last tape was.
TEST_F(TapeTest, OnlyATapeTheUserMadeMountsWritable)
{
    make_file("empty.k7", 0);
    make_file("full.k7", 50);
    const struct {
        const char* name;
        bool writable;
    } cases[] = {{"new.k7", true}, {"full.k7", false}, {"empty.k7", true}, {"full.k7", false}};
    for (const auto& c : cases) {
        chooser_answer = path(c.name);
        tape.write_protected = !tape.write_protected; // whatever it was
        tape_load(1);
        ASSERT_TRUE(tape.loaded) << c.name;
        EXPECT_EQ(tape.write_protected, !c.writable) << c.name;
    }
}

// A tape that does not mount says why.
TEST_F(TapeTest, AFailedMountSaysWhy)
{
    {
        std::ofstream(dir / "huge.k7", std::ios::binary).put('\0');
    }
    fs::resize_file(dir / "huge.k7", static_cast<uintmax_t>(TAPE_MAX_LENGTH) + 1);
    chooser_answer = path("huge.k7");
    tape_load(1);
    EXPECT_FALSE(tape.loaded);
    EXPECT_EQ(warnings, std::vector<int>{MESSAGE_TAPE_TOO_LARGE});
    EXPECT_EQ(tape.mount_error, message_text(MESSAGE_TAPE_TOO_LARGE));
    // A recording sent to it is lost, and said so.
    warnings.clear();
    tape_write_byte('A');
    EXPECT_EQ(warnings, std::vector<int>{MESSAGE_TAPE_NO_TAPE_RECORDING});
}

} // namespace
