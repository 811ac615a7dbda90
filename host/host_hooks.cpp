/*
 * Supplies the headless set of host functions and installs it before main runs, so the inline
 * wrappers have something to call until a front end puts in its own. Pausing is the one default
 * that keeps state; the others do nothing or answer that no file was chosen.
 */
#include "host/host_hooks.h"

#include "machine/platform.h"

#include <filesystem>

namespace {
// Lets is_paused answer what set_paused last stored, even with no window.
int headless_paused = 0;

void nothing() {}
void nothing_int(int) {}
void headless_set_paused(int paused)
{
    headless_paused = paused;
}
int headless_is_paused()
{
    return headless_paused;
}
void nothing_failed(const std::string&, const std::string&) {}
void nothing_path(const std::string&) {}
int headless_choose_file(int, std::string&)
{
    // -1 is the answer for a cancelled choice; the path is left untouched.
    return -1;
}

std::string current_directory()
{
    std::error_code error;
    std::string dir = platform_path_text(std::filesystem::current_path(error));
    // The empty test must come before back(), which needs at least one character. "./" still names
    // the current directory and ends in a separator.
    if (error || dir.empty()) return "./";
    // Both slashes are accepted as an ending, so a root such as "/" isn't given a second one.
    if (dir.back() != '/' && dir.back() != '\\') dir += std::filesystem::path::preferred_separator;
    return dir;
}
} // namespace

HostHooks host_hooks;
std::string program_dir;

void host_hooks_reset()
{
    headless_paused = 0;
    // The values are matched to the fields of HostHooks by position. Two neighbours of the same
    // type can be swapped without a compile error, and a field added at the end without a default
    // here would be a null pointer.
    host_hooks = HostHooks{nothing,
                           nothing,
                           nothing_int,
                           headless_set_paused,
                           headless_is_paused,
                           headless_choose_file,
                           nothing,
                           nothing,
                           nothing,
                           nothing_failed,
                           nothing_path,
                           nothing_int,
                           nothing,
                           nothing_path};
    program_dir = current_directory();
}

namespace {
// Its constructor runs the reset at start-up. It must stay below host_hooks and program_dir,
// because objects of one source file are initialised from top to bottom and program_dir has to
// exist before it is assigned.
struct HostHooksDefaults {
    HostHooksDefaults() { host_hooks_reset(); }
} host_hooks_defaults;
} // namespace
