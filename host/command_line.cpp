#include "host/command_line.h"

#include <filesystem>

namespace {

std::string lower_extension(const std::string& path)
{
    std::string extension = std::filesystem::path(path).extension().string();
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return extension;
}

void add_file(CommandLine& line, const std::string& argument)
{
    const HostFileKind kind = host_file_kind(argument);
    if (kind == HOST_FILE_OTHER) {
        line.problems.push_back({MESSAGE_COMMAND_LINE_UNKNOWN_KIND, argument});
        return;
    }
    std::error_code error;
    if (std::filesystem::is_directory(argument, error)) {
        line.problems.push_back({MESSAGE_COMMAND_LINE_FOLDER, argument});
        return;
    }
    if (!std::filesystem::is_regular_file(argument, error)) {
        line.problems.push_back({MESSAGE_COMMAND_LINE_MISSING_FILE, argument});
        return;
    }
    std::string& slot = kind == HOST_FILE_TAPE ? line.tape : line.text;
    if (!slot.empty()) {
        line.problems.push_back({MESSAGE_COMMAND_LINE_TOO_MANY, argument});
        return;
    }
    // Absolute, so that the tape's folder is the file's and not the program's.
    const std::filesystem::path absolute = std::filesystem::absolute(argument, error);
    slot = error ? argument : absolute.lexically_normal().string();
}

} // namespace

HostFileKind host_file_kind(const std::string& path)
{
    const std::string extension = lower_extension(path);
    if (extension == ".k7") return HOST_FILE_TAPE;
    if (extension == ".bas" || extension == ".txt") return HOST_FILE_TEXT;
    return HOST_FILE_OTHER;
}

CommandLine parse_command_line(const std::vector<std::string>& arguments)
{
    CommandLine line;
    bool options = true;
    for (const std::string& argument : arguments) {
        if (options && argument == "--") {
            options = false;
        } else if (options && (argument == "--help" || argument == "-h")) {
            line.help = true;
        } else if (options && argument.size() > 1 && argument[0] == '-') {
            line.problems.push_back({MESSAGE_COMMAND_LINE_UNKNOWN_OPTION, argument});
        } else {
            add_file(line, argument);
        }
    }
    return line;
}
