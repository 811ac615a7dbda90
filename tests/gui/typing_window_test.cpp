// The keyboard simulation window and the paste: texts, Settings greyed while it
// is open, the refresh choices, typing a file and the clipboard into BASIC 14K,
// and a long listing pasted in two parts with every line stored.
#include <unistd.h>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenuBar>
#include <QRadioButton>
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "gui_fixture.h"
#include "host/machine_tick.h"
#include "host/message_table.h"
#include "host/qt/dialog_layer.h"
#include "host/qt/typing_window.h"
#include "machine/firmware.h"
#include "machine/screen_text.h"
#include "settings/state_file.h"

namespace {

namespace fs = std::filesystem;

class TypingWindowTest : public MainWindowTest {
  protected:
    void TearDown() override
    {
        if (KxDialog* open = typing_window()) open->reject();
        QApplication::processEvents();
        MainWindowTest::TearDown();
    }
};

bool menu_action_enabled(int command)
{
    for (QAction* action : host_state.menu->findChildren<QAction*>())
        if (action->data().toInt() == command) return action->isEnabled();
    return false;
}

// A name typed in the box that leads to no file, or to a folder, is said so in a
// box, and nothing is typed.
TEST_F(TypingWindowTest, ANameThatIsNoFileIsSaidSo)
{
    fs::create_directories(program_folder / "listings.txt");
    run_command(COMMAND_SIMULATE_KEYBOARD);
    KxDialog* dialog = typing_window();
    ASSERT_NE(dialog, nullptr);
    const std::string missing = (program_folder / "gone.bas").string();
    const std::string folder = (program_folder / "listings.txt").string();
    for (const auto& [path, row] :
         {std::pair<std::string, MessageRow>{missing, MESSAGE_COMMAND_LINE_MISSING_FILE},
          {folder, MESSAGE_COMMAND_LINE_FOLDER}}) {
        SCOPED_TRACE(path);
        set_control_text(*dialog, TYPING_PATH, path.c_str());
        BoxAnswerer answerer(QMessageBox::Ok);
        dialog->send(DIALOG_COMMAND, TYPING_FROM_FILE);
        ASSERT_EQ(answerer.texts.size(), 1u);
        EXPECT_EQ(answerer.texts[0], fill_message(row, path));
        EXPECT_EQ(key_simulation.state, SIM_IDLE);
    }
}

TEST_F(TypingWindowTest, TextsChoicesAndTheSettingsCommand)
{
    key_simulation.path = "/tmp/listing.txt";
    run_command(COMMAND_SIMULATE_KEYBOARD);
    KxDialog* dialog = typing_window();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle().toStdString(), message_text(MESSAGE_TYPING_TITLE));
    EXPECT_EQ(control_text(*dialog, TYPING_HELP), message_text(MESSAGE_TYPING_HELP));
    EXPECT_EQ(control_text(*dialog, TYPING_FROM_CLIPBOARD),
              message_text(MESSAGE_TYPING_FROM_CLIPBOARD));
    EXPECT_EQ(control_text(*dialog, TYPING_PATH), "/tmp/listing.txt");
    EXPECT_TRUE(control_checked(*dialog, TYPING_EVERY_LINE));
    EXPECT_FALSE(menu_action_enabled(COMMAND_SETTINGS));
    qobject_cast<QRadioButton*>(dialog_control(*dialog, TYPING_EVERY_KEY))->click();
    EXPECT_EQ(key_simulation.chars_per_step, 1);

    // Quit ends any typing and gives Settings back.
    load_host_text("PRINT 1\n", false);
    key_simulation.state = SIM_TYPING;
    dialog->send(DIALOG_COMMAND, TYPING_QUIT);
    EXPECT_EQ(typing_window(), nullptr);
    EXPECT_EQ(key_simulation.state, SIM_IDLE);
    EXPECT_TRUE(key_simulation.text.empty());
    EXPECT_TRUE(menu_action_enabled(COMMAND_SETTINGS));
    run_command(COMMAND_SIMULATE_KEYBOARD); // opens again with 40 a step
    EXPECT_EQ(key_simulation.chars_per_step, SIM_CHARS_PER_LINE_STEP);
}

TEST_F(TypingWindowTest, FileAndClipboardTypeIntoBasic)
{
    if (firmware_is_stub()) GTEST_SKIP() << "stub firmware";
    run_ticks(40);
    const fs::path file =
        fs::temp_directory_path() / ("kx_typing_" + std::to_string(getpid()) + ".txt");
    std::ofstream(file, std::ios::binary) << "10 PRINT \"caf\xE9\"\r\nRUN\r\n"; // Windows-1252
    run_command(COMMAND_SIMULATE_KEYBOARD);
    KxDialog* dialog = typing_window();
    ASSERT_NE(dialog, nullptr);
    set_control_text(*dialog, TYPING_PATH, file.string().c_str());
    dialog->send(DIALOG_COMMAND, TYPING_FROM_FILE);
    run_until_typed();
    fs::remove(file);
    EXPECT_TRUE(screen_has_row("café")) << screen_dump();

    QGuiApplication::clipboard()->setText("CLS\n20 PRINT \"à été\"\nRUN\n"); // UTF-8, à dropped
    dialog->send(DIALOG_COMMAND, TYPING_FROM_CLIPBOARD);
    run_until_typed();
    EXPECT_TRUE(screen_has_row(" été")) << screen_dump();
}

// A listing from an editor, 300 lines with bare line feeds, pasted in two halves
// (the second while the first is still being typed), then run: the sum shows
// that every line was stored.
TEST_F(TypingWindowTest, PasteKeysTypeALongListingWhole)
{
    if (firmware_is_stub()) GTEST_SKIP() << "stub firmware";
    // At the plain pace, so that the second half comes while the first is typed.
    warp.while_typing = false;
    run_ticks(40);
    std::string first, second;
    for (int line = 1; line <= 299; ++line)
        (line <= 150 ? first : second) += std::to_string(line) + " A=A+1\n";
    second += "300 PRINT A\nRUN\n";
    QGuiApplication::clipboard()->setText(QString::fromStdString(first));
    send_key(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier, 55);
    EXPECT_EQ(key_simulation.state, SIM_TYPING);
    run_ticks(3);
    QGuiApplication::clipboard()->setText(QString::fromStdString(second));
    send_key(QEvent::KeyPress, Qt::Key_Insert, Qt::ShiftModifier, 118);
    run_until_typed();
    EXPECT_TRUE(screen_has_row(" 299")) << screen_dump();

    QGuiApplication::clipboard()->setText("CLS\nPRINT 7*6\n");
    run_command(COMMAND_PASTE);
    run_until_typed();
    EXPECT_TRUE(screen_has_row(" 42")) << screen_dump();
}

} // namespace
