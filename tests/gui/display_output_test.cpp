// The picture: zoom to window size and back, full-screen mode, and the frame
// buffer reaching the screen with sharp (unsmoothed) pixels.
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>

#include "gui_fixture.h"
#include "host/qt/display_output.h"
#include "machine/frame_buffer.h"

namespace {

struct ZoomCase {
    int width_percent, height_percent;
    int image_width, image_height;
};

const ZoomCase ZOOM_CASES[] = {
    {100, 100, 560, 432},  {50, 50, 280, 216},  {33, 33, 185, 143},
    {200, 200, 1120, 864}, {150, 75, 840, 324},
};

void settle()
{
    for (int round = 0; round < 3; ++round)
        QApplication::processEvents();
}

TEST_F(MainWindowTest, ZoomSizesTheImageArea)
{
    for (const ZoomCase& c : ZOOM_CASES) {
        SCOPED_TRACE(c.width_percent);
        EXPECT_EQ(zoom_image_width(c.width_percent), c.image_width);
        EXPECT_EQ(zoom_image_height(c.height_percent), c.image_height);
        settings.zoom_width_percent = c.width_percent;
        settings.zoom_height_percent = c.height_percent;
        resize_to_zoom();
        settle();
        EXPECT_EQ(host_state.display->size(), QSize(c.image_width, c.image_height));
        EXPECT_EQ(image_rect(), QRect(0, 0, c.image_width, c.image_height));
        // Read back, the window's size gives the zoom it was made from.
        settings.zoom_width_percent = settings.zoom_height_percent = 0;
        zoom_from_window();
        EXPECT_EQ(settings.zoom_width_percent, c.width_percent);
        EXPECT_EQ(settings.zoom_height_percent, c.height_percent);
    }
}

TEST(ZoomArithmetic, OutOfRangePercentagesStayFinite)
{
    EXPECT_EQ(zoom_image_width(0), 0);
    EXPECT_EQ(zoom_image_height(0), 0);
    EXPECT_EQ(zoom_image_width(-5), 0);
    EXPECT_EQ(zoom_image_width(2000000000), zoom_image_width(9999));
    EXPECT_EQ(zoom_image_height(2000000000), zoom_image_height(9999));
}

TEST_F(MainWindowTest, ZoomFollowsAWindowResizedByHand)
{
    resize_to_zoom();
    settle();
    const QSize size = window()->size();
    window()->resize(size.width() + 10, size.height());
    settle();
    zoom_from_window();
    EXPECT_EQ(settings.zoom_width_percent, 102); // (570 * 100 + 280) / 560
    EXPECT_EQ(settings.zoom_height_percent, 100);
    window()->resize(size.width() + 140, size.height() + 1);
    settle();
    zoom_from_window();
    EXPECT_EQ(settings.zoom_width_percent, 125);  // 700 pixels of image
    EXPECT_EQ(settings.zoom_height_percent, 100); // 433: still the nearest percent
}

TEST_F(MainWindowTest, FullScreenInAndOut)
{
    update_status_bar();
    settle();
    const QString before = host_state.status_parts[0]->text();
    const QRect window_place = window()->geometry();
    send_key(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier, 117); // already windowed
    EXPECT_FALSE(host_state.full_screen);

    send_key(QEvent::KeyPress, Qt::Key_PageUp, Qt::NoModifier, 112);
    settle();
    EXPECT_TRUE(host_state.full_screen);
    EXPECT_TRUE(window()->isFullScreen());
    EXPECT_FALSE(window()->menuBar()->isVisible());
    EXPECT_FALSE(window()->statusBar()->isVisible());
    EXPECT_EQ(image_rect().size(), window()->size());                // the picture covers it all
    send_key(QEvent::KeyPress, Qt::Key_PageUp, Qt::NoModifier, 112); // changes nothing
    EXPECT_TRUE(host_state.full_screen);

    // The status bar is not rewritten while hidden.
    tape.file_name = "demo.k7";
    host_state.status_parts[0]->setText("stale");
    update_status_bar();
    EXPECT_EQ(host_state.status_parts[0]->text(), "stale");

    send_key(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier, 117);
    settle();
    EXPECT_FALSE(host_state.full_screen);
    EXPECT_FALSE(window()->isFullScreen());
    EXPECT_TRUE(window()->menuBar()->isVisible());
    EXPECT_TRUE(window()->statusBar()->isVisible());
    EXPECT_EQ(window()->geometry(), window_place);
    EXPECT_EQ(host_state.display->size(), QSize(560, 432));
    EXPECT_EQ(host_state.status_parts[0]->text(), "stale"); // until the next update
    update_status_bar();
    EXPECT_EQ(host_state.status_parts[0]->text(), before);
}

TEST_F(MainWindowTest, PictureIsStretchedWithoutSmoothing)
{
    // A checkerboard of single pixels: smoothing would blend it into grey.
    for (int y = 0; y < FRAME_HEIGHT; ++y)
        for (int x = 0; x < FRAME_WIDTH; ++x)
            frame_buffer.pixels[y * FRAME_WIDTH + x] = ((x + y) & 1) ? 0xFFFFFF : 0x202020;
    settings.zoom_width_percent = 200;
    settings.zoom_height_percent = 100;
    resize_to_zoom();
    settle();
    const QImage shown = host_state.display->grab().toImage();
    ASSERT_EQ(shown.size(), QSize(1120, 432));
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const uint32_t expected = ((x / 2 + y / 2) & 1) ? 0xFFFFFF : 0x202020;
            EXPECT_EQ(shown.pixel(x, y) & 0xFFFFFF, expected) << x << "," << y;
        }
    }
    frame_buffer_reset_state();
}

} // namespace
