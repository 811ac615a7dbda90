// The second settings file, "kestrelix-extra.ini" beside kestrelix.ini, for
// what that file's fixed layout has no place for (keyboard mode, recent tapes,
// breakpoints...). INI through QSettings, which keeps keys it does not know and
// replaces the file as a whole. Keys are "group/name".
#pragma once

#include <QString>
#include <QVariant>
#include <memory>

class QSettings;

inline constexpr char EXTRA_SETTINGS_FILE_NAME[] = "kestrelix-extra.ini";
// Far above what the program writes there (a few kilobytes), and small enough
// that QSettings reads it at once.
inline constexpr int EXTRA_SETTINGS_MAX_BYTES = 1 << 20;

QString extra_settings_path(); // program_dir + EXTRA_SETTINGS_FILE_NAME

// The file through QSettings, or null when it must not be handed over: a FIFO
// would block QSettings' read (a start that never ends), a device or a file
// over EXTRA_SETTINGS_MAX_BYTES would never end or fill the memory. Such a file
// is neither read nor written, and the user is told once (a box, once the
// event loop runs). A missing file is fine: the first write creates it.
std::unique_ptr<QSettings> open_extra_settings();
// Back to not having told the user of an unusable file.
void extra_settings_reset_state();

// The stored value, or `fallback` when the key is missing (or the file unusable).
QVariant extra_setting(const QString& key, const QVariant& fallback = QVariant());
// Stores the value; the file is written before this returns.
void set_extra_setting(const QString& key, const QVariant& value);
void remove_extra_setting(const QString& key);
