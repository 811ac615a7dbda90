#include "settings/qt/screenshots.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QMainWindow>
#include <QMessageBox>
#include <QString>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

#include "host/host_hooks.h"
#include "host/message_table.h"
#include "host/qt/host_state.h"
#include "machine/frame_buffer.h"
#include "machine/platform.h"
#include "settings/qt/file_chooser.h"
#include "settings/screenshot.h"

namespace {

// Owned by the main window, so that the keyboard comes back to the machine when
// it closes; only a write that failed has an icon.
void show_box(const std::string& text, MessageRow caption, bool failed)
{
    QMessageBox box(failed ? QMessageBox::Warning : QMessageBox::NoIcon,
                    QString::fromUtf8(message_text(caption)), QString::fromUtf8(text.c_str()),
                    QMessageBox::Ok, host_state.main_window);
    box.setTextFormat(Qt::PlainText);
    box.exec();
    // Without a window manager nobody gives the keyboard back.
    if (host_state.main_window != nullptr && !host_state.full_screen)
        host_state.main_window->activateWindow();
}

// The row's two %s: the file, then the system's reason.
std::string failure_text(const std::string& path, int error_number)
{
    std::string text = message_text(MESSAGE_SCREENSHOT_WRITE_FAILED);
    const std::string fills[] = {path, std::strerror(error_number)};
    size_t from = 0;
    for (const std::string& fill : fills) {
        const size_t at = text.find("%s", from);
        if (at == std::string::npos) break;
        text.replace(at, 2, fill);
        from = at + fill.size();
    }
    return text;
}

// The box text and caption for the outcome of writing one screenshot.
void report_written(const std::string& path, int error_number, bool show)
{
    if (!show) return;
    if (error_number == 0)
        show_box(path, MESSAGE_SCREENSHOT_SAVED, false);
    else
        show_box(failure_text(path, error_number), MESSAGE_SCREENSHOT_ERROR, true);
}

} // namespace

void quick_screenshot()
{
    const int was_paused = is_paused();
    set_paused(1);
    const bool show = !host_state.full_screen;
    std::string path;
    int error_number = 0;
    switch (find_free_screenshot_name(path, ".bmp", &error_number)) {
    case SCREENSHOT_NAME_FOUND:
        if (write_bitmap(path, &error_number) != 0) std::remove(path.c_str());
        report_written(path, error_number, show);
        break;
    case SCREENSHOT_NAMES_EXHAUSTED:
        // Nothing failed: the names are used up. A plain box, as for a success.
        if (show) show_box(message_text(MESSAGE_SCREENSHOT_LIMIT), MESSAGE_SCREENSHOT_ERROR, false);
        break;
    case SCREENSHOT_NAME_FAILED:
        report_written(quick_screenshot_name(1), error_number, show);
        break;
    }
    set_paused(was_paused);
}

void save_screenshot_with_dialog()
{
    std::string path;
    if (choose_file(FILE_KIND_BITMAP, path) != 0) return;
    int error_number = 0;
    if (QString::fromStdString(path).endsWith(".png", Qt::CaseInsensitive))
        write_png(path, &error_number);
    else
        write_bitmap(path, &error_number);
    report_written(path, error_number, true);
}

int write_png(const std::string& path, int* error_number)
{
    // The bitmap's picture: every row of the frame twice, so both files look alike.
    QImage image(SCREENSHOT_WIDTH, SCREENSHOT_HEIGHT, QImage::Format_RGB32);
    for (int y = 0; y < SCREENSHOT_HEIGHT; ++y) {
        auto* line = reinterpret_cast<uint32_t*>(image.scanLine(y));
        const uint32_t* source = frame_buffer.pixels + (y / 2) * FRAME_WIDTH;
        for (int x = 0; x < SCREENSHOT_WIDTH; ++x)
            line[x] = 0xFF000000u | source[x];
    }
    // Encoded in memory, then written as every file is replaced.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) {
        if (error_number != nullptr) *error_number = EIO;
        return -1;
    }
    const std::error_code error = platform_replace_file(path, [&bytes](std::FILE* file) {
        return std::fwrite(bytes.constData(), 1, size_t(bytes.size()), file) ==
               size_t(bytes.size());
    });
    if (!error) return 0;
    if (error_number != nullptr)
        *error_number = error.category() == std::generic_category() ? error.value() : EIO;
    return -1;
}
