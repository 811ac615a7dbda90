// The debugger window (menu item Debugger and F9). While it is open the pause
// state belongs to it: nothing else may pause or resume the machine.
#pragma once

struct DebuggerWindow {
    bool open;
};

extern DebuggerWindow debugger_window;

void open_debugger_window();
// Closed.
void debugger_window_reset();
