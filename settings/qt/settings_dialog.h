// The settings dialog (menu item Settings): language, memory, BASIC, speed,
// invalid-opcode stop, cursor and zoom, applied with Apply or OK. The machine
// sees a new memory or BASIC choice once it is handed over
// (settings_apply_to_machine) and the machine is reset.
#pragma once

void open_settings_dialog();
