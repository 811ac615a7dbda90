#include "machine/memory.h"

#include <cstring>

#include "cpu/cpu.h"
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
constexpr void fill_pages(MemoryPages& pages, int basic, int ram_limit, int watch_address,
                          const BreakMarks* marks)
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
        if (marks != nullptr && marks->armed) {
            if (marks->page_read[page]) pages.read[page] = nullptr;
            if (marks->page_write[page]) pages.write[page] = nullptr;
        }
    }
    if (watch_address >= 0 && watch_address <= 0xFFFF) {
        pages.read[watch_address >> PAGE_SHIFT] = nullptr;
        pages.write[watch_address >> PAGE_SHIFT] = nullptr;
    }
}

constexpr MemoryPages start_pages()
{
    MemoryPages pages{};
    fill_pages(pages, BASIC_14K, RAM_LIMIT_32K, 0, nullptr);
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
BreakMarks break_marks = {{}, {}, {}, {}, {}, {}, {}, false, false, -1, false, -1, false, 0, {}};

namespace {

void note_hit()
{
    if (!break_marks.hit) break_marks.hit_pc = cpu.pc;
    break_marks.hit = true;
}

void note_touch(int a, bool write)
{
    note_hit();
    if (break_marks.touch_count >= BREAK_TOUCHES_MAX) {
        break_marks.touches_overflow = true;
        return;
    }
    break_marks.touches[break_marks.touch_count++] = BusTouch{static_cast<uint16_t>(a), write};
}

} // namespace

void break_marks_clear()
{
    const bool armed = break_marks.armed;
    break_marks = BreakMarks{};
    break_marks.resume_at = -1;
    break_marks.hit_pc = -1;
    if (armed) memory_map_refresh();
}

void break_mark(int kinds, int start, int end)
{
    for (int a = start & 0xFFFF; a <= (end & 0xFFFF); ++a) {
        const uint8_t bit = static_cast<uint8_t>(1 << (a & 7));
        if (kinds & MARK_EXEC) break_marks.exec[a >> 3] |= bit;
        if (kinds & MARK_EXEC) break_marks.exec_bytes[a] = 1;
        if (kinds & MARK_READ) break_marks.read[a >> 3] |= bit;
        if (kinds & MARK_WRITE) break_marks.write[a >> 3] |= bit;
        if (kinds & MARK_EXEC) break_marks.page_exec[a >> PAGE_SHIFT] = true;
        if (kinds & MARK_READ) break_marks.page_read[a >> PAGE_SHIFT] = true;
        if (kinds & MARK_WRITE) break_marks.page_write[a >> PAGE_SHIFT] = true;
    }
}

void break_marks_arm(bool armed)
{
    break_marks.armed = armed;
    break_marks.fetching = false;
    memory_map_refresh();
}

void break_marks_clear_hit()
{
    break_marks.hit = false;
    break_marks.hit_pc = -1;
    break_marks.touch_count = 0;
    break_marks.touches_overflow = false;
}

bool break_marks_stop_before(int pc)
{
    if (!break_marks.armed || !break_marked(break_marks.exec, pc)) return false;
    if (pc == break_marks.resume_at) {
        break_marks.resume_at = -1;
        return false;
    }
    break_marks.hit = true;
    return true;
}

const uint8_t* memory_rom()
{
    return rom_of(memory.basic);
}

void memory_map_refresh()
{
    fill_pages(memory_pages, memory.basic, memory.ram_limit, memory.watch_address, &break_marks);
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
    if (a == memory.watch_address) {
        memory.break_flag = BREAK_READ;
        if (break_marks.armed) note_hit();
    }
    if (break_marks.armed && !break_marks.fetching && break_marked(break_marks.read, a))
        note_touch(a, false);
    return read_mapped(a);
}

void bus_write_slow(int a, int value)
{
    if (a == memory.watch_address) {
        memory.break_flag = BREAK_WRITE;
        if (break_marks.armed) note_hit();
    }
    if (break_marks.armed && break_marked(break_marks.write, a)) note_touch(a, true);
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
    break_marks_clear();
    memory_map_refresh();
}
