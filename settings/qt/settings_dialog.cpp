/*
 * Lets the user edit the settings in a modal dialog whose controls hold the pending values until
 * Apply or OK. Opening first brings the stored zoom in line with the window, then copies settings
 * and machine_configuration into the controls; the speed, zoom and defaults buttons only rewrite
 * controls. Applying reads them back, clamps the numbers, resizes the window and switches the
 * language. A memory or BASIC change is asked about first, because it restarts the machine. Cancel
 * only closes, so what an earlier Apply did stays.
 */
#include "settings/qt/settings_dialog.h"

#include <QMainWindow>
#include <algorithm>

#include "host/host_hooks.h"
#include "host/message_table.h"
#include "host/qt/display_output.h"
#include "host/qt/host_state.h"
#include "host/qt/main_window.h"
#include "host/qt/message_boxes.h"
#include "host/qt/qt_language.h"
#include "machine/machine.h"
#include "settings/settings.h"

namespace {

struct TextRow {
    int id;
    MessageRow row;
};

// Rewritten as a whole whenever the language may have changed; a control without a row here keeps
// the text it has.
constexpr TextRow TEXT_ROWS[] = {
    {SETTINGS_LANGUAGE_GROUP, MESSAGE_SETTINGS_LANGUAGE},
    {SETTINGS_FRENCH, MESSAGE_SETTINGS_FRENCH},
    {SETTINGS_ENGLISH, MESSAGE_SETTINGS_ENGLISH},
    {SETTINGS_PROCESSOR_GROUP, MESSAGE_SETTINGS_PROCESSOR},
    {SETTINGS_STOP_ON_INVALID_OPCODE, MESSAGE_SETTINGS_STOP_ON_INVALID_OPCODE},
    {SETTINGS_CURSOR, MESSAGE_SETTINGS_CURSOR},
    {SETTINGS_ZOOM_GROUP, MESSAGE_SETTINGS_ZOOM},
    {SETTINGS_WIDTH_LABEL, MESSAGE_SETTINGS_WIDTH},
    {SETTINGS_WIDTH_UNIT, MESSAGE_SETTINGS_WIDTH_UNIT},
    {SETTINGS_HEIGHT_LABEL, MESSAGE_SETTINGS_HEIGHT},
    {SETTINGS_HEIGHT_UNIT, MESSAGE_SETTINGS_HEIGHT_UNIT},
    {SETTINGS_APPLY, MESSAGE_SETTINGS_APPLY},
    {SETTINGS_DEFAULTS, MESSAGE_SETTINGS_DEFAULTS},
    {SETTINGS_CANCEL, MESSAGE_SETTINGS_CANCEL},
    {SETTINGS_OK, MESSAGE_SETTINGS_OK},
};

// The speed field after one of its five buttons; only Apply raises an empty
// field (0) to the minimum.
unsigned speed_after(int button, unsigned speed)
{
    const unsigned low = SETTINGS_SPEED_MIN, high = SETTINGS_SPEED_MAX;
    switch (button) {
    case SETTINGS_SPEED_HALVE: return std::max(speed / 2, low);
    // The field is unsigned: testing first keeps an empty one (0) from wrapping round to a huge
    // number when 1 is taken off.
    case SETTINGS_SPEED_DOWN: return speed <= low ? low : std::max(speed - 1, low);
    case SETTINGS_SPEED_NORMAL: return 1000;
    case SETTINGS_SPEED_UP: return std::min(speed + 1, high);
    // Tested before doubling, so that a very large typed number cannot overflow and come out
    // small.
    case SETTINGS_SPEED_DOUBLE: return speed >= high ? high : std::min(speed * 2, high);
    }
    return speed;
}

int zoom_after_button(int button)
{
    switch (button) {
    case SETTINGS_ZOOM_50: return 50;
    case SETTINGS_ZOOM_100: return 100;
    case SETTINGS_ZOOM_150: return 150;
    case SETTINGS_ZOOM_200: return 200;
    }
    return 100;
}

void show_settings(KxDialog& dialog)
{
    // The button is found by adding to the first id of its group, so each group's ids must stay
    // consecutive and in the order of the option values.
    check_radio_button(dialog, SETTINGS_FRENCH, SETTINGS_ENGLISH,
                       SETTINGS_FRENCH + (settings.language == 1 ? 1 : 0));
    // Clamped so that an option outside 0 to 2 still checks a button of this group: 5 shows as
    // 48K.
    check_radio_button(dialog, SETTINGS_RAM_16K, SETTINGS_RAM_48K,
                       SETTINGS_RAM_16K + std::clamp(machine_configuration.ram_option, 0, 2));
    check_radio_button(dialog, SETTINGS_BASIC_8K, SETTINGS_BASIC_14K,
                       SETTINGS_BASIC_8K + (machine_configuration.basic_option == 0 ? 0 : 1));
    set_control_number(dialog, SETTINGS_SPEED, machine_configuration.speed_khz);
    check_control(dialog, SETTINGS_STOP_ON_INVALID_OPCODE,
                  machine_configuration.stop_on_invalid_opcode);
    set_control_number(dialog, SETTINGS_ZOOM_WIDTH, settings.zoom_width_percent);
    set_control_number(dialog, SETTINGS_ZOOM_HEIGHT, settings.zoom_height_percent);
    check_control(dialog, SETTINGS_CURSOR, settings.cursor_option);
}

// Changes the controls alone; the defaults take effect with Apply or OK, and Cancel drops them.
void restore_defaults(KxDialog& dialog)
{
    check_radio_button(dialog, SETTINGS_FRENCH, SETTINGS_ENGLISH, SETTINGS_FRENCH);
    check_radio_button(dialog, SETTINGS_RAM_16K, SETTINGS_RAM_48K, SETTINGS_RAM_32K);
    check_radio_button(dialog, SETTINGS_BASIC_8K, SETTINGS_BASIC_14K, SETTINGS_BASIC_14K);
    set_control_number(dialog, SETTINGS_SPEED, 1000);
    check_control(dialog, SETTINGS_STOP_ON_INVALID_OPCODE, false);
    set_control_number(dialog, SETTINGS_ZOOM_WIDTH, 100);
    set_control_number(dialog, SETTINGS_ZOOM_HEIGHT, 100);
    check_control(dialog, SETTINGS_CURSOR, true);
}

// A zoom of 0 would leave no picture at all, and one beyond 999 is more than the
// configuration file keeps: both are brought into range, and the field shows it.
int take_zoom(KxDialog& dialog, int id)
{
    const unsigned typed = control_number(dialog, id);
    const int zoom = int(std::clamp<unsigned>(typed, SETTINGS_ZOOM_MIN, SETTINGS_ZOOM_MAX));
    // The number in force replaces the typed one only when clamping changed it.
    if (unsigned(zoom) != typed) set_control_number(dialog, id, zoom);
    return zoom;
}

void apply(KxDialog& dialog)
{
    // Clamped while still unsigned: a number too large for an int would otherwise turn negative
    // and end up at the minimum.
    machine_configuration.speed_khz = int(std::clamp<unsigned>(
        control_number(dialog, SETTINGS_SPEED), SETTINGS_SPEED_MIN, SETTINGS_SPEED_MAX));
    machine_configuration.stop_on_invalid_opcode =
        control_checked(dialog, SETTINGS_STOP_ON_INVALID_OPCODE);
    // The field shows the speed in force, as the zoom fields do.
    set_control_number(dialog, SETTINGS_SPEED, machine_configuration.speed_khz);
    settings.zoom_width_percent = take_zoom(dialog, SETTINGS_ZOOM_WIDTH);
    settings.zoom_height_percent = take_zoom(dialog, SETTINGS_ZOOM_HEIGHT);
    // Must follow the two zoom settings it works from, and come before they are shown again.
    resize_to_zoom();
    // A zoom too large for the screen was brought down to fit.
    set_control_number(dialog, SETTINGS_ZOOM_WIDTH, settings.zoom_width_percent);
    set_control_number(dialog, SETTINGS_ZOOM_HEIGHT, settings.zoom_height_percent);
    settings.cursor_option = control_checked(dialog, SETTINGS_CURSOR);
    settings.reserved_flag = false;
    settings.language = control_checked(dialog, SETTINGS_ENGLISH) ? 1 : 0;
    // The restart's question below already speaks the new language: Qt's buttons too.
    apply_qt_language(settings.language);

    // With 48K checked this gives 2, with 32K 1, and 0 otherwise, the same numbering show_settings
    // uses.
    const int ram = control_checked(dialog, SETTINGS_RAM_48K)   ? 2
                    : control_checked(dialog, SETTINGS_RAM_32K) ? 1
                                                                : 0;
    const int basic = control_checked(dialog, SETTINGS_BASIC_14K) ? 1 : 0;
    // The rest stays applied even when the restart is refused.
    bool restart = false;
    // The question comes only when memory or BASIC differs from what is in force; on a refusal
    // both options keep their old values.
    if ((ram != machine_configuration.ram_option || basic != machine_configuration.basic_option) &&
        confirm(MESSAGE_REBOOT_NEEDED) == BOX_OK) {
        machine_configuration.ram_option = ram;
        machine_configuration.basic_option = basic;
        restart = true;
    }
    // Comes before the reset, so that the machine restarts with the new settings already handed to
    // it.
    settings_apply_to_machine();
    if (restart) hard_reset();
    // The language may have changed above, so the menus are written again.
    set_menu_texts();
    update_status_bar();
}

} // namespace

void set_settings_texts(KxDialog& dialog)
{
    set_dialog_title(dialog, message_text(MESSAGE_SETTINGS_TITLE));
    for (const TextRow& text : TEXT_ROWS)
        set_control_text(dialog, text.id, message_text(text.row));
}

bool settings_dialog_proc(KxDialog& dialog, DialogMessage message, int id, int)
{
    if (message == DIALOG_INIT) {
        // The window may have been resized with the mouse: the zoom follows it,
        // whatever the dialog ends with.
        zoom_from_window();
        // Must come after zoom_from_window, as it copies the stored zoom into the fields.
        show_settings(dialog);
        set_settings_texts(dialog);
        return true;
    }
    if (message != DIALOG_COMMAND) return false;
    switch (id) {
    case SETTINGS_SPEED_HALVE:
    case SETTINGS_SPEED_DOWN:
    case SETTINGS_SPEED_NORMAL:
    case SETTINGS_SPEED_UP:
    case SETTINGS_SPEED_DOUBLE:
        // Starts from the field, not from the speed in force, so presses add up: Normal then Halve
        // gives 500, if the minimum allows it.
        set_control_number(dialog, SETTINGS_SPEED,
                           speed_after(id, control_number(dialog, SETTINGS_SPEED)));
        return true;
    case SETTINGS_ZOOM_50:
    case SETTINGS_ZOOM_100:
    case SETTINGS_ZOOM_150:
    case SETTINGS_ZOOM_200:
        // Both directions get the same percentage; the window keeps its size until Apply or OK.
        set_control_number(dialog, SETTINGS_ZOOM_WIDTH, zoom_after_button(id));
        set_control_number(dialog, SETTINGS_ZOOM_HEIGHT, zoom_after_button(id));
        return true;
    case SETTINGS_DEFAULTS: restore_defaults(dialog); return true;
    case SETTINGS_APPLY:
        apply(dialog);
        // The dialog stays open after Apply, so its own texts must follow a new language; OK
        // closes it and needs no such step.
        set_settings_texts(dialog);
        return true;
    case SETTINGS_OK:
        apply(dialog);
        end_dialog(dialog, DIALOG_OK);
        return true;
    case SETTINGS_CANCEL: end_dialog(dialog, DIALOG_CANCEL); return true;
    }
    return false;
}

void open_settings_dialog()
{
    run_modal_dialog("kestrelixoptions", host_state.main_window, settings_dialog_proc);
    // The restart's box has no owner: without a window manager nobody would give
    // the keyboard back to the machine.
    if (host_state.main_window != nullptr) host_state.main_window->activateWindow();
}
