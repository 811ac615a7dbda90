// The settings dialog: what it shows at opening, every button's rule, Apply with
// and without the restart it may need (answered both ways), OK and Cancel, and
// the dialog changing language with the rest of the program.
#include <QAbstractButton>
#include <QLineEdit>
#include <QScreen>

#include "gui_fixture.h"
#include "host/message_table.h"
#include "host/qt/dialog_layer.h"
#include "host/qt/display_output.h"
#include "machine/machine.h"
#include "machine/memory.h"
#include "settings/qt/settings_dialog.h"

namespace {

// Holds the one dialog a test works on. Tests set the settings first, call open(), then drive the
// controls by id through click() and type() and read them back through field(). No modal loop runs
// here, so the test keeps control between clicks.
class SettingsDialogTest : public MainWindowTest {
  protected:
    KxDialog* dialog = nullptr;

    // Builds the dialog over the main window and sends DIALOG_INIT by hand, at which point the
    // controls take their values. Settings that a test wants to see shown must therefore be in
    // place before this call.
    void open()
    {
        dialog = build_dialog("kestrelixoptions", host_state.main_window, settings_dialog_proc);
        ASSERT_NE(dialog, nullptr);
        dialog->send(DIALOG_INIT, 0);
    }
    void TearDown() override
    {
        // Deleted before the base fixture takes down its own state, since the dialog was built on
        // the main window. A test that never calls open() leaves the pointer null, and deleting
        // null does nothing.
        delete dialog;
        MainWindowTest::TearDown();
    }
    // The id must be that of a button or box: the cast gives null for another kind of control. The
    // click runs its handler before returning, so a BoxAnswerer has to exist before any click that
    // may raise a question.
    void click(int id) { qobject_cast<QAbstractButton*>(dialog_control(*dialog, id))->click(); }
    void type(int id, const char* text) { set_control_text(*dialog, id, text); }
    std::string field(int id) { return control_text(*dialog, id); }
};

TEST_F(SettingsDialogTest, OpeningShowsTheSettingsInTheirLanguage)
{
    // Each value differs from what the defaults button gives (French, 32K, BASIC 14K, 1000, cursor
    // on), so a control left at its default would fail the checks below.
    settings.language = 1;
    machine_configuration.ram_option = 0;
    machine_configuration.basic_option = 0;
    machine_configuration.speed_khz = 2500;
    machine_configuration.stop_on_invalid_opcode = true;
    settings.cursor_option = false;
    open();
    EXPECT_EQ(dialog->windowTitle().toStdString(), " KESTRELIX - Settings");
    EXPECT_TRUE(control_checked(*dialog, SETTINGS_ENGLISH));
    EXPECT_FALSE(control_checked(*dialog, SETTINGS_FRENCH));
    EXPECT_TRUE(control_checked(*dialog, SETTINGS_RAM_16K));
    EXPECT_TRUE(control_checked(*dialog, SETTINGS_BASIC_8K));
    EXPECT_EQ(field(SETTINGS_SPEED), "2500");
    EXPECT_TRUE(control_checked(*dialog, SETTINGS_STOP_ON_INVALID_OPCODE));
    EXPECT_FALSE(control_checked(*dialog, SETTINGS_CURSOR));
    EXPECT_FALSE(dialog_control(*dialog, SETTINGS_RAM_48K)->isEnabled());
    EXPECT_EQ(control_text(*dialog, SETTINGS_DEFAULTS), "Restore all default values");
    EXPECT_EQ(control_text(*dialog, SETTINGS_WIDTH_UNIT), "% of 560 pixels");
    // The zoom is the window's own at opening.
    EXPECT_EQ(field(SETTINGS_ZOOM_WIDTH), "100");
    EXPECT_EQ(field(SETTINGS_ZOOM_HEIGHT), "100");
}

TEST_F(SettingsDialogTest, TheZoomIsTakenFromTheWindowEvenWhenCancelled)
{
    // Grows the window by what the image lacks, leaving the space around the image as it was: an
    // image 560 wide makes the window 140 wider.
    window()->resize(window()->width() + (700 - image_rect().width()), window()->height());
    // Lets the resize reach the image before it is measured, and before the dialog reads it.
    QApplication::processEvents();
    ASSERT_EQ(image_rect().width(), 700);
    open();
    EXPECT_EQ(field(SETTINGS_ZOOM_WIDTH), "125"); // (700 * 100 + 280) / 560
    click(SETTINGS_CANCEL);
    // Nothing was applied, yet the setting holds 125: the window's zoom is stored without Apply or
    // OK.
    EXPECT_EQ(settings.zoom_width_percent, 125);
}

TEST_F(SettingsDialogTest, SpeedAndZoomButtons)
{
    open();
    struct Case {
        const char* typed;
        int button;
        const char* shown;
    };
    // Results are held between 100 and 9999 where a button could pass the limit: half of 150 is
    // 75, shown as 100, and twice 6000 is 12000, shown as 9999. Up applies only the upper limit:
    // an empty field counts as 0 and becomes 1.
    const Case cases[] = {
        {"150", SETTINGS_SPEED_HALVE, "100"},  {"5000", SETTINGS_SPEED_HALVE, "2500"},
        {"100", SETTINGS_SPEED_DOWN, "100"},   {"0", SETTINGS_SPEED_DOWN, "100"},
        {"101", SETTINGS_SPEED_DOWN, "100"},   {"6000", SETTINGS_SPEED_DOUBLE, "9999"},
        {"300", SETTINGS_SPEED_DOUBLE, "600"}, {"", SETTINGS_SPEED_UP, "1"},
        {"9999", SETTINGS_SPEED_UP, "9999"},   {"42", SETTINGS_SPEED_NORMAL, "1000"},
    };
    for (const Case& c : cases) {
        type(SETTINGS_SPEED, c.typed);
        click(c.button);
        EXPECT_EQ(field(SETTINGS_SPEED), c.shown) << c.typed << " " << c.button;
    }
    // Each preset writes the same percentage in both fields, whatever they held before.
    const int zooms[][2] = {{SETTINGS_ZOOM_50, 50},
                            {SETTINGS_ZOOM_100, 100},
                            {SETTINGS_ZOOM_150, 150},
                            {SETTINGS_ZOOM_200, 200}};
    for (const auto& zoom : zooms) {
        click(zoom[0]);
        EXPECT_EQ(field(SETTINGS_ZOOM_WIDTH), std::to_string(zoom[1]));
        EXPECT_EQ(field(SETTINGS_ZOOM_HEIGHT), std::to_string(zoom[1]));
    }
    EXPECT_EQ(machine_configuration.speed_khz, 1000); // only Apply and OK change the settings
}

TEST_F(SettingsDialogTest, ApplyTakesTheFieldsWithinTheirRanges)
{
    open();
    type(SETTINGS_SPEED, "50");
    // Both boxes are toggled from the state they opened in: the stop goes on and the cursor goes
    // off.
    click(SETTINGS_STOP_ON_INVALID_OPCODE);
    click(SETTINGS_CURSOR);
    click(SETTINGS_ZOOM_200);
    // Set after opening, so that the check below can only pass if Apply itself clears the flag.
    settings.reserved_flag = true;
    BoxAnswerer answerer(QMessageBox::Ok);
    click(SETTINGS_APPLY);
    EXPECT_TRUE(answerer.texts.empty()); // nothing that needs a restart
    EXPECT_EQ(machine_configuration.speed_khz, 100);
    EXPECT_EQ(field(SETTINGS_SPEED), "100"); // the field shows the speed in force
    EXPECT_TRUE(machine_configuration.stop_on_invalid_opcode);
    EXPECT_FALSE(settings.cursor_option);
    EXPECT_FALSE(settings.reserved_flag);
    EXPECT_EQ(settings.zoom_width_percent, 200);
    QApplication::processEvents();
    // 200 % of the 560 by 432 image.
    EXPECT_EQ(image_rect().size(), QSize(1120, 864));

    type(SETTINGS_SPEED, "12345");
    type(SETTINGS_ZOOM_WIDTH, "0");
    // An empty zoom field is taken as 0, so it ends at the minimum of 1 just as the typed "0"
    // does.
    type(SETTINGS_ZOOM_HEIGHT, "");
    click(SETTINGS_APPLY);
    EXPECT_EQ(machine_configuration.speed_khz, 9999);
    EXPECT_EQ(settings.zoom_width_percent, 1);
    EXPECT_EQ(settings.zoom_height_percent, 1);
    EXPECT_EQ(field(SETTINGS_ZOOM_WIDTH), "1");
    // Beyond the range, and beyond the screen: brought down to fit the screen's
    // available area, both ways by the same factor, and the fields say so.
    type(SETTINGS_ZOOM_WIDTH, "1500");
    type(SETTINGS_ZOOM_HEIGHT, "100");
    click(SETTINGS_APPLY);
    // The limits are worked out from the screen the window is on, so the checks hold for different
    // screen sizes, as long as 999 % of 560 pixels, about 5594, does not fit.
    const QRect area = host_state.main_window->screen()->availableGeometry();
    EXPECT_LT(settings.zoom_width_percent, 999);
    EXPECT_LE(zoom_image_width(settings.zoom_width_percent) + 2 * host_state.border_side,
              area.width());
    // One percent is 5.6 pixels, hence the margin of 6: a zoom one percent larger would fill the
    // available width or come within 6 pixels of it, so the reduction did not go further than
    // needed.
    EXPECT_GE(zoom_image_width(settings.zoom_width_percent + 1) + 2 * host_state.border_side,
              area.width() - 6);
    // The width is first cut from 1500 to 999, then both are scaled alike. A width brought down to
    // 333 would give a height near 33; the tolerance of 1 covers rounding.
    EXPECT_NEAR(settings.zoom_height_percent, 100.0 * settings.zoom_width_percent / 999, 1.0);
    EXPECT_EQ(field(SETTINGS_ZOOM_WIDTH), std::to_string(settings.zoom_width_percent));
    EXPECT_EQ(field(SETTINGS_ZOOM_HEIGHT), std::to_string(settings.zoom_height_percent));
}

TEST_F(SettingsDialogTest, ALanguageChangeRelabelsEverythingAtOnce)
{
    open();
    click(SETTINGS_ENGLISH);
    BoxAnswerer answerer(QMessageBox::Ok);
    click(SETTINGS_APPLY);
    EXPECT_TRUE(answerer.texts.empty());
    EXPECT_EQ(settings.language, 1);
    EXPECT_EQ(dialog->windowTitle().toStdString(), " KESTRELIX - Settings");
    EXPECT_EQ(control_text(*dialog, SETTINGS_APPLY), "Apply");
    EXPECT_EQ(control_text(*dialog, SETTINGS_WIDTH_LABEL), " Width");
    EXPECT_TRUE(window()->windowTitle().endsWith("Proteus III emulator"));
    EXPECT_EQ(menu_item_text(COMMAND_EXIT, false).toStdString(), "Exit");
}

TEST_F(SettingsDialogTest, ANewBasicOrRamSizeNeedsAConfirmedRestart)
{
    open();
    click(SETTINGS_BASIC_8K);
    click(SETTINGS_RAM_16K);
    type(SETTINGS_SPEED, "2000");
    {
        // Lives in its own block so that it is gone before the second answerer, which says Ok, is
        // made.
        BoxAnswerer answerer(QMessageBox::Cancel);
        click(SETTINGS_APPLY);
        ASSERT_EQ(answerer.texts.size(), 1u);
        EXPECT_EQ(answerer.texts[0], "Redémarrage nécessaire - Voulez-vous continuer ?");
        EXPECT_EQ(answerer.paused_while_open[0], 1);
    }
    // Refused: the machine keeps its BASIC and memory, the rest is applied and the
    // buttons keep what the user checked.
    EXPECT_EQ(machine_configuration.basic_option, 1);
    EXPECT_EQ(machine_configuration.ram_option, 1);
    // The running machine is checked as well as the configuration: neither may move without the
    // restart.
    EXPECT_EQ(memory.basic, 1);
    EXPECT_EQ(machine_configuration.speed_khz, 2000);
    EXPECT_TRUE(control_checked(*dialog, SETTINGS_BASIC_8K));

    BoxAnswerer answerer(QMessageBox::Ok);
    // The buttons still differ from the configuration after the refusal, which is why the question
    // comes back.
    click(SETTINGS_OK); // asks again
    ASSERT_EQ(answerer.texts.size(), 1u);
    EXPECT_EQ(machine_configuration.basic_option, 0);
    EXPECT_EQ(machine_configuration.ram_option, 0);
    EXPECT_EQ(machine_configuration.basic_option, 0);
    // Once accepted, the new BASIC and memory limit are in force in the machine itself, not only
    // in its configuration.
    EXPECT_EQ(memory.basic, 0);
    EXPECT_EQ(memory.ram_limit, RAM_LIMIT_16K);
}

// A new language and a new BASIC in one Apply: the restart's question speaks the
// new language, its buttons included (they stayed in the old one).
TEST_F(SettingsDialogTest, TheRestartQuestionSpeaksTheNewLanguageWhole)
{
    // Each pass starts in one language and switches to the other, with the label the Cancel button
    // must then carry.
    for (const auto& [from, to, cancel] :
         {std::tuple{1, SETTINGS_FRENCH, "Annuler"}, std::tuple{0, SETTINGS_ENGLISH, "Cancel"}}) {
        settings.language = from;
        set_menu_texts();
        open();
        click(to);
        // Picks whichever BASIC is not checked, so that Apply has a change needing a restart
        // whatever the machine runs.
        click(control_checked(*dialog, SETTINGS_BASIC_8K) ? SETTINGS_BASIC_14K : SETTINGS_BASIC_8K);
        BoxAnswerer answerer(QMessageBox::Cancel);
        click(SETTINGS_APPLY);
        ASSERT_EQ(answerer.texts.size(), 1u);
        // Read after Apply, so message_text already answers in the new language.
        EXPECT_EQ(answerer.texts[0], message_text(MESSAGE_REBOOT_NEEDED));
        EXPECT_EQ(answerer.button_texts[0], cancel) << "language " << from;
        delete dialog;
        // The next pass builds another dialog, and after the last one TearDown deletes this
        // pointer again: it must not keep the old address.
        dialog = nullptr;
    }
}

TEST_F(SettingsDialogTest, DefaultsThenCancelChangesNothing)
{
    settings.language = 1;
    machine_configuration.speed_khz = 3000;
    open();
    click(SETTINGS_DEFAULTS);
    // Defaults only fills the controls. The language and speed checked after Cancel are still
    // those set before opening.
    EXPECT_TRUE(control_checked(*dialog, SETTINGS_FRENCH));
    EXPECT_TRUE(control_checked(*dialog, SETTINGS_RAM_32K));
    EXPECT_FALSE(control_checked(*dialog, SETTINGS_RAM_16K));
    EXPECT_TRUE(control_checked(*dialog, SETTINGS_BASIC_14K));
    EXPECT_EQ(field(SETTINGS_SPEED), "1000");
    EXPECT_TRUE(control_checked(*dialog, SETTINGS_CURSOR));
    click(SETTINGS_CANCEL);
    EXPECT_EQ(settings.language, 1);
    EXPECT_EQ(machine_configuration.speed_khz, 3000);
}

// The menu's own path: a modal dialog that OK and Cancel close with their results.
TEST_F(SettingsDialogTest, TheMenuOpensItModallyAndOkOrCancelCloseIt)
{
    for (int button : {SETTINGS_OK, SETTINGS_CANCEL}) {
        int shown = 0;
        // Armed before the command, because run_command returns only once the modal dialog is
        // closed. The timer fires inside the dialog's own event loop, and its references stay
        // valid because the locals outlive that call.
        QTimer::singleShot(20, [&] {
            // The menu command builds its own dialog, so it is found as the active modal widget
            // and not through the fixture's pointer.
            auto* open = dynamic_cast<KxDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(open, nullptr);
            ++shown;
            set_control_text(*open, SETTINGS_SPEED, "4000");
            qobject_cast<QAbstractButton*>(dialog_control(*open, button))->click();
        });
        run_command(COMMAND_SETTINGS);
        // Proves that the callback found a dialog and ran once; without it, the Cancel pass could
        // succeed with nothing opened.
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(machine_configuration.speed_khz, button == SETTINGS_OK ? 4000 : 1000);
        // Puts back the speed that OK changed to 4000, so the Cancel pass starts from the 1000 it
        // expects to find again.
        machine_configuration.speed_khz = 1000;
    }
}

} // namespace
