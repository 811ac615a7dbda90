#include "machine/memory.h"

#include <cstring>

#include "machine/display.h"
#include "machine/firmware.h"
#include "machine/key_queue.h"
#include "machine/printer.h"
#include "machine/tape.h"

// Constant-initialised so that the map is usable (default 32K, BASIC 14K) even
// before anything runs a hard reset.
constinit MachineMemory memory = {{}, {}, RAM_LIMIT_32K, BASIC_14K, 0, BREAK_NONE};

namespace {

// Where writes that change nothing go; never read.
uint8_t ignored_writes[MAP_PAGE_SIZE];
// Unmapped pages and the ROM ranges a configuration hides.
constexpr uint8_t ZERO_PAGE[MAP_PAGE_SIZE] = {};

constexpr const uint8_t* rom_of(int basic)
{
    return basic == BASIC_8K ? firmware + FIRMWARE_BASIC8K_OFFSET
                             : firmware + FIRMWARE_MONITOR_OFFSET;
}

// Whether the ROM byte at a (0xC000 and up) is shown: BASIC 14K hides the first
// 2 KiB of its block (the monitor's bytes), BASIC 8K shows only its monitor in
// the top 8 KiB (the 6 KiB gap reads 0), any other value hides everything.
constexpr bool rom_shown(int basic, int a)
{
    if (basic == BASIC_14K) return a >= 0xC800;
    if (basic == BASIC_8K) return a < 0xE000 || a >= 0xF800;
    return false;
}

// The map proper, for every page but the I/O page and the watched one. RAM
// limits and ROM ranges all fall on page boundaries.
constexpr void fill_pages(MemoryPages& pages, int basic, int ram_limit, int watch_address)
{
    for (int page = 0; page < PAGE_COUNT; ++page) {
        const int a = page << PAGE_SHIFT;
        const uint8_t* read = ZERO_PAGE;
        uint8_t* write = ignored_writes;
        if (a < ram_limit) {
            read = memory.ram + a;
            write = memory.ram + a;
        } else if (a >= ROM_BASE && rom_shown(basic, a)) {
            read = rom_of(basic) + (a - ROM_BASE);
        } else if (a >> PAGE_SHIFT == IO_BASE >> PAGE_SHIFT) {
            read = nullptr;
            write = nullptr;
        }
        pages.read[page] = pages.unwatched_read[page] = read;
        pages.write[page] = pages.unwatched_write[page] = write;
    }
    if (watch_address >= 0 && watch_address <= 0xFFFF) {
        pages.read[watch_address >> PAGE_SHIFT] = nullptr;
        pages.write[watch_address >> PAGE_SHIFT] = nullptr;
    }
}

constexpr MemoryPages start_pages()
{
    MemoryPages pages{};
    fill_pages(pages, BASIC_14K, RAM_LIMIT_32K, 0);
    return pages;
}

// The whole map, byte by byte, without the watch: what the page table answers
// for an ordinary page, and the I/O page's registers.
int read_mapped(int a)
{
    if (a >> PAGE_SHIFT != IO_BASE >> PAGE_SHIFT) {
        if (a < memory.ram_limit) return memory.ram[a];
        if (a >= ROM_BASE && rom_shown(memory.basic, a)) return memory_rom()[a - ROM_BASE];
        return 0;
    }
    if (a > IO_LAST) return 0;
    if (a == IO_TAPE_STATUS) return TAPE_STATUS_VALUE;
    if (a == IO_TAPE_DATA) return tape_read_byte() & 0xFF;
    if (a == IO_PRINTER_STATUS) return PRINTER_STATUS_VALUE;
    if (a == IO_KEY_STATUS) key_queue_status_read();
    return memory.io[io_index(a)];
}

} // namespace

constinit MemoryPages memory_pages = start_pages();

const uint8_t* memory_rom()
{
    return rom_of(memory.basic);
}

void memory_map_refresh()
{
    fill_pages(memory_pages, memory.basic, memory.ram_limit, memory.watch_address);
}

void memory_configure(int basic, int ram_option)
{
    memory.basic = basic;
    memory.ram_limit = ram_option == 0 ? RAM_LIMIT_16K : RAM_LIMIT_32K;
    memory_map_refresh();
}

void set_watch_address(int address)
{
    memory.watch_address = address;
    memory_map_refresh();
}

int bus_read_slow(int a)
{
    if (a == memory.watch_address) memory.break_flag = BREAK_READ;
    return read_mapped(a);
}

void bus_write_slow(int a, int value)
{
    if (a == memory.watch_address) memory.break_flag = BREAK_WRITE;
    if (a < memory.ram_limit) {
        memory.ram[a] = static_cast<uint8_t>(value);
        return;
    }
    if (a < IO_BASE || a > IO_LAST) return;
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
    memory.basic = BASIC_14K;
    memory.watch_address = 0;
    memory.break_flag = BREAK_NONE;
    memory_map_refresh();
}
