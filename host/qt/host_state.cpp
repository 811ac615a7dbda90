/*
 * Holds the shell's shared state; resetting nulls its pointers without deleting widgets.
 */
#include "host/qt/host_state.h"

HostState host_state;

void host_state_reset()
{
    host_state = HostState{};
}
