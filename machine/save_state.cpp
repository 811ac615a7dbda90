#include "machine/save_state.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "cpu/cpu.h"
#include "cpu/run_slice.h"
#include "host/host_hooks.h"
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

// Exactly eight characters with no terminating zero, so sizeof MAGIC is both the count written and
// the offset where the format version starts.
constexpr char MAGIC[8] = {'K', 'X', 'S', 'T', 'A', 'T', 'E', 0x1A};
constexpr size_t MAX_STRING_BYTES = 1 << 16;

// The records are described once, by visit functions that take either of the two
// below: the writer reads each field, the reader stores into it. Checks that only
// a load needs (ranges, consistency) are no-ops on the writer.
struct StateWriter {
    std::vector<uint8_t> bytes;
    static constexpr bool LOADING = false;
    void put8(unsigned value) { bytes.push_back(static_cast<uint8_t>(value)); }
    // Relies on put8 keeping only the low 8 bits: 0x1234 appends 0x12, then 0x34.
    void put16(unsigned value)
    {
        put8(value >> 8);
        put8(value);
    }
    void put32(uint32_t value)
    {
        put16(value >> 16);
        put16(value & 0xFFFF);
    }
    void put64(uint64_t value)
    {
        put32(static_cast<uint32_t>(value >> 32));
        put32(static_cast<uint32_t>(value));
    }
    void raw(const uint8_t* data, size_t size) { bytes.insert(bytes.end(), data, data + size); }
    void blob(const uint8_t* data, size_t size)
    {
        put32(static_cast<uint32_t>(size));
        raw(data, size);
    }

    template <class T> void u8(const T& value) { put8(static_cast<unsigned>(value)); }
    template <class T> void u16(const T& value) { put16(static_cast<unsigned>(value)); }
    template <class T> void u32(const T& value) { put32(static_cast<uint32_t>(value)); }
    // Negative values travel as two's complement: -1 is written as FF FF FF FF, and the reader's
    // i32 goes back through int32_t, so the sign survives even in a wider field.
    template <class T> void i32(const T& value) { put32(static_cast<uint32_t>(value)); }
    template <class T> void u64(const T& value) { put64(static_cast<uint64_t>(value)); }
    template <class T> void i64(const T& value) { put64(static_cast<uint64_t>(value)); }
    void flag(bool value) { put8(value ? 1 : 0); }
    // Same four bytes as i32; the limits matter only to the reader, so adding or changing a range
    // leaves the layout alone.
    template <class T> void ranged(const T& value, int32_t, int32_t) { i32(value); }
    void bytes_of(uint8_t* data, size_t size) { raw(data, size); }
    void text(const std::string& value)
    {
        blob(reinterpret_cast<const uint8_t*>(value.data()), value.size());
    }
    void vector(const std::vector<uint8_t>& value, size_t) { blob(value.data(), value.size()); }
    void check(bool) {}
};

// Reads past the end give 0 and mark the reader failed, so a load reads straight
// through and the failure is checked once at the end. `version` is the version the
// record was saved with.
struct StateReader {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    bool ok = true;
    unsigned version = 1;
    static constexpr bool LOADING = true;
    // Compares against the bytes left rather than adding to `at`, which never passes `size`, so a
    // huge count cannot overflow. Success moves `at` behind the run, which is why callers look
    // back from `at`. After one failure nothing is taken any more.
    bool take(size_t count)
    {
        if (!ok || size - at < count) {
            ok = false;
            return false;
        }
        at += count;
        return true;
    }
    unsigned get8() { return take(1) ? data[at - 1] : 0; }
    unsigned get16()
    {
        // The high half needs its own statement: the operands of | may be evaluated in either
        // order, so two reads in one expression could come out swapped.
        const unsigned high = get8();
        return high << 8 | get8();
    }
    uint32_t get32()
    {
        const uint32_t high = get16();
        return high << 16 | get16();
    }
    uint64_t get64()
    {
        const uint64_t high = get32();
        return high << 32 | get32();
    }
    // A length-prefixed run of bytes of at most max_size.
    bool blob(std::vector<uint8_t>& out, size_t max_size)
    {
        // Both limits are tested before anything is allocated, so a damaged length cannot ask for
        // a huge buffer. On failure `out` keeps what it held.
        const uint32_t count = get32();
        if (count > max_size || !take(count)) {
            ok = false;
            return false;
        }
        out.assign(data + at - count, data + at);
        return true;
    }

    template <class T> void u8(T& value) { value = static_cast<T>(get8()); }
    template <class T> void u16(T& value) { value = static_cast<T>(get16()); }
    template <class T> void u32(T& value) { value = static_cast<T>(get32()); }
    template <class T> void i32(T& value) { value = static_cast<T>(static_cast<int32_t>(get32())); }
    template <class T> void u64(T& value) { value = static_cast<T>(get64()); }
    template <class T> void i64(T& value) { value = static_cast<T>(static_cast<int64_t>(get64())); }
    void flag(bool& value)
    {
        const unsigned byte = get8();
        check(byte <= 1);
        value = byte == 1;
    }
    // A value that must lie in [low, high].
    template <class T> void ranged(T& value, int32_t low, int32_t high)
    {
        // An out-of-range value is still stored; only `ok` records the refusal, and state_load
        // then puts the old machine back. A visit function must therefore not index with the field
        // on the strength of this check alone.
        const int32_t read = static_cast<int32_t>(get32());
        check(read >= low && read <= high);
        value = static_cast<T>(read);
    }
    void bytes_of(uint8_t* out, size_t count)
    {
        if (take(count)) std::memcpy(out, data + at - count, count);
    }
    void text(std::string& value)
    {
        std::vector<uint8_t> bytes;
        value.clear();
        if (blob(bytes, MAX_STRING_BYTES)) value.assign(bytes.begin(), bytes.end());
    }
    void vector(std::vector<uint8_t>& value, size_t max_size) { blob(value, max_size); }
    void check(bool condition) { ok = ok && condition; }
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

// Filled by the reader's visit_tape and used by mount_pending_tape. Restoring the snapshot after a
// refused load fills it as well, but then no mount follows.
TapeState pending_tape;

// The order and widths here are the layout: 1 + 1 + 2 + 2 + 2 + 1 = 9 bytes. Reordering the lines
// changes the format as much as adding a field does.
template <class Io> void visit_cpu(Io& io)
{
    io.u8(cpu.a);
    io.u8(cpu.b);
    io.u16(cpu.x);
    io.u16(cpu.s);
    io.u16(cpu.pc);
    io.u8(cpu.cc);
}

// How far a counter may run past its period: the last instruction of a stretch
// ends beyond the moment it was due (and one that stops at an invalid operation
// code is not followed by the test).
constexpr int32_t SLICE_OVERRUN = 64;
// The blink period is BLINK_PERIOD in every machine; any far larger value would
// let the counter overflow before it is tested.
constexpr int32_t BLINK_PERIOD_MAX = 1 << 30;

// Counters out of these ranges would overflow in run_slice or hold back the
// periodic interrupt for good: such a record is refused.
template <class Io> void visit_slice(Io& io)
{
    io.i32(slice.blink_cycles);
    io.ranged(slice.blink_period, 1, BLINK_PERIOD_MAX);
    // A load reads on past a refused field, so the period may be any 32-bit value here.
    io.check(slice.blink_cycles >= 0 &&
             slice.blink_cycles <= int64_t{slice.blink_period} + SLICE_OVERRUN);
    io.ranged(slice.tick_cycles, 0, TICK_CYCLES + SLICE_OVERRUN);
    io.ranged(slice.tick_count, 0, TICKS_PER_REFRESH - 1);
}

template <class Io> void visit_memory(Io& io)
{
    // No length is stored for the arrays, so their sizes are part of the layout. If one changes,
    // payloads saved before no longer end where the reader does and are refused.
    io.bytes_of(memory.ram, sizeof memory.ram);
    io.bytes_of(memory.io, sizeof memory.io);
    io.i32(memory.ram_limit);
    io.check(memory.ram_limit == RAM_LIMIT_16K || memory.ram_limit == RAM_LIMIT_32K);
    io.i32(memory.basic);
    io.i32(memory.watch_address);
    io.i32(memory.break_flag);
}

template <class Io> void visit_display(Io& io)
{
    io.ranged(text_display.cursor, 0, TEXT_CELLS - 1);
    io.ranged(text_display.blink_phase, 0, 1);
    io.bytes_of(&text_display.saved_cell.v[0][0], sizeof text_display.saved_cell.v);
    io.bytes_of(&text_display.blank_cell.v[0][0], sizeof text_display.blank_cell.v);
    io.u32(text_display.palette[0]);
    io.u32(text_display.palette[1]);
}

template <class Io> void visit_frame_buffer(Io& io)
{
    // Pixel by pixel instead of one raw copy, so that the image does not depend on the host's byte
    // order.
    for (uint32_t& pixel : frame_buffer.pixels)
        io.u32(pixel);
}

template <class Io> void visit_key_table(Io& io)
{
    for (auto& row : key_table.codes)
        for (int& code : row)
            io.i32(code);
}

// Version 3 holds up to KEY_QUEUE_SIZE keys and the age of the waiting one;
// versions 1 and 2 held 32 keys with the moment each was pressed, and the moments
// of the last delivery: the keys are kept, in order, and start with no age.
constexpr int OLD_KEY_QUEUE_SIZE = 32;

template <class Io> void visit_key_queue(Io& io)
{
    bool old_layout = false;
    if constexpr (Io::LOADING) old_layout = io.version < 3;
    if (!old_layout) {
        for (int i = 0; i < KEY_QUEUE_SIZE; ++i) {
            io.i32(key_queue.virtual_key[i]);
            io.i32(key_queue.modifiers[i]);
        }
        io.ranged(key_queue.first, 0, KEY_QUEUE_SIZE - 1);
        io.ranged(key_queue.count, 0, KEY_QUEUE_SIZE);
        io.i64(key_queue.age);
        // The machine's clock starts again with the next run: no moment is kept.
        if constexpr (Io::LOADING)
            key_queue.last_poll = key_queue.free_since = key_queue.delivered_code = -1;
        return;
    }
    if constexpr (Io::LOADING) {
        int keys[OLD_KEY_QUEUE_SIZE][2];
        int64_t unused = 0;
        for (auto& key : keys) {
            io.i32(key[0]);
            io.i32(key[1]);
            io.i64(unused);
        }
        int first = 0;
        int count = 0;
        io.ranged(first, 0, OLD_KEY_QUEUE_SIZE - 1);
        io.ranged(count, 0, OLD_KEY_QUEUE_SIZE);
        io.i64(unused);
        if (io.version >= 2) {
            io.i64(unused);
            io.i64(unused);
        }
        key_queue_reset_state();
        for (int i = 0; i < count; ++i) {
            const auto& key = keys[(first + i) % OLD_KEY_QUEUE_SIZE];
            key_queue.virtual_key[i] = key[0];
            key_queue.modifiers[i] = key[1];
        }
        key_queue.count = count;
    }
}

// The drive's own fields are saved; a load only notes them (pending_tape) and
// takes the file once every other record has loaded.
void visit_tape(StateWriter& io)
{
    io.flag(tape.loaded);
    io.flag(tape.write_protected);
    io.text(tape.directory);
    io.text(tape.file_name);
    io.i32(tape.position);
    io.i32(tape.length);
    // Covers the recorded bytes only, not the spare room behind them, because the mount hashes
    // just the bytes it reads from the file.
    io.u64(state_hash(tape.data.data(), static_cast<size_t>(tape.length)));
}

void visit_tape(StateReader& io)
{
    io.flag(pending_tape.loaded);
    io.flag(pending_tape.write_protected);
    io.text(pending_tape.directory);
    io.text(pending_tape.file_name);
    // One past the longest tape is valid: tape_read_byte leaves the position at length + 1 after
    // reading beyond the end.
    io.ranged(pending_tape.position, 0, TAPE_MAX_LENGTH + 1);
    io.ranged(pending_tape.length, 0, TAPE_MAX_LENGTH);
    io.u64(pending_tape.hash);
}

template <class Io> void visit_printer(Io& io)
{
    io.flag(printer.line_open);
    io.flag(printer.after_cr);
}

// Version 2 adds the second wait and read pair (BASIC 8K's, while the typing
// starts in the monitor); a version 1 state takes the pair the firmware implies.
template <class Io> void visit_key_simulation(Io& io)
{
    KeySimulation& k = key_simulation;
    io.vector(k.text, static_cast<size_t>(SIM_MAX_TEXT_BYTES) + 1);
    // The typing reads up to the terminating zero: a text without one is damaged.
    io.check(k.text.empty() || k.text.back() == 0);
    io.ranged(k.index, 0, static_cast<int32_t>(k.text.size()));
    io.check(k.text.empty() || k.index < int(k.text.size()));
    io.ranged(k.chars_per_step, 1, SIM_CHARS_PER_LINE_STEP);
    io.ranged(k.state, SIM_IDLE, SIM_IN_STEP);
    if constexpr (Io::LOADING) {
        // Saved from inside a step (a tool's hook): the step is over by now.
        if (k.state == SIM_IN_STEP) k.state = SIM_TYPING;
        io.check(k.state != SIM_TYPING || !k.text.empty());
    }
    io.text(k.path);
    io.ranged(k.wait_address, 0, 0xFFFF);
    io.ranged(k.read_address, 0, 0xFFFF);
    io.i32(k.waited_cycles); // steps missed before version 3: a harmless few cycles
    io.u64(k.cycles_run);
    io.u64(k.instructions_run);
    bool has_other_pair = true;
    if constexpr (Io::LOADING) has_other_pair = io.version >= 2;
    if (has_other_pair) {
        io.ranged(k.other_wait_address, -1, 0xFFFF);
        io.ranged(k.other_read_address, -1, 0xFFFF);
    } else {
        const bool monitor_pair = k.wait_address == SIM_MONITOR_WAIT_ADDRESS;
        k.other_wait_address = monitor_pair ? SIM_WAIT_ADDRESS : -1;
        k.other_read_address = monitor_pair ? SIM_READ_ADDRESS : -1;
    }
}

template <class Io> void visit_configuration(Io& io)
{
    io.ranged(machine_configuration.ram_option, 0, 2); // as the configuration file takes it
    io.i32(machine_configuration.basic_option);
    io.flag(machine_configuration.stop_on_invalid_opcode);
    io.ranged(machine_configuration.speed_khz, 1, 1000000);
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
    {"cpu", 1, visit_cpu, visit_cpu},
    {"slice", 1, visit_slice, visit_slice},
    {"memory", 1, visit_memory, visit_memory},
    {"text_display", 1, visit_display, visit_display},
    {"frame_buffer", 1, visit_frame_buffer, visit_frame_buffer},
    {"key_table", 1, visit_key_table, visit_key_table},
    {"key_queue", 3, visit_key_queue, visit_key_queue},
    {"tape", 1, visit_tape, visit_tape},
    {"printer", 1, visit_printer, visit_printer},
    {"key_simulation", 2, visit_key_simulation, visit_key_simulation},
    {"machine_configuration", 1, visit_configuration, visit_configuration},
};

// `payload` points into the image and is not a copy, so the image's bytes must outlive the spans.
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
    result.format_version = static_cast<int>(in.get16());
    const unsigned count = in.get16();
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
        const unsigned name_length = in.get8();
        // A name cut short needs no test of its own: the reader has failed by then, the following
        // reads give 0, and the take of the payload below fails even for 0 bytes.
        if (in.take(name_length))
            span.name.assign(reinterpret_cast<const char*>(bytes + in.at - name_length),
                             name_length);
        span.version = in.get8();
        span.size = in.get32();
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
        // Does not stop at the first match, so of two records with the same name the later one is
        // loaded.
        for (const RecordSpan& span : spans)
            if (span.name == record.name) found = &span;
        // Set before the checks so that each refusal below names its record; cleared once all have
        // loaded.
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
        in.version = found->version;
        record.load(in);
        // The payload must be used up exactly; bytes left over mean a layout other than the one
        // its version claims.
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

// The tape file the state names, mounted again without creating or writing
// anything: only an existing regular *.k7 file, and always write-protected, so a
// state cannot choose a file for the machine to write into.
void mount_pending_tape(StateLoadResult& result)
{
    tape.save_error.clear();
    if (!pending_tape.loaded) {
        tape_mount_restored(std::string(), 0);
        tape.directory = pending_tape.directory.empty() ? tape.directory : pending_tape.directory;
        return;
    }
    result.tape_path = pending_tape.directory + pending_tape.file_name;
    const int mounted = pending_tape.file_name.empty()
                            ? -1
                            : tape_mount_restored(result.tape_path, pending_tape.position);
    if (mounted != 0) {
        result.tape = mounted == -2 ? STATE_TAPE_REFUSED : STATE_TAPE_MISSING;
        return;
    }
    const bool same =
        tape.length == pending_tape.length &&
        state_hash(tape.data.data(), static_cast<size_t>(tape.length)) == pending_tape.hash;
    result.tape = same ? STATE_TAPE_SAME : STATE_TAPE_CHANGED;
}

} // namespace

uint64_t state_hash(const uint8_t* bytes, size_t size)
{
    // An empty input returns this start value. The multiplication is meant to wrap at 64 bits.
    // Saved states hold the result, so a different constant would make unchanged tapes report as
    // changed.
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
        // Each payload is built in a writer of its own because its length has to stand in front of
        // it.
        StateWriter payload;
        record.save(payload);
        out.blob(payload.bytes.data(), payload.bytes.size());
    }
    // The move is needed: `bytes` is a member of a local, not a local itself, so a plain return
    // would copy the image.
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
    printer_close_file();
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
