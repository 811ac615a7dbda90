// One record of a save state at a time: a whole image of the started machine
// with one record's payload (and version) taken from the input, so that every
// record's own checks are reached, which a fuzzer building whole images from
// bytes never gets to (the memory and the picture alone are far past its input
// sizes). The tape record may name "t.k7", a small tape in the scratch folder,
// so mounting it again is reached too. An image that loads is run for a while
// (the clock's counters and the processor's state go through run_slice), then
// saved and loaded again; one that does not load leaves the machine as it was.
//   input: [record index] [version, 0 for the current] [payload...]
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "cpu/run_slice.h"
#include "host/host_hooks.h"
#include "machine/machine.h"
#include "machine/save_state.h"
#include "tests/fuzz/fuzz_machine.h"

namespace {

struct Span {
    size_t header; // offset of the record's name length
    size_t payload;
    size_t size;
};

uint32_t get32(const std::vector<uint8_t>& bytes, size_t at)
{
    return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 |
           uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
}

// The records of an image state_save made (magic, version, count, records).
std::vector<Span> spans_of(const std::vector<uint8_t>& image)
{
    std::vector<Span> spans;
    const unsigned count = unsigned(image[10]) << 8 | image[11];
    size_t at = 12;
    for (unsigned i = 0; i < count; ++i) {
        Span span;
        span.header = at;
        at += 1 + image[at]; // name
        at += 1;             // version
        span.size = get32(image, at);
        at += 4;
        span.payload = at;
        at += span.size;
        spans.push_back(span);
    }
    return spans;
}

std::vector<uint8_t> started_image;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // A tape the tape record can name: a header record's worth of bytes.
    if (std::FILE* tape = std::fopen("t.k7", "wb")) {
        const char bytes[] = "\x00\x00\x00\x16\x16\x16\x2A\x01NAME\x00\x00";
        std::fwrite(bytes, 1, sizeof bytes - 1, tape);
        std::fclose(tape);
    }
    fuzz_boot(1);
    started_image = state_save();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2) return 0;
    host_hooks_reset();
    fuzz_boot(1);
    const std::vector<uint8_t> before = state_save();
    const std::vector<Span> spans = spans_of(started_image);
    const Span& span = spans[data[0] % spans.size()];
    std::vector<uint8_t> image(started_image.begin(),
                               started_image.begin() + std::ptrdiff_t(span.header));
    const size_t name_length = started_image[span.header];
    image.insert(image.end(), started_image.begin() + std::ptrdiff_t(span.header),
                 started_image.begin() + std::ptrdiff_t(span.header + 1 + name_length));
    image.push_back(data[1] != 0 ? data[1] : started_image[span.header + 1 + name_length]);
    const uint32_t payload_size = uint32_t(size - 2);
    for (int shift = 24; shift >= 0; shift -= 8)
        image.push_back(uint8_t(payload_size >> shift));
    image.insert(image.end(), data + 2, data + size);
    image.insert(image.end(), started_image.begin() + std::ptrdiff_t(span.payload + span.size),
                 started_image.end());

    const StateLoadResult result = state_load(image.data(), image.size());
    if (result.status != STATE_LOADED) {
        if (state_save() != before) fuzz_fail("a refused record changed the machine");
        return 0;
    }
    // The loaded machine runs as any other would.
    for (int slice_number = 0; slice_number < 4; ++slice_number)
        run_slice(20000);
    const std::vector<uint8_t> again = state_save();
    if (state_load(again.data(), again.size()).status != STATE_LOADED)
        fuzz_fail("a state saved from a loaded one does not load");
    return 0;
}
