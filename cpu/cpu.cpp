#include "cpu/cpu.h"

#include "cpu/cpu_access.h"

Cpu6800 cpu;

void cpu_reset_state()
{
    cpu = Cpu6800{};
}

uint16_t read_word(uint16_t address)
{
    return word_at(address);
}

int read_offset(uint16_t address)
{
    return static_cast<int8_t>(bus_read(address));
}

void push_registers()
{
    push_word(cpu.pc);
    push_word(cpu.x);
    push_byte(cpu.a);
    push_byte(cpu.b);
    push_byte(cpu.cc);
}

void pull_registers()
{
    cpu.cc = pull_byte();
    cpu.b = pull_byte();
    cpu.a = pull_byte();
    cpu.x = pull_word();
    cpu.pc = pull_word();
}
