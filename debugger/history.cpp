#include "debugger/history.h"

#include <cstring>

#include "debugger/access.h"
#include "machine/memory.h"

History history;

namespace {

// Below S: what the instruction pushes and the seven bytes of an interrupt that
// may follow it (JSR then an interrupt reaches S-8); SWI and WAI reach S-6.
constexpr int STACK_BYTES_BELOW = 15;

void save_byte(HistoryEntry& entry, int address)
{
    const int a = address & 0xFFFF;
    if (a >= memory.ram_limit || entry.saved >= HISTORY_SAVED_BYTES) return;
    entry.addresses[entry.saved] = static_cast<uint16_t>(a);
    entry.values[entry.saved] = memory.ram[a];
    ++entry.saved;
}

} // namespace

void history_reset_state()
{
    history.next = 0;
    history.count = 0;
}

void history_record()
{
    HistoryEntry& entry = history.entries[history.next];
    entry.before = cpu;
    entry.slice_before = slice;
    std::memcpy(entry.io_before, memory.io, sizeof entry.io_before);
    entry.saved = 0;
    const InstructionAccess access = instruction_access(cpu.pc);
    if (access.operand.write)
        for (int i = 0; i < access.operand.length; ++i)
            save_byte(entry, access.operand.start + i);
    for (int i = STACK_BYTES_BELOW; i >= 0; --i)
        save_byte(entry, cpu.s - i);
    history.next = (history.next + 1) % HISTORY_LENGTH;
    if (history.count < HISTORY_LENGTH) ++history.count;
}

bool history_step_back()
{
    if (history.count == 0) return false;
    history.next = (history.next + HISTORY_LENGTH - 1) % HISTORY_LENGTH;
    --history.count;
    const HistoryEntry& entry = history.entries[history.next];
    // An address saved twice (an operand on the stack) holds the same value twice.
    for (int i = entry.saved - 1; i >= 0; --i)
        memory.ram[entry.addresses[i]] = entry.values[i];
    std::memcpy(memory.io, entry.io_before, sizeof entry.io_before);
    cpu = entry.before;
    slice = entry.slice_before;
    return true;
}

const HistoryEntry* history_entry(int back)
{
    if (back < 0 || back >= history.count) return nullptr;
    return &history.entries[(history.next + HISTORY_LENGTH - 1 - back) % HISTORY_LENGTH];
}
