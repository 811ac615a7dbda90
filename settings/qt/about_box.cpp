/*
 * Fills and runs a modal box whose texts are looked up each time it opens. The dialog layer calls
 * the procedure here; its init message places the box, then writes the title and controls from the
 * message table, with the version and system name put into their rows. OK and Cancel both end it.
 */
#include "settings/qt/about_box.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QString>

#include "host/message_table.h"
#include "host/qt/host_state.h"

namespace {

// A row with one %s, filled.
std::string formatted(MessageRow row, const std::string& value)
{
    // The value goes in as plain text, so a percent sign inside it is not read as a format.
    return QString::fromUtf8(message_text(row))
        .replace("%s", QString::fromStdString(value))
        .toStdString();
}

} // namespace

void centre_about_box(QWidget& box)
{
    // On a first start the main window is not shown yet: the screen's middle,
    // not the corner a window without a place would get.
    const QWidget* owner = host_state.main_window;
    QRect area;
    if (owner != nullptr && owner->isVisible())
        area = owner->frameGeometry();
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    // Without a screen there is no middle to aim for, and the box stays where it is.
    if (area.isEmpty()) return;
    // A 400 x 300 box goes 200 left of the centre and 150 above it.
    box.move(area.center() - QPoint(box.width() / 2, box.height() / 2));
}

const char* host_system_name()
{
#if defined(_WIN32)
    return "Windows";
#elif defined(__APPLE__)
    return "macOS";
#elif defined(__linux__)
    return "Linux";
#else
    return "Unix";
#endif
}

bool about_dialog_proc(KxDialog& dialog, DialogMessage message, int id, int)
{
    if (message == DIALOG_INIT) {
        centre_about_box(dialog);
        set_dialog_title(dialog, message_text(MESSAGE_ABOUT_TITLE));
        set_control_text(dialog, ABOUT_VERSION_GROUP,
                         formatted(MESSAGE_ABOUT_VERSION, host_state.version_text).c_str());
        set_control_text(dialog, ABOUT_SUMMARY,
                         formatted(MESSAGE_ABOUT_SUMMARY, host_system_name()).c_str());
        set_control_text(dialog, ABOUT_AUTHOR, message_text(MESSAGE_ABOUT_AUTHOR));
        set_control_text(dialog, ABOUT_LICENSE_GROUP, message_text(MESSAGE_ABOUT_LICENSE_TITLE));
        set_control_text(dialog, ABOUT_LICENSE, message_text(MESSAGE_ABOUT_LICENSE));
        return true;
    }
    if (message == DIALOG_COMMAND && (id == DIALOG_OK || id == DIALOG_CANCEL)) {
        end_dialog(dialog, id);
        return true;
    }
    return false;
}

void open_about_box()
{
    run_modal_dialog("kestrelixabout", host_state.main_window, about_dialog_proc);
}
