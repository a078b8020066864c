#pragma once
// The windows the game opens besides its main window (the score window, the dialogs, the help
// window, the message boxes) follow the main window's zoom and open inside the free area of a
// screen, however large the zoom or the screen's scale makes them.

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace plk {

// Zooms a window laid out in fixed places and sizes, and everything in it: places, sizes and
// texts times zoom, of what was laid out at 100 %. Applied again with another zoom it starts from
// those, except where the window's own code has placed something anew since (in its own units,
// at 100 %). Parts placed by a layout only get the zoomed texts; a window that may be resized
// keeps a size the player gave it.
void ZoomWindowTree(QWidget *window, qreal zoom);

// Watches every window of the program as it shows: each but the main window and its popups is
// zoomed and kept inside the screen. Installed on the application for the main window's life.
class TWindowFit : public QObject {
public:
    TWindowFit(QWidget *main, std::function<qreal()> zoom);
    ~TWindowFit() override;
    // Applies a new zoom to the windows that are open.
    void Rezoom();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool Fits(const QWidget *window) const;
    void Refit(QWidget *window);

    QPointer<QWidget> FMain;
    std::function<qreal()> FZoom;
    bool FFitting = false;
};

} // namespace plk
