/*
 * Reads, writes and removes single keys of the second settings file, opening it anew on each call.
 */
#include "settings/qt/extra_settings.h"

#include <QSettings>

#include "host/host_hooks.h"

QString extra_settings_path()
{
    // The two parts are joined without a separator, so program_dir has to end with one.
    return QString::fromStdString(program_dir) + EXTRA_SETTINGS_FILE_NAME;
}

QVariant extra_setting(const QString& key, const QVariant& fallback)
{
    const QSettings file(extra_settings_path(), QSettings::IniFormat);
    return file.value(key, fallback);
}

void set_extra_setting(const QString& key, const QVariant& value)
{
    QSettings file(extra_settings_path(), QSettings::IniFormat);
    file.setValue(key, value);
    file.sync();
}

void remove_extra_setting(const QString& key)
{
    QSettings file(extra_settings_path(), QSettings::IniFormat);
    file.remove(key);
    file.sync();
}
