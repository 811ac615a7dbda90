#include "settings/qt/extra_settings.h"

#include <QApplication>
#include <QMessageBox>
#include <QSettings>
#include <QTimer>
#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>

#include "host/host_hooks.h"
#include "host/message_table.h"
#include "machine/platform.h"
#include "settings/state_file.h"

namespace {

bool refusal_told = false;

void tell_refusal(const std::string& path, const std::string& reason)
{
    if (refusal_told) return;
    refusal_told = true;
    const std::string text = fill_message(MESSAGE_EXTRA_SETTINGS_UNUSABLE, path, reason);
    std::fprintf(stderr, "kestrelix: %s\n", text.c_str());
    // From the event loop: the file is first read in the middle of the start-up.
    // A box of its own, as the message boxes' warnings look (no owner, on top), so
    // that this file needs only QtWidgets (the fuzz target of the file runs it).
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr)
        QTimer::singleShot(0, QCoreApplication::instance(), [text] {
            QMessageBox box(QMessageBox::Warning,
                            QString::fromUtf8(message_text(MESSAGE_WARNING_CAPTION)),
                            QString::fromStdString(text), QMessageBox::Ok);
            box.setWindowFlag(Qt::WindowStaysOnTopHint);
            box.setTextFormat(Qt::PlainText);
            box.exec();
        });
}

} // namespace

void extra_settings_reset_state()
{
    refusal_told = false;
}

QString extra_settings_path()
{
    // The two parts are joined without a separator, so program_dir has to end with one.
    return QString::fromStdString(program_dir) + EXTRA_SETTINGS_FILE_NAME;
}

std::unique_ptr<QSettings> open_extra_settings()
{
    const QString path = extra_settings_path();
    // Checked on a descriptor opened without blocking; QSettings then opens the
    // name itself.
    PlatformOpenStatus status;
    std::FILE* file =
        platform_open_regular_file(path.toStdString(), EXTRA_SETTINGS_MAX_BYTES, status);
    if (file != nullptr) std::fclose(file);
    if (status == PLATFORM_OPEN_NOT_REGULAR || status == PLATFORM_OPEN_TOO_LARGE) {
        tell_refusal(path.toStdString(), status == PLATFORM_OPEN_NOT_REGULAR
                                             ? message_text(MESSAGE_NOT_REGULAR_FILE)
                                             : std::generic_category().message(EFBIG));
        return nullptr;
    }
    // Missing (the first write makes it) or unreadable (QSettings reads nothing,
    // without waiting): handed over.
    return std::make_unique<QSettings>(path, QSettings::IniFormat);
}

QVariant extra_setting(const QString& key, const QVariant& fallback)
{
    const std::unique_ptr<QSettings> file = open_extra_settings();
    return file ? file->value(key, fallback) : fallback;
}

void set_extra_setting(const QString& key, const QVariant& value)
{
    if (const std::unique_ptr<QSettings> file = open_extra_settings()) {
        file->setValue(key, value);
        file->sync();
    }
}

void remove_extra_setting(const QString& key)
{
    if (const std::unique_ptr<QSettings> file = open_extra_settings()) {
        file->remove(key);
        file->sync();
    }
}
