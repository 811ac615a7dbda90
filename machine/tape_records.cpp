/*
 * Decodes the records of a tape image and encodes new ones. A scan looks for markers and hands
 * each to decode_record, which pulls blocks through one Decoder; that object carries the read
 * position, the running checksum and a failure flag. A damaged record is still returned, with its
 * reason in problem and good left false. The scan mode changes only where the search resumes.
 */
#include "machine/tape_records.h"

#include <algorithm>

namespace {

// Failure is sticky: once ok is false, byte returns 0 without moving at, so a caller may read on
// and test ok at the end.
struct Decoder {
    const uint8_t* image;
    size_t size;
    size_t at;
    bool ok = true;
    uint8_t sum = 0;
    int byte()
    {
        if (!ok || at + 2 > size) {
            ok = false;
            return 0;
        }
        // Characters 0x34 0x4F give 4 and 15, so the byte 0x4F; a character outside its sixteen
        // values ends decoding with at still on the pair.
        const int high = image[at] - 0x30;
        const int low = image[at + 1] - 0x40;
        if (high < 0 || high > 15 || low < 0 || low > 15) {
            ok = false;
            return 0;
        }
        at += 2;
        const int value = high << 4 | low;
        sum = static_cast<uint8_t>(sum + value);
        return value;
    }
    // One block into out; false when it is cut short, badly encoded or its sum is wrong.
    bool block(std::vector<uint8_t>& out, bool& checksum_good)
    {
        sum = 0;
        const int length = byte();
        out.clear();
        checksum_good = true;
        // A failed read also yields length 0, so ok is what tells an end block from a failure.
        if (length == 0) return ok; // the end block has no checksum
        for (int i = 0; i < length && ok; ++i)
            out.push_back(static_cast<uint8_t>(byte()));
        // Reading the checksum adds it to sum: 01, 02 and FD total 256, which wraps to 0.
        byte();
        checksum_good = sum == 0;
        return ok && length <= TAPE_BLOCK_MAX;
    }
};

void decode_record(const uint8_t* image, size_t size, TapeRecord& record, size_t& next)
{
    size_t at = record.offset + 2;
    while (at < size && image[at] != 0x0D && record.name.size() < TAPE_NAME_MAX_BYTES)
        record.name += static_cast<char>(image[at++]);
    // The loop may also have stopped at the name limit; a name of exactly 64 bytes passes if the
    // carriage return follows.
    if (at >= size || image[at] != 0x0D) {
        record.problem = "the name is cut short";
        next = at;
        return;
    }
    Decoder in{image, size, at + 1};
    std::vector<uint8_t> block;
    bool checksum_good = true;
    if (!in.block(block, checksum_good) || block.size() != 5) {
        record.problem = "the header block is damaged";
        next = in.at;
        return;
    }
    bool all_good = checksum_good;
    if (!checksum_good) record.problem = "bad checksum in the header block";
    record.type = block[0];
    record.start = block[1] << 8 | block[2];
    record.length = block[3] << 8 | block[4];
    for (int number = 1;; ++number) {
        if (!in.block(block, checksum_good)) {
            record.problem = "data block " + std::to_string(number) + " is damaged or cut short";
            next = in.at;
            return;
        }
        if (!checksum_good && all_good) {
            record.problem = "bad checksum in data block " + std::to_string(number);
            all_good = false;
        }
        if (block.empty()) break;
        record.data.insert(record.data.end(), block.begin(), block.end());
    }
    next = in.at;
    // Compared only while every checksum held, so an earlier reason is not overwritten.
    if (all_good && static_cast<int>(record.data.size()) != record.length) {
        record.problem = "the data holds " + std::to_string(record.data.size()) +
                         " bytes, the header says " + std::to_string(record.length);
        all_good = false;
    }
    record.good = all_good;
}

} // namespace

std::vector<TapeRecord> tape_records(const uint8_t* image, size_t size, TapeRecordScan scan)
{
    std::vector<TapeRecord> records;
    if (image == nullptr) return records;
    size_t at = 0;
    // Written as at + 1 < size because size - 1 would wrap around on an empty image.
    while (at + 1 < size) {
        if (image[at] != 'T' || image[at + 1] != 'Z') {
            ++at;
            continue;
        }
        TapeRecord record;
        record.offset = at;
        size_t next = at + 2;
        decode_record(image, size, record, next);
        record.end = std::max(next, at + 2);
        records.push_back(std::move(record));
        at = scan == TAPE_RECORDS_EVERY_MARKER ? at + 1 : std::max(next, at + 1);
    }
    return records;
}

std::vector<TapeRecord> tape_records(const std::vector<uint8_t>& image, TapeRecordScan scan)
{
    return tape_records(image.data(), image.size(), scan);
}

std::vector<uint8_t> encode_tape_record(const std::string& name, int type, int start,
                                        const std::vector<uint8_t>& data)
{
    std::vector<uint8_t> out(TAPE_LEADER_BYTES, 0);
    out.push_back('T');
    out.push_back('Z');
    out.insert(out.end(), name.begin(), name.end());
    out.push_back(0x0D);
    uint8_t sum = 0;
    auto put = [&out, &sum](int value) {
        sum = static_cast<uint8_t>(sum + value);
        out.push_back(static_cast<uint8_t>(0x30 + ((value >> 4) & 0x0F)));
        out.push_back(static_cast<uint8_t>(0x40 + (value & 0x0F)));
    };
    auto put_block = [&](const uint8_t* bytes, size_t count) {
        sum = 0;
        put(static_cast<int>(count));
        for (size_t i = 0; i < count; ++i)
            put(bytes[i]);
        // The header 05 01 01 00 00 03 sums to 10, so its checksum is F6; the mask turns 0x100
        // into 0 when sum is 0.
        put((0x100 - sum) & 0xFF);
    };
    const int length = static_cast<int>(data.size());
    const uint8_t header[5] = {static_cast<uint8_t>(type), static_cast<uint8_t>(start >> 8),
                               static_cast<uint8_t>(start), static_cast<uint8_t>(length >> 8),
                               static_cast<uint8_t>(length)};
    put_block(header, 5);
    // 300 bytes become blocks of 128, 128 and 44; empty data adds none, leaving the end block
    // right after the header.
    for (size_t i = 0; i < data.size(); i += TAPE_BLOCK_MAX)
        put_block(data.data() + i, std::min<size_t>(TAPE_BLOCK_MAX, data.size() - i));
    put(0); // the end block: its length alone
    out.insert(out.end(), TAPE_LEADER_BYTES, 0);
    return out;
}
