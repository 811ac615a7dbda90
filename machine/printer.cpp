#include "machine/printer.h"

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

#include "machine/platform.h"

#include "host/host_hooks.h"

PrinterPort printer;
PrinterFile printer_file;

int printer_convert(int v)
{
    v &= 0xFF;
    if (v < 0x40) return v;
    if (v < 0x80) return (v & 0x1F) + 0x40;
    if (v < 0xC0) return (v & 0x1F) + 0x80;
    return (v & 0x1F) + 0x60;
}

std::string printer_path()
{
    return program_dir + PRINTER_FILE_NAME;
}

void printer_open()
{
    printer_file.file = platform_fopen(printer_path(), "ab");
}

void printer_write(int v)
{
    v &= 0xFF;
    if (v == 0) return;
    if (!printer_file.file) printer_open();
    if (!printer_file.file) return;
    std::fputc(printer_convert(v), printer_file.file);
    printer.line_open = true;
    // A line ends at CR, or at the LF that follows a CR, so the file is never left open over it.
    const bool line_end = v == 0x0D || (v == 0x0A && printer.after_cr);
    printer.after_cr = v == 0x0D;
    if (line_end) {
        std::fclose(printer_file.file);
        printer_file.file = nullptr;
        printer.line_open = false;
    }
}

void printer_reset_state()
{
    if (printer_file.file) std::fclose(printer_file.file);
    printer_file.file = nullptr;
    printer = PrinterPort{};
}

void printer_flush()
{
    if (printer_file.file) std::fflush(printer_file.file);
}

int printer_clear(std::string& reason)
{
    namespace fs = std::filesystem;
    // Written out and closed before the truncation: nothing buffered can land
    // after it, and no handle keeps an offset into the old contents.
    if (printer_file.file) {
        std::fclose(printer_file.file);
        printer_file.file = nullptr;
    }
    const fs::path path = platform_path(printer_path());
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (error && status.type() != fs::file_type::not_found) {
        reason = error.message();
        return -1;
    }
    if (!fs::exists(status)) {
        const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
        if (fs::is_directory(folder, error)) return 0;
        reason = std::generic_category().message(ENOENT);
        return -1;
    }
    if (!fs::is_regular_file(status)) {
        reason = std::generic_category().message(fs::is_directory(status) ? EISDIR : EINVAL);
        return -1;
    }
    fs::resize_file(path, 0, error);
    if (error) {
        reason = error.message();
        return -1;
    }
    return 0;
}
