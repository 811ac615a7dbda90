// The tape unit window (menu item Tape): mounts, unloads and winds the cassette.
#pragma once

void open_tape_window();
