// Mounting a K7 image: any file is mounted (or refused), its records read (as the
// tool lists them and as the catalogue does), catalogued, then read through,
// written at both ends, wound and written back without a crash; the tape's
// length and position stay within its buffer.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "host/host_hooks.h"
#include "machine/tape.h"
#include "machine/tape_catalogue.h"
#include "machine/tape_records.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = (std::filesystem::temp_directory_path() /
                                     ("kx-fuzz-tape-" + std::to_string(::getpid()) + ".k7"))
                                        .string();
    host_hooks_reset();
    tape_reset_state();
    if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    tape_set_path(path, 1);
    tape_load(0);
    if (!tape.loaded) return 0;
    if (tape.length != static_cast<int>(size) || tape.position != 0) std::abort();
    size_t previous_end = 0;
    for (const TapeRecord& record : tape_records(tape.data.data(), size_t(tape.length))) {
        if (record.offset < previous_end || record.end <= record.offset ||
            record.end > size_t(tape.length) || record.name.size() > TAPE_NAME_MAX_BYTES)
            std::abort();
        if (record.good && (int(record.data.size()) != record.length || !record.problem.empty()))
            std::abort();
        previous_end = record.end;
    }
    for (const CatalogueLine& line : tape_catalogue(tape.data.data(), tape.length)) {
        const int start = catalogue_program_start(tape.data.data(), tape.length, line.marker);
        if (line.marker < 0 || line.marker + 1 >= tape.length || start < 0 || start > line.marker)
            std::abort();
    }
    for (int i = 0; i <= tape.length + 1; ++i)
        tape_read_byte();
    tape.write_protected = false;
    tape_write_byte(0x54);
    tape_seek(0);
    tape_write_byte(0x5A);
    tape_seek(tape.length / 2);
    if (tape.position < 0 || tape.position > tape.length || tape.length > tape.capacity)
        std::abort();
    tape_save();
    tape_unload();
    std::remove(path.c_str());
    return 0;
}
