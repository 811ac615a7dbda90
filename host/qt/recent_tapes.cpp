/*
 * Keeps a list of tape paths in the extra settings and shows it as numbered menu entries. The
 * stored setting is the only copy of the list: recent_tapes() reads and tidies it afresh at each
 * call, and changes go through store(), which also rebuilds the menu so that the two agree. The
 * Clear action marks the place in the menu and stays there while the entries before it are
 * replaced. Each entry runs a command numbered from its row; open_recent_tape() turns a row back
 * into a path and mounts it through mount_tape_file().
 */
#include "host/qt/recent_tapes.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QRegularExpression>
#include <filesystem>

#include "host/host_hooks.h"
#include "host/message_table.h"
#include "host/qt/host_state.h"
#include "host/qt/main_window.h"
#include "machine/tape.h"
#include "settings/qt/extra_settings.h"
#include "settings/state_file.h"

namespace {

const QString RECENT_TAPES_KEY = QStringLiteral("tapes/recent");

// Makes two spellings of one path compare equal: /t/a/../b and /t/b both give /t/b. Symbolic links
// are not resolved, so a tape and a link to it stay two entries.
QString normal_path(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

void store(const QStringList& paths)
{
    if (paths.isEmpty())
        remove_extra_setting(RECENT_TAPES_KEY);
    else
        set_extra_setting(RECENT_TAPES_KEY, paths);
    update_recent_tapes_menu();
}

// The menu that holds the list: the one of the Clear command.
QMenu* recent_menu()
{
    QAction* clear = main_window_action(COMMAND_CLEAR_RECENT_TAPES);
    // Null when there is no Clear action or its parent is not a menu; callers then leave the menu
    // alone.
    return clear == nullptr ? nullptr : qobject_cast<QMenu*>(clear->parent());
}

void show_gone(int row, const std::string& path)
{
    QMessageBox box(QMessageBox::Warning, QString::fromUtf8(message_text(MESSAGE_WARNING_CAPTION)),
                    QString::fromStdString(fill_message(row, path)), QMessageBox::Ok,
                    host_state.main_window);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace

QStringList recent_tapes()
{
    QStringList paths = extra_setting(RECENT_TAPES_KEY).toStringList();
    // Whatever the settings hold, callers get no empty path, no path twice (the first one stays)
    // and at most RECENT_TAPES_MAX of them.
    paths.removeAll(QString());
    paths.removeDuplicates();
    while (paths.size() > RECENT_TAPES_MAX)
        paths.removeLast();
    return paths;
}

void recent_tapes_add(const std::string& path)
{
    if (path.empty()) return;
    const QString added = normal_path(QString::fromStdString(path));
    QStringList paths = recent_tapes();
    if (!paths.isEmpty() && paths.first() == added) {
        update_recent_tapes_menu(); // a hard reset remounts the same tape: nothing new
        return;
    }
    // A tape further down moves to the head instead of being listed twice: adding C to A, B, C
    // gives C, A, B.
    paths.removeAll(added);
    paths.prepend(added);
    while (paths.size() > RECENT_TAPES_MAX)
        paths.removeLast();
    store(paths);
}

void recent_tapes_clear()
{
    store({});
}

// Labels start as bare file names and grow leftwards while they clash. For /a/x/t and /b/x/t the
// passes give t, then .../x/t, then a/x/t and b/x/t, where they differ.
QStringList recent_tape_labels(const QStringList& paths)
{
    QList<QStringList> parts;
    for (const QString& path : paths)
        parts.append(path.split(QRegularExpression(QStringLiteral("[/\\\\]")), Qt::SkipEmptyParts));
    QList<int> depth(paths.size(), 1);
    QStringList labels(paths.size());
    // Each pass gives one more folder to every label that another still shares.
    for (bool changed = true; changed;) {
        for (qsizetype i = 0; i < paths.size(); ++i) {
            const qsizetype from = std::max<qsizetype>(0, parts[i].size() - depth[i]);
            labels[i] = parts[i].mid(from).join('/');
            // The dots say that folders were left out; a bare file name goes without them.
            if (from > 0 && depth[i] > 1) labels[i].prepend(QStringLiteral(".../"));
        }
        changed = false;
        // Compares the labels made in this pass, not the new depths, so both sides of a clash grow
        // together. Depth stops at the path's number of parts, which ends the loop even for equal
        // paths.
        for (qsizetype i = 0; i < paths.size(); ++i)
            for (qsizetype j = 0; j < paths.size(); ++j)
                if (i != j && labels[i] == labels[j] && depth[i] < parts[i].size()) {
                    ++depth[i];
                    changed = true;
                    break;
                }
    }
    return labels;
}

void update_recent_tapes_menu()
{
    QMenu* menu = recent_menu();
    if (menu == nullptr) return;
    QAction* clear = main_window_action(COMMAND_CLEAR_RECENT_TAPES);
    for (QAction* entry : menu->actions())
        if (entry != clear) {
            menu->removeAction(entry);
            // Deleted later from the event loop, since the rebuild may run inside this entry's own
            // triggered signal.
            entry->deleteLater();
        }
    const QStringList paths = recent_tapes();
    const QStringList labels = recent_tape_labels(paths);
    if (paths.isEmpty()) {
        auto* none =
            new QAction(QString::fromUtf8(message_text(MESSAGE_MENU_NO_RECENT_TAPES)), menu);
        none->setEnabled(false);
        menu->insertAction(clear, none);
    }
    for (qsizetype i = 0; i < paths.size(); ++i) {
        QString label = labels[i];
        // A single & would be taken as a mnemonic and vanish from the name.
        label.replace('&', QStringLiteral("&&"));
        // The digit is the mnemonic. The label goes in last, so a %1 within a file name is left as
        // it is.
        auto* entry = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(label), menu);
        entry->setToolTip(QDir::toNativeSeparators(paths[i]));
        const int command = COMMAND_RECENT_TAPE_FIRST + int(i);
        entry->setData(command);
        QObject::connect(entry, &QAction::triggered, entry, [command] { run_command(command); });
        menu->insertAction(clear, entry);
    }
    menu->insertSeparator(clear);
    menu->setToolTipsVisible(true);
    clear->setText(QString::fromUtf8(message_text(MESSAGE_MENU_CLEAR_RECENT_TAPES)));
    clear->setEnabled(!paths.isEmpty());
}

void set_recent_tapes_menu_title()
{
    if (QMenu* menu = recent_menu())
        menu->setTitle(QString::fromUtf8(message_text(MESSAGE_MENU_RECENT_TAPES)));
}

bool is_recent_tape_command(int command)
{
    // With eight entries this covers 9040 to 9047, short of the Clear command at 9049.
    return command >= COMMAND_RECENT_TAPE_FIRST &&
           command < COMMAND_RECENT_TAPE_FIRST + RECENT_TAPES_MAX;
}

void open_recent_tape(int index)
{
    const QStringList paths = recent_tapes();
    if (index < 0 || index >= paths.size()) return;
    const std::string path = paths[index].toStdString();
    if (!mount_tape_file(path, MESSAGE_RECENT_TAPE_GONE)) {
        std::error_code error;
        // A file that is there but would not mount keeps its entry; only a path that is no longer
        // a regular file loses it.
        if (!std::filesystem::is_regular_file(path, error)) {
            // Read again, because the list may have changed while the box was open.
            QStringList left = recent_tapes();
            left.removeAll(paths[index]);
            store(left);
        }
    }
}

bool mount_tape_file(const std::string& path, int gone)
{
    std::error_code error;
    // Load makes a blank tape of a new name; a name from a list, a drop or the
    // command line that is not there is a mistake, not a new tape.
    if (std::filesystem::is_directory(path, error)) {
        show_gone(MESSAGE_COMMAND_LINE_FOLDER, path);
        return false;
    }
    if (!std::filesystem::is_regular_file(path, error)) {
        show_gone(gone, path);
        return false;
    }
    // tape_mount() gives 0 on success. Its failure gets no box here, only the false result.
    const bool mounted = tape_mount(normal_path(QString::fromStdString(path)).toStdString()) == 0;
    update_status_bar();
    return mounted;
}
