#include "debugger/peek.h"

#include "machine/memory.h"

int peek_byte(int address)
{
    const int a = address & 0xFFFF;
    if (a >= IO_BASE && a <= IO_LAST) {
        // The registers that answer a constant on the bus answer it here too.
        if (a == IO_TAPE_STATUS) return TAPE_STATUS_VALUE;
        if (a == IO_PRINTER_STATUS) return PRINTER_STATUS_VALUE;
        return memory.io[io_index(a)];
    }
    // Outside the I/O page reading has no effect but the watch comparison and the
    // break marks, which bus_read_slow makes: what they note is put back as it
    // was (a look at memory while a run is tested is no access of the program).
    const int flag = memory.break_flag;
    const bool fetching = break_marks.fetching, hit = break_marks.hit;
    const int hit_pc = break_marks.hit_pc;
    break_marks.fetching = true;
    const int value = bus_read_slow(a);
    memory.break_flag = flag;
    break_marks.fetching = fetching;
    break_marks.hit = hit;
    break_marks.hit_pc = hit_pc;
    return value;
}

int peek_word(int address)
{
    return peek_byte(address) << 8 | peek_byte(address + 1);
}
