#include "machine/printer.h"

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

#include "machine/platform.h"

#include "host/host_hooks.h"
#include "host/message_table.h"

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

namespace {

// The bytes of the line are lost: the file is let go (the next byte tries again)
// and the host hears of it once, when a fault begins.
void printer_fail(int fault)
{
    if (printer_file.file) std::fclose(printer_file.file);
    printer_file.file = nullptr;
    const bool begins = printer_file.fault == 0;
    printer_file.fault = fault != 0 ? fault : EIO;
    if (begins) printer_failed();
}

int error_number()
{
    return errno != 0 ? errno : EIO;
}

} // namespace

void printer_open()
{
    // Never blocks: a FIFO in the file's place would wait for a reader and
    // freeze the machine; it and anything else but a regular file is refused.
    PlatformOpenStatus status;
    errno = 0;
    printer_file.file = platform_open_regular_for_append(printer_path(), status);
    if (printer_file.file) return;
    printer_fail(status == PLATFORM_OPEN_NOT_REGULAR ? PRINTER_NOT_REGULAR : error_number());
}

void printer_write(int v)
{
    v &= 0xFF;
    if (v == 0) return;
    if (!printer_file.file) printer_open();
    if (!printer_file.file) return;
    errno = 0;
    if (std::fputc(printer_convert(v), printer_file.file) == EOF) {
        printer_fail(error_number());
        return;
    }
    printer.line_open = true;
    // A line ends at CR, or at the LF that follows a CR, so the file is never left open over it.
    const bool line_end = v == 0x0D || (v == 0x0A && printer.after_cr);
    printer.after_cr = v == 0x0D;
    if (line_end) {
        printer.line_open = false;
        printer_close_file();
    }
}

void printer_close_file()
{
    if (!printer_file.file) return;
    // A full disk shows here: the line's bytes waited in the buffer until now.
    errno = 0;
    const int closed = std::fclose(printer_file.file);
    printer_file.file = nullptr;
    if (closed != 0)
        printer_fail(error_number());
    else
        printer_file.fault = 0;
}

void printer_reset_state()
{
    printer_close_file();
    printer_file.fault = 0;
    printer = PrinterPort{};
}

void printer_flush()
{
    errno = 0;
    if (printer_file.file && std::fflush(printer_file.file) != 0) printer_fail(error_number());
}

std::string printer_fault_reason()
{
    if (printer_file.fault == 0) return {};
    if (printer_file.fault == PRINTER_NOT_REGULAR)
        return message_text(MESSAGE_NOT_REGULAR_FILE);
    return std::generic_category().message(printer_file.fault);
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
