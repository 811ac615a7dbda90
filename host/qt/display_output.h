// The picture on the host: the frame buffer shown in the main window with
// nearest-neighbour scaling (each pixel stays a sharp block), stretched to the
// image area that the zoom sized, or at a whole scale in full screen and in a
// window resized by hand; the zoom that sizes the main window, both ways.
#pragma once

#include <QRect>
#include <QWidget>

// The widget under the menu bar and above the status bar. It has the keyboard
// focus; its keys go to the key handling of key_input.h (attach_key_input).
class DisplayView : public QWidget {
  public:
    explicit DisplayView(QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

enum : int {
    IMAGE_AREA_HEIGHT = 432, // the frame buffer with every row shown twice
};

// Creates the display widget in the main window. Answers false (after the fatal
// error box) when the picture cannot be shown.
bool init_display();
void release_display();
// Asks for a repaint; repaints coalesce, so a refresh never holds up input.
void display_refresh();
// The image rectangle, in the display widget's coordinates.
QRect image_rect();

// Where the picture goes inside an image area of the given size, all in device
// pixels. Filling, it covers the whole area. Otherwise it keeps the proportions
// of the 560 x 432 image area at the largest whole scale that fits (every frame
// pixel the same size on screen), centred on a border of the background; an area
// smaller than 560 x 432 gets the largest picture of those proportions.
QRect picture_rect(QSize area, bool fill);
// Whether the picture fills the display now: in a window sized from the zoom
// (as the settings dialog set it), or with stretching chosen in the View menu.
// Full screen and a window resized by hand keep whole scales.
bool picture_fills_display();
// The picture's rectangle in the display, in device pixels.
QRect display_picture_rect();
// Reads the frame, menu bar and status bar sizes into the border fields.
void measure_borders();
// Sizes the window from the zoom settings; a zoom that would make it larger than
// the screen's available area is first brought down to fit (fit_zoom_to_screen),
// both percentages by the same factor, and the settings hold the zoom in force.
void resize_to_zoom();
void fit_zoom_to_screen();
// A picture of that size in device pixels is the frame at whole scales (drawn
// sharp); any other size is drawn smoothed.
bool picture_scale_is_whole(QSize device);
void zoom_from_window();
// 1 enters full-screen mode, 0 leaves it; the same mode again does nothing.
void set_full_screen(int mode);

// The image area of a zoom, by the same integer rounding as the window size. A
// percentage outside 0-9999 counts as the nearest end of that range.
int zoom_image_width(int width_percent);
int zoom_image_height(int height_percent);
