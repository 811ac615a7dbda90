#include "host/qt/message_boxes.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMainWindow>
#include <QMessageBox>
#include <QMetaObject>
#include <QSpacerItem>
#include <cerrno>
#include <cstdio>

#include "cpu/cpu.h"
#include "debugger/peek.h"
#include "host/host_hooks.h"
#include "host/message_table.h"
#include "host/qt/host_state.h"

namespace {

// No owner, on top of every window, as the machine's reports must not hide.
int run_box(QMessageBox::Icon icon, int caption_row, const std::string& text,
            QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, QString::fromUtf8(message_text(caption_row)),
                    QString::fromUtf8(text.c_str()), buttons);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    // Keeps Qt from reading a path or message containing '<' as markup.
    box.setTextFormat(Qt::PlainText);
    return box.exec();
}

} // namespace

void queue_warning(int row)
{
    QObject* target = host_state.main_window;
    if (target == nullptr) return;
    QMetaObject::invokeMethod(
        target, [row] { show_warning(row); }, Qt::QueuedConnection);
}

std::string warning_text(int row)
{
    std::string text = message_text(row);
    if (row == MESSAGE_INVALID_OPCODE) {
        // The program counter has already passed the invalid code.
        const int address = (cpu.pc - 1) & 0xFFFF;
        char where[40];
        std::snprintf(where, sizeof where, "\nCode=%02x\nPC=%04x", peek_byte(address), address);
        text += where;
    }
    text += "\n\n";
    // The protection is the one thing a reset or the options never change: the
    // box says where it is.
    text += message_text(row == MESSAGE_TAPE_PROTECTED ? MESSAGE_TAPE_PROTECTED_ADVICE
                                                       : MESSAGE_WARNING_ADVICE);
    return text;
}

void show_warning(int row)
{
    // exec() runs a nested event loop, so another queued warning can arrive here while the box is
    // open.
    if (host_state.warning_open) return;
    host_state.warning_open = true;
    run_box(QMessageBox::Warning, MESSAGE_WARNING_CAPTION, warning_text(row), QMessageBox::Ok);
    update_status_bar();
    host_state.warning_open = false;
}

std::string fatal_error_text(int row, int error_number)
{
    char number[32];
    std::snprintf(number, sizeof number, "\nError #%i", error_number);
    return std::string(message_text(row)) + number;
}

void fatal_error(int row)
{
    // Saved first, since building the box may overwrite errno.
    const int error_number = errno;
    run_box(QMessageBox::Critical, MESSAGE_FATAL_CAPTION, fatal_error_text(row, error_number),
            QMessageBox::Ok);
    if (host_state.main_window != nullptr)
        QMetaObject::invokeMethod(host_state.main_window, "close", Qt::QueuedConnection);
}

bool ask_yes_no(int caption_row, const std::string& text)
{
    QMessageBox box(QMessageBox::Question, QString::fromUtf8(message_text(caption_row)),
                    QString::fromUtf8(text.c_str()), QMessageBox::Yes | QMessageBox::No);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::No);
    const bool yes = box.exec() == QMessageBox::Yes;
    // Without a window manager nobody gives the keyboard back.
    if (host_state.main_window != nullptr && !host_state.full_screen)
        host_state.main_window->activateWindow();
    return yes;
}

namespace {

// A message box is as wide as its text: a short text under a long caption lets
// the window manager cut the caption ("New scre...hot saved"). A spacer as wide
// as the caption (and the title bar's buttons) widens the box before it shows.
class BoxTitleFitting : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto* box = qobject_cast<QMessageBox*>(watched)) fit_box_to_title(*box);
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

int box_title_width(const QString& title)
{
    QFont font = QApplication::font();
    font.setBold(true); // title bars usually are
    // The title bar's own buttons and margins.
    constexpr int TITLE_BAR_EXTRA = 140;
    return QFontMetrics(font).horizontalAdvance(title.trimmed()) + TITLE_BAR_EXTRA;
}

void fit_box_to_title(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr || box.property("kx_title_fitted").toBool()) return;
    box.setProperty("kx_title_fitted", true);
    grid->addItem(new QSpacerItem(box_title_width(box.windowTitle()), 0, QSizePolicy::Minimum,
                                  QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

void install_box_title_fitting()
{
    static bool installed = false;
    if (installed || QCoreApplication::instance() == nullptr) return;
    installed = true;
    QCoreApplication::instance()->installEventFilter(
        new BoxTitleFitting(QCoreApplication::instance()));
}

int confirm(int row)
{
    return confirm_text(message_text(row));
}

int confirm_text(const std::string& text, int caption_row)
{
    const int was_paused = is_paused();
    set_paused(1);
    const int answer =
        run_box(QMessageBox::Warning, caption_row, text, QMessageBox::Ok | QMessageBox::Cancel);
    set_paused(was_paused);
    return answer == QMessageBox::Ok ? BOX_OK : BOX_CANCEL;
}

void warning_box(const std::string& text)
{
    run_box(QMessageBox::Warning, MESSAGE_WARNING_CAPTION, text, QMessageBox::Ok);
}
