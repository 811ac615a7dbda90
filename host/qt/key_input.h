// From a host key event to what the machine's keyboard expects: the Windows
// virtual-key number as Windows reports it with the French (AZERTY) layout, and
// the modifier index (Shift 1 + right Ctrl 2 + left Ctrl 4).
//
// Two ways to read the host keyboard. With host characters (the default) the
// machine gets the character the user's own layout produced (Shift, AltGr and
// dead keys included), through the key table's entry for it; keys without a
// character, Ctrl combinations and right Ctrl's graphics go by the key as below.
// Dead keys are composed here, as the window takes raw key events: the accent
// followed by a space or by itself types its sign, ´ then e types é, and an accent
// before a letter the machine cannot show (ê, à ...) types the sign, then the
// letter.
// With the Proteus AZERTY positions every key goes by its place on a French
// keyboard, as the machine's key table was laid out; there AltGr counts as left
// Ctrl, as Windows reports it (left Ctrl + Alt).
#pragma once

class QKeyEvent;
class QWidget;

enum : int {
    VK_BACK = 0x08,
    VK_TAB = 0x09,
    VK_RETURN = 0x0D,
    VK_SHIFT = 0x10,
    VK_CONTROL = 0x11,
    VK_MENU = 0x12,
    VK_PAUSE = 0x13,
    VK_ESCAPE = 0x1B,
    VK_SPACE = 0x20,
    VK_PRIOR = 0x21,
    VK_NEXT = 0x22,
    VK_LEFT = 0x25,
    VK_UP = 0x26,
    VK_RIGHT = 0x27,
    VK_DOWN = 0x28,
    VK_INSERT = 0x2D,
    VK_F9 = 0x78,
    VK_F10 = 0x79,
    VK_F11 = 0x7A, // full screen in or out, the common toggle beside Page Up / Page Down
    VK_F12 = 0x7B,
    VK_SCROLL = 0x91,
    // Held down, the machine runs in warp. The machine's keyboard has no Tab key
    // (its table sends nothing for it) and the window gives it no other use.
    WARP_VIRTUAL_KEY = VK_TAB,
    MODIFIER_SHIFT = 1,
    MODIFIER_RIGHT_CTRL = 2,
    MODIFIER_LEFT_CTRL = 4,
    // Native scan codes of the two Ctrl keys (X11 and Wayland key codes: evdev + 8).
    SCAN_LEFT_CTRL = 37,
    SCAN_RIGHT_CTRL = 105,
    // The same on Windows: the keyboard's scan code, right Ctrl with the extended bit.
    WINDOWS_SCAN_LEFT_CTRL = 0x1D,
    WINDOWS_SCAN_RIGHT_CTRL = 0x11D,
    SCAN_ALTGR = 108,
    WINDOWS_SCAN_ALTGR = 0x138,
};

enum : int {
    KEYBOARD_HOST_CHARACTERS = 0,
    KEYBOARD_PROTEUS_POSITIONS = 1,
};

struct KeyboardReading {
    int mode;     // KEYBOARD_HOST_CHARACTERS or KEYBOARD_PROTEUS_POSITIONS
    int dead_key; // host characters: the accent key waiting for the next key, 0 none
};

extern KeyboardReading keyboard_reading;

// Which Ctrl key is held, tracked from each key's own press and release, since
// the host's modifier state does not tell left from right.
struct CtrlKeys {
    bool left_down;
    bool right_down;
    bool altgr_down;
};

extern CtrlKeys ctrl_keys;

void ctrl_keys_reset();

// The virtual-key number of a key event, 0 when the key has none.
int windows_virtual_key(const QKeyEvent& event);
// The same from its parts: the native scan code (0 when unknown), Qt's key and
// whether it came from the keypad. Letters follow the host layout; every other
// key follows its physical place.
int windows_virtual_key(int native_scan_code, int qt_key, bool keypad);

// Follows Ctrl presses and releases; call for every key press and release.
void track_ctrl_keys(const QKeyEvent& event);
int modifier_index(const QKeyEvent& event);

// Key presses and releases of the display: the window's own keys (Pause, Page Up,
// Page Down, F9, F10, F12, Scroll Lock, the warp key Tab) and Alt combinations stay
// with the window, the rest go to the machine's keyboard. True when the key was taken.
bool handle_key_press(const QKeyEvent& event);
bool handle_key_release(const QKeyEvent& event);
// Warp held by its key ends (the key released, or the window lost the focus).
void release_warp_key();
// Sends the keys of the display widget to the two functions above.
void attach_key_input(QWidget* display);
