/*
 * Turns the frame buffer into a bitmap file and finds unused names for quick screenshots.
 * write_bitmap hands platform_replace_file a callback that sends the headers and then the rows; a
 * short write makes the callback return false, which gives up the new file.
 * find_free_screenshot_name leaves an empty file under its chosen name, for a later write_bitmap
 * on the same path to replace.
 */
#include "settings/screenshot.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "host/host_hooks.h"
#include "machine/frame_buffer.h"
#include "machine/platform.h"

namespace {

// Low byte first, as the bitmap format wants; bits above the sixteenth are dropped.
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
    // These 24 bytes complete the information header: 4 + 4 + 4 + 2 + 2 + 24 = 40.
    for (int field = 0; field < 6; ++field)
        put32(h, 0); // BI_RGB, sizes, resolutions, colours
    return h;
}

} // namespace

int write_bitmap(const std::string& path, int* error_number)
{
    const std::error_code error = platform_replace_file(path, [](std::FILE* file) {
        const std::vector<uint8_t> headers = bitmap_headers();
        if (std::fwrite(headers.data(), 1, headers.size(), file) != headers.size()) return false;
        // Four bytes a pixel make a row a multiple of four, so the format's row padding is not
        // needed.
        std::vector<uint8_t> row(FRAME_WIDTH * 4);
        for (int y = FRAME_HEIGHT - 1; y >= 0; --y) {
            const uint32_t* pixels = frame_buffer.pixels + y * FRAME_WIDTH;
            for (int x = 0; x < FRAME_WIDTH; ++x) {
                // The file wants blue, green, red and a spare byte: 0x112233 goes out as 33 22 11
                // 00.
                row[4 * x] = pixels[x] & 0xFF;
                row[4 * x + 1] = (pixels[x] >> 8) & 0xFF;
                row[4 * x + 2] = (pixels[x] >> 16) & 0xFF;
                row[4 * x + 3] = 0;
            }
            // Doubling makes the 432 rows announced in the header out of a FRAME_HEIGHT of 216.
            for (int twice = 0; twice < 2; ++twice)
                if (std::fwrite(row.data(), 1, row.size(), file) != row.size()) return false;
        }
        return true;
    });
    // Only the generic category's values are errno numbers; an error of another category becomes
    // EIO.
    if (error_number != nullptr)
        *error_number = !error                                        ? 0
                        : error.category() == std::generic_category() ? error.value()
                                                                      : EIO;
    return error ? -1 : 0;
}

std::string quick_screenshot_name(int number, const char* extension)
{
    char name[32];
    std::snprintf(name, sizeof name, "kestrelix%02i", number);
    return program_dir + name + extension;
}

QuickScreenshotName find_free_screenshot_name(std::string& path, const char* extension,
                                              int* error_number)
{
    for (int number = 1; number <= SCREENSHOT_QUICK_NAMES; ++number) {
        const std::string name = quick_screenshot_name(number, extension);
        // Cleared so that the EEXIST test below cannot see a value left by an earlier call.
        errno = 0;
        // Only a name no file has; the test and the creation are one step.
        if (std::FILE* file = platform_create_new_file(name)) {
            std::fclose(file);
            path = name;
            return SCREENSHOT_NAME_FOUND;
        }
        if (errno == EEXIST) continue;
        // Something else than a taken name: a dangling link counts as taken too.
        std::error_code ignored;
        if (std::filesystem::is_symlink(platform_path(name), ignored)) continue;
        if (error_number != nullptr) *error_number = errno != 0 ? errno : EIO;
        return SCREENSHOT_NAME_FAILED;
    }
    return SCREENSHOT_NAMES_EXHAUSTED;
}
