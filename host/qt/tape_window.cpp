#include "host/qt/tape_window.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "host/host_hooks.h"
#include "host/message_table.h"
#include "host/qt/dialog_layer.h"
#include "host/qt/host_state.h"
#include "machine/tape.h"
#include "machine/tape_catalogue.h"
#include "machine/tape_records.h"
#include "settings/qt/extra_settings.h"

namespace {

KxDialog* window = nullptr;
// Where each catalogue line's marker lies, as the list was built.
std::vector<int> catalogue_markers;

// The catalogue's columns after the counter and the name: the kind, the length.
constexpr int CATALOGUE_TAB_UNITS = 48;
const char POSITION_KEY[] = "tape_window/position";
const char NATURAL_WIDTH[] = "kx_natural_width"; // the template's width, before a long title

// What each record is, as kestrelix-tape list names it: each BASIC by its own
// name, as each refuses the other's programs.
const char* record_kind(int type)
{
    switch (type) {
    case TAPE_RECORD_BASIC: return "BASIC 14K";
    case TAPE_RECORD_BASIC_8K: return "BASIC 8K";
    case TAPE_RECORD_MEMORY: return message_text(MESSAGE_TAPE_KIND_MEMORY);
    default: return "?";
    }
}

// The controls that act on a tape, disabled while the drive is empty.
constexpr int TAPE_CONTROLS[] = {TAPE_WIND_START, TAPE_WIND_BACK, TAPE_WIND_FORWARD,
                                 TAPE_WIND_END,   TAPE_UNLOAD,    TAPE_PROTECTION};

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
    const bool mounted = tape.loaded && !tape.file_name.empty();
    list_add(*window, TAPE_FILE_NAME,
             mounted ? tape.file_name.c_str() : message_text(MESSAGE_TAPE_NO_TAPE));
    for (const int id : TAPE_CONTROLS)
        enable_control(*window, id, mounted);
    refresh_protection();
    refresh_counter();
    catalogue_markers.clear();
    const std::vector<CatalogueLine> lines = tape_catalogue(tape.data.data(), tape.length);
    if (lines.empty()) return;
    // The kind and length of each record, as the tool lists them; a marker inside
    // another record's data has neither.
    const std::vector<TapeRecord> records =
        tape_records(tape.data.data(), static_cast<size_t>(tape.length), TAPE_RECORDS_EVERY_MARKER);
    for (const CatalogueLine& line : lines) {
        std::string text = line.text;
        for (const TapeRecord& record : records) {
            if (static_cast<int>(record.offset) != line.marker) continue;
            if (record.type != 0)
                text += std::string("\t") + record_kind(record.type) + "\t" +
                        std::to_string(record.length);
            break;
        }
        list_add(*window, TAPE_CATALOGUE, text.c_str());
        catalogue_markers.push_back(line.marker);
    }
}

// The window's texts in the current language. The window is made wide enough
// for its title, which the frame would otherwise cut ("KESTRELIX -... de
// cassette"): a window manager's title is bold and larger than the dialog's
// font, beside the frame's buttons. The controls stay centred in the wider window.
void set_texts(KxDialog& dialog)
{
    const char* title = message_text(MESSAGE_TAPE_TITLE);
    set_dialog_title(dialog, title);
    set_control_text(dialog, TAPE_LOAD, message_text(MESSAGE_TAPE_LOAD));
    set_control_text(dialog, TAPE_UNLOAD, message_text(MESSAGE_TAPE_UNLOAD));
    if (!dialog.property(NATURAL_WIDTH).isValid())
        dialog.setProperty(NATURAL_WIDTH, dialog.width());
    const int natural = dialog.property(NATURAL_WIDTH).toInt();
    QFont font = QApplication::font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.15);
    const QFontMetrics metrics(font);
    const int wanted = std::max(natural, metrics.horizontalAdvance(QString::fromUtf8(title)) +
                                             7 * metrics.height());
    if (dialog.width() == wanted) return;
    const int shift = (wanted - natural) / 2 - (dialog.width() - natural) / 2;
    dialog.setFixedWidth(wanted);
    for (QWidget* control : dialog.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        control->move(control->pos() + QPoint(shift, 0));
}

void remember_position(KxDialog& dialog)
{
    set_extra_setting(POSITION_KEY, dialog.pos());
}

// Where the user left the window, when that place is on a screen still there.
void restore_position(KxDialog& dialog)
{
    const QVariant stored = extra_setting(POSITION_KEY);
    if (!stored.isValid()) return;
    const QPoint where = stored.toPoint();
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen->availableGeometry().contains(where + QPoint(20, 20))) {
            dialog.move(where);
            return;
        }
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
        window = &dialog;
        set_list_tab_stops(dialog, TAPE_CATALOGUE, CATALOGUE_TAB_UNITS);
        set_texts(dialog);
        // The file may have changed while the window was closed.
        tape_follow_file();
        refresh_counter();
        refresh_window();
        refresh_protection();
        return true;
    }
    if (message != DIALOG_COMMAND) return false;
    switch (id) {
    case DIALOG_OK:
    case DIALOG_CANCEL:
        remember_position(dialog);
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

// The recording under a new name the user gives; asked again while the name
// given does not take it (an existing file is never replaced this way). False
// when the user cancels.
bool save_recording_elsewhere()
{
    for (;;) {
        std::string chosen;
        if (choose_file(1, chosen) != 0) return false;
        if (tape_keep_recording_as(chosen) == 0) return true;
    }
}

// A write-back failed: the path and the reason, and the offer to keep the
// recording in another file.
void show_save_failed_offer(const std::string& path, const std::string& reason)
{
    QMessageBox box(
        QMessageBox::Warning, QString::fromUtf8(message_text(MESSAGE_WARNING_CAPTION)),
        QString::fromStdString(tape_save_failed_text(MESSAGE_TAPE_SAVE_FAILED, path, reason)),
        QMessageBox::Ok);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.setTextFormat(Qt::PlainText);
    QPushButton* save_as = box.addButton(QString::fromUtf8(message_text(MESSAGE_TAPE_SAVE_AS)),
                                         QMessageBox::ActionRole);
    box.exec();
    if (box.clickedButton() == save_as && tape.modified) save_recording_elsewhere();
}

// Another program changed the tape's file during a recording: no side is thrown
// away unasked. Reload drops the recording for the file; Save as keeps it in a
// new file (asked again until one takes it or the user chooses Reload).
void show_conflict(const std::string& path)
{
    while (tape.modified && tape.conflict) {
        QMessageBox box(
            QMessageBox::Warning, QString::fromUtf8(message_text(MESSAGE_WARNING_CAPTION)),
            QString::fromStdString(tape_save_failed_text(MESSAGE_TAPE_CONFLICT, path, "")),
            QMessageBox::NoButton);
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
        box.setTextFormat(Qt::PlainText);
        QPushButton* reload = box.addButton(QString::fromUtf8(message_text(MESSAGE_TAPE_RELOAD)),
                                            QMessageBox::DestructiveRole);
        QPushButton* save_as = box.addButton(QString::fromUtf8(message_text(MESSAGE_TAPE_SAVE_AS)),
                                             QMessageBox::AcceptRole);
        box.setDefaultButton(save_as);
        box.setEscapeButton(save_as);
        box.exec();
        if (box.clickedButton() == reload) {
            tape_reread();
            return;
        }
        if (save_recording_elsewhere()) return;
    }
}

// Reported from the event loop, as the drive's warnings are: the drive may be
// in the middle of a hard reset.
void queue_save_failed(const std::string& path, const std::string& reason)
{
    QObject* target = host_state.main_window;
    if (target == nullptr) return;
    QMetaObject::invokeMethod(
        target,
        [path, reason] {
            show_save_failed_offer(path, reason);
            update_status_bar();
        },
        Qt::QueuedConnection);
}

void queue_conflict(const std::string& path)
{
    QObject* target = host_state.main_window;
    if (target == nullptr) return;
    QMetaObject::invokeMethod(
        target,
        [path] {
            show_conflict(path);
            update_status_bar();
        },
        Qt::QueuedConnection);
}

} // namespace

void open_tape_window()
{
    const bool was_open = window != nullptr;
    KxDialog* opened =
        open_modeless_dialog("kestrelixcassette", host_state.main_window, tape_procedure, window);
    if (opened != nullptr && !was_open) restore_position(*opened);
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
    host_hooks.tape_conflict = queue_conflict;
}

void tape_window_set_texts()
{
    if (window == nullptr) return;
    set_texts(*window);
    refresh_window();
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
