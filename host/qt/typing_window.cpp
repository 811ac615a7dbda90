/*
 * Feeds host text to the simulated keyboard, from the dialog or from calls made without it. A text
 * is loaded into key_simulation first, and start_typing then sets it running. The dialog also
 * keeps its path and its typing pace in key_simulation, so both outlast the window. While the
 * dialog is open the settings command is disabled, and closing it stops the typing and enables the
 * command again.
 */
#include "host/qt/typing_window.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMimeData>
#include <filesystem>
#include <string>

#include "host/host_hooks.h"
#include "host/message_table.h"
#include "host/qt/dialog_layer.h"
#include "host/qt/host_state.h"
#include "host/qt/main_window.h"
#include "host/qt/message_boxes.h"
#include "machine/file_read.h"
#include "machine/keysim.h"
#include "settings/state_file.h"

namespace {

KxDialog* window = nullptr;

enum : int {
    FILE_KIND_TEXT = 6,
};

void clipboard_error()
{
    // No icon: the clipboard is only empty or busy, nothing went wrong here.
    QMessageBox box(QMessageBox::NoIcon, QString::fromUtf8(message_text(MESSAGE_WARNING_CAPTION)),
                    QString::fromUtf8(message_text(MESSAGE_CLIPBOARD_ERROR)), QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

// Expects the text to be loaded already. Callers that may append test for SIM_IDLE before this
// call, because afterwards the state no longer tells whether a text was running.
void start_typing()
{
    keysim_use_firmware_addresses();
    key_simulation.state = SIM_TYPING;
}

void close_window(KxDialog& dialog)
{
    // Cleared before end_dialog, so typing_window() already reports null while the dialog is being
    // taken down.
    window = nullptr;
    keysim_stop();
    menu_item_enable(COMMAND_SETTINGS, true);
    end_dialog(dialog, DIALOG_CANCEL);
}

bool typing_procedure(KxDialog& dialog, DialogMessage message, int id, int)
{
    if (message == DIALOG_INIT) {
        window = &dialog;
        menu_item_enable(COMMAND_SETTINGS, false);
        set_dialog_title(dialog, message_text(MESSAGE_TYPING_TITLE));
        const struct {
            int id;
            MessageRow row;
        } texts[] = {
            {TYPING_GROUP, MESSAGE_TYPING_TEXT_FILE},
            {TYPING_BROWSE, MESSAGE_TYPING_BROWSE},
            {TYPING_HELP, MESSAGE_TYPING_HELP},
            {TYPING_EVERY_KEY, MESSAGE_TYPING_REFRESH_EVERY_KEY},
            {TYPING_EVERY_LINE, MESSAGE_TYPING_REFRESH_EVERY_LINE},
            {TYPING_QUIT, MESSAGE_TYPING_QUIT},
            {TYPING_FROM_CLIPBOARD, MESSAGE_TYPING_FROM_CLIPBOARD},
            {TYPING_FROM_FILE, MESSAGE_TYPING_FROM_FILE},
        };
        for (const auto& text : texts)
            set_control_text(dialog, text.id, message_text(text.row));
        set_control_text(dialog, TYPING_PATH, key_simulation.path.c_str());
        // The button and chars_per_step are set together so that they agree; each opening goes
        // back to the line pace, whatever was picked last time.
        check_radio_button(dialog, TYPING_EVERY_KEY, TYPING_EVERY_LINE, TYPING_EVERY_LINE);
        key_simulation.chars_per_step = SIM_CHARS_PER_LINE_STEP;
        return true;
    }
    if (message != DIALOG_COMMAND) return false;
    switch (id) {
    case TYPING_FROM_FILE: {
        // Stored before the checks, so even a rejected name is shown again when the window is next
        // opened.
        key_simulation.path = control_text(dialog, TYPING_PATH);
        // A name typed by hand may lead nowhere: say so rather than type nothing.
        std::error_code error;
        const std::filesystem::path typed(key_simulation.path);
        if (std::filesystem::is_directory(typed, error)) {
            warning_box(fill_message(MESSAGE_COMMAND_LINE_FOLDER, key_simulation.path));
            return true;
        }
        // With an error_code these tests return false instead of throwing, so a path that cannot
        // be examined ends here as a missing file, as does a FIFO or a device.
        if (!std::filesystem::is_regular_file(typed, error)) {
            warning_box(fill_message(MESSAGE_COMMAND_LINE_MISSING_FILE, key_simulation.path));
            return true;
        }
        load_text_file();
        start_typing();
        return true;
    }
    case TYPING_FROM_CLIPBOARD: type_clipboard(false); return true;
    case TYPING_BROWSE:
        if (choose_file(FILE_KIND_TEXT, key_simulation.path) == 0)
            set_control_text(dialog, TYPING_PATH, key_simulation.path.c_str());
        return true;
    case TYPING_EVERY_KEY: key_simulation.chars_per_step = 1; return true;
    case TYPING_EVERY_LINE: key_simulation.chars_per_step = SIM_CHARS_PER_LINE_STEP; return true;
    case TYPING_QUIT: close_window(dialog); return true; // also the close box
    default: return false;
    }
}

} // namespace

void open_typing_window()
{
    open_modeless_dialog("kestrelixkeybsimulation", host_state.main_window, typing_procedure,
                         window);
}

KxDialog* typing_window()
{
    return window;
}

void type_clipboard(bool append)
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard != nullptr ? clipboard->mimeData() : nullptr;
    if (data == nullptr) {
        clipboard_error();
        return;
    }
    // Text-free content, such as a picture, ends a running text when replacing but leaves it alone
    // when appending.
    if (!data->hasText()) {
        if (!append) keysim_stop();
        return;
    }
    const std::string text = data->text().toStdString();
    if (text.empty() && append) return;
    // Appending counts only while a text is being typed; from idle, the load replaces what the
    // last text left behind.
    load_host_text(text, append && key_simulation.state != SIM_IDLE);
    start_typing();
}

void type_text_file(const std::string& path)
{
    std::string bytes;
    // A failed read, or a file above SIM_MAX_TEXT_BYTES, returns before key_simulation is touched,
    // so a text being typed goes on undisturbed.
    if (read_regular_file(path, SIM_MAX_TEXT_BYTES, bytes) != FILE_READ_OK) return;
    const bool append = key_simulation.state != SIM_IDLE;
    if (append && bytes.empty()) return;
    load_host_text(bytes, append);
    start_typing();
}
