// The user's settings, kept in the configuration file between runs.
#pragma once

#include <string>

#include <cstdint>

struct Settings {
    int language;     // 0 French, 1 English
    int ram_option;   // 0 16K, 1 32K
    int basic_option; // 0 BASIC 8K, 1 BASIC 14K
    int speed_khz;    // 100-9999
    bool stop_on_invalid_opcode;
    int zoom_width_percent;  // of 560 pixels
    int zoom_height_percent; // of 432 pixels
    bool cursor_option;      // the machine's cursor is drawn (display_options.show_cursor)
    bool reserved_flag;
    int debug_at_address;
    int debug_dump_address;
};

extern Settings settings;

// The defaults used before (or without) a configuration file.
void settings_reset();

// Hands the machine its part of the settings: memory and BASIC for the next
// hard reset, the stop on an invalid opcode from the next tick. Call it
// whenever those settings change (at load, Apply and OK).
void settings_apply_to_machine();

// The language setting for a locale name ("fr_FR", "fr-CA", "en_US.UTF-8"...):
// 0 French for any name in French, 1 English for every other, empty included.
int language_for_locale(const std::string& name);
