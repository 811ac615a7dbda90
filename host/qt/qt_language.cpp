#include "host/qt/qt_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

QTranslator* french_catalogue = nullptr;
int shown_language = 1; // Qt speaks English until told otherwise

// Qt's catalogue beside the program first (where a Windows package puts it),
// then the one of the Qt the program runs on.
bool load_french(QTranslator& translator)
{
    const QString beside = QCoreApplication::applicationDirPath() + "/translations";
    return translator.load("qtbase_fr", beside) ||
           translator.load("qtbase_fr", QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

} // namespace

void apply_qt_language(int language)
{
    language = language == 1 ? 1 : 0;
    if (language == shown_language || QCoreApplication::instance() == nullptr) return;
    shown_language = language;
    if (language == 1) {
        if (french_catalogue != nullptr) QCoreApplication::removeTranslator(french_catalogue);
        return;
    }
    if (french_catalogue == nullptr) {
        french_catalogue = new QTranslator(QCoreApplication::instance());
        // Without a catalogue Qt's buttons simply stay in English.
        if (!load_french(*french_catalogue)) return;
    }
    if (!french_catalogue->isEmpty()) QCoreApplication::installTranslator(french_catalogue);
}
