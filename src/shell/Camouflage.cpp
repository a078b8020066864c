/*
 * Swaps the window's title and icon and minimises it, then watches that window through an event
 * filter and gives both back once it leaves the minimised state.
 */
#include "shell/Camouflage.h"

#include "shell/MainForm.h"

#include <QEvent>
#include <QWidget>
#include <QWindowStateChangeEvent>

namespace plk {

TCamouflage::TCamouflage(QWidget *window) : QObject(window), FWindow(window)
{
    window->installEventFilter(this);
}

void TCamouflage::Hide(const QString &title)
{
    // The taskbar shows the window's title and icon; a document's take their place.
    TMainFormUi::ShowIdentity(FWindow, title, QStringLiteral("WordIcon"));
    FWindow->showMinimized();
    FUsed = true;
}

bool TCamouflage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FWindow && event->type() == QEvent::WindowStateChange && FUsed) {
        const auto *change = static_cast<QWindowStateChangeEvent *>(event);
        // Minimising itself arrives with an old state that lacks the flag, so the disguise stays
        // until the window is restored.
        if (change->oldState().testFlag(Qt::WindowMinimized) && !FWindow->isMinimized())
            TMainFormUi::ShowOwnIdentity(FWindow);
    }
    return false;
}

} // namespace plk
