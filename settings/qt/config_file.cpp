#include "settings/qt/config_file.h"

#include <QLocale>
#include <QStringList>

#include "machine/tape.h"
#include "settings/config_file.h"
#include "settings/qt/about_box.h"
#include "settings/settings.h"

void load_settings()
{
    settings_reset();
    tape.write_protected = true;
    tape.file_name.clear();
    tape.directory.clear(); // none known until the file names one or a tape is chosen
    if (!read_config()) {
        // A first start speaks the desktop's language; a file keeps its own.
        settings.language = desktop_language();
        open_about_box();
    }
    settings_apply_to_machine();
}

int desktop_language()
{
    const QStringList languages = QLocale::system().uiLanguages();
    return language_for_locale(languages.isEmpty() ? QLocale::system().name().toStdString()
                                                   : languages.front().toStdString());
}
