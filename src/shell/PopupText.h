#pragma once
// The small window that shows short game messages ("Game won!", "No luck there!") next to the
// mouse pointer instead of a message box, and fades out and hides by itself after 1.2 seconds.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>

class QLabel;
class QTimer;

namespace plk {

class TfrmPopupText : public QWidget {
    Q_OBJECT
public:
    // Opacity of a fresh message, and the step it loses per fading tick (0 to 255).
    static constexpr int kStartAlpha = 196;
    static constexpr int kAlphaStep = 20;
    // Ticks of 100 ms: fading starts on the fifth, the window hides on the twelfth.
    static constexpr int kTickMs = 100;
    static constexpr int kFirstFadeTick = 5;
    static constexpr int kLastTick = 12;

    // Translucent only where the desktop composites: asked of the system services.
    explicit TfrmPopupText(QWidget *parent = nullptr);
    // The caller decides on translucency (a window without it stays opaque and does not fade).
    TfrmPopupText(bool translucent, QWidget *parent);
    ~TfrmPopupText() override;

    // Shows text near the mouse pointer, on the screen under it, and starts the 1.2 seconds
    // anew; the window never takes the focus, so the main window keeps it.
    void ShowText(const QString &text);
    // The same for a given pointer position and screen rectangle.
    void ShowTextAt(const QString &text, const QPoint &pointer, const QRect &screen);

    // Shows text over a part of the screen instead of at the pointer: centred on it, or, beside,
    // just above it (below where the screen ends above). Either way inside the screen the part
    // lies on.
    void ShowTextOver(const QString &text, const QRect &area, bool beside);
    static QPoint PositionOver(const QRect &area, const QSize &window, const QRect &screen, bool beside);

    // Where a window of that size goes for the pointer: 20 pixels above it, or 40 below when
    // that would leave the screen at the top; centred on it, but starting at the screen's left
    // edge and ending 5 pixels before its right edge at the latest.
    static QPoint PopupPosition(const QPoint &pointer, const QSize &window, const QRect &screen);

    // Sets the label to text and the window to the label's size; full start opacity, count 0.
    void SetText(const QString &text);
    void FitToText();
    void SetAlpha(int value);

    int Alpha() const { return FAlpha; }
    int TickCount() const { return FTickCount; }
    bool Translucent() const { return FTranslucent; }
    QLabel *lblText() const { return FLabel; }
    QTimer *timerClose() const { return FTimer; }

public slots:
    void timerCloseTimer();

signals:
    // The message has gone, faded or hidden otherwise.
    void Hidden();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void FormCreate();

    QLabel *FLabel = nullptr;
    QTimer *FTimer = nullptr;
    bool FTranslucent = false;
    int FAlpha = kStartAlpha;
    int FTickCount = 0;
    // Set while the window is dragged by hand (where the desktop cannot move it for us): the
    // pointer's offset from the window's corner.
    bool FDragging = false;
    QPoint FDragOffset;
};

} // namespace plk
