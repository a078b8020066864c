#include "shell/PopupText.h"

#include "system/SysServices.h"

#include <QCursor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace plk {

namespace {

// Windows 2000 (5.0) was the first with translucent windows; the services report 5.0 exactly
// when the desktop composites.
bool DesktopShowsTranslucency()
{
    try {
        const TSysServices services;
        return services.System() == bsWinNT && services.SystemVersion() > 4.9;
    } catch (...) {
        // A failed question leaves the window opaque: it still shows its message.
        return false;
    }
}

} // namespace

TfrmPopupText::TfrmPopupText(QWidget *parent)
    : TfrmPopupText(DesktopShowsTranslucency(), parent)
{
}

TfrmPopupText::TfrmPopupText(bool translucent, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                          | Qt::WindowDoesNotAcceptFocus),
      FTranslucent(translucent)
{
    FormCreate();
}

TfrmPopupText::~TfrmPopupText() = default;

void TfrmPopupText::FormCreate()
{
    setObjectName(QStringLiteral("frmPopupText"));
    // The main window keeps the keyboard while a message shows.
    setAttribute(Qt::WA_ShowWithoutActivating);
    resize(184, 103);

    FLabel = new QLabel(this);
    FLabel->setObjectName(QStringLiteral("lblText"));
    FLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    FLabel->setWordWrap(true);
    FLabel->setMargin(0);
    FLabel->setIndent(0);
    FLabel->setContentsMargins(0, 0, 0, 0);
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    font.setPixelSize(24);
    FLabel->setFont(font);
    // Presses on the text reach the window, so that the text drags it too and clicks do nothing.
    FLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    FLabel->setGeometry(0, 0, 7, QFontMetrics(font).height());

    FTimer = new QTimer(this);
    FTimer->setObjectName(QStringLiteral("timerClose"));
    FTimer->setInterval(kTickMs);
    connect(FTimer, &QTimer::timeout, this, &TfrmPopupText::timerCloseTimer);

    FAlpha = kStartAlpha;
    SetAlpha(FAlpha);
}

void TfrmPopupText::SetAlpha(int value)
{
    if (FTranslucent)
        setWindowOpacity(qBound(0, value, 255) / 255.0);
}

void TfrmPopupText::SetText(const QString &text)
{
    // Lines break only where the text asks for it, unless a line is wider than the screen.
    const QScreen *target = screen() ? screen() : QGuiApplication::primaryScreen();
    const int maxWidth = target ? qMax(1, target->geometry().width() - 9) : 4096;
    const QFontMetrics metrics(FLabel->font());
    const QRect used = metrics.boundingRect(QRect(0, 0, maxWidth, 1 << 20),
                                            Qt::AlignHCenter | Qt::TextWordWrap, text);
    FLabel->setText(text);
    FLabel->setGeometry(0, 0, used.width(), qMax(used.height(), metrics.height()));
    FitToText();
}

void TfrmPopupText::FitToText()
{
    FAlpha = kStartAlpha;
    FTickCount = 0;
    // A little room right of the text, as the window always had.
    resize(FLabel->width() + 4, FLabel->height());
    SetAlpha(FAlpha);
}

QPoint TfrmPopupText::PopupPosition(const QPoint &pointer, const QSize &window,
                                    const QRect &screen)
{
    int top = pointer.y() - window.height() - 20;
    if (top < screen.top())
        top = pointer.y() + 40;
    int left = pointer.x() - window.width() / 2;
    if (left < screen.left())
        left = screen.left();
    if (left + window.width() > screen.left() + screen.width())
        left = screen.left() + screen.width() - window.width() - 5;
    return {left, top};
}

void TfrmPopupText::ShowText(const QString &text)
{
    const QPoint pointer = QCursor::pos();
    const QScreen *target = QGuiApplication::screenAt(pointer);
    if (!target)
        target = QGuiApplication::primaryScreen();
    ShowTextAt(text, pointer, target ? target->geometry() : QRect(0, 0, 1 << 16, 1 << 16));
}

void TfrmPopupText::ShowTextAt(const QString &text, const QPoint &pointer, const QRect &screen)
{
    SetText(text);
    move(PopupPosition(pointer, size(), screen));
    // A new message gets its full time: the count has just gone back to 0.
    FTimer->start();
    show();
    raise();
}

QPoint TfrmPopupText::PositionOver(const QRect &area, const QSize &window, const QRect &screen, bool beside)
{
    // A small gap keeps the part (the keyboard's frame) in sight.
    constexpr int gap = 6;
    int top = area.center().y() - window.height() / 2;
    if (beside) {
        top = area.top() - gap - window.height();
        if (top < screen.top())
            top = area.bottom() + 1 + gap;
    }
    const int left = area.center().x() - window.width() / 2;
    // qBound wants its lower end first: a window wider than the screen starts at its left edge.
    const auto inside = [](int value, int low, int high) { return qMax(low, qMin(value, high)); };
    return {inside(left, screen.left(), screen.left() + screen.width() - window.width()),
            inside(top, screen.top(), screen.top() + screen.height() - window.height())};
}

void TfrmPopupText::ShowTextOver(const QString &text, const QRect &area, bool beside)
{
    const QScreen *target = QGuiApplication::screenAt(area.center());
    if (!target)
        target = QGuiApplication::primaryScreen();
    SetText(text);
    move(PositionOver(area, size(), target ? target->geometry() : QRect(0, 0, 1 << 16, 1 << 16), beside));
    FTimer->start();
    show();
    raise();
}

void TfrmPopupText::timerCloseTimer()
{
    ++FTickCount;
    if (FTickCount < kFirstFadeTick)
        return;
    FAlpha -= kAlphaStep;
    SetAlpha(FAlpha);
    if (FTickCount >= kLastTick) {
        FTimer->stop();
        hide();
    }
}

void TfrmPopupText::mousePressEvent(QMouseEvent *event)
{
    // A press anywhere drags the window; it never closes it.
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    // Wayland lets no window place itself: the desktop moves it where it can.
    if (windowHandle() && windowHandle()->startSystemMove()) {
        event->accept();
        return;
    }
    FDragging = true;
    FDragOffset = event->globalPosition().toPoint() - pos();
    event->accept();
}

void TfrmPopupText::mouseMoveEvent(QMouseEvent *event)
{
    if (FDragging && (event->buttons() & Qt::LeftButton))
        move(event->globalPosition().toPoint() - FDragOffset);
    event->accept();
}

void TfrmPopupText::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        FDragging = false;
    event->accept();
}

void TfrmPopupText::hideEvent(QHideEvent *event)
{
    // However the window goes away, nothing keeps ticking for it.
    FTimer->stop();
    FDragging = false;
    QWidget::hideEvent(event);
    emit Hidden();
}

} // namespace plk
