#include "debugger/qt/debugger_window.h"

#include <QApplication>
#include <QClipboard>
#include <QFont>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>
#include <string>
#include <vector>

#include "cpu/cpu.h"
#include "debugger/binary_loader.h"
#include "debugger/copy_text.h"
#include "debugger/debug_views.h"
#include "debugger/stepping.h"
#include "host/host_hooks.h"
#include "host/message_table.h"
#include "host/qt/dialog_layer.h"
#include "host/qt/host_state.h"
#include "host/qt/message_boxes.h"
#include "machine/memory.h"
#include "settings/settings.h"

DebuggerWindow debugger_window;

namespace {

constexpr int FILE_KIND_BINARY = 7;
constexpr int LIST_TAB_STOP_UNITS = 10;
constexpr int LIST_FONT_HEIGHT = 14; // pixels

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
};

const int LIST_IDS[] = {DEBUG_PORTS, DEBUG_PC_LISTING, DEBUG_MEMORY_LISTING, DEBUG_MEMORY_DUMP};

KxDialog& window()
{
    return *debugger_window.dialog;
}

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
    list_select(window(), id, 0, true);
}

// An information box of the debugger, on top, owned by nobody (as the others).
void notice(const std::string& text)
{
    QMessageBox box(QMessageBox::Information,
                    QString::fromUtf8(message_text(MESSAGE_DEBUGGER_TITLE)),
                    QString::fromUtf8(text.c_str()), QMessageBox::Ok);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.setTextFormat(Qt::PlainText);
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

void refresh_registers()
{
    const RegisterBoxes boxes = register_boxes();
    set_control_text(window(), DEBUG_X, boxes.x.c_str());
    set_control_text(window(), DEBUG_S, boxes.s.c_str());
    set_control_text(window(), DEBUG_PC, boxes.pc.c_str());
    set_control_text(window(), DEBUG_A, boxes.a.c_str());
    set_control_text(window(), DEBUG_B, boxes.b.c_str());
    set_control_text(window(), DEBUG_CC, boxes.cc.c_str());
    set_control_text(window(), DEBUG_FLAGS, flag_digits(cpu.cc).c_str());
    refresh_ports();
}

void refresh_pc_listing(int offset)
{
    const PcListing listing = pc_listing(cpu.pc + offset);
    debugger.step_over_address = listing.step_over_address;
    fill_list(DEBUG_PC_LISTING, listing.lines);
}

void refresh_break_box()
{
    set_control_text(window(), DEBUG_AT, hex4(settings.debug_at_address).c_str());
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

void refresh_after_step()
{
    refresh_registers();
    refresh_pc_listing(0);
    refresh_display();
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
    const long at = box_value(control_text(window(), DEBUG_AT), ADDRESS_BOX_CHARS);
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
    if (!outcome.stopped && debugger.running) {
        refresh_registers();
        return;
    }
    stop_dialog_timer(window(), DEBUG_RUN_TIMER);
    refresh_pc_listing(((outcome.listing_start & 0xFFFF) - cpu.pc));
    refresh_display();
    refresh_registers();
}

void read_dump_address()
{
    settings.debug_dump_address =
        static_cast<int>(box_value(control_text(window(), DEBUG_ADDRESS), ADDRESS_BOX_CHARS));
}

void on_modify()
{
    read_dump_address();
    const long value = box_value(control_text(window(), DEBUG_VALUE), BYTE_BOX_CHARS);
    settings.debug_dump_address = modify_byte(settings.debug_dump_address, value);
    refresh_dump_group();
}

void on_load_binary()
{
    std::string path;
    if (choose_file(FILE_KIND_BINARY, path) != 0) return;
    const LoadOutcome outcome = load_binary_file(path, settings.debug_dump_address);
    if (outcome.status == LOAD_NOT_REGULAR) notice(message_text(MESSAGE_DEBUGGER_LOAD_NOT_REGULAR));
    if (outcome.status == LOAD_TRUNCATED) notice(message_text(MESSAGE_DEBUGGER_LOAD_TRUNCATED));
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
    if (copied.lines_left_out > 0) {
        char text[256];
        std::snprintf(text, sizeof text, message_text(MESSAGE_DEBUGGER_COPY_LEFT_OUT),
                      copied.lines_left_out);
        notice(text);
    }
}

void open_window_state()
{
    debugger_window.saved_pause = host_state.paused;
    set_paused(1); // still closed: the pause takes effect
    debugger_window.open = true;
    debugger_reset_state();
    debugger.open = true;
    debugger.break_types = boxes_of_the_window;
    debugger.run_mode = RUN_NEXT_STEP;
}

void close_debugger()
{
    stop_dialog_timer(window(), DEBUG_RUN_TIMER);
    KxDialog& dialog = window();
    debugger_window.open = false;
    debugger_reset_state();
    set_paused(debugger_window.saved_pause ? 1 : 0);
    end_dialog(dialog, DIALOG_CANCEL); // empties debugger_window.dialog
}

// Enter in a register box confirms the change; anywhere else it presses Exec.
// Both buttons are default buttons of the template, and a dialog has one.
void follow_focus_with_default_button(KxDialog& dialog)
{
    QObject::connect(qApp, &QApplication::focusChanged, &dialog, [&dialog](QWidget*, QWidget* now) {
        if (now == nullptr || now->window() != &dialog) return;
        bool in_registers = false;
        for (int id : {DEBUG_PC, DEBUG_A, DEBUG_B, DEBUG_X, DEBUG_S, DEBUG_CC})
            in_registers = in_registers || dialog_control(dialog, id) == now;
        if (qobject_cast<QPushButton*>(now) != nullptr)
            return; // a focused button is pressed itself
        auto* apply = qobject_cast<QPushButton*>(dialog_control(dialog, DEBUG_APPLY));
        auto* exec = qobject_cast<QPushButton*>(dialog_control(dialog, DEBUG_EXEC));
        if (apply == nullptr || exec == nullptr) return;
        (in_registers ? apply : exec)->setDefault(true);
        (in_registers ? exec : apply)->setDefault(false);
    });
}

void init_window()
{
    open_window_state();
    set_debugger_texts();
    follow_focus_with_default_button(window());
    QFont font("Courier New");
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(LIST_FONT_HEIGHT);
    font.setFixedPitch(true);
    for (int id : LIST_IDS)
        set_control_font(window(), id, font);
    for (int id : {DEBUG_BREAK_EXEC, DEBUG_BREAK_READ, DEBUG_BREAK_WRITE})
        check_control(window(), id, false);
    refresh_registers();
    refresh_pc_listing(0);
    refresh_break_box();
    refresh_dump_group();
}

bool debugger_procedure(KxDialog& dialog, DialogMessage message, int id, int notification)
{
    if (message == DIALOG_INIT) {
        init_window();
        return true;
    }
    if (debugger_window.dialog != &dialog) return false;
    if (message == DIALOG_TIMER && id == DEBUG_RUN_TIMER) {
        on_run_tick();
        return true;
    }
    if (message != DIALOG_COMMAND) return false;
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
        read_dump_address();
        refresh_dump_group();
        return true;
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
    if (debugger_window.dialog != nullptr) {
        KxDialog* dialog = debugger_window.dialog;
        debugger_window.dialog = nullptr;
        dialog->handle = nullptr;
        delete dialog;
    }
    debugger_window = DebuggerWindow{false, nullptr, false};
    debugger_reset_state();
}
