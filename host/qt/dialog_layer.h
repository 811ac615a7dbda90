// The dialog layer: builds a dialog from its template, addresses its controls by
// id, and delivers its events to one procedure, so that each dialog's code reads
// like a list of "on this control, do that". Modal dialogs run a nested event loop
// (the machine's timer keeps ticking); modeless ones are single-instance.
//
//   bool about_procedure(KxDialog& dialog, DialogMessage message, int id, int)
//   {
//       if (message == DIALOG_INIT) {
//           set_dialog_title(dialog, message_text(MESSAGE_ABOUT_TITLE));
//           set_control_text(dialog, 702, message_text(MESSAGE_ABOUT_SUMMARY));
//           return true;
//       }
//       if (message == DIALOG_COMMAND && (id == DIALOG_OK || id == DIALOG_CANCEL)) {
//           end_dialog(dialog, id);
//           return true;
//       }
//       return false;
//   }
//   run_modal_dialog("kestrelixabout", host_state.main_window, about_procedure);
#pragma once

#include <QDialog>
#include <functional>
#include <map>
#include <string>
#include <vector>

class QFont;
class QTimer;

enum DialogMessage : int {
    DIALOG_INIT,    // after the controls exist, before the dialog shows
    DIALOG_COMMAND, // a control was used; id and notification say which and how
    DIALOG_SIZE,    // the dialog was resized
    DIALOG_TIMER,   // a timer of start_dialog_timer fired; id is the timer's id
};

enum DialogNotification : int {
    NOTIFY_CLICKED,
    NOTIFY_DOUBLE_CLICK,
};

enum : int {
    DIALOG_OK = 1,
    DIALOG_CANCEL = 2, // also Escape and the close box
};

class KxDialog;

// Answers true when it handled the message. DIALOG_CANCEL not handled closes the
// dialog (modal: result 2; modeless: destroyed).
using DialogProcedure =
    std::function<bool(KxDialog& dialog, DialogMessage message, int id, int notification)>;

class KxDialog : public QDialog {
  public:
    KxDialog(QWidget* owner, DialogProcedure procedure);
    ~KxDialog() override;

    std::map<int, QWidget*> controls;
    DialogProcedure procedure;
    KxDialog** handle = nullptr; // a modeless dialog's single-instance handle
    int base_x = 0, base_y = 0;  // dialog base units of its font, in pixels
    std::map<int, QTimer*> timers;
    bool dialog_keys = true; // Enter, Escape and the focused button's Enter work

    bool send(DialogMessage message, int id, int notification = NOTIFY_CLICKED);
    void reject() override;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

// Pixels of a dialog-unit position: x * base_x / 4 and y * base_y / 8, rounded.
int dialog_units_to_x(int units, int base_x);
int dialog_units_to_y(int units, int base_y);
// The base units of a font: the average width of the 52 letters and the height.
void dialog_base_units(const QFont& font, int& base_x, int& base_y);

// Builds the dialog of that template (nullptr when there is none), hidden, with
// the owner given; DIALOG_INIT has not been sent yet.
KxDialog* build_dialog(const std::string& name, QWidget* owner, DialogProcedure procedure);

// Builds, sends DIALOG_INIT, runs the nested loop until end_dialog; answers the
// result of end_dialog, or -1 when the template is missing.
int run_modal_dialog(const std::string& name, QWidget* owner, DialogProcedure procedure);
// Opens the modeless dialog unless `handle` already holds one; the handle is
// emptied when the dialog goes. Answers the dialog (the open one, if any).
KxDialog* open_modeless_dialog(const std::string& name, QWidget* owner, DialogProcedure procedure,
                               KxDialog*& handle);
// Modal: ends the nested loop with that result. Modeless: destroys the dialog.
void end_dialog(KxDialog& dialog, int result);

// Controls by id. Texts are UTF-8. Unknown ids are ignored (reads give "" / 0).
QWidget* dialog_control(KxDialog& dialog, int id);
void set_dialog_title(KxDialog& dialog, const char* text);
void set_control_text(KxDialog& dialog, int id, const char* text);
std::string control_text(KxDialog& dialog, int id);
// The text read as an unsigned decimal number; an empty or non-numeric text is 0.
unsigned control_number(KxDialog& dialog, int id);
void set_control_number(KxDialog& dialog, int id, unsigned value);
void check_control(KxDialog& dialog, int id, bool checked);
bool control_checked(KxDialog& dialog, int id);
// Checks `id` and clears the other buttons from first to last.
void check_radio_button(KxDialog& dialog, int first, int last, int id);
void enable_control(KxDialog& dialog, int id, bool enabled);
void set_control_font(KxDialog& dialog, int id, const QFont& font);

void list_clear(KxDialog& dialog, int id);
int list_add(KxDialog& dialog, int id, const char* text); // the new entry's index
int list_count(KxDialog& dialog, int id);
std::string list_text(KxDialog& dialog, int id, int index);
std::vector<int> list_selected(KxDialog& dialog, int id);
// The current line (the one last clicked or double-clicked, even in a list that
// allows no selection), -1 when there is none.
int list_current(KxDialog& dialog, int id);
// Selects or deselects one line (-1: every line) and makes it the current line,
// scrolled into view; the other lines of a multiple-selection list keep their
// state. A list that allows no selection ignores it.
void list_select(KxDialog& dialog, int id, int index, bool selected);
// Tab stops every `dialog_units` of the list's font (0: the default, 32); the
// list then expands tabs, as a "use_tabstops" list does from the start.
void set_list_tab_stops(KxDialog& dialog, int id, int dialog_units);

// A repeating timer of the dialog that sends DIALOG_TIMER with its id.
void start_dialog_timer(KxDialog& dialog, int id, int milliseconds);
void stop_dialog_timer(KxDialog& dialog, int id);
