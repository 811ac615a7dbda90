// The keyboard simulation window (menu item Simulate keyboard): picks the
// clipboard or a text file and starts typing it (machine/keysim.h types it).
#pragma once

void open_typing_window();
