// The main window: title and menu in both languages, the pause and its check
// mark, the status bar, the tick, and the exit sequence (close box and signals).
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QStatusBar>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <system_error>

#include "cpu/cpu.h"
#include "cpu/run_slice.h"
#include "gui_fixture.h"
#include "host/machine_tick.h"
#include "host/message_table.h"
#include "machine/memory.h"
#include "machine/platform.h"
#include "settings/state_file.h"

namespace {

struct MenuCase {
    int item;
    bool by_position;
    const char* french;
    const char* english;
};

const MenuCase MENU_CASES[] = {
    {0, true, "&Fichier", "&File"},
    {COMMAND_TAPE, false, "Cassette...", "Tape..."},
    {COMMAND_SCREENSHOT, false, "Copier l'écran...", "Save screenshot..."},
    {COMMAND_QUICK_SCREENSHOT, false, "Copi&e d'écran rapide          F12",
     "Quick screenshot          F12"},
    {COMMAND_SIMULATE_KEYBOARD, false, "Simuler le clavier...", "Simulate keyboard..."},
    {COMMAND_PAUSE, false, "Pause processeur       Pause", "Processor pause        Pause"},
    {COMMAND_PROGRAM_RESET, false, "Initialisation prog.      Arrêt Défil",
     "Reset program           Scroll Lock"},
    {COMMAND_HARD_RESET, false, "Démarrage à froid", "Hard reset"},
    {COMMAND_EXIT, false, "Quitter", "Exit"},
    {1, true, "Paramètres", "Settings"},
    {2, true, "Mise au point", "Debugger"},
    {3, true, "Affic&hage", "&View"},
    {COMMAND_KEYBOARD_HOST_CHARACTERS, false, "Clavier : caractères du PC",
     "Keyboard: host characters"},
    {COMMAND_KEYBOARD_PROTEUS_POSITIONS, false, "Clavier : positions AZERTY du Proteus",
     "Keyboard: Proteus AZERTY positions"},
    {COMMAND_STRETCH_PICTURE, false, "Image étirée à la taille de la fenêtre",
     "Stretch picture to fill"},
    {COMMAND_FULL_SCREEN, false, "Plein écran          F11", "Full screen          F11"},
    {4, true, "&Aide", "&Help"},
    {COMMAND_ABOUT, false, "À propos de KESTRELIX...", "About KESTRELIX..."},
    {COMMAND_HELP, false, "Aide de KESTRELIX...", "KESTRELIX help..."},
    {COMMAND_KEYBOARD_HELP, false, "Clavier de KESTRELIX...", "KESTRELIX keyboard..."},
};

TEST_F(MainWindowTest, TitleAndMenuFollowTheLanguage)
{
    const QString version = QString::fromStdString(host_state.version_text);
    EXPECT_TRUE(QRegularExpression("^\\d{4}\\.\\d\\d\\.\\d\\d$").match(version).hasMatch())
        << host_state.version_text;
    for (int language : {0, 1, 0}) {
        SCOPED_TRACE(language);
        settings.language = language;
        set_menu_texts();
        EXPECT_EQ(window()->windowTitle(),
                  language == 0 ? " KESTRELIX " + version + " - Émulateur des Proteus III"
                                : " KESTRELIX " + version + " - Proteus III emulator");
        for (const MenuCase& c : MENU_CASES) {
            SCOPED_TRACE(c.item);
            EXPECT_EQ(menu_item_text(c.item, c.by_position).toStdString(),
                      language == 0 ? c.french : c.english);
        }
    }
    // Five entries on the bar: the two plain commands keep their places 1 and 2,
    // the View pop-up comes before Help.
    const QList<QAction*> bar = host_state.menu->actions();
    ASSERT_EQ(bar.size(), 5);
    EXPECT_NE(bar[0]->menu(), nullptr);
    EXPECT_EQ(bar[1]->menu(), nullptr);
    EXPECT_EQ(bar[2]->menu(), nullptr);
    EXPECT_NE(bar[3]->menu(), nullptr);
    EXPECT_NE(bar[4]->menu(), nullptr);
}

// The runs of spaces that line up the shortcut names become Qt's shortcut
// column, and every pop-up and each of its entries has a mnemonic of its own.
TEST_F(MainWindowTest, MenuShowsShortcutsInTheirColumnAndAMnemonicEverywhere)
{
    EXPECT_EQ(shown_menu_text("Copie d'écran rapide          F12"), "Copie d'écran rapide\tF12");
    EXPECT_EQ(shown_menu_text("Reset program           Scroll Lock"), "Reset program\tScroll Lock");
    EXPECT_EQ(shown_menu_text("Démarrage à froid"), "Démarrage à froid");
    for (int language : {0, 1}) {
        SCOPED_TRACE(language);
        settings.language = language;
        set_menu_texts();
        EXPECT_EQ(menu_item_shown_text(COMMAND_PAUSE, false).toStdString(),
                  language == 0 ? "&Pause processeur\tPause" : "&Processor pause\tPause");
        EXPECT_EQ(menu_item_shown_text(0, true).toStdString(),
                  language == 0 ? "&Fichier" : "&File");
        // The bar's two commands too: Alt and the letter runs them.
        EXPECT_EQ(menu_item_shown_text(1, true).toStdString(),
                  language == 0 ? "&Paramètres" : "&Settings");
        EXPECT_EQ(menu_item_shown_text(2, true).toStdString(),
                  language == 0 ? "&Mise au point" : "&Debugger");
        // The dialog command shows no key; the quick screenshot shows F12.
        EXPECT_EQ(menu_item_shown_text(COMMAND_SCREENSHOT, false).indexOf('\t'), -1);
        EXPECT_TRUE(menu_item_shown_text(COMMAND_QUICK_SCREENSHOT, false).endsWith("\tF12"));
        std::vector<QList<QAction*>> menus;
        for (QAction* entry : host_state.menu->actions())
            if (entry->menu() != nullptr) menus.push_back(entry->menu()->actions());
        for (const QList<QAction*>& entries : menus) {
            QString mnemonics;
            for (QAction* entry : entries) {
                if (entry->isSeparator()) continue;
                const qsizetype mark = entry->text().indexOf('&');
                ASSERT_GE(mark, 0) << entry->text().toStdString();
                const QChar letter = entry->text()[mark + 1].toLower();
                EXPECT_FALSE(mnemonics.contains(letter)) << entry->text().toStdString();
                mnemonics += letter;
            }
        }
    }
}

TEST_F(MainWindowTest, PauseTogglesAndTheCheckMarkFollows)
{
    EXPECT_FALSE(host_state.paused);
    run_command(COMMAND_PAUSE);
    EXPECT_TRUE(host_state.paused);
    EXPECT_TRUE(menu_item_checked(COMMAND_PAUSE));
    send_key(QEvent::KeyPress, Qt::Key_Pause, Qt::NoModifier, 127);
    EXPECT_FALSE(host_state.paused);
    EXPECT_FALSE(menu_item_checked(COMMAND_PAUSE));
    send_key(QEvent::KeyPress, Qt::Key_Pause, Qt::NoModifier, 127, true);
    EXPECT_TRUE(host_state.paused);
    set_paused(7); // anything but 1 resumes
    EXPECT_FALSE(host_state.paused);
    EXPECT_FALSE(menu_item_checked(COMMAND_PAUSE));

    // While the debugger is open neither the state nor the mark may change.
    debugger_window.open = true;
    run_command(COMMAND_PAUSE);
    set_paused(1);
    EXPECT_FALSE(host_state.paused);
    EXPECT_FALSE(menu_item_checked(COMMAND_PAUSE));
}

// A mounted tape with one byte recorded: the exit sequence writes it back, so
// the file shows whether (and how often) the sequence ran.
class ChangedTape {
  public:
    ChangedTape()
    {
        write_file("AB");
        // Mounted afresh, as at a start-up (a hard reset keeps a mounted tape).
        tape_reset_state();
        tape_set_path(path_, 1);
        tape_load(0);
        tape.write_protected = false;
        change();
    }
    ~ChangedTape() { std::remove(path_.c_str()); }

    // One more byte recorded, as the machine would.
    void change()
    {
        tape_seek(tape.length);
        tape_write_byte('C');
    }
    std::string file_bytes() const
    {
        std::FILE* file = std::fopen(path_.c_str(), "rb");
        if (file == nullptr) return "";
        char bytes[16] = {};
        const size_t got = std::fread(bytes, 1, sizeof bytes, file);
        std::fclose(file);
        return std::string(bytes, got);
    }
    bool written_back() const { return file_bytes() != "AB"; }
    // Back to the file as it was before the change, to see whether a later exit writes.
    void write_file(const char* bytes) const
    {
        std::FILE* file = std::fopen(path_.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fputs(bytes, file);
        std::fclose(file);
    }

  private:
    // One file per process: ctest runs the tests that use it side by side.
    std::string path_ =
        ::testing::TempDir() + "kestrelix_exit_probe_" + std::to_string(getpid()) + ".k7";
};

QAction* menu_command_action(int command)
{
    for (QAction* action : host_state.menu->findChildren<QAction*>())
        if (action->data().toInt() == command) return action;
    return nullptr;
}

TEST_F(MainWindowTest, PauseItemOfTheMenuShowsThePauseState)
{
    QAction* pause = menu_command_action(COMMAND_PAUSE);
    ASSERT_NE(pause, nullptr);
    struct Step {
        bool debugger_open;
        bool paused_after;
    };
    // The item toggles the pause, and nothing at all while the debugger is open,
    // whichever the state it finds.
    const Step steps[] = {{false, true}, {true, true}, {false, false}, {true, false}};
    for (const Step& step : steps) {
        debugger_window.open = step.debugger_open;
        pause->trigger();
        EXPECT_EQ(host_state.paused, step.paused_after) << step.debugger_open;
        EXPECT_EQ(pause->isChecked(), step.paused_after) << step.debugger_open;
    }
}

TEST_F(MainWindowTest, F10OpensTheMenuBar)
{
    send_key(QEvent::KeyPress, Qt::Key_F10, Qt::ShiftModifier, 76);
    QApplication::processEvents();
    EXPECT_EQ(host_state.menu->activeAction(), nullptr);
    send_key(QEvent::KeyPress, Qt::Key_F10, Qt::NoModifier, 76);
    QApplication::processEvents();
    QAction* active = host_state.menu->activeAction();
    EXPECT_EQ(active, host_state.menu->actions().value(0));
    if (active != nullptr && active->menu() != nullptr) active->menu()->hide();
    EXPECT_FALSE(host_state.paused); // and no key of the machine's either
}

TEST_F(MainWindowTest, StatusBarPartsEndAt100And170And430AndTheRightEdge)
{
    window()->resize(700, window()->height());
    QApplication::processEvents();
    QStatusBar* bar = host_state.status_bar;
    EXPECT_EQ(bar->geometry().left(), 0);
    EXPECT_EQ(bar->width(), window()->width());
    const int edges[] = {0, 100, 170, 430, bar->width()};
    for (int part = 0; part < STATUS_PARTS; ++part) {
        SCOPED_TRACE(part);
        const QLabel* label = host_state.status_parts[part];
        EXPECT_EQ(label->parentWidget(), bar);
        EXPECT_EQ(label->geometry().left(), edges[part]);
        EXPECT_EQ(label->geometry().right() + 1, edges[part + 1]);
    }
}

TEST(StartUpFailure, BeforeTheSettingsWritesNothing)
{
    settings_reset();
    settings.language = 1; // loading the settings would bring back the defaults
    ChangedTape changed;
    BoxAnswerer answerer(QMessageBox::Ok);
    EXPECT_FALSE(start_up("no such menu"));
    ASSERT_EQ(answerer.texts.size(), 1u);
    EXPECT_EQ(answerer.texts[0].rfind(message_text(MESSAGE_WINDOW_CREATION_FAILED), 0), 0u)
        << answerer.texts[0];
    // The fatal box asked the window to close; that close must not write.
    for (int round = 0; round < 3; ++round)
        QApplication::processEvents();
    EXPECT_EQ(settings.language, 1);
    EXPECT_FALSE(changed.written_back());
    EXPECT_TRUE(host_state.exit_done);
    delete host_state.main_window;
    host_state_reset();
    host_hooks_reset();
    settings_reset();
    tape_reset_state();
}

TEST_F(MainWindowTest, StatusBarShowsTheTape)
{
    auto part = [](int index) { return host_state.status_parts[index]->text().toStdString(); };
    update_status_bar();
    EXPECT_EQ(part(0), "Proteus III B");
    EXPECT_EQ(part(1), "");
    EXPECT_EQ(part(2), "");
    EXPECT_EQ(part(3), "");

    tape.file_name = "jeux.k7";
    tape.length = 5000;
    tape.position = 1300;
    tape.write_protected = true;
    update_status_bar();
    EXPECT_EQ(part(1), "0002/0010"); // the length in started blocks
    EXPECT_EQ(part(2), "(R) jeux.k7");
    tape.write_protected = false;
    tape.position = 0;
    update_status_bar();
    EXPECT_EQ(part(1), "0000/0010");
    EXPECT_EQ(part(2), "(W) jeux.k7");
    EXPECT_EQ(part(3), "");

    // The first three parts end at 100, 170 and 430 pixels.
    EXPECT_EQ(host_state.status_parts[0]->width(), 100);
    EXPECT_EQ(host_state.status_parts[1]->width(), 70);
    EXPECT_EQ(host_state.status_parts[2]->width(), 260);

    tape.file_name.clear();
    update_status_bar();
    EXPECT_EQ(part(1), "");
    EXPECT_EQ(part(2), "");
}

TEST_F(MainWindowTest, TickRunsTheMachineAndTheTypingUnlessPaused)
{
    // A tight loop in RAM (BRA to itself) shows whether the tick ran instructions.
    // The typing waits for the firmware there too, so that each step types one
    // character at once: the text's position counts the steps.
    key_simulation.wait_address = 0x0100;
    key_simulation.read_address = 0x0100;
    key_simulation.chars_per_step = 1;
    bus_write(0x0100, 0x20);
    bus_write(0x0101, 0xFE);
    auto run_tick_from_start = [] {
        cpu.pc = 0x0100;
        const SliceCounters before = slice;
        timer_tick();
        return slice.tick_count != before.tick_count || slice.tick_cycles != before.tick_cycles ||
               slice.blink_cycles != before.blink_cycles;
    };
    EXPECT_TRUE(run_tick_from_start());

    set_paused(1);
    EXPECT_FALSE(run_tick_from_start());
    set_paused(0);

    // Typing goes in inside the tick's run, with the machine's clock going; the
    // pause stops the machine's time, and the text waits.
    warp.while_typing = false;
    load_text_bytes("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    key_simulation.state = SIM_TYPING;
    set_paused(1);
    EXPECT_FALSE(run_tick_from_start());
    EXPECT_EQ(key_simulation.index, 0);
    set_paused(0);
    EXPECT_TRUE(run_tick_from_start());
    EXPECT_EQ(key_simulation.state, SIM_IDLE);

    // Once the text is typed, the same tick runs the machine again.
    load_text_bytes("ABC");
    EXPECT_TRUE(run_tick_from_start());
    EXPECT_EQ(key_simulation.state, SIM_IDLE);
}

TEST_F(MainWindowTest, TimerIsPreciseAndWakesForEveryPieceOfTheTick)
{
    // Four pieces of 19.5 ms make a tick of 78 ms.
    EXPECT_EQ(window()->timer->interval(), 19);
    EXPECT_EQ(window()->timer->timerType(), Qt::PreciseTimer);
}

TEST_F(MainWindowTest, ClosingRunsTheExitSequenceOnce)
{
    ChangedTape changed;
    host_state.exit_done = false;
    window()->close();
    EXPECT_EQ(changed.file_bytes(), "ABC");
    EXPECT_FALSE(window()->timer->isActive());
    changed.change();
    run_exit_sequence();
    window()->close();
    EXPECT_EQ(changed.file_bytes(), "ABC");
}

// A configuration file that cannot be written (a folder the user may not
// write, a full disk) was lost without a word: one box says which file and why,
// the old file stays, and the exit goes on.
TEST_F(MainWindowTest, AConfigurationFileThatCannotBeWrittenIsSaidAtExit)
{
    {
        std::FILE* file = std::fopen(config_file_path().c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fputs("old", file);
        std::fclose(file);
    }
    BoxAnswerer answerer(QMessageBox::Ok);
    host_state.exit_done = false;
    platform_temporary_fault = EACCES;
    window()->close();
    platform_temporary_fault = 0;
    EXPECT_TRUE(host_state.exit_done);
    EXPECT_FALSE(window()->isVisible());
    ASSERT_EQ(answerer.texts.size(), 1u);
    EXPECT_EQ(answerer.texts[0], fill_message(MESSAGE_CONFIG_NOT_WRITTEN, config_file_path(),
                                              std::generic_category().message(EACCES)));
    std::FILE* file = std::fopen(config_file_path().c_str(), "rb");
    ASSERT_NE(file, nullptr);
    char bytes[8] = {};
    const size_t got = std::fread(bytes, 1, sizeof bytes, file);
    std::fclose(file);
    EXPECT_EQ(std::string(bytes, got), "old");
}

TEST_F(MainWindowTest, ClosingWritesAChangedTapeBack)
{
    // In the test's own folder: a fixed name in the shared temporary folder was
    // mounted (and locked) by the same test of another run at the same time.
    const std::string path = (program_folder / "kestrelix_exit_tape.k7").string();
    {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fputs("AB", file);
        std::fclose(file);
    }
    tape_set_path(path, 1);
    tape_load(0);
    ASSERT_TRUE(tape.loaded);
    tape.write_protected = false;
    tape_seek(2);
    tape_write_byte('C');
    host_state.exit_done = false;
    window()->close();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    char bytes[8] = {};
    const size_t got = std::fread(bytes, 1, sizeof bytes, file);
    std::fclose(file);
    std::remove(path.c_str());
    EXPECT_EQ(std::string(bytes, got), "ABC");
}

TEST_F(MainWindowTest, ExitCommandClosesThroughTheEventLoop)
{
    ChangedTape changed;
    host_state.exit_done = false;
    run_command(COMMAND_EXIT);
    EXPECT_FALSE(changed.written_back()); // posted, as a close request is
    QApplication::processEvents();
    EXPECT_TRUE(changed.written_back());
    EXPECT_FALSE(window()->isVisible());
}

TEST_F(MainWindowTest, TerminationSignalsRunTheExitSequence)
{
    install_quit_signals();
    for (int signal_number : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signal_number);
        ChangedTape changed;
        host_state.exit_done = false;
        window()->show();
        std::raise(signal_number);
        for (int round = 0; round < 100 && !host_state.exit_done; ++round)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        EXPECT_TRUE(changed.written_back());
        EXPECT_FALSE(window()->isVisible());
    }
}

TEST_F(MainWindowTest, SessionEndWritesConfigurationAndTapeWithoutClosing)
{
    ChangedTape changed;
    host_state.exit_done = false;
    session_commit_data();
    EXPECT_TRUE(changed.written_back());
    EXPECT_FALSE(host_state.exit_done); // the program goes on until the session ends it
    // Before the settings are read, nothing is written, at the session's end or at exit.
    changed.write_file("AB");
    host_state.settings_loaded = false;
    session_commit_data();
    run_exit_sequence();
    EXPECT_FALSE(changed.written_back());
}

} // namespace
