#include "machine/printer.h"

#include <string>

#include "host/host_hooks.h"

PrinterPort printer;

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
    printer.file = std::fopen(path.c_str(), "ab");
}

void printer_write(int v)
{
    v &= 0xFF;
    if (v == 0) return;
    if (!printer.file) printer_open();
    if (!printer.file) return;
    std::fputc(printer_convert(v), printer.file);
    // Every line reaches the file as it ends, so nothing printed is lost if the
    // program is stopped the hard way.
    if (v == 0x0D) {
        std::fclose(printer.file);
        printer.file = nullptr;
    } else if (v == 0x0A) {
        std::fflush(printer.file);
    }
}

void printer_reset_state()
{
    if (printer.file) std::fclose(printer.file);
    printer.file = nullptr;
}
