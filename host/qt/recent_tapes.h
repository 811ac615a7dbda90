// The File menu's recent tapes: the last RECENT_TAPES_MAX tapes mounted (any
// way: the tape unit window, a drop, the command line, the start-up), most
// recent first, kept in kestrelix-extra.ini. Choosing one mounts it as the tape
// unit window's Load does; a file that has gone is reported and dropped.
#pragma once

#include <QString>
#include <QStringList>
#include <string>

enum : int {
    RECENT_TAPES_MAX = 8,
    COMMAND_RECENT_TAPE_FIRST = 9040, // one command per entry of the list
    COMMAND_CLEAR_RECENT_TAPES = 9049,
};

// The list as stored, most recent first.
QStringList recent_tapes();
// Puts the tape at the head of the list (once), keeping at most RECENT_TAPES_MAX.
void recent_tapes_add(const std::string& path);
void recent_tapes_clear();

// What the menu shows of each path: the file's name, with as many of the
// folders above it as it takes to tell it from the others of the list.
QStringList recent_tape_labels(const QStringList& paths);

// Rebuilds the menu's entries from the list, in the current language.
void update_recent_tapes_menu();
// The pop-up's own title, in the current language (before its mnemonic is given).
void set_recent_tapes_menu_title();

bool is_recent_tape_command(int command);
// Mounts entry `index` of the list; a file that has gone is reported in a box
// and removed from the list.
void open_recent_tape(int index);

// Mounts a tape named from outside the tape window (the list, a drop, the
// command line) as Load does; a file that is not there is reported with `gone`
// (a message row with %s for the path). True when it is mounted.
bool mount_tape_file(const std::string& path, int gone);
