// The file chooser on Qt's own dialog: each kind's folder, filters, proposed name
// and extension, the question before creating or replacing a file, and the kinds
// that open nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "chooser_driver.h"
#include "host/host_hooks.h"
#include "machine/tape.h"
#include "settings/qt/file_chooser.h"
#include "settings/settings.h"

namespace {

namespace fs = std::filesystem;

// Runs run_file_chooser against a scripted driver and checks the dialogs and questions it raised
// and the path it hands back. The fixture makes an empty folder for the running test, points
// program_dir at it, and resets settings and tape state before and after, because the folder and
// language of the dialogs come from these globals. A test builds a ChooserDriver with the names to
// enter and the answers to give, makes the call, then reads what the driver recorded. The call
// returns 0 with a chosen path, and -1 after a cancel or for a kind that opens nothing.
class FileChooserTest : public ::testing::Test {
  protected:
    fs::path dir;
    void SetUp() override
    {
        host_hooks_reset();
        settings_reset();
        dir = fs::temp_directory_path() /
              ("kx_chooser_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A leftover file from an earlier run with the same process id would turn a new name into
        // an existing one and change which question is asked.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Joining with an empty name leaves a separator at the end; the folder the dialog reports,
        // compared with dir.string() below, has none.
        program_dir = (dir / "").string();
        tape_reset_state();
    }
    void TearDown() override
    {
        fs::remove_all(dir);
        host_hooks_reset();
        tape_reset_state();
        // Undoes settings.language = 1, so a later test that expects the French texts still gets
        // them.
        settings_reset();
    }
    // Only the file's existence matters here, not its content. The parent folder must already be
    // there, since ofstream creates none.
    void touch(const std::string& name) const { std::ofstream(dir / name) << "x"; }
};

TEST_F(FileChooserTest, KindsOutsideTheTableOpenNothing)
{
    // A name is scripted although no dialog is expected: one that opened by mistake would show up
    // in choosers.
    ChooserDriver driver({"a"}, {});
    for (int kind : {0, 2, 3, 5, 9, -1}) {
        std::string path = "unchanged";
        EXPECT_EQ(run_file_chooser(kind, path), -1) << kind;
        EXPECT_EQ(path, "unchanged");
    }
    // Lets a dialog that was queued rather than opened at once appear before the check.
    QApplication::processEvents();
    EXPECT_TRUE(driver.choosers.empty());
}

TEST_F(FileChooserTest, TapeChooserOpensInTheTapeFolderAndAsksBeforeCreating)
{
    fs::create_directories(dir / "k7");
    tape.directory = (dir / "k7" / "").string();
    settings.language = 1;
    // A new name: No reopens the dialog on it, Yes takes it with the extension added.
    std::string path;
    {
        // Round one enters fresh, is asked about fresh.k7 and answers No; round two enters it
        // again and answers Yes. Hence two dialogs and two questions for one call.
        ChooserDriver driver({"fresh", "fresh"}, {QMessageBox::No, QMessageBox::Yes});
        ASSERT_EQ(run_file_chooser(FILE_KIND_TAPE, path), 0);
        EXPECT_EQ(path, (dir / "k7" / "fresh.k7").string());
        EXPECT_FALSE(fs::exists(path)); // creating it is the tape drive's business
        ASSERT_EQ(driver.choosers.size(), 2u);
        const SeenChooser& seen = driver.choosers[0];
        EXPECT_EQ(seen.folder, (dir / "k7").string());
        EXPECT_EQ(seen.proposed, "");
        EXPECT_EQ(seen.suffix, "k7");
        EXPECT_FALSE(seen.saves);
        EXPECT_EQ(seen.filters, (std::vector<std::string>{"K7 Files (*.k7)", "All Files (*)"}));
        ASSERT_EQ(driver.questions.size(), 2u);
        EXPECT_EQ(driver.questions[0], "fresh.k7 does not exist.\nDo you want to create it?");
        EXPECT_EQ(driver.captions[0], " KESTRELIX - Create the file?");
        EXPECT_EQ(driver.choosers[1].proposed, "fresh.k7");
    }

    // No tape folder known yet (a first start): the program's folder.
    tape.directory.clear();
    {
        // path still holds k7/fresh.k7 from the block above, yet the dialog opens in dir: for a
        // tape the folder does not come from the path passed in.
        ChooserDriver none({}, {});
        EXPECT_EQ(run_file_chooser(FILE_KIND_TAPE, path), -1);
        ASSERT_EQ(none.choosers.size(), 1u);
        EXPECT_EQ(none.choosers[0].folder, dir.string());
    }
    tape.directory = (dir / "k7" / "").string();

    // An existing tape is taken without a question; Cancel answers -1.
    touch("k7/old.k7");
    ChooserDriver again({"old.k7"}, {});
    ASSERT_EQ(run_file_chooser(FILE_KIND_TAPE, path), 0);
    EXPECT_EQ(path, (dir / "k7" / "old.k7").string());
    EXPECT_TRUE(again.questions.empty());
}

TEST_F(FileChooserTest, CancelAnswersMinusOne)
{
    // With no name scripted, the dialog is cancelled.
    ChooserDriver driver({}, {});
    std::string path;
    EXPECT_EQ(run_file_chooser(FILE_KIND_BINARY, path), -1);
    EXPECT_EQ(driver.choosers.size(), 1u);
    EXPECT_EQ(driver.choosers[0].filters,
              (std::vector<std::string>{"Fichiers binaires (*.bin)", "Tous les fichiers (*)"}));
    EXPECT_EQ(driver.choosers[0].suffix, "bin");
}

TEST_F(FileChooserTest, BitmapChooserProposesTheProgramsNameAndAsksBeforeReplacing)
{
    touch("taken.bmp");
    std::string path;
    {
        ChooserDriver driver({"taken.bmp", "taken.bmp"}, {QMessageBox::No, QMessageBox::Yes});
        ASSERT_EQ(run_file_chooser(FILE_KIND_BITMAP, path), 0);
        EXPECT_EQ(path, (dir / "taken.bmp").string());
        // Stops the test before choosers[0] is read from an empty list.
        ASSERT_GE(driver.choosers.size(), 1u);
        const SeenChooser& seen = driver.choosers[0];
        EXPECT_EQ(seen.folder, dir.string());
        EXPECT_EQ(seen.proposed, "kestrelix.bmp");
        EXPECT_TRUE(seen.saves);
        EXPECT_EQ(seen.filters,
                  (std::vector<std::string>{"Images bitmap (*.bmp)", "Images PNG (*.png)"}));
        ASSERT_EQ(driver.questions.size(), 2u);
        EXPECT_EQ(driver.questions[0],
                  "Le fichier taken.bmp existe déjà.\nVoulez-vous le remplacer ?");
        EXPECT_EQ(driver.captions[0], " KESTRELIX - Remplacer le fichier ?");
    }

    // The type comes from a known extension, in any case; any other extension
    // keeps the name whole and gets the type's.
    for (const auto& [typed, kept] : {std::pair<std::string, std::string>{"pic.jpg", "pic.jpg.bmp"},
                                      {"shot.PNG", "shot.PNG"},
                                      {"a.b.bmp", "a.b.bmp"}}) {
        SCOPED_TRACE(typed);
        // None of these names exists in dir, which holds only taken.bmp, so no answer to a replace
        // question is scripted.
        ChooserDriver driver({typed}, {});
        ASSERT_EQ(run_file_chooser(FILE_KIND_BITMAP, path), 0);
        EXPECT_EQ(path, (dir / kept).string());
    }

    // A new name needs no question.
    ChooserDriver fresh({"other"}, {});
    ASSERT_EQ(run_file_chooser(FILE_KIND_BITMAP, path), 0);
    EXPECT_EQ(path, (dir / "other.bmp").string());
    EXPECT_TRUE(fresh.questions.empty());
}

TEST_F(FileChooserTest, TextChooserProposesTheFileChosenBefore)
{
    touch("listing.txt");
    std::string path;
    {
        // Enters a full path instead of a bare name; the file exists, so no question needs an
        // answer.
        ChooserDriver driver({(dir / "listing.txt").string()}, {});
        ASSERT_EQ(run_file_chooser(FILE_KIND_TEXT, path), 0);
    }
    EXPECT_EQ(path, (dir / "listing.txt").string());
    ChooserDriver driver({}, {});
    // path goes in holding the earlier choice, which the dialog splits into its folder, dir, and
    // its proposed name, listing.txt.
    EXPECT_EQ(run_file_chooser(FILE_KIND_TEXT, path), -1);
    ASSERT_EQ(driver.choosers.size(), 1u);
    EXPECT_EQ(driver.choosers[0].folder, dir.string());
    EXPECT_EQ(driver.choosers[0].proposed, "listing.txt");
    EXPECT_EQ(driver.choosers[0].filters[0], "Listings (*.txt *.bas)");
    EXPECT_EQ(path, (dir / "listing.txt").string()); // a cancel leaves it
}

} // namespace
