#include "machine/firmware.h"

#include <cstdio>
#include <cstring>

#include "host/host_hooks.h"

uint8_t firmware[FIRMWARE_SIZE];

namespace {
// FIRMWARE_BUILTIN is constant-initialised, so copying it here is safe even
// though it lives in another translation unit.
struct FirmwareStartup {
    FirmwareStartup() { firmware_reset(); }
} firmware_startup;

constexpr const char* FIRMWARE_FILE_NAME = "kestrelix-firmware.bin";
} // namespace

void firmware_reset()
{
    std::memcpy(firmware, FIRMWARE_BUILTIN, FIRMWARE_SIZE);
}

int firmware_load_file(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return -1;
    // One byte more than needed tells a longer file from an exact one; the images
    // only change once the whole file has been read and found the right size.
    static uint8_t buffer[FIRMWARE_FILE_SIZE + 1];
    const size_t got = std::fread(buffer, 1, sizeof buffer, file);
    std::fclose(file);
    if (got != static_cast<size_t>(FIRMWARE_FILE_SIZE)) return -1;
    std::memcpy(firmware, buffer, FIRMWARE_SIZE);
    return 0;
}

void firmware_load_from_program_dir()
{
    firmware_load_file(program_dir + FIRMWARE_FILE_NAME);
}
