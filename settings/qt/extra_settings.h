// The second settings file, "kestrelix-extra.ini" beside kestrelix.ini, for
// what that file's fixed layout has no place for (keyboard mode, recent tapes,
// breakpoints...). INI through QSettings, which keeps keys it does not know and
// replaces the file as a whole. Keys are "group/name".
#pragma once

#include <QString>
#include <QVariant>

inline constexpr char EXTRA_SETTINGS_FILE_NAME[] = "kestrelix-extra.ini";

QString extra_settings_path(); // program_dir + EXTRA_SETTINGS_FILE_NAME

// The stored value, or `fallback` when the key is missing.
QVariant extra_setting(const QString& key, const QVariant& fallback = QVariant());
// Stores the value; the file is written before this returns.
void set_extra_setting(const QString& key, const QVariant& value);
void remove_extra_setting(const QString& key);
