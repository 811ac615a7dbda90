// The texts of the help window: the general help (a row of the message table, in
// the current language) and the keyboard text (for a fixed-pitch font, in either
// language), whose tables are built from the keyboard's own table so that the
// two always agree.
#pragma once

#include <string>
#include <vector>

enum : int {
    HELP_ENTRY_INDENT = 4,      // spaces before every entry
    HELP_RULE_DASHES = 120,     // a line holding only "\" is drawn as this many "-"
    HELP_ENTRY_MAX_TEXT = 1019, // the rest of a longer line is dropped
};

// One list entry per line of the text: four spaces, then the line; a line that
// starts with a backslash is a rule; an empty line is four spaces alone.
std::vector<std::string> help_entries(const std::string& text);

// What the machine shows for a key code, as the keyboard text writes it: the
// character itself, "©" and its code for a graphic character, a name for a
// control code ("CR", "^A"...), "" for 0 (nothing is sent).
std::string key_code_label(int code);

struct HelpKey {
    int virtual_key;
    std::string name; // its caps on a French keyboard, or its name in the language
};

// Every key the keyboard text lists, in its order (digits, letters, the rest).
// language: 0 French, 1 English.
std::vector<HelpKey> keyboard_help_keys(int language);

// The keyboard text: every key of the default key table in its five columns
// (alone, Shift, right Ctrl, Shift + right Ctrl, left Ctrl), then the window's
// own keys. Lines end with '\n'.
std::string keyboard_help_text(int language);
