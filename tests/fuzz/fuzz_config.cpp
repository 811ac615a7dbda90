// The configuration file's reader: any bytes are taken or refused, never a crash;
// what it takes writes back to bytes that read again as the same contents.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "settings/config_file.h"

namespace {

bool same(const ConfigContents& a, const ConfigContents& b)
{
    const Settings &x = a.settings, &y = b.settings;
    const MachineConfiguration &m = a.machine, &n = b.machine;
    return x.language == y.language && m.ram_option == n.ram_option &&
           m.basic_option == n.basic_option && m.speed_khz == n.speed_khz &&
           m.stop_on_invalid_opcode == n.stop_on_invalid_opcode &&
           x.zoom_width_percent == y.zoom_width_percent &&
           x.zoom_height_percent == y.zoom_height_percent && x.cursor_option == y.cursor_option &&
           x.reserved_flag == y.reserved_flag && x.debug_at_address == y.debug_at_address &&
           x.debug_dump_address == y.debug_dump_address && a.write_protected == b.write_protected &&
           a.tape_path == b.tape_path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    settings_reset();
    ConfigContents contents{settings, machine_configuration, true, ""};
    if (!parse_config(data, size, contents)) return 0;
    const std::vector<uint8_t> bytes = config_bytes(contents);
    ConfigContents again{Settings{}, MachineConfiguration{}, false, "x"};
    if (!parse_config(bytes.data(), bytes.size(), again) || !same(contents, again)) std::abort();
    return 0;
}
