#include "system/WindowPlace.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <climits>

namespace plk {

namespace {

const char *const kPlacedAt = "plkPlacedAt";

// Until a real frame was seen: a title bar and thin borders where an X11 window manager draws
// them, nothing where no frame is drawn around our windows (or the program cannot place them).
QMargins &LastFrame()
{
    static QMargins frame = QGuiApplication::platformName() == QLatin1String("xcb") ? QMargins(4, 28, 4, 4) : QMargins();
    return frame;
}

QList<QRect> AvailableAreas()
{
    QList<QRect> areas;
    for (const QScreen *screen : QGuiApplication::screens())
        areas << screen->availableGeometry();
    return areas;
}

qint64 Overlap(const QRect &a, const QRect &b)
{
    const QRect both = a.intersected(b);
    return both.isEmpty() ? 0 : qint64(both.width()) * both.height();
}

qint64 Distance(const QRect &area, QPoint p)
{
    const int dx = p.x() < area.left() ? area.left() - p.x() : p.x() > area.right() ? p.x() - area.right() : 0;
    const int dy = p.y() < area.top() ? area.top() - p.y() : p.y() > area.bottom() ? p.y() - area.bottom() : 0;
    return qint64(dx) * dx + qint64(dy) * dy;
}

void SetPlacedAt(QWidget *window, QPoint clientPos)
{
    window->setProperty(kPlacedAt, clientPos);
}

// Checks the place once more when the window shows with the frame its window manager drew, and
// while the window manager settles it: not every one puts a window where it was asked to, and
// the frame it draws is only known then. Moves by the player come later and are left alone.
// One per window, armed again by every placement.
class TFrameCheck : public QObject {
public:
    explicit TFrameCheck(QWidget *window) : QObject(window), FWindow(window)
    {
        setObjectName(QLatin1String(kFrameCheck));
        window->installEventFilter(this);
        FSettle.setSingleShot(true);
        FSettle.setInterval(kSettleMs);
        connect(&FSettle, &QTimer::timeout, this, [this] { FSettling = false; });
    }

    static TFrameCheck *For(QWidget *window)
    {
        auto *check = window->findChild<TFrameCheck *>(QLatin1String(kFrameCheck), Qt::FindDirectChildrenOnly);
        return check ? check : new TFrameCheck(window);
    }

    // A window already on the screen is checked at once; one still hidden once it shows.
    void Arm()
    {
        WatchHandle();
        if (FWindow->isVisible() && FWindow->windowHandle() && FWindow->windowHandle()->isExposed())
            Settle();
        else
            FWaitingForExpose = true;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The window's surface is made when it is first shown (and again when its frame changes).
        if (watched == FWindow && event->type() == QEvent::Show)
            WatchHandle();
        if (!FWindow || watched != FWindow->windowHandle())
            return false;
        if (event->type() == QEvent::Expose && FWaitingForExpose && FWindow->windowHandle()->isExposed()) {
            FWaitingForExpose = false;
            Settle();
        } else if (event->type() == QEvent::Move && FSettling) {
            Check();
        }
        return false;
    }

private:
    static constexpr const char *kFrameCheck = "plkFrameCheck";
    static constexpr int kSettleMs = 1500;

    void WatchHandle()
    {
        QWindow *handle = FWindow ? FWindow->windowHandle() : nullptr;
        if (handle && handle != FHandle) {
            FHandle = handle;
            handle->installEventFilter(this);
        }
    }

    void Settle()
    {
        FSettling = true;
        FSettle.start();
        Check();
    }

    void Check()
    {
        const QRect frame = FWindow->frameGeometry();
        const QRect client = FWindow->geometry();
        const QMargins margins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                               frame.bottom() - client.bottom());
        if (!(FWindow->windowFlags() & Qt::FramelessWindowHint) && margins != QMargins())
            LastFrame() = margins;
        const QRect target = KeepOnScreen(frame, AvailableAreas());
        if (target == frame)
            return;
        FWindow->move(target.topLeft()); // a move places the frame, whatever it looks like
        SetPlacedAt(FWindow, FWindow->geometry().topLeft());
    }

    QPointer<QWidget> FWindow;
    QPointer<QWindow> FHandle;
    QTimer FSettle;
    bool FSettling = false;
    bool FWaitingForExpose = false;
};

} // namespace

namespace {

// The screen a frame shows on most; otherwise the one nearest to its top-left corner.
const QRect *ScreenOf(const QRect &frame, const QList<QRect> &screens)
{
    const QRect *best = nullptr;
    qint64 bestOverlap = 0;
    for (const QRect &area : screens) {
        const qint64 o = Overlap(frame, area);
        if (o > bestOverlap) {
            bestOverlap = o;
            best = &area;
        }
    }
    if (!best) {
        qint64 nearest = -1;
        for (const QRect &area : screens) {
            const qint64 d = Distance(area, frame.topLeft());
            if (nearest < 0 || d < nearest) {
                nearest = d;
                best = &area;
            }
        }
    }
    return best;
}

} // namespace

QRect KeepOnScreen(const QRect &frame, const QList<QRect> &screens)
{
    if (screens.isEmpty() || !frame.isValid())
        return frame;
    const QRect *best = ScreenOf(frame, screens);
    const QRect &area = *best;
    QRect placed = frame;
    // Right and bottom first, so that a frame too large for the area keeps its top-left inside.
    if (placed.right() > area.right())
        placed.moveRight(area.right());
    if (placed.bottom() > area.bottom())
        placed.moveBottom(area.bottom());
    if (placed.left() < area.left())
        placed.moveLeft(area.left());
    if (placed.top() < area.top())
        placed.moveTop(area.top());
    return placed;
}

QRect Beside(const QRect &frame, const QRect &other, const QList<QRect> &screens)
{
    const QRect kept = KeepOnScreen(frame, screens);
    if (screens.isEmpty() || !frame.isValid() || !kept.intersects(other))
        return kept;
    // On the other window's screen: right of it, left of it, below, above, as near as possible
    // to where the frame was; the first that covers nothing of it, else the one that covers
    // least.
    const QList<QRect> area{*ScreenOf(other, screens)};
    const QRect tries[] = {
        QRect(QPoint(other.right() + 1, kept.top()), frame.size()),
        QRect(QPoint(other.left() - frame.width(), kept.top()), frame.size()),
        QRect(QPoint(kept.left(), other.bottom() + 1), frame.size()),
        QRect(QPoint(kept.left(), other.top() - frame.height()), frame.size()),
    };
    QRect best = kept;
    qint64 least = Overlap(kept, other);
    for (const QRect &t : tries) {
        const QRect c = KeepOnScreen(t, area);
        const qint64 covered = Overlap(c, other);
        if (covered == 0)
            return c;
        if (covered < least) {
            least = covered;
            best = c;
        }
    }
    return best;
}

void PlaceBeside(QWidget *window, const QWidget *other)
{
    const QMargins margins = FrameMargins(window);
    const QRect frame = QRect(window->geometry().topLeft(), window->size()).marginsAdded(margins);
    const QRect placed = Beside(frame, other->frameGeometry(), AvailableAreas());
    PlaceWindow(window, placed.topLeft() + QPoint(margins.left(), margins.top()));
}

void KeepInsideScreen(QWidget *window)
{
    const QList<QRect> areas = AvailableAreas();
    if (areas.isEmpty())
        return;
    // Before the window manager has framed it, a window's place is where its frame will stand.
    const QMargins margins = FrameMargins(window);
    QRect frame = window->frameGeometry();
    if (frame.size() == window->size())
        frame.setSize(window->size().grownBy(margins));
    // A window that may be resized is made small enough for the screen it shows on most; one of
    // a fixed size is only moved.
    const QRect &area = *ScreenOf(frame, areas);
    const QSize wanted = window->size().boundedTo(area.size().shrunkBy(margins)).expandedTo(window->minimumSize());
    if (wanted != window->size() && window->maximumSize().expandedTo(window->minimumSize()) != window->minimumSize()) {
        window->resize(wanted);
        frame.setSize(wanted.grownBy(margins));
    }
    const QRect target = KeepOnScreen(frame, areas);
    if (target.topLeft() != frame.topLeft())
        window->move(target.topLeft()); // a move places the frame
    // Checked again once the window manager has framed it and the window has its final size.
    TFrameCheck::For(window)->Arm();
}

void PlaceWindow(QWidget *window, QPoint clientPos)
{
    const bool framed = !(window->windowFlags() & Qt::FramelessWindowHint);
    const QMargins margins = framed ? LastFrame() : QMargins();
    const QRect frame = QRect(clientPos, window->size()).marginsAdded(margins);
    const QPoint client = KeepOnScreen(frame, AvailableAreas()).topLeft() + QPoint(margins.left(), margins.top());
    SetPlacedAt(window, client);
    window->setGeometry(QRect(client, window->size()));
    TFrameCheck::For(window)->Arm();
}

QMargins FrameMargins(const QWidget *window)
{
    if (window->windowFlags() & Qt::FramelessWindowHint)
        return QMargins();
    if (window->isVisible()) {
        const QRect frame = window->frameGeometry();
        const QRect client = window->geometry();
        const QMargins seen(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                            frame.bottom() - client.bottom());
        if (seen != QMargins())
            return seen;
    }
    return LastFrame();
}

QPoint PlacedAt(const QWidget *window)
{
    const QVariant placed = window->property(kPlacedAt);
    return placed.isValid() ? placed.toPoint() : QPoint(INT_MIN, INT_MIN);
}

void SetFramed(QWidget *window, bool framed)
{
    const Qt::WindowFlags flags = framed ? window->windowFlags() & ~Qt::FramelessWindowHint : window->windowFlags() | Qt::FramelessWindowHint;
    if (flags == window->windowFlags())
        return;
    const bool wasVisible = window->isVisible();
    const QRect client = window->geometry();
    window->setWindowFlags(flags);
    window->setGeometry(client);
    if (wasVisible)
        window->show();
}

void TStoredPlace::Apply(QWidget *window)
{
    const QPoint placed = PlacedAt(window);
    if (window->isVisible() && placed.x() != INT_MIN && window->geometry().topLeft() != placed)
        FPlace = window->geometry().topLeft();
    PlaceWindow(window, FPlace);
}

void TStoredPlace::Follow(const QWidget *window)
{
    const QPoint placed = PlacedAt(window);
    if (placed.x() != INT_MIN && window->geometry().topLeft() != placed)
        FPlace = window->geometry().topLeft();
}

void TStoredPlace::Keep(QWidget *window)
{
    Follow(window);
    PlaceWindow(window, window->geometry().topLeft());
}

QPoint TStoredPlace::ToStore(const QWidget *window) const
{
    const QPoint at = window->geometry().topLeft();
    return at == PlacedAt(window) ? FPlace : at;
}

} // namespace plk
