// The records of a K7 image as the firmware writes them (machine/firmware/README.md):
// 40 bytes $00, "TZ", the name, $0D, then blocks of two characters per byte (the
// high half + $30, the low half + $40): the 5-byte header (type, start, length),
// data blocks of at most 128 bytes, then the end block (its length 0 alone).
// Each other block is its length, its bytes and a checksum that brings their sum
// to 0 modulo 256.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum : int {
    TAPE_RECORD_MEMORY = 1,
    TAPE_RECORD_BASIC = 2,
    TAPE_LEADER_BYTES = 40,
    TAPE_BLOCK_MAX = 128,
};

struct TapeRecord {
    size_t offset = 0; // of its "TZ" marker
    std::string name;
    int type = 0;
    int start = 0;
    int length = 0;
    std::vector<uint8_t> data;
    bool good = false;   // every block's checksum right and the data complete
    std::string problem; // why not
};

// Every record of an image, in tape order.
std::vector<TapeRecord> tape_records(const std::vector<uint8_t>& image);

// A memory-image record as the monitor would write it, ready to append.
std::vector<uint8_t> encode_tape_record(const std::string& name, int type, int start,
                                        const std::vector<uint8_t>& data);
