// The machine's firmware images, laid out as one contiguous array:
// character generator, BASIC 8K, an unused gap, the monitor, BASIC 14K.
#pragma once

#include <cstdint>
#include <string>

enum : int {
    FIRMWARE_CHARGEN_OFFSET = 0,
    FIRMWARE_CHARGEN_SIZE = 1024,
    FIRMWARE_BASIC8K_OFFSET = 1024,
    FIRMWARE_BASIC8K_SIZE = 8192,
    FIRMWARE_MONITOR_OFFSET = 1024 + 8192 + 6144,
    FIRMWARE_MONITOR_SIZE = 2048,
    FIRMWARE_BASIC14K_OFFSET = FIRMWARE_MONITOR_OFFSET + 2048,
    FIRMWARE_BASIC14K_SIZE = 14336,
    FIRMWARE_SIZE = 31744,
    FIRMWARE_FILE_SIZE = FIRMWARE_SIZE,
};

// Generated at build time from machine/firmware/ (or all zero in a stub build).
extern const uint8_t FIRMWARE_BUILTIN[FIRMWARE_SIZE];

// The images in use: the built-in ones unless a replacement was loaded.
extern uint8_t firmware[FIRMWARE_SIZE];

// 16 KiB views: the 8K block starts at BASIC 8K, the 14K block at the monitor.
inline const uint8_t* firmware_block_8k()
{
    return firmware + FIRMWARE_BASIC8K_OFFSET;
}
inline const uint8_t* firmware_block_14k()
{
    return firmware + FIRMWARE_MONITOR_OFFSET;
}
inline const uint8_t* firmware_chargen()
{
    return firmware + FIRMWARE_CHARGEN_OFFSET;
}

// Back to the built-in images.
void firmware_reset();

// Replaces the images with a file of exactly FIRMWARE_FILE_SIZE bytes; returns 0
// on success, -1 (images unchanged) for a missing file or any other size.
int firmware_load_file(const std::string& path);

// The replacement "kestrelix-firmware.bin" in the program directory, if any.
void firmware_load_from_program_dir();
