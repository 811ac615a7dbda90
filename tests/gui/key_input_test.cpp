// Keys: the virtual-key numbers of the French layout, the modifier index with the
// two Ctrl keys told apart, and the keys the window keeps for itself.
#include <QAction>
#include <QActionGroup>
#include <QMenuBar>
#include <QTest>
#include <deque>
#include <vector>

#include "gui_fixture.h"
#include "host/qt/dialog_layer.h"
#include "host/qt/key_input.h"
#include "machine/key_queue.h"
#include "machine/keyboard.h"
#include "machine/memory.h"

namespace {

// The firmware takes the waiting key as its console does: status, then data, to 0.
void take_key()
{
    memory.io[io_index(IO_KEY_STATUS)] = 0;
    memory.io[io_index(IO_KEY_DATA)] = 0;
}

// Follows a host key press from Qt down to the machine's keyboard registers. The translation to
// virtual keys is checked alone from a table. Other tests send events to the display, which pass
// through the modifier index and key_table, or through the typed character, and end as a code in
// IO_KEY_DATA with bit 7 of IO_KEY_STATUS set. These registers, key_table, keyboard_reading and
// the record of held Ctrl keys are shared state, so tests clear the status before a press and
// release each Ctrl or AltGr before the next case.
struct KeyCase {
    const char* what;
    int scan_code;
    int qt_key;
    bool keypad;
    int virtual_key;
};

// Letters follow the Qt key: scan code 24 gives 'A' or 'Q' as the host reports it. Signs and
// digits follow the place: 47 gives 'M' even when the host calls it a semicolon, and 10 gives '1'
// for an ampersand. On the keypad the Qt key decides again, 79 being 0x67 or 0x24. With scan code
// 0 only the Qt key is left, and an unknown key gives 0.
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
    take_key();
    send_key(QEvent::KeyPress, qt_key, modifiers, scan_code, auto_repeat);
    EXPECT_EQ(memory.io[io_index(IO_KEY_DATA)], 0x5A);
    EXPECT_EQ(memory.io[io_index(IO_KEY_STATUS)], 0x80);
}

// The index adds 1 for Shift, 2 for the right Ctrl and 4 for the left Ctrl, so Shift with the
// right Ctrl is 3. The Ctrl presses stay in force across the calls between them, which makes the
// order of the steps matter.
TEST_F(MainWindowTest, KeysReachTheMachineWithTheModifierIndex)
{
    {
        SCOPED_TRACE("plain");
        expect_delivered('A', 0, Qt::Key_A, Qt::NoModifier, 24);
    }
    {
        SCOPED_TRACE("auto-repeat");
        // A repeated press must deliver its code again, just as the first press does.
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
    // Without this release the left Ctrl below would add to the right one and give index 6 instead
    // of 4.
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
    // Asks for the index directly, without sending the A key to the display. Qt's ControlModifier
    // does not say which Ctrl is down; that comes from the Ctrl presses sent before.
    auto index_of = [](Qt::KeyboardModifiers modifiers) {
        QKeyEvent event(QEvent::KeyPress, Qt::Key_A, modifiers, 24, 0, 0);
        return modifier_index(event);
    };
    send_key(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier, SCAN_LEFT_CTRL);
    send_key(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier, SCAN_RIGHT_CTRL);
    // Left Ctrl 4, right Ctrl 2 and Shift 1 add up to 7.
    EXPECT_EQ(index_of(Qt::ControlModifier | Qt::ShiftModifier), 7);
    // An auto-repeated release is not the key letting go.
    send_key(QEvent::KeyRelease, Qt::Key_Control, Qt::ControlModifier, SCAN_LEFT_CTRL, true);
    // Still 4 + 2: had the repeated release counted, this would be 2.
    EXPECT_EQ(index_of(Qt::ControlModifier), 6);
    send_key(QEvent::KeyRelease, Qt::Key_Control, Qt::ControlModifier, SCAN_LEFT_CTRL);
    EXPECT_EQ(index_of(Qt::ControlModifier), 2);

    // Focus lost with a Ctrl held: its release goes elsewhere, so it is forgotten.
    send_key(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier, SCAN_LEFT_CTRL);
    QFocusEvent focus_out(QEvent::FocusOut);
    // The right Ctrl is also still held from the steps above, so the 0 expected next shows that
    // both keys are forgotten, although the event still claims ControlModifier.
    QApplication::sendEvent(host_state.display, &focus_out);
    EXPECT_EQ(index_of(Qt::ControlModifier), 0);

    // A host state without Ctrl also clears a press whose release never came.
    send_key(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier, SCAN_RIGHT_CTRL);
    EXPECT_EQ(index_of(Qt::NoModifier), 0);
}

TEST_F(MainWindowTest, IndexesFiveToSevenSendNothing)
{
    key_table = KeyTable{};
    // Each column of the key gets a code, so silence can only come from the index being refused
    // and not from an empty entry.
    for (int index = 0; index < KEY_MODIFIER_COLUMNS; ++index)
        key_table.codes['A'][index] = 0x41;
    memory.io[io_index(IO_KEY_STATUS)] = 0; // no code waiting: any code sent would show
    send_key(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier, SCAN_LEFT_CTRL);
    // Left Ctrl 4 plus Shift 1 makes index 5.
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
                         {Qt::Key_ScrollLock, 78}, {Qt::Key_PageDown, 117}, {Qt::Key_F10, 76},
                         {Qt::Key_Tab, 23}};
    BoxAnswerer answerer(QMessageBox::Ok); // the screenshot's box
    for (const Kept& key : kept) {
        take_key();
        send_key(QEvent::KeyPress, key.qt_key, Qt::NoModifier, key.scan_code);
        EXPECT_EQ(memory.io[io_index(IO_KEY_STATUS)], 0) << key.qt_key;
    }

    // Alt combinations belong to the menu.
    send_key(QEvent::KeyPress, Qt::Key_F, Qt::AltModifier, 41);
    EXPECT_EQ(memory.io[io_index(IO_KEY_STATUS)], 0);

    // A key pressed while paused reaches the machine and leaves the pause alone
    // (the key register free, as the firmware leaves it: status and data clear).
    memory.io[io_index(IO_KEY_DATA)] = 0;
    set_paused(1);
    send_key(QEvent::KeyPress, Qt::Key_Home, Qt::NoModifier, 110);
    EXPECT_EQ(memory.io[io_index(IO_KEY_STATUS)], 0x80);
    EXPECT_TRUE(host_state.paused);
}

} // namespace

namespace {

// Three host layouts as X reports them: for each key by its scan code, the text
// it types alone, with Shift and with AltGr ("" for nothing). A dead key is
// written as "dead" followed by what it gives once the desktop has composed it
// with the space bar.
struct LayoutKey {
    int scan_code;
    // Index 0 is the key alone, 1 with Shift, 2 with AltGr. The pointers own nothing; they refer
    // to literals or to the texts kept by key_row().
    const char* levels[3];
};

struct HostLayout {
    const char* name;
    std::vector<LayoutKey> keys;
};

// Lays strings over consecutive scan codes: key_row(24, "azertyuiop", ...) puts a on 24, z on 25
// and so on. The plain string sets the number of keys; a shorter shifted or AltGr string leaves
// the remaining levels empty.
std::vector<LayoutKey> key_row(int first_scan, const char* plain, const char* shifted,
                               const char* altgr = "")
{
    std::vector<LayoutKey> keys;
    // Decoded to code points so that an accented letter takes one place. Counted in UTF-8 bytes,
    // the é of the French digit row would push the following keys to wrong scan codes.
    const QList<uint> a = QString::fromUtf8(plain).toUcs4();
    const QList<uint> b = QString::fromUtf8(shifted).toUcs4();
    const QList<uint> c = QString::fromUtf8(altgr).toUcs4();
    // Static, so the texts outlive the call, and a deque, because adding at its end never moves
    // the strings already there. In a vector, growth could move them and leave the c_str()
    // pointers dangling.
    static std::deque<std::string> texts; // the keys point into these
    for (int i = 0; i < a.size(); ++i) {
        LayoutKey key{first_scan + i, {"", "", ""}};
        const QList<uint>* levels[3] = {&a, &b, &c};
        for (int level = 0; level < 3; ++level) {
            // A place beyond the end of a string counts as blank, like a space inside it.
            const uint ch = i < levels[level]->size() ? levels[level]->at(i) : ' ';
            // Only the row starting at 65, the space bar, keeps a space as a real character. There
            // even the missing AltGr string yields one, so AltGr with the space bar is typed too.
            if (ch == ' ' && !(first_scan == 65)) continue; // a blank place in the row
            const char32_t one[2] = {ch, 0};
            texts.push_back(QString::fromUcs4(one, 1).toStdString());
            key.levels[level] = texts.back().c_str();
        }
        keys.push_back(key);
    }
    return keys;
}

// Copies the keys in row order. Only the pointers are copied, which stay good because the texts
// live in key_row().
std::vector<LayoutKey> join(std::initializer_list<std::vector<LayoutKey>> rows)
{
    std::vector<LayoutKey> keys;
    for (const auto& row : rows)
        keys.insert(keys.end(), row.begin(), row.end());
    return keys;
}

const std::vector<HostLayout>& host_layouts()
{
    // Built once, on the first call. French place 34 and German places 21 and 49 are absent from
    // the rows because they are dead keys, which DEAD_KEYS covers.
    static const std::vector<HostLayout> layouts = {
        {"us", join({key_row(10, "1234567890-=", "!@#$%^&*()_+"),
                     key_row(24, "qwertyuiop[]", "QWERTYUIOP{}"),
                     key_row(38, "asdfghjkl;'`", "ASDFGHJKL:\"~"), key_row(51, "\\", "|"),
                     key_row(52, "zxcvbnm,./", "ZXCVBNM<>?"), key_row(65, " ", " ")})},
        {"fr", join({key_row(10, "&é\"'(-è_çà)=", "1234567890°+", " ~#{[|`\\^@]}"),
                     key_row(24, "azertyuiop", "AZERTYUIOP"), key_row(35, "$", "£", "¤"),
                     key_row(38, "qsdfghjklmù²", "QSDFGHJKLM% "), key_row(51, "*", "µ"),
                     key_row(52, "wxcvbn,;:!", "WXCVBN?./§"), key_row(94, "<", ">"),
                     key_row(65, " ", " ")})},
        {"de", join({key_row(10, "1234567890ß", "!\"§$%&/()=?", " ²³   {[]}\\"),
                     key_row(24, "qwertzuiopü+", "QWERTZUIOPÜ*", "@          ~"),
                     key_row(38, "asdfghjklöä", "ASDFGHJKLÖÄ"), key_row(51, "#", "'"),
                     key_row(52, "yxcvbnm,.-", "YXCVBNM;:_"), key_row(94, "<", ">", "|"),
                     key_row(65, " ", " ")})},
    };
    return layouts;
}

// Dead keys: the key, whether Shift is held, and the sign it gives with the space bar.
struct DeadKey {
    // Must match a HostLayout name exactly. An entry with any other name is skipped without a
    // word, and shows only if its sign is then found never typed.
    const char* layout;
    int scan_code;
    bool shifted;
    int qt_key;
    char sign;
};

// Goes through the menu action, because trigger() flips the mark of a checkable action as a click
// does. Calling run_command() would not exercise that. Actions that open a submenu are passed
// over, since only a plain item stands for the command.
void menu_action_trigger(int command)
{
    for (QAction* action : host_state.menu->findChildren<QAction*>())
        if (action->data().toInt() == command && !action->menu()) {
            action->trigger();
            return;
        }
    ADD_FAILURE() << "no menu item " << command;
}

// On the German layout ^ and ` appear on no ordinary level, so without these entries the check for
// every printable character would fail.
const DeadKey DEAD_KEYS[] = {
    {"fr", 34, false, Qt::Key_Dead_Circumflex, '^'},
    {"de", 49, false, Qt::Key_Dead_Circumflex, '^'},
    {"de", 21, true, Qt::Key_Dead_Grave, '`'},
};

// Sends a key with the text the host composed for it, which the character mode needs. sendEvent()
// delivers before it returns, so the registers can be read straight afterwards.
void send_text_key(int qt_key, Qt::KeyboardModifiers modifiers, int scan_code, const QString& text,
                   QEvent::Type type = QEvent::KeyPress)
{
    QKeyEvent event(type, qt_key, modifiers, quint32(scan_code), 0, 0, text);
    QApplication::sendEvent(host_state.display, &event);
}

int qt_key_of(const QString& text)
{
    // Qt numbers the plain letter keys by their capitals: "a" is 0x61 and becomes 0x41, Qt::Key_A.
    // An empty text gives 0 instead of reading past the end.
    const char32_t c = text.toUcs4().value(0);
    return int(QChar::toUpper(c));
}

// Types one character as the layout's key would: AltGr pressed around it when
// it is on the third level. Answers the code the machine got, -1 for none.
int type_level(const LayoutKey& key, int level)
{
    const QString text = QString::fromUtf8(key.levels[level]);
    memory.io[io_index(IO_KEY_DATA)] = 0;
    take_key();
    if (level == 2) send_text_key(Qt::Key_AltGr, Qt::NoModifier, SCAN_ALTGR, QString());
    send_text_key(qt_key_of(text), level == 1 ? Qt::ShiftModifier : Qt::NoModifier, key.scan_code,
                  text);
    if (level == 2)
        send_text_key(Qt::Key_AltGr, Qt::NoModifier, SCAN_ALTGR, QString(), QEvent::KeyRelease);
    if ((memory.io[io_index(IO_KEY_STATUS)] & 0x80) == 0) return -1;
    return memory.io[io_index(IO_KEY_DATA)];
}

// What the machine must get for a printable character: itself, capitals for the
// letters, the machine's own codes for the five signs it keeps in lower case and
// for é.
int machine_code(char32_t c)
{
    // Examples: 'a' 0x61 becomes 0x41, '`' 0x60 becomes 0xC0, '{' 0x7B becomes 0xDB and '~' 0x7E
    // becomes 0xDE. Digits, capitals and the other signs stay as they are.
    if (c == U'é') return 0xDF;
    if (c >= 'a' && c <= 'z') return int(c) - 0x20;
    if (c == '`' || (c >= '{' && c <= '~')) return int(c) + 0x60;
    return int(c);
}

TEST_F(MainWindowTest, HostCharactersTypeEveryPrintableCharacterOnUsFrenchAndGermanLayouts)
{
    build_key_table();
    ASSERT_EQ(keyboard_reading.mode, KEYBOARD_HOST_CHARACTERS); // the default
    for (const HostLayout& layout : host_layouts()) {
        SCOPED_TRACE(layout.name);
        std::string reached;
        for (const LayoutKey& key : layout.keys)
            for (int level = 0; level < 3; ++level) {
                const QString text = QString::fromUtf8(key.levels[level]);
                if (text.isEmpty()) continue;
                const char32_t c = text.toUcs4().value(0);
                const int code = type_level(key, level);
                SCOPED_TRACE(text.toStdString());
                if (c < 0x20 || (c > 0x7E && c != U'é')) {
                    EXPECT_EQ(code, -1); // £, ², ä ...: dropped
                    continue;
                }
                EXPECT_EQ(code, machine_code(c));
                if (code == machine_code(c)) reached += char(c);
            }
        for (const DeadKey& dead : DEAD_KEYS) {
            if (std::string(dead.layout) != layout.name) continue;
            take_key();
            const Qt::KeyboardModifiers shift = dead.shifted ? Qt::ShiftModifier : Qt::NoModifier;
            send_text_key(dead.qt_key, shift, dead.scan_code, QString());
            EXPECT_EQ(memory.io[io_index(IO_KEY_STATUS)] & 0x80, 0); // nothing yet
            send_text_key(Qt::Key_Space, Qt::NoModifier, 65, QString(QChar(dead.sign)));
            EXPECT_EQ(memory.io[io_index(IO_KEY_DATA)], machine_code(char32_t(dead.sign)));
            reached += dead.sign;
        }
        for (int c = 0x20; c <= 0x7E; ++c)
            EXPECT_NE(reached.find(char(c)), std::string::npos) << "never typed: " << char(c);
    }
}

// Everything a key sent: the code in the register, then those held in the queue.
std::vector<int> codes_sent()
{
    std::vector<int> codes;
    if (memory.io[io_index(IO_KEY_STATUS)] & 0x80)
        codes.push_back(memory.io[io_index(IO_KEY_DATA)]);
    for (int i = 0; i < key_queue.count; ++i) {
        const int slot = (key_queue.first + i) % KEY_QUEUE_SIZE;
        codes.push_back(key_table.codes[key_queue.virtual_key[slot]][key_queue.modifiers[slot]]);
    }
    return codes;
}

// Dead keys compose in the window itself, which gets raw key events: the accent
// then the space, or the accent twice, types the accent's sign; ´ then e types é;
// an accent before a letter the machine cannot show with it types the sign, then
// the letter (^ then e: ^E, as BASIC's power operator wants); the diaeresis, which
// the machine lacks, leaves the letter alone. A desktop that composed already
// (the accented letter in the event's text) gets the same.
TEST_F(MainWindowTest, DeadKeysComposeOnFrenchAndGermanLayouts)
{
    build_key_table();
    struct Event {
        int qt_key;
        Qt::KeyboardModifiers modifiers;
        int scan_code;
        const char* text;
    };
    const Event FR_CIRCUMFLEX = {Qt::Key_Dead_Circumflex, Qt::NoModifier, 34, ""};
    const Event FR_DIAERESIS = {Qt::Key_Dead_Diaeresis, Qt::ShiftModifier, 34, ""};
    const Event DE_CIRCUMFLEX = {Qt::Key_Dead_Circumflex, Qt::NoModifier, 49, ""};
    const Event DE_ACUTE = {Qt::Key_Dead_Acute, Qt::NoModifier, 21, ""};
    const Event DE_GRAVE = {Qt::Key_Dead_Grave, Qt::ShiftModifier, 21, ""};
    const Event SPACE = {Qt::Key_Space, Qt::NoModifier, 65, " "};
    const Event E = {Qt::Key_E, Qt::NoModifier, 26, "e"};
    const Event SHIFT = {Qt::Key_Shift, Qt::ShiftModifier, 50, ""};
    const Event SHIFTED_E = {Qt::Key_E, Qt::ShiftModifier, 26, "E"};
    struct Case {
        const char* what;
        std::vector<Event> events;
        std::vector<int> codes;
    };
    const Case cases[] = {
        {"fr ^ space", {FR_CIRCUMFLEX, SPACE}, {'^'}},
        {"fr ^ ^", {FR_CIRCUMFLEX, FR_CIRCUMFLEX}, {'^'}},
        {"fr ^ e", {FR_CIRCUMFLEX, E}, {'^', 'E'}},
        {"fr ^ Shift E", {FR_CIRCUMFLEX, SHIFT, SHIFTED_E}, {'^', 'E'}},
        {"fr ^ then ê composed by the desktop",
         {FR_CIRCUMFLEX, {Qt::Key_Ecircumflex, Qt::NoModifier, 26, "ê"}},
         {'^', 'E'}},
        {"fr ¨ e", {FR_DIAERESIS, E}, {'E'}},
        {"fr ¨ space", {FR_DIAERESIS, SPACE}, {}},
        {"de ^ space", {DE_CIRCUMFLEX, SPACE}, {'^'}},
        {"de ´ space", {DE_ACUTE, SPACE}, {'\''}},
        {"de ´ e", {DE_ACUTE, E}, {0xDF}},
        {"de ` e", {DE_GRAVE, E}, {0xC0, 'E'}},
        {"de ^ ´: the first alone, then the second waits",
         {DE_CIRCUMFLEX, DE_ACUTE, SPACE},
         {'^', '\''}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        take_key();
        key_queue_reset_state();
        for (const Event& event : c.events)
            send_text_key(event.qt_key, event.modifiers, event.scan_code,
                          QString::fromUtf8(event.text));
        EXPECT_EQ(codes_sent(), c.codes);
        EXPECT_EQ(keyboard_reading.dead_key, 0);
    }
    take_key();
    key_queue_reset_state();
}

TEST_F(MainWindowTest, HostCharactersKeepCtrlCombinationsByKey)
{
    build_key_table();
    struct CtrlCase {
        const char* what;
        int ctrl_scan;
        int qt_key;
        Qt::KeyboardModifiers modifiers;
        int scan_code;
        const char* text;
        int code;
    };
    const CtrlCase cases[] = {
        {"left Ctrl + A: control code", SCAN_LEFT_CTRL, Qt::Key_A, Qt::ControlModifier, 38, "\x01",
         0x01},
        {"right Ctrl + a: lower case", SCAN_RIGHT_CTRL, Qt::Key_A, Qt::ControlModifier, 38, "a",
         0xC1},
        {"right Ctrl + the 1 place: graphics", SCAN_RIGHT_CTRL, Qt::Key_1, Qt::ControlModifier, 10,
         "1", 0xB1},
        {"right Ctrl + Shift + the , place", SCAN_RIGHT_CTRL, Qt::Key_Question,
         Qt::ControlModifier | Qt::ShiftModifier, 58, "?", 0xBD},
        {"Windows AltGr (left Ctrl + Alt): its character", SCAN_LEFT_CTRL, Qt::Key_At,
         Qt::ControlModifier | Qt::AltModifier, 19, "@", '@'},
    };
    for (const CtrlCase& c : cases) {
        SCOPED_TRACE(c.what);
        take_key();
        send_key(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier, c.ctrl_scan);
        send_text_key(c.qt_key, c.modifiers, c.scan_code, QString::fromUtf8(c.text));
        send_key(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier, c.ctrl_scan);
        EXPECT_EQ(memory.io[io_index(IO_KEY_STATUS)], 0x80);
        EXPECT_EQ(memory.io[io_index(IO_KEY_DATA)], c.code);
    }
    // Keys without a character go by the key table: Return, the arrows.
    take_key();
    send_text_key(Qt::Key_Return, Qt::NoModifier, 36, "\r");
    EXPECT_EQ(memory.io[io_index(IO_KEY_DATA)], 0x0D);
    take_key();
    send_text_key(Qt::Key_Left, Qt::ShiftModifier, 113, QString());
    EXPECT_EQ(memory.io[io_index(IO_KEY_DATA)], 0x08);
}

TEST_F(MainWindowTest, ProteusPositionsGoByPlaceWithAltGrAsLeftCtrl)
{
    build_key_table();
    run_command(COMMAND_KEYBOARD_PROTEUS_POSITIONS);
    ASSERT_EQ(keyboard_reading.mode, KEYBOARD_PROTEUS_POSITIONS);
    struct PlaceCase {
        const char* what;
        bool altgr;
        int qt_key;
        Qt::KeyboardModifiers modifiers;
        int scan_code;
        const char* text;
        int code; // -1: nothing
    };
    const PlaceCase cases[] = {
        {"French * key", false, Qt::Key_Asterisk, Qt::NoModifier, 51, "*", 0x2A},
        {"French , key shifted: ?", false, Qt::Key_Question, Qt::ShiftModifier, 58, "?", 0x3F},
        {"a US host's ; is the French M place", false, Qt::Key_Semicolon, Qt::NoModifier, 47, ";",
         'M'},
        {"a US host's comma is the French ; place", false, Qt::Key_Comma, Qt::NoModifier, 59, ",",
         ';'},
        {"French 1 place unshifted sends 1", false, Qt::Key_Ampersand, Qt::NoModifier, 10, "&",
         '1'},
        {"AltGr + E: left Ctrl + E", true, 0x20AC, Qt::NoModifier, 26, "€", 0x05},
        {"AltGr + the 0 place: left Ctrl + 0 sends nothing", true, Qt::Key_At, Qt::NoModifier, 19,
         "@", -1},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.what);
        memory.io[io_index(IO_KEY_DATA)] = 0;
        take_key();
        if (c.altgr) send_text_key(Qt::Key_AltGr, Qt::NoModifier, SCAN_ALTGR, QString());
        send_text_key(c.qt_key, c.modifiers, c.scan_code, QString::fromUtf8(c.text));
        if (c.altgr)
            send_text_key(Qt::Key_AltGr, Qt::NoModifier, SCAN_ALTGR, QString(), QEvent::KeyRelease);
        if (c.code < 0) {
            EXPECT_EQ(memory.io[io_index(IO_KEY_STATUS)] & 0x80, 0);
        } else {
            EXPECT_EQ(memory.io[io_index(IO_KEY_STATUS)], 0x80);
            EXPECT_EQ(memory.io[io_index(IO_KEY_DATA)], c.code);
        }
    }
}

TEST_F(MainWindowTest, KeyboardModeAndStretchingAreKeptWithTheirCheckMarks)
{
    EXPECT_TRUE(menu_item_checked(COMMAND_KEYBOARD_HOST_CHARACTERS));
    EXPECT_FALSE(menu_item_checked(COMMAND_KEYBOARD_PROTEUS_POSITIONS));
    EXPECT_FALSE(menu_item_checked(COMMAND_STRETCH_PICTURE));
    // The two keyboard items exclude each other, so choosing one must also clear the other's mark;
    // the stretching item stands alone.
    menu_action_trigger(COMMAND_KEYBOARD_PROTEUS_POSITIONS);
    menu_action_trigger(COMMAND_STRETCH_PICTURE);
    EXPECT_FALSE(menu_item_checked(COMMAND_KEYBOARD_HOST_CHARACTERS));
    EXPECT_TRUE(menu_item_checked(COMMAND_KEYBOARD_PROTEUS_POSITIONS));
    EXPECT_TRUE(menu_item_checked(COMMAND_STRETCH_PICTURE));
    // Choosing the active mode again keeps its mark.
    menu_action_trigger(COMMAND_KEYBOARD_PROTEUS_POSITIONS);
    // The second trigger met an item that was already checked, and a plain checkable action would
    // have been switched off by it.
    EXPECT_TRUE(menu_item_checked(COMMAND_KEYBOARD_PROTEUS_POSITIONS));

    // A new start reads them back from kestrelix-extra.ini.
    host_state.exit_done = true;
    // exit_done is already set, so no exit sequence saves anything here. What the new start reads
    // back must have been written when the items were chosen.
    delete host_state.main_window;
    host_state_reset();
    // The keyboard mode is kept outside host_state. Without this reset the old value would still
    // be in memory and the check below would pass without any file being read.
    keyboard_reading = KeyboardReading{};
    ASSERT_TRUE(start_up());
    // Stopped so that no tick runs the machine while the results are read.
    window()->timer->stop();
    EXPECT_EQ(keyboard_reading.mode, KEYBOARD_PROTEUS_POSITIONS);
    EXPECT_TRUE(host_state.stretch_picture);
    EXPECT_TRUE(menu_item_checked(COMMAND_KEYBOARD_PROTEUS_POSITIONS));
    EXPECT_TRUE(menu_item_checked(COMMAND_STRETCH_PICTURE));
    EXPECT_TRUE(std::filesystem::exists(program_folder / "kestrelix-extra.ini"));
}

} // namespace

namespace {

// Keys through the window system, as the user's own: shortcuts first, then
// whichever widget has the focus (the bar, an open pop-up, the display).
void user_key(int qt_key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // An open pop-up takes the keyboard ahead of the focused widget, so it is asked first. The
    // main window is the fallback when nothing has the focus.
    QWidget* target = QApplication::activePopupWidget();
    if (target == nullptr) target = QApplication::focusWidget();
    if (target == nullptr) target = host_state.main_window;
    QTest::keyClick(target, Qt::Key(qt_key), modifiers);
    QApplication::processEvents();
    // The second round handles events that the first one may have posted, such as those that
    // follow a menu closing.
    QApplication::processEvents();
}

TEST_F(MainWindowTest, KeysReachTheMachineAtOnceAfterAMenuIsClosed)
{
    build_key_table();
    host_state.main_window->activateWindow();
    host_state.display->setFocus();
    QApplication::processEvents();
    struct Opening {
        const char* what;
        int qt_key;
        Qt::KeyboardModifiers modifiers;
    };
    const Opening openings[] = {{"Alt+F", Qt::Key_F, Qt::AltModifier},
                                {"F10", Qt::Key_F10, Qt::NoModifier}};
    for (const Opening& opening : openings) {
        SCOPED_TRACE(opening.what);
        user_key(opening.qt_key, opening.modifiers);
        ASSERT_NE(QApplication::activePopupWidget(), nullptr); // the File menu is open
        user_key(Qt::Key_Escape);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_TRUE(host_state.display->hasFocus());
        take_key();
        user_key(Qt::Key_P);
        EXPECT_EQ(memory.io[io_index(IO_KEY_DATA)], 'P');
        take_key();
        user_key(Qt::Key_Return);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr); // not opened again
        EXPECT_EQ(memory.io[io_index(IO_KEY_DATA)], 0x0D);
    }
}

} // namespace

namespace {

// An entry of the bar itself (as Settings and Debugger are), lit with F10 and the
// arrows: Return triggers it, as a click does, and never reaches the machine.
TEST_F(MainWindowTest, ReturnTriggersTheLitEntryOfTheBar)
{
    QAction* entry = host_state.menu->addAction("entry");
    int triggered = 0;
    QObject::connect(entry, &QAction::triggered, [&] { ++triggered; });
    for (const int key : {int(Qt::Key_Return), int(Qt::Key_Enter), int(Qt::Key_Space)}) {
        take_key();
        host_state.menu->setActiveAction(entry);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, 36, 0, 0,
                        key == Qt::Key_Space ? " " : "\r");
        QApplication::sendEvent(host_state.display, &press);
        EXPECT_EQ(memory.io[io_index(IO_KEY_STATUS)] & 0x80, 0) << key;
    }
    EXPECT_EQ(triggered, 3);
    // Nothing lit: Return is the machine's again.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, 36, 0, 0, "\r");
    QApplication::sendEvent(host_state.display, &press);
    EXPECT_EQ(triggered, 3);
    EXPECT_EQ(memory.io[io_index(IO_KEY_DATA)], 0x0D);
    delete entry;
}

} // namespace

namespace {

// The bar's two commands answer Alt and their letter in either language, as the
// pop-ups do: the settings dialog, then the debugger.
TEST_F(MainWindowTest, AltAndTheLetterOpenTheBarsCommands)
{
    host_state.main_window->activateWindow();
    host_state.display->setFocus();
    QApplication::processEvents();
    for (int language : {0, 1}) {
        SCOPED_TRACE(language);
        settings.language = language;
        set_menu_texts();
        host_state.main_window->activateWindow();
        host_state.display->setFocus();
        QApplication::processEvents(); // the bar takes its new letters
        std::string seen;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (auto* dialog = dynamic_cast<KxDialog*>(QApplication::activeModalWidget())) {
                seen = dialog->objectName().toStdString();
                end_dialog(*dialog, DIALOG_CANCEL);
            }
        });
        poll.start(10);
        user_key(language == 0 ? Qt::Key_P : Qt::Key_S, Qt::AltModifier);
        poll.stop();
        EXPECT_EQ(seen, "kestrelixoptions");
        host_state.display->setFocus();
        user_key(language == 0 ? Qt::Key_M : Qt::Key_D, Qt::AltModifier);
        EXPECT_TRUE(debugger_window.open);
        debugger_window_reset();
        QApplication::processEvents();
        host_state.display->setFocus();
    }
    // The keyboard modes are one radio group.
    QAction* host = main_window_action(COMMAND_KEYBOARD_HOST_CHARACTERS);
    ASSERT_NE(host->actionGroup(), nullptr);
    EXPECT_TRUE(host->actionGroup()->isExclusive());
    EXPECT_EQ(main_window_action(COMMAND_KEYBOARD_PROTEUS_POSITIONS)->actionGroup(),
              host->actionGroup());
}

} // namespace
