#pragma once
// The main window's zoom: the whole window, board, panels and texts, in steps of 25 % from 100 %
// to 300 %, kept as a percentage in the "Zoom" setting.

#include <QPoint>
#include <QSize>
#include <QtGlobal>

#include <functional>
#include <optional>

class QAction;
class QScreen;
class QWidget;

namespace plk {

class TSysComp;
struct TMainFormUi;

constexpr int kZoomMin = 100;
constexpr int kZoomMax = 300;
constexpr int kZoomStep = 25;

// A stored zoom as it is used: anything but a step between the limits is damaged and gives 100.
int ValidZoom(int percent);
// The next step up (direction > 0) or down (direction < 0), never past the limits.
int StepZoom(int percent, int direction);
// A first start's zoom for a window of the given size at 100 % on a screen of the given size:
// where the window would fill less than a third of the screen's height, the step that comes
// nearest to filling half of it, as far as the window still fits the screen's width; otherwise
// 100.
int FirstStartZoom(const QSize &window, const QSize &screen);
// The largest step up to wanted at which a window of the given size at 100 % still fits room
// (the screen's free area less the window manager's frame); 100 when not even that fits.
int FittingZoom(const QSize &window, const QSize &room, int wanted = kZoomMax);

// The zoom of a window as the player keeps it: the zoom keys, the stored zoom and a first
// start's pick; and the device scale the window is drawn at, which follows the zoom and the
// screen the window is on.
class TWindowZoom {
public:
    // The window's form holds the zoom (ZoomPercent) and applies it as it lays out; relayout
    // lays the window out anew after the zoom has changed.
    TWindowZoom(QWidget *window, TMainFormUi &form, std::function<void()> relayout);

    // The zoom keys on the window. They have no texts: no button or menu shows them.
    void MakeActions();
    QAction *actZoomIn = nullptr;
    QAction *actZoomOut = nullptr;
    QAction *actZoomReset = nullptr;

    // Takes the stored zoom, kept in sysComp from now on. At a first start without one the
    // first layout picks a zoom to suit the screen (ChooseFirst); later starts keep 100 %.
    void ReadSetting(TSysComp *sysComp, bool firstStart);
    int Percent() const;
    // The zoom in percent: applied at once and kept in the settings. A value that is no step
    // counts as 100; one larger than the screen allows stops at the largest that fits.
    void Set(int percent);
    // The zoom for a window of designSize at 100 % on the screen at place (or the window's own,
    // once shown): a first start's pick, made once and kept, so that later starts keep it; and
    // never more than fits that screen. The player's zoom is kept for a larger screen.
    void Fit(const QSize &designSize, const QPoint &place);

    // Device pixels per design pixel: the zoom times the screen's ratio.
    qreal DeviceScale() const;
    // Calls rescale whenever the window goes to a screen where the device scale is no longer the
    // applied one (a screen of another pixel ratio needs other pictures), and refit whenever it
    // goes to another screen at all (which may be smaller or larger).
    void FollowScreens(std::function<void()> rescale, std::function<void()> refit);
    // The device scale the window's @2x and device-scale pictures were last made for.
    qreal AppliedScale() const { return FAppliedScale; }
    void SetAppliedScale(qreal scale) { FAppliedScale = scale; }

private:
    // The stored zoom, 100 for a damaged one; none when the player never chose one.
    std::optional<int> Stored() const;
    void Store();
    // The screen the window is on, or at place while it is not shown yet.
    QScreen *ScreenFor(const QPoint &place) const;

    QWidget *FWindow;
    TMainFormUi &FForm;
    std::function<void()> FRelayout;
    TSysComp *FSysComp = nullptr;
    // The zoom is set: stored, not a first start, or picked at the first layout.
    bool FChosen = false;
    // The zoom the player chose (or the first start picked); the applied one may be less where
    // the screen is too small for it.
    int FWanted = kZoomMin;
    // The largest zoom the screen allowed at the last fit.
    int FLimit = kZoomMax;
    qreal FAppliedScale = 1;
};

} // namespace plk
