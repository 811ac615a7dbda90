// The three standard boxes: the warning that the machine asks for without
// waiting, the fatal error that ends the program, and the confirmation.
#pragma once

#include <string>

class QMessageBox;
class QString;

#include "host/message_table.h"

enum : int {
    BOX_OK = 1,
    BOX_CANCEL = 2,
};

// Queues the warning box of that row for the event loop and returns at once.
void queue_warning(int row);
// Shows the warning box now, unless one is already open (then the request is lost).
void show_warning(int row);
// The text the warning box of that row shows.
std::string warning_text(int row);
// The fatal error box with the last system error number; then the main window closes.
void fatal_error(int row);
std::string fatal_error_text(int row, int error_number);
// OK/Cancel box with the machine paused meanwhile; answers BOX_OK or BOX_CANCEL.
int confirm(int row);
// The same box with a text already filled in (a path, for instance).
// A question of our own is captioned by what it asks (caption_row).
int confirm_text(const std::string& text, int caption_row = MESSAGE_CONFIRM_CAPTION);
// Yes/No question captioned by what it asks; No is the default. True for Yes.
bool ask_yes_no(int caption_row, const std::string& text);
// Widens a message box so that its caption shows whole (done for every box once
// install_box_title_fitting has run); box_title_width is the width it asks for.
void fit_box_to_title(QMessageBox& box);
int box_title_width(const QString& title);
void install_box_title_fitting();
// A warning box with an OK button, shown now, with a text already filled in.
void warning_box(const std::string& text);
