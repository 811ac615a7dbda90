#include "host/qt/printer_window.h"

#include <QDesktopServices>
#include <QDialog>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "host/message_table.h"
#include "host/qt/host_state.h"
#include "host/qt/main_window.h"
#include "host/qt/message_boxes.h"
#include "machine/platform.h"
#include "machine/printer.h"
#include "machine/printer_text.h"
#include "settings/state_file.h"

namespace fs = std::filesystem;

bool (*printer_open_url)(const QUrl& url) = [](const QUrl& url) {
    return QDesktopServices::openUrl(url);
};

namespace {

enum FileState {
    FILE_MISSING,
    FILE_EMPTY,
    FILE_SHOWN,
    FILE_UNREADABLE,
};

struct PrinterView {
    QPointer<QDialog> dialog;
    QPlainTextEdit* view = nullptr; // children of the dialog, valid while it is
    QLabel* status = nullptr;
    QPushButton* clear = nullptr;
    QPushButton* open = nullptr;
    QPushButton* close = nullptr;
    std::uintmax_t offset = 0; // bytes of the file already shown
    PrinterTextState decoder{};
    std::uintmax_t lines = 0; // line ends shown since the view was last emptied
    bool capped = false;      // lines at the top were left out
    FileState state = FILE_MISSING;
    std::string reason; // why the file cannot be read
};

PrinterView printer_view;

std::string system_reason(int error_number)
{
    return std::generic_category().message(error_number);
}

void show_status()
{
    PrinterView& w = printer_view;
    if (w.dialog == nullptr) return;
    const std::string path = printer_path();
    std::string text;
    switch (w.state) {
    case FILE_MISSING: text = fill_message(MESSAGE_PRINTER_NO_FILE, path); break;
    case FILE_EMPTY: text = fill_message(MESSAGE_PRINTER_EMPTY, path); break;
    case FILE_UNREADABLE: text = fill_message(MESSAGE_PRINTER_UNREADABLE, path, w.reason); break;
    case FILE_SHOWN:
        text = w.capped ? fill_message(MESSAGE_PRINTER_CAPPED, path,
                                       std::to_string(int(PRINTER_VIEW_LINES)))
                        : fill_message(MESSAGE_PRINTER_SHOWN, path);
        break;
    }
    // Output being lost comes first: it is what the user must act on.
    if (printer_file.fault != 0) text = printer_lost_text() + "\n" + text;
    const QString shown = QString::fromUtf8(text.c_str());
    if (w.status->text() != shown) w.status->setText(shown);
    // An empty view says the same in its middle, where the eye looks.
    const QString placeholder = w.state == FILE_SHOWN ? QString() : shown;
    if (w.view->placeholderText() != placeholder) w.view->setPlaceholderText(placeholder);
}

void empty_view()
{
    PrinterView& w = printer_view;
    if (!w.view->document()->isEmpty()) w.view->clear();
    w.offset = 0;
    w.decoder = PrinterTextState{};
    w.lines = 0;
    w.capped = false;
}

// Only the last PRINTER_VIEW_LINES lines of a piece are worth putting in the view.
void keep_last_lines(std::string& text, std::uintmax_t& line_ends)
{
    line_ends = 0;
    for (const char c : text)
        line_ends += c == '\n';
    if (line_ends <= PRINTER_VIEW_LINES) return;
    std::uintmax_t to_drop = line_ends - PRINTER_VIEW_LINES;
    size_t at = 0;
    while (to_drop > 0) {
        at = text.find('\n', at) + 1;
        --to_drop;
    }
    text.erase(0, at);
    printer_view.capped = true;
}

void append_to_view(const std::string& text)
{
    PrinterView& w = printer_view;
    QScrollBar* bar = w.view->verticalScrollBar();
    // Where the user scrolled up to read, the view stays.
    const bool follow = bar->value() >= bar->maximum();
    QTextCursor cursor(w.view->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QString::fromUtf8(text.data(), qsizetype(text.size())));
    if (follow) bar->setValue(bar->maximum());
}

// Reads the file from `start` to `size`. A tail (the end of a file too long to
// read whole) leaves out the line that `start` cuts in two.
bool read_piece(const fs::path& path, std::uintmax_t start, std::uintmax_t size, bool tail,
                std::string& text)
{
    PrinterView& w = printer_view;
    // The byte before a tail says whether a line starts with it.
    const std::uintmax_t from = tail ? start - 1 : start;
    // Checked on the file opened: a FIFO put in its place since the last look
    // must not block the window.
    PlatformOpenStatus opened;
    errno = 0;
    std::FILE* in = platform_open_regular_file(platform_path_text(path), SIZE_MAX, opened);
    if (in == nullptr) {
        w.reason = opened == PLATFORM_OPEN_NOT_REGULAR ? message_text(MESSAGE_NOT_REGULAR_FILE)
                                                       : system_reason(errno != 0 ? errno : EACCES);
        return false;
    }
    std::string bytes(size_t(size - from), '\0');
    size_t got = 0;
    if (std::fseek(in, long(from), SEEK_SET) == 0)
        got = std::fread(bytes.data(), 1, bytes.size(), in);
    std::fclose(in);
    bytes.resize(got);
    w.offset = from + bytes.size();
    if (!tail || bytes.empty()) {
        text = printer_text(bytes, w.decoder);
        return true;
    }
    const bool line_starts = bytes[0] == '\r' || bytes[0] == '\n';
    w.decoder.after_cr = bytes[0] == '\r';
    text = printer_text(bytes.substr(1), w.decoder);
    if (!line_starts) {
        const size_t end = text.find('\n');
        if (end != std::string::npos) text.erase(0, end + 1);
    }
    return true;
}

// The desktop's fixed font; when that is not one the font system reports as
// fixed (some monospace faces carry wider glyphs), the first face that is.
QFont fixed_pitch_font()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (QFontInfo(font).fixedPitch()) return font;
    for (const QString& family : QFontDatabase::families()) {
        if (!QFontDatabase::isFixedPitch(family)) continue;
        QFont candidate(family, font.pointSize());
        if (QFontInfo(candidate).fixedPitch()) return candidate;
    }
    return font;
}

void close_window()
{
    if (printer_view.dialog != nullptr) printer_view.dialog->close();
}

QPushButton* add_button(QHBoxLayout* row, const char* name, void (*action)())
{
    auto* button = new QPushButton(row->parentWidget());
    button->setObjectName(name);
    button->setAutoDefault(false); // Enter must not empty the file
    QObject::connect(button, &QPushButton::clicked, button, action);
    row->addWidget(button);
    return button;
}

} // namespace

void printer_window_poll()
{
    PrinterView& w = printer_view;
    if (w.dialog == nullptr) return;
    printer_flush(); // a line still being printed shows as it comes
    const fs::path path = platform_path(printer_path());
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (status.type() == fs::file_type::not_found || !fs::exists(status) || error) {
        empty_view();
        w.state = status.type() == fs::file_type::not_found ? FILE_MISSING : FILE_UNREADABLE;
        w.reason = error.message();
        show_status();
        return;
    }
    std::uintmax_t size = 0;
    if (fs::is_regular_file(status)) size = fs::file_size(path, error);
    if (!fs::is_regular_file(status) || error) {
        empty_view();
        w.state = FILE_UNREADABLE;
        w.reason = error                      ? error.message()
                   : fs::is_directory(status) ? system_reason(EISDIR)
                                              : std::string(message_text(MESSAGE_NOT_REGULAR_FILE));
        show_status();
        return;
    }
    // Shorter than what is shown: emptied (or replaced) behind the window's back.
    if (size < w.offset) empty_view();
    if (size > w.offset) {
        std::uintmax_t start = w.offset;
        const bool tail = size - w.offset > PRINTER_TAIL_BYTES;
        if (tail) {
            empty_view();
            start = size - PRINTER_TAIL_BYTES;
            w.capped = true;
        }
        std::string text;
        if (!read_piece(path, start, size, tail, text)) {
            w.state = FILE_UNREADABLE;
            show_status();
            return;
        }
        std::uintmax_t line_ends = 0;
        keep_last_lines(text, line_ends);
        w.lines += line_ends;
        if (w.lines > PRINTER_VIEW_LINES) w.capped = true; // the view dropped its first lines
        append_to_view(text);
    }
    w.state = size == 0 ? FILE_EMPTY : FILE_SHOWN;
    show_status();
}

std::string printer_lost_text()
{
    return fill_message(MESSAGE_PRINTER_OUTPUT_LOST, printer_path(), printer_fault_reason());
}

void show_printer_failure()
{
    show_pause_state();
    show_status();
}

void printer_window_set_texts()
{
    PrinterView& w = printer_view;
    if (w.dialog == nullptr) return;
    w.dialog->setWindowTitle(QString::fromUtf8(message_text(MESSAGE_PRINTER_TITLE)));
    w.clear->setText(QString::fromUtf8(message_text(MESSAGE_PRINTER_CLEAR)));
    w.open->setText(QString::fromUtf8(message_text(MESSAGE_PRINTER_OPEN_IN_EDITOR)));
    w.close->setText(QString::fromUtf8(message_text(MESSAGE_PRINTER_CLOSE)));
    show_status();
}

void printer_window_clear()
{
    const std::string path = printer_path();
    std::error_code error;
    const fs::file_status status = fs::status(platform_path(path), error);
    // Nothing to lose: a missing file, or an empty one, is emptied without asking.
    const bool nothing_printed =
        status.type() == fs::file_type::not_found ||
        (fs::is_regular_file(status) && fs::file_size(platform_path(path), error) == 0);
    if (!nothing_printed && confirm_text(fill_message(MESSAGE_PRINTER_CONFIRM_CLEAR, path),
                                         MESSAGE_PRINTER_CLEAR_CAPTION) != BOX_OK)
        return;
    std::string reason;
    if (printer_clear(reason) != 0) {
        warning_box(fill_message(MESSAGE_PRINTER_CLEAR_FAILED, path, reason));
        return;
    }
    if (printer_view.dialog != nullptr) {
        empty_view();
        printer_window_poll();
    }
}

void printer_window_open_in_editor()
{
    const std::string path = printer_path();
    std::error_code error;
    if (fs::status(platform_path(path), error).type() == fs::file_type::not_found) {
        warning_box(fill_message(MESSAGE_PRINTER_OPEN_NO_FILE, path));
        return;
    }
    printer_flush();
    const QString local =
        QString::fromUtf8(platform_path_text(fs::absolute(platform_path(path), error)).c_str());
    if (!printer_open_url(QUrl::fromLocalFile(local)))
        warning_box(fill_message(MESSAGE_PRINTER_OPEN_FAILED, path));
}

void open_printer_window()
{
    PrinterView& w = printer_view;
    if (w.dialog != nullptr) {
        w.dialog->raise();
        w.dialog->activateWindow();
        return;
    }
    w = PrinterView{};
    auto* dialog = new QDialog(host_state.main_window);
    dialog->setObjectName("kestrelixprinter");
    dialog->setModal(false);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Escape ends the dialog without a close event: it goes all the same.
    QObject::connect(dialog, &QDialog::finished, dialog, &QObject::deleteLater);
    w.dialog = dialog;

    auto* layout = new QVBoxLayout(dialog);
    w.view = new QPlainTextEdit(dialog);
    w.view->setObjectName("printer_view");
    w.view->setReadOnly(true);
    w.view->setLineWrapMode(QPlainTextEdit::NoWrap);
    w.view->setMaximumBlockCount(PRINTER_VIEW_LINES + 1); // and the line being printed
    w.view->setFont(fixed_pitch_font());
    layout->addWidget(w.view, 1);
    w.status = new QLabel(dialog);
    w.status->setObjectName("printer_status");
    w.status->setTextFormat(Qt::PlainText);
    w.status->setWordWrap(true);
    layout->addWidget(w.status);
    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    w.clear = add_button(buttons, "printer_clear", printer_window_clear);
    w.open = add_button(buttons, "printer_open", printer_window_open_in_editor);
    buttons->addStretch(1);
    w.close = add_button(buttons, "printer_close", close_window);

    // Room for 80 columns and 24 lines, as a printer's page is read.
    const QFontMetrics metrics(w.view->font());
    dialog->resize(metrics.horizontalAdvance(QString(80, 'M')) + 60,
                   metrics.lineSpacing() * 24 + 90);

    auto* timer = new QTimer(dialog);
    QObject::connect(timer, &QTimer::timeout, dialog, printer_window_poll);
    timer->start(PRINTER_POLL_MILLISECONDS);

    printer_window_set_texts();
    printer_window_poll();
    dialog->show();
}

QDialog* printer_window()
{
    return printer_view.dialog;
}
