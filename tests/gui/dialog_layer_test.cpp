// The dialog layer: templates to widgets in dialog units, controls by id, modal
// dialogs whose loop keeps the machine's tick going, single-instance modeless ones.
#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include "gui_fixture.h"
#include "host/qt/dialog_layer.h"
#include "host/qt/dialog_template.h"

namespace {

// Builds the program's dialogs from their templates and checks the resulting widgets: place and
// kind, access by control id, messages to the dialog procedure, keys, and list behaviour. Tests
// that call build_dialog own the dialog and delete it themselves. Modeless dialogs are instead
// tracked through a handle that empties on closing, and their deferred deletion is flushed by
// hand, since no ordinary event loop runs between steps. The key tests go through focus_in_dialog
// and then press_key, and read the outcome from a CommandLog. Tests that need a main window as
// parent use the MainWindowTest fixture; the others pass no parent.
const char* const DIALOG_NAMES[] = {"kestrelixoptions",  "kestrelixdebug",
                                    "kestrelixcassette", "kestrelixkeybsimulation",
                                    "kestrelixhelp",     "kestrelixabout"};

TEST(DialogUnits, ConvertLikeTheDialogManager)
{
    // With base units 6 x 13: x * 6 / 4 and y * 13 / 8, rounded.
    EXPECT_EQ(dialog_units_to_x(195, 6), 293);
    // 5 * 6 / 4 is 7.5 and goes up to 8, as 292.5 goes to 293 above; plain integer division would
    // give 7 and 292.
    EXPECT_EQ(dialog_units_to_x(5, 6), 8);
    // 165 * 13 / 8 is 268.125 and 10 * 13 / 8 is 16.25: fractions below a half go down, so a
    // conversion that always rounded up would fail here.
    EXPECT_EQ(dialog_units_to_y(165, 13), 268);
    EXPECT_EQ(dialog_units_to_y(10, 13), 16);
    EXPECT_EQ(dialog_units_to_y(0, 13), 0);
}

// Recomputes each control's rectangle from its template and the dialog's own base units, so the
// test holds whatever font the dialog gets. Lists are the exception, because their height may be
// cut to whole lines.
TEST(DialogTemplates, EveryDialogBuildsWithItsControlsInside)
{
    for (const char* name : DIALOG_NAMES) {
        SCOPED_TRACE(name);
        const DialogTemplate* layout = find_dialog_template(name);
        // Fatal checks, because the template and the dialog are dereferenced right after.
        ASSERT_NE(layout, nullptr);
        ASSERT_FALSE(layout->controls.empty());
        KxDialog* dialog = build_dialog(name, nullptr, nullptr);
        ASSERT_NE(dialog, nullptr);
        EXPECT_GT(dialog->base_x, 0);
        EXPECT_GT(dialog->base_y, 0);
        EXPECT_EQ(dialog->size(), QSize(dialog_units_to_x(layout->width, dialog->base_x),
                                        dialog_units_to_y(layout->height, dialog->base_y)));
        for (const ControlTemplate& control : layout->controls) {
            // A control with a negative id is not looked up by id, so its geometry is not
            // compared.
            if (control.id < 0) continue;
            QWidget* widget = dialog_control(*dialog, control.id);
            ASSERT_NE(widget, nullptr) << control.id;
            // Width and height are converted on their own, not as the difference of two converted
            // edges. At base 6, x = 5 and width = 5 give 8 and 8, so the right edge is at 16,
            // while converting 10 directly would give 15.
            const QRect place(dialog_units_to_x(control.x, dialog->base_x),
                              dialog_units_to_y(control.y, dialog->base_y),
                              dialog_units_to_x(control.width, dialog->base_x),
                              dialog_units_to_y(control.height, dialog->base_y));
            auto* list = qobject_cast<QListWidget*>(widget);
            // A list styled to keep its full height is held to the exact rectangle, like the other
            // widgets.
            if (list == nullptr || has_style(control.styles, "no_integral_height")) {
                EXPECT_EQ(widget->geometry(), place) << control.id;
                continue;
            }
            // A list shows whole lines: at most its place, cut to a number of lines.
            EXPECT_EQ(widget->geometry().topLeft(), place.topLeft()) << control.id;
            EXPECT_EQ(widget->width(), place.width()) << control.id;
            EXPECT_LE(widget->height(), place.height()) << control.id;
            // Qt gives no row height for an empty list, so a line is added just to measure it,
            // then removed.
            list->addItem("X");
            const int line = list->sizeHintForRow(0);
            list->clear();
            if (widget->height() < place.height()) { // a line taller than the place keeps it
                // The frame takes its width at the top and at the bottom; what is left must divide
                // evenly. With a place of 100, a frame of 1 and lines of 15, six lines fit and the
                // height is 6 * 15 + 2 = 92.
                EXPECT_EQ((widget->height() - 2 * list->frameWidth()) % line, 0) << control.id;
            }
            // One more line must not have fitted: 92 + 15 = 107 is over 100. Without this bound, a
            // list cut to far too few lines would still pass.
            EXPECT_GT(widget->height() + line, place.height()) << control.id;
        }
        delete dialog;
    }
    EXPECT_EQ(find_dialog_template("nothing"), nullptr);
}

TEST(DialogTemplates, MenuAndIconAreInTheResources)
{
    load_resources();
    // An image that fails to load has size 0 x 0, so this also proves that the resource was found.
    EXPECT_EQ(QImage(":/kestrelixicon.png").size(), QSize(64, 64));
    const MenuTemplate* menu = find_menu_template("kestrelixmenu");
    ASSERT_NE(menu, nullptr);
    // The sizes are fatal checks because the entries are indexed below.
    ASSERT_EQ(menu->items.size(), 5u);
    ASSERT_EQ(menu->items[0].items.size(), 20u); // fifteen commands, recent tapes, four separators
    EXPECT_EQ(menu->items[0].items[0].id, 9001);
    EXPECT_EQ(menu->items[0].items[1].items.size(), 1u); // recent tapes: Clear the list
    EXPECT_TRUE(menu->items[0].items[2].separator);
    EXPECT_EQ(menu->items[1].id, 9101);
    EXPECT_EQ(menu->items[2].id, 9201);
    // View: two modes, a separator, stretching and full screen, a separator, the
    // two warp items.
    EXPECT_EQ(menu->items[3].items.size(), 8u);
    EXPECT_EQ(menu->items[4].items.size(), 3u);
}

TEST(DialogTemplates, ControlsHaveTheirKinds)
{
    KxDialog* dialog = build_dialog("kestrelixoptions", nullptr, nullptr);
    ASSERT_NE(dialog, nullptr);
    // qobject_cast gives null both for a missing control and for one of another class, so each of
    // these checks covers existence and kind together.
    EXPECT_NE(qobject_cast<QGroupBox*>(dialog_control(*dialog, 610)), nullptr);
    EXPECT_NE(qobject_cast<QRadioButton*>(dialog_control(*dialog, 611)), nullptr);
    EXPECT_NE(qobject_cast<QCheckBox*>(dialog_control(*dialog, 668)), nullptr);
    auto* ok = qobject_cast<QPushButton*>(dialog_control(*dialog, 1));
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->isDefault());
    auto* speed = qobject_cast<QLineEdit*>(dialog_control(*dialog, 661));
    ASSERT_NE(speed, nullptr);
    // Masked, because the alignment also carries vertical flags that are of no interest here.
    EXPECT_EQ(speed->alignment() & Qt::AlignRight, Qt::AlignRight);
    EXPECT_FALSE(dialog_control(*dialog, 673)->isEnabled()); // 48K cannot be chosen
    delete dialog;

    dialog = build_dialog("kestrelixdebug", nullptr, nullptr);
    auto* listing = qobject_cast<QListWidget*>(dialog_control(*dialog, 928));
    ASSERT_NE(listing, nullptr);
    EXPECT_EQ(listing->selectionMode(), QAbstractItemView::ExtendedSelection);
    auto* flags = qobject_cast<QLineEdit*>(dialog_control(*dialog, 922));
    ASSERT_NE(flags, nullptr);
    EXPECT_TRUE(flags->isReadOnly());
    delete dialog;
}

TEST(DialogControls, TextsNumbersChecksAndLists)
{
    KxDialog* dialog = build_dialog("kestrelixoptions", nullptr, nullptr);
    ASSERT_NE(dialog, nullptr);
    set_dialog_title(*dialog, " KESTRELIX - Paramètres");
    EXPECT_EQ(dialog->windowTitle().toStdString(), " KESTRELIX - Paramètres");
    // The ids cover a group box (610), a radio button (611), a check box (668) and a line edit
    // (661), so the same pair of text functions has to serve different widget classes. The accent
    // checks that non-ASCII text survives the round trip.
    for (int id : {610, 611, 668, 662, 661, 4}) {
        set_control_text(*dialog, id, "Fréquence");
        EXPECT_EQ(control_text(*dialog, id), "Fréquence") << id;
    }
    // An empty field reads as the number 0 and is not an error.
    set_control_text(*dialog, 661, "");
    EXPECT_EQ(control_number(*dialog, 661), 0u);
    set_control_number(*dialog, 661, 1500);
    EXPECT_EQ(control_number(*dialog, 661), 1500u);
    EXPECT_EQ(control_text(*dialog, 9999), ""); // unknown ids read as empty

    // Radio groups exclude within themselves only.
    check_radio_button(*dialog, 611, 612, 612);
    // Checking 671 in the second group must leave 612 of the first group checked, though both
    // groups live in the same dialog.
    check_radio_button(*dialog, 671, 673, 671);
    EXPECT_TRUE(control_checked(*dialog, 612));
    EXPECT_FALSE(control_checked(*dialog, 611));
    EXPECT_TRUE(control_checked(*dialog, 671));
    check_radio_button(*dialog, 671, 673, 672);
    EXPECT_FALSE(control_checked(*dialog, 671));
    EXPECT_TRUE(control_checked(*dialog, 612));
    // Qt ignores a plain setChecked(false) on the checked button of an exclusive group, so this
    // case needs its own check.
    check_control(*dialog, 672, false); // a group may end with nothing checked
    EXPECT_FALSE(control_checked(*dialog, 672));
    check_control(*dialog, 668, true);
    EXPECT_TRUE(control_checked(*dialog, 668));
    enable_control(*dialog, 668, false);
    EXPECT_FALSE(dialog_control(*dialog, 668)->isEnabled());
    delete dialog;

    dialog = build_dialog("kestrelixcassette", nullptr, nullptr);
    // list_add returns the index of the new line, counted from 0.
    EXPECT_EQ(list_add(*dialog, 851, "0000 : DEMO"), 0);
    EXPECT_EQ(list_add(*dialog, 851, "0003 : JEU"), 1);
    EXPECT_EQ(list_count(*dialog, 851), 2);
    EXPECT_EQ(list_text(*dialog, 851, 1), "0003 : JEU");
    // With two lines, index 2 is one past the end and reads as empty text.
    EXPECT_EQ(list_text(*dialog, 851, 2), "");
    list_clear(*dialog, 851);
    EXPECT_EQ(list_count(*dialog, 851), 0);
    delete dialog;
}

TEST(DialogControls, EventsReachTheProcedureById)
{
    struct Seen {
        DialogMessage message;
        int id;
        int notification;
    };
    std::vector<Seen> seen;
    // The procedure keeps a reference to `seen`, which therefore has to outlive the dialog.
    KxDialog* dialog = build_dialog("kestrelixdebug", nullptr,
                                    [&seen](KxDialog&, DialogMessage message, int id, int how) {
                                        seen.push_back({message, id, how});
                                        return true;
                                    });
    ASSERT_NE(dialog, nullptr);
    qobject_cast<QPushButton*>(dialog_control(*dialog, 947))->click();
    qobject_cast<QCheckBox*>(dialog_control(*dialog, 934))->click();
    auto* list = qobject_cast<QListWidget*>(dialog_control(*dialog, 941));
    list_add(*dialog, 941, "f000 ...");
    // Emits the signal directly, so no mouse position or visible window is needed; the item must
    // exist first, hence the line added above.
    emit list->itemDoubleClicked(list->item(0));
    dialog->reject(); // Escape and the close box
    // Exactly four messages: building the dialog and adding a line to the list must not call the
    // procedure themselves.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].id, 947);
    EXPECT_EQ(seen[0].message, DIALOG_COMMAND);
    EXPECT_EQ(seen[1].id, 934);
    // The box has toggled although the procedure reported the message as handled: the return value
    // does not hold back the check mark.
    EXPECT_TRUE(control_checked(*dialog, 934));
    EXPECT_EQ(seen[2].id, 941);
    EXPECT_EQ(seen[2].notification, NOTIFY_DOUBLE_CLICK);
    EXPECT_EQ(seen[3].id, DIALOG_CANCEL);
    delete dialog;
}

// The commands a dialog's procedure received, and the ones it takes itself.
struct CommandLog {
    std::vector<int> ids;
    // When false, cancel is still logged but reported as not handled, which leaves the closing to
    // the dialog layer.
    bool handle_cancel = true;
    // The returned procedure captures `this`, so the log must stay in place and outlive any dialog
    // that may still call it.
    DialogProcedure procedure()
    {
        return [this](KxDialog&, DialogMessage message, int id, int) {
            if (message != DIALOG_COMMAND) return false;
            ids.push_back(id);
            return id != DIALOG_CANCEL || handle_cancel;
        };
    }
};

// Shows the dialog, makes it the active window and gives the focus to `id`
// (or to nothing in particular when there is no such control).
void focus_in_dialog(KxDialog& dialog, int id)
{
    dialog.show();
    dialog.activateWindow();
    // Activation arrives as an event from the window system, so events are pumped until it does;
    // the limit of 100 rounds keeps the test from hanging if it never comes.
    for (int round = 0; round < 100 && !dialog.isActiveWindow(); ++round)
        QApplication::processEvents();
    if (QWidget* control = dialog_control(dialog, id)) control->setFocus();
    QApplication::processEvents();
}

// Sends the key to the widget that has the focus, or to the dialog if none has. Qt passes a key
// the widget does not accept on to its parents, which is how Enter in a line edit can reach the
// dialog.
void press_key(KxDialog& dialog, int qt_key)
{
    QWidget* target = QApplication::focusWidget();
    if (target == nullptr) target = &dialog;
    QKeyEvent press(QEvent::KeyPress, qt_key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    // The press may already have closed a modeless dialog. Its deletion is deferred, so `target`
    // is still valid for the release; deleting at once on close would leave it dangling.
    QKeyEvent release(QEvent::KeyRelease, qt_key, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
    QApplication::processEvents();
}

// In the cases, a focused button yields its own id, while a focused field or check box yields 1,
// the default button: 661 gives 1, but 4 gives 4.
TEST(DialogKeys, EnterPressesTheFocusedButtonElseTheDefaultOne)
{
    struct Case {
        const char* dialog;
        int focus;
        int command;
    };
    const Case cases[] = {
        {"kestrelixoptions", 2, 2},          {"kestrelixoptions", 4, 4},
        {"kestrelixoptions", 6, 6},          {"kestrelixoptions", 1, 1},
        {"kestrelixoptions", 661, 1},        {"kestrelixoptions", 668, 1},
        {"kestrelixkeybsimulation", 2, 2},   {"kestrelixkeybsimulation", 4, 4},
        {"kestrelixkeybsimulation", 752, 1},
    };
    for (const Case& c : cases) {
        // Qt reports the main Enter key and the keypad one as different keys, and both must work.
        for (int key : {Qt::Key_Return, Qt::Key_Enter}) {
            SCOPED_TRACE(std::string(c.dialog) + " " + std::to_string(c.focus) + " " +
                         std::to_string(key));
            CommandLog log;
            KxDialog* dialog = build_dialog(c.dialog, nullptr, log.procedure());
            ASSERT_NE(dialog, nullptr);
            focus_in_dialog(*dialog, c.focus);
            // If the focus had not landed, the key would go elsewhere and the default button could
            // answer for the wrong reason.
            ASSERT_EQ(QApplication::focusWidget(), dialog_control(*dialog, c.focus));
            press_key(*dialog, key);
            // Comparing the whole list also catches a press that is reported twice, once by the
            // button and once by the dialog.
            EXPECT_EQ(log.ids, std::vector<int>{c.command});
            delete dialog;
        }
    }
}

// The tape window closes with Escape, as a dialog does, and so does the help
// window, which only shows a text.
TEST(DialogKeys, WhichWindowsTakeEnterAndEscape)
{
    struct Case {
        const char* dialog;
        int focus;
        bool dialog_keys;
    };
    const Case cases[] = {
        {"kestrelixcassette", 881, true}, {"kestrelixcassette", 851, true},
        {"kestrelixhelp", 800, true},     {"kestrelixkeybsimulation", 752, true},
        {"kestrelixdebug", 915, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        // Static, because the dialog layer empties this variable when the window closes, well
        // after open_modeless_dialog has returned.
        static KxDialog* handle = nullptr;
        CommandLog log;
        log.handle_cancel = false; // cancel closes the window
        KxDialog* dialog = open_modeless_dialog(c.dialog, nullptr, log.procedure(), handle);
        ASSERT_NE(dialog, nullptr);
        focus_in_dialog(*dialog, c.focus);
        if (!c.dialog_keys) {
            for (int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape})
                press_key(*dialog, key);
            EXPECT_EQ(log.ids, std::vector<int>{});
            ASSERT_EQ(handle, dialog);
            EXPECT_TRUE(dialog->isVisible());
            dialog->close(); // the close box still cancels
        } else {
            press_key(*dialog, Qt::Key_Escape);
        }
        EXPECT_EQ(log.ids, std::vector<int>{DIALOG_CANCEL});
        EXPECT_EQ(handle, nullptr);
        // The closed dialog's procedure still points into `log`, so its deferred deletion is run
        // here, before `log` goes out of scope.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST(DialogLists, ScrollBarOnlyWhenTheLinesDoNotFit)
{
    struct Case {
        const char* dialog;
        int id;
        int lines;
        bool overflow; // more lines than the list shows
        // Kept apart from `overflow`, because lists 926 and 800 hold more lines than they show and
        // still have no bar.
        bool bar;
    };
    const Case cases[] = {
        {"kestrelixcassette", 851, 0, false, false}, {"kestrelixcassette", 851, 2, false, false},
        {"kestrelixcassette", 851, 40, true, true},  {"kestrelixdebug", 928, 3, false, false},
        {"kestrelixdebug", 928, 60, true, true},     {"kestrelixdebug", 926, 60, true, false},
        {"kestrelixhelp", 800, 200, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.dialog) + " " + std::to_string(c.id) + " " +
                     std::to_string(c.lines));
        KxDialog* dialog = build_dialog(c.dialog, nullptr, nullptr);
        ASSERT_NE(dialog, nullptr);
        for (int line = 0; line < c.lines; ++line)
            list_add(*dialog, c.id, "0000 : LINE");
        dialog->show();
        // The list lays out its lines and decides on its bar while events are processed, so the
        // result can be read only afterwards.
        for (int round = 0; round < 5; ++round)
            QApplication::processEvents();
        auto* list = qobject_cast<QListWidget*>(dialog_control(*dialog, c.id));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->verticalScrollBar()->isVisible(), c.bar);
        if (c.lines > 0) {
            // With or without a bar, the wheel brings the later lines into view.
            const QPointF at = list->viewport()->rect().center();
            QWheelEvent wheel(at, list->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            // One wheel notch towards the user. A hidden scroll bar still holds the scroll
            // position, so its value tells whether the list moved, with or without a visible bar.
            QApplication::sendEvent(list->viewport(), &wheel);
            EXPECT_EQ(list->verticalScrollBar()->value() > 0, c.overflow);
        }
        delete dialog;
    }
}

// The left edges of the dark marks along the middle of a list's first line.
std::vector<int> mark_columns(QListWidget& list)
{
    QApplication::processEvents();
    const QImage image = list.viewport()->grab().toImage();
    // Item rectangles are in viewport coordinates, the same as the grabbed image, so this row cuts
    // through the middle of the first line.
    const int y = list.visualItemRect(list.item(0)).center().y();
    std::vector<int> starts;
    bool inside = false;
    for (int x = 0; x < image.width(); ++x) {
        const bool dark = qGray(image.pixel(x, y)) < 128;
        // Only the step from light to dark counts, so a mark several pixels wide is recorded once:
        // dark columns 3, 4 and 40 give 3 and 40.
        if (dark && !inside) starts.push_back(x);
        inside = dark;
    }
    return starts;
}

// Draws three bars separated by tabs and measures the distance between them. At a base width of 6,
// the default 32 units make a stop of 48 pixels, and 10 units make 15.
TEST(DialogLists, TabsStopEveryDialogUnitsOfTheListFont)
{
    struct Case {
        const char* dialog;
        int id;
        int units;       // 0: the default stops, no call
        int font_pixels; // 0: the dialog's font
    };
    const Case cases[] = {
        {"kestrelixcassette", 851, 0, 0},
        {"kestrelixdebug", 942, 0, 0},
        {"kestrelixdebug", 942, 10, 0},
        {"kestrelixdebug", 926, 10, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.dialog) + " " + std::to_string(c.id) + " " +
                     std::to_string(c.units));
        KxDialog* dialog = build_dialog(c.dialog, nullptr, nullptr);
        ASSERT_NE(dialog, nullptr);
        auto* list = qobject_cast<QListWidget*>(dialog_control(*dialog, c.id));
        ASSERT_NE(list, nullptr);
        if (c.font_pixels > 0) {
            QFont font("Monospace");
            font.setPixelSize(c.font_pixels);
            // The font is set before the tab stops, because the stops are measured in units of the
            // list's font.
            set_control_font(*dialog, c.id, font);
        }
        if (c.units > 0) set_list_tab_stops(*dialog, c.id, c.units);
        list_add(*dialog, c.id, "|\t|\t|");
        dialog->show();
        int base_x = 0, base_y = 0;
        // Takes the base units from the list's font and not from the dialog, as the two differ
        // once a list has a font of its own.
        dialog_base_units(list->font(), base_x, base_y);
        const int stop = dialog_units_to_x(c.units > 0 ? c.units : 32, base_x);
        const std::vector<int> marks = mark_columns(*list);
        ASSERT_EQ(marks.size(), 3u);
        // Differences between marks cancel the list's left margin; one pixel is allowed for
        // rounding.
        EXPECT_NEAR(marks[1] - marks[0], stop, 1);
        EXPECT_NEAR(marks[2] - marks[1], stop, 1);
        delete dialog;
    }
}

TEST(DialogLists, SelectLinesByIndex)
{
    struct Step {
        int index;
        bool selected;
        std::vector<int> expected;
    };
    // The steps build on each other: selecting 3 after 0 gives both, and removing 0 leaves 3.
    // Index 9 is past the five lines and changes nothing, while -1 stands for all lines, on or
    // off.
    const Step steps[] = {
        {0, true, {0}}, {3, true, {0, 3}},           {0, false, {3}},
        {9, true, {3}}, {-1, true, {0, 1, 2, 3, 4}}, {-1, false, {}},
        {4, true, {4}},
    };
    KxDialog* dialog = build_dialog("kestrelixdebug", nullptr, nullptr);
    ASSERT_NE(dialog, nullptr);
    for (int line = 0; line < 5; ++line)
        list_add(*dialog, 941, "F000 LDAA #$00");
    auto* list = qobject_cast<QListWidget*>(dialog_control(*dialog, 941));
    for (const Step& step : steps) {
        SCOPED_TRACE(std::to_string(step.index) + (step.selected ? " on" : " off"));
        list_select(*dialog, 941, step.index, step.selected);
        EXPECT_EQ(list_selected(*dialog, 941), step.expected);
    }
    EXPECT_EQ(list->currentRow(), 4);
    delete dialog;

    // A list that allows no selection keeps none.
    dialog = build_dialog("kestrelixcassette", nullptr, nullptr);
    list_add(*dialog, 851, "0000 : DEMO");
    list_select(*dialog, 851, 0, true);
    EXPECT_EQ(list_selected(*dialog, 851), std::vector<int>{});
    delete dialog;
}

TEST_F(MainWindowTest, DialogPlacesAreMeasuredBelowTheMenuBar)
{
    KxDialog* dialog = build_dialog("kestrelixabout", window(), nullptr);
    ASSERT_NE(dialog, nullptr);
    const QPoint place(dialog_units_to_x(30, dialog->base_x),
                       dialog_units_to_y(20, dialog->base_y));
    // If the central widget sat at y = 0, measuring from the window or from below the menu bar
    // would give the same place and the next check would prove nothing.
    EXPECT_GT(window()->centralWidget()->y(), 0);
    EXPECT_EQ(dialog->pos(), window()->centralWidget()->mapToGlobal(place));
    delete dialog;
}

TEST_F(MainWindowTest, ModalDialogKeepsTheMachineTicking)
{
    // A paused tick only refreshes the picture: count the ticks by it.
    static int ticks = 0;
    // Static so that the hook can count without capturing anything; it keeps its value between
    // runs, hence the reset.
    ticks = 0;
    host_hooks.refresh_display = [] { ++ticks; };
    host_state.paused = true; // the ticks only refresh
    // Started before the dialog opens, because run_modal_dialog returns only once the dialog has
    // ended.
    window()->timer->start();
    bool initialised = false;
    const int result =
        run_modal_dialog("kestrelixabout", window(),
                         [&initialised](KxDialog& dialog, DialogMessage message, int id, int) {
                             if (message == DIALOG_INIT) {
                                 initialised = true;
                                 start_dialog_timer(dialog, 1, 5);
                                 return true;
                             }
                             // The dialog ends itself only after four ticks of the main window's
                             // timer, so returning at all shows that the modal loop let them
                             // through. The 7 given to end_dialog becomes the result of
                             // run_modal_dialog.
                             if (message == DIALOG_TIMER && id == 1 && ticks >= 4)
                                 end_dialog(dialog, 7);
                             return message == DIALOG_TIMER;
                         });
    window()->timer->stop();
    EXPECT_TRUE(initialised);
    EXPECT_EQ(result, 7);
    EXPECT_GE(ticks, 4);
}

TEST_F(MainWindowTest, ModalCancelNotHandledClosesWithCancel)
{
    const int result = run_modal_dialog(
        "kestrelixoptions", window(), [](KxDialog& dialog, DialogMessage message, int, int) {
            // The reject is queued with a zero timer so that it runs inside the modal loop, not
            // during initialisation; with the dialog as context, it is dropped if the dialog goes
            // first.
            if (message == DIALOG_INIT)
                QTimer::singleShot(0, &dialog, [&dialog] { dialog.reject(); });
            return false;
        });
    EXPECT_EQ(result, DIALOG_CANCEL);
    // A name without a template returns -1 at once, with no dialog shown.
    EXPECT_EQ(run_modal_dialog("nothing", window(), nullptr), -1);
}

TEST_F(MainWindowTest, ModelessDialogIsSingleInstance)
{
    static KxDialog* handle = nullptr;
    int opened = 0;
    auto procedure = [&opened](KxDialog&, DialogMessage message, int, int) {
        if (message == DIALOG_INIT) ++opened;
        return false;
    };
    KxDialog* first = open_modeless_dialog("kestrelixhelp", window(), procedure, handle);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    // While the handle is set, opening again returns the same dialog and sends no second
    // DIALOG_INIT, so the count stays at 1.
    EXPECT_EQ(open_modeless_dialog("kestrelixhelp", window(), procedure, handle), first);
    EXPECT_EQ(opened, 1);

    // The close box, not handled by the procedure, destroys it and empties the handle.
    first->close();
    EXPECT_EQ(handle, nullptr);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The handle is empty again, so this builds a new dialog that gets its own DIALOG_INIT.
    KxDialog* second = open_modeless_dialog("kestrelixhelp", window(), procedure, handle);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(opened, 2);
    // Ending the dialog from code must empty the handle just as the close box does.
    end_dialog(*second, DIALOG_CANCEL);
    EXPECT_EQ(handle, nullptr);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
