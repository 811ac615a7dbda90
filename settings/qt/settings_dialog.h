// The settings dialog "kestrelixoptions" (menu item Settings): language,
// processor speed, the stop on invalid operation codes, RAM size, BASIC ROM,
// cursor and zoom. The controls hold the edited values; the settings change at
// Apply or OK, and a new RAM size or BASIC takes a confirmed hard reset. RAM,
// BASIC, speed and the stop are the machine's own configuration
// (machine_configuration), read and written there.
#pragma once

#include "host/qt/dialog_layer.h"

enum : int {
    SETTINGS_LANGUAGE_GROUP = 610,
    SETTINGS_FRENCH = 611,
    SETTINGS_ENGLISH = 612,
    SETTINGS_PROCESSOR_GROUP = 660,
    SETTINGS_SPEED = 661,
    SETTINGS_SPEED_HALVE = 663,
    SETTINGS_SPEED_DOWN = 664,
    SETTINGS_SPEED_NORMAL = 665,
    SETTINGS_SPEED_UP = 666,
    SETTINGS_SPEED_DOUBLE = 667,
    SETTINGS_STOP_ON_INVALID_OPCODE = 668,
    SETTINGS_RAM_16K = 671,
    SETTINGS_RAM_32K = 672,
    SETTINGS_RAM_48K = 673, // shown, never available
    SETTINGS_CURSOR = 676,
    SETTINGS_BASIC_8K = 681,
    SETTINGS_BASIC_14K = 682,
    SETTINGS_ZOOM_GROUP = 685,
    SETTINGS_WIDTH_LABEL = 686,
    SETTINGS_ZOOM_WIDTH = 687,
    SETTINGS_WIDTH_UNIT = 688,
    SETTINGS_HEIGHT_LABEL = 689,
    SETTINGS_ZOOM_HEIGHT = 690,
    SETTINGS_HEIGHT_UNIT = 691,
    SETTINGS_ZOOM_50 = 692,
    SETTINGS_ZOOM_100 = 693,
    SETTINGS_ZOOM_150 = 694,
    SETTINGS_ZOOM_200 = 695,
    SETTINGS_DEFAULTS = 4,
    SETTINGS_CANCEL = 2,
    SETTINGS_APPLY = 6,
    SETTINGS_OK = 1,
    SETTINGS_SPEED_MIN = 100,
    SETTINGS_SPEED_MAX = 9999,
    SETTINGS_ZOOM_MIN = 1,
    SETTINGS_ZOOM_MAX = 999,
};

// Opens the dialog modally, owned by the main window; the machine keeps running.
void open_settings_dialog();

// The dialog's procedure (for the dialog layer; tests drive it directly).
bool settings_dialog_proc(KxDialog& dialog, DialogMessage message, int id, int notification);
// The caption and every text of the dialog in the current language.
void set_settings_texts(KxDialog& dialog);
