// The help window: the emulator's help, or the keyboard's when
// host_state.help_shows_keyboard is set before it opens.
#pragma once

void open_help_window();
