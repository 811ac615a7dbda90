// The second settings file: values kept across openings, keys of others kept;
// a FIFO, a device or a huge file in its place is neither read nor written (a
// FIFO once blocked the start), and a breakpoint count in it is only believed
// as far as the entries are there.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "debugger/breakpoints.h"
#include "debugger/qt/debugger_extra_settings.h"
#include "gui_fixture.h"
#include "host/host_hooks.h"
#include "host/message_table.h"
#include "settings/qt/extra_settings.h"
#include "settings/state_file.h"

namespace {

namespace fs = std::filesystem;

// Stores, reads back and removes values in a settings file inside a temporary program folder, and
// checks that a key already in that file outlives the changes.
TEST(ExtraSettings, ValuesComeBackAndUnknownKeysStay)
{
    const fs::path dir = fs::temp_directory_path() / ("kx_extra_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    program_dir = (dir / "").string();
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // first setting is read.
    std::ofstream(dir / EXTRA_SETTINGS_FILE_NAME) << "[future]\nthing=42\n";

    EXPECT_EQ(extra_setting("keyboard/mode", 3).toInt(), 3);
    set_extra_setting("keyboard/mode", 1);
    set_extra_setting("tapes/recent", QStringList{"/a.k7", "/b c.k7"});
    EXPECT_EQ(extra_setting("keyboard/mode").toInt(), 1);
    EXPECT_EQ(extra_setting("tapes/recent").toStringList(), (QStringList{"/a.k7", "/b c.k7"}));
    EXPECT_EQ(extra_setting("future/thing").toInt(), 42);
    remove_extra_setting("keyboard/mode");
    EXPECT_FALSE(extra_setting("keyboard/mode").isValid());
    // Reading the raw file shows that the foreign key is really kept on disk, not merely
    // remembered by the settings object.
    std::ifstream in(dir / EXTRA_SETTINGS_FILE_NAME);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    EXPECT_NE(text.find("thing=42"), std::string::npos);
    fs::remove_all(dir);
    host_hooks_reset();
}

class ExtraSettingsFileTest : public ::testing::Test {
  protected:
    fs::path dir;
    void SetUp() override
    {
        dir = fs::temp_directory_path() /
              ("kx_extra_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        program_dir = (dir / "").string();
        extra_settings_reset_state();
    }
    void TearDown() override
    {
        breakpoints_reset_state();
        extra_settings_reset_state();
        fs::remove_all(dir);
        host_hooks_reset();
    }
    std::string path() const { return (dir / EXTRA_SETTINGS_FILE_NAME).string(); }
};

// Each kind of file that is no settings file: the values keep their defaults at
// once, nothing is written, and one box says which file and why.
TEST_F(ExtraSettingsFileTest, AFileThatIsNoSettingsFileIsLeftAlone)
{
    const struct {
        const char* what;
        void (*make)(const std::string& path);
        int reason_row; // or -1: the system's "file too large"
    } cases[] = {
        {"fifo", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         MESSAGE_NOT_REGULAR_FILE},
        {"folder", [](const std::string& p) { fs::create_directories(p); },
         MESSAGE_NOT_REGULAR_FILE},
        {"huge",
         [](const std::string& p) {
             std::ofstream(p) << "[keyboard]\nmode=1\n";
             fs::resize_file(p, EXTRA_SETTINGS_MAX_BYTES + 1);
         },
         -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(path());
        extra_settings_reset_state();
        c.make(path());
        BoxAnswerer answers(QMessageBox::Ok);
        EXPECT_EQ(extra_setting("keyboard/mode", 3).toInt(), 3);
        set_extra_setting("keyboard/mode", 1);
        remove_extra_setting("keyboard/mode");
        load_breakpoint_settings();
        save_debugger_extra("sym.txt");
        EXPECT_EQ(extra_setting("keyboard/mode", 3).toInt(), 3);
        EXPECT_TRUE(breakpoints.entries.empty());
        for (int round = 0; round < 50 && answers.texts.empty(); ++round)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        const std::string reason =
            c.reason_row >= 0 ? message_text(c.reason_row) : std::generic_category().message(EFBIG);
        ASSERT_EQ(answers.texts.size(), 1u);
        EXPECT_EQ(answers.texts[0], fill_message(MESSAGE_EXTRA_SETTINGS_UNUSABLE, path(), reason));
        // Still what it was: nothing renamed over it or written into it.
        if (std::string(c.what) == "fifo") EXPECT_TRUE(fs::is_fifo(path()));
        if (std::string(c.what) == "huge")
            EXPECT_EQ(fs::file_size(path()), uintmax_t(EXTRA_SETTINGS_MAX_BYTES + 1));
        // Not told again in the same run.
        load_breakpoint_settings();
        for (int round = 0; round < 10; ++round)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        EXPECT_EQ(answers.texts.size(), 1u);
    }
}

// The array's size is a number in the file: two thousand million froze F9 for
// over a minute. The entries there are read, the size bounds nothing else.
TEST_F(ExtraSettingsFileTest, ABreakpointCountIsBoundedByTheEntriesThere)
{
    std::ofstream(path()) << "[debugger_breakpoints]\n"
                             "1\\entry=X C000\n"
                             "2\\entry=W 0100-01FF\n2\\enabled=false\n"
                             "size=2000000000\n";
    load_breakpoint_settings();
    ASSERT_EQ(breakpoints.entries.size(), 2u);
    EXPECT_EQ(format_breakpoint(breakpoints.entries[0]), "X C000");
    EXPECT_FALSE(breakpoints.entries[1].enabled);
    std::ofstream(path()) << "[debugger_breakpoints]\n1\\entry=X C000\nsize=-5\n";
    load_breakpoint_settings();
    EXPECT_TRUE(breakpoints.entries.empty());
}

} // namespace
