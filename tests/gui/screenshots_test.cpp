// The two screenshot commands: F12's numbered files with their box and the pause
// around it, no box in full screen, the limit of 99, a failing write; the menu
// command through the file chooser.
#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "chooser_driver.h"
#include "gui_fixture.h"
#include "machine/frame_buffer.h"
#include "settings/qt/screenshots.h"
#include "settings/screenshot.h"
#include <QImage>

namespace {

namespace fs = std::filesystem;

class ScreenshotsTest : public MainWindowTest {
  protected:
    void press_f12() { send_key(QEvent::KeyPress, Qt::Key_F12, Qt::NoModifier, 96); }
    fs::path quick(int number) const { return quick_screenshot_name(number); }
};

TEST_F(ScreenshotsTest, F12SavesTheFirstFreeNameAndNamesItInABox)
{
    {
        BoxAnswerer answerer(QMessageBox::Ok);
        press_f12();
        ASSERT_EQ(answerer.texts.size(), 1u);
        EXPECT_EQ(answerer.texts[0], quick(1).string());
        EXPECT_EQ(answerer.captions[0], "Nouvelle copie d'écran effectuée");
        EXPECT_EQ(answerer.paused_while_open[0], 1);
    }
    EXPECT_FALSE(host_state.paused);
    EXPECT_EQ(fs::file_size(quick(1)), 967734u);

    // A gap is filled first, and a paused machine stays paused.
    std::ofstream(quick(3)) << "x";
    settings.language = 1;
    set_paused(1);
    {
        BoxAnswerer answerer(QMessageBox::Ok);
        press_f12();
        ASSERT_EQ(answerer.texts.size(), 1u);
        EXPECT_EQ(answerer.texts[0], quick(2).string());
        EXPECT_EQ(answerer.captions[0], "New screenshot saved");
    }
    EXPECT_TRUE(host_state.paused);
    EXPECT_EQ(fs::file_size(quick(2)), 967734u);
    EXPECT_EQ(fs::file_size(quick(3)), 1u);
}

TEST_F(ScreenshotsTest, FullScreenShowsNoBox)
{
    host_state.full_screen = true;
    BoxAnswerer answerer(QMessageBox::Ok);
    quick_screenshot();
    host_state.full_screen = false;
    EXPECT_TRUE(answerer.texts.empty());
    EXPECT_EQ(fs::file_size(quick(1)), 967734u);
    EXPECT_FALSE(host_state.paused);
}

TEST_F(ScreenshotsTest, NinetyNineNamesTakenWritesNothing)
{
    for (int number = 1; number <= 99; ++number)
        std::ofstream(quick(number)) << "x";
    BoxAnswerer answerer(QMessageBox::Ok);
    quick_screenshot();
    ASSERT_EQ(answerer.texts.size(), 1u);
    EXPECT_EQ(answerer.texts[0], "Le nombre maximum de copies d'écrans est 99");
    EXPECT_EQ(answerer.captions[0], "Erreur de copie d'écran");
    EXPECT_EQ(answerer.icons[0], QMessageBox::NoIcon); // nothing failed
    EXPECT_EQ(fs::file_size(quick(1)), 1u);
}

// The file size limit stands for a full disk: the write stops half-way.
TEST_F(ScreenshotsTest, AFailedWriteSaysWhyAndLeavesNoFile)
{
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 100000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    BoxAnswerer answerer(QMessageBox::Ok);
    quick_screenshot();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, old_handler);
    ASSERT_EQ(answerer.texts.size(), 1u);
    EXPECT_EQ(answerer.texts[0], "La copie d'écran n'a pas pu être enregistrée :\n" +
                                     quick(1).string() + "\n\n" + std::strerror(EFBIG));
    EXPECT_EQ(answerer.captions[0], "Erreur de copie d'écran");
    EXPECT_EQ(answerer.icons[0], QMessageBox::Warning);
    EXPECT_FALSE(fs::exists(quick(1)));
    EXPECT_FALSE(fs::exists(quick(1).string() + ".kxtmp"));
}

TEST_F(ScreenshotsTest, MenuCommandSavesWhereTheChooserSays)
{
    ChooserDriver driver({"mine"}, {});
    run_command(COMMAND_SCREENSHOT);
    ASSERT_EQ(driver.choosers.size(), 1u);
    EXPECT_EQ(driver.choosers[0].proposed, "kestrelix.bmp");
    EXPECT_EQ(driver.questions.size(), 1u); // the box naming the file
    EXPECT_EQ(driver.questions[0], (program_folder / "mine.bmp").string());
    EXPECT_EQ(fs::file_size(program_folder / "mine.bmp"), 967734u);

    // Cancel in the chooser: nothing at all.
    ChooserDriver cancel({}, {});
    run_command(COMMAND_SCREENSHOT);
    EXPECT_TRUE(cancel.questions.empty());
    EXPECT_FALSE(fs::exists(program_folder / "kestrelix.bmp"));
}

// A name ending in .png gets a PNG of the bitmap's picture; F12 stays a bitmap.
TEST_F(ScreenshotsTest, MenuCommandSavesAPngWhenTheNameEndsSo)
{
    frame_buffer.pixels[0] = 0x123456;
    ChooserDriver driver({"mine.png"}, {});
    run_command(COMMAND_SCREENSHOT);
    const QImage image(QString::fromStdString((program_folder / "mine.png").string()), "PNG");
    ASSERT_EQ(image.size(), QSize(560, 432));
    EXPECT_EQ(image.pixel(0, 0), 0xFF123456u);
    EXPECT_EQ(image.pixel(0, 1), 0xFF123456u); // the row drawn twice
    EXPECT_EQ(image.pixel(559, 431), 0xFF000000u | frame_buffer.pixels[215 * 560 + 559]);
}

} // namespace
