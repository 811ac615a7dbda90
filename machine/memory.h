// The 64 KiB address space: RAM, the I/O page, the selected ROM block, and the
// debugger's watch hook. Every processor access goes through bus_read/bus_write.
#pragma once

#include <cstdint>

enum : int {
    IO_BASE = 0x8000,
    IO_DISPLAY_DATA = 0x8004,
    IO_DISPLAY_CONTROL = 0x8005,
    IO_KEY_DATA = 0x8006,
    IO_KEY_STATUS = 0x8007,
    IO_TAPE_STATUS = 0x8008,
    IO_TAPE_DATA = 0x8009,
    IO_PRINTER_STATUS = 0x8010,
    IO_PRINTER_DATA = 0x8011,
    DISPLAY_STROBE = 0x3C,
};

enum : int {
    BREAK_NONE = 0,
    BREAK_READ = 1,
    BREAK_WRITE = 2,
    BREAK_EXEC = 3,
};

// Index of a register in MachineMemory::io.
constexpr int io_index(int address) { return address & 0x1F; }

struct MachineMemory {
    uint8_t ram[65536];
    uint8_t io[32];
    int ram_limit;
    const uint8_t* rom;  // 16 KiB block answering 0xC000-0xFFFF
    int basic;
    int watch_address;
    int break_flag;
};

extern MachineMemory memory;

int bus_read(int address);
void bus_write(int address, int value);
void configure_machine();
void clear_memory();

// Back to the start-up state: everything zero, no watch, built-in firmware.
void memory_reset_state();
