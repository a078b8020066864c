#pragma once
// Stored window places come from other screens, other monitor layouts and other window
// managers. Wherever a stored place is applied, the whole window, frame included, is kept inside
// the available area of a screen; the stored value itself is left alone until the player moves
// the window.

#include <QList>
#include <QMargins>
#include <QPoint>
#include <QRect>

class QWidget;

namespace plk {

// frame moved (never resized) into the available area of the screen it overlaps most, or of the
// nearest one when it overlaps none. A frame larger than that area keeps its top-left corner,
// with the title and the window's controls, inside.
QRect KeepOnScreen(const QRect &frame, const QList<QRect> &screens);

// frame as near to where it is as lies on a screen, and not over other: if it would cover other,
// it goes beside it (right, left, below or above) on other's screen; where there is no room
// beside, it stays on the screen where it covers least of other.
QRect Beside(const QRect &frame, const QRect &other, const QList<QRect> &screens);

// Places a top-level window beside another one, as Beside says.
void PlaceBeside(QWidget *window, const QWidget *other);

// A top-level window about to show, made no larger than its screen's free area (unless its size
// is fixed) and moved inside it.
void KeepInsideScreen(QWidget *window);

// Places a top-level window's client area at clientPos, or as near to it as keeps the window on
// a screen. The window manager's frame is not known before the window is first shown; until then
// the last one seen stands in, and the place is checked again once the window shows.
void PlaceWindow(QWidget *window, QPoint clientPos);

// The window manager's frame around a top-level window: the one it has, or for a window not yet
// shown the last one seen; none for a frameless window.
QMargins FrameMargins(const QWidget *window);

// Where PlaceWindow last put the window's client area; a window found elsewhere has been moved
// since (by the player, or by the window manager on the player's behalf).
QPoint PlacedAt(const QWidget *window);

// Gives a top-level window the window manager's frame or takes it away; the client area stays
// where it was and a shown window stays shown.
void SetFramed(QWidget *window, bool framed);

// A window's place as the player keeps it: the stored place of its client area, applied with
// PlaceWindow wherever the window is placed, and changed only when the player has moved the
// window.
class TStoredPlace {
public:
    explicit TStoredPlace(QPoint stored) : FPlace(stored) {}
    // As stored, or where the player has moved the window since.
    QPoint Place() const { return FPlace; }
    // Puts the window at its place. A window found elsewhere than it was last put has been moved
    // by the player since: that is its place from now on.
    void Apply(QWidget *window);
    // A window found elsewhere than it was last put has been moved by the player: that is its
    // place from now on. The window is not moved.
    void Follow(const QWidget *window);
    // Keeps a window where it stands, inside the screen, as it changes its size: a window put
    // elsewhere than its place (beside another one) stays there.
    void Keep(QWidget *window);
    // The place to store on the way out: a window only kept on the screen has not moved.
    QPoint ToStore(const QWidget *window) const;

private:
    QPoint FPlace;
};

} // namespace plk
