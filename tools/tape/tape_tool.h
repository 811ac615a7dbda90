// kestrelix-tape's shared pieces: messages, reading and writing files, the
// checks of a record's name, and the two ways of adding a record.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum : int {
    TAPE_TOOL_FAILED = 1,
    TAPE_TOOL_USAGE = 2,
    // The firmware reads a name of at most 5 characters: a longer one makes no record
    // that CLOAD or the monitor's L can ask for.
    TAPE_TOOL_NAME_MAX = 5,
};

// "kestrelix-tape: message" on standard error, control bytes escaped; answers
// TAPE_TOOL_FAILED.
int tape_tool_fail(const std::string& message);
// The same as a warning, the command goes on.
void tape_tool_warn(const std::string& message);

// A regular file of at most max_bytes; false with the reason.
bool tape_tool_read(const std::string& path, size_t max_bytes, std::vector<uint8_t>& bytes,
                    std::string& error);
// The tape image at path, or an empty one when no file is there yet (nothing is
// created); false with the reason when it cannot be read.
bool tape_tool_read_tape(const std::string& path, std::vector<uint8_t>& image, std::string& error);
// bytes to the file (through the replace path: an old file stays whole when the
// write fails) or to standard output for "" and "-". 0, or TAPE_TOOL_FAILED said.
int tape_tool_write(const std::string& path, const std::string& bytes);

// A name given for a new record, as the machine's codes: refused (false, with
// the reason) when it is empty, longer than TAPE_TOOL_NAME_MAX characters, holds
// a control character, a space (the firmware leaves spaces out of names), a
// character the machine cannot show, or, for a BASIC program, a quote.
bool tape_tool_record_name(const std::string& given, bool basic, std::string& codes,
                           std::string& error);

// add: a listing typed into a headless BASIC (basic_option 1 BASIC 14K, 0 BASIC
// 8K) and saved with CSAVE; a binary as a memory image. The tape file is written
// only once the record is ready.
int tape_tool_add_basic(const std::string& tape_file, const std::string& listing_path,
                        const std::string& name, int basic_option);
int tape_tool_add_memory(const std::string& tape_file, const std::string& binary,
                         const std::string& start_text, const std::string& name);
