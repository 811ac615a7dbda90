// The file chooser: Qt's file dialog (the desktop's own where it has one) for
// every file the user picks by name, each kind with its filters, proposed name,
// starting folder and default extension. The main window installs it as the
// machine's choose_file hook (host/host_hooks.h).
#pragma once

#include <string>

enum FileKind : int {
    FILE_KIND_TAPE = 1, // a ".k7" image to mount; a new name is offered for creation
    FILE_KIND_BITMAP =
        4, // where to save a screenshot; an existing file is replaced only if confirmed
    FILE_KIND_TEXT = 6,        // a text to type into the machine
    FILE_KIND_BINARY = 7,      // a binary file to load into memory
    FILE_KIND_SYMBOLS = 8,     // a symbol file of the assembler's, for the debugger
    FILE_KIND_STATE_SAVE = 10, // where to save the machine's state; replacing needs a yes
    FILE_KIND_STATE_LOAD = 11, // a saved state to load; only an existing file settles
};

// Fills `path` with the full path chosen and answers 0, or answers -1 when the
// user cancelled or the kind is none of the above (then no dialog opens). Kind 6
// proposes the file `path` names; the others start empty, or with the proposed
// screenshot name.
int run_file_chooser(int kind, std::string& path);
