// The printer window (File > Printer): the printer file as the machine printed
// it, in a fixed-pitch view that follows new output while it is open, with a
// button that empties the file (after a confirmation) and one that hands it to
// the desktop's editor. It reads only what the file gained since its last look,
// and keeps the last PRINTER_VIEW_LINES lines.
#pragma once

#include <string>

class QDialog;
class QUrl;

enum : int {
    PRINTER_VIEW_LINES = 10000,
    PRINTER_POLL_MILLISECONDS = 150,
    // At most this much of the file's end is read at once; a file that grew more
    // than this since the last look is shown from there, the rest left out.
    PRINTER_TAIL_BYTES = 2 << 20,
};

// Opens the window, or does nothing when it is open.
void open_printer_window();
// The open window, null while closed.
QDialog* printer_window();
// Reads what the printer file gained and shows it; the window's timer calls it.
void printer_window_poll();
// The window's texts in the current language (after a change of language).
void printer_window_set_texts();
// The window's buttons.
void printer_window_clear();
void printer_window_open_in_editor();

// Printer output has begun to be lost (the printer's fault): the status bar and
// the open window say so at once. The printer hook of the main window.
void show_printer_failure();
// "The printer's output is lost: FILE cannot be written (REASON)."
std::string printer_lost_text();

// How the file is handed to the desktop (QDesktopServices::openUrl); true when
// the desktop took it. Tests put their own in its place.
extern bool (*printer_open_url)(const QUrl& url);
