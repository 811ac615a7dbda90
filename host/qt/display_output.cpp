#include "host/qt/display_output.h"

#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QStatusBar>
#include <algorithm>

#include "host/qt/host_state.h"
#include "host/qt/main_window.h"
#include "host/qt/message_boxes.h"
#include "machine/display.h"
#include "machine/frame_buffer.h"
#include "settings/settings.h"

DisplayView::DisplayView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(0, 0);
}

void DisplayView::paintEvent(QPaintEvent*)
{
    // The image wraps the frame buffer itself: no copy, always the latest picture.
    const QImage picture(reinterpret_cast<const uchar*>(frame_buffer.pixels), FRAME_WIDTH,
                         FRAME_HEIGHT, FRAME_WIDTH * 4, QImage::Format_RGB32);
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // Placed in device pixels, so that a scale factor of the desktop (1.25, 1.5)
    // still gives the exact size.
    const qreal ratio = devicePixelRatioF();
    const QRect device = display_picture_rect();
    const QRectF target(device.x() / ratio, device.y() / ratio, device.width() / ratio,
                        device.height() / ratio);
    const QColor background = QColor::fromRgb(BACKGROUND_PIXEL);
    QRegion borders(rect());
    borders -= target.toAlignedRect();
    for (const QRect& part : borders)
        painter.fillRect(part, background);
    if (picture_scale_is_whole(device.size())) {
        painter.drawImage(target, picture);
        return;
    }
    // Dropping or repeating whole pixel columns would lose strokes below 100 %
    // and make them uneven at 150 %: an averaged picture of the exact size.
    QImage smooth = picture.scaled(device.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    smooth.setDevicePixelRatio(ratio);
    painter.drawImage(target.topLeft(), smooth);
}

bool picture_scale_is_whole(QSize device)
{
    return device.width() > 0 && device.height() > 0 && device.width() % FRAME_WIDTH == 0 &&
           device.height() % FRAME_HEIGHT == 0;
}

bool init_display()
{
    QMainWindow* window = host_state.main_window;
    if (window == nullptr || QGuiApplication::primaryScreen() == nullptr) {
        fatal_error(MESSAGE_WINDOW_CREATION_FAILED);
        return false;
    }
    auto* view = new DisplayView(window);
    view->setObjectName("display");
    window->setCentralWidget(view);
    view->setFocus();
    host_state.display = view;
    return true;
}

void release_display()
{
    // The widget goes with the main window; only the link to it is dropped here.
    host_state.display = nullptr;
}

void display_refresh()
{
    if (host_state.display != nullptr) host_state.display->update();
}

QRect image_rect()
{
    if (host_state.display == nullptr) return {};
    return host_state.display->rect();
}

QRect picture_rect(QSize area, bool fill)
{
    const int width = std::max(0, area.width());
    const int height = std::max(0, area.height());
    if (fill) return {0, 0, width, height};
    const int scale = std::min(width / FRAME_WIDTH, height / IMAGE_AREA_HEIGHT);
    int w = FRAME_WIDTH * scale;
    int h = IMAGE_AREA_HEIGHT * scale;
    if (scale == 0) {
        // Too small for a whole scale: as large as the proportions allow.
        if (int64_t(width) * IMAGE_AREA_HEIGHT <= int64_t(height) * FRAME_WIDTH) {
            w = width;
            h = int((int64_t(width) * IMAGE_AREA_HEIGHT + FRAME_WIDTH / 2) / FRAME_WIDTH);
        } else {
            h = height;
            w = int((int64_t(height) * FRAME_WIDTH + IMAGE_AREA_HEIGHT / 2) / IMAGE_AREA_HEIGHT);
        }
    }
    return {(width - w) / 2, (height - h) / 2, w, h};
}

namespace {
QSize zoom_display_size; // the display's size as resize_to_zoom made it
} // namespace

bool picture_fills_display()
{
    if (host_state.stretch_picture) return true;
    if (host_state.full_screen || host_state.display == nullptr) return false;
    return host_state.display->size() == zoom_display_size;
}

QRect display_picture_rect()
{
    QWidget* view = host_state.display;
    if (view == nullptr) return {};
    const qreal ratio = view->devicePixelRatioF();
    const QSize device(qRound(view->width() * ratio), qRound(view->height() * ratio));
    return picture_rect(device, picture_fills_display());
}

void measure_borders()
{
    QMainWindow* window = host_state.main_window;
    if (window == nullptr || host_state.full_screen) return;
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    const int frame_side = inner.left() - outer.left();
    const int frame_top = inner.top() - outer.top();
    const int frame_bottom = outer.bottom() - inner.bottom();
    host_state.border_side = frame_side;
    host_state.border_top = frame_top + window->menuBar()->sizeHint().height();
    host_state.border_bottom = frame_bottom + window->statusBar()->sizeHint().height();
}

namespace {
// The zoom fields take any number the user types; beyond this the window could
// not be made anyway, and the arithmetic must not overflow.
constexpr int ZOOM_PERCENT_LIMIT = 9999;

int usable_percent(int percent)
{
    return std::clamp(percent, 0, ZOOM_PERCENT_LIMIT);
}
} // namespace

int zoom_image_width(int width_percent)
{
    return (usable_percent(width_percent) * FRAME_WIDTH + 50) / 100;
}

int zoom_image_height(int height_percent)
{
    return (usable_percent(height_percent) * FRAME_HEIGHT + 25) / 50;
}

void fit_zoom_to_screen()
{
    QMainWindow* window = host_state.main_window;
    const QScreen* screen = window != nullptr ? window->screen() : nullptr;
    if (screen == nullptr) return;
    const QRect area = screen->availableGeometry();
    const int room_width = area.width() - 2 * host_state.border_side;
    const int room_height = area.height() - host_state.border_top - host_state.border_bottom;
    if (room_width <= 0 || room_height <= 0) return;
    int& width = settings.zoom_width_percent;
    int& height = settings.zoom_height_percent;
    const int image_width = zoom_image_width(width), image_height = zoom_image_height(height);
    if (image_width <= room_width && image_height <= room_height) return;
    // Both by the same factor, so that the picture keeps the proportions asked for.
    const double factor =
        std::min(double(room_width) / image_width, double(room_height) / image_height);
    width = std::max(1, int(width * factor));
    height = std::max(1, int(height * factor));
    while (width > 1 && zoom_image_width(width) > room_width)
        --width;
    while (height > 1 && zoom_image_height(height) > room_height)
        --height;
}

void resize_to_zoom()
{
    QMainWindow* window = host_state.main_window;
    if (window == nullptr) return;
    measure_borders();
    fit_zoom_to_screen();
    const int outer_width =
        zoom_image_width(settings.zoom_width_percent) + 2 * host_state.border_side;
    const int outer_height = zoom_image_height(settings.zoom_height_percent) +
                             host_state.border_top + host_state.border_bottom;
    // Qt sizes the inside of the frame; the frame itself is the window manager's.
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    const int frame_width = outer.width() - inner.width();
    const int frame_height = outer.height() - inner.height();
    window->resize(std::max(0, outer_width - frame_width),
                   std::max(0, outer_height - frame_height));
    zoom_display_size = QSize(zoom_image_width(settings.zoom_width_percent),
                              zoom_image_height(settings.zoom_height_percent));
}

void zoom_from_window()
{
    QMainWindow* window = host_state.main_window;
    if (window == nullptr) return;
    measure_borders();
    const QSize outer = window->frameGeometry().size();
    settings.zoom_width_percent =
        ((outer.width() - 2 * host_state.border_side) * 100 + FRAME_WIDTH / 2) / FRAME_WIDTH;
    settings.zoom_height_percent =
        ((outer.height() - host_state.border_top - host_state.border_bottom) * 100 +
         IMAGE_AREA_HEIGHT / 2) /
        IMAGE_AREA_HEIGHT;
}

namespace {
QRect window_mode_geometry; // where the window was before full-screen mode
} // namespace

void set_full_screen(int mode)
{
    const bool full = mode == 1;
    if (full == host_state.full_screen) return;
    QMainWindow* window = host_state.main_window;
    if (window == nullptr) return;
    if (full) {
        measure_borders();
        window_mode_geometry = window->geometry();
        host_state.full_screen = true;
        window->statusBar()->hide();
        window->menuBar()->hide();
        window->showFullScreen();
        // Without a window manager that knows full-screen windows, take the screen
        // ourselves; with one, this is where it puts the window anyway.
        if (const QScreen* screen = window->screen()) window->setGeometry(screen->geometry());
    } else {
        host_state.full_screen = false;
        window->menuBar()->show();
        window->statusBar()->show();
        window->showNormal();
        if (window_mode_geometry.isValid()) window->setGeometry(window_mode_geometry);
    }
    if (host_state.display != nullptr) host_state.display->setFocus();
    update_view_menu_checks();
}
