/*
 * Holds the one settings object, fills it with defaults before main starts, and passes the stop on
 * invalid opcodes and the cursor choice to the running machine.
 */
#include "settings/settings.h"

#include "cpu/run_slice.h"
#include "machine/display.h"
#include "machine/machine.h"

Settings settings;

void settings_reset()
{
    settings = Settings{};
    settings.language = 0;
    machine_configuration_reset();
    settings.zoom_width_percent = 100;
    settings.zoom_height_percent = 100;
    settings.cursor_option = true;
    settings.reserved_flag = false;
    settings.debug_at_address = 0x0000;
    settings.debug_dump_address = 0xF000;
}

void settings_apply_to_machine()
{
    // Acts from the next tick, without waiting for a hard reset.
    slice_options.stop_on_invalid_opcode = machine_configuration.stop_on_invalid_opcode;
    // The "Cursor" box: unticked, the machine's marker is not drawn.
    if (display_options.show_cursor != settings.cursor_option)
        display_show_cursor(settings.cursor_option);
}

int language_for_locale(const std::string& name)
{
    // The language code must be exactly two letters: "fr" and "FR_ca" are French, "fro" is not,
    // and an empty name fails the size test before a character is read.
    const bool french =
        name.size() >= 2 && (name[0] == 'f' || name[0] == 'F') &&
        (name[1] == 'r' || name[1] == 'R') &&
        (name.size() == 2 || name[2] == '_' || name[2] == '-' || name[2] == '.' || name[2] == '@');
    return french ? 0 : 1;
}

namespace {
// Stands below settings, since objects in one file are constructed in order of definition.
struct SettingsDefaults {
    SettingsDefaults() { settings_reset(); }
} settings_defaults;
} // namespace
