// The records of a K7 image as the firmware writes them (machine/firmware/README.md):
// 40 bytes $00, "TZ", the name, $0D, then blocks of two characters per byte (the
// high half + $30, the low half + $40): the 5-byte header (type, start, length),
// data blocks of at most 128 bytes, then the end block (its length 0 alone).
// Each other block is its length, its bytes and a checksum that brings their sum
// to 0 modulo 256.
//
// The one reader of that format: the tape unit window's catalogue, the
// kestrelix-tape tool and the K7 fuzz target all go through tape_records.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum : int {
    TAPE_RECORD_MEMORY = 1,
    TAPE_RECORD_BASIC = 2,    // a BASIC 14K program
    TAPE_RECORD_BASIC_8K = 3, // a BASIC 8K program (its numbers are shorter)
    TAPE_LEADER_BYTES = 40,
    TAPE_BLOCK_MAX = 128,
    // A longer name has no end: the firmware writes at most 5 characters, and a
    // bound keeps a tape full of markers from being read over and over.
    TAPE_NAME_MAX_BYTES = 64,
};

struct TapeRecord {
    size_t offset = 0; // of its "TZ" marker
    size_t end = 0;    // one past the last byte read for it
    std::string name;  // the bytes between the marker and the carriage return
    int type = 0;
    int start = 0;
    int length = 0;
    std::vector<uint8_t> data;
    bool good = false;   // every block's checksum right and the data complete
    std::string problem; // why not
};

enum TapeRecordScan : int {
    // Each record read, then the next one looked for after it (the tool's list).
    TAPE_RECORDS_IN_SEQUENCE = 0,
    // A record for every "TZ" on the tape, one inside another's name included
    // (the catalogue's lines).
    TAPE_RECORDS_EVERY_MARKER = 1,
};

// The records of an image, in tape order.
std::vector<TapeRecord> tape_records(const uint8_t* image, size_t size,
                                     TapeRecordScan scan = TAPE_RECORDS_IN_SEQUENCE);
std::vector<TapeRecord> tape_records(const std::vector<uint8_t>& image,
                                     TapeRecordScan scan = TAPE_RECORDS_IN_SEQUENCE);

// A memory-image record as the monitor would write it, ready to append.
std::vector<uint8_t> encode_tape_record(const std::string& name, int type, int start,
                                        const std::vector<uint8_t>& data);
