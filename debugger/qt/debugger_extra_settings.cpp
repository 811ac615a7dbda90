/*
 * Keeps the breakpoint list and the symbol file path in one INI file. An entry is stored as the
 * text that format_breakpoint writes and parse_breakpoint reads back, with its enabled flag beside
 * it. Loading replaces the list in breakpoints, and saving writes it whole again.
 */
#include "debugger/qt/debugger_extra_settings.h"

#include <QSettings>
#include <QString>

#include "debugger/breakpoints.h"
#include "settings/qt/extra_settings.h"

std::string load_symbol_file_setting()
{
    return extra_setting("debugger/symbol_file").toString().toStdString();
}

void load_breakpoint_settings()
{
    QSettings file(extra_settings_path(), QSettings::IniFormat);
    breakpoints_reset_state();
    const int count = file.beginReadArray("debugger_breakpoints");
    for (int i = 0; i < count; ++i) {
        file.setArrayIndex(i);
        Breakpoint entry;
        std::string error;
        if (!parse_breakpoint(file.value("entry").toString().toStdString(), entry, error)) continue;
        // An entry without the flag counts as enabled.
        entry.enabled = file.value("enabled", true).toBool();
        breakpoints.entries.push_back(entry);
    }
    file.endArray();
}

void save_debugger_extra(const std::string& symbol_file)
{
    QSettings file(extra_settings_path(), QSettings::IniFormat);
    // Removed first, so that a list now shorter leaves none of its former entries in the file.
    file.remove("debugger_breakpoints");
    file.beginWriteArray("debugger_breakpoints", static_cast<int>(breakpoints.entries.size()));
    for (size_t i = 0; i < breakpoints.entries.size(); ++i) {
        file.setArrayIndex(static_cast<int>(i));
        file.setValue("entry", QString::fromStdString(format_breakpoint(breakpoints.entries[i])));
        file.setValue("enabled", breakpoints.entries[i].enabled);
    }
    file.endArray();
    file.setValue("debugger/symbol_file", QString::fromStdString(symbol_file));
    file.sync();
}
