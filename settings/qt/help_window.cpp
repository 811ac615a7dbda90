#include "settings/qt/help_window.h"

#include <QFont>
#include <QFontDatabase>
#include <QListWidget>
#include <QMainWindow>
#include <QWidget>

#include "host/message_table.h"
#include "host/qt/host_state.h"
#include "settings/help_text.h"
#include "settings/settings.h"

KxDialog* help_window = nullptr;

namespace {

// The keyboard's tables need a fixed pitch: "Lucida Console" where the system
// has it, its fixed font otherwise. The general help reads better in the
// dialogs' own sans-serif face, a little larger.
QFont help_font(bool keyboard)
{
    QFont font;
    if (!keyboard) {
        font = QFont("MS Sans Serif");
        font.setStyleHint(QFont::SansSerif);
    } else if (QFontDatabase::families().contains("Lucida Console")) {
        font = QFont("Lucida Console");
    } else {
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    }
    font.setPixelSize(keyboard ? 14 : 18);
    return font;
}

} // namespace

namespace {

// The page the menu asked for, in the current language; the open window changes
// page when the other one is asked for.
void show_help_page(KxDialog& dialog)
{
    set_dialog_title(dialog, message_text(MESSAGE_HELP_TITLE));
    const bool keyboard = host_state.help_shows_keyboard;
    set_control_font(dialog, HELP_LIST, help_font(keyboard));
    // Lines wider than the window are cut at its edge, as the rules are, not
    // shortened with an ellipsis; the window can be made wider.
    if (auto* list = qobject_cast<QListWidget*>(dialog_control(dialog, HELP_LIST))) {
        list->setTextElideMode(Qt::ElideNone);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    const std::string text =
        keyboard
            ? keyboard_help_text(settings.language)
            : std::string(message_text(MESSAGE_HELP_GENERAL)) + message_text(MESSAGE_HELP_EXTRAS) +
                  message_text(MESSAGE_HELP_FILES) + message_text(MESSAGE_HELP_WARP);
    list_clear(dialog, HELP_LIST);
    for (const std::string& entry : help_entries(text))
        list_add(dialog, HELP_LIST, entry.c_str());
    if (auto* list = qobject_cast<QListWidget*>(dialog_control(dialog, HELP_LIST)))
        list->scrollToTop();
}

} // namespace

bool help_dialog_proc(KxDialog& dialog, DialogMessage message, int id, int)
{
    switch (message) {
    case DIALOG_INIT: show_help_page(dialog); return true;
    case DIALOG_SIZE:
        if (QWidget* list = dialog_control(dialog, HELP_LIST)) list->setGeometry(dialog.rect());
        return true;
    case DIALOG_COMMAND:
        if (id != DIALOG_CANCEL) return false;
        end_dialog(dialog, DIALOG_CANCEL);
        return true;
    default: return false;
    }
}

void open_help_window()
{
    if (help_window != nullptr) {
        show_help_page(*help_window);
        help_window->raise();
        help_window->activateWindow();
        return;
    }
    open_modeless_dialog("kestrelixhelp", host_state.main_window, help_dialog_proc, help_window);
}
