// kestrelix-tape: K7 images for scripts. `list` prints the catalogue with each
// record's kind, `extract` writes a record out (a BASIC 14K or 8K program as its
// listing, as that BASIC's LIST prints it, in UTF-8; a memory image as raw
// bytes), `add` appends a record (tools/tape/tool_add.cpp). Names, listings and
// messages go through the machine's text conversion (machine/machine_text.h),
// and control bytes never reach the terminal raw.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "debugger/basic_listing.h"
#include "machine/machine_text.h"
#include "machine/platform.h"
#include "machine/tape.h"
#include "machine/tape_records.h"
#include "tools/tape/tape_tool.h"
#include "tools/version_option.h"

namespace {

// Carries out one command per call: the arguments are split into option values and plain words,
// and the number of plain words with the first of them picks the command. Listing and extracting
// load the whole image, parse it into records and work on those in memory, while adding is handed
// on with its values. Each command returns an int that becomes the exit status: 0,
// TAPE_TOOL_FAILED or TAPE_TOOL_USAGE. Failures and warnings go to standard error, so standard
// output can be piped as a clean result.
const char* const USAGE =
    "usage: kestrelix-tape list TAPE.k7\n"
    "       kestrelix-tape extract TAPE.k7 NAME [-o FILE]\n"
    "       kestrelix-tape add TAPE.k7 LISTING.bas [--name NAME] [--basic 14k|8k]\n"
    "       kestrelix-tape add TAPE.k7 FILE.bin --start ADDR --name NAME\n"
    "       kestrelix-tape --version\n"
    "Listings are UTF-8 (else Windows-1252) with any line ends; names have at most\n"
    "5 characters, no spaces and no control characters.\n";

std::string kind_name(int type)
{
    switch (type) {
    case TAPE_RECORD_MEMORY: return "memory image";
    case TAPE_RECORD_BASIC: return "BASIC 14K program";
    case TAPE_RECORD_BASIC_8K: return "BASIC 8K program";
    // A type without a name here is shown by its low byte in hexadecimal: 7 gives "unknown ($07)".
    default: {
        char text[32];
        std::snprintf(text, sizeof text, "unknown ($%02X)", type & 0xFF);
        return text;
    }
    }
}

// Pads to a width in characters (a UTF-8 sequence is one).
std::string padded(const std::string& text, size_t width)
{
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so "é" (C3 A9) counts as
    // one character.
    size_t characters = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;
    // A text that fills or exceeds the width still gets one space, so that two columns never run
    // together.
    return characters >= width ? text + " " : text + std::string(width - characters, ' ');
}

// The record's place on the tape in whole blocks, rounded down and padded to four digits. The
// warning about a duplicate name in tool_add.cpp uses the same formula, so the two must stay alike
// for users to match them.
std::string counter_of(const TapeRecord& record)
{
    char text[32];
    std::snprintf(text, sizeof text, "%04zu", record.offset / TAPE_BLOCK_BYTES);
    return text;
}

// Reports the failure itself, so a caller only has to return TAPE_TOOL_FAILED.
bool read_tape(const std::string& path, std::vector<uint8_t>& image)
{
    std::string error;
    if (tape_tool_read(path, TAPE_MAX_LENGTH, image, error)) return true;
    tape_tool_fail(error);
    return false;
}

int list_tape(const std::string& path)
{
    std::vector<uint8_t> image;
    if (!read_tape(path, image)) return TAPE_TOOL_FAILED;
    std::printf("%s%s%s%s%s%s\n", padded("counter", 8).c_str(), padded("name", 11).c_str(),
                padded("kind", 18).c_str(), padded("start", 7).c_str(), padded("length", 7).c_str(),
                "checksums");
    // One damaged record makes the whole command fail, but only after every record has been
    // printed. A tape without records prints the heading and returns 0.
    bool all_good = true;
    for (const TapeRecord& record : tape_records(image)) {
        char start[8] = "-";
        // Only a memory image shows its start address; other kinds keep the "-".
        if (record.type == TAPE_RECORD_MEMORY)
            std::snprintf(start, sizeof start, "$%04X", record.start);
        // Type 0 is the default of a TapeRecord, so in a damaged record it tells nothing and
        // becomes "?". A damaged record with another type still shows its kind.
        const std::string kind = record.good || record.type != 0 ? kind_name(record.type) : "?";
        std::printf("%s%s%s%s%s%s\n", padded(counter_of(record), 8).c_str(),
                    padded(machine_name_text(record.name), 11).c_str(), padded(kind, 18).c_str(),
                    padded(start, 7).c_str(), padded(std::to_string(record.length), 7).c_str(),
                    record.good ? "good" : escaped_control_bytes("BAD: " + record.problem).c_str());
        all_good = all_good && record.good;
    }
    return all_good ? 0 : TAPE_TOOL_FAILED;
}

// The program of a BASIC record, read from the record itself with its BASIC's
// keyword table: "number text" lines in UTF-8.
bool listing_of(const TapeRecord& record, std::string& listing)
{
    // The dialect numbers are those of basic_option: 0 for BASIC 8K, 1 for BASIC 14K. Any type but
    // 8K is read as 14K, so the caller must refuse other kinds first.
    const BasicDialect dialect =
        firmware_basic_dialect(record.type == TAPE_RECORD_BASIC_8K ? 0 : 1);
    const int start = record.start;
    // Lets the lister use machine addresses on the record's bytes: with start $0501, address $0503
    // reads data[2]. Addresses outside the data read as 0 instead of overrunning the vector. The
    // record is held by reference and must outlive the reader.
    const BasicReader read = [&record, start](int address) {
        const long at = static_cast<long>(address) - start;
        return at >= 0 && at < static_cast<long>(record.data.size())
                   ? record.data[static_cast<size_t>(at)]
                   : 0;
    };
    listing.clear();
    for (const ListedLine& line :
         basic_listed_lines(read, start, start + static_cast<int>(record.data.size()), dialect)) {
        listing += std::to_string(line.number);
        if (!line.codes.empty()) listing += " " + text_from_machine_codes(line.codes);
        listing += "\n";
    }
    // No listed line at all means that the record holds no program.
    return !listing.empty();
}

int extract(const std::string& tape_file, const std::string& name, const std::string& output)
{
    std::vector<uint8_t> image;
    if (!read_tape(tape_file, image)) return TAPE_TOOL_FAILED;
    // The name as typed, or as the machine's codes (lower case, é).
    const std::string codes = machine_codes_from_text(name);
    std::vector<TapeRecord> found;
    std::string names; // for the message when none matches
    for (TapeRecord& record : tape_records(image)) {
        // The name must be read before the next statement, which may move the record away.
        names += (names.empty() ? "" : ", ") + machine_name_text(record.name);
        if (record.name == name || record.name == codes) found.push_back(std::move(record));
    }
    if (found.empty())
        return tape_tool_fail("no record named " + name + " on " + tape_file +
                              (names.empty() ? " (it holds none)" : " (it holds " + names + ")"));
    const TapeRecord& record = found[0];
    if (found.size() > 1) {
        std::string counters;
        for (const TapeRecord& other : found)
            counters += (counters.empty() ? "" : ", ") + counter_of(other);
        tape_tool_warn(std::to_string(found.size()) + " records are named " + name + " (counters " +
                       counters +
                       "); the first is extracted, as CLOAD or the "
                       "monitor's L would find it from the start of the tape");
    }
    // Only the first match is judged: if it is damaged the command ends here, even when a later
    // record has the same name.
    if (!record.good)
        return tape_tool_fail("record " + name + " at counter " + counter_of(record) +
                              " is damaged: " + record.problem);
    if (record.type == TAPE_RECORD_MEMORY)
        return tape_tool_write(output, std::string(record.data.begin(), record.data.end()));
    if (record.type != TAPE_RECORD_BASIC && record.type != TAPE_RECORD_BASIC_8K)
        return tape_tool_fail("record " + name +
                              " is of an unknown kind: " + kind_name(record.type));
    std::string listing;
    if (!listing_of(record, listing)) return tape_tool_fail("record " + name + " holds no program");
    return tape_tool_write(output, listing);
}

int usage_error(const std::string& message)
{
    std::fprintf(stderr, "kestrelix-tape: %s\n%s", escaped_control_bytes(message).c_str(), USAGE);
    return TAPE_TOOL_USAGE;
}

int run(const std::vector<std::string>& args)
{
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        std::fputs(USAGE, stdout);
        return 0;
    }
    std::vector<std::string> plain;
    std::string output, name, start, basic;
    // Tells an empty --name, which is refused, from a missing one, for which add takes the
    // listing's file name.
    bool named = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "-o" || a == "--name" || a == "--start" || a == "--basic") {
            // The next word is taken as the value whatever it looks like, so "-o -" works. When an
            // option is repeated, the last value stays.
            if (i + 1 >= args.size()) return usage_error(a + " needs a value");
            (a == "-o"        ? output
             : a == "--name"  ? name
             : a == "--start" ? start
                              : basic) = args[++i];
            // The reference still names the option word, although ++i has moved on to its value.
            named = named || a == "--name";
        } else {
            // An unknown option also lands here, and the extra word makes the counts below fail:
            // "list t.k7 --foo" has three words and ends in the usage text.
            plain.push_back(a);
        }
    }
    if (!basic.empty() && basic != "8k" && basic != "14k")
        return usage_error("--basic " + basic + ": 8k or 14k");
    if (named && name.empty()) return tape_tool_fail("a record needs a name");
    if (plain.size() == 2 && plain[0] == "list") return list_tape(plain[1]);
    if (plain.size() == 3 && plain[0] == "extract") return extract(plain[1], plain[2], output);
    if (plain.size() == 3 && plain[0] == "add") {
        if (!start.empty() && !basic.empty())
            return usage_error("--basic is for a listing, --start for a memory image");
        // A start address is what marks a memory image. Without one the file is a listing, for
        // BASIC 14K unless --basic says 8k.
        return start.empty() ? tape_tool_add_basic(plain[1], plain[2], name, basic == "8k" ? 0 : 1)
                             : tape_tool_add_memory(plain[1], plain[2], start, name);
    }
    std::fputs(USAGE, stderr);
    return TAPE_TOOL_USAGE;
}

} // namespace

int main(int argc, char** argv)
{
    if (answer_version_option(argc, argv, "kestrelix-tape")) return 0;
    // Listings and memory images are the same bytes on every system.
    platform_binary_stdio();
    try {
        // The arguments are fetched inside the try, so an exception thrown there is reported too.
        return run(platform_arguments(argc, argv));
    } catch (const std::exception& failure) {
        // A filesystem call that threw (a link loop, a name the system refuses):
        // said, never an abort.
        return tape_tool_fail(failure.what());
    }
}
