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

// The two firmware configurations. Any other value keeps the BASIC 14K block
// selected but blanks the whole ROM range, so it reads 0.
enum : int {
    BASIC_8K = 0,
    BASIC_14K = 1,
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

// Plain data only: the ROM block in use follows from basic (memory_rom), and the
// page table below is rebuilt from these fields.
struct MachineMemory {
    uint8_t ram[65536];
    uint8_t io[32];
    int ram_limit;
    int basic;
    int watch_address; // set through set_watch_address
    int break_flag;
};

extern MachineMemory memory;

constexpr int PAGE_SHIFT = 8;
constexpr int MAP_PAGE_SIZE = 1 << PAGE_SHIFT;
constexpr int PAGE_COUNT = 0x10000 >> PAGE_SHIFT;

// What every page of the address space is, decided in one place (memory_map_refresh)
// and read by the bus and by the processor's instruction fetch. A page whose reads
// (writes) are a plain load (store) at page[offset] has its bytes here; nullptr
// sends the access through the full map: the I/O page and the watched page. A
// write that changes nothing (ROM, unmapped areas) lands in a scratch page.
struct MemoryPages {
    const uint8_t* read[PAGE_COUNT];
    uint8_t* write[PAGE_COUNT];
    // The same without the watch and the break marks, for those pages' other bytes.
    const uint8_t* unwatched_read[PAGE_COUNT];
    uint8_t* unwatched_write[PAGE_COUNT];
};

extern MemoryPages memory_pages;

// The debugger's breakpoints as the bus sees them while it runs the machine at
// full speed: one bit per address for execution, data reads and writes. A page
// holding a marked data byte leaves the page table's plain loads, and the
// processor tests the execution bits only in pages that hold one, so the pages
// without marks run as fast as ever and only the accesses in marked pages pay
// for the exact test. While armed, a marked
// access (or one of the watched address) ends the run slice after the
// instruction that made it, and the processor stops before an instruction at an
// execution mark; the debugger then decides whether the run stops.
enum : int {
    MARK_EXEC = 1,
    MARK_READ = 2,
    MARK_WRITE = 4,
    BREAK_TOUCHES_MAX = 32,
};

struct BusTouch {
    uint16_t address;
    bool write;
};

struct BreakMarks {
    uint8_t exec[8192], read[8192], write[8192];
    // The execution marks again, a byte each: the processor tests one before
    // every instruction of a marked page, where a load is cheaper than a bit.
    uint8_t exec_bytes[65536];
    bool page_exec[PAGE_COUNT], page_read[PAGE_COUNT], page_write[PAGE_COUNT];
    bool armed;
    bool fetching; // the processor reads an instruction's own bytes, which are no data
    int resume_at; // the first instruction of a run, here, runs past its execution mark
    bool hit;      // something marked was reached: the slice ends
    int hit_pc;    // the instruction of the first marked access, -1 for none
    bool touches_overflow;
    int touch_count; // marked data accesses since the last break_marks_clear_hit
    BusTouch touches[BREAK_TOUCHES_MAX];
};

extern BreakMarks break_marks;

inline bool break_marked(const uint8_t* bits, int a)
{
    return (bits[(a & 0xFFFF) >> 3] >> (a & 7) & 1) != 0;
}

// No mark, disarmed, and the page table without them.
void break_marks_clear();
// Marks start..end (inclusive, 0000-FFFF) for the MARK_* kinds; the page table
// follows at break_marks_arm.
void break_mark(int kinds, int start, int end);
// Arms (or disarms) the marks and rebuilds the page table with (without) them.
void break_marks_arm(bool armed);
// Forgets the hit and the touches, before the run goes on.
void break_marks_clear_hit();
// True when the processor, about to run the instruction at pc, stops before it.
bool break_marks_stop_before(int pc);

// The 16 KiB ROM block answering 0xC000-0xFFFF in the current configuration.
const uint8_t* memory_rom();

// Everything the page table leaves out: the watch, the I/O page. a is 16 bits.
int bus_read_slow(int a);
void bus_write_slow(int a, int value);

// One load and one test on nearly every access the processor makes: a call per
// byte would cost more than the access itself.
inline int bus_read(int address)
{
    const int a = address & 0xFFFF;
    if (const uint8_t* page = memory_pages.read[a >> PAGE_SHIFT]) [[likely]]
        return page[a & (MAP_PAGE_SIZE - 1)];
    return bus_read_slow(a);
}

inline void bus_write(int address, int value)
{
    const int a = address & 0xFFFF;
    if (uint8_t* page = memory_pages.write[a >> PAGE_SHIFT]) [[likely]] {
        page[a & (MAP_PAGE_SIZE - 1)] = static_cast<uint8_t>(value);
        return;
    }
    bus_write_slow(a, value);
}

// The memory map of a configuration (configure_machine in machine/machine.h
// passes the user's choice): ram_option 0 16K, anything else 32K; basic_option
// BASIC_8K, BASIC_14K, or another value that blanks the ROM. RAM and the I/O
// page are left as they are.
void memory_configure(int basic_option, int ram_option);
// The debugger's watch: any access at address sets break_flag. Only 0000-FFFF
// can match.
void set_watch_address(int address);
// Rebuilds memory_pages from memory's fields; for code that set them directly.
void memory_map_refresh();

// RAM to 0x00, the 32 I/O registers to 0xFF.
void clear_memory();

// Back to the start-up state: RAM and I/O page zero, no watch hit, built-in
// firmware, the default map (32K of RAM, BASIC 14K). Calls no device.
void memory_reset_state();
