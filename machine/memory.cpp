#include "machine/memory.h"

#include <cstring>

#include "machine/display.h"
#include "machine/firmware.h"
#include "machine/printer.h"
#include "machine/tape.h"

// Constant-initialised so that the map is usable (default 32K, BASIC 14K) even
// before anything runs a hard reset.
constinit MachineMemory memory = {
    {}, {}, RAM_LIMIT_32K, firmware + FIRMWARE_MONITOR_OFFSET, 1, 0, BREAK_NONE,
};

int bus_read_slow(int a)
{
    switch (a >> 12) {
    case 0x0:
    case 0x1:
    case 0x2:
    case 0x3:
    case 0x4:
    case 0x5:
    case 0x6:
    case 0x7: return a < memory.ram_limit ? memory.ram[a] : 0;
    case 0x8:
        if (a > IO_LAST) return 0;
        if (a == IO_TAPE_STATUS) return TAPE_STATUS_VALUE;
        if (a == IO_TAPE_DATA) return tape_read_byte() & 0xFF;
        if (a == IO_PRINTER_STATUS) return PRINTER_STATUS_VALUE;
        return memory.io[io_index(a)];
    case 0xC:
    case 0xD:
        // BASIC 14K hides the first 2 KiB of its block (the monitor's bytes).
        if (memory.basic == 0) return memory.rom[a - ROM_BASE];
        if (memory.basic == 1 && a >= 0xC800) return memory.rom[a - ROM_BASE];
        return 0;
    case 0xE:
    case 0xF:
        // BASIC 8K shows only its monitor in the top 8 KiB; the 6 KiB gap reads 0.
        if (memory.basic == 0 && a >= 0xF800) return memory.rom[a - ROM_BASE];
        if (memory.basic == 1) return memory.rom[a - ROM_BASE];
        return 0;
    default: return 0;
    }
}

void bus_write_io(int a, int value)
{
    // Only the low 8 bits are a byte on the bus, for the devices as for the store.
    value &= 0xFF;
    memory.io[io_index(a)] = static_cast<uint8_t>(value);
    switch (a) {
    case IO_DISPLAY_CONTROL:
        if (value == DISPLAY_STROBE) {
            memory.io[io_index(IO_KEY_STATUS)] = 0;
            display_write(memory.io[io_index(IO_DISPLAY_DATA)]);
        }
        break;
    case IO_TAPE_DATA: tape_write_byte(value); break;
    case IO_PRINTER_DATA: printer_write(value); break;
    default: break;
    }
}

void memory_configure(int basic_option, int ram_option)
{
    // Any BASIC value but 0 selects the 14K block; values beyond 1 blank it all in bus_read.
    memory.rom = basic_option == 0 ? firmware_block_8k() : firmware_block_14k();
    memory.basic = basic_option;
    memory.ram_limit = ram_option == 0 ? RAM_LIMIT_16K : RAM_LIMIT_32K;
}

void clear_memory()
{
    std::memset(memory.ram, 0x00, sizeof memory.ram);
    std::memset(memory.io, 0xFF, sizeof memory.io);
}

void memory_reset_state()
{
    firmware_reset();
    std::memset(memory.ram, 0, sizeof memory.ram);
    std::memset(memory.io, 0, sizeof memory.io);
    memory.ram_limit = RAM_LIMIT_32K;
    memory.rom = firmware_block_14k();
    memory.basic = 1;
    memory.watch_address = 0;
    memory.break_flag = BREAK_NONE;
}
