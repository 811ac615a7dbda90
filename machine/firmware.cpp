#include "machine/firmware.h"

#include <cstdio>
#include <cstring>

#include "host/host_hooks.h"
#include "machine/file_read.h"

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
    // The images only change once the whole file has been read and found the
    // right size; a FIFO or a device is refused without waiting on it.
    std::string bytes;
    if (read_regular_file(path, FIRMWARE_FILE_SIZE, bytes) != FILE_READ_OK ||
        bytes.size() != static_cast<size_t>(FIRMWARE_FILE_SIZE))
        return -1;
    std::memcpy(firmware, bytes.data(), FIRMWARE_SIZE);
    return 0;
}

void firmware_load_from_program_dir()
{
    firmware_load_file(program_dir + FIRMWARE_FILE_NAME);
}
