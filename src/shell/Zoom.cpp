#include "shell/Zoom.h"

#include "platform/Errors.h"
#include "shell/MainForm.h"
#include "system/SettingNames.h"
#include "system/SysInfo.h"
#include "system/WindowPlace.h"

#include <QAction>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <climits>
#include <utility>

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

int FittingZoom(const QSize &window, const QSize &room, int wanted)
{
    // Rounded as the form rounds its zoomed sizes.
    auto fits = [&](int percent) {
        return qRound(window.width() * (percent / 100.0)) <= room.width()
            && qRound(window.height() * (percent / 100.0)) <= room.height();
    };
    int percent = qMin(ValidZoom(wanted), kZoomMax);
    while (percent > kZoomMin && !fits(percent))
        percent -= kZoomStep;
    return percent;
}

namespace {

// The screen that shows the middle of a window, or the window's own.
QScreen *ScreenUnder(const QWidget *window)
{
    QScreen *screen = QGuiApplication::screenAt(window->frameGeometry().center());
    return screen ? screen : window->screen();
}

// Tells when the window changes screens: when its native window says so, or when it has been
// moved to where another screen shows most of it (not every platform tells). A change of window
// mode makes a new native window, which is shown again: each one is followed.
class TScreenWatch : public QObject {
public:
    TScreenWatch(QWidget *window, std::function<void()> changed)
        : QObject(window), FWindow(window), FChanged(std::move(changed))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show && FWindow->windowHandle()) {
            connect(FWindow->windowHandle(), &QWindow::screenChanged, this, &TScreenWatch::ScreenChanged,
                    Qt::UniqueConnection);
            FScreen = ScreenUnder(FWindow);
        } else if (event->type() == QEvent::Move && FWindow->isVisible() && ScreenUnder(FWindow) != FScreen) {
            ScreenChanged();
        }
        return false;
    }

private:
    void ScreenChanged()
    {
        FScreen = ScreenUnder(FWindow);
        FChanged();
    }

    QWidget *FWindow;
    QPointer<QScreen> FScreen;
    std::function<void()> FChanged;
};

} // namespace

void TWindowZoom::FollowScreens(std::function<void()> rescale, std::function<void()> refit)
{
    new TScreenWatch(FWindow, [this, rescale = std::move(rescale), refit = std::move(refit)] {
        // Refitting resizes the window, which may take it to yet another screen: once is enough.
        static bool refitting = false;
        if (!refitting) {
            refitting = true;
            refit();
            refitting = false;
        }
        if (DeviceScale() != AppliedScale())
            rescale();
    });
}

TWindowZoom::TWindowZoom(QWidget *window, TMainFormUi &form, std::function<void()> relayout)
    : FWindow(window), FForm(form), FRelayout(std::move(relayout))
{
}

void TWindowZoom::MakeActions()
{
    // Unnamed, they are no part of the form the language files translate.
    auto zoomAction = [this](QList<QKeySequence> keys, int direction) {
        auto *action = new QAction(FWindow);
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        FWindow->addAction(action);
        QObject::connect(action, &QAction::triggered, FWindow, [this, direction] {
            Set(direction == 0 ? kZoomMin : StepZoom(FForm.ZoomPercent, direction));
        });
        return action;
    };
    // Qt matches the keypad's keys to these as well.
    actZoomIn = zoomAction({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)}, 1);
    actZoomOut = zoomAction({QKeySequence(Qt::CTRL | Qt::Key_Minus)}, -1);
    actZoomReset = zoomAction({QKeySequence(Qt::CTRL | Qt::Key_0)}, 0);
}

void TWindowZoom::ReadSetting(TSysComp *sysComp, bool firstStart)
{
    FSysComp = sysComp;
    const std::optional<int> zoom = Stored();
    FWanted = zoom.value_or(kZoomMin);
    FForm.ZoomPercent = FWanted;
    FChosen = zoom.has_value() || !firstStart;
}

int TWindowZoom::Percent() const
{
    return FForm.ZoomPercent;
}

std::optional<int> TWindowZoom::Stored() const
{
    const int stored = FSysComp->ReadRegInt(QString(), kZoom, INT_MIN);
    if (stored != INT_MIN)
        return ValidZoom(stored);
    // A value of another kind is a damaged one, not a missing one.
    const QString missing = QStringLiteral("\x01");
    if (FSysComp->ReadRegStr(QString(), kZoom, missing) != missing)
        return kZoomMin;
    return std::nullopt;
}

void TWindowZoom::Set(int percent)
{
    // Past the largest step that fits the screen the keys do nothing.
    const int zoom = qMin(ValidZoom(percent), FLimit);
    FChosen = true;
    FWanted = zoom;
    const bool changed = zoom != FForm.ZoomPercent;
    FForm.ZoomPercent = zoom;
    Store();
    if (changed)
        FRelayout();
}

void TWindowZoom::Store()
{
    try {
        FSysComp->SaveRegInt(QString(), kZoom, FForm.ZoomPercent);
    } catch (const EPlkError &) {
        // A zoom that cannot be kept still applies to this run.
    }
}

QScreen *TWindowZoom::ScreenFor(const QPoint &place) const
{
    if (FWindow->isVisible())
        return ScreenUnder(FWindow);
    QScreen *screen = QGuiApplication::screenAt(place);
    return screen ? screen : FWindow->screen();
}

void TWindowZoom::Fit(const QSize &designSize, const QPoint &place)
{
    QScreen *screen = ScreenFor(place);
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    if (!FChosen) {
        // A window that would be lost on a large screen starts larger.
        FChosen = true;
        FWanted = FirstStartZoom(designSize, area.size());
        FForm.ZoomPercent = FWanted;
        Store();
    }
    // A window larger than the screen would hide its own buttons and board; the player's zoom
    // comes back on a screen large enough for it.
    FLimit = FittingZoom(designSize, area.size().shrunkBy(FrameMargins(FWindow)));
    FForm.ZoomPercent = qMin(FWanted, FLimit);
}

qreal TWindowZoom::DeviceScale() const
{
    return FForm.ZoomFactor() * FWindow->devicePixelRatioF();
}

} // namespace plk
