// The second settings file: values kept across openings, keys of others kept.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "host/host_hooks.h"
#include "settings/qt/extra_settings.h"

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

} // namespace
