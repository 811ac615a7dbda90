/*
 * Turns a path, dropped on the window or named on the command line, into a mounted tape or typed
 * text, with host_file_kind choosing which. Command line problems are told twice: on standard
 * error early on, then in one box over the main window. The early texts go through
 * take_settings_language, which overwrites the global settings, so they belong before the real
 * settings are loaded.
 */
#include "host/qt/file_opening.h"

#include <QList>
#include <QMainWindow>
#include <QMessageBox>
#include <QMimeData>
#include <QUrl>
#include <cstdio>
#include <vector>

#include "host/message_table.h"
#include "host/qt/host_state.h"
#include "host/qt/recent_tapes.h"
#include "host/qt/typing_window.h"
#include "machine/file_read.h"
#include "settings/config_file.h"
#include "settings/qt/config_file.h"
#include "settings/settings.h"
#include "settings/state_file.h"

std::string droppable_file(const QMimeData* data)
{
    if (data == nullptr || !data->hasUrls()) return {};
    const QList<QUrl> urls = data->urls();
    // Two files dropped together are refused rather than one being picked, and so is a web link,
    // which has no local path.
    if (urls.size() != 1 || !urls[0].isLocalFile()) return {};
    const std::string path = urls[0].toLocalFile().toStdString();
    return host_file_kind(path) == HOST_FILE_OTHER ? std::string() : path;
}

void open_host_file(const std::string& path, int gone)
{
    switch (host_file_kind(path)) {
    case HOST_FILE_TAPE: mount_tape_file(path, gone); break;
    case HOST_FILE_TEXT: type_text_file(path); break;
    default: break;
    }
}

void take_settings_language()
{
    settings_reset();
    // Without a file, as a first start would: the desktop's language.
    settings.language = desktop_language();
    std::string bytes;
    if (read_regular_file(config_file_path(), 1 << 16, bytes) == FILE_READ_OK) {
        ConfigContents contents{settings, machine_configuration, true, ""};
        if (parse_config(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), contents))
            settings.language = contents.settings.language;
    }
}

std::string command_line_usage()
{
    take_settings_language();
    return message_text(MESSAGE_COMMAND_LINE_USAGE);
}

void report_command_line_problems(const CommandLine& line)
{
    // Returning before the reset below leaves the settings untouched when there is nothing to
    // report.
    if (line.problems.empty()) return;
    take_settings_language();
    for (const CommandLineProblem& problem : line.problems)
        std::fprintf(stderr, "kestrelix: %s\n",
                     fill_message(problem.row, problem.argument).c_str());
    std::fflush(stderr);
}

std::string command_line_problems_text(const CommandLine& line)
{
    std::string text;
    for (const CommandLineProblem& problem : line.problems)
        text += fill_message(problem.row, problem.argument) + "\n";
    return text;
}

void apply_command_line(const CommandLine& line)
{
    if (!line.problems.empty()) {
        // Standard error had them at start-up (report_command_line_problems).
        const std::string text = command_line_problems_text(line);
        QMessageBox box(
            QMessageBox::Warning, QString::fromUtf8(message_text(MESSAGE_WARNING_CAPTION)),
            QString::fromStdString(text).trimmed(), QMessageBox::Ok, host_state.main_window);
        // The texts quote the user's arguments, so one such as <b> must show as typed and not be
        // taken for markup.
        box.setTextFormat(Qt::PlainText);
        // Blocks until the box is closed, so the tape and the text wait for the user.
        box.exec();
    }
    if (!line.tape.empty()) open_host_file(line.tape, MESSAGE_COMMAND_LINE_MISSING_FILE);
    if (!line.text.empty()) open_host_file(line.text, MESSAGE_COMMAND_LINE_MISSING_FILE);
}
