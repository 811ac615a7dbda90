// The debugger's binary loader: any file at any address loads into memory (with
// the wrap past $FFFF) or is refused, never a crash.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "debugger/binary_loader.h"
#include "host/host_hooks.h"
#include "machine/machine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2) return 0;
    static const std::string path = (std::filesystem::temp_directory_path() /
                                     ("kx-fuzz-binary-" + std::to_string(::getpid()) + ".bin"))
                                        .string();
    if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data + 2, 1, size - 2, file);
        std::fclose(file);
    }
    host_hooks_reset();
    machine_reset_state();
    configure_machine();
    const int address = (data[0] << 8) | data[1];
    const LoadOutcome outcome = load_binary_file(path, address);
    if (outcome.status == LOAD_DONE && outcome.bytes != static_cast<int>(size - 2)) std::abort();
    if (outcome.bytes < 0 || outcome.bytes > LOAD_MAX_BYTES) std::abort();
    return 0;
}
