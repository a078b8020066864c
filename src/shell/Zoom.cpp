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

int FirstStartZoom(const QSize &window, const QSize &screen)
{
    if (window.isEmpty() || screen.isEmpty() || qint64(window.height()) * 3 >= screen.height())
        return kZoomMin;
    // Half the screen's height over the window's, to the nearest step; but never so wide that
    // the window would stick out of the screen.
    const double wanted = 100.0 * screen.height() / 2 / window.height();
    int percent = qBound(kZoomMin, kZoomMin + qRound((wanted - kZoomMin) / kZoomStep) * kZoomStep, kZoomMax);
    while (percent > kZoomMin && qint64(window.width()) * percent > qint64(screen.width()) * 100)
        percent -= kZoomStep;
    return percent;
}

} // namespace plk
