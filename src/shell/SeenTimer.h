#pragma once
// A timer for what only needs doing while a window can be seen: it runs while the window is
// shown and not minimised, and ticks once at once whenever the window comes into sight, so that
// what it keeps up to date is current. An idle game behind other windows or on the taskbar
// wakes nobody up.

#include <QTimer>

#include <functional>

class QWidget;

namespace plk {

class TSeenTimer : public QTimer {
    Q_OBJECT
public:
    TSeenTimer(QWidget *window, int intervalMs, std::function<void()> tick);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Follow();

    QWidget *FWindow;
    std::function<void()> FTick;
};

} // namespace plk
