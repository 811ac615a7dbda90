// The 64 KiB address space: RAM, the I/O page, the selected ROM block, and the
// debugger's watch hook. Every processor access goes through bus_read/bus_write.
#pragma once

#include <cstdint>

enum : int {
    IO_BASE = 0x8000,
    IO_LAST = 0x801F,
    IO_DISPLAY_DATA = 0x8004,
    IO_DISPLAY_CONTROL = 0x8005,
    IO_KEY_DATA = 0x8006,
    IO_KEY_STATUS = 0x8007,
    IO_TAPE_STATUS = 0x8008,
    IO_TAPE_DATA = 0x8009,
    IO_PRINTER_STATUS = 0x8010,
    IO_PRINTER_DATA = 0x8011,
    DISPLAY_STROBE = 0x3C,
    // Constant status answers: both the "received" and "ready to send" waits end at once.
    TAPE_STATUS_VALUE = 3,
    PRINTER_STATUS_VALUE = 2,
    RAM_LIMIT_16K = 0x4000,
    RAM_LIMIT_32K = 0x8000,
    ROM_BASE = 0xC000,
};

enum : int {
    BREAK_NONE = 0,
    BREAK_READ = 1,
    BREAK_WRITE = 2,
    BREAK_EXEC = 3,
};

// Index of a register in MachineMemory::io.
constexpr int io_index(int address)
{
    return address & 0x1F;
}

struct MachineMemory {
    uint8_t ram[65536];
    uint8_t io[32];
    int ram_limit;
    const uint8_t* rom; // 16 KiB block answering 0xC000-0xFFFF
    int basic;
    int watch_address;
    int break_flag;
};

extern MachineMemory memory;

// Everything the inline fast paths below leave out: the I/O page, the unmapped
// areas and the ROM ranges that depend on the BASIC choice. a is already 16 bits.
int bus_read_slow(int a);
void bus_write_io(int a, int value);

// RAM and the BASIC 14K block answer inline: they are nearly every access the
// processor makes, and a call per byte would cost more than the access itself.
inline int bus_read(int address)
{
    const int a = address & 0xFFFF;
    if (a == memory.watch_address) memory.break_flag = BREAK_READ;
    if (a < memory.ram_limit) return memory.ram[a];
    if (a >= 0xC800 && memory.basic == 1) return memory.rom[a - ROM_BASE];
    return bus_read_slow(a);
}

inline void bus_write(int address, int value)
{
    const int a = address & 0xFFFF;
    if (a == memory.watch_address) memory.break_flag = BREAK_WRITE;
    if (a < memory.ram_limit) {
        memory.ram[a] = static_cast<uint8_t>(value);
        return;
    }
    if (a >= IO_BASE && a <= IO_LAST) bus_write_io(a, value);
}

// The memory map of a configuration (configure_machine in machine/machine.h
// passes the user's choice): ram_option 0 16K, 1 32K; basic_option 0 BASIC 8K,
// 1 BASIC 14K. RAM and the I/O page are left as they are.
void memory_configure(int basic_option, int ram_option);
// RAM to 0x00, the 32 I/O registers to 0xFF.
void clear_memory();

// Back to the start-up state: RAM and I/O page zero, no watch hit, built-in
// firmware, the default map (32K of RAM, BASIC 14K). Calls no device.
void memory_reset_state();
