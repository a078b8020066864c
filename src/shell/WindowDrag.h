#pragma once
// A window without a frame is moved by dragging its own title: the left button held, no Shift,
// Ctrl or Alt. Where the platform lets no program place its windows (Wayland), the compositor
// moves it instead.

#include <QObject>
#include <QPoint>

#include <initializer_list>

class QWidget;

namespace plk {

class TWindowDrag : public QObject {
    Q_OBJECT
public:
    // Moves window when one of handles is dragged; the handles' presses and moves end there.
    TWindowDrag(QWidget *window, std::initializer_list<QWidget *> handles);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *FWindow;
    // Where the button went down, in the handle's own coordinates.
    QPoint FOrigin;
};

} // namespace plk
