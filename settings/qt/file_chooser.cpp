#include "settings/qt/file_chooser.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStringList>

#include "host/host_hooks.h"
#include "host/message_table.h"
#include "host/qt/message_boxes.h"
#include "machine/tape.h"

namespace {

enum StartFolder { START_TAPE_FOLDER, START_PROGRAM_FOLDER, START_SYSTEM_CHOICE };

struct ChooserKind {
    int kind;
    MessageRow filter; // the first filter; every kind but the bitmap also lists all files
    StartFolder start;
    const char* default_suffix;
    bool saves;              // the file is written, not read: replacing one needs a yes
    bool must_exist = false; // a name that does not exist is not offered for creation
};

constexpr ChooserKind KINDS[] = {
    {FILE_KIND_TAPE, MESSAGE_FILTER_K7, START_TAPE_FOLDER, "k7", false},
    {FILE_KIND_BITMAP, MESSAGE_FILTER_BITMAP, START_PROGRAM_FOLDER, "bmp", true},
    {FILE_KIND_TEXT, MESSAGE_FILTER_LISTINGS, START_SYSTEM_CHOICE, "txt", false},
    {FILE_KIND_BINARY, MESSAGE_FILTER_BINARY, START_SYSTEM_CHOICE, "bin", false},
    {FILE_KIND_SYMBOLS, MESSAGE_FILTER_SYMBOLS, START_SYSTEM_CHOICE, "sym", false},
    {FILE_KIND_STATE_SAVE, MESSAGE_FILTER_STATE, START_PROGRAM_FOLDER, "kxs", true},
    {FILE_KIND_STATE_LOAD, MESSAGE_FILTER_STATE, START_PROGRAM_FOLDER, "kxs", false, true},
};

const ChooserKind* find_kind(int kind)
{
    for (const ChooserKind& entry : KINDS)
        if (entry.kind == kind) return &entry;
    return nullptr;
}

// The proposed screenshot name is the program's own.
const char PROPOSED_BITMAP[] = "kestrelix.bmp";

QString start_folder(const ChooserKind& kind)
{
    switch (kind.start) {
    case START_TAPE_FOLDER:
        // No tape folder known yet: the program's.
        return QString::fromStdString(tape.directory.empty() ? program_dir : tape.directory);
    case START_PROGRAM_FOLDER: return QString::fromStdString(program_dir);
    case START_SYSTEM_CHOICE: break;
    }
    return QString();
}

// Yes or No on a question of the message table about one file, captioned by
// what it asks.
bool ask_about(MessageRow row, const QString& file)
{
    const std::string format = message_text(row);
    const QString message = QString::fromUtf8(format.c_str()).replace("%s", file);
    return ask_yes_no(row == MESSAGE_CHOOSER_REPLACE ? MESSAGE_REPLACE_CAPTION
                                                     : MESSAGE_CREATE_CAPTION,
                      message.toStdString());
}

} // namespace

int run_file_chooser(int kind_number, std::string& path)
{
    const ChooserKind* kind = find_kind(kind_number);
    if (kind == nullptr) return -1;

    QFileDialog dialog(nullptr);
    dialog.setWindowTitle(QString::fromUtf8(
        message_text(kind->saves ? MESSAGE_CHOOSER_SAVE_TITLE : MESSAGE_CHOOSER_OPEN_TITLE)));
    dialog.setAcceptMode(kind->saves ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Our own questions, in the program's language, for new and existing files.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    QStringList filters{QString::fromUtf8(message_text(kind->filter))};
    if (kind->kind == FILE_KIND_BITMAP)
        filters << QString::fromUtf8(message_text(MESSAGE_FILTER_PNG));
    else
        filters << QString::fromUtf8(message_text(MESSAGE_FILTER_ALL));
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(kind->default_suffix);
    // A name typed without its extension takes the one of the type shown.
    QObject::connect(
        &dialog, &QFileDialog::filterSelected, &dialog, [&dialog, kind](const QString& filter) {
            dialog.setDefaultSuffix(filter.contains("*.png") ? "png" : kind->default_suffix);
        });

    QString proposed;
    if (kind->kind == FILE_KIND_TEXT) proposed = QString::fromStdString(path);
    if (kind->kind == FILE_KIND_BITMAP) proposed = PROPOSED_BITMAP;
    const QString folder = start_folder(*kind);
    if (!proposed.isEmpty() && QFileInfo(proposed).isAbsolute()) {
        dialog.setDirectory(QFileInfo(proposed).absolutePath());
        dialog.selectFile(QFileInfo(proposed).fileName());
    } else {
        if (!folder.isEmpty()) dialog.setDirectory(folder);
        if (!proposed.isEmpty()) dialog.selectFile(proposed);
    }

    // The dialog comes back until the user settles on a file or cancels: a No to
    // a question reopens it on the same name, as the system's dialog stays open.
    for (;;) {
        if (dialog.exec() != QDialog::Accepted) return -1;
        const QStringList chosen = dialog.selectedFiles();
        if (chosen.isEmpty() || chosen.front().isEmpty()) return -1;
        QString file = chosen.front();
        // A screenshot's type comes from a known extension; any other one keeps
        // the name whole and gets the chosen type's (pic.jpg.bmp), so that the
        // bytes never say otherwise than the name.
        if (kind->kind == FILE_KIND_BITMAP) {
            const QString suffix = QFileInfo(file).suffix().toLower();
            if (suffix != "bmp" && suffix != "png")
                file += dialog.selectedNameFilter().contains("*.png") ? ".png" : ".bmp";
        }
        const QFileInfo info(file);
        const bool exists = info.exists();
        bool settled = true;
        if (info.isDir() || (kind->must_exist && !exists))
            settled = false;
        else if (kind->saves && exists)
            settled = ask_about(MESSAGE_CHOOSER_REPLACE, info.fileName());
        else if (!kind->saves && !exists)
            settled = ask_about(MESSAGE_CHOOSER_CREATE, info.fileName());
        if (settled) {
            path = QFileInfo(file).absoluteFilePath().toStdString();
            return 0;
        }
        dialog.setDirectory(info.absolutePath());
        dialog.selectFile(info.fileName());
    }
}
