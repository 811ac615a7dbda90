// The keyboard: a fixed table from the PC's virtual-key number and the modifier
// index (Shift 1 + right Ctrl 2 + left Ctrl 4) to the machine's key code, and the
// key press that puts a code into the keyboard registers.
#pragma once

enum : int {
    KEY_TABLE_ROWS = 256,
    KEY_MODIFIER_COLUMNS = 5,
};

struct KeyTable {
    int codes[KEY_TABLE_ROWS][KEY_MODIFIER_COLUMNS]; // 0 = sends nothing
};

extern KeyTable key_table;

// Rebuilds the table from the default rows (every hard reset).
void build_key_table();

// One key-down message (auto-repeats too). Withdraws any waiting code first, so a
// combination that sends nothing still clears the key-waiting flag.
void key_down(int virtual_key, int modifiers);

// The machine's code for a printable ASCII character (0x20-0x7E) typed on the
// host: letters send their capital, as the machine's letter keys do; the five
// signs ` { | } ~ the machine's own codes for them (0xC0, 0xDB-0xDE), and é
// (0xE9, as Unicode and Latin-1 number it) the machine's é, 0xDF. 0 for any other
// character.
int character_code(int character);

// The key and modifier index (0-3) whose table entry sends this code: the lowest
// index first (a key alone before Shift), then the lowest virtual key. False when no key sends it.
bool key_for_code(int code, int& virtual_key, int& modifiers);

// Start state: an empty table.
void keyboard_reset_state();
