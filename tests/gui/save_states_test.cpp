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
#include <iterator>

#include "cpu/cpu.h"
#include "gui_fixture.h"
#include "host/qt/save_states.h"
#include "machine/display.h"
#include "machine/machine.h"
#include "machine/memory.h"
#include "machine/scheduler.h"
#include "settings/config_file.h"
#include "settings/state_file.h"

namespace {

namespace fs = std::filesystem;

class SaveStatesTest : public MainWindowTest {};

TEST_F(SaveStatesTest, AQuickSlotPutsTheMachineBack)
{
    memory.ram[0x1234] = 0x5A;
    cpu.pc = 0x0100;
    // The message stays over the next ticks: given a minute, so that a busy
    // machine cannot let it run out before the test looks.
    host_state.status_note_milliseconds = 60000;
    main_window_action(COMMAND_QUICK_SAVE)->trigger();
    ASSERT_TRUE(fs::exists(state_slot_path(1)));
    const auto note = [] { return host_state.status_parts[3]->text().toStdString(); };
    timer_tick();
    timer_tick();
    EXPECT_EQ(note(), "État 1 sauvegardé");
    // Then, its time over, the bar's usual text comes back by itself, with no tick
    // (slot 2's note, which leaves slot 1 as it was saved).
    host_state.status_note_milliseconds = 50;
    quick_save_state(2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return note().empty(); }, 60000));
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

// The machine's configuration lives in one place: a loaded state brings back the
// speed, BASIC, RAM and stop it was saved with, the tick runs at that speed and
// the next kestrelix.ini holds them, as the settings dialog shows them.
TEST_F(SaveStatesTest, ALoadedStateBringsItsConfigurationEverywhere)
{
    machine_configuration.speed_khz = 2500;
    machine_configuration.basic_option = 0;
    machine_configuration.ram_option = 0;
    machine_configuration.stop_on_invalid_opcode = true;
    hard_reset();
    main_window_action(COMMAND_QUICK_SAVE)->trigger();
    machine_configuration_reset();
    settings_apply_to_machine();
    hard_reset();
    ASSERT_EQ(tick_cycles(), 78 * 1000);

    main_window_action(COMMAND_QUICK_LOAD)->trigger();
    EXPECT_EQ(machine_configuration.speed_khz, 2500);
    EXPECT_EQ(machine_configuration.basic_option, 0);
    EXPECT_EQ(machine_configuration.ram_option, 0);
    EXPECT_TRUE(machine_configuration.stop_on_invalid_opcode);
    EXPECT_EQ(tick_cycles(), 78 * 2500);
    EXPECT_EQ(memory.basic, BASIC_8K);

    write_config();
    std::ifstream in(config_file_path(), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    ConfigContents written{Settings{}, MachineConfiguration{}, true, ""};
    ASSERT_TRUE(
        parse_config(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), written));
    EXPECT_EQ(written.machine.speed_khz, 2500);
    EXPECT_EQ(written.machine.basic_option, 0);
    EXPECT_EQ(written.machine.ram_option, 0);
    EXPECT_TRUE(written.machine.stop_on_invalid_opcode);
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
