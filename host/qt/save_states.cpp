/*
 * Writes and reads save states on the user's orders and reports the outcome. The file-chooser and
 * quick-slot functions settle a path; save_state_to() and load_state_from() do the work and show
 * failures themselves, so their callers add no failure message. Both call tape_save() before
 * touching the state file. The dialog and quick loads also ask for confirmation while the debugger
 * is open and, after a successful load, tell it that the machine was replaced; calling
 * load_state_from() directly skips both steps.
 */
#include "host/qt/save_states.h"

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <cstring>
#include <filesystem>

#include "debugger/qt/debugger_window.h"
#include "host/host_hooks.h"
#include "host/message_table.h"
#include "host/qt/host_state.h"
#include "host/qt/main_window.h"
#include "host/qt/message_boxes.h"
#include "machine/tape.h"
#include "settings/qt/file_chooser.h"
#include "settings/state_file.h"

namespace {

void show_box(const std::string& text, bool failed)
{
    QMessageBox box(failed ? QMessageBox::Warning : QMessageBox::Information,
                    QString::fromUtf8(message_text(MESSAGE_WARNING_CAPTION)),
                    QString::fromUtf8(text.c_str()), QMessageBox::Ok, host_state.main_window);
    // Paths and error texts appear as written, even when they contain something that looks like
    // markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
    if (host_state.main_window != nullptr && !host_state.full_screen)
        host_state.main_window->activateWindow();
}

void show_status(const std::string& text)
{
    show_status_note(QString::fromUtf8(text.c_str()), host_state.status_note_milliseconds);
}

} // namespace

bool save_state_to(const std::string& path)
{
    // The state names the tape by its file and the hash of its bytes: a recording
    // goes on the file first, so that the two agree.
    tape_save();
    // An errno value, 0 on success, which strerror() turns into the reason shown.
    const int error_number = write_state_file(path);
    if (error_number == 0) return true;
    show_box(fill_message(MESSAGE_STATE_WRITE_FAILED, path, std::strerror(error_number)), true);
    return false;
}

bool load_state_from(const std::string& path)
{
    // The drive's image is replaced: a recording not yet on its file would be lost.
    if (tape_save() != 0) {
        tape_save_failed(tape_path(), tape.save_error);
        return false;
    }
    // The machine is paused while its state is read, then put back as it was whether or not the
    // load worked: one the user had paused stays paused.
    const int was_paused = is_paused();
    set_paused(1);
    const StateLoadResult result = read_state_file(path);
    set_paused(was_paused);
    if (result.status != STATE_LOADED) {
        show_box(state_refusal_text(result, path), true);
        return false;
    }
    // Reached only after a successful load: the display, the tape window and the status bar must
    // now follow the new state.
    refresh_display();
    refresh_tape_counter();
    refresh_tape_window();
    refresh_protection_box();
    host_state.tape_note_row = state_tape_note_row(result);
    host_state.tape_note_path = tape_path();
    host_state.tape_note_protected_only = true;
    update_status_bar();
    const std::string tape_text = state_tape_text(result);
    // A remark about the tape does not undo the load, so the result is still true.
    if (!tape_text.empty()) show_box(tape_text, true);
    return true;
}

void save_state_with_dialog()
{
    std::string path;
    if (choose_file(FILE_KIND_STATE_SAVE, path) != 0) return;
    save_state_to(path);
}

namespace {

// A state loaded while the debugger is open replaces the machine being
// debugged: F5, the debugger's Go, is easily pressed in the wrong window.
bool debugger_lets_load()
{
    // Without a debugger window there is nothing to disturb, so no question is asked.
    if (debugger_window.dialog == nullptr) return true;
    return confirm(MESSAGE_DEBUGGER_QUICK_LOAD_CONFIRM) == BOX_OK;
}

void load_state_under_debugger(const std::string& path)
{
    if (load_state_from(path)) debugger_window_machine_replaced();
}

} // namespace

void load_state_with_dialog()
{
    std::string path;
    if (choose_file(FILE_KIND_STATE_LOAD, path) != 0) return;
    if (!debugger_lets_load()) return;
    load_state_under_debugger(path);
}

void quick_save_state(int slot)
{
    // Success gets a passing note in the status bar; a failure has already had its box.
    if (save_state_to(state_slot_path(slot)))
        show_status(fill_message(MESSAGE_STATE_SAVED, std::to_string(slot)));
}

void quick_load_state(int slot)
{
    const std::string path = state_slot_path(slot);
    std::error_code error;
    // Checked before the debugger's question, so nobody confirms a load that has nothing to read.
    // An empty slot is shown as information, not as a warning.
    if (!std::filesystem::exists(path, error)) {
        show_box(fill_message(MESSAGE_STATE_SLOT_EMPTY, std::to_string(slot)), false);
        return;
    }
    if (!debugger_lets_load()) return;
    load_state_under_debugger(path);
}

// Call this once per window: a second call would add further actions with the same keys, and Qt
// triggers neither of two actions whose shortcuts clash.
void attach_state_shortcuts(QMainWindow* window)
{
    for (int slot = 1; slot <= STATE_QUICK_SLOTS; ++slot) {
        // Slot 1 is F5 and each slot after it the next key, so slot 4 gives F5 + 3, which is F8.
        const QKeySequence save(Qt::SHIFT | Qt::Key(Qt::Key_F5 + slot - 1));
        const QKeySequence load(Qt::Key(Qt::Key_F5 + slot - 1));
        // Slot 1 borrows the menu's own actions, which then show the keys and keep their existing
        // connections. The other slots, or slot 1 without a menu action, get a new action.
        QAction* save_action = slot == 1 ? main_window_action(COMMAND_QUICK_SAVE) : nullptr;
        QAction* load_action = slot == 1 ? main_window_action(COMMAND_QUICK_LOAD) : nullptr;
        if (save_action == nullptr) {
            save_action = new QAction(window);
            // An action that is in no menu must be added to the window, or its shortcut would not
            // work.
            window->addAction(save_action);
            QObject::connect(save_action, &QAction::triggered, window,
                             [slot] { quick_save_state(slot); });
        }
        if (load_action == nullptr) {
            load_action = new QAction(window);
            window->addAction(load_action);
            QObject::connect(load_action, &QAction::triggered, window,
                             [slot] { quick_load_state(slot); });
        }
        save_action->setShortcut(save);
        load_action->setShortcut(load);
        // The keys act only while this window is the active one.
        save_action->setShortcutContext(Qt::WindowShortcut);
        load_action->setShortcutContext(Qt::WindowShortcut);
    }
}
