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

// Follows the picture from a zoom percentage to the pixels on the display widget. The window tests
// write percentages into the shared settings, call resize_to_zoom(), let Qt lay the window out
// with settle(), then compare sizes, rectangles or grabbed pixels; zoom_from_window() is the way
// back. The zoom limits and the table of picture rectangles are plain arithmetic and need no
// window. Full screen, stretching and pause are driven by key events and menu commands.
struct ZoomCase {
    int width_percent, height_percent;
    int image_width, image_height;
};

// Sizes are 560 x 432 scaled and rounded to the nearest pixel: 33 % of 560 is 184.8, hence 185,
// and 33 % of 432 is 142.56, hence 143. The last row has two different percentages, so swapping
// them would show.
const ZoomCase ZOOM_CASES[] = {
    {100, 100, 560, 432},  {50, 50, 280, 216},  {33, 33, 185, 143},
    {200, 200, 1120, 864}, {150, 75, 840, 324},
};

// Handling one batch of events can post more, such as a layout request after a resize, so a single
// pass could leave the geometry half updated.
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
        // The zeroes make sure that a call which stores nothing cannot pass on the old
        // percentages. For 185 pixels, (185 * 100 + 280) / 560 is 33 again.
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
    // Percentages beyond the limit give the size for 9999; unlimited, 2000000000 * 560 would not
    // fit in a 32-bit int.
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
    // Counted from the size first measured, not from the window already widened by 10: the image
    // becomes 560 + 140 = 700 wide and 432 + 1 = 433 high.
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

    // F11 goes in and out, as View > Full screen does; its check mark follows
    // whichever key or item changed the mode.
    for (const bool by_key : {true, false}) {
        SCOPED_TRACE(by_key);
        for (const bool full : {true, false}) {
            if (by_key)
                send_key(QEvent::KeyPress, Qt::Key_F11, Qt::NoModifier, 95);
            else
                main_window_action(COMMAND_FULL_SCREEN)->trigger();
            settle();
            EXPECT_EQ(host_state.full_screen, full);
            EXPECT_EQ(menu_item_checked(COMMAND_FULL_SCREEN), full);
        }
    }
    send_key(QEvent::KeyPress, Qt::Key_F11, Qt::NoModifier, 95);
    send_key(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier, 117); // leaves it too
    settle();
    EXPECT_FALSE(host_state.full_screen);
    EXPECT_FALSE(menu_item_checked(COMMAND_FULL_SCREEN));
}

// Below 100 % and at scales that are not whole, every stroke still shows: a
// one-pixel column of the frame leaves a trace however the columns fall, and
// both 150 % columns of a stroke pair come out alike.
TEST_F(MainWindowTest, PictureIsSmoothedWhereTheScaleIsNotWhole)
{
    EXPECT_TRUE(picture_scale_is_whole(QSize(560, 432)));
    EXPECT_TRUE(picture_scale_is_whole(QSize(1120, 864)));
    EXPECT_FALSE(picture_scale_is_whole(QSize(280, 216)));
    EXPECT_FALSE(picture_scale_is_whole(QSize(840, 648)));
    for (int odd : {0, 1}) {
        SCOPED_TRACE(odd);
        for (uint32_t& pixel : frame_buffer.pixels)
            pixel = 0;
        for (int y = 0; y < FRAME_HEIGHT; ++y)
            frame_buffer.pixels[y * FRAME_WIDTH + 100 + odd] = 0xFFFFFF;
        settings.zoom_width_percent = settings.zoom_height_percent = 50;
        resize_to_zoom();
        settle();
        const QImage shown = host_state.display->grab().toImage();
        ASSERT_EQ(shown.size(), QSize(280, 216));
        int brightest = 0;
        for (int x = 45; x < 56; ++x)
            brightest = std::max(brightest, qGray(shown.pixel(x, 100)));
        EXPECT_GT(brightest, 64);
    }
    frame_buffer_reset_state();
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
    // Widget sizes are in logical pixels and a grab is in device pixels, so this match and the
    // positions read below hold at a device pixel ratio of 1.
    ASSERT_EQ(shown.size(), QSize(1120, 432));
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // A frame buffer pixel covers a 2 x 2 block at this zoom, so halving finds it: (5, 2)
            // on screen is (2, 1) in the buffer, an odd sum, hence white.
            const uint32_t expected = ((x / 2 + y / 2) & 1) ? 0xFFFFFF : 0x202020;
            EXPECT_EQ(shown.pixel(x, y) & 0xFFFFFF, expected) << x << "," << y;
        }
    }
    frame_buffer_reset_state();
}

} // namespace

namespace {

// Without fill, the scale is the largest whole number at which 560 x 432 fits. For 1920 x 1080 the
// width allows 3 but the height 2, so the picture is 1120 x 864 at (400, 108), half the space left
// over on each axis. Below scale 1 the tighter side decides: a height of 200 gives a width of 200
// * 560 / 432 = 259.
struct PictureCase {
    int area_width, area_height;
    bool fill;
    QRect picture;
};

// In device pixels. Whole scales, centred, in the shape of the 560 x 432 area.
const PictureCase PICTURE_CASES[] = {
    {560, 432, false, {0, 0, 560, 432}},
    {1920, 1080, false, {400, 108, 1120, 864}}, // full HD screen: scale 2
    {1024, 768, false, {232, 168, 560, 432}},   // scale 1 with borders
    {2560, 1440, false, {440, 72, 1680, 1296}}, // scale 3
    {3840, 2160, false, {520, 0, 2800, 2160}},  // scale 5
    {1200, 433, false, {320, 0, 560, 432}},     // one row more is not yet scale 2
    {280, 400, false, {0, 92, 280, 216}},       // below scale 1: proportions kept
    {560, 200, false, {150, 0, 259, 200}},
    {1920, 1080, true, {0, 0, 1920, 1080}}, // stretched to fill
    {840, 648, true, {0, 0, 840, 648}},     // the 100 % zoom at a scale factor of 1.5
    {0, 0, false, {0, 0, 0, 0}},
};

TEST(PictureScaling, WholeScalesKeepTheProportions)
{
    for (const PictureCase& c : PICTURE_CASES) {
        SCOPED_TRACE(testing::Message() << c.area_width << "x" << c.area_height << " " << c.fill);
        EXPECT_EQ(picture_rect(QSize(c.area_width, c.area_height), c.fill), c.picture);
    }
}

TEST_F(MainWindowTest, TheZoomFillsAndAHandResizedWindowKeepsWholeScales)
{
    settings.zoom_width_percent = 150;
    settings.zoom_height_percent = 100;
    resize_to_zoom();
    settle();
    EXPECT_TRUE(picture_fills_display()); // the settings' zoom, exactly as asked
    EXPECT_EQ(display_picture_rect(), QRect(0, 0, 840, 432));

    // The area grows from 840 x 432 to 1240 x 932, no longer the size the settings ask for, so
    // whole scales apply.
    window()->resize(window()->width() + 400, window()->height() + 500);
    settle();
    EXPECT_FALSE(picture_fills_display());
    const QSize area = host_state.display->size();
    EXPECT_EQ(display_picture_rect().size(), QSize(1120, 864)); // 1240 x 932: scale 2
    EXPECT_EQ(display_picture_rect().topLeft(),
              QPoint((area.width() - 1120) / 2, (area.height() - 864) / 2));

    run_command(COMMAND_STRETCH_PICTURE); // View menu: plain stretching
    EXPECT_TRUE(picture_fills_display());
    EXPECT_EQ(display_picture_rect().size(), area);
    // The command is a toggle: this second run turns stretching off again, without which there
    // would be no border to check below.
    run_command(COMMAND_STRETCH_PICTURE);

    // Painted: the corners are border, the middle is the picture.
    for (int i = 0; i < FRAME_WIDTH * FRAME_HEIGHT; ++i)
        frame_buffer.pixels[i] = 0xFFFFFF;
    const QImage shown = host_state.display->grab().toImage();
    // The picture starts at (60, 34) in the 1240 x 932 area, so (1, 1) is border; the all-white
    // frame keeps the two apart.
    EXPECT_EQ(shown.pixel(1, 1) & 0xFFFFFF, 0x202020u);
    EXPECT_EQ(shown.pixel(area.width() / 2, area.height() / 2) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(MainWindowTest, PauseIsShownInTheStatusBar)
{
    EXPECT_TRUE(host_state.status_parts[3]->text().isEmpty());
    for (int language : {0, 1}) {
        // Set before pausing, so that the text is written in this language; the second
        // COMMAND_PAUSE resumes and empties the label for the next round.
        settings.language = language;
        set_menu_texts();
        run_command(COMMAND_PAUSE);
        EXPECT_EQ(host_state.status_parts[3]->text().toStdString(),
                  language == 0 ? "Processeur en pause" : "Processor paused");
        run_command(COMMAND_PAUSE);
        EXPECT_TRUE(host_state.status_parts[3]->text().isEmpty());
    }
}

} // namespace
