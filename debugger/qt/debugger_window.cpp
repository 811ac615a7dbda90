/*
 * Drives the debugger dialog: debugger_procedure receives the messages and picks a handler, the
 * handler changes shared state such as debugger, breakpoints, settings or cpu, and the refresh
 * functions write that state back into the controls. A run is paced by a dialog timer, which
 * on_exec, on_step_out or on_run_to_line starts; on_run_tick advances the run at each tick and, at
 * a stop, ends the timer and rebuilds the views. DIALOG_INIT has to come first, because
 * init_window resets the state and loads the symbols and breakpoints that the handlers work on.
 */
#include "debugger/qt/debugger_window.h"

#include <QApplication>
#include <QClipboard>
#include <QFont>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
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
#include "debugger/stepping.h"
#include "debugger/symbols.h"
#include "host/host_hooks.h"
#include "host/message_table.h"
#include "host/qt/dialog_layer.h"
#include "host/qt/host_state.h"
#include "host/qt/message_boxes.h"
#include "machine/memory.h"
#include "settings/qt/file_chooser.h"
#include "settings/settings.h"

DebuggerWindow debugger_window;

namespace {

constexpr int LIST_TAB_STOP_UNITS = 10;
constexpr int LIST_FONT_HEIGHT = 14; // pixels

struct ControlText {
    int id;
    MessageRow row;
};

// Pairs controls whose text stays the same with their rows in the message table;
// set_debugger_texts walks the array once at opening, so another such control needs only a row
// here.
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
};

// The lists that copy their selection on a double click, and that take the list font.
const int LIST_IDS[] = {DEBUG_PORTS, DEBUG_PC_LISTING, DEBUG_MEMORY_LISTING, DEBUG_MEMORY_DUMP,
                        DEBUG_HISTORY};

// What the window remembers between its refreshes.
struct WindowViews {
    // Element i belongs to row i of the list, which is how on_run_to_line turns the selected row
    // into an address.
    std::vector<int> pc_addresses; // of the PC listing's lines
    std::string symbol_file;       // the user's, "" for the firmware's alone
};
WindowViews views;

// Needs an open dialog, since the pointer is followed without a test. boxes_of_the_window can be
// called with none and therefore checks the pointer itself.
KxDialog& window()
{
    return *debugger_window.dialog;
}

// open_window_state stores this function in debugger.break_types, so whoever calls it there gets
// the boxes as they are ticked at that moment, not a copy taken when Exec was pressed. Without a
// dialog all three types are off.
BreakTypes boxes_of_the_window()
{
    if (debugger_window.dialog == nullptr) return BreakTypes{false, false, false};
    return BreakTypes{control_checked(window(), DEBUG_BREAK_EXEC),
                      control_checked(window(), DEBUG_BREAK_READ),
                      control_checked(window(), DEBUG_BREAK_WRITE)};
}

// Replaces the whole content and selects row 0. A caller that wants another row must first
// deselect row 0 and then select its own, as refresh_breakpoint_list and refresh_basic_view do.
void fill_list(int id, const std::vector<std::string>& lines)
{
    list_clear(window(), id);
    for (const std::string& line : lines)
        list_add(window(), id, line.c_str());
    list_select(window(), id, 0, true);
}

// An information box of the debugger, on top, owned by nobody (as the others).
void notice(const std::string& text)
{
    QMessageBox box(QMessageBox::Information,
                    QString::fromUtf8(message_text(MESSAGE_DEBUGGER_TITLE)),
                    QString::fromUtf8(text.c_str()), QMessageBox::Ok);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    // Some messages contain what the user typed; as plain text, a tag in it is shown as it stands
    // instead of being read as markup.
    box.setTextFormat(Qt::PlainText);
    // exec runs its own event loop: the calling handler waits here until the box is closed, but
    // other events can still be delivered meanwhile.
    box.exec();
}

void set_debugger_texts()
{
    set_dialog_title(window(), message_text(MESSAGE_DEBUGGER_TITLE));
    for (const ControlText& text : CONTROL_TEXTS)
        set_control_text(window(), text.id, message_text(text.row));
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

// Typed text survives only if three things hold: the caller passes keep_typing, the user has
// edited the box since it was last filled, and the box still has the focus. Leaving the box gives
// the text up at the next tick, and a refresh without keep_typing overwrites it at once. Filling
// the box clears the mark.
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
    // Qt emits textEdited for the user's edits but not when the program sets the text, so a
    // refresh does not mark a box as typed into. The edit is also the context object, which ends
    // the connection when the widget is destroyed.
    for (int id : REGISTER_BOXES)
        if (auto* edit = qobject_cast<QLineEdit*>(dialog_control(window(), id)))
            QObject::connect(edit, &QLineEdit::textEdited, edit,
                             [edit] { edit->setProperty(TYPED_INTO, true); });
}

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
}

// The listing starts at PC plus offset; 0 starts it at PC itself. Besides the rows, each call
// renews debugger.step_over_address and views.pc_addresses, so both keep matching what the list
// shows. Handlers that may have moved PC therefore call this afterwards.
void refresh_pc_listing(int offset)
{
    const PcListing listing = pc_listing(cpu.pc + offset);
    debugger.step_over_address = listing.step_over_address;
    views.pc_addresses = listing.addresses;
    fill_list(DEBUG_PC_LISTING, listing.lines);
}

void refresh_break_box()
{
    set_control_text(window(), DEBUG_AT, hex4(settings.debug_at_address).c_str());
    // Relies on the ids of the mode buttons being DEBUG_BREAK_WRITE plus the run mode, so
    // DEBUG_MODE_GO must equal DEBUG_BREAK_WRITE + RUN_GO, and likewise for the other two.
    // Renumbering the ids or the modes alone would check the wrong button.
    check_radio_button(window(), DEBUG_MODE_GO, DEBUG_MODE_STEP_OVER,
                       DEBUG_BREAK_WRITE + debugger.run_mode);
}

void refresh_dump_group()
{
    const DumpGroup group = dump_group(settings.debug_dump_address);
    set_control_text(window(), DEBUG_VALUE, group.value_box.c_str());
    set_control_text(window(), DEBUG_ADDRESS, group.address_box.c_str());
    fill_list(DEBUG_MEMORY_LISTING, group.listing);
    set_list_tab_stops(window(), DEBUG_MEMORY_DUMP, LIST_TAB_STOP_UNITS);
    fill_list(DEBUG_MEMORY_DUMP, group.dump);
}

// The row's text is itself the printf format and must take exactly one string. A result longer
// than 511 bytes is cut to fit the buffer.
std::string formatted(MessageRow row, const std::string& text)
{
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, message_text(row), text.c_str());
    return buffer;
}

// The first line is the At box's break, which the boxes edit; the others are the
// list's own entries.
void refresh_breakpoint_list(int select = -1)
{
    const BreakTypes types = boxes_of_the_window();
    // With exec and write ticked the address is preceded by XW; with no box ticked it is preceded
    // by a dash.
    std::string at = types.exec || types.read || types.write ? "" : "-";
    if (types.exec) at += 'X';
    if (types.read) at += 'R';
    if (types.write) at += 'W';
    at += " " + hex4(settings.debug_at_address);
    std::vector<std::string> lines = {formatted(MESSAGE_DEBUGGER_AT_ENTRY, at)};
    for (const Breakpoint& entry : breakpoints.entries)
        lines.push_back(breakpoint_list_line(entry));
    fill_list(DEBUG_BREAKPOINT_LIST, lines);
    // fill_list has already selected row 0, the At line, so only a row above 0 and inside the list
    // moves the selection. The default of -1 leaves it there.
    if (select > 0 && select < static_cast<int>(lines.size())) {
        list_select(window(), DEBUG_BREAKPOINT_LIST, 0, false);
        list_select(window(), DEBUG_BREAKPOINT_LIST, select, true);
    }
}

void refresh_history()
{
    std::vector<std::string> lines;
    // Newest first: entry 0 is the last instruction run, and the nullptr past the oldest one ends
    // the loop. Only the recorded PC is handed on, so the text is made from memory as it is now,
    // not as it was when the instruction ran.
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
    // A negative number chooses the direct message, but only once basic_present has said that
    // there is a BASIC at all; otherwise the number is ignored.
    const int line = basic_current_line();
    char text[256];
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
        if (line.number == current) marked = static_cast<int>(lines.size());
        lines.push_back((line.number == current ? "> " : "  ") + std::to_string(line.number) + " " +
                        line.text);
    }
    fill_list(DEBUG_BASIC_PROGRAM, lines);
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
    // The temporary string made from the path lives until snprintf returns, so its c_str() is
    // still valid as an argument.
    std::snprintf(text, sizeof text, message_text(MESSAGE_DEBUGGER_SYMBOLS_LOADED),
                  static_cast<int>(symbols.by_name.size()),
                  views.symbol_file.empty()
                      ? message_text(MESSAGE_DEBUGGER_FIRMWARE_SYMBOLS)
                      : std::filesystem::path(views.symbol_file).filename().string().c_str());
    set_control_text(window(), DEBUG_SYMBOL_FILE, text);
}

// Rebuilds the views that a step forward or back can alter. The memory dump is not among them; it
// is redrawn by its own buttons, by loading symbols and at opening.
void refresh_after_step()
{
    refresh_registers();
    refresh_pc_listing(0);
    refresh_display();
    refresh_history();
    refresh_breakpoint_list();
    refresh_basic_view();
}

void save_extra()
{
    save_debugger_extra(views.symbol_file);
}

// Gives a position in breakpoints.entries: row 3 is entry 2. The result is -1 both when nothing is
// selected and when the At line is, so one test in the callers covers both.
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
    // A text that does not parse stays in its box for correction; the box is emptied only once the
    // entry is stored.
    if (!parse_breakpoint(text, entry, error)) {
        notice(formatted(MESSAGE_DEBUGGER_BAD_BREAKPOINT, text));
        return;
    }
    breakpoints.entries.push_back(entry);
    set_control_text(window(), DEBUG_BREAKPOINT_TEXT, "");
    save_extra();
    // Row 0 is the At line, so the new entry's row equals the new number of entries: the second
    // entry is on row 2.
    refresh_breakpoint_list(static_cast<int>(breakpoints.entries.size()));
}

void on_remove_breakpoint()
{
    const int index = selected_breakpoint();
    if (index < 0) return;
    breakpoints.entries.erase(breakpoints.entries.begin() + index);
    save_extra();
    // The row numbered index is the one just above the removed entry: removing entry 2, shown on
    // row 3, selects row 2. After the first entry is removed the At line is selected, and pressing
    // Remove again does nothing.
    refresh_breakpoint_list(index);
}

void on_toggle_breakpoint()
{
    const int index = selected_breakpoint();
    if (index < 0) return;
    Breakpoint& entry = breakpoints.entries[static_cast<size_t>(index)];
    entry.enabled = !entry.enabled;
    save_extra();
    refresh_breakpoint_list(index + 1);
}

// Starts from the firmware's symbols and adds the file to them. If the file cannot be added,
// views.symbol_file keeps its value, so at opening, when views has just been cleared, the window
// falls back to the firmware text.
void load_symbols(const std::string& path)
{
    load_firmware_symbols(memory.basic); // the BASIC that runs, whatever the settings say next
    if (!path.empty() && add_symbol_file(path) >= 0) views.symbol_file = path;
}

void on_load_symbols()
{
    std::string path;
    if (choose_file(FILE_KIND_SYMBOLS, path) != 0) return;
    load_firmware_symbols(memory.basic); // the BASIC that runs, whatever the settings say next
    // views.symbol_file changes only after the new file has been accepted. On failure it still
    // names the former file, which load_symbols then reads again to bring back the earlier
    // symbols.
    if (add_symbol_file(path) < 0) {
        notice(message_text(MESSAGE_DEBUGGER_BAD_SYMBOLS));
        load_symbols(views.symbol_file);
        return;
    }
    views.symbol_file = path;
    save_extra();
    refresh_symbol_file();
    refresh_pc_listing(0);
    refresh_dump_group();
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

// Returns 0 when none of the three buttons is checked; on_exec passes that on to start_execution
// unchanged.
int checked_run_mode()
{
    if (control_checked(window(), DEBUG_MODE_GO)) return RUN_GO;
    if (control_checked(window(), DEBUG_MODE_STEP)) return RUN_NEXT_STEP;
    if (control_checked(window(), DEBUG_MODE_STEP_OVER)) return RUN_STEP_OVER;
    return 0;
}

void on_exec()
{
    const int mode = checked_run_mode();
    const std::string at_text = control_text(window(), DEBUG_AT);
    const long at = address_box_value(at_text);
    // Settled before anything is started, so an unknown label leaves the run state and the timer
    // as they were.
    if (at == ADDRESS_UNKNOWN_LABEL) {
        notice(formatted(MESSAGE_DEBUGGER_UNKNOWN_LABEL, at_text));
        return;
    }
    // True means that the run continues in ticks, and the timer is started to pace it. With false
    // there is nothing to wait for: the timer is stopped and the views are rebuilt at once, as
    // after a step.
    if (start_execution(mode, at)) {
        refresh_break_box();
        refresh_pc_listing(0);
        start_dialog_timer(window(), DEBUG_RUN_TIMER, RUN_TICK_MILLISECONDS);
        return;
    }
    stop_dialog_timer(window(), DEBUG_RUN_TIMER);
    refresh_break_box();
    refresh_after_step();
}

void on_stop()
{
    stop_execution();
    stop_dialog_timer(window(), DEBUG_RUN_TIMER);
    refresh_pc_listing(0);
}

void on_run_tick()
{
    const TickOutcome outcome = debugger_run_tick();
    // While the run goes on, only the registers, the ports and the BASIC line are renewed; the
    // other lists wait for the stop. This is the one refresh that spares a box being typed into. A
    // run that is no longer marked as running ends here too, even if this tick reported no stop.
    if (!outcome.stopped && debugger.running) {
        refresh_registers(true);
        refresh_basic_line();
        return;
    }
    stop_dialog_timer(window(), DEBUG_RUN_TIMER);
    // refresh_pc_listing adds its argument to PC, so passing the difference makes the list begin
    // at listing_start. With PC at 0105 and a start of 0100 the offset is -5, and the list begins
    // at 0100.
    refresh_pc_listing(((outcome.listing_start & 0xFFFF) - cpu.pc));
    refresh_display();
    refresh_registers();
    refresh_history();
    // A stop caused by a list entry selects that entry, one row below its position because of the
    // At line; after any other stop the At line is selected.
    refresh_breakpoint_list(outcome.reason == STOP_LIST ? outcome.entry + 1 : -1);
    refresh_basic_view();
}

// Called once start_step_out or start_run_to has set up the run; from then on on_run_tick carries
// it forward and ends the timer.
void start_run_timer()
{
    refresh_pc_listing(0);
    start_dialog_timer(window(), DEBUG_RUN_TIMER, RUN_TICK_MILLISECONDS);
}

void on_step_out()
{
    start_step_out();
    start_run_timer();
}

void on_run_to_line()
{
    const std::vector<int> rows = list_selected(window(), DEBUG_PC_LISTING);
    // A row without a recorded address is refused, since the index below is not checked by the
    // vector.
    if (rows.empty() || rows.front() >= static_cast<int>(views.pc_addresses.size())) return;
    start_run_to(views.pc_addresses[static_cast<size_t>(rows.front())]);
    start_run_timer();
}

void on_step_back()
{
    // The timer stops first, so that no later tick runs on from the state just restored.
    stop_dialog_timer(window(), DEBUG_RUN_TIMER);
    debugger_step_back();
    refresh_after_step();
}

// False (and a message) for a label that is not known: the address stays.
bool read_dump_address()
{
    const std::string text = control_text(window(), DEBUG_ADDRESS);
    const long address = address_box_value(text);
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
    const long value = box_value(control_text(window(), DEBUG_VALUE), BYTE_BOX_CHARS);
    // modify_byte decides which address comes next: its result becomes the dump address, and the
    // refresh shows it in the address box.
    settings.debug_dump_address = modify_byte(settings.debug_dump_address, value);
    refresh_dump_group();
}

void on_load_binary()
{
    std::string path;
    if (choose_file(FILE_KIND_BINARY, path) != 0) {
        refresh_dump_group();
        return;
    }
    // Loads at the stored dump address, not at what the address box holds: text typed there since
    // the last Refresh or Modify is not read, and the refresh below replaces it with the stored
    // address.
    const LoadOutcome outcome = load_binary_file(path, settings.debug_dump_address);
    if (outcome.status == LOAD_NOT_REGULAR) notice(message_text(MESSAGE_DEBUGGER_LOAD_NOT_REGULAR));
    if (outcome.status == LOAD_TOO_LARGE) notice(message_text(MESSAGE_DEBUGGER_LOAD_TOO_LARGE));
    refresh_dump_group();
}

void copy_selection_to_clipboard(int list)
{
    if (confirm(MESSAGE_COPY_SELECTION) != BOX_OK) return;
    std::vector<std::string> lines;
    for (int row : list_selected(window(), list))
        lines.push_back(list_text(window(), list, row));
    const CopiedText copied = copy_text(lines);
    QApplication::clipboard()->setText(QString::fromUtf8(copied.text.c_str()));
    // The clipboard has already been set when this message appears, so it holds the lines that did
    // fit.
    if (copied.lines_left_out > 0) {
        char text[256];
        std::snprintf(text, sizeof text, message_text(MESSAGE_DEBUGGER_COPY_LEFT_OUT),
                      copied.lines_left_out);
        notice(text);
    }
}

void open_window_state()
{
    // Saved before set_paused changes it, because close_debugger puts this value back.
    debugger_window.saved_pause = host_state.paused;
    set_paused(1); // still closed: the pause takes effect
    debugger_window.open = true;
    debugger_reset_state();
    debugger.open = true;
    debugger.break_types = boxes_of_the_window;
    debugger.run_mode = RUN_NEXT_STEP;
    history_reset_state();
    // Cleared before load_symbols, which fills views.symbol_file; in the other order the path
    // would be lost, and the next save would store an empty one.
    views = WindowViews{};
    load_symbols(load_symbol_file_setting());
    load_breakpoint_settings();
}

void close_debugger()
{
    stop_dialog_timer(window(), DEBUG_RUN_TIMER);
    // Taken while the pointer is still set, as end_dialog receives both the dialog and the task of
    // emptying what window() reads.
    KxDialog& dialog = window();
    debugger_window.open = false;
    debugger_reset_state();
    history_reset_state();
    // Nothing watches once the window is gone: a watched address would keep the
    // processor off its fast path for nothing. Exec sets it again.
    set_watch_address(-1);
    memory.break_flag = BREAK_NONE;
    // Comes after debugger_window.open is cleared, since a pause change takes effect only while
    // the window counts as closed.
    set_paused(debugger_window.saved_pause ? 1 : 0);
    end_dialog(dialog, DIALOG_CANCEL); // empties debugger_window.dialog
}

// Enter in a register box confirms the change, in the breakpoint box adds the
// entry, and anywhere else presses Exec: the template has several default
// buttons, and a dialog has one at a time.
void follow_focus_with_default_button(KxDialog& dialog)
{
    // The application object outlives the dialog, so the dialog is given as context and Qt drops
    // the connection when it is destroyed.
    QObject::connect(qApp, &QApplication::focusChanged, &dialog, [&dialog](QWidget*, QWidget* now) {
        // Focus that goes to another window, or to none, leaves the default button as it was.
        if (now == nullptr || now->window() != &dialog) return;
        if (qobject_cast<QPushButton*>(now) != nullptr)
            return; // a focused button is pressed itself
        int wanted = DEBUG_EXEC;
        for (int id : REGISTER_BOXES)
            if (dialog_control(dialog, id) == now) wanted = DEBUG_APPLY;
        if (dialog_control(dialog, DEBUG_BREAKPOINT_TEXT) == now) wanted = DEBUG_BREAKPOINT_ADD;
        for (int id : {DEBUG_APPLY, DEBUG_EXEC, DEBUG_BREAKPOINT_ADD})
            if (auto* button = qobject_cast<QPushButton*>(dialog_control(dialog, id)))
                button->setDefault(id == wanted);
    });
}

// Uses window() from its first steps, so debugger_window.dialog must already be set when
// DIALOG_INIT arrives.
void init_window()
{
    open_window_state();
    set_debugger_texts();
    follow_focus_with_default_button(window());
    note_typing_in_register_boxes();
    QFont font("Courier New");
    // Where the named font is missing, the hint asks Qt for a typewriter face, which keeps the
    // columns of the listings aligned.
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(LIST_FONT_HEIGHT);
    font.setFixedPitch(true);
    for (int id : LIST_IDS)
        set_control_font(window(), id, font);
    // Cleared before refresh_breakpoint_list reads them, so the At line starts with no break type.
    for (int id : {DEBUG_BREAK_EXEC, DEBUG_BREAK_READ, DEBUG_BREAK_WRITE})
        check_control(window(), id, false);
    refresh_registers();
    refresh_pc_listing(0);
    refresh_break_box();
    refresh_dump_group();
    refresh_breakpoint_list();
    refresh_history();
    refresh_symbol_file();
    refresh_basic_view();
}

bool debugger_procedure(KxDialog& dialog, DialogMessage message, int id, int notification)
{
    if (message == DIALOG_INIT) {
        init_window();
        return true;
    }
    // The handlers reach their controls through window(), so a message from a dialog that is not
    // the current one is refused here.
    if (debugger_window.dialog != &dialog) return false;
    if (message == DIALOG_TIMER && id == DEBUG_RUN_TIMER) {
        on_run_tick();
        return true;
    }
    if (message != DIALOG_COMMAND) return false;
    // Tested before the general double click below: this list is not in LIST_IDS, and its double
    // click would be answered with false.
    if (notification == NOTIFY_DOUBLE_CLICK && id == DEBUG_BREAKPOINT_LIST) {
        on_toggle_breakpoint();
        return true;
    }
    if (notification == NOTIFY_DOUBLE_CLICK) {
        for (int list : LIST_IDS) {
            if (id == list) {
                copy_selection_to_clipboard(list);
                return true;
            }
        }
        return false;
    }
    switch (id) {
    case DIALOG_CANCEL: close_debugger(); return true;
    case DEBUG_APPLY:
        apply_register_edits();
        refresh_registers();
        refresh_pc_listing(0);
        return true;
    case DEBUG_DISCARD: refresh_registers(); return true;
    case DEBUG_REFRESH:
        if (read_dump_address()) refresh_dump_group();
        return true;
    case DEBUG_BREAKPOINT_ADD: on_add_breakpoint(); return true;
    case DEBUG_BREAKPOINT_REMOVE: on_remove_breakpoint(); return true;
    case DEBUG_BREAKPOINT_ENABLE: on_toggle_breakpoint(); return true;
    // The boxes are read where they are needed and nothing is stored here, so redrawing the At
    // line is enough.
    case DEBUG_BREAK_EXEC:
    case DEBUG_BREAK_READ:
    case DEBUG_BREAK_WRITE: refresh_breakpoint_list(); return true;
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

void debugger_window_reset()
{
    // Discards the dialog without the steps of close_debugger: the saved pause is not restored.
    // The pointer is emptied before the delete, so debugger_procedure refuses any message that
    // arrives while the dialog is being destroyed.
    if (debugger_window.dialog != nullptr) {
        KxDialog* dialog = debugger_window.dialog;
        debugger_window.dialog = nullptr;
        dialog->handle = nullptr;
        delete dialog;
    }
    debugger_window = DebuggerWindow{false, nullptr, false};
    debugger_reset_state();
}
