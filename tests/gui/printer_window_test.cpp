// The printer window: what BASIC prints appears in it as it is printed, in the
// machine's characters; Clear asks first and empties the file (the next line
// lands at its start); a missing file, a missing folder and the desktop's refusal
// are said in boxes; the view keeps the last lines of a long file and stays
// where the user scrolled to.
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QUrl>
#ifndef _WIN32
#include <sys/stat.h>
#endif
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "gui_fixture.h"
#include "host/message_table.h"
#include "host/qt/printer_window.h"
#include "machine/keysim.h"
#include "machine/machine_text.h"
#include "machine/printer.h"
#include "machine/printer_text.h"
#include "settings/state_file.h"

namespace {

namespace fs = std::filesystem;

std::vector<QUrl> opened_urls;
bool desktop_answer = true;

bool record_url(const QUrl& url)
{
    opened_urls.push_back(url);
    return desktop_answer;
}

class PrinterWindowTest : public MainWindowTest {
  protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        saved_opener_ = printer_open_url;
        printer_open_url = record_url;
        opened_urls.clear();
        desktop_answer = true;
    }
    void TearDown() override
    {
        if (QDialog* open = printer_window()) open->close();
        QApplication::processEvents();
        printer_open_url = saved_opener_;
        MainWindowTest::TearDown();
    }

    QDialog* open_window()
    {
        run_command(COMMAND_PRINTER);
        return printer_window();
    }
    static QPlainTextEdit* view()
    {
        return printer_window()->findChild<QPlainTextEdit*>("printer_view");
    }
    static std::string view_text() { return view()->toPlainText().toStdString(); }
    static std::string status_text()
    {
        return printer_window()->findChild<QLabel*>("printer_status")->text().toStdString();
    }
    static void click(const char* button)
    {
        printer_window()->findChild<QPushButton*>(button)->click();
    }
    std::string file_contents() const
    {
        std::ifstream in(program_folder / PRINTER_FILE_NAME, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void write_file(const std::string& bytes, bool append = false) const
    {
        std::ofstream out(program_folder / PRINTER_FILE_NAME,
                          std::ios::binary | (append ? std::ios::app : std::ios::trunc));
        out << bytes;
    }
    static void print(const std::string& bytes)
    {
        for (const char c : bytes)
            printer_write(static_cast<unsigned char>(c));
    }
    static void type_into_machine(const std::string& text)
    {
        load_host_text(text, false);
        keysim_use_firmware_addresses();
        key_simulation.state = SIM_TYPING;
        run_until_typed();
    }

  private:
    bool (*saved_opener_)(const QUrl&) = nullptr;
};

// BASIC 14K prints with PRINT#3 (screen and printer); each run shows up in the
// open window once, lower case, é and a graphics character as the screen shows
// them; a line not yet ended shows as well.
TEST_F(PrinterWindowTest, FollowsWhatTheMachinePrintsLive)
{
    if (firmware_is_stub()) GTEST_SKIP() << "stub firmware";
    run_ticks(40);
    ASSERT_NE(open_window(), nullptr);
    EXPECT_EQ(status_text(), fill_message(MESSAGE_PRINTER_NO_FILE, printer_path()));
    EXPECT_EQ(view()->placeholderText().toStdString(), status_text());

    const std::string graphic = machine_code_utf8(0x85);
    type_into_machine("10 PRINT#3,\"HELLO café " + graphic + "\"\nRUN\n");
    printer_window_poll();
    EXPECT_EQ(view_text(), "HELLO café " + graphic + "\n") << screen_dump();
    EXPECT_EQ(status_text(), fill_message(MESSAGE_PRINTER_SHOWN, printer_path()));
    EXPECT_TRUE(view()->placeholderText().isEmpty());

    type_into_machine("RUN\n");
    printer_window_poll();
    printer_window_poll(); // nothing new: nothing added
    EXPECT_EQ(view_text(), "HELLO café " + graphic + "\nHELLO café " + graphic + "\n");

    print("PART"); // a line in progress, its file still open
    printer_window_poll();
    EXPECT_EQ(view_text().substr(view_text().size() - 5), "\nPART");
    print("IAL\r\n");
    printer_window_poll();
    EXPECT_EQ(view_text().substr(view_text().size() - 9), "\nPARTIAL\n");
}

TEST_F(PrinterWindowTest, SingleWindowWithItsTextsInBothLanguages)
{
    QDialog* dialog = open_window();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(open_window(), dialog);
    for (int language : {1, 0}) {
        settings.language = language;
        set_menu_texts(); // what the settings dialog does after a change of language
        EXPECT_EQ(dialog->windowTitle().toStdString(), message_text(MESSAGE_PRINTER_TITLE));
        EXPECT_EQ(dialog->findChild<QPushButton*>("printer_clear")->text().toStdString(),
                  message_text(MESSAGE_PRINTER_CLEAR));
        EXPECT_EQ(dialog->findChild<QPushButton*>("printer_open")->text().toStdString(),
                  message_text(MESSAGE_PRINTER_OPEN_IN_EDITOR));
        EXPECT_EQ(status_text(), fill_message(MESSAGE_PRINTER_NO_FILE, printer_path()));
        EXPECT_EQ(menu_item_text(COMMAND_PRINTER, false).toStdString(),
                  message_text(MESSAGE_MENU_PRINTER));
    }
    EXPECT_TRUE(view()->isReadOnly());
    EXPECT_TRUE(QFontInfo(view()->font()).fixedPitch());
    click("printer_close");
    QApplication::processEvents();
    EXPECT_EQ(printer_window(), nullptr);
}

// Cancel keeps the file and the view; OK empties both, and the next line printed
// starts the file, whether or not a line was in progress.
TEST_F(PrinterWindowTest, ClearAsksFirstThenEmptiesTheFile)
{
    struct Case {
        QMessageBox::StandardButton answer;
        bool line_in_progress;
        const char* after; // the file after the answer and one more line printed
    };
    const Case cases[] = {
        {QMessageBox::Cancel, false, "OLD\r\nNEW\r\n"},
        {QMessageBox::Ok, false, "NEW\r\n"},
        {QMessageBox::Cancel, true, "OLD\r\nHALFNEW\r\n"},
        {QMessageBox::Ok, true, "NEW\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.answer << " " << c.line_in_progress);
        write_file("OLD\r\n");
        ASSERT_NE(open_window(), nullptr);
        if (c.line_in_progress) print("HALF");
        printer_window_poll();
        const std::string before = view_text();
        {
            BoxAnswerer answerer(c.answer);
            click("printer_clear");
            ASSERT_EQ(answerer.texts.size(), 1u);
            EXPECT_EQ(answerer.texts[0],
                      fill_message(MESSAGE_PRINTER_CONFIRM_CLEAR, printer_path()));
            // Captioned by what it asks.
            EXPECT_EQ(answerer.captions[0], message_text(MESSAGE_PRINTER_CLEAR_CAPTION));
        }
        const bool cleared = c.answer == QMessageBox::Ok;
        EXPECT_EQ(file_contents(), cleared ? "" : c.line_in_progress ? "OLD\r\nHALF" : "OLD\r\n");
        EXPECT_EQ(view_text(), cleared ? "" : before);
        if (cleared) {
            EXPECT_EQ(status_text(), fill_message(MESSAGE_PRINTER_EMPTY, printer_path()));
        }
        print("NEW\r\n");
        printer_window_poll();
        EXPECT_EQ(file_contents(), c.after);
        PrinterTextState state{};
        EXPECT_EQ(view_text(), printer_text(c.after, state));
        printer_window()->close();
        QApplication::processEvents();
        printer_reset_state();
    }
}

// Open in editor hands the file to the desktop, or says why it cannot; Clear
// of a file that is not there asks nothing, and says so when its folder is gone.
TEST_F(PrinterWindowTest, MissingFileFolderAndDesktopAreSaid)
{
    ASSERT_NE(open_window(), nullptr);
    {
        BoxAnswerer answerer(QMessageBox::Ok);
        click("printer_open");
        ASSERT_EQ(answerer.texts.size(), 1u);
        EXPECT_EQ(answerer.texts[0], fill_message(MESSAGE_PRINTER_OPEN_NO_FILE, printer_path()));
        click("printer_clear"); // nothing to lose: no question, no box
        EXPECT_EQ(answerer.texts.size(), 1u);
    }
    EXPECT_TRUE(opened_urls.empty());
    EXPECT_FALSE(fs::exists(program_folder / PRINTER_FILE_NAME));

    write_file("");
    printer_window_poll();
    EXPECT_EQ(status_text(), fill_message(MESSAGE_PRINTER_EMPTY, printer_path()));
    for (const bool desktop_takes_it : {true, false}) {
        desktop_answer = desktop_takes_it;
        BoxAnswerer answerer(QMessageBox::Ok);
        click("printer_open");
        ASSERT_FALSE(opened_urls.empty());
        EXPECT_EQ(opened_urls.back(), QUrl::fromLocalFile(QString::fromStdString(printer_path())));
        EXPECT_EQ(answerer.texts.size(), desktop_takes_it ? 0u : 1u);
        if (!desktop_takes_it) {
            EXPECT_EQ(answerer.texts[0], fill_message(MESSAGE_PRINTER_OPEN_FAILED, printer_path()));
        }
    }

    fs::remove(program_folder / PRINTER_FILE_NAME);
    const std::string old_dir = program_dir;
    program_dir = (program_folder / "gone" / "").string();
    printer_window_poll();
    EXPECT_EQ(status_text(), fill_message(MESSAGE_PRINTER_NO_FILE, printer_path()));
    {
        BoxAnswerer answerer(QMessageBox::Ok);
        click("printer_clear");
        ASSERT_EQ(answerer.texts.size(), 1u);
        EXPECT_EQ(answerer.texts[0], fill_message(MESSAGE_PRINTER_CLEAR_FAILED, printer_path(),
                                                  std::generic_category().message(ENOENT)));
    }
    program_dir = old_dir;

    fs::create_directories(program_folder / PRINTER_FILE_NAME); // not a file
    printer_window_poll();
    EXPECT_EQ(status_text(), fill_message(MESSAGE_PRINTER_UNREADABLE, printer_path(),
                                          std::generic_category().message(EISDIR)));
}

std::string numbered_lines(int from, int to, int width = 0)
{
    std::string lines;
    for (int line = from; line <= to; ++line) {
        std::string text = "LINE " + std::to_string(line);
        if (int(text.size()) < width) text.resize(size_t(width), '=');
        lines += text + "\r\n";
    }
    return lines;
}

// A file longer than the view holds: its last lines, whole, and the status says
// so, whether the lines came at once, later, or from the end of a file too long
// to read (the line cut at the start of what is read is left out).
TEST_F(PrinterWindowTest, KeepsTheLastLinesOfALongFile)
{
    const int lines = PRINTER_VIEW_LINES;
    write_file(numbered_lines(1, lines + 500));
    ASSERT_NE(open_window(), nullptr);
    const QTextDocument* document = view()->document();
    const auto first_and_last = [&] {
        return std::pair(document->firstBlock().text().toStdString(),
                         document->lastBlock().previous().text().toStdString());
    };
    EXPECT_EQ(first_and_last(),
              std::pair(std::string("LINE 501"), "LINE " + std::to_string(lines + 500)));
    EXPECT_EQ(document->blockCount(), lines + 1); // and the empty line being printed
    EXPECT_EQ(status_text(),
              fill_message(MESSAGE_PRINTER_CAPPED, printer_path(), std::to_string(lines)));

    write_file(numbered_lines(lines + 501, lines + 700), true);
    printer_window_poll();
    EXPECT_EQ(first_and_last(),
              std::pair(std::string("LINE 701"), "LINE " + std::to_string(lines + 700)));
    EXPECT_EQ(document->blockCount(), lines + 1);

    write_file("SHORT\r\n"); // emptied and written again behind the window's back
    printer_window_poll();
    EXPECT_EQ(view_text(), "SHORT\n");
    EXPECT_EQ(status_text(), fill_message(MESSAGE_PRINTER_SHOWN, printer_path()));

    // More than the window reads at once, in lines of 99 bytes and their CR LF.
    const int long_lines = PRINTER_TAIL_BYTES / 101 + 3000;
    write_file(numbered_lines(1, long_lines, 99), true);
    printer_window_poll();
    const std::string first = document->firstBlock().text().toStdString();
    EXPECT_EQ(first.size(), 99u) << first;
    EXPECT_EQ(first.rfind("LINE ", 0), 0u) << first;
    EXPECT_EQ(document->lastBlock().previous().text().toStdString(),
              numbered_lines(long_lines, long_lines, 99).substr(0, 99));
    EXPECT_EQ(status_text(),
              fill_message(MESSAGE_PRINTER_CAPPED, printer_path(), std::to_string(lines)));
}

// At the bottom the view follows each new line; scrolled up, it stays put.
TEST_F(PrinterWindowTest, FollowsTheEndUnlessScrolledUp)
{
    write_file(numbered_lines(1, 300));
    ASSERT_NE(open_window(), nullptr);
    QApplication::processEvents();
    QScrollBar* bar = view()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());
    write_file(numbered_lines(301, 350), true);
    printer_window_poll();
    EXPECT_EQ(bar->value(), bar->maximum());

    bar->setValue(10);
    write_file(numbered_lines(351, 400), true);
    printer_window_poll();
    EXPECT_EQ(bar->value(), 10);
    EXPECT_EQ(view()->document()->lastBlock().previous().text().toStdString(), "LINE 400");
}

} // namespace

namespace {

// Output that cannot reach the file (here a folder in its place; a FIFO or a
// full disk go the same way) is said once in the status bar, with the file and
// the reason in its tip and in the printer window, until a line goes through.
TEST_F(PrinterWindowTest, LostOutputIsShownInTheStatusBarAndTheWindow)
{
    ASSERT_NE(open_window(), nullptr);
    fs::create_directories(program_folder / PRINTER_FILE_NAME);
    print("LOST\r\n");
    const std::string lost = fill_message(MESSAGE_PRINTER_OUTPUT_LOST, printer_path(),
                                          message_text(MESSAGE_NOT_REGULAR_FILE));
    EXPECT_EQ(host_state.status_parts[3]->text().toStdString(),
              message_text(MESSAGE_STATUS_PRINTER_LOST));
    EXPECT_EQ(host_state.status_parts[3]->toolTip().toStdString(), lost);
    EXPECT_EQ(status_text().substr(0, lost.size()), lost);

    fs::remove(program_folder / PRINTER_FILE_NAME);
    print("FOUND\r\n");
    show_pause_state(); // as the next tick does
    printer_window_poll();
    EXPECT_EQ(host_state.status_parts[3]->text().toStdString(), "");
    EXPECT_EQ(host_state.status_parts[3]->toolTip().toStdString(), "");
    EXPECT_EQ(status_text(), fill_message(MESSAGE_PRINTER_SHOWN, printer_path()));
}

#ifndef _WIN32
// A FIFO in the file's place: the window's look never waits on it, and says it
// is no regular file.
TEST_F(PrinterWindowTest, AFifoInTheFilesPlaceIsSaidWithoutBlocking)
{
    ASSERT_NE(open_window(), nullptr);
    ASSERT_EQ(::mkfifo((program_folder / PRINTER_FILE_NAME).c_str(), 0600), 0);
    printer_window_poll();
    EXPECT_EQ(status_text(), fill_message(MESSAGE_PRINTER_UNREADABLE, printer_path(),
                                          message_text(MESSAGE_NOT_REGULAR_FILE)));
    fs::remove(program_folder / PRINTER_FILE_NAME);
}
#endif

} // namespace
