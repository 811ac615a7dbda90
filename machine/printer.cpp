#include "machine/printer.h"

#include "machine/platform.h"

#include <string>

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

void printer_open()
{
    const std::string path = program_dir + PRINTER_FILE_NAME;
    printer_file.file = platform_fopen(path, "ab");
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
