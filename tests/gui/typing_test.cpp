// The whole road of a key press: a host key event becomes a virtual key, the
// machine's keyboard takes it, the firmware echoes it and the picture shows it.
// Needs the real firmware; a build with the all-zero stub skips it.
#include <algorithm>

#include "gui_fixture.h"
#include "machine/firmware.h"
#include "machine/screen_text.h"

namespace {

bool screen_shows(const std::string& text)
{
    for (const std::string& row : screen_text())
        if (row.find(text) != std::string::npos) return true;
    return false;
}

TEST_F(MainWindowTest, TypedLettersAppearOnTheScreen)
{
    if (firmware_is_stub()) GTEST_SKIP() << "stub firmware";
    run_ticks(40); // the boot and its banner
    struct Key {
        int qt_key;
        int scan_code;
    };
    // Z, then Q and W where the French layout has them (the host layout decides letters).
    const Key keys[] = {{Qt::Key_Z, 25}, {Qt::Key_Q, 38}, {Qt::Key_W, 52}};
    for (const Key& key : keys) {
        send_key(QEvent::KeyPress, key.qt_key, Qt::NoModifier, key.scan_code);
        send_key(QEvent::KeyRelease, key.qt_key, Qt::NoModifier, key.scan_code);
        run_ticks(3);
    }
    EXPECT_TRUE(screen_shows("ZQW"));
}

} // namespace
