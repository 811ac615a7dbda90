/*
 * Runs the debugger window. debugger_procedure receives the dialog's messages and passes them to
 * handlers that change the machine, the breakpoints, the watches or the settings, then call
 * refresh functions that redraw the controls from that state. Opening pauses the machine and
 * resets the debugger before the first refresh; closing puts the earlier pause back. A run is
 * carried forward by debugger_window_tick, and show_stop redraws the views when it ends. views
 * keeps what handlers need between refreshes, such as the addresses behind list rows, so it must
 * be updated whenever those lists are filled.
 */
#include "debugger/qt/debugger_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFont>
#include <QGuiApplication>
#include <QIcon>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRect>
#include <QScreen>
#include <QShortcut>
#include <QStringList>
#include <QStyle>
#include <QTimer>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "cpu/cpu.h"
#include "debugger/basic_view.h"
#include "debugger/binary_loader.h"
#include "debugger/breakpoints.h"
#include "debugger/copy_text.h"
#include "debugger/debug_views.h"
#include "debugger/history.h"
#include "debugger/qt/debugger_extra_settings.h"
#include "debugger/stack_view.h"
#include "debugger/stepping.h"
#include "debugger/symbols.h"
#include "debugger/watch.h"
#include "host/host_hooks.h"
#include "host/message_table.h"
#include "host/qt/dialog_layer.h"
#include "host/qt/host_state.h"
#include "host/qt/message_boxes.h"
#include "machine/memory.h"
#include "machine/scheduler.h"
#include "settings/qt/extra_settings.h"
#include "settings/qt/file_chooser.h"
#include "settings/settings.h"

// dialog is null while there is no window. The functions that the rest of the program calls test
// it before anything reaches window().
DebuggerWindow debugger_window;

namespace {

constexpr int LIST_TAB_STOP_UNITS = 10;
constexpr int LIST_FONT_HEIGHT = 14; // pixels

// Pairs a control with the message row whose text it shows, for captions and tool tips alike.
struct ControlText {
    int id;
    MessageRow row;
};

const ControlText CONTROL_TEXTS[] = {
    {DEBUG_REGISTER_GROUP, MESSAGE_DEBUGGER_REGISTERS},
    {DEBUG_APPLY, MESSAGE_DEBUGGER_CONFIRM_CHANGE},
    {DEBUG_DISCARD, MESSAGE_DEBUGGER_CANCEL_CHANGE},
    {DEBUG_PORTS_GROUP, MESSAGE_DEBUGGER_PORTS},
    {DEBUG_PC_GROUP, MESSAGE_DEBUGGER_DISASSEMBLY_AT_PC},
    {DEBUG_EXECUTION_GROUP, MESSAGE_DEBUGGER_EXECUTION},
    {DEBUG_BREAK_TYPE, MESSAGE_DEBUGGER_BREAK_TYPE},
    {DEBUG_EXEC, MESSAGE_DEBUGGER_RUN},
    {DEBUG_STOP, MESSAGE_DEBUGGER_STOP},
    {DEBUG_AT_LABEL, MESSAGE_DEBUGGER_AT},
    {DEBUG_MODE_GO, MESSAGE_DEBUGGER_GO},
    {DEBUG_MODE_STEP, MESSAGE_DEBUGGER_STEP},
    {DEBUG_MODE_STEP_OVER, MESSAGE_DEBUGGER_STEP_OVER},
    {DEBUG_MEMORY_GROUP, MESSAGE_DEBUGGER_MEMORY},
    {DEBUG_ADDRESS_LABEL, MESSAGE_DEBUGGER_ADDRESS},
    {DEBUG_VALUE_LABEL, MESSAGE_DEBUGGER_VALUE},
    {DEBUG_REFRESH, MESSAGE_DEBUGGER_REFRESH},
    {DEBUG_MODIFY, MESSAGE_DEBUGGER_MODIFY},
    {DEBUG_LOAD_BINARY, MESSAGE_DEBUGGER_LOAD_BINARY},
    {DEBUG_COPY_HINT, MESSAGE_DEBUGGER_COPY_HINT},
    {DEBUG_BREAKPOINT_GROUP, MESSAGE_DEBUGGER_BREAKPOINTS},
    {DEBUG_BREAKPOINT_ADD, MESSAGE_DEBUGGER_ADD},
    {DEBUG_BREAKPOINT_REMOVE, MESSAGE_DEBUGGER_REMOVE},
    {DEBUG_BREAKPOINT_ENABLE, MESSAGE_DEBUGGER_ENABLE},
    {DEBUG_BREAKPOINT_SYNTAX, MESSAGE_DEBUGGER_BREAKPOINT_SYNTAX},
    {DEBUG_NAVIGATION_GROUP, MESSAGE_DEBUGGER_NAVIGATION},
    {DEBUG_STEP_OUT, MESSAGE_DEBUGGER_STEP_OUT},
    {DEBUG_RUN_TO_LINE, MESSAGE_DEBUGGER_RUN_TO_LINE},
    {DEBUG_STEP_BACK, MESSAGE_DEBUGGER_STEP_BACK},
    {DEBUG_LOAD_SYMBOLS, MESSAGE_DEBUGGER_LOAD_SYMBOLS},
    {DEBUG_HISTORY_GROUP, MESSAGE_DEBUGGER_HISTORY},
    {DEBUG_BASIC_GROUP, MESSAGE_DEBUGGER_BASIC},
    {DEBUG_BASIC_VARIABLES_LABEL, MESSAGE_DEBUGGER_BASIC_VARIABLES},
    {DEBUG_BREAK_EXEC, MESSAGE_DEBUGGER_CHECK_EXEC},
    {DEBUG_BREAK_READ, MESSAGE_DEBUGGER_CHECK_READ},
    {DEBUG_BREAK_WRITE, MESSAGE_DEBUGGER_CHECK_WRITE},
    {DEBUG_STACK_GROUP, MESSAGE_DEBUGGER_STACK},
    {DEBUG_HISTORY_RECORD, MESSAGE_DEBUGGER_HISTORY_RECORD},
    {DEBUG_WATCH_GROUP, MESSAGE_DEBUGGER_WATCHES},
    {DEBUG_WATCH_ADD, MESSAGE_DEBUGGER_ADD},
};

const ControlText TOOL_TIPS[] = {
    {DEBUG_ADDRESS, MESSAGE_DEBUGGER_TIP_ADDRESS},
    {DEBUG_MEMORY_DUMP, MESSAGE_DEBUGGER_TIP_DUMP},
    {DEBUG_EXEC, MESSAGE_DEBUGGER_TIP_EXEC},
    {DEBUG_STEP_OUT, MESSAGE_DEBUGGER_TIP_STEP_OUT},
    {DEBUG_RUN_TO_LINE, MESSAGE_DEBUGGER_TIP_RUN_TO},
};

// The lists that copy their selection (Ctrl+C, the context menu), and that take the list font.
const int LIST_IDS[] = {DEBUG_PORTS,   DEBUG_PC_LISTING, DEBUG_MEMORY_LISTING, DEBUG_MEMORY_DUMP,
                        DEBUG_HISTORY, DEBUG_STACK,      DEBUG_WATCHES};

// What the window remembers between its refreshes.
struct WindowViews {
    // Row i of the list shows address i. MarginClicks keeps pointers to this vector and to
    // memory_addresses, so both must stay in the one global views and be refilled in place.
    std::vector<int> pc_addresses;                      // of the PC listing's lines
    std::string symbol_file;                            // the user's, "" for the firmware's alone
    std::vector<int> memory_addresses;                  // of the patch group's listing
    QSize template_size;                                // the window as its template makes it
    std::vector<std::pair<int, QRect>> template_places; // every control there
    // The text an edited row is compared with. It must be what the list was filled with, or
    // untouched bytes would count as changes.
    std::vector<std::string> dump_lines;                // as the dump shows them, for typing over
    // Address of row 0; row n starts 16 * n bytes further.
    int dump_start = 0;
    // True while refresh_dump_group fills the dump, so that on_dump_line_edited does not take the
    // filling for typing.
    bool filling_dump = false;
    // Points to a string literal, or is null when the dump stays at a fixed address.
    const char* follow = nullptr; // "PC", "X" or "S": the dump follows that register
    Cpu6800 registers_at_start;   // when the last step or run began
    uint64_t cycles_at_start;
};
WindowViews views;

// Dereferences the pointer without a test, so callers must know that the dialog exists.
KxDialog& window()
{
    return *debugger_window.dialog;
}

// Installed as debugger.break_types. Without a dialog it answers that no kind of break is wanted,
// instead of reading controls that are gone.
BreakTypes boxes_of_the_window()
{
    if (debugger_window.dialog == nullptr) return BreakTypes{false, false, false};
    return BreakTypes{control_checked(window(), DEBUG_BREAK_EXEC),
                      control_checked(window(), DEBUG_BREAK_READ),
                      control_checked(window(), DEBUG_BREAK_WRITE)};
}

void fill_list(int id, const std::vector<std::string>& lines)
{
    list_clear(window(), id);
    for (const std::string& line : lines)
        list_add(window(), id, line.c_str());
    // Row 0 is selected after each fill. A caller that wants another row lit has to take this
    // selection off first.
    list_select(window(), id, 0, true);
}

// An information box of the debugger, on top, owned by nobody (as the others).
void notice(const std::string& text)
{
    QMessageBox box(QMessageBox::Information,
                    QString::fromUtf8(message_text(MESSAGE_DEBUGGER_TITLE)),
                    QString::fromUtf8(text.c_str()), QMessageBox::Ok);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    // The text may quote what the user typed, and a "<" of a condition could otherwise be read as
    // markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void set_debugger_texts()
{
    set_dialog_title(window(), message_text(MESSAGE_DEBUGGER_TITLE));
    for (const ControlText& text : CONTROL_TEXTS)
        set_control_text(window(), text.id, message_text(text.row));
    // A tip whose control is not in the dialog is passed over.
    for (const ControlText& tip : TOOL_TIPS)
        if (QWidget* control = dialog_control(window(), tip.id))
            control->setToolTip(QString::fromUtf8(message_text(tip.row)));
}

// The status line under the patch group: the copy hint, or the answer to the
// last action (a load, a stop on data).
void show_status(const std::string& text)
{
    set_control_text(window(), DEBUG_COPY_HINT,
                     text.empty() ? message_text(MESSAGE_DEBUGGER_COPY_HINT) : text.c_str());
}

void refresh_ports()
{
    set_list_tab_stops(window(), DEBUG_PORTS, LIST_TAB_STOP_UNITS);
    fill_list(DEBUG_PORTS, port_lines());
}

// During a run the boxes follow the registers at every tick; a box the user is
// typing into keeps what was typed, so that a change can be confirmed.
const char* const TYPED_INTO = "kx_typed_into";
const int REGISTER_BOXES[] = {DEBUG_PC, DEBUG_A, DEBUG_B, DEBUG_X, DEBUG_S, DEBUG_CC};

// Typed text survives only when the caller asks for it, the box carries the typing mark and it
// still has the focus. In every other case the register's value replaces it and the mark is
// cleared.
void set_register_box(int id, const std::string& text, bool keep_typing)
{
    QWidget* edit = dialog_control(window(), id);
    if (edit == nullptr) return;
    if (keep_typing && edit->property(TYPED_INTO).toBool() && edit->hasFocus()) return;
    set_control_text(window(), id, text.c_str());
    edit->setProperty(TYPED_INTO, false);
}

void note_typing_in_register_boxes()
{
    // textEdited is emitted for the user's typing but not for setText, so a program's change of
    // text does not count as typing. The mark lives on the control as a dynamic property.
    for (int id : REGISTER_BOXES)
        if (auto* edit = qobject_cast<QLineEdit*>(dialog_control(window(), id)))
            QObject::connect(edit, &QLineEdit::textEdited, edit,
                             [edit] { edit->setProperty(TYPED_INTO, true); });
}

// With keep_typing left false, unconfirmed typing is dropped in favour of the registers;
// on_run_tick passes true.
void refresh_registers(bool keep_typing = false)
{
    const RegisterBoxes boxes = register_boxes();
    set_register_box(DEBUG_X, boxes.x, keep_typing);
    set_register_box(DEBUG_S, boxes.s, keep_typing);
    set_register_box(DEBUG_PC, boxes.pc, keep_typing);
    set_register_box(DEBUG_A, boxes.a, keep_typing);
    set_register_box(DEBUG_B, boxes.b, keep_typing);
    set_register_box(DEBUG_CC, boxes.cc, keep_typing);
    set_control_text(window(), DEBUG_FLAGS, flag_digits(cpu.cc).c_str());
    refresh_ports();
    // What the last step or run changed, in another colour.
    const Cpu6800& was = views.registers_at_start;
    // The comparison is with the registers noted by note_run_start, not with the previous refresh.
    // A register keeps its colour until the next step or run, and one changed by hand is coloured
    // too.
    const struct {
        int id;
        bool changed;
    } boxes_changed[] = {{DEBUG_PC, was.pc != cpu.pc}, {DEBUG_A, was.a != cpu.a},
                         {DEBUG_B, was.b != cpu.b},    {DEBUG_X, was.x != cpu.x},
                         {DEBUG_S, was.s != cpu.s},    {DEBUG_CC, was.cc != cpu.cc}};
    // An empty style sheet gives the box its normal look back.
    for (const auto& box : boxes_changed)
        if (QWidget* edit = dialog_control(window(), box.id))
            edit->setStyleSheet(box.changed ? "color: #C00000; font-weight: bold;" : "");
}

// Where the next step or run starts from: its changes are shown against this.
void note_run_start()
{
    // Must run before the machine moves, or the changes of a step that finishes at once would be
    // lost. Step back calls it too, so the colours then show what the undoing changed.
    views.registers_at_start = cpu;
    views.cycles_at_start = machine_clock_cycles();
}

void refresh_cycles()
{
    char text[128];
    // The count is passed as text, so the message needs %s and does not depend on the width of a
    // 64-bit integer.
    std::snprintf(text, sizeof text, message_text(MESSAGE_DEBUGGER_CYCLES),
                  std::to_string(machine_clock_cycles() - machine_clock.at_reset).c_str());
    set_control_text(window(), DEBUG_CYCLES, text);
    // Counted from note_run_start, while the figure above is counted from the machine's reset.
    std::snprintf(text, sizeof text, message_text(MESSAGE_DEBUGGER_CYCLES_SINCE),
                  std::to_string(machine_clock_cycles() - views.cycles_at_start).c_str());
    set_control_text(window(), DEBUG_CYCLES_SINCE_STOP, text);
}

void refresh_stack()
{
    std::vector<std::string> lines;
    for (const StackLine& line : stack_view())
        lines.push_back(line.text);
    fill_list(DEBUG_STACK, lines);
}

void refresh_watches()
{
    std::vector<std::string> lines;
    for (const WatchExpression& watch : watches.entries)
        lines.push_back(watch_line(watch));
    fill_list(DEBUG_WATCHES, lines);
}

// Used for the drawn icon and for the width of the clickable margin in MarginClicks, so the two
// stay in step.
constexpr int MARGIN_ICON_PIXELS = 10;

// The breakpoint margin of a disassembly: a red dot on the lines where an enabled
// execution breakpoint is, room for one on the others.
const QIcon& margin_icon(bool breakpoint)
{
    // Built at the first call and then shared by all rows. Waiting until then matters because a
    // QPixmap needs the GUI application to exist.
    static const QIcon dot = [] {
        QPixmap pixmap(MARGIN_ICON_PIXELS, MARGIN_ICON_PIXELS);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(0xD0, 0x20, 0x20));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(1, 1, MARGIN_ICON_PIXELS - 2, MARGIN_ICON_PIXELS - 2);
        return QIcon(pixmap);
    }();
    // A transparent icon of the same size, so that lines with and without a dot start their text
    // in the same column.
    static const QIcon none = [] {
        QPixmap pixmap(MARGIN_ICON_PIXELS, MARGIN_ICON_PIXELS);
        pixmap.fill(Qt::transparent);
        return QIcon(pixmap);
    }();
    return breakpoint ? dot : none;
}

// Ranges count with both ends, and kinds is a set of bits. An entry from 0200 to 020F that breaks
// on execution and writing therefore marks each line starting in that range; a condition makes no
// difference to the dot.
bool execution_breakpoint_at(int address)
{
    for (const Breakpoint& entry : breakpoints.entries)
        if (entry.enabled && (entry.kinds & BREAK_ON_EXEC) && address >= entry.start &&
            address <= entry.end)
            return true;
    return false;
}

void mark_breakpoint_margin(int id, const std::vector<int>& addresses)
{
    auto* list = qobject_cast<QListWidget*>(dialog_control(window(), id));
    if (list == nullptr) return;
    list->setIconSize(QSize(MARGIN_ICON_PIXELS, MARGIN_ICON_PIXELS));
    // Bounded by the rows and by the addresses, so a list and a vector of different lengths do no
    // harm.
    for (int row = 0; row < list->count() && row < static_cast<int>(addresses.size()); ++row)
        list->item(row)->setIcon(
            margin_icon(execution_breakpoint_at(addresses[static_cast<size_t>(row)] & 0xFFFF)));
}

// offset is added to PC to find the first line: 0 lists from the next instruction, and show_stop
// passes a difference to start elsewhere.
void refresh_pc_listing(int offset)
{
    const PcListing listing = pc_listing(cpu.pc + offset);
    // The debugger gets its step-over address from the listing's first line, so a listing not
    // refreshed after PC moves leaves an old address here.
    debugger.step_over_address = listing.step_over_address;
    views.pc_addresses = listing.addresses;
    fill_list(DEBUG_PC_LISTING, listing.lines);
    mark_breakpoint_margin(DEBUG_PC_LISTING, listing.addresses);
    // The line about to run is the one lit, even when the listing starts at the
    // instruction that stopped a data break.
    for (size_t i = 0; i < listing.addresses.size(); ++i) {
        // Only the first line whose address equals PC is lit. Without a match the selection stays
        // on row 0, where fill_list put it.
        if ((listing.addresses[i] & 0xFFFF) != cpu.pc) continue;
        list_select(window(), DEBUG_PC_LISTING, -1, false);
        list_select(window(), DEBUG_PC_LISTING, static_cast<int>(i), true);
        break;
    }
}

void refresh_break_box()
{
    set_control_text(window(), DEBUG_AT, hex4(settings.debug_at_address).c_str());
    // The ids of the mode buttons must equal DEBUG_BREAK_WRITE plus the number of their run mode.
    // Reordering the ids or the modes would check the wrong button.
    check_radio_button(window(), DEBUG_MODE_GO, DEBUG_MODE_STEP_OVER,
                       DEBUG_BREAK_WRITE + debugger.run_mode);
}

// views.follow must not be null here, as a std::string is built from it. Whatever is neither "PC"
// nor "X" is taken as S.
int followed_register()
{
    const std::string name = views.follow;
    return name == "PC" ? cpu.pc : name == "X" ? cpu.x : cpu.s;
}

void refresh_dump_group()
{
    // A followed register is read again at each refresh and replaces the stored address, which is
    // how the dump moves with it.
    if (views.follow != nullptr) settings.debug_dump_address = followed_register();
    const DumpGroup group = dump_group(settings.debug_dump_address);
    set_control_text(window(), DEBUG_VALUE, group.value_box.c_str());
    set_control_text(window(), DEBUG_ADDRESS, group.address_box.c_str());
    fill_list(DEBUG_MEMORY_LISTING, group.listing);
    views.memory_addresses = group.listing_addresses;
    mark_breakpoint_margin(DEBUG_MEMORY_LISTING, group.listing_addresses);
    set_list_tab_stops(window(), DEBUG_MEMORY_DUMP, LIST_TAB_STOP_UNITS);
    // Making the rows editable emits itemChanged, which is connected to on_dump_line_edited.
    // Without the flag, filling the list would be handled as a series of edits.
    views.filling_dump = true;
    fill_list(DEBUG_MEMORY_DUMP, group.dump);
    if (auto* list = qobject_cast<QListWidget*>(dialog_control(window(), DEBUG_MEMORY_DUMP)))
        for (int row = 0; row < list->count(); ++row)
            list->item(row)->setFlags(list->item(row)->flags() | Qt::ItemIsEditable);
    views.filling_dump = false;
    views.dump_lines = group.dump;
    // Kept with dump_lines so that a later edit refers to the rows on show, even if the address
    // setting has changed since.
    views.dump_start = settings.debug_dump_address & 0xFFFF;
    // The box was just given the number. The register's name goes back in because
    // read_dump_address decides from this box whether to follow.
    if (views.follow != nullptr) set_control_text(window(), DEBUG_ADDRESS, views.follow);
}

// The message must hold a single %s. The user's text is only ever an argument, so a percent sign
// in it is harmless; the result is cut at 511 characters.
std::string formatted(MessageRow row, const std::string& text)
{
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, message_text(row), text.c_str());
    return buffer;
}

// The reason parse_breakpoint gives, in the window's language.
std::string breakpoint_error_text(const std::string& error)
{
    // These prefixes must match the parser's wording exactly. "not a count: 12x" picks the count
    // message and passes "12x" to it; wording found nowhere here is shown as it came.
    const struct {
        const char* prefix;
        MessageRow row;
    } reasons[] = {
        {"expected X, R, W or L", MESSAGE_DEBUGGER_WHY_KINDS},
        {"not an address or a range: ", MESSAGE_DEBUGGER_WHY_RANGE},
        {"not a count: ", MESSAGE_DEBUGGER_WHY_COUNT},
        {"unknown register, flag or address: ", MESSAGE_DEBUGGER_WHY_UNKNOWN},
        {"not a number: ", MESSAGE_DEBUGGER_WHY_NUMBER},
        {"no comparison (=, <>, <, <=, >, >=) in ", MESSAGE_DEBUGGER_WHY_COMPARISON},
    };
    for (const auto& reason : reasons) {
        const std::string prefix = reason.prefix;
        if (error.compare(0, prefix.size(), prefix) != 0) continue;
        return formatted(reason.row, error.substr(prefix.size()));
    }
    return error;
}

// The first line is the At box's break, which the boxes edit; the others are the
// list's own entries.
void refresh_breakpoint_list(int select = -1)
{
    const BreakTypes types = boxes_of_the_window();
    // With execution and writing checked and the address at 0200 the text becomes "XW 0200"; with
    // no box checked it is "- 0200".
    std::string at = types.exec || types.read || types.write ? "" : "-";
    if (types.exec) at += 'X';
    if (types.read) at += 'R';
    if (types.write) at += 'W';
    at += " " + hex4(settings.debug_at_address);
    std::vector<std::string> lines = {formatted(MESSAGE_DEBUGGER_AT_ENTRY, at)};
    for (const Breakpoint& entry : breakpoints.entries)
        lines.push_back(breakpoint_list_line(entry));
    fill_list(DEBUG_BREAKPOINT_LIST, lines);
    // The dots depend on the entries, so both disassemblies are marked again whenever the list is
    // rebuilt.
    mark_breakpoint_margin(DEBUG_PC_LISTING, views.pc_addresses);
    mark_breakpoint_margin(DEBUG_MEMORY_LISTING, views.memory_addresses);
    if (select > 0 && select < static_cast<int>(lines.size())) {
        list_select(window(), DEBUG_BREAKPOINT_LIST, 0, false);
        list_select(window(), DEBUG_BREAKPOINT_LIST, select, true);
    }
}

void refresh_history()
{
    std::vector<std::string> lines;
    // Newest first, ending where history_entry returns null. Only the address comes from the
    // history: the text is decoded from memory as it is now, so code that has since been
    // overwritten shows its new bytes.
    for (int back = 0; const HistoryEntry* entry = history_entry(back); ++back) {
        int next;
        lines.push_back(listing_line(entry->before.pc, next));
    }
    fill_list(DEBUG_HISTORY, lines);
}

// The line being run, and the program and its variables when they may have
// changed (after a stop or a step; a run tick updates the line alone).
void refresh_basic_line()
{
    const int line = basic_current_line();
    char text[256];
    // Absence is tested first, so a negative line is reported as direct mode only when BASIC is
    // there.
    if (!basic_present())
        std::snprintf(text, sizeof text, "%s", message_text(MESSAGE_DEBUGGER_BASIC_ABSENT));
    else if (line < 0)
        std::snprintf(text, sizeof text, "%s", message_text(MESSAGE_DEBUGGER_BASIC_DIRECT));
    else
        std::snprintf(text, sizeof text, message_text(MESSAGE_DEBUGGER_BASIC_LINE), line);
    set_control_text(window(), DEBUG_BASIC_LINE, text);
}

void refresh_basic_view()
{
    refresh_basic_line();
    const int current = basic_current_line();
    std::vector<std::string> lines;
    int marked = -1;
    for (const BasicLine& line : basic_program()) {
        // Remembers the row of the running line before it is added, so it equals the index that
        // line will get.
        if (line.number == current) marked = static_cast<int>(lines.size());
        lines.push_back((line.number == current ? "> " : "  ") + std::to_string(line.number) + " " +
                        line.text);
    }
    fill_list(DEBUG_BASIC_PROGRAM, lines);
    // When the current line is not in the program, the first row keeps the selection.
    if (marked >= 0) {
        list_select(window(), DEBUG_BASIC_PROGRAM, 0, false);
        list_select(window(), DEBUG_BASIC_PROGRAM, marked, true);
    }
    std::vector<std::string> variables;
    for (const BasicVariable& variable : basic_variables())
        variables.push_back(variable.name + " = " + variable.value);
    fill_list(DEBUG_BASIC_VARIABLES, variables);
}

void refresh_symbol_file()
{
    char text[512];
    // The message takes a number and then a name. Only the last part of the user's path is shown,
    // and the firmware's own text stands in when no file is loaded.
    std::snprintf(text, sizeof text, message_text(MESSAGE_DEBUGGER_SYMBOLS_LOADED),
                  static_cast<int>(symbols.by_name.size()),
                  views.symbol_file.empty()
                      ? message_text(MESSAGE_DEBUGGER_FIRMWARE_SYMBOLS)
                      : std::filesystem::path(views.symbol_file).filename().string().c_str());
    set_control_text(window(), DEBUG_SYMBOL_FILE, text);
}

void refresh_after_step()
{
    // Replaces the register boxes without keeping typed text, so this suits a machine at rest and
    // not the ticks of a run.
    refresh_registers();
    refresh_pc_listing(0);
    refresh_dump_group();
    refresh_stack();
    refresh_watches();
    refresh_cycles();
    refresh_display();
    refresh_history();
    refresh_breakpoint_list();
    refresh_basic_view();
}

void save_extra()
{
    save_debugger_extra(views.symbol_file);
}

int selected_breakpoint()
{
    const std::vector<int> rows = list_selected(window(), DEBUG_BREAKPOINT_LIST);
    return rows.empty() ? -1 : rows.front() - 1; // line 0 is the At box's
}

void on_add_breakpoint()
{
    const std::string text = control_text(window(), DEBUG_BREAKPOINT_TEXT);
    Breakpoint entry;
    std::string error;
    // A refused text stays in the box to be corrected, and nothing is added or saved.
    if (!parse_breakpoint(text, entry, error)) {
        char why[512];
        std::snprintf(why, sizeof why, message_text(MESSAGE_DEBUGGER_BAD_BREAKPOINT_WHY),
                      text.c_str(), breakpoint_error_text(error).c_str());
        notice(why);
        return;
    }
    breakpoints.entries.push_back(entry);
    set_control_text(window(), DEBUG_BREAKPOINT_TEXT, "");
    save_extra();
    refresh_breakpoint_list(static_cast<int>(breakpoints.entries.size()));
}

// The execution breakpoint of the list at address: added when there is none,
// removed when there is (a double click on a disassembly line).
void toggle_execution_breakpoint(int address)
{
    address &= 0xFFFF;
    for (size_t i = 0; i < breakpoints.entries.size(); ++i) {
        const Breakpoint& entry = breakpoints.entries[i];
        // Only a plain entry counts: execution alone, this single address, no condition. A range
        // or conditional breakpoint that covers the address is left alone and a plain one is added
        // beside it. A disabled plain entry does count, and is removed.
        if (entry.kinds == BREAK_ON_EXEC && entry.start == address && entry.end == address &&
            entry.condition_text.empty()) {
            // entry refers into the vector, so nothing may use it after the erase; the function
            // returns without touching it again.
            breakpoints.entries.erase(breakpoints.entries.begin() + static_cast<long>(i));
            save_extra();
            refresh_breakpoint_list();
            return;
        }
    }
    Breakpoint entry;
    std::string error;
    // Built from text such as "X 0200", so the entry passes through the same parser as one typed
    // by hand.
    if (!parse_breakpoint("X " + hex4(address), entry, error)) return;
    breakpoints.entries.push_back(entry);
    save_extra();
    refresh_breakpoint_list(static_cast<int>(breakpoints.entries.size()));
}

void save_watches()
{
    QStringList texts;
    // Only the expressions' texts are kept; load_watches parses them anew.
    for (const WatchExpression& watch : watches.entries)
        texts << QString::fromStdString(watch.text);
    set_extra_setting("debugger/watches", texts);
}

void load_watches()
{
    watches_reset_state();
    for (const QString& text : extra_setting("debugger/watches").toStringList()) {
        WatchExpression watch;
        std::string error;
        // A text that no longer parses is left out of the list. It stays in the settings until the
        // next save writes the list over it.
        if (parse_watch(text.toStdString(), watch, error)) watches.entries.push_back(watch);
    }
}

void on_add_watch()
{
    const std::string text = control_text(window(), DEBUG_WATCH_TEXT);
    WatchExpression watch;
    std::string error;
    // As with breakpoints, a refused text stays in the box. The parser's reasons go through the
    // same translation table.
    if (!parse_watch(text, watch, error)) {
        char why[512];
        std::snprintf(why, sizeof why, message_text(MESSAGE_DEBUGGER_BAD_WATCH), text.c_str(),
                      breakpoint_error_text(error).c_str());
        notice(why);
        return;
    }
    watches.entries.push_back(watch);
    set_control_text(window(), DEBUG_WATCH_TEXT, "");
    save_watches();
    refresh_watches();
}

// A double click on a watch takes it away.
void remove_watch(int row)
{
    // The watch list has no extra first line, so a row is an index as it stands. Rows outside the
    // list, -1 included, are ignored.
    if (row < 0 || row >= static_cast<int>(watches.entries.size())) return;
    watches.entries.erase(watches.entries.begin() + row);
    save_watches();
    refresh_watches();
}

void on_remove_breakpoint()
{
    const int index = selected_breakpoint();
    if (index < 0) return;
    breakpoints.entries.erase(breakpoints.entries.begin() + index);
    save_extra();
    // The removed entry was on line index + 1, so this selects the line above it; for the first
    // entry that is the At line.
    refresh_breakpoint_list(index);
}

void on_toggle_breakpoint()
{
    const int index = selected_breakpoint();
    if (index < 0) return;
    Breakpoint& entry = breakpoints.entries[static_cast<size_t>(index)];
    entry.enabled = !entry.enabled;
    save_extra();
    // The list is rebuilt, so the line has to be selected again; this lets the same entry be
    // toggled repeatedly.
    refresh_breakpoint_list(index + 1);
}

void load_symbols(const std::string& path)
{
    load_firmware_symbols(memory.basic); // the BASIC that runs, whatever the settings say next
    // The user's file is added after the firmware's symbols. If it cannot be added, symbol_file
    // keeps the value it had.
    if (!path.empty() && add_symbol_file(path) >= 0) views.symbol_file = path;
}

void on_load_symbols()
{
    std::string path;
    if (choose_file(FILE_KIND_SYMBOLS, path) != 0) return;
    load_firmware_symbols(memory.basic); // the BASIC that runs, whatever the settings say next
    if (add_symbol_file(path) < 0) {
        notice(message_text(MESSAGE_DEBUGGER_BAD_SYMBOLS));
        // The firmware's symbols have already been loaded afresh for the refused file, so the file
        // used before is added again.
        load_symbols(views.symbol_file);
        return;
    }
    views.symbol_file = path;
    save_extra();
    refresh_symbol_file();
    // Labels are part of the listings' text, so both disassemblies are built again.
    refresh_pc_listing(0);
    refresh_dump_group();
}

// A box holds 1 to `digits` hexadecimal digits, blanks around them allowed.
bool box_is_hex(const std::string& text, int digits)
{
    size_t first = text.find_first_not_of(' ');
    size_t last = text.find_last_not_of(' ');
    // A blank box is refused here, since box_value would read it as 0.
    if (first == std::string::npos) return false;
    const std::string core = text.substr(first, last - first + 1);
    if (core.empty() || static_cast<int>(core.size()) > digits) return false;
    return core.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
}

// False, with the reason shown, when a box is not a value of its register:
// nothing is changed then.
bool register_edits_valid()
{
    // Checks the boxes in this order and stops at the first bad one, which gets the focus. It has
    // to run before apply_register_edits, because the conversion there reports no errors and would
    // turn "XY" into 0.
    const struct {
        int id;
        const char* name;
        int digits;
    } boxes[] = {{DEBUG_PC, "PC", 4}, {DEBUG_A, "A", 2}, {DEBUG_B, "B", 2},
                 {DEBUG_X, "X", 4},   {DEBUG_S, "S", 4}, {DEBUG_CC, "CC", 2}};
    for (const auto& box : boxes) {
        const std::string text = control_text(window(), box.id);
        if (box_is_hex(text, box.digits)) continue;
        char why[512];
        std::snprintf(why, sizeof why, message_text(MESSAGE_DEBUGGER_BAD_REGISTER), box.name,
                      text.c_str(), box.digits);
        notice(why);
        if (QWidget* edit = dialog_control(window(), box.id)) edit->setFocus();
        return false;
    }
    return true;
}

void apply_register_edits()
{
    RegisterBoxes boxes;
    boxes.x = control_text(window(), DEBUG_X);
    boxes.s = control_text(window(), DEBUG_S);
    boxes.pc = control_text(window(), DEBUG_PC);
    boxes.a = control_text(window(), DEBUG_A);
    boxes.b = control_text(window(), DEBUG_B);
    boxes.cc = control_text(window(), DEBUG_CC);
    apply_register_boxes(boxes);
}

// The answer 0 means that none of the three buttons is checked.
int checked_run_mode()
{
    if (control_checked(window(), DEBUG_MODE_GO)) return RUN_GO;
    if (control_checked(window(), DEBUG_MODE_STEP)) return RUN_NEXT_STEP;
    if (control_checked(window(), DEBUG_MODE_STEP_OVER)) return RUN_STEP_OVER;
    return 0;
}

// A run goes through the main window's tick at the machine's speed, as a
// normal run does: the pause the window holds is lifted for it, so that the
// key queue feeds the machine, and put back when it stops.
void begin_run()
{
    // Set directly and not through set_paused; end_run_pause is its counterpart, and each way a
    // run ends has to call it.
    host_state.paused = false;
    show_status("");
    refresh_pc_listing(0);
}

void end_run_pause()
{
    host_state.paused = true;
}

void on_exec()
{
    // Taken before start_execution, which may carry out a whole step before it returns.
    note_run_start();
    const int mode = checked_run_mode();
    const std::string at_text = control_text(window(), DEBUG_AT);
    const long at = address_box_value(at_text);
    // An unknown label ends the command before anything runs.
    if (at == ADDRESS_UNKNOWN_LABEL) {
        notice(formatted(MESSAGE_DEBUGGER_UNKNOWN_LABEL, at_text));
        return;
    }
    show_status("");
    // True means that a run has begun and will go on in ticks, so only its start is shown. False
    // means that there is nothing left to run, so the pause is held and the views are redrawn at
    // once.
    if (start_execution(mode, at)) {
        refresh_break_box();
        begin_run();
        return;
    }
    end_run_pause();
    refresh_break_box();
    refresh_after_step();
}

// Exec in one mode, as the keys of the window choose it.
void exec_in_mode(int mode)
{
    // on_exec reads the mode from the buttons, so the button is checked first. The choice remains
    // for the next press of Exec.
    check_radio_button(window(), DEBUG_MODE_GO, DEBUG_MODE_STEP_OVER, DEBUG_BREAK_WRITE + mode);
    on_exec();
}

void on_stop()
{
    stop_execution();
    end_run_pause();
    refresh_pc_listing(0);
    refresh_dump_group();
}

// After a stop: every view, the listing from where the stop shows (the
// instruction that touched the data of a data break), the line about to run lit.
void show_stop(const TickOutcome& outcome)
{
    end_run_pause();
    // The difference is added to PC again in refresh_pc_listing. With a listing start of 0200 and
    // PC at 0203 it is -3, so the listing begins at 0200 and the line at 0203 is lit.
    refresh_pc_listing(((outcome.listing_start & 0xFFFF) - cpu.pc));
    refresh_display();
    refresh_registers();
    refresh_dump_group();
    refresh_history();
    // Entry i is on line i + 1. For other reasons outcome.entry is not used and the At line stays
    // selected.
    refresh_breakpoint_list(outcome.reason == STOP_LIST ? outcome.entry + 1 : -1);
    refresh_basic_view();
    refresh_stack();
    refresh_watches();
    refresh_cycles();
    // A line break stops where the interpreter stored the line's number: that
    // store is no data break of the user's.
    const bool line_break =
        outcome.reason == STOP_LIST && outcome.entry >= 0 &&
        outcome.entry < static_cast<int>(breakpoints.entries.size()) &&
        breakpoints.entries[static_cast<size_t>(outcome.entry)].kinds == BREAK_ON_BASIC_LINE;
    // A listing start that differs from PC means that an instruction before the current one caused
    // the stop, and the status line names it.
    if ((outcome.listing_start & 0xFFFF) != cpu.pc && !line_break) {
        int next;
        std::string line = listing_line(outcome.listing_start & 0xFFFF, next);
        // The listing pads its operand column with blanks, which would stand inside the message.
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        show_status(formatted(MESSAGE_DEBUGGER_STOPPED_BY, line));
    }
}

void on_run_tick(int slice_cycles)
{
    const TickOutcome outcome = debugger_speed_tick(slice_cycles);
    // Both conditions are needed: a tick may report a stop, and running may have been cleared
    // without one. Either way the views are redrawn in full.
    if (!outcome.stopped && debugger.running) {
        // While the run goes on only the registers, the ports, the BASIC line and the cycle counts
        // are updated. The lists that take longer to build wait for the stop.
        refresh_registers(true);
        refresh_basic_line();
        refresh_cycles();
        return;
    }
    show_stop(outcome);
}

void on_step_out()
{
    note_run_start();
    start_step_out();
    begin_run();
}

void on_run_to_line()
{
    const std::vector<int> rows = list_selected(window(), DEBUG_PC_LISTING);
    // The row must still have an address behind it; otherwise no run starts.
    if (rows.empty() || rows.front() >= static_cast<int>(views.pc_addresses.size())) return;
    note_run_start();
    start_run_to(views.pc_addresses[static_cast<size_t>(rows.front())]);
    begin_run();
}

void on_step_back()
{
    note_run_start();
    // A run in progress is ended first, so that no later tick carries the machine on from the
    // restored state.
    stop_execution();
    end_run_pause();
    debugger_step_back();
    refresh_after_step();
}

// False (and a message) for a label that is not known: the address stays.
bool read_dump_address()
{
    const std::string text = control_text(window(), DEBUG_ADDRESS);
    std::string name;
    for (char c : text)
        if (c != ' ') name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Points to literals and not into name, which is gone after this call. Blanks and case do not
    // matter, so " pc " follows PC. These names are tested before labels, so a label called X
    // cannot be reached by that name.
    views.follow = name == "PC" ? "PC" : name == "X" ? "X" : name == "S" ? "S" : nullptr;
    if (views.follow != nullptr) {
        settings.debug_dump_address = followed_register();
        return true;
    }
    const long address = address_box_value(text);
    // Tested before the cast, so the marker for an unknown label is never stored as an address.
    if (address == ADDRESS_UNKNOWN_LABEL) {
        notice(formatted(MESSAGE_DEBUGGER_UNKNOWN_LABEL, text));
        return false;
    }
    settings.debug_dump_address = static_cast<int>(address);
    return true;
}

void on_modify()
{
    if (!read_dump_address()) return;
    views.follow = nullptr; // Modify walks on from the address, whatever it followed
    const long value = box_value(control_text(window(), DEBUG_VALUE), BYTE_BOX_CHARS);
    // The address moves on by one and the refresh puts the next byte in the value box, so pressing
    // Modify repeatedly goes through memory in order: after 01FF comes 0200.
    settings.debug_dump_address = modify_byte(settings.debug_dump_address, value);
    refresh_dump_group();
}

void on_load_binary()
{
    // The address as typed, even when Refresh was not pressed after typing it.
    if (!read_dump_address()) return;
    std::string path;
    if (choose_file(FILE_KIND_BINARY, path) != 0) {
        // The typed address was already taken, so the views move there even when no file is
        // chosen.
        refresh_dump_group();
        return;
    }
    const int address = settings.debug_dump_address & 0xFFFF;
    const LoadOutcome outcome = load_binary_file(path, address);
    if (outcome.status == LOAD_NOT_REGULAR) {
        show_status(message_text(MESSAGE_DEBUGGER_LOAD_NOT_REGULAR));
        notice(message_text(MESSAGE_DEBUGGER_LOAD_NOT_REGULAR));
    } else if (outcome.status == LOAD_TOO_LARGE) {
        show_status(message_text(MESSAGE_DEBUGGER_LOAD_TOO_LARGE));
        notice(message_text(MESSAGE_DEBUGGER_LOAD_TOO_LARGE));
    } else if (outcome.status == LOAD_DONE) {
        char text[256];
        std::snprintf(text, sizeof text, message_text(MESSAGE_DEBUGGER_LOADED), outcome.bytes,
                      hex4(address).c_str());
        show_status(text);
    }
    refresh_dump_group();
    // The loaded bytes may cover the instructions at PC.
    refresh_pc_listing(0);
}

void copy_selection_to_clipboard(int list)
{
    std::vector<std::string> lines;
    for (int row : list_selected(window(), list))
        lines.push_back(list_text(window(), list, row));
    const CopiedText copied = copy_text(lines);
    QApplication::clipboard()->setText(QString::fromUtf8(copied.text.c_str()));
    // The clipboard already holds the shortened text at this point; the box only says how many
    // lines are missing.
    if (copied.lines_left_out > 0) {
        char text[256];
        std::snprintf(text, sizeof text, message_text(MESSAGE_DEBUGGER_COPY_LEFT_OUT),
                      copied.lines_left_out);
        notice(text);
    }
}

void open_window_state()
{
    // Read before the pause below overwrites it; close_debugger gives it back to set_paused.
    debugger_window.saved_pause = host_state.paused;
    set_paused(1); // still closed: the pause takes effect
    debugger_window.open = true;
    debugger_reset_state();
    // These fields are set after debugger_reset_state, so that the reset cannot undo them.
    debugger.open = true;
    debugger.break_types = boxes_of_the_window;
    debugger.run_mode = RUN_NEXT_STEP;
    history_reset_state();
    // Emptying template_places also keeps follow_size idle until the new dialog's places are
    // noted. The assignment leaves the members at their old locations.
    views = WindowViews{};
    // The state at opening is the first baseline, so no register starts out coloured as changed.
    views.registers_at_start = cpu;
    views.cycles_at_start = machine_clock_cycles();
    // Symbols come before the breakpoints, because an entry whose condition names an unknown label
    // would not parse and would be dropped.
    load_symbols(load_symbol_file_setting());
    load_breakpoint_settings();
    load_watches();
    debugger.record_history = extra_setting("debugger/record_history", true).toBool();
}

void save_geometry()
{
    const QRect place = window().geometry();
    set_extra_setting("debugger/geometry", place);
}

void close_debugger()
{
    stop_dialog_timer(window(), DEBUG_RUN_TIMER);
    // Must come while the dialog still exists, as it reads the window's place from it.
    save_geometry();
    KxDialog& dialog = window();
    // Goes false before set_paused is called. Opening keeps the matching order, setting the pause
    // while the window still counts as closed.
    debugger_window.open = false;
    debugger_reset_state();
    history_reset_state();
    // Nothing watches once the window is gone: a watched address would keep the
    // processor off its fast path for nothing. Exec sets it again.
    set_watch_address(-1);
    memory.break_flag = BREAK_NONE;
    set_paused(debugger_window.saved_pause ? 1 : 0);
    end_dialog(dialog, DIALOG_CANCEL); // empties debugger_window.dialog
}

// Enter in a register box confirms the change, in the breakpoint box adds the
// entry, and anywhere else presses Exec: the template has several default
// buttons, and a dialog has one at a time.
void follow_focus_with_default_button(KxDialog& dialog)
{
    // The dialog is the connection's context, so the connection ends with it. Without that, a
    // focus change after closing would use a dangling reference.
    QObject::connect(qApp, &QApplication::focusChanged, &dialog, [&dialog](QWidget*, QWidget* now) {
        // Focus that leaves the application or goes to another window changes nothing here.
        if (now == nullptr || now->window() != &dialog) return;
        if (qobject_cast<QPushButton*>(now) != nullptr)
            return; // a focused button is pressed itself
        int wanted = DEBUG_EXEC;
        for (int id : REGISTER_BOXES)
            if (dialog_control(dialog, id) == now) wanted = DEBUG_APPLY;
        if (dialog_control(dialog, DEBUG_BREAKPOINT_TEXT) == now) wanted = DEBUG_BREAKPOINT_ADD;
        if (dialog_control(dialog, DEBUG_WATCH_TEXT) == now) wanted = DEBUG_WATCH_ADD;
        // Setting the flag on all four, true for one and false for the rest, leaves a single
        // default button.
        for (int id : {DEBUG_APPLY, DEBUG_EXEC, DEBUG_BREAKPOINT_ADD, DEBUG_WATCH_ADD})
            if (auto* button = qobject_cast<QPushButton*>(dialog_control(dialog, id)))
                button->setDefault(id == wanted);
    });
}

// How the controls follow the window's size: the extra height is shared by the
// three rows of views (PC listing, patch group, BASIC view) and the extra width
// goes to the right-hand column and the BASIC view. In thirds or halves of the
// extra size: move_x, move_y, grow_x, grow_y.
struct Anchor {
    int id;
    // With 90 extra pixels of height, a grow_y of 2 adds 90 * 2 / 6 = 30.
    int move_x, move_y, grow_x, grow_y; // in sixths of the extra width / height
};

// Neighbours have to add up, or they would overlap or drift apart. Downwards, the PC group grows
// 2, the memory group moves 2 and grows 2, and the BASIC group moves 4 and grows 2, which makes 6.
// Across the bottom row, the BASIC, stack and watch groups share the width in the same way.
const Anchor ANCHORS[] = {
    {DEBUG_PC_GROUP, 0, 0, 0, 2},
    {DEBUG_PC_LISTING, 0, 0, 0, 2},
    {DEBUG_EXECUTION_GROUP, 0, 0, 0, 0},
    {DEBUG_MEMORY_GROUP, 0, 2, 0, 2},
    {DEBUG_MEMORY_LISTING, 0, 2, 0, 1},
    {DEBUG_MEMORY_DUMP, 0, 3, 0, 1},
    {DEBUG_ADDRESS_LABEL, 0, 2, 0, 0},
    {DEBUG_ADDRESS, 0, 2, 0, 0},
    {DEBUG_VALUE_LABEL, 0, 2, 0, 0},
    {DEBUG_VALUE, 0, 2, 0, 0},
    {DEBUG_REFRESH, 0, 2, 0, 0},
    {DEBUG_MODIFY, 0, 2, 0, 0},
    {DEBUG_LOAD_BINARY, 0, 2, 0, 0},
    {DEBUG_COPY_HINT, 0, 4, 0, 0},
    {DEBUG_BREAKPOINT_GROUP, 0, 0, 6, 2},
    {DEBUG_BREAKPOINT_LIST, 0, 0, 6, 2},
    {DEBUG_BREAKPOINT_TEXT, 0, 2, 6, 0},
    {DEBUG_BREAKPOINT_ADD, 6, 2, 0, 0},
    {DEBUG_BREAKPOINT_REMOVE, 0, 2, 0, 0},
    {DEBUG_BREAKPOINT_ENABLE, 0, 2, 0, 0},
    {DEBUG_BREAKPOINT_SYNTAX, 0, 2, 6, 0},
    {DEBUG_NAVIGATION_GROUP, 0, 2, 6, 0},
    {DEBUG_STEP_OUT, 0, 2, 0, 0},
    {DEBUG_RUN_TO_LINE, 0, 2, 0, 0},
    {DEBUG_STEP_BACK, 0, 2, 0, 0},
    {DEBUG_LOAD_SYMBOLS, 0, 2, 0, 0},
    {DEBUG_SYMBOL_FILE, 0, 2, 6, 0},
    {DEBUG_HISTORY_GROUP, 0, 2, 6, 2},
    {DEBUG_HISTORY_RECORD, 0, 2, 6, 0},
    {DEBUG_HISTORY, 0, 2, 6, 2},
    {DEBUG_BASIC_GROUP, 0, 4, 2, 2},
    {DEBUG_BASIC_LINE, 0, 4, 1, 0},
    {DEBUG_BASIC_PROGRAM, 0, 4, 1, 2},
    {DEBUG_BASIC_VARIABLES_LABEL, 1, 4, 1, 0},
    {DEBUG_BASIC_VARIABLES, 1, 4, 1, 2},
    {DEBUG_STACK_GROUP, 2, 4, 2, 2},
    {DEBUG_STACK, 2, 4, 2, 2},
    {DEBUG_WATCH_GROUP, 4, 4, 2, 2},
    {DEBUG_WATCHES, 4, 4, 2, 2},
    {DEBUG_WATCH_TEXT, 4, 6, 2, 0},
    {DEBUG_WATCH_ADD, 6, 6, 0, 0},
};

// Must run while the dialog still has its template size, so before place_on_screen. follow_size
// pairs entry i with ANCHORS[i], which holds as long as each id of the table has a control in the
// dialog.
void note_template_places()
{
    views.template_size = window().size();
    views.template_places.clear();
    for (const Anchor& anchor : ANCHORS)
        if (QWidget* control = dialog_control(window(), anchor.id))
            views.template_places.emplace_back(anchor.id, control->geometry());
}

void follow_size()
{
    // Before the template's places are noted there is nothing to measure from.
    if (views.template_places.empty()) return;
    // A window smaller than the template counts as having no extra size, so controls never shrink
    // below their template places.
    const int dx = std::max(0, window().width() - views.template_size.width());
    const int dy = std::max(0, window().height() - views.template_size.height());
    for (size_t i = 0; i < views.template_places.size(); ++i) {
        const Anchor& anchor = ANCHORS[i];
        // Each pass starts from the template's place and not from the current one, so the rounding
        // of the divisions does not build up over many resizes.
        QRect place = views.template_places[i].second;
        // With dy at 90, the dump moves down 90 * 3 / 6 = 45 and grows by 15.
        place.translate(dx * anchor.move_x / 6, dy * anchor.move_y / 6);
        place.setWidth(place.width() + dx * anchor.grow_x / 6);
        place.setHeight(place.height() + dy * anchor.grow_y / 6);
        if (QWidget* control = dialog_control(window(), views.template_places[i].first))
            control->setGeometry(place);
    }
}

// Where it was last time, or where the template puts it; either way wholly on
// the screen it is on, smaller if the screen is.
void place_on_screen()
{
    KxDialog& dialog = window();
    dialog.setSizeGripEnabled(true);
    QRect place = dialog.geometry();
    const QVariant saved = extra_setting("debugger/geometry");
    if (saved.canConvert<QRect>() && saved.toRect().isValid()) place = saved.toRect();
    // Null when the saved centre lies on no present screen, for instance after a monitor was
    // unplugged; the primary screen is used then.
    QScreen* screen = QGuiApplication::screenAt(place.center());
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    const QRect room = screen->availableGeometry();
    // geometry leaves out the window's frame, so room for the title bar is allowed for separately.
    const int frame = dialog.style()->pixelMetric(QStyle::PM_TitleBarHeight) + 8;
    // The width is settled before the position, whose limits are computed from it.
    place.setWidth(std::min(place.width(), room.width() - 8));
    place.setHeight(std::min(place.height(), room.height() - frame));
    // The template's size is the minimum, unless the window already had to be made smaller than
    // that.
    dialog.setMinimumSize(std::min(views.template_size.width(), place.width()),
                          std::min(views.template_size.height(), place.height()));
    place.moveLeft(std::clamp(place.left(), room.left(), room.right() - place.width()));
    place.moveTop(std::clamp(place.top(), room.top() + frame, room.bottom() - place.height()));
    dialog.setGeometry(place);
}

// A dump line typed over: what changed is written, or the reason it is not.
void on_dump_line_edited(QListWidgetItem* item)
{
    if (views.filling_dump || item == nullptr) return;
    auto* list = item->listWidget();
    const int row = list->row(item);
    if (row < 0 || row >= static_cast<int>(views.dump_lines.size())) return;
    // Row 3 of a dump that starts at 0200 is handled as address 0230. Both addresses and texts
    // come from views, since the list now holds the edited line.
    const DumpEdit edit =
        edit_dump_line(views.dump_start + 16 * row, views.dump_lines[static_cast<size_t>(row)],
                       item->text().toStdString());
    // Shown again from memory either way (ROM keeps its bytes), once the editor is gone.
    QTimer::singleShot(0, &window(), [row] {
        if (debugger_window.dialog == nullptr) return;
        refresh_dump_group();
        refresh_pc_listing(0);
        list_select(window(), DEBUG_MEMORY_DUMP, -1, false);
        list_select(window(), DEBUG_MEMORY_DUMP, row, true);
    });
    // The columns message and the byte message exclude each other, as status holds one value; an
    // accepted edit shows neither.
    if (edit.status == DUMP_EDIT_COLUMNS) notice(message_text(MESSAGE_DEBUGGER_EDIT_COLUMNS));
    if (edit.status == DUMP_EDIT_NOT_BYTE)
        notice(formatted(MESSAGE_DEBUGGER_EDIT_NOT_BYTE, edit.bad));
}

// A click in the margin of a disassembly (its dots' column) sets or clears the
// execution breakpoint of that line.
class MarginClicks : public QObject {
  public:
    // The list is the filter's parent and deletes it. The addresses are not owned and are read
    // afresh at each click, so they follow every refill.
    MarginClicks(QListWidget* list, const std::vector<int>* addresses)
        : QObject(list), list_(list), addresses_(addresses)
    {
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::MouseButtonPress) return QObject::eventFilter(watched, event);
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // The sensitive strip is the icon's 10 pixels and 4 more; clicks to the right of it reach
        // the list as usual.
        if (mouse->button() != Qt::LeftButton || mouse->position().x() > MARGIN_ICON_PIXELS + 4)
            return QObject::eventFilter(watched, event);
        // The filter sits on the viewport, so the position is already in the coordinates that
        // indexAt expects. Below the last line the row is -1.
        const int row = list_->indexAt(mouse->position().toPoint()).row();
        if (row < 0 || row >= static_cast<int>(addresses_->size())) return false;
        toggle_execution_breakpoint((*addresses_)[static_cast<size_t>(row)]);
        // The press is consumed, so a click in the margin does not move the selection.
        return true;
    }

  private:
    QListWidget* list_;
    const std::vector<int>* addresses_;
};

// Ctrl+C and a context menu on every list that copies; the keys of the trade.
void attach_keys()
{
    KxDialog& dialog = window();
    for (const auto& [id, addresses] : {std::pair{DEBUG_PC_LISTING, &views.pc_addresses},
                                        std::pair{DEBUG_MEMORY_LISTING, &views.memory_addresses}})
        if (auto* list = qobject_cast<QListWidget*>(dialog_control(dialog, id)))
            list->viewport()->installEventFilter(new MarginClicks(list, addresses));
    // Editing starts from a double click or the edit key only, so a single click still selects
    // rows for copying.
    if (auto* dump = qobject_cast<QListWidget*>(dialog_control(dialog, DEBUG_MEMORY_DUMP))) {
        dump->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
        QObject::connect(dump, &QListWidget::itemChanged, &dialog, on_dump_line_edited);
    }
    for (int id : LIST_IDS) {
        auto* list = qobject_cast<QListWidget*>(dialog_control(dialog, id));
        if (list == nullptr) continue;
        list->setContextMenuPolicy(Qt::ActionsContextMenu);
        auto* copy = new QAction(QString::fromUtf8(message_text(MESSAGE_DEBUGGER_COPY)), list);
        copy->setShortcut(QKeySequence::Copy);
        // Each list has its own copy action on the same keys. Limiting it to the focused list
        // keeps them from being ambiguous.
        copy->setShortcutContext(Qt::WidgetShortcut);
        QObject::connect(copy, &QAction::triggered, list,
                         [id] { copy_selection_to_clipboard(id); });
        list->addAction(copy);
    }
    const struct {
        QKeySequence keys;
        // A plain function pointer is enough, since the lambdas below capture nothing.
        void (*act)();
    } keys[] = {
        {QKeySequence(Qt::Key_F5), [] { exec_in_mode(RUN_GO); }},
        {QKeySequence(Qt::Key_F10), [] { exec_in_mode(RUN_STEP_OVER); }},
        {QKeySequence(Qt::Key_F11), [] { exec_in_mode(RUN_NEXT_STEP); }},
        {QKeySequence(Qt::SHIFT | Qt::Key_F11), [] { on_step_out(); }},
        {QKeySequence(Qt::CTRL | Qt::Key_F10), [] { on_run_to_line(); }},
    };
    for (const auto& key : keys) {
        auto* shortcut = new QShortcut(key.keys, &dialog);
        shortcut->setContext(Qt::WindowShortcut);
        QObject::connect(shortcut, &QShortcut::activated, &dialog, key.act);
    }
}

void init_window()
{
    // Comes first: the refreshes below read views, the symbols, the breakpoints and the watches,
    // which this call sets up.
    open_window_state();
    set_debugger_texts();
    follow_focus_with_default_button(window());
    note_typing_in_register_boxes();
    QFont font("Courier New");
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(LIST_FONT_HEIGHT);
    // The listings and dumps line up their columns by character count, which needs a fixed pitch.
    font.setFixedPitch(true);
    for (int id : LIST_IDS)
        set_control_font(window(), id, font);
    // A line too long for its list loses its middle, never a label's end.
    for (QWidget* control :
         {dialog_control(window(), DEBUG_PC_LISTING),
          dialog_control(window(), DEBUG_MEMORY_LISTING), dialog_control(window(), DEBUG_HISTORY),
          dialog_control(window(), DEBUG_STACK), dialog_control(window(), DEBUG_WATCHES),
          dialog_control(window(), DEBUG_BREAKPOINT_LIST)})
        if (auto* list = qobject_cast<QListWidget*>(control))
            list->setTextElideMode(Qt::ElideMiddle);
    // Cleared before refresh_breakpoint_list, which reads these boxes for the At line.
    for (int id : {DEBUG_BREAK_EXEC, DEBUG_BREAK_READ, DEBUG_BREAK_WRITE})
        check_control(window(), id, false);
    check_control(window(), DEBUG_HISTORY_RECORD, debugger.record_history);
    refresh_registers();
    refresh_pc_listing(0);
    refresh_break_box();
    refresh_dump_group();
    refresh_breakpoint_list();
    refresh_history();
    refresh_symbol_file();
    refresh_basic_view();
    refresh_stack();
    refresh_watches();
    refresh_cycles();
    show_status("");
    // The order matters from here on: note the template's layout, then restore the saved size,
    // then fit the controls to it.
    note_template_places();
    attach_keys();
    place_on_screen();
    follow_size();
}

bool debugger_procedure(KxDialog& dialog, DialogMessage message, int id, int notification)
{
    // init_window reaches the dialog through window(), so debugger_window.dialog must already be
    // set when this message arrives.
    if (message == DIALOG_INIT) {
        init_window();
        return true;
    }
    // A message from a dialog that is no longer the current one is not handled.
    if (debugger_window.dialog != &dialog) return false;
    if (message == DIALOG_SIZE) {
        follow_size();
        return true;
    }
    if (message != DIALOG_COMMAND) return false;
    // Handled before the general double click below, because a line here toggles its entry instead
    // of naming an address.
    if (notification == NOTIFY_DOUBLE_CLICK && id == DEBUG_BREAKPOINT_LIST) {
        on_toggle_breakpoint();
        return true;
    }
    if (notification == NOTIFY_DOUBLE_CLICK) {
        // On a disassembly line: an execution breakpoint there, set or cleared.
        const std::vector<int>* addresses = id == DEBUG_PC_LISTING       ? &views.pc_addresses
                                            : id == DEBUG_MEMORY_LISTING ? &views.memory_addresses
                                                                         : nullptr;
        if (id == DEBUG_WATCHES) {
            remove_watch(list_current(dialog, id));
            return true;
        }
        // Double clicks on other lists are left unhandled.
        if (addresses == nullptr) return false;
        const int row = list_current(dialog, id);
        if (row >= 0 && row < static_cast<int>(addresses->size()))
            toggle_execution_breakpoint((*addresses)[static_cast<size_t>(row)]);
        return true;
    }
    switch (id) {
    case DIALOG_CANCEL: close_debugger(); return true;
    case DEBUG_APPLY:
        // A refused edit still counts as handled, and the typed texts stay in the boxes to be
        // corrected.
        if (!register_edits_valid()) return true;
        apply_register_edits();
        refresh_registers();
        refresh_pc_listing(0);
        return true;
    // Writes the registers over whatever was typed, which also clears the typing marks.
    case DEBUG_DISCARD: refresh_registers(); return true;
    case DEBUG_REFRESH:
        if (read_dump_address()) refresh_dump_group();
        return true;
    case DEBUG_BREAKPOINT_ADD: on_add_breakpoint(); return true;
    case DEBUG_WATCH_ADD: on_add_watch(); return true;
    case DEBUG_BREAKPOINT_REMOVE: on_remove_breakpoint(); return true;
    case DEBUG_BREAKPOINT_ENABLE: on_toggle_breakpoint(); return true;
    // The At line spells out these three boxes, so the list is rebuilt when one changes.
    case DEBUG_BREAK_EXEC:
    case DEBUG_BREAK_READ:
    case DEBUG_BREAK_WRITE: refresh_breakpoint_list(); return true;
    case DEBUG_HISTORY_RECORD:
        // Without the history a run goes at the processor's own speed; the
        // instructions kept so far stay for step back.
        debugger.record_history = control_checked(window(), DEBUG_HISTORY_RECORD);
        // Stored at once, so the choice holds the next time the window opens.
        set_extra_setting("debugger/record_history", debugger.record_history);
        return true;
    case DEBUG_STEP_OUT: on_step_out(); return true;
    case DEBUG_RUN_TO_LINE: on_run_to_line(); return true;
    case DEBUG_STEP_BACK: on_step_back(); return true;
    case DEBUG_LOAD_SYMBOLS: on_load_symbols(); return true;
    case DEBUG_MODIFY: on_modify(); return true;
    case DEBUG_LOAD_BINARY: on_load_binary(); return true;
    case DEBUG_EXEC: on_exec(); return true;
    case DEBUG_STOP: on_stop(); return true;
    default: return false;
    }
}

} // namespace

void open_debugger_window()
{
    open_modeless_dialog("kestrelixdebug", host_state.main_window, debugger_procedure,
                         debugger_window.dialog);
}

// A run counts only while the window exists, so a closed debugger never claims the machine's
// ticks.
bool debugger_window_running()
{
    return debugger_window.dialog != nullptr && debugger.running;
}

void debugger_window_machine_replaced()
{
    if (debugger_window.dialog == nullptr) return;
    stop_execution();
    end_run_pause();
    // The records hold bytes and registers of the machine that was replaced; stepping back would
    // write them into the new one.
    history_reset_state();
    refresh_after_step();
    refresh_dump_group();
}

void debugger_window_tick(int slice_cycles)
{
    // Calls that arrive without a run do nothing, so the caller may tick unconditionally.
    if (!debugger_window_running()) return;
    on_run_tick(slice_cycles);
}

void debugger_window_reset()
{
    if (debugger_window.dialog != nullptr) {
        KxDialog* dialog = debugger_window.dialog;
        // The pointer is cleared before the delete, so code that runs during the destruction finds
        // no window. Unlike close_debugger, this saves no geometry and does not put the earlier
        // pause back.
        debugger_window.dialog = nullptr;
        dialog->handle = nullptr;
        delete dialog;
    }
    debugger_window = DebuggerWindow{false, nullptr, false};
    debugger_reset_state();
}
