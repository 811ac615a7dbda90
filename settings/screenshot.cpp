#include "settings/screenshot.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "machine/frame_buffer.h"

namespace {

void put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
}

void put32(std::vector<uint8_t>& out, uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

std::vector<uint8_t> bitmap_headers()
{
    std::vector<uint8_t> h;
    h.push_back('B');
    h.push_back('M');
    put32(h, SCREENSHOT_FILE_BYTES);
    put16(h, 0);
    put16(h, 0);
    put32(h, SCREENSHOT_HEADER_BYTES);
    put32(h, 40); // information header size
    put32(h, SCREENSHOT_WIDTH);
    put32(h, SCREENSHOT_HEIGHT); // positive: bottom row first
    put16(h, 1);                 // planes
    put16(h, 32);                // bits per pixel
    for (int field = 0; field < 6; ++field)
        put32(h, 0); // BI_RGB, sizes, resolutions, colours
    return h;
}

} // namespace

int write_bitmap(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return -1;
    const std::vector<uint8_t> headers = bitmap_headers();
    bool ok = std::fwrite(headers.data(), 1, headers.size(), file) == headers.size();
    std::vector<uint8_t> row(FRAME_WIDTH * 4);
    for (int y = FRAME_HEIGHT - 1; y >= 0 && ok; --y) {
        const uint32_t* pixels = frame_buffer.pixels + y * FRAME_WIDTH;
        for (int x = 0; x < FRAME_WIDTH; ++x) {
            row[4 * x] = pixels[x] & 0xFF;
            row[4 * x + 1] = (pixels[x] >> 8) & 0xFF;
            row[4 * x + 2] = (pixels[x] >> 16) & 0xFF;
            row[4 * x + 3] = 0;
        }
        for (int twice = 0; twice < 2 && ok; ++twice)
            ok = std::fwrite(row.data(), 1, row.size(), file) == row.size();
    }
    ok = std::fclose(file) == 0 && ok;
    if (!ok) {
        std::remove(path.c_str());
        return -1;
    }
    return 0;
}
