// The About box (its texts, and its showing on a first start), and the help
// window: its two texts, its fonts, single instance, and sizing.
#include <QFontMetrics>
#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>
#include <QTest>

#include "gui_fixture.h"
#include "host/qt/dialog_layer.h"
#include "settings/config_file.h"
#include "settings/qt/about_box.h"
#include "settings/qt/config_file.h"
#include "settings/qt/help_window.h"

namespace {

// Drives the About box and the help window through the program's own dialogs and commands, then
// reads back titles, control texts and fonts. The fixture builds on MainWindowTest. The texts
// under test depend on settings.language, 0 for French and 1 for English. The About box is first
// built directly and initialised by hand, then met again as a modal box inside start_up(). The
// help window is held in the global help_window, so it can outlast the step that opened it and
// each test has to leave it deleted.
class HelpAboutTest : public MainWindowTest {
  protected:
    void TearDown() override
    {
        // A test may end with the window still open or already gone; deleting a null pointer does
        // nothing.
        delete help_window;
        MainWindowTest::TearDown();
    }
};

TEST_F(HelpAboutTest, AboutBoxShowsVersionSystemAuthorsAndLicence)
{
    for (int language : {0, 1}) {
        settings.language = language;
        KxDialog* box = build_dialog("kestrelixabout", nullptr, about_dialog_proc);
        ASSERT_NE(box, nullptr);
        box->send(DIALOG_INIT, 0);
        EXPECT_EQ(box->windowTitle().toStdString(),
                  language == 0 ? " À propos de KESTRELIX" : " About KESTRELIX");
        EXPECT_EQ(control_text(*box, ABOUT_VERSION_GROUP),
                  "KESTRELIX - Version " + host_state.version_text);
        EXPECT_EQ(control_text(*box, ABOUT_SUMMARY), language == 0
                                                         ? "Émulateur pour Linux des PROTEUS III."
                                                         : "PROTEUS III emulator for Linux.");
        EXPECT_EQ(control_text(*box, ABOUT_AUTHOR),
                  language == 0
                      ? "© 2026 les développeurs de kestrelix\nLogiciel libre, licence MIT"
                      : "© 2026 the kestrelix developers\nFree software, MIT license");
        EXPECT_NE(control_text(*box, ABOUT_LICENSE).find("MIT"), std::string::npos);
        delete box;
    }
}

// No configuration file: the About box comes up during the start-up, every
// setting keeps its default, and the exit writes a fresh file.
TEST_F(HelpAboutTest, AFirstStartShowsTheAboutBoxAndTheExitWritesTheDefaults)
{
    host_state.exit_done = true;
    delete host_state.main_window;
    host_state_reset();
    std::filesystem::remove(program_folder / CONFIG_FILE_NAME);
    int shown = 0;
    std::string title;
    QPoint centre;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* box = dynamic_cast<KxDialog*>(QApplication::activeModalWidget())) {
            ++shown;
            title = box->windowTitle().toStdString();
            centre = box->geometry().center();
            end_dialog(*box, DIALOG_OK);
        }
    });
    poll.start(10);
    ASSERT_TRUE(start_up());
    poll.stop();
    EXPECT_EQ(shown, 1);
    // In the desktop's language, in the middle of the screen (the main window is
    // not shown yet).
    const int language = desktop_language();
    EXPECT_EQ(title, language == 0 ? " À propos de KESTRELIX" : " About KESTRELIX");
    const QPoint middle = QGuiApplication::primaryScreen()->availableGeometry().center();
    EXPECT_LE((centre - middle).manhattanLength(), 4);
    run_exit_sequence();
    std::ifstream in(program_folder / CONFIG_FILE_NAME, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    ASSERT_GE(bytes.size(), 17u);
    EXPECT_EQ(bytes[1], char(language));
    EXPECT_EQ(bytes.substr(2, 14), std::string("\x01\x01\x03\xE8\x01\x00\x64\x00\x64"
                                               "\x00\x00\xF0\x00\x01",
                                               14));
    // No tape folder became known: the path is the zero byte alone.
    EXPECT_EQ(bytes.substr(16), std::string(1, '\0'));
}

TEST_F(HelpAboutTest, GeneralHelpInTheLanguageThenTheSameWindowStays)
{
    settings.language = 1;
    run_command(COMMAND_HELP);
    ASSERT_NE(help_window, nullptr);
    EXPECT_TRUE(help_window->isVisible());
    EXPECT_EQ(help_window->windowTitle().toStdString(), " KESTRELIX - Help");
    ASSERT_GT(list_count(*help_window, HELP_LIST), 3);
    EXPECT_EQ(list_text(*help_window, HELP_LIST, 0), "    ");
    EXPECT_EQ(list_text(*help_window, HELP_LIST, 1), "    Warning");
    EXPECT_EQ(list_text(*help_window, HELP_LIST, 2), "    " + std::string(120, '-'));
    const QFontMetrics proportional(dialog_control(*help_window, HELP_LIST)->font());
    EXPECT_NE(proportional.horizontalAdvance("iiii"), proportional.horizontalAdvance("WWWW"));

    // The keyboard command while it is open: the same window turns to the
    // keyboard's page, in English, and back.
    KxDialog* open = help_window;
    run_command(COMMAND_KEYBOARD_HELP);
    EXPECT_EQ(help_window, open);
    EXPECT_NE(list_text(*help_window, HELP_LIST, 1).find("THE PROTEUS III KEYBOARD"),
              std::string::npos);
    std::string all;
    for (int line = 0; line < list_count(*help_window, HELP_LIST); ++line)
        all += list_text(*help_window, HELP_LIST, line) + "\n";
    EXPECT_NE(all.find("HERE IS"), std::string::npos);
    EXPECT_NE(all.find("PC key"), std::string::npos);
    EXPECT_EQ(all.find("Touche PC"), std::string::npos);
    run_command(COMMAND_HELP);
    EXPECT_EQ(help_window, open);
    EXPECT_EQ(list_text(*help_window, HELP_LIST, 1), "    Warning");

    // The list follows the window's size.
    help_window->resize(500, 300);
    EXPECT_EQ(dialog_control(*help_window, HELP_LIST)->geometry(), help_window->rect());

    // Escape closes it, as the close box does; the next command makes a new one.
    QTest::keyClick(dialog_control(*help_window, HELP_LIST), Qt::Key_Escape);
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(help_window, nullptr);
    run_command(COMMAND_HELP);
    ASSERT_NE(help_window, nullptr);
    help_window->close();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(help_window, nullptr);
    settings.language = 0;
    run_command(COMMAND_KEYBOARD_HELP);
    ASSERT_NE(help_window, nullptr);
    EXPECT_EQ(list_text(*help_window, HELP_LIST, 0), "    " + std::string(62, '='));
    EXPECT_NE(list_text(*help_window, HELP_LIST, 1).find("CLAVIER DU PROTEUS III"),
              std::string::npos);
    const QFont font = dialog_control(*help_window, HELP_LIST)->font();
    EXPECT_EQ(font.pixelSize(), 14);
    const QFontMetrics metrics(font); // fixed pitch
    EXPECT_EQ(metrics.horizontalAdvance("iiii"), metrics.horizontalAdvance("WWWW"));
}

} // namespace
