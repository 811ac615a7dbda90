/*
 * Keeps the breakpoint list and the symbol file's path in the extra settings. Breakpoints are
 * written as format_breakpoint's text with an enabled flag and read back through parse_breakpoint,
 * so those two must agree on the text. Loading replaces the shared breakpoints list and saving
 * writes that list whole, so a save before the load would store whatever it held then.
 */
#include "debugger/qt/debugger_extra_settings.h"

#include <QSettings>
#include <QString>
#include <algorithm>
#include <memory>

#include "debugger/breakpoints.h"
#include "settings/qt/extra_settings.h"

std::string load_symbol_file_setting()
{
    return extra_setting("debugger/symbol_file").toString().toStdString();
}

void load_breakpoint_settings()
{
    breakpoints_reset_state();
    const std::unique_ptr<QSettings> file = open_extra_settings();
    // Without the settings file the list stays empty, as it was just reset.
    if (!file) return;
    // The array's size is only a number in the file: the entries really there
    // bound it (a size of two thousand million once froze the debugger's start).
    file->beginGroup("debugger_breakpoints");
    const qsizetype present = file->childGroups().size();
    file->endGroup();
    const int count = static_cast<int>(
        std::min<qsizetype>(file->beginReadArray("debugger_breakpoints"), present));
    for (int i = 0; i < count; ++i) {
        file->setArrayIndex(i);
        Breakpoint entry;
        std::string error;
        if (!parse_breakpoint(file->value("entry").toString().toStdString(), entry, error))
            continue;
        // An entry without the flag counts as enabled.
        entry.enabled = file->value("enabled", true).toBool();
        breakpoints.entries.push_back(entry);
    }
    file->endArray();
}

void save_debugger_extra(const std::string& symbol_file)
{
    const std::unique_ptr<QSettings> file = open_extra_settings();
    if (!file) return;
    // The old array goes first: writing two entries over five would otherwise leave groups 3 to 5
    // behind.
    file->remove("debugger_breakpoints");
    file->beginWriteArray("debugger_breakpoints", static_cast<int>(breakpoints.entries.size()));
    for (size_t i = 0; i < breakpoints.entries.size(); ++i) {
        file->setArrayIndex(static_cast<int>(i));
        file->setValue("entry", QString::fromStdString(format_breakpoint(breakpoints.entries[i])));
        file->setValue("enabled", breakpoints.entries[i].enabled);
    }
    file->endArray();
    file->setValue("debugger/symbol_file", QString::fromStdString(symbol_file));
    file->sync();
}
