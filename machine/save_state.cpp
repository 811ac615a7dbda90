#include "machine/save_state.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "cpu/cpu.h"
#include "cpu/run_slice.h"
#include "machine/display.h"
#include "machine/file_read.h"
#include "machine/frame_buffer.h"
#include "machine/key_queue.h"
#include "machine/keyboard.h"
#include "machine/keysim.h"
#include "machine/machine.h"
#include "machine/memory.h"
#include "machine/printer.h"
#include "machine/tape.h"

namespace {

constexpr char MAGIC[8] = {'K', 'X', 'S', 'T', 'A', 'T', 'E', 0x1A};
constexpr size_t MAX_STRING_BYTES = 1 << 16;

struct StateWriter {
    std::vector<uint8_t> bytes;
    void u8(unsigned value) { bytes.push_back(static_cast<uint8_t>(value)); }
    void u16(unsigned value)
    {
        u8(value >> 8);
        u8(value);
    }
    void u32(uint32_t value)
    {
        u16(value >> 16);
        u16(value & 0xFFFF);
    }
    void i32(int32_t value) { u32(static_cast<uint32_t>(value)); }
    void u64(uint64_t value)
    {
        u32(static_cast<uint32_t>(value >> 32));
        u32(static_cast<uint32_t>(value));
    }
    void i64(int64_t value) { u64(static_cast<uint64_t>(value)); }
    void flag(bool value) { u8(value ? 1 : 0); }
    void raw(const uint8_t* data, size_t size) { bytes.insert(bytes.end(), data, data + size); }
    void blob(const uint8_t* data, size_t size)
    {
        u32(static_cast<uint32_t>(size));
        raw(data, size);
    }
    void text(const std::string& value)
    {
        blob(reinterpret_cast<const uint8_t*>(value.data()), value.size());
    }
};

// Reads past the end give 0 and mark the reader failed, so a load function reads
// straight through and the failure is checked once at the end.
struct StateReader {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    bool ok = true;
    bool take(size_t count)
    {
        if (!ok || size - at < count) {
            ok = false;
            return false;
        }
        at += count;
        return true;
    }
    unsigned u8() { return take(1) ? data[at - 1] : 0; }
    unsigned u16()
    {
        const unsigned high = u8();
        return high << 8 | u8();
    }
    uint32_t u32()
    {
        const uint32_t high = u16();
        return high << 16 | u16();
    }
    int32_t i32() { return static_cast<int32_t>(u32()); }
    uint64_t u64()
    {
        const uint64_t high = u32();
        return high << 32 | u32();
    }
    int64_t i64() { return static_cast<int64_t>(u64()); }
    bool flag()
    {
        const unsigned value = u8();
        if (value > 1) ok = false;
        return value == 1;
    }
    void raw(uint8_t* out, size_t count)
    {
        if (take(count)) std::memcpy(out, data + at - count, count);
    }
    // A length-prefixed run of bytes of at most max_size.
    bool blob(std::vector<uint8_t>& out, size_t max_size)
    {
        const uint32_t count = u32();
        if (count > max_size || !take(count)) {
            ok = false;
            return false;
        }
        out.assign(data + at - count, data + at);
        return true;
    }
    std::string text()
    {
        std::vector<uint8_t> bytes;
        if (!blob(bytes, MAX_STRING_BYTES)) return {};
        return std::string(bytes.begin(), bytes.end());
    }
    // A value that must lie in [low, high].
    int32_t ranged(int32_t low, int32_t high)
    {
        const int32_t value = i32();
        if (value < low || value > high) ok = false;
        return value;
    }
};

// What the tape record holds; the drive takes it only once every other record loaded.
struct TapeState {
    bool loaded = false;
    bool write_protected = true;
    std::string directory;
    std::string file_name;
    int position = 0;
    int length = 0;
    uint64_t hash = 0;
};

TapeState pending_tape;

void save_cpu(StateWriter& out)
{
    out.u8(cpu.a);
    out.u8(cpu.b);
    out.u16(cpu.x);
    out.u16(cpu.s);
    out.u16(cpu.pc);
    out.u8(cpu.cc);
}

void load_cpu(StateReader& in)
{
    cpu.a = static_cast<uint8_t>(in.u8());
    cpu.b = static_cast<uint8_t>(in.u8());
    cpu.x = static_cast<uint16_t>(in.u16());
    cpu.s = static_cast<uint16_t>(in.u16());
    cpu.pc = static_cast<uint16_t>(in.u16());
    cpu.cc = static_cast<uint8_t>(in.u8());
}

void save_slice(StateWriter& out)
{
    out.i32(slice.blink_cycles);
    out.i32(slice.blink_period);
    out.i32(slice.tick_cycles);
    out.i32(slice.tick_count);
}

void load_slice(StateReader& in)
{
    slice.blink_cycles = in.i32();
    slice.blink_period = in.ranged(1, INT32_MAX);
    slice.tick_cycles = in.i32();
    slice.tick_count = in.i32();
}

void save_memory(StateWriter& out)
{
    out.raw(memory.ram, sizeof memory.ram);
    out.raw(memory.io, sizeof memory.io);
    out.i32(memory.ram_limit);
    out.i32(memory.basic);
    out.i32(memory.watch_address);
    out.i32(memory.break_flag);
}

void load_memory(StateReader& in)
{
    in.raw(memory.ram, sizeof memory.ram);
    in.raw(memory.io, sizeof memory.io);
    memory.ram_limit = in.i32();
    if (memory.ram_limit != RAM_LIMIT_16K && memory.ram_limit != RAM_LIMIT_32K) in.ok = false;
    memory.basic = in.i32();
    memory.watch_address = in.i32();
    memory.break_flag = in.i32();
}

void save_cell(StateWriter& out, const CellPattern& cell)
{
    out.raw(&cell.v[0][0], sizeof cell.v);
}

void load_cell(StateReader& in, CellPattern& cell)
{
    in.raw(&cell.v[0][0], sizeof cell.v);
}

void save_display(StateWriter& out)
{
    out.i32(text_display.cursor);
    out.i32(text_display.blink_phase);
    save_cell(out, text_display.saved_cell);
    save_cell(out, text_display.blank_cell);
    out.u32(text_display.palette[0]);
    out.u32(text_display.palette[1]);
}

void load_display(StateReader& in)
{
    text_display.cursor = in.ranged(0, TEXT_CELLS - 1);
    text_display.blink_phase = in.ranged(0, 1);
    load_cell(in, text_display.saved_cell);
    load_cell(in, text_display.blank_cell);
    text_display.palette[0] = in.u32();
    text_display.palette[1] = in.u32();
}

void save_frame_buffer(StateWriter& out)
{
    for (uint32_t pixel : frame_buffer.pixels)
        out.u32(pixel);
}

void load_frame_buffer(StateReader& in)
{
    for (uint32_t& pixel : frame_buffer.pixels)
        pixel = in.u32();
}

void save_key_table(StateWriter& out)
{
    for (const auto& row : key_table.codes)
        for (int code : row)
            out.i32(code);
}

void load_key_table(StateReader& in)
{
    for (auto& row : key_table.codes)
        for (int& code : row)
            code = in.i32();
}

void save_key_queue(StateWriter& out)
{
    for (int i = 0; i < KEY_QUEUE_SIZE; ++i) {
        out.i32(key_queue.virtual_key[i]);
        out.i32(key_queue.modifiers[i]);
        out.i64(key_queue.pressed_at[i]);
    }
    out.i32(key_queue.first);
    out.i32(key_queue.count);
    out.i64(key_queue.clock);
}

void load_key_queue(StateReader& in)
{
    for (int i = 0; i < KEY_QUEUE_SIZE; ++i) {
        key_queue.virtual_key[i] = in.i32();
        key_queue.modifiers[i] = in.i32();
        key_queue.pressed_at[i] = in.i64();
    }
    key_queue.first = in.ranged(0, KEY_QUEUE_SIZE - 1);
    key_queue.count = in.ranged(0, KEY_QUEUE_SIZE);
    key_queue.clock = in.i64();
}

void save_tape(StateWriter& out)
{
    out.flag(tape.loaded);
    out.flag(tape.write_protected);
    out.text(tape.directory);
    out.text(tape.file_name);
    out.i32(tape.position);
    out.i32(tape.length);
    out.u64(state_hash(tape.data.data(), static_cast<size_t>(tape.length)));
}

void load_tape(StateReader& in)
{
    pending_tape.loaded = in.flag();
    pending_tape.write_protected = in.flag();
    pending_tape.directory = in.text();
    pending_tape.file_name = in.text();
    pending_tape.position = in.ranged(0, TAPE_MAX_LENGTH + 1);
    pending_tape.length = in.ranged(0, TAPE_MAX_LENGTH);
    pending_tape.hash = in.u64();
}

void save_printer(StateWriter& out)
{
    out.flag(printer.line_open);
    out.flag(printer.after_cr);
}

void load_printer(StateReader& in)
{
    printer.line_open = in.flag();
    printer.after_cr = in.flag();
}

void save_key_simulation(StateWriter& out)
{
    out.blob(key_simulation.text.data(), key_simulation.text.size());
    out.i32(key_simulation.index);
    out.i32(key_simulation.chars_per_step);
    out.i32(key_simulation.state);
    out.text(key_simulation.path);
    out.i32(key_simulation.wait_address);
    out.i32(key_simulation.read_address);
    out.i32(key_simulation.missed_steps);
    out.u64(key_simulation.cycles_run);
    out.u64(key_simulation.instructions_run);
}

void load_key_simulation(StateReader& in)
{
    std::vector<uint8_t> text;
    in.blob(text, static_cast<size_t>(SIM_MAX_TEXT_BYTES) + 1);
    // The typing reads up to the terminating zero: a text without one is damaged.
    if (!text.empty() && text.back() != 0) in.ok = false;
    key_simulation.text = std::move(text);
    key_simulation.index = in.ranged(0, static_cast<int32_t>(key_simulation.text.size()));
    if (!key_simulation.text.empty() && key_simulation.index >= int(key_simulation.text.size()))
        in.ok = false;
    key_simulation.chars_per_step = in.ranged(1, SIM_CHARS_PER_LINE_STEP);
    key_simulation.state = in.ranged(SIM_IDLE, SIM_IN_STEP);
    // Saved from inside a step (a tool's hook): the step is over by now.
    if (key_simulation.state == SIM_IN_STEP) key_simulation.state = SIM_TYPING;
    if (key_simulation.state == SIM_TYPING && key_simulation.text.empty()) in.ok = false;
    key_simulation.path = in.text();
    key_simulation.wait_address = in.ranged(0, 0xFFFF);
    key_simulation.read_address = in.ranged(0, 0xFFFF);
    key_simulation.missed_steps = in.i32();
    key_simulation.cycles_run = in.u64();
    key_simulation.instructions_run = in.u64();
}

void save_configuration(StateWriter& out)
{
    out.i32(machine_configuration.ram_option);
    out.i32(machine_configuration.basic_option);
    out.flag(machine_configuration.stop_on_invalid_opcode);
    out.i32(machine_configuration.speed_khz);
}

void load_configuration(StateReader& in)
{
    machine_configuration.ram_option = in.ranged(0, 1);
    machine_configuration.basic_option = in.i32();
    machine_configuration.stop_on_invalid_opcode = in.flag();
    machine_configuration.speed_khz = in.ranged(1, 1000000);
}

// One row per record of machine/machine.h, in the order of its list. A layout
// that changes takes the next version, and its load function still reads the
// older ones it can.
struct StateRecord {
    const char* name;
    unsigned version;
    void (*save)(StateWriter&);
    void (*load)(StateReader&);
};

constexpr StateRecord RECORDS[] = {
    {"cpu", 1, save_cpu, load_cpu},
    {"slice", 1, save_slice, load_slice},
    {"memory", 1, save_memory, load_memory},
    {"text_display", 1, save_display, load_display},
    {"frame_buffer", 1, save_frame_buffer, load_frame_buffer},
    {"key_table", 1, save_key_table, load_key_table},
    {"key_queue", 1, save_key_queue, load_key_queue},
    {"tape", 1, save_tape, load_tape},
    {"printer", 1, save_printer, load_printer},
    {"key_simulation", 1, save_key_simulation, load_key_simulation},
    {"machine_configuration", 1, save_configuration, load_configuration},
};

struct RecordSpan {
    std::string name;
    unsigned version;
    const uint8_t* payload;
    size_t size;
};

// The image's frame: magic, versions, record names and lengths.
bool read_frame(const uint8_t* bytes, size_t size, std::vector<RecordSpan>& spans,
                StateLoadResult& result)
{
    if (size < sizeof MAGIC || std::memcmp(bytes, MAGIC, sizeof MAGIC) != 0) {
        result.status = STATE_NOT_A_STATE;
        return false;
    }
    StateReader in{bytes, size, sizeof MAGIC};
    result.format_version = static_cast<int>(in.u16());
    const unsigned count = in.u16();
    if (!in.ok) {
        result.status = STATE_DAMAGED;
        return false;
    }
    if (result.format_version > STATE_FORMAT_VERSION || result.format_version < 1) {
        result.status = STATE_NEWER_FORMAT;
        return false;
    }
    for (unsigned index = 0; index < count; ++index) {
        RecordSpan span;
        const unsigned name_length = in.u8();
        if (in.take(name_length))
            span.name.assign(reinterpret_cast<const char*>(bytes + in.at - name_length),
                             name_length);
        span.version = in.u8();
        span.size = in.u32();
        span.payload = bytes + in.at;
        if (!in.take(span.size)) {
            result.status = STATE_DAMAGED;
            result.record = span.name;
            return false;
        }
        spans.push_back(std::move(span));
    }
    if (in.at != size) {
        result.status = STATE_DAMAGED;
        return false;
    }
    return true;
}

// Every record into the machine; false at the first one that does not load.
bool load_records(const std::vector<RecordSpan>& spans, StateLoadResult& result)
{
    for (const StateRecord& record : RECORDS) {
        const RecordSpan* found = nullptr;
        for (const RecordSpan& span : spans)
            if (span.name == record.name) found = &span;
        result.record = record.name;
        if (!found) {
            result.status = STATE_MISSING_RECORD;
            return false;
        }
        if (found->version > record.version) {
            result.status = STATE_RECORD_TOO_NEW;
            return false;
        }
        StateReader in{found->payload, found->size};
        record.load(in);
        if (!in.ok || in.at != in.size) {
            result.status = STATE_DAMAGED;
            return false;
        }
    }
    result.record.clear();
    for (const RecordSpan& span : spans) {
        bool known = false;
        for (const StateRecord& record : RECORDS)
            known = known || span.name == record.name;
        if (!known) result.skipped.push_back(span.name);
    }
    return true;
}

// The tape file the state names, mounted again without creating or writing anything.
void mount_pending_tape(StateLoadResult& result)
{
    std::vector<uint8_t>().swap(tape.data);
    tape.loaded = false;
    tape.modified = false;
    tape.capacity = tape.length = tape.position = 0;
    tape.save_error.clear();
    tape.write_protected = pending_tape.write_protected;
    tape.directory = pending_tape.directory;
    tape.file_name.clear();
    if (!pending_tape.loaded) return;
    result.tape_path = pending_tape.directory + pending_tape.file_name;
    std::string bytes;
    if (pending_tape.file_name.empty() ||
        read_regular_file(result.tape_path, TAPE_MAX_LENGTH, bytes) != FILE_READ_OK) {
        result.tape = STATE_TAPE_MISSING;
        return;
    }
    tape.file_name = pending_tape.file_name;
    tape.length = static_cast<int>(bytes.size());
    tape.capacity = tape.length + TAPE_SPARE_BYTES;
    tape.data.assign(bytes.begin(), bytes.end());
    tape.data.resize(static_cast<size_t>(tape.capacity), 0);
    tape.loaded = true;
    tape.position = std::min(pending_tape.position, tape.length + 1);
    const bool same = tape.length == pending_tape.length &&
                      state_hash(tape.data.data(), bytes.size()) == pending_tape.hash;
    result.tape = same ? STATE_TAPE_SAME : STATE_TAPE_CHANGED;
}

} // namespace

uint64_t state_hash(const uint8_t* bytes, size_t size)
{
    uint64_t hash = 14695981039346656037ull;
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ bytes[i]) * 1099511628211ull;
    return hash;
}

std::vector<uint8_t> state_save()
{
    StateWriter out;
    out.raw(reinterpret_cast<const uint8_t*>(MAGIC), sizeof MAGIC);
    out.u16(STATE_FORMAT_VERSION);
    out.u16(static_cast<unsigned>(std::size(RECORDS)));
    for (const StateRecord& record : RECORDS) {
        const size_t name_length = std::strlen(record.name);
        out.u8(static_cast<unsigned>(name_length));
        out.raw(reinterpret_cast<const uint8_t*>(record.name), name_length);
        out.u8(record.version);
        StateWriter payload;
        record.save(payload);
        out.blob(payload.bytes.data(), payload.bytes.size());
    }
    return std::move(out.bytes);
}

StateLoadResult state_load(const uint8_t* bytes, size_t size)
{
    StateLoadResult result;
    std::vector<RecordSpan> spans;
    if (!read_frame(bytes, size, spans, result)) return result;
    // A record that fails halfway has changed the machine already: put back all of
    // it as it was. The tape is untouched until the end, so it needs nothing.
    const std::vector<uint8_t> before = state_save();
    if (!load_records(spans, result)) {
        std::vector<RecordSpan> own;
        StateLoadResult ignored;
        read_frame(before.data(), before.size(), own, ignored);
        load_records(own, ignored);
        machine_state_restored();
        return result;
    }
    if (printer_file.file) std::fclose(printer_file.file);
    printer_file.file = nullptr;
    mount_pending_tape(result);
    machine_state_restored();
    return result;
}

std::vector<std::string> state_record_names()
{
    std::vector<std::string> names;
    for (const StateRecord& record : RECORDS)
        names.emplace_back(record.name);
    return names;
}
