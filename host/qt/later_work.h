// What the main window calls that other parts of the program provide: the
// configuration file, the dialogs and windows of the menu, screenshots, the
// keyboard simulation and the debugger. Until each part exists its entry here
// does nothing (or gives the neutral answer); a part plugs in by setting its
// entry in later_work_reset(), the one place that lists them.
#pragma once

#include <string>

// The keyboard simulation's states (its own header's SIM_IDLE, SIM_TYPING, SIM_IN_STEP).
enum : int {
    SIMULATION_IDLE = 0,
    SIMULATION_TYPING = 1,
    SIMULATION_IN_STEP = 2,
};

struct LaterWork {
    void (*load_settings)();            // reads the configuration file (defaults without one)
    void (*write_config)();             // at exit
    void (*save_tape)();                // at exit: the tape written back if it changed
    void (*open_tape_window)();         // 9001
    void (*screenshot_with_dialog)();   // 9010
    void (*quick_screenshot)();         // F12
    void (*open_keyboard_simulation)(); // 9013
    int (*keyboard_simulation_state)(); // SIMULATION_*
    void (*keyboard_simulation_step)();
    void (*open_settings_dialog)();                  // 9101
    void (*open_debugger)();                         // 9201 and F9
    bool (*debugger_open)();                         // while true the pause state cannot change
    void (*open_about_box)();                        // 9301
    void (*open_help_window)();                      // 9302, 9303 (help_shows_keyboard set before)
    int (*choose_file)(int kind, std::string& path); // the file chooser; -1 = cancelled
};

extern LaterWork later_work;

void later_work_reset();
