// The tape unit window: what it shows of the drive, winding, the catalogue's
// double click, mounting through the chooser, the protection box, the box of a
// failed write-back (and at exit), and a program saved and loaded back through it.
#include <unistd.h>

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "gui_fixture.h"
#include "host/message_table.h"
#include "host/qt/dialog_layer.h"
#include "host/qt/save_states.h"
#include "host/qt/tape_window.h"
#include "machine/firmware.h"
#include "machine/screen_text.h"
#include "settings/state_file.h"

namespace {

namespace fs = std::filesystem;

// Works the tape unit window through its buttons, on tape files in a temporary folder, and
// compares what it shows with the drive's state. SetUp() replaces the file chooser with a hook
// that answers from this variable, so mount() sets a path here and presses Load. The window must
// be open before press(), lines() or mount() is used, as they all look it up through
// tape_window(). The variable is global and outlives a test, hence its clearing in SetUp().
std::string chosen_tape; // what the chooser answers; empty = Cancel

class TapeWindowTest : public MainWindowTest {
  protected:
    fs::path dir;
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // The process id and the test's name keep tests running at the same time out of each
        // other's folder.
        dir = fs::temp_directory_path() /
              ("kx_tape_window_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        chosen_tape.clear();
        // The lambda captures nothing and reads the global. Any kind of chooser other than 1 is
        // answered as cancelled.
        host_hooks.choose_file = [](int kind, std::string& path) {
            if (kind != 1 || chosen_tape.empty()) return -1;
            path = chosen_tape;
            return 0;
        };
    }
    void TearDown() override
    {
        // A window left open is closed and its pending events are run before the base class cleans
        // up; the folder goes last.
        if (KxDialog* open = tape_window()) end_dialog(*open, DIALOG_CANCEL);
        QApplication::processEvents();
        MainWindowTest::TearDown();
        fs::remove_all(dir);
    }
    std::string path(const std::string& name) const { return (dir / name).string(); }
    void write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
    std::string contents(const std::string& name) const
    {
        std::ifstream in(dir / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The window is not modal: the command returns while it is open, so tests go on using it
    // directly.
    static KxDialog& open()
    {
        run_command(COMMAND_TAPE);
        EXPECT_NE(tape_window(), nullptr);
        return *tape_window();
    }
    // Also used for the protection check box, which a click toggles.
    static void press(int id)
    {
        auto* button = qobject_cast<QAbstractButton*>(dialog_control(*tape_window(), id));
        ASSERT_NE(button, nullptr) << id;
        button->click();
    }
    // The file name and the counter are read as lists too: an empty drive gives one empty line for
    // the name, but no line at all for the catalogue.
    static std::vector<std::string> lines(int id)
    {
        std::vector<std::string> out;
        for (int i = 0; i < list_count(*tape_window(), id); ++i)
            out.push_back(list_text(*tape_window(), id, i));
        return out;
    }
    // The path stays set afterwards, so a test that wants Cancel at the next Load has to clear it.
    void mount(const std::string& name)
    {
        chosen_tape = path(name);
        press(TAPE_LOAD);
        ASSERT_TRUE(tape.loaded);
    }
};

TEST_F(TapeWindowTest, ShowsTheDriveAndWindsIt)
{
    KxDialog& dialog = open();
    EXPECT_EQ(dialog.windowTitle().toStdString(), message_text(MESSAGE_TAPE_TITLE));
    EXPECT_EQ(control_text(dialog, TAPE_LOAD), message_text(MESSAGE_TAPE_LOAD));
    // An empty drive says so, and offers nothing but Load.
    const std::vector<std::string> no_tape = {message_text(MESSAGE_TAPE_NO_TAPE)};
    EXPECT_EQ(lines(TAPE_FILE_NAME), no_tape);
    EXPECT_TRUE(lines(TAPE_CATALOGUE).empty());
    EXPECT_EQ(lines(TAPE_COUNTER), std::vector<std::string>{"0000"});
    for (const int id : {TAPE_WIND_START, TAPE_WIND_BACK, TAPE_WIND_FORWARD, TAPE_WIND_END,
                         TAPE_UNLOAD, TAPE_PROTECTION})
        EXPECT_FALSE(dialog_control(dialog, id)->isEnabled()) << id;
    EXPECT_TRUE(dialog_control(dialog, TAPE_LOAD)->isEnabled());
    run_command(COMMAND_TAPE); // single instance
    EXPECT_EQ(tape_window(), &dialog);

    std::string image(1300, 'x');
    image.replace(1000, 7, "TZGAME\r");
    write("t.k7", image);
    mount("t.k7");
    EXPECT_EQ(lines(TAPE_FILE_NAME), std::vector<std::string>{"t.k7"});
    EXPECT_EQ(lines(TAPE_CATALOGUE), std::vector<std::string>{"0001 : GAME"});
    EXPECT_TRUE(dialog_control(dialog, TAPE_UNLOAD)->isEnabled());
    EXPECT_EQ(host_state.status_parts[2]->toolTip().toStdString(), path("t.k7"));
    struct Step {
        int button;
        int position;
        const char* counter;
    };
    const Step steps[] = {{TAPE_WIND_END, 1300, "0002"},   {TAPE_WIND_BACK, 788, "0001"},
                          {TAPE_WIND_START, 0, "0000"},    {TAPE_WIND_FORWARD, 512, "0001"},
                          {TAPE_WIND_BACK, 0, "0000"},     {TAPE_WIND_BACK, 0, "0000"},
                          {TAPE_WIND_FORWARD, 512, "0001"}};
    for (const Step& step : steps) {
        press(step.button);
        EXPECT_EQ(tape.position, step.position) << step.button;
        EXPECT_EQ(lines(TAPE_COUNTER), std::vector<std::string>{step.counter}) << step.button;
    }
    EXPECT_EQ(host_state.status_parts[1]->text().toStdString(), "0001/0003");

    // The protection box is the drive's flag, both ways.
    EXPECT_TRUE(control_checked(dialog, TAPE_PROTECTION));
    press(TAPE_PROTECTION);
    EXPECT_FALSE(tape.write_protected);
    EXPECT_EQ(host_state.status_parts[2]->text().toStdString(), "(W) t.k7");

    // Cancel in the chooser changes nothing; Unload empties the window.
    chosen_tape.clear();
    press(TAPE_LOAD);
    EXPECT_EQ(tape.file_name, "t.k7");
    press(TAPE_UNLOAD);
    EXPECT_EQ(lines(TAPE_FILE_NAME), no_tape);
    EXPECT_TRUE(lines(TAPE_CATALOGUE).empty());
    EXPECT_TRUE(control_checked(dialog, TAPE_PROTECTION));
    EXPECT_FALSE(dialog_control(dialog, TAPE_UNLOAD)->isEnabled());

    // A new name mounts a blank tape, created on the disk, ready to record on.
    mount("new.k7");
    EXPECT_TRUE(fs::exists(dir / "new.k7"));
    EXPECT_EQ(tape.length, 0);
    EXPECT_FALSE(control_checked(dialog, TAPE_PROTECTION));
    // Its length counts in started blocks: a few bytes are one block, not none.
    tape_write_byte('A');
    update_status_bar();
    EXPECT_EQ(host_state.status_parts[1]->text().toStdString(), "0000/0001");
}

TEST_F(TapeWindowTest, DoubleClickWindsToTheProgramsLeader)
{
    // Zeros fill 0 to 39 and 600 to 699, each run standing before a header, at 40 and at 700.
    std::string image(40, '\0');
    image += "TZONE\r";
    image.resize(600, 'D');
    image.resize(700, '\0');
    image += "TZTWO\r";
    image.resize(900, 'D');
    write("two.k7", image);
    open();
    mount("two.k7");
    EXPECT_EQ(lines(TAPE_CATALOGUE), (std::vector<std::string>{"0000 : ONE", "0001 : TWO"}));
    auto* list = qobject_cast<QListWidget*>(dialog_control(*tape_window(), TAPE_CATALOGUE));
    ASSERT_NE(list, nullptr);
    // The signal is emitted directly, which spares working out where the row lies on the screen.
    // The tape goes to 600, where the zeros before TWO begin, and not to its header at 700.
    emit list->itemDoubleClicked(list->item(1));
    EXPECT_EQ(tape.position, 600);
    EXPECT_EQ(lines(TAPE_COUNTER), std::vector<std::string>{"0001"});
    emit list->itemDoubleClicked(list->item(0));
    EXPECT_EQ(tape.position, 0);
}

TEST_F(TapeWindowTest, FailedWriteBackShowsPathAndReasonAndKeepsTheTape)
{
    write("t.k7", "ABC");
    open();
    mount("t.k7");
    tape.write_protected = false;
    tape_write_byte('Z');
    fs::remove(dir / "t.k7");
    fs::create_directories(dir / "t.k7" / "inside"); // the rename cannot replace it

    {
        BoxAnswerer answerer(QMessageBox::Ok);
        press(TAPE_UNLOAD);
        for (int round = 0; round < 50 && answerer.texts.empty(); ++round)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        ASSERT_EQ(answerer.texts.size(), 1u);
        EXPECT_NE(answerer.texts[0].find(path("t.k7")), std::string::npos) << answerer.texts[0];
        EXPECT_NE(answerer.texts[0].find(tape.save_error), std::string::npos) << answerer.texts[0];
        EXPECT_EQ(lines(TAPE_FILE_NAME), std::vector<std::string>{"t.k7"});
        EXPECT_TRUE(tape.modified);
    }

    // The box's Save as... keeps the recording in a file the user names.
    chosen_tape = path("elsewhere.k7");
    BoxAnswerer save_as(QMessageBox::NoButton, message_text(MESSAGE_TAPE_SAVE_AS));
    press(TAPE_UNLOAD);
    for (int round = 0; round < 50 && save_as.texts.empty(); ++round)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_EQ(save_as.texts.size(), 1u);
    EXPECT_FALSE(tape.modified);
    EXPECT_EQ(contents("elsewhere.k7"), "ZBC");
    EXPECT_EQ(lines(TAPE_FILE_NAME), std::vector<std::string>{"elsewhere.k7"});
}

TEST_F(TapeWindowTest, ClosingWithAFailedWriteBackAsksFirst)
{
    write("t.k7", "ABC");
    // Mounted without the tape window, which this test never opens: the question belongs to
    // closing the main window.
    tape_set_path(path("t.k7"), 1);
    tape_load(0);
    tape.write_protected = false;
    tape_write_byte('Z');
    fs::remove(dir / "t.k7");
    fs::create_directories(dir / "t.k7" / "inside");
    window()->show();
    // Starts false so that each close below shows whether the exit sequence ran to its end.
    host_state.exit_done = false;
    {
        BoxAnswerer answerer(QMessageBox::Cancel); // stay
        window()->close();
        ASSERT_EQ(answerer.texts.size(), 1u);
        EXPECT_NE(answerer.texts[0].find(path("t.k7")), std::string::npos);
        EXPECT_TRUE(window()->isVisible());
        EXPECT_FALSE(host_state.exit_done);
        EXPECT_TRUE(tape.modified);
    }
    {
        // The tape is still modified after the first answer, so closing asks again; OK goes on
        // with the exit although the write-back failed.
        BoxAnswerer answerer(QMessageBox::Ok); // quit anyway
        window()->close();
        EXPECT_EQ(answerer.texts.size(), 1u);
        EXPECT_FALSE(window()->isVisible());
        EXPECT_TRUE(host_state.exit_done);
    }
}

// Loading the text does not start the typing; setting the state does. Returns once the text has
// been typed.
void type_and_wait(const std::string& text)
{
    load_host_text(text, false);
    key_simulation.state = SIM_TYPING;
    run_until_typed();
}

// CSAVE's recording is on the file as soon as it ends, listed with its kind and
// length, and loads back; a hard reset keeps the tape where it is.
TEST_F(TapeWindowTest, ProgramSavedOnTheWindowsTapeComesBack)
{
    if (firmware_is_stub()) GTEST_SKIP() << "stub firmware";
    run_ticks(40);
    open();
    mount("prog.k7"); // new: writable
    type_and_wait("10 PRINT 6*7\nCSAVE \"DEMO\"\n");
    for (int round = 0; round < 100 && tape.modified; ++round)
        run_ticks(1);
    EXPECT_FALSE(tape.modified);
    EXPECT_NE(contents("prog.k7").find("TZDEMO\r"), std::string::npos);
    ASSERT_EQ(lines(TAPE_CATALOGUE).size(), 1u);
    EXPECT_EQ(lines(TAPE_CATALOGUE)[0].rfind("0000 : DEMO\tBASIC 14K\t", 0), 0u)
        << lines(TAPE_CATALOGUE)[0];
    const int end = tape.position;
    {
        BoxAnswerer yes(QMessageBox::Yes); // it asks first
        run_command(COMMAND_HARD_RESET);
    }
    EXPECT_EQ(tape.position, end);
    press(TAPE_WIND_START);
    run_ticks(40);
    type_and_wait("CLOAD \"DEMO\"\nRUN\n");
    EXPECT_TRUE(screen_has_row(" 42")) << screen_dump();
}

// README's own example: `kestrelix-tape add games.k7 jeu.bas` while games.k7 is
// mounted. The record it adds is seen at the next access and loads with CLOAD
// at once (it ended in a tape read error), and the window lists it.
TEST_F(TapeWindowTest, ARecordTheToolAddsWhileMountedLoadsAtOnce)
{
    if (firmware_is_stub()) GTEST_SKIP() << "stub firmware";
    write("first.bas", "10 PRINT \"FIRST\"\n");
    write("jeu.bas", "10 PRINT \"BONJOUR\"\n");
    const std::string tool = std::string("'") + KX_TAPE_PATH + "' add ";
    ASSERT_EQ(
        std::system((tool + "'" + path("games.k7") + "' '" + path("first.bas") + "'").c_str()), 0);
    run_ticks(40);
    open();
    mount("games.k7");
    ASSERT_EQ(lines(TAPE_CATALOGUE).size(), 1u);
    ASSERT_EQ(std::system((tool + "'" + path("games.k7") + "' '" + path("jeu.bas") + "'").c_str()),
              0);
    type_and_wait("CLOAD \"JEU\"\nRUN\n");
    EXPECT_TRUE(screen_has_row("BONJOUR")) << screen_dump();
    ASSERT_EQ(lines(TAPE_CATALOGUE).size(), 2u);
    EXPECT_EQ(lines(TAPE_CATALOGUE)[1].find("JEU\tBASIC 14K\t"), 7u) << lines(TAPE_CATALOGUE)[1];
    update_status_bar();
    EXPECT_NE(host_state.status_parts[2]->text().toStdString().find(
                  fill_message(MESSAGE_TAPE_READ_AGAIN, "games.k7")),
              std::string::npos)
        << host_state.status_parts[2]->text().toStdString();
    // The part is too narrow for the note at 100 %: its tip reads it whole.
    EXPECT_EQ(host_state.status_parts[2]->toolTip().toStdString(),
              path("games.k7") + "\n" + fill_message(MESSAGE_TAPE_READ_AGAIN, "games.k7"));
    // The note follows a change of language (it stayed in the one it was made in).
    for (const int language : {0, 1}) {
        settings.language = language;
        update_status_bar();
        EXPECT_NE(host_state.status_parts[2]->text().toStdString().find(
                      fill_message(MESSAGE_TAPE_READ_AGAIN, "games.k7")),
                  std::string::npos)
            << host_state.status_parts[2]->text().toStdString();
    }
}

// Another program changed the tape's file while a recording was made: the box
// asks, and neither side is lost unasked.
TEST_F(TapeWindowTest, ARecordingOverAChangedFileAsksWhatToKeep)
{
    write("t.k7", "ABC");
    open();
    mount("t.k7");
    tape.write_protected = false;
    for (const bool reload : {true, false}) {
        SCOPED_TRACE(reload);
        tape_seek(tape.length);
        tape_write_byte('Z');
        write("t.k7", reload ? "OTHER PROGRAM'S" : "A LATER CHANGE"); // behind the drive's back
        chosen_tape = path("kept.k7");
        BoxAnswerer answerer(QMessageBox::NoButton, reload ? message_text(MESSAGE_TAPE_RELOAD)
                                                           : message_text(MESSAGE_TAPE_SAVE_AS));
        tape_clock(TAPE_QUIET_CYCLES);
        for (int round = 0; round < 50 && answerer.texts.empty(); ++round)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        ASSERT_EQ(answerer.texts.size(), 1u);
        EXPECT_NE(answerer.texts[0].find(path("t.k7")), std::string::npos);
        EXPECT_FALSE(tape.modified);
        if (reload) {
            EXPECT_EQ(contents("t.k7"), "OTHER PROGRAM'S");
            EXPECT_EQ(tape.length, 15);
            EXPECT_EQ(tape.file_name, "t.k7");
        } else {
            EXPECT_EQ(contents("t.k7"), "A LATER CHANGE");
            EXPECT_EQ(contents("kept.k7"), "OTHER PROGRAM'SZ");
            EXPECT_EQ(tape.file_name, "kept.k7");
            EXPECT_EQ(lines(TAPE_FILE_NAME), std::vector<std::string>{"kept.k7"});
        }
    }
}

// A state saved with another tape: the open window shows the state's tape (its
// catalogue, and a double click winds by that tape's positions), which comes
// back write-protected with a word in the status bar.
TEST_F(TapeWindowTest, AStateLoadShowsTheStatesTape)
{
    std::string first(40, '\0');
    first += "TZONE\r";
    first.resize(700, 'D');
    write("first.k7", first);
    std::string second(300, '\0');
    second += "TZTWO\r";
    write("second.k7", second);
    open();
    mount("first.k7");
    ASSERT_TRUE(save_state_to(path("s.kxs")));
    mount("second.k7");
    EXPECT_EQ(lines(TAPE_CATALOGUE), std::vector<std::string>{"0000 : TWO"});
    ASSERT_TRUE(load_state_from(path("s.kxs")));
    EXPECT_EQ(lines(TAPE_FILE_NAME), std::vector<std::string>{"first.k7"});
    EXPECT_EQ(lines(TAPE_CATALOGUE), std::vector<std::string>{"0000 : ONE"});
    auto* list = qobject_cast<QListWidget*>(dialog_control(*tape_window(), TAPE_CATALOGUE));
    ASSERT_NE(list, nullptr);
    tape_seek(500);
    emit list->itemDoubleClicked(list->item(0));
    EXPECT_EQ(tape.position, 0); // the leader of ONE, not TWO's at 300
    EXPECT_TRUE(tape.write_protected);
    EXPECT_TRUE(control_checked(*tape_window(), TAPE_PROTECTION));
    EXPECT_NE(host_state.status_parts[2]->text().toStdString().find(
                  fill_message(MESSAGE_STATE_TAPE_PROTECTED, "first.k7")),
              std::string::npos)
        << host_state.status_parts[2]->text().toStdString();
}

// A change of language reaches an open window; the French title, longer, gets a
// wider window so that its frame does not cut it.
// Each kind of record by its name, in the window's language: a BASIC 8K program
// read as "?" beside BASIC 14K's "BASIC", and "memory" stayed English.
TEST_F(TapeWindowTest, TheCatalogueNamesEveryKindOfRecord)
{
    if (firmware_is_stub()) GTEST_SKIP() << "stub firmware";
    write("a.bas", "10 PRINT 1\n");
    write("b.bas", "10 PRINT 2\n");
    write("c.bin", "ABCD");
    const std::string tool = std::string("'") + KX_TAPE_PATH + "' add '" + path("t.k7") + "' '";
    ASSERT_EQ(std::system((tool + path("a.bas") + "'").c_str()), 0);
    ASSERT_EQ(std::system((tool + path("b.bas") + "' --basic 8k").c_str()), 0);
    ASSERT_EQ(std::system((tool + path("c.bin") + "' --start 0200 --name CODE").c_str()), 0);
    open();
    mount("t.k7");
    for (const auto& [language, memory] : {std::pair{0, "mémoire"}, {1, "memory"}}) {
        settings.language = language;
        set_menu_texts();
        const std::vector<std::string> shown = lines(TAPE_CATALOGUE);
        ASSERT_EQ(shown.size(), 3u);
        EXPECT_NE(shown[0].find("A\tBASIC 14K\t"), std::string::npos) << shown[0];
        EXPECT_NE(shown[1].find("B\tBASIC 8K\t"), std::string::npos) << shown[1];
        EXPECT_NE(shown[2].find(std::string("CODE\t") + memory + "\t4"), std::string::npos)
            << shown[2];
    }
}

TEST_F(TapeWindowTest, ALanguageChangeReachesTheOpenWindow)
{
    settings.language = 1;
    set_menu_texts();
    KxDialog& dialog = open();
    const int english_width = dialog.width();
    EXPECT_EQ(control_text(dialog, TAPE_LOAD), "Load .k7");
    settings.language = 0;
    set_menu_texts();
    EXPECT_EQ(dialog.windowTitle().toStdString(), message_text(MESSAGE_TAPE_TITLE));
    EXPECT_EQ(control_text(dialog, TAPE_LOAD), "Charger .k7");
    EXPECT_EQ(lines(TAPE_FILE_NAME), std::vector<std::string>{"(pas de cassette)"});
    EXPECT_GE(dialog.width(), english_width);
    // The controls keep their places relative to each other, centred.
    const QWidget* load = dialog_control(dialog, TAPE_LOAD);
    const QWidget* unload = dialog_control(dialog, TAPE_UNLOAD);
    EXPECT_NEAR(unload->x(), dialog.width() - (load->x() + load->width()), 2);
}

// Escape closes the window, which comes back where the user left it.
TEST_F(TapeWindowTest, EscapeClosesAndThePlaceIsRemembered)
{
    KxDialog& dialog = open();
    dialog.move(dialog.pos() + QPoint(37, 23));
    QApplication::processEvents();
    const QPoint left_at = dialog.pos();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &escape);
    QApplication::processEvents();
    EXPECT_EQ(tape_window(), nullptr);
    KxDialog& again = open();
    QApplication::processEvents();
    EXPECT_EQ(again.pos(), left_at);
}

} // namespace
