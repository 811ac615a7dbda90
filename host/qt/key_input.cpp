#include "host/qt/key_input.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QObject>
#include <QWidget>

#include "cpu/run_slice.h"
#include "debugger/qt/debugger_window.h"
#include "host/host_hooks.h"
#include "host/machine_tick.h"
#include "host/qt/display_output.h"
#include "host/qt/host_state.h"
#include "host/qt/main_window.h"
#include "host/qt/typing_window.h"
#include "machine/key_queue.h"
#include "machine/keyboard.h"
#include "settings/qt/screenshots.h"

CtrlKeys ctrl_keys;
KeyboardReading keyboard_reading;

void ctrl_keys_reset()
{
    ctrl_keys = CtrlKeys{};
}

namespace {

struct PhysicalKey {
    int scan_code;   // X11/Wayland key code (evdev code + 8)
    int virtual_key; // what Windows reports for that place with the French layout
};

// The keyboard by place. The comment gives the key at that place on a French
// keyboard (unshifted / shifted). Places that carry letters on the French layout
// are listed too: they serve when the host layout puts a sign there (a QWERTY
// host's ';' key is the French M key).
constexpr PhysicalKey PHYSICAL_KEYS[] =
    {
        {9, 0x1B},  // Escape
        {10, 0x31}, // & 1
        {11, 0x32}, // é 2
        {12, 0x33}, // " 3
        {13, 0x34}, // ' 4
        {14, 0x35}, // ( 5
        {15, 0x36}, // - 6
        {16, 0x37}, // è 7
        {17, 0x38}, // _ 8
        {18, 0x39}, // ç 9
        {19, 0x30}, // à 0
        {20, 0xDB}, // ) °   VK_OEM_4
        {21, 0xBB}, // = +   VK_OEM_PLUS
        {22, 0x08}, // Backspace
        {23, 0x09}, // Tab
        {24, 'A'},   {25, 'Z'},  {26, 'E'},  {27, 'R'},  {28, 'T'},  {29, 'Y'},
        {30, 'U'},   {31, 'I'},  {32, 'O'},  {33, 'P'},  {34, 0xDD}, // ^ ¨   VK_OEM_6
        {35, 0xBA},                                                  // $ £   VK_OEM_1
        {36, 0x0D},                                                  // Return
        {37, 0x11},                                                  // left Ctrl
        {38, 'Q'},   {39, 'S'},  {40, 'D'},  {41, 'F'},  {42, 'G'},  {43, 'H'},
        {44, 'J'},   {45, 'K'},  {46, 'L'},  {47, 'M'},  {48, 0xC0}, // ù %   VK_OEM_3
        {49, 0xDE},                                                  // ²     VK_OEM_7
        {50, 0x10},                                                  // left Shift
        {51, 0xDC},                                                  // * µ   VK_OEM_5
        {52, 'W'},   {53, 'X'},  {54, 'C'},  {55, 'V'},  {56, 'B'},  {57, 'N'},
        {58, 0xBC},                                                  // , ?   VK_OEM_COMMA
        {59, 0xBE},                                                  // ; .   VK_OEM_PERIOD
        {60, 0xBF},                                                  // : /   VK_OEM_2
        {61, 0xDF},                                                  // ! §   VK_OEM_8
        {62, 0x10},                                                  // right Shift
        {63, 0x6A},                                                  // keypad *
        {64, 0x12},                                                  // Alt
        {65, 0x20},                                                  // space
        {66, 0x14},                                                  // Caps Lock
        {67, 0x70},  {68, 0x71}, {69, 0x72}, {70, 0x73}, {71, 0x74}, // F1-F5
        {72, 0x75},  {73, 0x76}, {74, 0x77}, {75, 0x78}, {76, 0x79}, // F6-F10
        {77, 0x90},                                                  // Num Lock
        {78, 0x91},                                                  // Scroll Lock
        {79, 0x67},  {80, 0x68}, {81, 0x69},                         // keypad 7 8 9
        {82, 0x6D},                                                  // keypad -
        {83, 0x64},  {84, 0x65}, {85, 0x66},                         // keypad 4 5 6
        {86, 0x6B},                                                  // keypad +
        {87, 0x61},  {88, 0x62}, {89, 0x63},                         // keypad 1 2 3
        {90, 0x60},                                                  // keypad 0
        {91, 0x6E},                                                  // keypad .
        {94, 0xE2},                                                  // < >   VK_OEM_102
        {95, 0x7A},                                                  // F11
        {96, 0x7B},                                                  // F12
        {104, 0x0D},                                                 // keypad Enter
        {105, 0x11},                                                 // right Ctrl
        {106, 0x6F},                                                 // keypad /
        {107, 0x2C},                                                 // Print Screen
        {108, 0x12},                                                 // AltGr
        {110, 0x24},                                                 // Home
        {111, 0x26},                                                 // Up
        {112, 0x21},                                                 // Page Up
        {113, 0x25},                                                 // Left
        {114, 0x27},                                                 // Right
        {115, 0x23},                                                 // End
        {116, 0x28},                                                 // Down
        {117, 0x22},                                                 // Page Down
        {118, 0x2D},                                                 // Insert
        {119, 0x2E},                                                 // Delete
        {127, 0x13},                                                 // Pause
        {133, 0x5B},                                                 // left Windows key
        {134, 0x5C},                                                 // right Windows key
        {135, 0x5D},                                                 // Menu key
};

struct NamedKey {
    int qt_key;
    int virtual_key;
};

// Keys that are the same wherever they sit, for events without a scan code and
// for the keypad with Num Lock off (its keys then report as these).
constexpr NamedKey NAMED_KEYS[] = {
    {Qt::Key_Escape, 0x1B},  {Qt::Key_Backspace, 0x08}, {Qt::Key_Tab, 0x09},
    {Qt::Key_Backtab, 0x09}, {Qt::Key_Return, 0x0D},    {Qt::Key_Enter, 0x0D},
    {Qt::Key_Space, 0x20},   {Qt::Key_Shift, 0x10},     {Qt::Key_Control, 0x11},
    {Qt::Key_Alt, 0x12},     {Qt::Key_AltGr, 0x12},     {Qt::Key_CapsLock, 0x14},
    {Qt::Key_Pause, 0x13},   {Qt::Key_PageUp, 0x21},    {Qt::Key_PageDown, 0x22},
    {Qt::Key_End, 0x23},     {Qt::Key_Home, 0x24},      {Qt::Key_Left, 0x25},
    {Qt::Key_Up, 0x26},      {Qt::Key_Right, 0x27},     {Qt::Key_Down, 0x28},
    {Qt::Key_Print, 0x2C},   {Qt::Key_Insert, 0x2D},    {Qt::Key_Delete, 0x2E},
    {Qt::Key_Clear, 0x0C},   {Qt::Key_NumLock, 0x90},   {Qt::Key_ScrollLock, 0x91},
    {Qt::Key_Menu, 0x5D},
};

int named_key(int qt_key)
{
    for (const NamedKey& key : NAMED_KEYS)
        if (key.qt_key == qt_key) return key.virtual_key;
    if (qt_key >= Qt::Key_F1 && qt_key <= Qt::Key_F24) return 0x70 + (qt_key - Qt::Key_F1);
    return 0;
}

int physical_key(int scan_code)
{
    for (const PhysicalKey& key : PHYSICAL_KEYS)
        if (key.scan_code == scan_code) return key.virtual_key;
    return 0;
}

bool is_keypad_digit_place(int virtual_key)
{
    return virtual_key >= 0x60 && virtual_key <= 0x69;
}

} // namespace

int windows_virtual_key(int native_scan_code, int qt_key, bool keypad)
{
    if (qt_key >= Qt::Key_A && qt_key <= Qt::Key_Z) return 'A' + (qt_key - Qt::Key_A);
    const int by_place = physical_key(native_scan_code);
    if (by_place != 0) {
        // Num Lock off: the keypad's digit places report as navigation keys.
        if (keypad && (is_keypad_digit_place(by_place) || by_place == 0x6E) &&
            !(qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9) && qt_key != Qt::Key_Period &&
            qt_key != Qt::Key_Comma) {
            const int named = named_key(qt_key);
            if (named != 0) return named;
        }
        return by_place;
    }
    if (keypad && qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9) return 0x60 + (qt_key - Qt::Key_0);
    if (qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9) return '0' + (qt_key - Qt::Key_0);
    return named_key(qt_key);
}

int windows_virtual_key(const QKeyEvent& event)
{
#ifdef Q_OS_WIN
    return int(event.nativeVirtualKey()) & 0xFF;
#else
    return windows_virtual_key(int(event.nativeScanCode()), event.key(),
                               event.modifiers().testFlag(Qt::KeypadModifier));
#endif
}

void track_ctrl_keys(const QKeyEvent& event)
{
    if (event.isAutoRepeat()) return;
    const bool pressed = event.type() == QEvent::KeyPress;
    const int scan_code = int(event.nativeScanCode());
    if (event.key() == Qt::Key_AltGr ||
        (event.key() == Qt::Key_Alt && scan_code == WINDOWS_SCAN_ALTGR)) {
        ctrl_keys.altgr_down = pressed;
        return;
    }
    if (event.key() != Qt::Key_Control) return;
    // A Ctrl key that is not known as the right one counts as the left one.
    if (scan_code == SCAN_RIGHT_CTRL || scan_code == WINDOWS_SCAN_RIGHT_CTRL) {
        ctrl_keys.right_down = pressed;
    } else {
        ctrl_keys.left_down = pressed;
    }
}

int modifier_index(const QKeyEvent& event)
{
    // A release that never reached us (the key let go in another window) must not
    // leave a Ctrl stuck: without Ctrl in the host's state, neither is held. The
    // Ctrl key's own press is the exception, as the state may not show it yet.
    if (!event.modifiers().testFlag(Qt::ControlModifier) && event.key() != Qt::Key_Control) {
        ctrl_keys.left_down = false;
        ctrl_keys.right_down = false;
    }
    int index = 0;
    if (event.modifiers().testFlag(Qt::ShiftModifier)) index += MODIFIER_SHIFT;
    if (ctrl_keys.right_down) index += MODIFIER_RIGHT_CTRL;
    if (ctrl_keys.left_down) index += MODIFIER_LEFT_CTRL;
    return index;
}

namespace {

// The keys the window keeps for itself: pause, full screen, debugger,
// screenshot and program reset.
void run_kept_key(int virtual_key)
{
    switch (virtual_key) {
    case VK_PAUSE: set_paused(1 - (host_state.paused ? 1 : 0)); break;
    case VK_PRIOR: set_full_screen(1); break;
    case VK_NEXT: set_full_screen(0); break;
    case VK_F11: set_full_screen(host_state.full_screen ? 0 : 1); break;
    case VK_F9: open_debugger_window(); break;
    case VK_F12: quick_screenshot(); break;
    case VK_SCROLL: program_reset(); break;
    default: break;
    }
}

bool is_kept_key(int virtual_key)
{
    return virtual_key == VK_PAUSE || virtual_key == VK_PRIOR || virtual_key == VK_NEXT ||
           virtual_key == VK_F9 || virtual_key == VK_F11 || virtual_key == VK_F12 ||
           virtual_key == VK_SCROLL;
}

// Takes the display's keys before the widget's own handling, which would use Tab
// for focus; a Ctrl key released while the display had lost the focus was never seen.
class KeyFilter : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress: return handle_key_press(*static_cast<QKeyEvent*>(event));
        case QEvent::KeyRelease: return handle_key_release(*static_cast<QKeyEvent*>(event));
        case QEvent::FocusOut:
            ctrl_keys_reset();
            release_warp_key();
            break;
        default: break;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

namespace {

bool is_dead_key(int qt_key)
{
    return qt_key >= Qt::Key_Dead_Grave && qt_key <= Qt::Key_Dead_Longsolidusoverlay;
}

// The character a key event typed, 0 for none (a key without a character, or a
// control character such as Return's), -1 for one the machine has no code for.
int typed_character(const QKeyEvent& event)
{
    const QString text = event.text();
    if (text.isEmpty()) return 0;
    const char32_t c = text.toUcs4().value(0);
    if (c < 0x20 || c == 0x7F) return 0;
    if (text.toUcs4().size() != 1) return -1;
    // é, on the French keyboard's 2, is the one character above ASCII the machine has.
    if (c > 0x7E && c != U'é') return -1;
    return int(c);
}

// Types one host character through the key table's entry for its code; a
// character the machine cannot show is dropped.
void type_character(char32_t character, bool auto_repeat)
{
    if (character < 0x20 || character == 0x7F || (character > 0x7E && character != U'é')) return;
    int virtual_key = 0;
    int modifiers = 0;
    if (key_for_code(character_code(int(character)), virtual_key, modifiers))
        key_press(virtual_key, modifiers, auto_repeat);
}

struct DeadKeySign {
    int qt_key;
    char32_t sign; // what the accent types alone, 0 when the machine cannot show it
};

// The accents of the French and German layouts. The machine has ^, ` and ~; for
// the acute accent it has the apostrophe, and nothing for the diaeresis.
constexpr DeadKeySign DEAD_KEY_SIGNS[] = {
    {Qt::Key_Dead_Circumflex, U'^'}, {Qt::Key_Dead_Grave, U'`'},  {Qt::Key_Dead_Tilde, U'~'},
    {Qt::Key_Dead_Acute, U'\''},     {Qt::Key_Dead_Diaeresis, 0},
};

char32_t dead_key_sign(int qt_key)
{
    for (const DeadKeySign& row : DEAD_KEY_SIGNS)
        if (row.qt_key == qt_key) return row.sign;
    return 0;
}

bool is_modifier_key(int qt_key)
{
    return qt_key == Qt::Key_Shift || qt_key == Qt::Key_Control || qt_key == Qt::Key_Alt ||
           qt_key == Qt::Key_AltGr || qt_key == Qt::Key_Meta || qt_key == Qt::Key_CapsLock;
}

// The key after a dead key, with the character it typed: composed as a desktop
// composes it where the machine can show the result (the sign itself for the
// space or the dead key again, é for the acute accent and e), otherwise the
// accent's sign followed by the letter, so that ^ then a letter types both, as
// BASIC's power operator wants.
void type_after_dead_key(int dead_key, char32_t character, bool auto_repeat)
{
    const char32_t sign = dead_key_sign(dead_key);
    if (character == U' ' || character == sign) {
        type_character(sign, auto_repeat);
        return;
    }
    // A desktop that composed already hands over the accented letter itself.
    if (character > 0x7E && character != U'é') {
        const QString parts = QChar(character).decomposition();
        if (!parts.isEmpty()) character = parts.toUcs4().value(0);
    }
    if (dead_key == Qt::Key_Dead_Acute && character == U'e') character = U'é';
    if (character != U'é') type_character(sign, auto_repeat);
    type_character(character, auto_repeat);
}

// Host characters: the character goes through the key table's entry for its
// code. Answers false when the event is to go by the key instead.
bool press_host_character(const QKeyEvent& event, int index)
{
    // Ctrl combinations are the machine's control codes and graphics, by key;
    // Ctrl with Alt is how Windows reports AltGr, whose characters type as such.
    const bool ctrl = (index & (MODIFIER_LEFT_CTRL | MODIFIER_RIGHT_CTRL)) != 0;
    if (ctrl && !event.modifiers().testFlag(Qt::AltModifier)) return false;
    const int pending = keyboard_reading.dead_key;
    if (is_dead_key(event.key())) {
        if (event.isAutoRepeat()) return true;
        // The same accent twice types it; another one types the first alone.
        keyboard_reading.dead_key = pending == event.key() ? 0 : event.key();
        if (pending != 0) type_character(dead_key_sign(pending), false);
        return true;
    }
    const int character = typed_character(event);
    if (pending != 0 && !is_modifier_key(event.key())) {
        keyboard_reading.dead_key = 0;
        const QString text = event.text();
        if (!text.isEmpty() && text.toUcs4().value(0) >= 0x20) {
            type_after_dead_key(pending, text.toUcs4().value(0), event.isAutoRepeat());
            return true;
        }
    }
    if (character == 0) return false;
    type_character(char32_t(character > 0 ? character : 0), event.isAutoRepeat());
    return true; // a character the machine cannot show is dropped
}

} // namespace

bool handle_key_press(const QKeyEvent& event)
{
    track_ctrl_keys(event);
    if (trigger_lit_bar_command(event.key())) return true;
    const int virtual_key = windows_virtual_key(event);
    // Alt combinations and F10 are the system's keys (menu access), not the machine's.
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if (virtual_key == VK_F10) {
        if (modifiers != Qt::NoModifier || host_state.menu == nullptr ||
            !host_state.menu->isVisible())
            return false;
        host_state.menu->setActiveAction(host_state.menu->actions().value(0));
        return true;
    }
    if (modifiers.testFlag(Qt::AltModifier) && !modifiers.testFlag(Qt::ControlModifier))
        return false;
    // Paste as terminals offer it: Ctrl+V alone stays the machine's control code.
    const bool shift_only = (modifiers & ~Qt::KeypadModifier) == Qt::ShiftModifier;
    if ((virtual_key == 'V' && modifiers == (Qt::ShiftModifier | Qt::ControlModifier)) ||
        (virtual_key == VK_INSERT && shift_only)) {
        type_clipboard(true);
        return true;
    }
    if (is_kept_key(virtual_key)) {
        run_kept_key(virtual_key);
        return true;
    }
    if (virtual_key == WARP_VIRTUAL_KEY) {
        if (!warp.key_held) {
            warp.key_held = true;
            show_pause_state();
        }
        return true;
    }
    int index = modifier_index(event);
    if (keyboard_reading.mode == KEYBOARD_HOST_CHARACTERS) {
        if (press_host_character(event, index)) return true;
    } else if (ctrl_keys.altgr_down) {
        index |= MODIFIER_LEFT_CTRL;
    }
    if (virtual_key == 0) return false;
    key_press(virtual_key, index, event.isAutoRepeat());
    return true;
}

bool handle_key_release(const QKeyEvent& event)
{
    track_ctrl_keys(event);
    // The auto-repeat's releases come between its presses while the key stays down.
    if (windows_virtual_key(event) == WARP_VIRTUAL_KEY && !event.isAutoRepeat()) release_warp_key();
    return true;
}

void release_warp_key()
{
    if (!warp.key_held) return;
    warp.key_held = false;
    show_pause_state();
}

void attach_key_input(QWidget* display)
{
    display->installEventFilter(new KeyFilter(display));
}
