// The debugger window (menu item Debugger and F9): registers, ports, the PC
// listing, the execution group and the disassembly, dump and patch group. While
// it is open the pause state belongs to it: nothing else may pause or resume the
// machine, and instructions run only through its buttons and keys; a run goes at
// the machine's speed through the main window's tick, keys and all. The logic is in debugger/; this
// file only draws and calls it.
#pragma once

class KxDialog;

struct DebuggerWindow {
    bool open;
    KxDialog* dialog; // null while closed
    bool saved_pause; // the pause state when it opened, given back at closing
};

extern DebuggerWindow debugger_window;

// Opens the window, or does nothing when it is open.
void open_debugger_window();
// Closed.
void debugger_window_reset();
// A run of the debugger goes on: the main window's tick then runs the machine
// through debugger_window_tick, with its slice's cycles, instead of its own slice.
bool debugger_window_running();
// The machine was replaced under the open window (a state loaded): any run
// ends, the history is forgotten and every view shows the new machine.
void debugger_window_machine_replaced();
void debugger_window_tick(int slice_cycles);

// Control ids of the window (its template is "kestrelixdebug").
enum : int {
    DEBUG_REGISTER_GROUP = 910,
    DEBUG_X = 911,
    DEBUG_S = 913,
    DEBUG_PC = 915,
    DEBUG_A = 916,
    DEBUG_B = 917,
    DEBUG_CC = 919,
    DEBUG_APPLY = 920,
    DEBUG_DISCARD = 921,
    DEBUG_FLAGS = 922,
    DEBUG_PORTS_GROUP = 925,
    DEBUG_PORTS = 926,
    DEBUG_PC_GROUP = 927,
    DEBUG_PC_LISTING = 928,
    DEBUG_EXECUTION_GROUP = 930,
    DEBUG_BREAK_TYPE = 931,
    DEBUG_AT = 932,
    DEBUG_BREAK_EXEC = 933,
    DEBUG_BREAK_READ = 934,
    DEBUG_BREAK_WRITE = 935,
    DEBUG_MODE_GO = 936,
    DEBUG_MODE_STEP = 937,
    DEBUG_MODE_STEP_OVER = 938,
    DEBUG_AT_LABEL = 939,
    DEBUG_MEMORY_GROUP = 940,
    DEBUG_MEMORY_LISTING = 941,
    DEBUG_MEMORY_DUMP = 942,
    DEBUG_ADDRESS_LABEL = 943,
    DEBUG_ADDRESS = 944,
    DEBUG_VALUE_LABEL = 945,
    DEBUG_VALUE = 946,
    DEBUG_REFRESH = 947,
    DEBUG_MODIFY = 948,
    DEBUG_LOAD_BINARY = 952,
    DEBUG_COPY_HINT = 953,
    DEBUG_EXEC = 958,
    DEBUG_STOP = 959,
    DEBUG_BREAKPOINT_GROUP = 960,
    DEBUG_BREAKPOINT_LIST = 961,
    DEBUG_BREAKPOINT_TEXT = 962,
    DEBUG_BREAKPOINT_ADD = 963,
    DEBUG_BREAKPOINT_REMOVE = 964,
    DEBUG_BREAKPOINT_ENABLE = 965,
    DEBUG_BREAKPOINT_SYNTAX = 966,
    DEBUG_NAVIGATION_GROUP = 970,
    DEBUG_STEP_OUT = 971,
    DEBUG_RUN_TO_LINE = 972,
    DEBUG_STEP_BACK = 973,
    DEBUG_LOAD_SYMBOLS = 974,
    DEBUG_SYMBOL_FILE = 975,
    DEBUG_HISTORY_GROUP = 980,
    DEBUG_HISTORY = 981,
    DEBUG_HISTORY_RECORD = 982,
    DEBUG_BASIC_GROUP = 990,
    DEBUG_BASIC_LINE = 991,
    DEBUG_BASIC_PROGRAM = 992,
    DEBUG_BASIC_VARIABLES_LABEL = 993,
    DEBUG_BASIC_VARIABLES = 994,
    DEBUG_STACK_GROUP = 995,
    DEBUG_STACK = 996,
    DEBUG_WATCH_GROUP = 997,
    DEBUG_WATCHES = 998,
    DEBUG_WATCH_TEXT = 999,
    DEBUG_WATCH_ADD = 1000,
    DEBUG_CYCLES = 1001,
    DEBUG_CYCLES_SINCE_STOP = 1002,
    DEBUG_RUN_TIMER = 1,
};
