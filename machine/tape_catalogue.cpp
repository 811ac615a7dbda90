/*
 * Lists the markers of a tape image as counter-and-name lines and finds where the leader of a
 * chosen one begins; it keeps no state between calls.
 */
#include "machine/tape_catalogue.h"

#include <cstdio>

#include "machine/machine_text.h"
#include "machine/tape_records.h"

std::vector<CatalogueLine> tape_catalogue(const uint8_t* data, int length)
{
    std::vector<CatalogueLine> lines;
    if (data == nullptr || length < CATALOGUE_MIN_LENGTH) return lines;
    for (const TapeRecord& record :
         tape_records(data, static_cast<size_t>(length), TAPE_RECORDS_EVERY_MARKER)) {
        char counter[16];
        // Shifting by 9 divides by 512: a marker at byte 1064 shows as 0002.
        std::snprintf(counter, sizeof counter, "%04d : ", static_cast<int>(record.offset >> 9));
        CatalogueLine line{static_cast<int>(record.offset), counter};
        for (size_t k = 0; k < record.name.size() && k < CATALOGUE_NAME_BYTES; ++k) {
            const auto byte = static_cast<uint8_t>(record.name[k]);
            if (byte == 0x00) break;
            const std::string shown = machine_code_utf8(byte);
            line.text += shown.empty() ? "?" : shown;
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

int catalogue_program_start(const uint8_t* data, int length, int marker)
{
    // A marker equal to length passes, because only bytes before it are read.
    if (data == nullptr || marker < 0 || marker > length) return 0;
    int start = marker;
    while (start > 0 && data[start - 1] == 0)
        --start;
    return start;
}
