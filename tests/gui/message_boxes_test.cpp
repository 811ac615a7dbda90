// Warning, fatal error and confirmation boxes.
#include "cpu/cpu.h"
#include "gui_fixture.h"
#include "host/message_table.h"
#include "host/qt/main_window.h"
#include "host/qt/message_boxes.h"
#include "machine/memory.h"

namespace {

// Checks the text, caption, answer and side effects of the program's message boxes. Some tests
// compare the composed text directly; the others let a BoxAnswerer press a button and record what
// the box showed. Posted warnings wait for the event loop, so those tests call drain before
// looking, while confirm and fatal_error are checked as soon as they return. The language setting
// and the pause state are shared, so tests set them before relying on them.
void drain()
{
    // Handling one event can post another, so a single pass might leave a box or a close
    // unfinished.
    for (int round = 0; round < 5; ++round)
        QApplication::processEvents();
}

TEST_F(MainWindowTest, InvalidOpcodeWarningNamesTheCodeAndAddress)
{
    bus_write(0x1234, 0x02);
    cpu.pc = 0x1235;
    EXPECT_EQ(warning_text(MESSAGE_INVALID_OPCODE),
              "Code opération 6800 invalide\nCode=02\nPC=1234\n\n"
              "Si l'anomalie persiste, réinitialisez\nl'ordinateur émulé ou "
              "modifiez les\noptions avant de cliquer sur OK");
    settings.language = 1;
    bus_write(0x0000, 0xAB);
    cpu.pc = 0x0001;
    EXPECT_EQ(warning_text(MESSAGE_INVALID_OPCODE).substr(0, 44),
              "Illegal 6800 operation code\nCode=ab\nPC=0000\n");
    // Reading the code for the text is no access of the machine's: a watch on it
    // does not fire.
    set_watch_address(0x0000);
    memory.break_flag = BREAK_NONE;
    EXPECT_NE(warning_text(MESSAGE_INVALID_OPCODE).find("\nCode=ab\n"), std::string::npos);
    EXPECT_EQ(memory.break_flag, BREAK_NONE);
    set_watch_address(-1);
    cpu.pc = 0x0000; // the address before 0000 is ffff
    EXPECT_NE(warning_text(MESSAGE_INVALID_OPCODE).find("\nPC=ffff\n\n"), std::string::npos);
    EXPECT_EQ(warning_text(MESSAGE_END_OF_TAPE), std::string("End of tape. Please rewind.\n\n") +
                                                     message_text(MESSAGE_WARNING_ADVICE));
}

// A short text under a long caption: the box is as wide as the caption needs.
TEST_F(MainWindowTest, BoxesAreWideEnoughForTheirCaption)
{
    BoxAnswerer answerer(QMessageBox::Ok);
    warning_box("OK");
    ASSERT_EQ(answerer.widths.size(), 1u);
    EXPECT_GE(answerer.widths[0], box_title_width(" KESTRELIX - Anomalie"));
}

// Hard reset throws the program away: it asks, captioned by what it asks, and
// No keeps the machine as it is.
TEST_F(MainWindowTest, HardResetAsksFirst)
{
    if (firmware_is_stub()) GTEST_SKIP() << "stub firmware";
    run_ticks(40);
    bus_write(0x3000, 0x5A);
    for (int language : {0, 1}) {
        settings.language = language;
        BoxAnswerer no(QMessageBox::No);
        run_command(COMMAND_HARD_RESET);
        ASSERT_EQ(no.texts.size(), 1u);
        EXPECT_EQ(no.texts[0], language == 0
                                   ? "Démarrage à froid ? Le programme en mémoire sera perdu."
                                   : "Hard reset? The program in memory will be lost.");
        EXPECT_EQ(no.captions[0],
                  language == 0 ? " KESTRELIX - Démarrage à froid" : " KESTRELIX - Hard reset");
        EXPECT_EQ(no.icons[0], QMessageBox::Question);
        EXPECT_EQ(bus_read(0x3000), 0x5A);
    }
    BoxAnswerer yes(QMessageBox::Yes);
    run_command(COMMAND_HARD_RESET);
    EXPECT_EQ(yes.texts.size(), 1u);
    EXPECT_NE(bus_read(0x3000), 0x5A);
}

// The write-protected box says where the protection is, in both languages.
TEST_F(MainWindowTest, WriteProtectedWarningSaysWhereTheProtectionIs)
{
    settings.language = 1;
    EXPECT_EQ(warning_text(MESSAGE_TAPE_PROTECTED),
              "K7 is write protected\n\nUntick \"Protection\" in the tape unit window");
    settings.language = 0;
    EXPECT_EQ(warning_text(MESSAGE_TAPE_PROTECTED),
              "Fichier K7 protégé en écriture\n\n"
              "Décochez \"Protection\" dans la fenêtre du lecteur de cassette");
}

TEST_F(MainWindowTest, TwoWarningsInARowShowOneBox)
{
    // Static so that the lambda below can use it without a capture; it is zeroed on the next line
    // because it outlives one run of the test.
    static int status_updates = 0;
    status_updates = 0;
    host_hooks.update_status_bar = [] { ++status_updates; };
    BoxAnswerer answerer(QMessageBox::Ok);
    post_warning(MESSAGE_TAPE_PROTECTED);
    post_warning(MESSAGE_TAPE_OPEN_ERROR);
    EXPECT_FALSE(host_state.warning_open); // nothing shown until the loop runs
    drain();
    // The first message wins: the second, posted while the first was still waiting, is dropped,
    // and the status bar is updated once.
    ASSERT_EQ(answerer.texts.size(), 1u);
    EXPECT_EQ(answerer.captions[0], " KESTRELIX - Anomalie");
    // rfind from position 0 matches only at the start, so this tests the prefix and ignores the
    // advice after it.
    EXPECT_EQ(answerer.texts[0].rfind("Fichier K7 protégé en écriture\n\n", 0), 0u);
    EXPECT_FALSE(host_state.warning_open);
    EXPECT_EQ(status_updates, 1);

    // Once the box is closed, the next warning is shown again.
    post_warning(MESSAGE_TAPE_OPEN_ERROR);
    drain();
    ASSERT_EQ(answerer.texts.size(), 2u);
    EXPECT_EQ(answerer.texts[1].rfind("Erreur d'ouverture du fichier K7\n\n", 0), 0u);
}

TEST_F(MainWindowTest, ConfirmPausesForTheBoxAndRestores)
{
    struct Case {
        bool paused_before;
        QMessageBox::StandardButton button;
        int answer;
    };
    const Case cases[] = {{false, QMessageBox::Cancel, BOX_CANCEL},
                          {false, QMessageBox::Ok, BOX_OK},
                          {true, QMessageBox::Cancel, BOX_CANCEL},
                          {true, QMessageBox::Ok, BOX_OK}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paused_before);
        set_paused(c.paused_before ? 1 : 0);
        BoxAnswerer answerer(c.button);
        EXPECT_EQ(confirm(MESSAGE_REBOOT_NEEDED), c.answer);
        ASSERT_EQ(answerer.texts.size(), 1u);
        EXPECT_EQ(answerer.texts[0], "Redémarrage nécessaire - Voulez-vous continuer ?");
        EXPECT_EQ(answerer.captions[0], " KESTRELIX - Confirmation");
        EXPECT_EQ(answerer.paused_while_open[0], 1);
        // A machine that was already paused must stay paused after the box, whichever button was
        // pressed.
        EXPECT_EQ(host_state.paused, c.paused_before);
        EXPECT_EQ(menu_item_checked(COMMAND_PAUSE), c.paused_before);
    }

    // With the debugger open the box cannot pause, and is shown all the same.
    debugger_window.open = true;
    // The last case above left the machine paused, which would hide whether confirm paused it.
    host_state.paused = false;
    BoxAnswerer answerer(QMessageBox::Ok);
    EXPECT_EQ(confirm(MESSAGE_REBOOT_NEEDED), BOX_OK);
    ASSERT_EQ(answerer.texts.size(), 1u);
    EXPECT_EQ(answerer.paused_while_open[0], 0);
}

TEST_F(MainWindowTest, FatalErrorShowsTheErrorNumberAndCloses)
{
    EXPECT_EQ(fatal_error_text(MESSAGE_WINDOW_REGISTRATION_FAILED, 0),
              "Erreur d'enregistrement de la fenêtre\nError #0");
    settings.language = 1;
    EXPECT_EQ(fatal_error_text(MESSAGE_DISPLAY_BUFFER_FAILED, 12),
              "CreateDIBSection Failed\nError #12");

    // Reset so that the true found at the end comes from this closing.
    host_state.exit_done = false;
    BoxAnswerer answerer(QMessageBox::Ok);
    // fatal_error is given no number, so errno is cleared for the text to end in "Error #0".
    errno = 0;
    fatal_error(MESSAGE_WINDOW_CREATION_FAILED);
    ASSERT_EQ(answerer.texts.size(), 1u);
    EXPECT_EQ(answerer.texts[0], "Window creation failed\nError #0");
    EXPECT_EQ(answerer.captions[0], " KESTRELIX - Fatal error");
    drain();
    EXPECT_TRUE(host_state.exit_done); // the window closed through the exit sequence
    EXPECT_FALSE(window()->isVisible());
}

// Qt's own buttons speak the program's language, and follow it when it changes.
TEST_F(MainWindowTest, QtButtonsFollowTheLanguage)
{
    // French comes back at the end to show that the buttons also change back.
    for (const auto& [language, cancel] :
         {std::pair{0, "Annuler"}, {1, "Cancel"}, {0, "Annuler"}}) {
        settings.language = language;
        set_menu_texts();
        BoxAnswerer answerer(QMessageBox::Cancel);
        EXPECT_EQ(confirm(MESSAGE_REBOOT_NEEDED), BOX_CANCEL);
        ASSERT_EQ(answerer.button_texts.size(), 1u);
        EXPECT_EQ(answerer.button_texts[0], cancel) << "language " << language;
    }
}

} // namespace
