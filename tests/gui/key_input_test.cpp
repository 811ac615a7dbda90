// Keys: the virtual-key numbers of the French layout, the modifier index with the
// two Ctrl keys told apart, and the keys the window keeps for itself.
#include "gui_fixture.h"
#include "host/qt/key_input.h"
#include "machine/keyboard.h"
#include "machine/memory.h"

namespace {

struct KeyCase {
    const char* what;
    int scan_code;
    int qt_key;
    bool keypad;
    int virtual_key;
};

const KeyCase KEY_CASES[] = {
    {"French A key", 24, Qt::Key_A, false, 'A'},
    {"letters follow the host layout", 24, Qt::Key_Q, false, 'Q'},
    {"French M place with a QWERTY host's semicolon", 47, Qt::Key_Semicolon, false, 'M'},
    {"digit row by place: & 1", 10, Qt::Key_Ampersand, false, '1'},
    {"digit row by place: à 0", 19, Qt::Key_Agrave, false, '0'},
    {"digit row shifted gives the same key", 11, Qt::Key_2, false, '2'},
    {") °", 20, Qt::Key_ParenRight, false, 0xDB},
    {"= +", 21, Qt::Key_Equal, false, 0xBB},
    {"^ dead key", 34, Qt::Key_Dead_Circumflex, false, 0xDD},
    {"$", 35, Qt::Key_Dollar, false, 0xBA},
    {"ù", 48, Qt::Key_Ugrave, false, 0xC0},
    {"²", 49, Qt::Key_twosuperior, false, 0xDE},
    {"*", 51, Qt::Key_Asterisk, false, 0xDC},
    {"< >", 94, Qt::Key_Less, false, 0xE2},
    {", ?", 58, Qt::Key_Comma, false, 0xBC},
    {"; .", 59, Qt::Key_Semicolon, false, 0xBE},
    {": /", 60, Qt::Key_Colon, false, 0xBF},
    {"! §", 61, Qt::Key_Exclam, false, 0xDF},
    {"Escape", 9, Qt::Key_Escape, false, 0x1B},
    {"Backspace", 22, Qt::Key_Backspace, false, 0x08},
    {"Return", 36, Qt::Key_Return, false, 0x0D},
    {"space", 65, Qt::Key_Space, false, 0x20},
    {"Up", 111, Qt::Key_Up, false, 0x26},
    {"Left", 113, Qt::Key_Left, false, 0x25},
    {"keypad 7 with Num Lock", 79, Qt::Key_7, true, 0x67},
    {"keypad 7 without Num Lock is Home", 79, Qt::Key_Home, true, 0x24},
    {"keypad 9 without Num Lock is Page Up", 81, Qt::Key_PageUp, true, 0x21},
    {"F12 without a scan code", 0, Qt::Key_F12, false, 0x7B},
    {"digit without a scan code", 0, Qt::Key_5, false, '5'},
    {"unknown key", 0, Qt::Key_Launch0, false, 0},
};

TEST(KeyTranslation, FrenchLayoutVirtualKeys)
{
    for (const KeyCase& c : KEY_CASES)
        EXPECT_EQ(windows_virtual_key(c.scan_code, c.qt_key, c.keypad), c.virtual_key) << c.what;
}

// Every key code is 0 but the one expected, so a wrong key or index delivers nothing.
void expect_delivered(int virtual_key, int index, int qt_key, Qt::KeyboardModifiers modifiers,
                      int scan_code, bool auto_repeat = false)
{
    key_table = KeyTable{};
    key_table.codes[virtual_key][index] = 0x5A;
    memory.io[io_index(IO_KEY_DATA)] = 0;
    memory.io[io_index(IO_KEY_STATUS)] = 0;
    send_key(QEvent::KeyPress, qt_key, modifiers, scan_code, auto_repeat);
    EXPECT_EQ(memory.io[io_index(IO_KEY_DATA)], 0x5A);
    EXPECT_EQ(memory.io[io_index(IO_KEY_STATUS)], 0x80);
}

TEST_F(MainWindowTest, KeysReachTheMachineWithTheModifierIndex)
{
    {
        SCOPED_TRACE("plain");
        expect_delivered('A', 0, Qt::Key_A, Qt::NoModifier, 24);
    }
    {
        SCOPED_TRACE("auto-repeat");
        expect_delivered('A', 0, Qt::Key_A, Qt::NoModifier, 24, true);
    }
    {
        SCOPED_TRACE("Shift");
        expect_delivered('1', 1, Qt::Key_1, Qt::ShiftModifier, 10);
    }
    send_key(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier, SCAN_RIGHT_CTRL);
    {
        SCOPED_TRACE("right Ctrl");
        expect_delivered('A', 2, Qt::Key_A, Qt::ControlModifier, 24);
    }
    {
        SCOPED_TRACE("Shift and right Ctrl");
        expect_delivered('A', 3, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier, 24);
    }
    send_key(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier, SCAN_RIGHT_CTRL);
    send_key(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier, SCAN_LEFT_CTRL);
    {
        SCOPED_TRACE("left Ctrl");
        expect_delivered('A', 4, Qt::Key_A, Qt::ControlModifier, 24);
    }
    send_key(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier, SCAN_LEFT_CTRL);
    {
        SCOPED_TRACE("released");
        expect_delivered('A', 0, Qt::Key_A, Qt::NoModifier, 24);
    }
}

TEST_F(MainWindowTest, CtrlKeysAreToldApartAndForgotten)
{
    auto index_of = [](Qt::KeyboardModifiers modifiers) {
        QKeyEvent event(QEvent::KeyPress, Qt::Key_A, modifiers, 24, 0, 0);
        return modifier_index(event);
    };
    send_key(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier, SCAN_LEFT_CTRL);
    send_key(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier, SCAN_RIGHT_CTRL);
    EXPECT_EQ(index_of(Qt::ControlModifier | Qt::ShiftModifier), 7);
    // An auto-repeated release is not the key letting go.
    send_key(QEvent::KeyRelease, Qt::Key_Control, Qt::ControlModifier, SCAN_LEFT_CTRL, true);
    EXPECT_EQ(index_of(Qt::ControlModifier), 6);
    send_key(QEvent::KeyRelease, Qt::Key_Control, Qt::ControlModifier, SCAN_LEFT_CTRL);
    EXPECT_EQ(index_of(Qt::ControlModifier), 2);

    // Focus lost with a Ctrl held: its release goes elsewhere, so it is forgotten.
    send_key(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier, SCAN_LEFT_CTRL);
    QFocusEvent focus_out(QEvent::FocusOut);
    QApplication::sendEvent(host_state.display, &focus_out);
    EXPECT_EQ(index_of(Qt::ControlModifier), 0);

    // A host state without Ctrl also clears a press whose release never came.
    send_key(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier, SCAN_RIGHT_CTRL);
    EXPECT_EQ(index_of(Qt::NoModifier), 0);
}

TEST_F(MainWindowTest, IndexesFiveToSevenSendNothing)
{
    key_table = KeyTable{};
    for (int index = 0; index < KEY_MODIFIER_COLUMNS; ++index)
        key_table.codes['A'][index] = 0x41;
    memory.io[io_index(IO_KEY_STATUS)] = 0; // no code waiting: any code sent would show
    send_key(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier, SCAN_LEFT_CTRL);
    send_key(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier, 24);
    EXPECT_EQ(memory.io[io_index(IO_KEY_STATUS)] & 0x80, 0);
}

TEST_F(MainWindowTest, WindowKeysDoNotReachTheMachine)
{
    // F12 and F9 go to the screenshot and the debugger window (settings/qt/,
    // debugger/qt/), whose own tests show what they do.
    key_table = KeyTable{};
    for (int key = 0; key < KEY_TABLE_ROWS; ++key)
        key_table.codes[key][0] = 0x41;

    struct Kept {
        int qt_key;
        int scan_code;
    };
    const Kept kept[] = {{Qt::Key_F12, 96},        {Qt::Key_F12, 96},       {Qt::Key_F9, 75},
                         {Qt::Key_ScrollLock, 78}, {Qt::Key_PageDown, 117}, {Qt::Key_F10, 76}};
    BoxAnswerer answerer(QMessageBox::Ok); // the screenshot's box
    for (const Kept& key : kept) {
        memory.io[io_index(IO_KEY_STATUS)] = 0;
        send_key(QEvent::KeyPress, key.qt_key, Qt::NoModifier, key.scan_code);
        EXPECT_EQ(memory.io[io_index(IO_KEY_STATUS)], 0) << key.qt_key;
    }

    // Alt combinations belong to the menu.
    send_key(QEvent::KeyPress, Qt::Key_F, Qt::AltModifier, 41);
    EXPECT_EQ(memory.io[io_index(IO_KEY_STATUS)], 0);

    // A key pressed while paused reaches the machine and leaves the pause alone.
    set_paused(1);
    send_key(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, 23);
    EXPECT_EQ(memory.io[io_index(IO_KEY_STATUS)], 0x80);
    EXPECT_TRUE(host_state.paused);
}

} // namespace
