// Save states from the window: a quick slot saved and loaded puts the machine
// back, an empty slot and a refused file are told in a box and change nothing,
// and slot 1's menu items carry the F5 keys.
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "cpu/cpu.h"
#include "gui_fixture.h"
#include "host/qt/save_states.h"
#include "machine/display.h"
#include "machine/memory.h"
#include "settings/state_file.h"

namespace {

namespace fs = std::filesystem;

class SaveStatesTest : public MainWindowTest {};

TEST_F(SaveStatesTest, AQuickSlotPutsTheMachineBack)
{
    memory.ram[0x1234] = 0x5A;
    cpu.pc = 0x0100;
    main_window_action(COMMAND_QUICK_SAVE)->trigger();
    ASSERT_TRUE(fs::exists(state_slot_path(1)));
    // The message stays over the next ticks, then the bar's usual text comes back.
    const auto note = [] { return host_state.status_parts[3]->text().toStdString(); };
    timer_tick();
    timer_tick();
    EXPECT_EQ(note(), "État 1 sauvegardé");
    EXPECT_TRUE(QTest::qWaitFor([&] { return note().empty(); }, 10000));
    memory.ram[0x1234] = 0;
    cpu.pc = 0x0200;
    main_window_action(COMMAND_QUICK_LOAD)->trigger();
    EXPECT_EQ(memory.ram[0x1234], 0x5A);
    EXPECT_EQ(cpu.pc, 0x0100);
    EXPECT_EQ(main_window_action(COMMAND_QUICK_SAVE)->shortcut(),
              QKeySequence(Qt::SHIFT | Qt::Key_F5));
    EXPECT_EQ(main_window_action(COMMAND_QUICK_LOAD)->shortcut(), QKeySequence(Qt::Key_F5));
    settings.language = 1;
    set_menu_texts();
    EXPECT_EQ(main_window_action(COMMAND_QUICK_LOAD)->text().remove('&').toStdString(),
              "Quick load 1");
}

TEST_F(SaveStatesTest, EmptySlotsAndRefusedFilesAreToldAndChangeNothing)
{
    settings.language = 1;
    cpu.pc = 0x0300;
    {
        BoxAnswerer answerer(QMessageBox::Ok);
        quick_load_state(3);
        ASSERT_EQ(answerer.texts.size(), 1u);
        EXPECT_EQ(answerer.texts[0], "Quick slot 3 is empty.");
    }
    const fs::path other = program_folder / "other.kxs";
    std::ofstream(other) << "not a state at all";
    {
        BoxAnswerer answerer(QMessageBox::Ok);
        EXPECT_FALSE(load_state_from(other.string()));
        ASSERT_EQ(answerer.texts.size(), 1u);
        EXPECT_EQ(answerer.texts[0], other.string() + " is not a KESTRELIX saved state.");
    }
    EXPECT_EQ(cpu.pc, 0x0300);
}

} // namespace

namespace {

// The screen copied as text: the rows the runner would print, on the clipboard.
TEST_F(SaveStatesTest, CopyScreenPutsTheRowsOnTheClipboard)
{
    memory.basic = 0; // the controller keeps the position itself
    for (const char c : std::string("HI\r"))
        display_write(c);
    QAction* copy = main_window_action(COMMAND_COPY_SCREEN);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    copy->trigger();
    const QString text = QGuiApplication::clipboard()->text();
    EXPECT_EQ(text.count('\n'), 16);
    EXPECT_TRUE(text.startsWith("HI\n")) << text.toStdString();
}

} // namespace
