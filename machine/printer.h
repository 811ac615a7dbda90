// The printer port: every non-zero byte the firmware writes to the printer data
// register is folded to a PC character and appended to "kestrelix-printer.txt" in
// the program directory. The file is open only while a line is in progress: it
// closes after a carriage return, and again after a line feed that follows one
// (the firmware ends its lines with both).
#pragma once

#include <cstdio>
#include <string>

struct PrinterPort {
    bool line_open; // bytes of a line written, its carriage return not yet
    bool after_cr;  // the last byte written was a carriage return
};

extern PrinterPort printer;

// The open file of the line in progress. It belongs to the host, not to the
// machine's state: a line taken up again (after a saved state comes back) opens
// the file anew and appends to it.
struct PrinterFile {
    std::FILE* file; // none between lines
    // Why the bytes are being lost: 0 while all is well, PRINTER_NOT_REGULAR for
    // a FIFO, a device or a folder in the file's place, otherwise the system's
    // error number of the open, write or close that failed. Cleared when a line
    // is printed whole again.
    int fault;
};

enum : int { PRINTER_NOT_REGULAR = -1 };

extern PrinterFile printer_file;

constexpr const char* PRINTER_FILE_NAME = "kestrelix-printer.txt";

void printer_write(int value);
void printer_open();
// The byte written to the file for a code (0 for the ignored zero byte).
int printer_convert(int value);

// Closes a line in progress; back to no file and no fault. A close that fails
// (the line's bytes lost) is a fault like any other, told before it is cleared.
void printer_reset_state();
// Closes the file of a line in progress, if any (the next byte opens it again).
void printer_close_file();
// The fault in words, in the current language ("" for none).
std::string printer_fault_reason();

// program_dir + PRINTER_FILE_NAME.
std::string printer_path();
// Pushes the bytes of a line in progress into the file, so that a reader sees
// them before the line ends (a failure is a fault).
void printer_flush();
// Empties the printer file, for the printer window. The file of a line in
// progress is closed first, so the next byte opens it again and lands at its
// start; the machine's own printer state is left as it is. A file that does not
// exist is already empty, unless its folder is gone too. 0 when done; -1 with
// the system's reason otherwise (the file is then as it was).
int printer_clear(std::string& reason);
