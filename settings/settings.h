// The user's settings, kept in the configuration file between runs. The machine's
// own part of them (RAM, BASIC, speed, the stop on an invalid opcode) lives in one
// place only, machine_configuration (machine/machine.h): the dialog, the status
// bar, the machine and the configuration file all read it there, so after a
// loaded state they all show what the machine runs.
#pragma once

#include <string>

#include <cstdint>

struct Settings {
    int language;            // 0 French, 1 English
    int zoom_width_percent;  // of 560 pixels
    int zoom_height_percent; // of 432 pixels
    bool cursor_option;      // the machine's cursor is drawn (display_options.show_cursor)
    bool reserved_flag;
    int debug_at_address;
    int debug_dump_address;
};

extern Settings settings;

// The defaults used before (or without) a configuration file, the machine's
// configuration included.
void settings_reset();

// The machine's configuration has changed (at load, Apply and OK): the stop on
// an invalid opcode acts from the next tick; memory and BASIC wait for the next
// hard reset, the speed is read by every tick.
void settings_apply_to_machine();

// The language setting for a locale name ("fr_FR", "fr-CA", "en_US.UTF-8"...):
// 0 French for any name in French, 1 English for every other, empty included.
int language_for_locale(const std::string& name);
