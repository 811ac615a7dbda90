// Placeholder devices until the real ones exist.
#include "machine/devices.h"

void display_write(int) {}
void display_reset() {}
void cursor_blink() {}
void build_key_table() {}
int tape_read_byte() { return 0; }
void tape_write_byte(int) {}
void tape_load(int) {}
void tape_save() {}
void printer_write(int) {}
