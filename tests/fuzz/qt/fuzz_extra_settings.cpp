// The extra settings file as the program reads it: any bytes in
// kestrelix-extra.ini (the breakpoints with their count, the recent tapes, the
// keyboard mode, the windows' places, the watches and the other choices) are read without a crash or a hang, the
// breakpoints written back read back the same, and a count in the file never
// makes more entries than the file holds.
#include <QCoreApplication>
#include <QPoint>
#include <QRect>
#include <QSettings>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "debugger/breakpoints.h"
#include "debugger/qt/debugger_extra_settings.h"
#include "debugger/watch.h"
#include "host/host_hooks.h"
#include "settings/qt/extra_settings.h"
#include "tests/fuzz/fuzz_machine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A folder of its own under the scratch folder the fuzzer runs in, each time:
    // QSettings keeps what it read of a file while its time and size stay.
    static unsigned long run = 0;
    host_hooks_reset();
    program_dir += "run" + std::to_string(run++) + "/";
    std::filesystem::create_directories(program_dir);
    const std::string path = extra_settings_path().toStdString();
    if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    load_breakpoint_settings();
    if (breakpoints.entries.size() > size) fuzz_fail("more breakpoints than bytes in the file");
    extra_setting("tapes/recent").toStringList();
    extra_setting("keyboard/mode", 0).toInt();
    extra_setting("display/stretch", false).toBool();
    extra_setting("debugger/symbol_file").toString();
    // The windows' places and the debugger's watches, as their windows read them.
    extra_setting("tape_window/position").toPoint();
    const QVariant geometry = extra_setting("debugger/geometry");
    if (geometry.canConvert<QRect>()) geometry.toRect().isValid();
    extra_setting("debugger/record_history", true).toBool();
    for (const QString& text : extra_setting("debugger/watches").toStringList()) {
        WatchExpression watch;
        std::string error;
        parse_watch(text.toStdString(), watch, error);
    }

    std::vector<std::string> texts;
    for (const Breakpoint& entry : breakpoints.entries)
        texts.push_back(format_breakpoint(entry));
    save_debugger_extra("symbols.txt");
    load_breakpoint_settings();
    std::vector<std::string> again;
    for (const Breakpoint& entry : breakpoints.entries)
        again.push_back(format_breakpoint(entry));
    if (again != texts) fuzz_fail("the breakpoints written back read back otherwise");
    std::error_code ignored;
    std::filesystem::remove_all(program_dir, ignored);
    return 0;
}
