// The only way the machine reaches the host: a record of function pointers that
// the Qt front end fills in at start-up. The defaults are headless (do nothing,
// or give the neutral answer), which is what tests and command-line tools run on.
#pragma once

#include <string>

struct HostHooks {
    void (*refresh_display)();
    void (*update_status_bar)();
    void (*post_warning)(int message);
    void (*set_paused)(int paused);
    int (*is_paused)();
    // kind as the file chooser's; path in/out. 0 when a file was chosen, -1 when cancelled.
    int (*choose_file)(int kind, std::string& path);
    void (*refresh_tape_counter)();
    void (*refresh_tape_window)();
    void (*refresh_protection_box)();
    // A write-back of the tape failed where the recording would have been released
    // (unload, another mount, hard reset): the path of the tape file and the reason.
    void (*tape_save_failed)(const std::string& path, const std::string& reason);
    // A tape has just been mounted (any way: chosen, dropped, named at start-up,
    // remounted by a hard reset): its full path, for the list of recent tapes.
    void (*tape_mounted)(const std::string& path);
    // Every character strobed to the display, before the controller handles it,
    // for tools that watch the firmware's output.
    void (*display_character)(int character);
    // The printer's bytes have started to be lost (printer_file.fault says why):
    // called once, not again until a line has been printed whole.
    void (*printer_failed)();
    // A recording could not go to its tape file because another program changed
    // the file since the drive read it: the recording stays in memory (tape.conflict).
    void (*tape_conflict)(const std::string& path);
};

extern HostHooks host_hooks;

// The directory current at start-up, ending in a path separator. Every file the
// program writes on its own (printer, configuration, quick screenshots) goes there.
extern std::string program_dir;

// Headless defaults; program_dir becomes the current directory.
void host_hooks_reset();

inline void refresh_display()
{
    host_hooks.refresh_display();
}
inline void update_status_bar()
{
    host_hooks.update_status_bar();
}
inline void post_warning(int message)
{
    host_hooks.post_warning(message);
}
inline void set_paused(int paused)
{
    host_hooks.set_paused(paused);
}
inline int is_paused()
{
    return host_hooks.is_paused();
}
inline int choose_file(int kind, std::string& path)
{
    return host_hooks.choose_file(kind, path);
}
inline void refresh_tape_counter()
{
    host_hooks.refresh_tape_counter();
}
inline void refresh_tape_window()
{
    host_hooks.refresh_tape_window();
}
inline void refresh_protection_box()
{
    host_hooks.refresh_protection_box();
}
inline void tape_save_failed(const std::string& path, const std::string& reason)
{
    host_hooks.tape_save_failed(path, reason);
}
inline void tape_mounted(const std::string& path)
{
    host_hooks.tape_mounted(path);
}
inline void tape_conflict(const std::string& path)
{
    host_hooks.tape_conflict(path);
}
inline void display_character(int character)
{
    host_hooks.display_character(character);
}
inline void printer_failed()
{
    host_hooks.printer_failed();
}
