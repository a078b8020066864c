/*
 * Filters the mouse events of the handles: a press stores the grab point, and later moves with
 * only the left button held shift the window by the pointer's distance from it.
 */
#include "shell/WindowDrag.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace plk {

TWindowDrag::TWindowDrag(QWidget *window, std::initializer_list<QWidget *> handles) : QObject(window), FWindow(window)
{
    for (QWidget *handle : handles)
        handle->installEventFilter(this);
}

bool TWindowDrag::eventFilter(QObject *, QEvent *event)
{
    const bool press = event->type() == QEvent::MouseButtonPress;
    if (!press && event->type() != QEvent::MouseMove)
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    if (press) {
        FOrigin = mouse->position().toPoint();
        if (mouse->button() == Qt::LeftButton && mouse->modifiers() == Qt::NoModifier && FWindow->windowHandle()
            && QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
            FWindow->windowHandle()->startSystemMove();
    } else if (mouse->buttons() == Qt::LeftButton
               && !(mouse->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
        // Both points are in the handle's coordinates, so the handle's offset inside the window
        // cancels out: grabbed at (10, 5) with the pointer now at (13, 5), a frameless window at
        // (100, 100) goes to (103, 100).
        FWindow->move(FWindow->mapToGlobal(mouse->position().toPoint()) - FOrigin);
    }
    // A handle lying on another one must not move the window a second time.
    return true;
}

} // namespace plk
