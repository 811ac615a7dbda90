#include "settings/file_replace.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "machine/platform.h"

namespace {

// Writes, flushes and closes; 0 or the error number of the first failing step.
int write_and_close(std::FILE* file, const std::function<bool(std::FILE*)>& write)
{
    errno = 0;
    int error = 0;
    if (!write(file)) error = errno != 0 ? errno : EIO;
    // The bytes must be on the disk before the rename puts them in the old file's
    // place, or a crash right after it could still leave a short file.
    if (error == 0 && !platform_flush_to_disk(file)) error = errno != 0 ? errno : EIO;
    if (std::fclose(file) != 0 && error == 0) error = errno != 0 ? errno : EIO;
    return error;
}

std::string replace_target(const std::string& path)
{
    std::error_code error;
    if (std::filesystem::is_symlink(platform_path(path), error)) {
        const std::filesystem::path resolved =
            std::filesystem::weakly_canonical(platform_path(path), error);
        if (!error) return platform_path_text(resolved);
    }
    return path;
}

int write_in_place(const std::string& path, const std::function<bool(std::FILE*)>& write)
{
    std::FILE* file = platform_fopen(path, "wb");
    if (!file) return errno != 0 ? errno : EIO;
    const int error = write_and_close(file, write);
    if (error != 0) platform_remove(path);
    return error;
}

} // namespace

int replace_file(const std::string& path, const std::function<bool(std::FILE*)>& write)
{
    const std::string target = replace_target(path);
    const std::string temporary = target + ".kxtmp";
    std::FILE* file = platform_fopen(temporary, "wb");
    if (!file) return write_in_place(target, write);
    if (const int error = write_and_close(file, write); error != 0) {
        platform_remove(temporary);
        return error;
    }
    std::error_code error;
    const auto permissions = std::filesystem::status(platform_path(target), error).permissions();
    if (!error) std::filesystem::permissions(platform_path(temporary), permissions, error);
    if (!platform_replace_file(temporary, target)) return 0;
    platform_remove(temporary);
    return write_in_place(target, write);
}
