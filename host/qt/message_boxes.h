// The three standard boxes: the warning that the machine asks for without
// waiting, the fatal error that ends the program, and the confirmation.
#pragma once

#include <string>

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
int confirm_text(const std::string& text);
// A warning box with an OK button, shown now, with a text already filled in.
void warning_box(const std::string& text);
