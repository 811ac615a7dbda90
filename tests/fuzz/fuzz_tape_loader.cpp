// The firmware's tape loader fed random tapes: the first byte picks BASIC 14K's
// CLOAD or the monitor's L, the rest is the tape. Whatever the tape holds, the
// command must end back at the prompt (Escape allowed, as a user would press it;
// the Panic button is a finding here: a tape must never kill the machine), and
// after CLOAD the program's lines must chain as the interpreter expects.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "fuzz_machine.h"
#include "machine/memory.h"
#include "machine/tape.h"

namespace {

constexpr uint64_t BOUND = 20000000;

bool monitor_prompt()
{
    std::string last;
    for (int row = 0; row < 16; ++row)
        if (!fuzz_row(row).empty()) last = fuzz_row(row);
    return last == "*";
}

void check_program_chain()
{
    const int vartab = fuzz_word_at("VARTAB");
    int at = fuzz_label("TXTTAB");
    for (int lines = 0;; ++lines) {
        if (at + 2 > vartab || lines > 0x8000) fuzz_fail("CLOAD left the program past VARTAB");
        const int link = (memory.ram[at] << 8) | memory.ram[at + 1];
        if (link == 0) break;
        if (link < at + 5 || link >= vartab || memory.ram[link - 1] != 0)
            fuzz_fail("CLOAD left a broken program line chain");
        at = link;
    }
    if (at + 2 != vartab) fuzz_fail("CLOAD left VARTAB away from the program's end");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 65536) return 0;
    static const std::string path = (std::filesystem::temp_directory_path() /
                                     ("kx-fuzz-loader-" + std::to_string(::getpid()) + ".k7"))
                                        .string();
    if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data + 1, 1, size - 1, file);
        std::fclose(file);
    }
    const bool monitor = (data[0] & 1) != 0;
    fuzz_boot(monitor ? 0 : 1);
    tape_set_path(path, 1);
    tape_load(0);
    if (!tape.loaded) fuzz_fail("the tape did not mount");

    fuzz_type(monitor ? "L\r" : "CLOAD\r", BOUND);
    bool back = monitor ? monitor_prompt() : fuzz_at_prompt("PRET");
    for (int attempt = 0; attempt < 2 && !back; ++attempt) {
        fuzz_press(0x1B);
        back = fuzz_run_until_idle(BOUND) && (monitor ? monitor_prompt() : fuzz_at_prompt("PRET"));
    }
    if (!back)
        fuzz_fail(monitor ? "L never came back to the prompt" : "CLOAD never came back to PRET");
    if (!monitor) check_program_chain();
    return 0;
}
