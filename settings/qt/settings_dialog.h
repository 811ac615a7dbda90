// The settings dialog (menu item Settings): language, memory, BASIC, speed,
// invalid-opcode stop, cursor and zoom, applied with Apply or OK.
#pragma once

void open_settings_dialog();
