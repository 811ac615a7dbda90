// The start of every test that runs any part of the machine: the default
// settings, the headless host hooks and every machine record at its start state,
// as the runner and the emulator's window begin.
#pragma once

#include "host/host_hooks.h"
#include "machine/machine.h"
#include "settings/settings.h"

inline void start_clean_machine()
{
    settings_reset();
    host_hooks_reset();
    machine_reset_state();
}
