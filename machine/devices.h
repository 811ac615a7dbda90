// Device entry points that the memory map and the run slice call. Each device's
// own header (display.h, keyboard.h, tape.h, printer.h) says more; this one only
// gathers what the bus and the resets need.
#pragma once

void display_write(int character);
void display_reset();
void cursor_blink();
void build_key_table();
int tape_read_byte();
void tape_write_byte(int value);
void tape_load(int mode);
void tape_save();
void printer_write(int value);
