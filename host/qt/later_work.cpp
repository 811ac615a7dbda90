/*
 * Fills a table of function pointers with working defaults, so that after later_work_reset()
 * callers can use any entry without a null check.
 */
#include "host/qt/later_work.h"

#include "machine/keysim.h"
#include "machine/tape.h"
#include "settings/settings.h"

// Zero-initialised as a global: every entry is null, and must not be called, until
// later_work_reset() has run.
LaterWork later_work;

namespace {
void nothing() {}
void default_settings()
{
    settings_reset();
}
int simulation_state()
{
    // Passed on unconverted, so the simulation's own state numbers must stay equal to
    // SIMULATION_*.
    return key_simulation.state;
}
bool no_debugger()
{
    return false;
}
int no_file(int, std::string&)
{
    // Reads as cancelled to the caller; path is left untouched.
    return -1;
}
} // namespace

// Overwrites every entry, so calling it again drops any set elsewhere; a field added to LaterWork
// needs a line here or it stays null.
void later_work_reset()
{
    later_work.load_settings = default_settings;
    later_work.write_config = nothing;
    later_work.save_tape = tape_save;
    later_work.open_tape_window = nothing;
    later_work.screenshot_with_dialog = nothing;
    later_work.quick_screenshot = nothing;
    later_work.open_keyboard_simulation = nothing;
    later_work.keyboard_simulation_state = simulation_state;
    later_work.keyboard_simulation_step = keyboard_simulation_step;
    later_work.open_settings_dialog = nothing;
    later_work.open_debugger = nothing;
    later_work.debugger_open = no_debugger;
    later_work.open_about_box = nothing;
    later_work.open_help_window = nothing;
    later_work.choose_file = no_file;
}
