#include "host/qt/main_window.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <map>

#include "cpu/run_slice.h"
#include "debugger/qt/debugger_window.h"
#include "host/host_hooks.h"
#include "host/machine_tick.h"
#include "host/message_table.h"
#include "host/qt/dialog_template.h"
#include "host/qt/display_output.h"
#include "host/qt/file_opening.h"
#include "host/qt/host_state.h"
#include "host/qt/key_input.h"
#include "host/qt/message_boxes.h"
#include "host/qt/printer_window.h"
#include "host/qt/qt_language.h"
#include "host/qt/recent_tapes.h"
#include "host/qt/save_states.h"
#include "host/qt/tape_window.h"
#include "host/qt/typing_window.h"
#include "machine/firmware.h"
#include "machine/keyboard.h"
#include "machine/machine.h"
#include "machine/printer.h"
#include "machine/scheduler.h"
#include "machine/screen_text.h"
#include "machine/tape.h"
#include "settings/config_file.h"
#include "settings/qt/about_box.h"
#include "settings/qt/config_file.h"
#include "settings/qt/extra_settings.h"
#include "settings/qt/file_chooser.h"
#include "settings/qt/help_window.h"
#include "settings/qt/screenshots.h"
#include "settings/qt/settings_dialog.h"
#include "settings/settings.h"
#include "settings/state_file.h"
#include "settings/version_text.h"

#include "kx_build_date.h" // KX_BUILD_DATE, the build's date as "Apr 15 2015"

namespace {

struct MenuRow {
    int item; // command number, or place on the menu bar
    bool by_position;
    MessageRow row;
};

constexpr MenuRow MENU_ROWS[] = {
    {0, true, MESSAGE_MENU_FILE},
    {COMMAND_TAPE, false, MESSAGE_MENU_TAPE},
    {COMMAND_SCREENSHOT, false, MESSAGE_MENU_SCREENSHOT},
    {COMMAND_QUICK_SCREENSHOT, false, MESSAGE_MENU_QUICK_SCREENSHOT},
    {COMMAND_COPY_SCREEN, false, MESSAGE_MENU_COPY_SCREEN},
    {COMMAND_SIMULATE_KEYBOARD, false, MESSAGE_MENU_SIMULATE_KEYBOARD},
    {COMMAND_PASTE, false, MESSAGE_MENU_PASTE},
    {COMMAND_PRINTER, false, MESSAGE_MENU_PRINTER},
    {COMMAND_PAUSE, false, MESSAGE_MENU_PAUSE},
    {COMMAND_PROGRAM_RESET, false, MESSAGE_MENU_PROGRAM_RESET},
    {COMMAND_HARD_RESET, false, MESSAGE_MENU_HARD_RESET},
    {COMMAND_SAVE_STATE, false, MESSAGE_MENU_SAVE_STATE},
    {COMMAND_LOAD_STATE, false, MESSAGE_MENU_LOAD_STATE},
    {COMMAND_EXIT, false, MESSAGE_MENU_EXIT},
    {COMMAND_SETTINGS, false, MESSAGE_MENU_SETTINGS},
    {COMMAND_DEBUGGER, false, MESSAGE_MENU_DEBUGGER},
    {3, true, MESSAGE_MENU_VIEW},
    {COMMAND_KEYBOARD_HOST_CHARACTERS, false, MESSAGE_MENU_HOST_CHARACTERS},
    {COMMAND_KEYBOARD_PROTEUS_POSITIONS, false, MESSAGE_MENU_PROTEUS_POSITIONS},
    {COMMAND_STRETCH_PICTURE, false, MESSAGE_MENU_STRETCH},
    {COMMAND_FULL_SCREEN, false, MESSAGE_MENU_FULL_SCREEN},
    {COMMAND_WARP, false, MESSAGE_MENU_WARP},
    {COMMAND_WARP_WHILE_TYPING, false, MESSAGE_MENU_WARP_WHILE_TYPING},
    {4, true, MESSAGE_MENU_HELP},
    {COMMAND_ABOUT, false, MESSAGE_MENU_ABOUT},
    {COMMAND_HELP, false, MESSAGE_MENU_HELP_CONTENTS},
    {COMMAND_KEYBOARD_HELP, false, MESSAGE_MENU_KEYBOARD_HELP},
};

std::map<int, QAction*> menu_actions;

bool is_view_command(int command)
{
    return command == COMMAND_KEYBOARD_HOST_CHARACTERS ||
           command == COMMAND_KEYBOARD_PROTEUS_POSITIONS || command == COMMAND_STRETCH_PICTURE ||
           command == COMMAND_FULL_SCREEN || command == COMMAND_WARP ||
           command == COMMAND_WARP_WHILE_TYPING;
}

const QString KEYBOARD_MODE_KEY = QStringLiteral("keyboard/mode");
const QString STRETCH_PICTURE_KEY = QStringLiteral("display/stretch");
const QString WARP_WHILE_TYPING_KEY = QStringLiteral("warp/while_typing");

void load_view_settings()
{
    const int mode = extra_setting(KEYBOARD_MODE_KEY, KEYBOARD_HOST_CHARACTERS).toInt();
    keyboard_reading.mode =
        mode == KEYBOARD_PROTEUS_POSITIONS ? KEYBOARD_PROTEUS_POSITIONS : KEYBOARD_HOST_CHARACTERS;
    host_state.stretch_picture = extra_setting(STRETCH_PICTURE_KEY, false).toBool();
    // Warp chosen in the menu lasts for the run: a new run starts at the set speed.
    warp.toggled = false;
    warp.while_typing = extra_setting(WARP_WHILE_TYPING_KEY, true).toBool();
}

void toggle_warp()
{
    warp.toggled = !warp.toggled;
    show_pause_state();
}

void toggle_warp_while_typing()
{
    warp.while_typing = !warp.while_typing;
    set_extra_setting(WARP_WHILE_TYPING_KEY, warp.while_typing);
    show_pause_state();
}

void set_keyboard_mode(int mode)
{
    keyboard_reading.mode = mode;
    set_extra_setting(KEYBOARD_MODE_KEY, mode);
}

void toggle_stretch_picture()
{
    host_state.stretch_picture = !host_state.stretch_picture;
    set_extra_setting(STRETCH_PICTURE_KEY, host_state.stretch_picture);
    display_refresh();
}

QAction* menu_action(int item, bool by_position);

void update_view_checks()
{
    const bool positions = keyboard_reading.mode == KEYBOARD_PROTEUS_POSITIONS;
    if (QAction* item = menu_action(COMMAND_KEYBOARD_HOST_CHARACTERS, false))
        item->setChecked(!positions);
    if (QAction* item = menu_action(COMMAND_KEYBOARD_PROTEUS_POSITIONS, false))
        item->setChecked(positions);
    if (QAction* item = menu_action(COMMAND_STRETCH_PICTURE, false))
        item->setChecked(host_state.stretch_picture);
    if (QAction* item = menu_action(COMMAND_FULL_SCREEN, false))
        item->setChecked(host_state.full_screen);
    if (QAction* item = menu_action(COMMAND_WARP, false)) item->setChecked(warp.toggled);
    if (QAction* item = menu_action(COMMAND_WARP_WHILE_TYPING, false))
        item->setChecked(warp.while_typing);
}

QAction* menu_action(int item, bool by_position)
{
    if (by_position) {
        if (host_state.menu == nullptr) return nullptr;
        const QList<QAction*> bar = host_state.menu->actions();
        return item >= 0 && item < bar.size() ? bar[item] : nullptr;
    }
    const auto found = menu_actions.find(item);
    return found == menu_actions.end() ? nullptr : found->second;
}

void give_keys_back_to_machine();

void add_menu_items(QWidget* menu, const std::vector<MenuItemTemplate>& items)
{
    for (const MenuItemTemplate& item : items) {
        const QString text = QString::fromUtf8(item.text.c_str());
        if (item.separator) {
            auto* separator = new QAction(menu);
            separator->setSeparator(true);
            menu->addAction(separator);
        } else if (!item.items.empty()) {
            auto* popup = new QMenu(text, menu);
            add_menu_items(popup, item.items);
            // Once the pop-up has closed (after the event that closed it).
            QObject::connect(popup, &QMenu::aboutToHide, popup,
                             [] { QTimer::singleShot(0, give_keys_back_to_machine); });
            if (auto* bar = qobject_cast<QMenuBar*>(menu))
                bar->addMenu(popup);
            else
                static_cast<QMenu*>(menu)->addMenu(popup);
        } else {
            auto* action = new QAction(text, menu);
            const int command = item.id;
            action->setData(command);
            // Qt flips a checkable item's mark before the command runs; the mark
            // shows the state, which the command may refuse to change.
            QObject::connect(action, &QAction::triggered, action, [command, action] {
                run_command(command);
                if (command == COMMAND_PAUSE) action->setChecked(host_state.paused);
                update_view_checks();
            });
            if (command == COMMAND_PAUSE || is_view_command(command)) action->setCheckable(true);
            menu->addAction(action);
            menu_actions[command] = action;
        }
    }
}

// A pop-up closed with Escape or by a click elsewhere leaves the bar in its
// keyboard mode, holding the focus: the typed keys would move along the bar and
// Return would open the menu again. Unless the user went on to another entry of
// the bar (a pop-up is open, or a plain entry is lit), the keys go back to the
// machine, and the bar leaves that mode as it loses the focus.
void give_keys_back_to_machine()
{
    QMenuBar* bar = host_state.menu;
    if (bar == nullptr || host_state.display == nullptr) return;
    if (QApplication::activePopupWidget() != nullptr) return;
    const QAction* lit = bar->activeAction();
    if (lit != nullptr && lit->menu() == nullptr) return;
    if (bar->hasFocus() || lit != nullptr) host_state.display->setFocus(Qt::OtherFocusReason);
}

} // namespace

void update_view_menu_checks()
{
    update_view_checks();
}

bool trigger_lit_bar_command(int qt_key)
{
    QMenuBar* bar = host_state.menu;
    if (bar == nullptr) return false;
    if (qt_key != Qt::Key_Return && qt_key != Qt::Key_Enter && qt_key != Qt::Key_Space)
        return false;
    QAction* lit = bar->activeAction();
    if (lit == nullptr || lit->menu() != nullptr || !lit->isEnabled()) return false;
    bar->setActiveAction(nullptr);
    lit->trigger();
    return true;
}

namespace {

// The same keys when the bar itself holds the focus.
class BarCommandKeys : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* event) override
    {
        return event->type() == QEvent::KeyPress &&
               trigger_lit_bar_command(static_cast<QKeyEvent*>(event)->key());
    }
};

bool attach_menu(QMainWindow* window, const std::string& menu_name)
{
    const MenuTemplate* layout = find_menu_template(menu_name);
    if (layout == nullptr) return false;
    menu_actions.clear();
    auto* bar = new QMenuBar(window);
    add_menu_items(bar, layout->items);
    // The two ways of reading the keyboard exclude each other: a radio group.
    auto* keyboard_modes = new QActionGroup(bar);
    keyboard_modes->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    for (int command : {COMMAND_KEYBOARD_HOST_CHARACTERS, COMMAND_KEYBOARD_PROTEUS_POSITIONS})
        if (QAction* mode = menu_action(command, false)) keyboard_modes->addAction(mode);
    bar->installEventFilter(new BarCommandKeys(bar));
    window->setMenuBar(bar);
    host_state.menu = bar;
    return true;
}

// The four parts sit at fixed places from the bar's own left edge, as the
// machine's status bar always had them, the last one reaching the right edge; a
// narrow window clips them rather than refusing to get smaller. They are plain
// children, not items of the bar's layout, which would move them in by its margin.
class StatusParts : public QStatusBar {
  public:
    explicit StatusParts(QWidget* parent) : QStatusBar(parent)
    {
        setSizeGripEnabled(false);
        setMinimumWidth(0);
        for (int part = 0; part < STATUS_PARTS; ++part) {
            auto* label = new QLabel(this);
            label->setObjectName(QString("status_part_%1").arg(part));
            label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            host_state.status_parts[part] = label;
        }
    }

    QSize sizeHint() const override
    {
        return {STATUS_EDGE_3, std::max(QStatusBar::sizeHint().height(),
                                        host_state.status_parts[0]->sizeHint().height())};
    }
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

  protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QStatusBar::resizeEvent(event);
        const int edges[STATUS_PARTS + 1] = {0, STATUS_EDGE_1, STATUS_EDGE_2, STATUS_EDGE_3,
                                             std::max(int(STATUS_EDGE_3), width())};
        for (int part = 0; part < STATUS_PARTS; ++part)
            host_state.status_parts[part]->setGeometry(edges[part], 0,
                                                       edges[part + 1] - edges[part], height());
    }
};

void create_status_bar(QMainWindow* window)
{
    auto* bar = new StatusParts(window);
    window->setStatusBar(bar);
    host_state.status_bar = bar;
}

constexpr char MENU_TEXT_PROPERTY[] = "kx_menu_text";

// Every entry of the bar and of a pop-up that has no mnemonic of its own gets
// one: the first letter of its label that no other entry of the same menu uses
// yet. On the bar, Alt and the letter opens a pop-up or runs a plain command.
void give_mnemonics(const QList<QAction*>& entries)
{
    QString used;
    for (QAction* entry : entries) {
        const QString text = entry->text();
        const qsizetype mark = text.indexOf('&');
        if (mark >= 0 && mark + 1 < text.size()) used += text[mark + 1].toLower();
    }
    for (QAction* entry : entries) {
        if (entry->isSeparator()) continue;
        QString text = entry->text();
        if (text.contains('&')) continue;
        const qsizetype label_end = text.contains('\t') ? text.indexOf('\t') : text.size();
        for (qsizetype at = 0; at < label_end; ++at) {
            const QChar letter = text[at].toLower();
            if (!letter.isLetter() || used.contains(letter)) continue;
            used += letter;
            text.insert(at, '&');
            entry->setText(text);
            break;
        }
    }
}

// The 16 rows as the runner prints them, one line each.
void copy_screen_text()
{
    std::string text;
    for (const std::string& row : screen_text())
        text += row + "\n";
    QGuiApplication::clipboard()->setText(QString::fromUtf8(text.c_str()));
}

} // namespace

MainWindow::MainWindow()
{
    setObjectName("kestrelix");
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAcceptDrops(true);
}

// Only a drag the window can open is taken, so the cursor shows at once when a
// drop would be refused (several files, another kind).
void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (!droppable_file(event->mimeData()).empty()) event->acceptProposedAction();
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event)
{
    if (!droppable_file(event->mimeData()).empty()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    const std::string path = droppable_file(event->mimeData());
    if (path.empty()) return;
    event->acceptProposedAction();
    open_host_file(path, MESSAGE_COMMAND_LINE_MISSING_FILE);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // A recording that cannot be written back is lost only if the user says so.
    if (!host_state.exit_done && host_state.settings_loaded && !tape_allows_exit()) {
        event->ignore();
        return;
    }
    event->accept();
    run_exit_sequence();
}

void MainWindow::changeEvent(QEvent* event)
{
    // A Ctrl key released while another window had the focus was never seen.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow()) {
        ctrl_keys_reset();
        release_warp_key();
    }
    QMainWindow::changeEvent(event);
}

bool start_up(const std::string& menu_name)
{
    host_state_reset();
    config_file_reset_state();
    quit_signals_settings_loaded(false);
    ctrl_keys_reset();
    load_resources();
    install_box_title_fitting();
    QApplication::setWindowIcon(QIcon(":/kestrelixicon.png"));

    auto* window = new MainWindow;
    host_state.main_window = window;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        host_state.screen_width = screen->geometry().width();
        host_state.screen_height = screen->geometry().height();
    }
    if (!attach_menu(window, menu_name)) {
        // Nothing is loaded yet: closing must write neither the configuration
        // (it would replace the user's with the defaults) nor the tape.
        host_state.exit_done = true;
        fatal_error(MESSAGE_WINDOW_CREATION_FAILED);
        return false;
    }
    create_status_bar(window);
    attach_state_shortcuts(window);
    if (QAction* copy = main_window_action(COMMAND_COPY_SCREEN))
        copy->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    if (QAction* toggle = main_window_action(COMMAND_WARP))
        toggle->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_W));

    host_state.version_text = make_version_text(KX_BUILD_DATE);
    host_hooks.refresh_display = display_refresh;
    host_hooks.update_status_bar = main_window_update_status_bar;
    host_hooks.post_warning = queue_warning;
    host_hooks.set_paused = main_window_set_paused;
    host_hooks.is_paused = main_window_is_paused;
    host_hooks.choose_file = run_file_chooser;
    host_hooks.tape_mounted = recent_tapes_add;
    host_hooks.printer_failed = show_printer_failure;
    install_tape_window_hooks();

    load_settings();
    warp_reset_state();
    load_view_settings();
    host_state.settings_loaded = true;
    quit_signals_settings_loaded(true);
    set_menu_texts();
    update_view_checks();
    // A "kestrelix-firmware.bin" of the right size beside the program replaces
    // the built-in images, as emulators of old machines usually allow.
    firmware_load_from_program_dir();
    if (!init_display()) return false;
    attach_key_input(host_state.display);
    // Sized once before it shows (no flash at another size), and again once shown,
    // when the window manager's frame is known.
    resize_to_zoom();
    window->show();
    resize_to_zoom();

    auto* timer = new QTimer(window);
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer, &QTimer::timeout, window, timer_tick);
    timer->start(PIECE_TIMER_MILLISECONDS);
    window->timer = timer;

    hard_reset();
    return true;
}

void run_exit_sequence()
{
    if (host_state.exit_done) return;
    host_state.exit_done = true;
    if (host_state.main_window != nullptr) {
        auto* window = static_cast<MainWindow*>(host_state.main_window);
        if (window->timer != nullptr) window->timer->stop();
    }
    std::string unsaved; // why the configuration could not be written
    if (host_state.settings_loaded) {
        if (const std::error_code error = write_config())
            unsaved = fill_message(MESSAGE_CONFIG_NOT_WRITTEN, config_file_path(), error.message());
        tape_save();
    }
    release_display();
    // Said once, everything else done first, and the exit goes on: the next
    // start takes the older file. (A quit signal closes the box.)
    if (!unsaved.empty()) {
        std::fprintf(stderr, "kestrelix: %s\n", unsaved.c_str());
        warning_box(unsaved);
    }
    if (host_state.main_loop_running) QCoreApplication::exit(0);
}

void session_commit_data()
{
    if (!host_state.settings_loaded || host_state.exit_done) return;
    // The session is ending: no box, which could hold it up.
    if (const std::error_code error = write_config())
        std::fprintf(
            stderr, "kestrelix: %s\n",
            fill_message(MESSAGE_CONFIG_NOT_WRITTEN, config_file_path(), error.message()).c_str());
    tape_save();
}

void timer_tick()
{
    // While the debugger is open it alone runs the machine, at its speed, with
    // the keys typed here fed to it as usual.
    if (debugger_window_running()) {
        debugger_window_tick(tick_cycles());
    } else {
        machine_pace(debugger_window.open);
    }
    // An auto-warp ends with its text, a pause comes from an invalid opcode.
    show_pause_state();
}

void run_command(int command)
{
    switch (command) {
    case COMMAND_TAPE: open_tape_window(); break;
    case COMMAND_SCREENSHOT: save_screenshot_with_dialog(); break;
    case COMMAND_QUICK_SCREENSHOT: quick_screenshot(); break;
    case COMMAND_COPY_SCREEN: copy_screen_text(); break;
    case COMMAND_SIMULATE_KEYBOARD: open_typing_window(); break;
    case COMMAND_PASTE: type_clipboard(true); break;
    case COMMAND_PRINTER: open_printer_window(); break;
    case COMMAND_PAUSE: set_paused(1 - (host_state.paused ? 1 : 0)); break;
    case COMMAND_PROGRAM_RESET: program_reset(); break;
    case COMMAND_HARD_RESET:
        // The program in memory is thrown away: only once the user says so.
        if (ask_yes_no(MESSAGE_HARD_RESET_CAPTION, message_text(MESSAGE_CONFIRM_HARD_RESET)))
            hard_reset();
        break;
    case COMMAND_SAVE_STATE: save_state_with_dialog(); break;
    case COMMAND_LOAD_STATE: load_state_with_dialog(); break;
    case COMMAND_QUICK_SAVE: quick_save_state(1); break;
    case COMMAND_QUICK_LOAD: quick_load_state(1); break;
    case COMMAND_EXIT:
        if (host_state.main_window != nullptr)
            QMetaObject::invokeMethod(host_state.main_window, "close", Qt::QueuedConnection);
        break;
    case COMMAND_SETTINGS: open_settings_dialog(); break;
    case COMMAND_DEBUGGER: open_debugger_window(); break;
    case COMMAND_ABOUT: open_about_box(); break;
    case COMMAND_HELP:
        host_state.help_shows_keyboard = false;
        open_help_window();
        break;
    case COMMAND_KEYBOARD_HELP:
        host_state.help_shows_keyboard = true;
        open_help_window();
        break;
    case COMMAND_KEYBOARD_HOST_CHARACTERS:
        set_keyboard_mode(KEYBOARD_HOST_CHARACTERS);
        update_view_checks();
        break;
    case COMMAND_KEYBOARD_PROTEUS_POSITIONS:
        set_keyboard_mode(KEYBOARD_PROTEUS_POSITIONS);
        update_view_checks();
        break;
    case COMMAND_STRETCH_PICTURE:
        toggle_stretch_picture();
        update_view_checks();
        break;
    case COMMAND_FULL_SCREEN:
        set_full_screen(host_state.full_screen ? 0 : 1);
        update_view_checks();
        break;
    case COMMAND_WARP:
        toggle_warp();
        update_view_checks();
        break;
    case COMMAND_WARP_WHILE_TYPING:
        toggle_warp_while_typing();
        update_view_checks();
        break;
    case COMMAND_CLEAR_RECENT_TAPES: recent_tapes_clear(); break;
    default:
        if (is_recent_tape_command(command)) open_recent_tape(command - COMMAND_RECENT_TAPE_FIRST);
        break;
    }
}

void main_window_set_paused(int state)
{
    if (debugger_window.open) return;
    if (QAction* pause = menu_action(COMMAND_PAUSE, false)) pause->setChecked(state == 1);
    host_state.paused = state == 1;
    show_pause_state();
}

int main_window_is_paused()
{
    return host_state.paused ? 1 : 0;
}

namespace {
QDeadlineTimer status_note_end; // when host_state.status_note goes
} // namespace

void show_status_note(const QString& text, int milliseconds)
{
    host_state.status_note = text.toStdString();
    status_note_end = QDeadlineTimer(milliseconds);
    show_pause_state();
    // Gone by itself even when nothing else asks for the bar; a coarse timer could
    // come before the deadline and leave the message up.
    if (host_state.main_window != nullptr)
        QTimer::singleShot(milliseconds + 10, Qt::PreciseTimer, host_state.main_window,
                           show_pause_state);
}

void show_pause_state()
{
    if (host_state.full_screen || host_state.status_parts[3] == nullptr) return;
    // The pause first: a paused machine does not run, warp or not.
    // Then printer output being lost, until a line is printed whole again; the
    // part's tip (and the printer window) say which file and why.
    const char* text = host_state.paused    ? message_text(MESSAGE_STATUS_PAUSED)
                       : warp_wanted()      ? message_text(MESSAGE_STATUS_WARP)
                       : printer_file.fault ? message_text(MESSAGE_STATUS_PRINTER_LOST)
                                            : "";
    // A short message of its own (a quick save's) first, while it lasts.
    if (!host_state.status_note.empty() && status_note_end.hasExpired())
        host_state.status_note.clear();
    const QString shown = host_state.status_note.empty()
                              ? QString::fromUtf8(text)
                              : QString::fromStdString(host_state.status_note);
    // Every tick asks: the label is touched only when its text changes.
    if (host_state.status_parts[3]->text() != shown) host_state.status_parts[3]->setText(shown);
    const QString tip =
        printer_file.fault ? QString::fromStdString(printer_lost_text()) : QString();
    if (host_state.status_parts[3]->toolTip() != tip) host_state.status_parts[3]->setToolTip(tip);
}

void main_window_update_status_bar()
{
    if (host_state.full_screen || host_state.status_parts[0] == nullptr) return;
    show_pause_state();
    host_state.status_parts[0]->setText("Proteus III B");
    if (tape.file_name.empty()) {
        host_state.status_parts[1]->clear();
        host_state.status_parts[2]->clear();
        host_state.status_parts[2]->setToolTip(QString());
        host_state.tape_note_row = 0;
        return;
    }
    // The length rounded up: a tape under 512 bytes is not "0000" long.
    char counter[32];
    std::snprintf(counter, sizeof counter, "%04d/%04d", tape.position >> 9,
                  static_cast<int>((static_cast<long long>(tape.length) + 511) / 512));
    host_state.status_parts[1]->setText(counter);
    std::string name = (tape.write_protected ? "(R) " : "(W) ") + tape.file_name;
    if (tape.rereads != host_state.tape_rereads_seen) {
        // Another program changed the file and the drive read it again: say so.
        host_state.tape_rereads_seen = tape.rereads;
        host_state.tape_note_row = MESSAGE_TAPE_READ_AGAIN;
        host_state.tape_note_path = tape_path();
        host_state.tape_note_protected_only = false;
    }
    // The note rarely fits the part beside the name, so the tip, which shows the
    // full path, reads it whole too.
    std::string tip = tape_path();
    if ((tape.write_protected || !host_state.tape_note_protected_only) &&
        host_state.tape_note_row != 0 && host_state.tape_note_path == tape_path()) {
        const std::string note = fill_message(host_state.tape_note_row, tape.file_name);
        name += "  " + note;
        tip += "\n" + note;
    }
    const QString shown = QString::fromUtf8(name.c_str());
    if (host_state.status_parts[2]->text() != shown) host_state.status_parts[2]->setText(shown);
    const QString full_tip = QString::fromUtf8(tip.c_str());
    if (host_state.status_parts[2]->toolTip() != full_tip)
        host_state.status_parts[2]->setToolTip(full_tip);
}

void set_menu_texts()
{
    apply_qt_language(settings.language);
    if (host_state.main_window != nullptr) {
        char title[256];
        std::snprintf(title, sizeof title, message_text(MESSAGE_WINDOW_TITLE),
                      host_state.version_text.c_str());
        host_state.main_window->setWindowTitle(QString::fromUtf8(title));
    }
    for (const MenuRow& entry : MENU_ROWS)
        set_menu_item_text(entry.item, entry.by_position, message_text(entry.row));
    set_menu_item_text(COMMAND_QUICK_SAVE, false,
                       fill_message(MESSAGE_MENU_QUICK_SAVE, "1").c_str());
    set_menu_item_text(COMMAND_QUICK_LOAD, false,
                       fill_message(MESSAGE_MENU_QUICK_LOAD, "1").c_str());
    set_recent_tapes_menu_title();
    update_recent_tapes_menu();
    if (host_state.menu != nullptr) {
        give_mnemonics(host_state.menu->actions());
        for (QAction* entry : host_state.menu->actions())
            if (entry->menu() != nullptr) give_mnemonics(entry->menu()->actions());
    }
    if (host_state.menu != nullptr) host_state.menu->update();
    show_pause_state();
    printer_window_set_texts();
    tape_window_set_texts();
}

QString shown_menu_text(const QString& text)
{
    // The message table lines the shortcut names up with a run of spaces, which a
    // proportional menu font does not keep: the name goes to Qt's shortcut column.
    static const QRegularExpression SPACES("\\s{2,}");
    const QRegularExpressionMatch run = SPACES.match(text.trimmed());
    if (!run.hasMatch()) return text;
    const QString trimmed = text.trimmed();
    return trimmed.left(run.capturedStart()) + "\t" + trimmed.mid(run.capturedEnd());
}

void set_menu_item_text(int item, bool by_position, const char* text)
{
    QAction* action = menu_action(item, by_position);
    if (action == nullptr) return;
    const QString full = QString::fromUtf8(text);
    action->setProperty(MENU_TEXT_PROPERTY, full);
    action->setText(shown_menu_text(full));
}

QString menu_item_text(int item, bool by_position)
{
    QAction* action = menu_action(item, by_position);
    if (action == nullptr) return QString();
    const QVariant full = action->property(MENU_TEXT_PROPERTY);
    return full.isValid() ? full.toString() : action->text();
}

QString menu_item_shown_text(int item, bool by_position)
{
    QAction* action = menu_action(item, by_position);
    return action == nullptr ? QString() : action->text();
}

bool menu_item_checked(int command)
{
    QAction* action = menu_action(command, false);
    return action != nullptr && action->isChecked();
}

void menu_item_enable(int command, bool enabled)
{
    if (QAction* action = menu_action(command, false)) action->setEnabled(enabled);
}

QAction* main_window_action(int command)
{
    return menu_action(command, false);
}
