/*
 * Turns a command line into one assembler run and the files it leaves behind. The arguments are
 * parsed completely before anything is assembled, so a usage mistake returns 1 without touching a
 * file. The source is then assembled in-process, its addresses are checked against the range, and
 * the image, listing and symbol texts are built in memory before the first write. Errors from the
 * source, the range check and the writes collect in the one result, which decides between printing
 * them with status 1 and a silent 0.
 */
#include "tools/asm/command.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "machine/platform.h"
#include "tools/asm/assembler.h"

namespace {

int usage(const std::string& problem)
{
    std::fprintf(stderr, "kestrelix-asm: %s\n", problem.c_str());
    std::fprintf(stderr, "usage: kestrelix-asm [-D NAME=VALUE]... -o OUT.bin [--range START-END]\n"
                         "                     [--listing FILE] [--symbols FILE] SOURCE.asm\n");
    return 1;
}

// Accepts $C000, 0xC000 or plain C000, all as hexadecimal. At most four digits may remain after
// the prefix, which caps the value at $FFFF; 00C000 is refused. On failure *value keeps what it
// had.
bool parse_hex(const std::string& text, int* value)
{
    std::string digits = !text.empty() && text[0] == '$' ? text.substr(1) : text;
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
        digits = digits.substr(2);
    if (digits.empty() || digits.size() > 4) return false;
    char* end = nullptr;
    long v = std::strtol(digits.c_str(), &end, 16);
    if (*end != '\0') return false;
    *value = static_cast<int>(v);
    return true;
}

// Writes through a temporary file renamed into place, so a reader never sees a
// half-written file and a failed write (a full disk, a folder the user may not
// write) leaves the old one as it was. The error, empty when it worked.
std::error_code write_file(const std::string& path, const void* data, size_t size)
{
    return platform_replace_file(path, [data, size](std::FILE* file) {
        // An empty image may have a null data pointer, so size 0 counts as success without calling
        // fwrite.
        return size == 0 || std::fwrite(data, 1, size, file) == size;
    });
}

} // namespace

int asm_command(int argc, const char* const* argv)
{
    AsmDefines defines;
    std::string output, listing, symbols, source;
    bool has_range = false;
    int range_start = 0, range_end = 0;

    for (int i = 1; i < argc; i++) {
        std::string arg = argv[i];
        // Takes the value from the next argument or from the rest of this one: "-o a.bin",
        // "-oa.bin" and "-o=a.bin" all give a.bin. The separate form advances i, so the loop
        // doesn't read the value again as an argument.
        auto value_of = [&](const std::string& option, std::string* value) {
            if (arg == option) {
                if (i + 1 >= argc) return false;
                *value = argv[++i];
                return true;
            }
            *value = arg.substr(option.size() + (arg[option.size()] == '=' ? 1 : 0));
            return true;
        };
        auto starts = [&](const std::string& option) { return arg.rfind(option, 0) == 0; };
        std::string value;
        if (starts("-D")) {
            if (!value_of("-D", &value) || value.empty()) return usage("-D needs NAME[=VALUE]");
            // Only the first '=' splits, so A=B=1 defines A as the expression "B=1".
            size_t equal = value.find('=');
            if (equal == std::string::npos)
                defines.push_back({value, "1"});
            else
                defines.push_back({value.substr(0, equal), value.substr(equal + 1)});
        } else if (starts("--range")) {
            if (!value_of("--range", &value)) return usage("--range needs START-END");
            size_t dash = value.find('-');
            if (dash == std::string::npos || !parse_hex(value.substr(0, dash), &range_start) ||
                !parse_hex(value.substr(dash + 1), &range_end) || range_start > range_end)
                return usage("bad range " + value + " (expected hexadecimal START-END)");
            has_range = true;
        } else if (starts("--listing")) {
            if (!value_of("--listing", &listing)) return usage("--listing needs a file");
        } else if (starts("--symbols")) {
            if (!value_of("--symbols", &symbols)) return usage("--symbols needs a file");
        } else if (starts("-o")) {
            // The named options must be tested before the catch-all for a leading dash below,
            // which would reject them as unknown.
            if (!value_of("-o", &output) || output.empty()) return usage("-o needs a file");
        } else if (starts("-") && arg != "-") {
            return usage("unknown option " + arg);
        } else {
            if (!source.empty()) return usage("only one source file");
            source = arg;
        }
    }
    if (source.empty()) return usage("no source file");
    if (output.empty()) return usage("no output file (-o)");

    AsmResult result = assemble_file(source, defines);
    if (result.ok()) {
        // Without --range the image spans exactly what was assembled. If nothing was, 0 to -1 is
        // an empty range, not the single byte that 0 to 0 would mean.
        if (!has_range) {
            range_start = result.lowest < 0 ? 0 : result.lowest;
            range_end = result.lowest < 0 ? -1 : result.highest;
        }
        check_range(result, range_start, range_end);
    }

    bool written = false;
    bool write_failed = false;
    // Tested again because check_range may have added errors to a result that was fine before.
    if (result.ok()) {
        const std::vector<unsigned char> image = image_of(result, range_start, range_end);
        const std::string listing_text = format_listing(result);
        const std::string symbol_text = format_symbols(result);
        const struct {
            // These members own nothing: the image and both texts must stay alive in this block
            // until the loop ends.
            const std::string& path;
            const void* data;
            size_t size;
        } outputs[] = {
            {output, image.data(), image.size()},
            {listing, listing_text.data(), listing_text.size()},
            {symbols, symbol_text.data(), symbol_text.size()},
        };
        // The first that fails ends it: the files not yet written keep their
        // old contents, so nothing is lost, and the reason is told.
        written = true;
        for (const auto& out : outputs) {
            // The listing and symbol paths are empty unless their options gave one.
            if (out.path.empty()) continue;
            if (const std::error_code error = write_file(out.path, out.data, out.size)) {
                result.errors.push_back({out.path, 0, "cannot write: " + error.message()});
                written = false;
                write_failed = true;
                break;
            }
        }
    }
    if (!written) {
        // A stale file from an earlier run must not pass for this one's output
        // when the source failed; when the disk did, the old files stay whole.
        if (!write_failed)
            for (const std::string& path : {output, listing, symbols})
                if (!path.empty()) std::remove(path.c_str());
        for (const AsmError& error : result.errors)
            std::fprintf(stderr, "%s\n", format_error(error).c_str());
        return 1;
    }
    return 0;
}
