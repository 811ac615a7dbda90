// Save states from the emulator's window: through the file chooser, and the four
// quick slots (Shift+F5 to Shift+F8 save, F5 to F8 load; no machine key uses them).
#pragma once

#include <string>

class QMainWindow;

void save_state_with_dialog();
void load_state_with_dialog();
// Slots 1 to STATE_QUICK_SLOTS.
void quick_save_state(int slot);
void quick_load_state(int slot);
// Writes the state to path, telling the user only of a failure; false then.
bool save_state_to(const std::string& path);
// Loads the state at path and tells the user what they must know; false when refused.
bool load_state_from(const std::string& path);
// The slots' shortcuts on the window (slot 1's show beside its menu items).
void attach_state_shortcuts(QMainWindow* window);
