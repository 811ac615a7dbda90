// Warp in the window: the View menu's two check items kept in kestrelix-extra.ini
// with the status bar's text, the warp key held (Tab) that never reaches the
// machine, the debugger's hold, and a long listing typed in warp arriving whole.
// The tick reads a fake clock, so that what it runs does not depend on the host.
#include <unistd.h>

#include <QAction>
#include <QLabel>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "cpu/cpu.h"
#include "debugger/qt/debugger_window.h"
#include "gui_fixture.h"
#include "host/machine_tick.h"
#include "host/message_table.h"
#include "host/qt/dialog_layer.h"
#include "host/qt/key_input.h"
#include "host/qt/typing_window.h"
#include "machine/keyboard.h"
#include "machine/memory.h"
#include "settings/qt/extra_settings.h"

namespace {

namespace fs = std::filesystem;

int64_t fake_now = 0;

// Each reading moves on by 10 ms: a warped tick runs six slices or rounds.
int64_t fake_clock()
{
    const int64_t now = fake_now;
    fake_now += 10000;
    return now;
}

class WarpTest : public MainWindowTest {
  protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        warp.clock_us = fake_clock;
    }
    void TearDown() override
    {
        if (KxDialog* open = typing_window()) open->reject();
        if (debugger_window.dialog != nullptr) debugger_window.dialog->reject();
        QApplication::processEvents();
        MainWindowTest::TearDown();
        warp_reset_state();
    }
};

std::string status_text()
{
    return host_state.status_parts[3]->text().toStdString();
}

void trigger(int command)
{
    QAction* action = main_window_action(command);
    ASSERT_NE(action, nullptr) << command;
    action->trigger();
}

TEST_F(WarpTest, ToggleAndTypingOptionAreKeptWithTheirCheckMarks)
{
    EXPECT_FALSE(menu_item_checked(COMMAND_WARP));
    EXPECT_TRUE(menu_item_checked(COMMAND_WARP_WHILE_TYPING)); // on by default
    EXPECT_EQ(status_text(), "");

    // The shortcut, as the user presses it.
    host_state.main_window->activateWindow();
    host_state.display->setFocus();
    QApplication::processEvents();
    QTest::keyClick(host_state.display, Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier);
    QApplication::processEvents();
    EXPECT_TRUE(warp.toggled);
    EXPECT_TRUE(menu_item_checked(COMMAND_WARP));
    EXPECT_EQ(status_text(), message_text(MESSAGE_STATUS_WARP));
    trigger(COMMAND_WARP_WHILE_TYPING);
    EXPECT_FALSE(warp.while_typing);
    EXPECT_FALSE(menu_item_checked(COMMAND_WARP_WHILE_TYPING));

    // The pause wins: the machine does not run.
    trigger(COMMAND_PAUSE);
    EXPECT_EQ(status_text(), message_text(MESSAGE_STATUS_PAUSED));
    trigger(COMMAND_PAUSE);
    EXPECT_EQ(status_text(), message_text(MESSAGE_STATUS_WARP));

    // A new start keeps the typing option but starts at the set speed: a warp
    // left on by the last run would be a machine running flat out for no visible
    // reason.
    host_state.exit_done = true;
    delete host_state.main_window;
    host_state_reset();
    ASSERT_TRUE(start_up());
    window()->timer->stop();
    EXPECT_FALSE(warp.toggled);
    EXPECT_FALSE(warp.while_typing);
    EXPECT_FALSE(menu_item_checked(COMMAND_WARP));
    EXPECT_FALSE(menu_item_checked(COMMAND_WARP_WHILE_TYPING));
    EXPECT_EQ(status_text(), "");
    trigger(COMMAND_WARP);
    EXPECT_EQ(status_text(), message_text(MESSAGE_STATUS_WARP));
}

TEST_F(WarpTest, HeldKeyWarpsWhileDownAndNeverReachesTheMachine)
{
    key_table = KeyTable{};
    for (int key = 0; key < KEY_TABLE_ROWS; ++key)
        key_table.codes[key][0] = 0x41;
    memory.io[io_index(IO_KEY_STATUS)] = 0;
    send_key(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, 23);
    EXPECT_TRUE(warp.key_held);
    EXPECT_EQ(status_text(), message_text(MESSAGE_STATUS_WARP));
    // The window wakes four times a tick: each wake-up takes a quarter of the
    // 60 ms warp budget, two ticks' runs with this clock.
    timer_tick();
    EXPECT_EQ(last_tick.slices, 2);
    // The auto-repeat's release and press keep it down.
    send_key(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier, 23, true);
    send_key(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, 23, true);
    EXPECT_TRUE(warp.key_held);
    EXPECT_EQ(memory.io[io_index(IO_KEY_STATUS)], 0); // no code ever sent
    send_key(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier, 23);
    EXPECT_FALSE(warp.key_held);
    EXPECT_EQ(status_text(), "");
    timer_tick();
    EXPECT_EQ(last_tick.slices, 1);

    // Losing the focus lets it go too, as the release is never seen then.
    send_key(QEvent::KeyPress, Qt::Key_Tab, Qt::ShiftModifier, 23);
    EXPECT_TRUE(warp.key_held);
    QFocusEvent focus_out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(host_state.display, &focus_out);
    EXPECT_FALSE(warp.key_held);

    // The debugger holds the machine: warp runs nothing while it is open.
    warp.toggled = true;
    send_key(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier, 75);
    ASSERT_TRUE(debugger_window.open);
    const Cpu6800 before = cpu;
    timer_tick();
    EXPECT_EQ(last_tick.slices, 0);
    EXPECT_EQ(cpu.pc, before.pc);
    EXPECT_EQ(status_text(), message_text(MESSAGE_STATUS_PAUSED));
}

// A 300-line listing from a file through the typing window, then run: the sum
// shows every line stored once. Auto-warp puts it in within a few ticks (ten
// a tick's cycles at a time without warp) and goes off with its end.
TEST_F(WarpTest, ListingTypedFromAFileGoesInWhole)
{
    if (firmware_is_stub()) GTEST_SKIP() << "stub firmware";
    run_ticks(40);
    std::string listing;
    for (int line = 1; line <= 299; ++line)
        listing += std::to_string(line) + " A=A+" + std::to_string(line % 7 + 1) + "\r\n";
    listing += "300 PRINT A\r\nRUN\r\n";
    int sum = 0;
    for (int line = 1; line <= 299; ++line)
        sum += line % 7 + 1;
    const fs::path file =
        fs::temp_directory_path() / ("kx_warp_" + std::to_string(getpid()) + ".bas");
    std::ofstream(file, std::ios::binary) << listing;

    run_command(COMMAND_SIMULATE_KEYBOARD);
    KxDialog* dialog = typing_window();
    ASSERT_NE(dialog, nullptr);
    set_control_text(*dialog, TYPING_PATH, file.string().c_str());
    dialog->send(DIALOG_COMMAND, TYPING_FROM_FILE);
    int ticks = 0;
    while (key_simulation.state != SIM_IDLE && ticks < 1000) {
        timer_tick();
        if (ticks++ == 0) {
            EXPECT_EQ(status_text(), message_text(MESSAGE_STATUS_WARP));
        }
    }
    fs::remove(file);
    // The typing keeps the machine's time, some 49,000 cycles a line: a warped
    // wake-up of the fake clock runs two ticks' cycles, where 302 lines without
    // warp would take some 190 ticks of four wake-ups.
    EXPECT_LT(ticks, 120);
    EXPECT_EQ(status_text(), "");
    EXPECT_FALSE(warp_wanted());
    run_ticks(80); // the fake clock's 10 ms a wake-up: some ten ticks
    EXPECT_TRUE(screen_has_row(" " + std::to_string(sum))) << screen_dump();
}

} // namespace
