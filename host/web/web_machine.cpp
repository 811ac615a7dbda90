// The machine as the web page drives it: a handful of C functions that the
// page's script calls (through emscripten's ccall), over the same core as the
// desktop window. Files live in the browser's in-memory file system under
// program_dir; the page copies tapes and states to and from the browser's own
// storage, so the drive and the state code open and replace files as they
// always do.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cpu/run_slice.h"
#include "host/host_hooks.h"
#include "host/machine_tick.h"
#include "host/message_table.h"
#include "machine/frame_buffer.h"
#include "machine/key_queue.h"
#include "machine/keyboard.h"
#include "machine/keysim.h"
#include "machine/machine.h"
#include "machine/machine_text.h"
#include "machine/printer.h"
#include "machine/save_state.h"
#include "machine/scheduler.h"
#include "machine/screen_text.h"
#include "machine/tape.h"
#include "machine/tape_catalogue.h"
#include "settings/settings.h"

namespace {

// What the page asks of the machine between two frames, and what it tells back.
struct WebHost {
    bool paused;
    int frame_serial;        // bumped at every refresh of the display
    int warning_serial;      // bumped at every posted warning
    int last_warning;        // its row
    int tape_serial;         // bumped when the tape's catalogue or counter may have changed
    std::string text_result; // the last string handed to the page
    std::vector<uint8_t> state;
};

WebHost web;

void web_refresh_display()
{
    ++web.frame_serial;
}

void web_post_warning(int message)
{
    web.last_warning = message;
    ++web.warning_serial;
}

void web_set_paused(int paused)
{
    web.paused = paused != 0;
}

int web_is_paused()
{
    return web.paused ? 1 : 0;
}

void web_tape_changed()
{
    ++web.tape_serial;
}

void web_tape_path(const std::string&)
{
    ++web.tape_serial;
}

const char* hand_over(std::string text)
{
    web.text_result = std::move(text);
    return web.text_result.c_str();
}

// The page's texts, by the names its elements carry (data-text), each a row of
// the message table: the page and the window say the same things.
struct PageText {
    const char* name;
    int row;
};

constexpr PageText PAGE_TEXTS[] = {
    {"speed", MESSAGE_WEB_SPEED},
    {"warp", MESSAGE_MENU_WARP},
    {"pause", MESSAGE_MENU_PAUSE},
    {"panic", MESSAGE_MENU_PROGRAM_RESET},
    {"reset", MESSAGE_MENU_HARD_RESET},
    {"screenshot", MESSAGE_MENU_SCREENSHOT},
    {"copy", MESSAGE_MENU_COPY_SCREEN},
    {"tape", MESSAGE_MENU_TAPE},
    {"open", MESSAGE_WEB_OPEN_FILE},
    {"newtape", MESSAGE_WEB_NEW_TAPE},
    {"download", MESSAGE_WEB_DOWNLOAD_TAPE},
    {"savestate", MESSAGE_MENU_SAVE_STATE},
    {"loadstate", MESSAGE_MENU_LOAD_STATE},
    {"downloadstate", MESSAGE_WEB_DOWNLOAD_STATE},
    {"printer", MESSAGE_MENU_PRINTER},
    {"saveprinter", MESSAGE_WEB_SAVE_PRINTER},
    {"clearprinter", MESSAGE_PRINTER_CLEAR},
    {"notape", MESSAGE_WEB_NO_TAPE},
    {"statesaved", MESSAGE_STATE_SAVED},
    {"stateempty", MESSAGE_STATE_SLOT_EMPTY},
    {"confirmreset", MESSAGE_CONFIRM_HARD_RESET},
};

} // namespace

extern "C" {

// The names of the page's texts, comma-separated, in the order of their numbers.
EMSCRIPTEN_KEEPALIVE const char* kx_page_text_names()
{
    std::string names;
    for (const PageText& text : PAGE_TEXTS) {
        if (!names.empty()) names += ',';
        names += text.name;
    }
    return hand_over(names);
}

EMSCRIPTEN_KEEPALIVE const char* kx_page_text(int id)
{
    constexpr int count = static_cast<int>(sizeof PAGE_TEXTS / sizeof PAGE_TEXTS[0]);
    return id >= 0 && id < count ? message_text(PAGE_TEXTS[id].row) : "";
}

// Boots the machine afresh with the page's choices; program_dir is the folder of
// the in-memory file system that holds the page's files.
EMSCRIPTEN_KEEPALIVE void kx_start(int basic_option, int language, int speed_khz)
{
    host_hooks_reset();
    program_dir = "/kestrelix/";
    host_hooks.refresh_display = web_refresh_display;
    host_hooks.post_warning = web_post_warning;
    host_hooks.set_paused = web_set_paused;
    host_hooks.is_paused = web_is_paused;
    host_hooks.refresh_tape_counter = web_tape_changed;
    host_hooks.refresh_tape_window = web_tape_changed;
    host_hooks.tape_mounted = web_tape_path;
    web = WebHost{};
    machine_reset_state();
    warp_reset_state();
    settings_reset();
    machine_configuration.basic_option = basic_option;
    settings.language = language;
    machine_configuration.speed_khz = speed_khz;
    settings_apply_to_machine();
    hard_reset();
}

EMSCRIPTEN_KEEPALIVE void kx_set_language(int language)
{
    settings.language = language;
}

EMSCRIPTEN_KEEPALIVE void kx_set_speed(int speed_khz)
{
    machine_configuration.speed_khz = speed_khz < 100 ? 100 : speed_khz > 9999 ? 9999 : speed_khz;
}

EMSCRIPTEN_KEEPALIVE void kx_set_warp(int on)
{
    warp.toggled = on != 0;
}

EMSCRIPTEN_KEEPALIVE void kx_set_paused(int paused)
{
    web.paused = paused != 0;
}

// One animation frame: the pieces of the window's clock due by the host clock
// now, through the same pacing and scheduler as the desktop window, so every
// timing of the machine is the desktop's (warp included).
EMSCRIPTEN_KEEPALIVE void kx_run()
{
    machine_pace(false);
}

// Emulated cycles run since the start, for the page's figures.
EMSCRIPTEN_KEEPALIVE double kx_cycles_run()
{
    return static_cast<double>(machine_clock_cycles());
}

EMSCRIPTEN_KEEPALIVE int kx_frame_serial()
{
    return web.frame_serial;
}

// The picture, FRAME_WIDTH x FRAME_HEIGHT pixels of 0x00RRGGBB.
EMSCRIPTEN_KEEPALIVE const uint32_t* kx_frame_pixels()
{
    return frame_buffer.pixels;
}

EMSCRIPTEN_KEEPALIVE int kx_frame_width()
{
    return FRAME_WIDTH;
}

EMSCRIPTEN_KEEPALIVE int kx_frame_height()
{
    return FRAME_HEIGHT;
}

// A character the user's keyboard layout produced (dead keys already composed by
// the browser), through the key table's entry for it and the key queue.
EMSCRIPTEN_KEEPALIVE int kx_key_character(int character, int auto_repeat)
{
    int virtual_key = 0;
    int modifiers = 0;
    if (!key_for_code(character_code(character), virtual_key, modifiers)) return 0;
    key_press(virtual_key, modifiers, auto_repeat != 0);
    return 1;
}

// A key without a character (Return, the arrows...), by its virtual-key number.
EMSCRIPTEN_KEEPALIVE void kx_key_virtual(int virtual_key, int modifiers, int auto_repeat)
{
    key_press(virtual_key, modifiers, auto_repeat != 0);
}

// A pasted or dropped text, through the one conversion of host text.
EMSCRIPTEN_KEEPALIVE void kx_type_text(const char* utf8)
{
    load_host_text(utf8, key_simulation.state != SIM_IDLE);
    keysim_use_firmware_addresses();
    key_simulation.state = SIM_TYPING;
}

EMSCRIPTEN_KEEPALIVE int kx_typing()
{
    return key_simulation.state != SIM_IDLE ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE const char* kx_screen_text()
{
    std::string text;
    for (const std::string& row : screen_text())
        text += row + "\n";
    return hand_over(text);
}

EMSCRIPTEN_KEEPALIVE const char* kx_message(int row)
{
    return message_text(row);
}

EMSCRIPTEN_KEEPALIVE int kx_warning_serial()
{
    return web.warning_serial;
}

EMSCRIPTEN_KEEPALIVE const char* kx_last_warning()
{
    return message_text(web.last_warning);
}

EMSCRIPTEN_KEEPALIVE void kx_panic()
{
    program_reset();
}

EMSCRIPTEN_KEEPALIVE void kx_hard_reset()
{
    hard_reset();
}

// --- the tape ---------------------------------------------------------------

EMSCRIPTEN_KEEPALIVE int kx_tape_mount(const char* path)
{
    const int status = tape_mount(path);
    tape.write_protected = false;
    ++web.tape_serial;
    return status;
}

EMSCRIPTEN_KEEPALIVE int kx_tape_serial()
{
    return web.tape_serial;
}

// The catalogue, one line a record: "counter : name".
EMSCRIPTEN_KEEPALIVE const char* kx_tape_catalogue()
{
    std::string text;
    for (const CatalogueLine& line : tape_catalogue(tape.data.data(), tape.length))
        text += line.text + "\n";
    return hand_over(text);
}

EMSCRIPTEN_KEEPALIVE int kx_tape_counter()
{
    return tape_counter();
}

EMSCRIPTEN_KEEPALIVE int kx_tape_length()
{
    return tape.length;
}

// Winds to the program of the catalogue's line `index`, as a double click in
// the tape window does.
EMSCRIPTEN_KEEPALIVE void kx_tape_wind_to_record(int index)
{
    const std::vector<CatalogueLine> lines = tape_catalogue(tape.data.data(), tape.length);
    if (index < 0 || index >= static_cast<int>(lines.size())) return;
    tape_seek(catalogue_program_start(tape.data.data(), tape.length, lines[index].marker));
    ++web.tape_serial;
}

// A recording not yet on the tape's file.
EMSCRIPTEN_KEEPALIVE int kx_tape_modified()
{
    return tape.modified ? 1 : 0;
}

// Writes a recording still in memory to the tape's file; 0 when it worked.
EMSCRIPTEN_KEEPALIVE int kx_tape_save()
{
    return tape_save();
}

// --- save states -------------------------------------------------------------

EMSCRIPTEN_KEEPALIVE int kx_state_save()
{
    web.state = state_save();
    return static_cast<int>(web.state.size());
}

EMSCRIPTEN_KEEPALIVE const uint8_t* kx_state_bytes()
{
    return web.state.data();
}

// Loads the state in the buffer the page filled (kx_state_buffer); 0 when loaded.
EMSCRIPTEN_KEEPALIVE uint8_t* kx_state_buffer(int size)
{
    web.state.assign(static_cast<size_t>(size < 0 ? 0 : size), 0);
    return web.state.data();
}

EMSCRIPTEN_KEEPALIVE int kx_state_load()
{
    const StateLoadResult result = state_load(web.state.data(), web.state.size());
    ++web.tape_serial;
    return result.status == STATE_LOADED ? 0 : 1;
}

// --- the printer ------------------------------------------------------------------

EMSCRIPTEN_KEEPALIVE int kx_printer_clear()
{
    std::string reason;
    return printer_clear(reason);
}

} // extern "C"
