#include "machine/tape_catalogue.h"

#include <cstdio>

#include "machine/machine_text.h"

std::vector<CatalogueLine> tape_catalogue(const uint8_t* data, int length)
{
    std::vector<CatalogueLine> lines;
    if (data == nullptr || length < CATALOGUE_MIN_LENGTH) return lines;
    for (int i = 0; i + 1 < length; ++i) {
        if (data[i] != 'T' || data[i + 1] != 'Z') continue;
        char counter[16];
        std::snprintf(counter, sizeof counter, "%04d : ", i >> 9);
        CatalogueLine line{i, counter};
        for (int k = i + 2; k < length && k < i + 2 + CATALOGUE_NAME_BYTES; ++k) {
            if (data[k] == 0x0D || data[k] == 0x00) break;
            const std::string shown = machine_code_utf8(data[k]);
            line.text += shown.empty() ? "?" : shown;
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

int catalogue_program_start(const uint8_t* data, int length, int marker)
{
    if (data == nullptr || marker < 0 || marker > length) return 0;
    int start = marker;
    while (start > 0 && data[start - 1] == 0)
        --start;
    return start;
}
