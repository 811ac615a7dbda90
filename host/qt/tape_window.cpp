/*
 * Runs the tape dialog and reports failed write-backs of the tape. The `window` pointer, set when
 * the dialog starts and cleared when it ends, tells the refresh functions whether there is
 * anything to update. These are also installed as host hooks, so changes made by the drive reach
 * the dialog. User commands act on the shared tape, and those handled end with a status bar
 * update. Failures met while running are queued for the event loop; at exit the question is asked
 * at once, because the answer decides whether to quit.
 */
#include "host/qt/tape_window.h"

#include <QMainWindow>
#include <QMessageBox>
#include <cstdio>
#include <vector>

#include "host/host_hooks.h"
#include "host/message_table.h"
#include "host/qt/dialog_layer.h"
#include "host/qt/host_state.h"
#include "machine/tape.h"
#include "machine/tape_catalogue.h"

namespace {

KxDialog* window = nullptr;
// Where each catalogue line's marker lies, as the list was built.
std::vector<int> catalogue_markers;

void refresh_counter()
{
    // Called as a hook whether the dialog is open or not, so a closed one must be accepted here.
    if (window == nullptr) return;
    char counter[16];
    // Padded to four digits, 37 showing as 0037. Even the longest int, 11 characters with its
    // sign, fits the buffer.
    std::snprintf(counter, sizeof counter, "%04d", tape_counter());
    list_clear(*window, TAPE_COUNTER);
    list_add(*window, TAPE_COUNTER, counter);
}

void refresh_protection()
{
    if (window != nullptr) check_control(*window, TAPE_PROTECTION, tape.write_protected);
}

void refresh_window()
{
    if (window == nullptr) return;
    list_clear(*window, TAPE_FILE_NAME);
    list_clear(*window, TAPE_CATALOGUE);
    list_add(*window, TAPE_FILE_NAME, tape.file_name.c_str());
    refresh_protection();
    refresh_counter();
    // Filled in step with the list, so that line i of the catalogue has its marker at index i.
    // wind_to_program relies on this.
    catalogue_markers.clear();
    for (const CatalogueLine& line : tape_catalogue(tape.data.data(), tape.length)) {
        list_add(*window, TAPE_CATALOGUE, line.text.c_str());
        catalogue_markers.push_back(line.marker);
    }
}

// A double click on a program winds the tape to the start of its leader.
void wind_to_program(int line)
{
    // A negative line means that none is selected.
    if (line < 0 || line >= static_cast<int>(catalogue_markers.size())) return;
    const int marker = catalogue_markers[line];
    // The markers date from the last rebuild; one at or past the present end of the tape is
    // ignored.
    if (marker >= tape.length) return;
    tape_seek(catalogue_program_start(tape.data.data(), tape.length, marker));
}

bool tape_procedure(KxDialog& dialog, DialogMessage message, int id, int notification)
{
    if (message == DIALOG_INIT) {
        // Set before the refreshes below, which do nothing while it is null.
        window = &dialog;
        set_dialog_title(dialog, message_text(MESSAGE_TAPE_TITLE));
        set_control_text(dialog, TAPE_LOAD, message_text(MESSAGE_TAPE_LOAD));
        set_control_text(dialog, TAPE_UNLOAD, message_text(MESSAGE_TAPE_UNLOAD));
        refresh_counter();
        refresh_window();
        refresh_protection();
        return true;
    }
    if (message != DIALOG_COMMAND) return false;
    switch (id) {
    case DIALOG_OK:
    case DIALOG_CANCEL:
        // Cleared before the dialog ends, so that no hook writes to a closing dialog.
        window = nullptr;
        end_dialog(dialog, id);
        return true;
    case TAPE_PROTECTION: tape.write_protected = control_checked(dialog, TAPE_PROTECTION); break;
    case TAPE_WIND_START: tape_seek(0); break;
    case TAPE_WIND_END: tape_seek(tape.length); break;
    case TAPE_WIND_BACK: tape_seek(tape.position - TAPE_BLOCK_BYTES); break;
    case TAPE_WIND_FORWARD: tape_seek(tape.position + TAPE_BLOCK_BYTES); break;
    case TAPE_LOAD: tape_load(1); break;
    case TAPE_UNLOAD: tape_unload(); break;
    case TAPE_CATALOGUE:
        // A single click only selects a line: it is left unhandled and the tape does not move.
        if (notification != NOTIFY_DOUBLE_CLICK) return false;
        wind_to_program(list_current(dialog, TAPE_CATALOGUE));
        break;
    default: return false;
    }
    update_status_bar();
    return true;
}

int show_save_failed(int row, const std::string& path, const std::string& reason,
                     QMessageBox::StandardButtons buttons)
{
    QMessageBox box(QMessageBox::Warning, QString::fromUtf8(message_text(MESSAGE_WARNING_CAPTION)),
                    QString::fromStdString(tape_save_failed_text(row, path, reason)), buttons);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.setTextFormat(Qt::PlainText);
    // Where Cancel is offered it is the default, so pressing Enter by reflex does not quit and
    // lose the recording.
    if (buttons & QMessageBox::Cancel) box.setDefaultButton(QMessageBox::Cancel);
    return box.exec();
}

// Reported from the event loop, as the drive's warnings are: the drive may be
// in the middle of a hard reset.
void queue_save_failed(const std::string& path, const std::string& reason)
{
    QObject* target = host_state.main_window;
    if (target == nullptr) return;
    // The strings are copied into the call, because the caller's own may be gone when it runs.
    // Without a main window there is nothing to queue on, and the report is dropped.
    QMetaObject::invokeMethod(
        target,
        [path, reason] {
            show_save_failed(MESSAGE_TAPE_SAVE_FAILED, path, reason, QMessageBox::Ok);
            update_status_bar();
        },
        Qt::QueuedConnection);
}

} // namespace

void open_tape_window()
{
    open_modeless_dialog("kestrelixcassette", host_state.main_window, tape_procedure, window);
}

KxDialog* tape_window()
{
    return window;
}

void install_tape_window_hooks()
{
    host_hooks.refresh_tape_counter = refresh_counter;
    host_hooks.refresh_tape_window = refresh_window;
    host_hooks.refresh_protection_box = refresh_protection;
    host_hooks.tape_save_failed = queue_save_failed;
}

// Each part replaces the first %s still left: "%s: %s" with t.k7 and "disk full" becomes "t.k7:
// %s", then "t.k7: disk full". A text with fewer places leaves the remaining parts out.
std::string tape_save_failed_text(int row, const std::string& path, const std::string& reason)
{
    std::string text = message_text(row);
    // The path first, then the reason, whatever their length.
    for (const std::string* part : {&path, &reason}) {
        const size_t at = text.find("%s");
        if (at == std::string::npos) break;
        text.replace(at, 2, *part);
    }
    return text;
}

bool tape_allows_exit()
{
    // Nothing is asked when the write-back succeeds. Closing the box without a choice counts as
    // Cancel, so the program stays.
    if (tape_save() == 0) return true;
    return show_save_failed(MESSAGE_TAPE_SAVE_FAILED_QUIT, tape_path(), tape.save_error,
                            QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}
