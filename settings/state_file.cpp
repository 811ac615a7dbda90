/*
 * Moves save states between memory and disk and words the outcome for the user. Writing takes a
 * full image from state_save and replaces the file with it; reading fetches the bytes under a size
 * limit and passes them to state_load, whose StateLoadResult then goes to the text functions.
 * Those pick a message row and let fill_message put in the path, record name or version numbers.
 */
#include "settings/state_file.h"

#include <cerrno>
#include <cstdio>
#include <vector>

#include "host/host_hooks.h"
#include "host/message_table.h"
#include "machine/file_read.h"
#include "machine/machine_text.h"
#include "machine/platform.h"
#include "machine/tape.h"

int write_state_file(const std::string& path)
{
    const std::vector<uint8_t> image = state_save();
    const std::error_code error = platform_replace_file(path, [&image](std::FILE* file) {
        return std::fwrite(image.data(), 1, image.size(), file) == image.size();
    });
    if (!error) return 0;
    return error.category() == std::generic_category() ? error.value() : EIO;
}

StateLoadResult read_state_file(const std::string& path)
{
    std::string bytes;
    // Anything but FILE_READ_OK returns before state_load, so the running machine is not touched.
    if (read_regular_file(path, STATE_MAX_FILE_BYTES, bytes) != FILE_READ_OK) {
        StateLoadResult result;
        result.status = STATE_CANNOT_READ;
        return result;
    }
    return state_load(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

std::string state_slot_path(int slot)
{
    return program_dir + "kestrelix-slot-" + std::to_string(slot) + STATE_FILE_EXTENSION;
}

// Each fill replaces the next %s or %d, whichever of the two it is, and the search goes on behind
// the inserted text: "%s: %d" with "a%s" and "7" gives "a%s: 7", since the % inside a fill is not
// looked at again.
std::string fill_message(int row, const std::string& first, const std::string& second)
{
    std::string text = message_text(row);
    size_t from = 0;
    for (const std::string* fill : {&first, &second}) {
        size_t at = from;
        while (at < text.size()) {
            at = text.find('%', at);
            if (at == std::string::npos || at + 1 >= text.size()) {
                at = std::string::npos;
                break;
            }
            if (text[at + 1] == 's' || text[at + 1] == 'd') break;
            // Another character after the % leaves it as text; stepping by one only means "%%s"
            // becomes "%" and the fill.
            at += 1;
        }
        if (at == std::string::npos) break;
        text.replace(at, 2, *fill);
        from = at + fill->size();
    }
    return text;
}

std::string state_refusal_text(const StateLoadResult& result, const std::string& path)
{
    // A record's name comes from the file: its control bytes are shown escaped.
    const std::string record = escaped_control_bytes(result.record);
    switch (result.status) {
    case STATE_LOADED: return {};
    case STATE_CANNOT_READ: return fill_message(MESSAGE_STATE_CANNOT_READ, path);
    case STATE_NOT_A_STATE: return fill_message(MESSAGE_STATE_NOT_A_STATE, path);
    case STATE_NEWER_FORMAT:
        return fill_message(MESSAGE_STATE_NEWER_FORMAT, std::to_string(result.format_version),
                            std::to_string(STATE_FORMAT_VERSION));
    case STATE_MISSING_RECORD: return fill_message(MESSAGE_STATE_MISSING_RECORD, record);
    case STATE_RECORD_TOO_NEW: return fill_message(MESSAGE_STATE_RECORD_TOO_NEW, record);
    case STATE_DAMAGED:
    default: return fill_message(MESSAGE_STATE_DAMAGED, record.empty() ? "?" : record);
    }
}

std::string state_tape_text(const StateLoadResult& result)
{
    if (result.tape == STATE_TAPE_CHANGED)
        return fill_message(MESSAGE_STATE_TAPE_CHANGED, result.tape_path);
    if (result.tape == STATE_TAPE_MISSING)
        return fill_message(MESSAGE_STATE_TAPE_MISSING, result.tape_path);
    if (result.tape == STATE_TAPE_REFUSED)
        return fill_message(MESSAGE_STATE_TAPE_REFUSED, result.tape_path);
    return {};
}

int state_tape_note_row(const StateLoadResult& result)
{
    // A changed tape gives this note as well as the text of state_tape_text. Row 0 stands for no
    // note, so the message's own row must not be 0.
    return result.tape == STATE_TAPE_SAME || result.tape == STATE_TAPE_CHANGED
               ? MESSAGE_STATE_TAPE_PROTECTED
               : 0;
}

std::string state_tape_note(const StateLoadResult& result)
{
    const int row = state_tape_note_row(result);
    // The name comes from the mounted tape, not from result, so the call belongs after the load
    // and before another tape is mounted.
    return row == 0 ? std::string() : fill_message(row, tape.file_name);
}
