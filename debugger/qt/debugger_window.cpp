// Until the window exists the command opens nothing and the window stays closed.
#include "debugger/qt/debugger_window.h"

DebuggerWindow debugger_window;

void open_debugger_window() {}

void debugger_window_reset()
{
    debugger_window = DebuggerWindow{};
}
