/*
 * Watches the window's show, hide and state events and starts or stops the timer to match;
 * construction alone leaves it stopped.
 */
#include "shell/SeenTimer.h"

#include <QEvent>
#include <QWidget>

namespace plk {

TSeenTimer::TSeenTimer(QWidget *window, int intervalMs, std::function<void()> tick)
    : QTimer(window), FWindow(window), FTick(std::move(tick))
{
    setInterval(intervalMs);
    connect(this, &QTimer::timeout, this, [this] { FTick(); });
    window->installEventFilter(this);
}

bool TSeenTimer::eventFilter(QObject *watched, QEvent *event)
{
    // The window's state is already the new one when these arrive.
    if (watched == FWindow
        && (event->type() == QEvent::Show || event->type() == QEvent::Hide
            || event->type() == QEvent::WindowStateChange))
        Follow();
    return false;
}

void TSeenTimer::Follow()
{
    const bool seen = FWindow->isVisible() && !FWindow->isMinimized();
    // Equal states need no change; without this check a repeated event would tick again and
    // restart the interval.
    if (seen == isActive())
        return;
    if (seen) {
        FTick();
        start();
    } else {
        stop();
    }
}

} // namespace plk
