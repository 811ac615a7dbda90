// Files from outside the tape window: the File menu's recent tapes (order, one
// entry per tape, at most eight, a file that has gone, kept in kestrelix-extra.ini
// beside keys of others), files dropped onto the main window (a .k7 mounts, a
// .bas types, after a text being typed, other drops refused) and the command
// line's files once the window runs.
#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QUrl>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "gui_fixture.h"
#include "host/command_line.h"
#include "host/message_table.h"
#include "host/qt/file_opening.h"
#include "host/qt/recent_tapes.h"
#include "host/qt/typing_window.h"
#include "machine/machine_text.h"
#include "settings/qt/extra_settings.h"

namespace {

namespace fs = std::filesystem;

// Runs the recent tapes list, the drops and the command line on real files made under
// program_folder, and reads the outcome back from the menu, the drive and the typing queue. Paths
// from make() feed tape_mount(), drop() or parse_command_line(), and menu_entries() and
// recent_tapes() show the same list as labels and as full paths. Tests that type a text check the
// queue first and look at the screen only when the firmware is not a stub.
class FilesFromOutsideTest : public MainWindowTest {
  protected:
    // Missing parent folders are created, so a name such as "a/jeu.k7" works. The temporary stream
    // closes at the end of its statement, so the bytes are in the file before the path is handed
    // out.
    std::string make(const std::string& name, const std::string& bytes = "TZ") const
    {
        const fs::path path = program_folder / name;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
    // A missing file reads as an empty string, so a search in it finds nothing.
    std::string ini() const
    {
        std::ifstream in(program_folder / EXTRA_SETTINGS_FILE_NAME);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The entries of the recent tapes' menu, as shown.
    static std::vector<std::string> menu_entries()
    {
        std::vector<std::string> texts;
        // The menu is reached through its Clear action, which must therefore stay a child of that
        // menu. Separators and Clear itself are left out, but the placeholder of an empty list is
        // kept.
        QAction* clear = main_window_action(COMMAND_CLEAR_RECENT_TAPES);
        auto* menu = qobject_cast<QMenu*>(clear->parent());
        for (QAction* entry : menu->actions())
            if (!entry->isSeparator() && entry != clear)
                texts.push_back(entry->text().toStdString());
        return texts;
    }
    // The caller owns the result; drop() holds it in a unique_ptr.
    static QMimeData* files(const std::vector<std::string>& paths)
    {
        auto* data = new QMimeData;
        QList<QUrl> urls;
        for (const std::string& path : paths)
            urls.append(QUrl::fromLocalFile(QString::fromStdString(path)));
        data->setUrls(urls);
        return data;
    }
    // Whether the window takes the drag, and when it does, the drop.
    static bool drop(const std::vector<std::string>& paths)
    {
        // Both events keep only a pointer to this data, so it has to outlive them.
        std::unique_ptr<QMimeData> data(files(paths));
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, data.get(), Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(window(), &enter);
        // Sent even when the drag was refused, so that a window refusing the one and taking the
        // other fails the comparison below.
        QDropEvent dropped(QPointF(10, 10), Qt::CopyAction, data.get(), Qt::LeftButton,
                           Qt::NoModifier);
        QApplication::sendEvent(window(), &dropped);
        EXPECT_EQ(enter.isAccepted(), dropped.isAccepted());
        return enter.isAccepted();
    }
};

TEST_F(FilesFromOutsideTest, RecentTapesComeFirstOnceAndAtMostEight)
{
    std::vector<std::string> tapes;
    for (int i = 0; i < 10; ++i)
        tapes.push_back(make("t" + std::to_string(i) + ".k7"));
    // Mounting t0 again moves it to the front instead of adding a second entry.
    for (const std::string& path : {tapes[0], tapes[1], tapes[0]})
        ASSERT_EQ(tape_mount(path), 0);
    EXPECT_EQ(menu_entries(), (std::vector<std::string>{"&1 t0.k7", "&2 t1.k7"}));
    hard_reset(); // remounts t0: still once, still first
    EXPECT_EQ(recent_tapes().size(), 2);
    // Newest first, ten mounts would give t9 down to t0; eight places keep t9 to t2.
    for (const std::string& path : tapes)
        ASSERT_EQ(tape_mount(path), 0);
    const QStringList recent = recent_tapes();
    ASSERT_EQ(recent.size(), RECENT_TAPES_MAX);
    EXPECT_EQ(recent.first().toStdString(), tapes[9]);
    EXPECT_EQ(recent.last().toStdString(), tapes[2]);

    // Chosen from the menu: mounted as Load mounts it.
    run_command(COMMAND_RECENT_TAPE_FIRST + 3); // t6
    // The offset counts from zero: t9, t8, t7, then t6. Mounting it from the menu also moves it to
    // the front.
    EXPECT_EQ(tape.file_name, "t6.k7");
    EXPECT_TRUE(tape.loaded);
    EXPECT_EQ(recent_tapes().first().toStdString(), tapes[6]);

    run_command(COMMAND_CLEAR_RECENT_TAPES);
    EXPECT_TRUE(recent_tapes().isEmpty());
    EXPECT_EQ(menu_entries(), (std::vector<std::string>{"(aucune)"}));
    EXPECT_FALSE(main_window_action(COMMAND_CLEAR_RECENT_TAPES)->isEnabled());
}

TEST_F(FilesFromOutsideTest, AGoneTapeIsReportedAndDropped)
{
    const std::string kept = make("kept.k7"), gone = make("gone.k7");
    ASSERT_EQ(tape_mount(kept), 0);
    ASSERT_EQ(tape_mount(gone), 0);
    // The drive is emptied first, so that a tape found loaded at the end could only come from the
    // menu command.
    tape_unload();
    fs::remove(gone);
    BoxAnswerer answer(QMessageBox::Ok);
    run_command(COMMAND_RECENT_TAPE_FIRST); // gone.k7, first
    ASSERT_EQ(answer.texts.size(), 1u);
    // Only the path is looked for, which leaves the wording of the message free.
    EXPECT_NE(answer.texts[0].find(gone), std::string::npos) << answer.texts[0];
    EXPECT_FALSE(tape.loaded);
    EXPECT_FALSE(fs::exists(gone)); // not made a blank tape, as Load would a new name
    EXPECT_EQ(recent_tapes(), QStringList{QString::fromStdString(kept)});
}

TEST_F(FilesFromOutsideTest, TheListLivesInTheExtraFileBesideOthersKeys)
{
    std::ofstream(program_folder / EXTRA_SETTINGS_FILE_NAME)
        << "[future]\nthing=42\n[tapes]\nrecent=" << make("a/jeu.k7") << ", " << make("b/jeu.k7")
        << ", " << make("b/autre.k7") << "\n";
    // The file was written behind the program's back, so the menu has to be rebuilt by hand. The
    // two jeu.k7 need their folder to be told apart; autre.k7 does not.
    update_recent_tapes_menu();
    EXPECT_EQ(menu_entries(),
              (std::vector<std::string>{"&1 .../a/jeu.k7", "&2 .../b/jeu.k7", "&3 autre.k7"}));
    settings.language = 1;
    set_menu_texts();
    EXPECT_EQ(main_window_action(COMMAND_CLEAR_RECENT_TAPES)->text().toStdString(),
              "Clear the list");
    // Qt takes a single & in a menu text as a shortcut mark, so the label doubles it. This mount
    // also rewrites the list: the three entries read from the file are kept, making four, and the
    // foreign key survives.
    ASSERT_EQ(tape_mount(make("c&d.k7")), 0);
    EXPECT_EQ(menu_entries().front(), "&1 c&&d.k7");
    EXPECT_NE(ini().find("thing=42"), std::string::npos) << ini();
    EXPECT_EQ(recent_tapes().size(), 4);
}

TEST(RecentTapeLabels, ShortButDistinct)
{
    struct Case {
        QStringList paths;
        QStringList labels;
    };
    // A label grows by parent folders until it differs from those of the same file name. In the
    // fifth case both parents are k, so it goes up to a and b; the whole path is then shown and no
    // "..." is needed. Backslashes come out as slashes.
    const Case cases[] = {
        {{}, {}},
        {{"/home/u/jeu.k7"}, {"jeu.k7"}},
        {{"/home/u/jeu.k7", "/home/u/autre.k7"}, {"jeu.k7", "autre.k7"}},
        {{"/x/a/jeu.k7", "/x/b/jeu.k7"}, {".../a/jeu.k7", ".../b/jeu.k7"}},
        {{"/a/k/jeu.k7", "/b/k/jeu.k7", "/b/z.k7"}, {"a/k/jeu.k7", "b/k/jeu.k7", "z.k7"}},
        {{"C:\\Jeux\\jeu.k7", "D:\\Jeux\\jeu.k7"}, {"C:/Jeux/jeu.k7", "D:/Jeux/jeu.k7"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(recent_tape_labels(c.paths), c.labels) << c.paths.join(' ').toStdString();
}

TEST_F(FilesFromOutsideTest, ADroppedTapeMountsAndOtherDropsAreRefused)
{
    const std::string tape_file = make("drop.k7"), text = make("prog.bas", "10 END\r\n");
    const std::string other = make("image.png");
    EXPECT_FALSE(drop({other}));
    // A tape together with a listing is refused as a whole. Both refusals come while the drive is
    // empty and nothing is typed, so a side effect would show.
    EXPECT_FALSE(drop({tape_file, text}));
    EXPECT_FALSE(tape.loaded);
    EXPECT_EQ(key_simulation.state, SIM_IDLE);
    EXPECT_TRUE(drop({tape_file}));
    EXPECT_TRUE(tape.loaded);
    EXPECT_EQ(tape.file_name, "drop.k7");
    EXPECT_EQ(recent_tapes().first().toStdString(), tape_file);
}

TEST_F(FilesFromOutsideTest, ADroppedListingIsTypedAfterTheTextBeingTyped)
{
    const std::string first = make("first.txt", "PRINT 1\r\n");
    const std::string second = make("second.BAS", "10 PRINT 6*7\nRUN\n");
    type_text_file(first);
    ASSERT_EQ(key_simulation.state, SIM_TYPING);
    EXPECT_TRUE(drop({second}));
    // The expected queue is both files joined in order, whatever their line ends; the upper case
    // .BAS counts as a listing too.
    const std::string codes = machine_codes_from_text("PRINT 1\r\n10 PRINT 6*7\nRUN\n");
    // The queue holds one more element after the text, left out of the comparison.
    EXPECT_EQ(std::string(key_simulation.text.begin(), key_simulation.text.end() - 1), codes);
    if (firmware_is_stub()) return;
    run_until_typed();
    EXPECT_TRUE(screen_has_row(" 1")) << screen_dump();
    EXPECT_TRUE(screen_has_row(" 42")) << screen_dump();
}

TEST_F(FilesFromOutsideTest, TheCommandLinesFilesOnceTheWindowRuns)
{
    const std::string tape_file = make("cli.k7"), text = make("cli.bas", "PRINT 99\r");
    // The unknown option and the missing file make the two problems, told together in one box. The
    // two good files are still used.
    CommandLine line = parse_command_line({"--bad", tape_file, text, "nothing.k7"});
    ASSERT_EQ(line.problems.size(), 2u);
    BoxAnswerer answer(QMessageBox::Ok);
    apply_command_line(line);
    ASSERT_EQ(answer.texts.size(), 1u);
    EXPECT_EQ(answer.texts[0], "Option inconnue : --bad (kestrelix --help donne l'usage)\n"
                               "Fichier introuvable : nothing.k7");
    EXPECT_EQ(tape.file_name, "cli.k7");
    EXPECT_EQ(key_simulation.state, SIM_TYPING);
    if (firmware_is_stub()) return;
    run_until_typed();
    EXPECT_TRUE(screen_has_row(" 99")) << screen_dump();
}

} // namespace
