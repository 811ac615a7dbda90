/*
 * Shared helpers for the tape command-line tool: they report errors, load and save whole files,
 * and check record names. The read and name helpers return false and leave a message in error for
 * the caller to report, while the write helper prints its own failure and returns an exit status.
 * File contents pass through memory whole, with a size limit on reading.
 */
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "machine/file_read.h"
#include "machine/machine_text.h"
#include "machine/platform.h"
#include "machine/tape.h"
#include "tools/tape/tape_tool.h"

// Returns the failure status so that a caller can report and leave in one return statement.
// Control bytes are escaped because messages can carry paths.
int tape_tool_fail(const std::string& message)
{
    std::fprintf(stderr, "kestrelix-tape: %s\n", escaped_control_bytes(message).c_str());
    return TAPE_TOOL_FAILED;
}

void tape_tool_warn(const std::string& message)
{
    std::fprintf(stderr, "kestrelix-tape: %s\n", escaped_control_bytes(message).c_str());
}

bool tape_tool_read(const std::string& path, size_t max_bytes, std::vector<uint8_t>& bytes,
                    std::string& error)
{
    std::string text;
    const FileReadStatus status = read_regular_file(path, max_bytes, text);
    if (status != FILE_READ_OK) {
        error = status == FILE_READ_NOT_REGULAR ? path + " is not a regular file"
                : status == FILE_READ_TOO_LARGE ? path + " is too large"
                                                : "cannot read " + path;
        return false;
    }
    // Reached only after a full read, so a failure leaves the caller's bytes as they were.
    bytes.assign(text.begin(), text.end());
    return true;
}

bool tape_tool_read_tape(const std::string& path, std::vector<uint8_t>& image, std::string& error)
{
    // Cleared first, so a path that does not exist yet succeeds with an empty image.
    image.clear();
    std::error_code reason;
    const bool there = std::filesystem::exists(platform_path(path), reason);
    // A missing file sets no error here; this catches paths that could not be examined, such as
    // one in a directory without search permission.
    if (reason) {
        error = "cannot use " + path + ": " + reason.message();
        return false;
    }
    // A link to nothing is a new tape too: the write makes the file it names.
    if (!there) return true;
    return tape_tool_read(path, TAPE_MAX_LENGTH, image, error);
}

int tape_tool_write(const std::string& path, const std::string& bytes)
{
    if (path.empty() || path == "-") {
        // The flush matters because buffered output may fail only when it is pushed out, for
        // example on a full disk.
        if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() ||
            std::fflush(stdout) != 0)
            return tape_tool_fail(std::string("cannot write the standard output: ") +
                                  std::strerror(errno));
        return 0;
    }
    const std::error_code failed = platform_replace_file(path, [&bytes](std::FILE* file) {
        return bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    });
    return failed ? tape_tool_fail("cannot write " + path + ": " + failed.message()) : 0;
}

bool tape_tool_record_name(const std::string& given, bool basic, std::string& codes,
                           std::string& error)
{
    const std::string shown = "the name \"" + escaped_control_bytes(given) + "\"";
    for (const char c : given) {
        // Without the cast, a UTF-8 byte such as 0xC3 would be -61 where char is signed, and would
        // be refused as a control character.
        const int byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            error = shown + " holds a control character: a record's name cannot";
            return false;
        }
    }
    size_t dropped = 0;
    codes = machine_codes_from_text(given, dropped);
    if (given.empty()) {
        error = "a record needs a name";
        return false;
    }
    if (dropped > 0) {
        error = shown + " holds characters the machine cannot show";
        return false;
    }
    // The length is counted in machine codes, not in the bytes of the given text.
    if (codes.size() > TAPE_TOOL_NAME_MAX) {
        error = shown + " has " + std::to_string(codes.size()) + " characters: a record's name " +
                "holds at most " + std::to_string(TAPE_TOOL_NAME_MAX) +
                " (the firmware reads no more)";
        return false;
    }
    if (codes.find(' ') != std::string::npos) {
        error = shown + " holds a space: the firmware leaves spaces out of names";
        return false;
    }
    if (basic && codes.find('"') != std::string::npos) {
        error = shown + " holds a quote, which CSAVE cannot take";
        return false;
    }
    return true;
}
