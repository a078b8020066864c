#pragma once
// The main window's zoom: the whole window, board, panels and texts, in steps of 25 % from 100 %
// to 300 %, kept as a percentage in the "Zoom" setting.

#include <QSize>

namespace plk {

constexpr int kZoomMin = 100;
constexpr int kZoomMax = 300;
constexpr int kZoomStep = 25;

// A stored zoom as it is used: anything but a step between the limits is damaged and gives 100.
int ValidZoom(int percent);
// The next step up (direction > 0) or down (direction < 0), never past the limits.
int StepZoom(int percent, int direction);
// A first start's zoom for a window of the given size at 100 % on a screen of the given size:
// where the window would fill less than a third of the screen's height, the step that comes
// nearest to filling half of it, as far as the window still fits the screen's width; otherwise
// 100.
int FirstStartZoom(const QSize &window, const QSize &screen);

} // namespace plk
