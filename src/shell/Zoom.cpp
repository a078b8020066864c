#include "shell/Zoom.h"

#include <QtGlobal>

namespace plk {

int ValidZoom(int percent)
{
    if (percent < kZoomMin || percent > kZoomMax || (percent - kZoomMin) % kZoomStep != 0)
        return kZoomMin;
    return percent;
}

int StepZoom(int percent, int direction)
{
    const int from = ValidZoom(percent);
    const int to = direction > 0 ? from + kZoomStep : direction < 0 ? from - kZoomStep : from;
    return qBound(kZoomMin, to, kZoomMax);
}

int FirstStartZoom(int windowHeight, int screenHeight)
{
    if (windowHeight <= 0 || screenHeight <= 0 || qint64(windowHeight) * 3 >= screenHeight)
        return kZoomMin;
    // Half the screen's height over the window's, to the nearest step.
    const double wanted = 100.0 * screenHeight / 2 / windowHeight;
    const int percent = kZoomMin + qRound((wanted - kZoomMin) / kZoomStep) * kZoomStep;
    return qBound(kZoomMin, percent, kZoomMax);
}

} // namespace plk
