#include "shell/BoardWidget.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace plk {

TBoardWidget::TBoardWidget(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The cursor keys come here; the window's own keys stay its shortcuts, since nothing here
    // claims them first.
    setFocusPolicy(Qt::StrongFocus);
    // A moving mouse hides the cursor and moves the outline: the pointer is followed without
    // a button held.
    setMouseTracking(true);
}

TBoardWidget::~TBoardWidget()
{
    if (FBoard)
        FBoard->SetView(nullptr);
}

void TBoardWidget::SetBoard(TSpielfeld *board)
{
    if (FBoard)
        FBoard->SetView(nullptr);
    FBoard = board;
    if (FBoard) {
        FBoard->SetView(this);
        setFixedSize(BoardSize());
    }
    updateGeometry();
    update();
    BoardReplaced();
}

void TBoardWidget::SetZoom(qreal zoom)
{
    if (zoom <= 0 || zoom == FZoom)
        return;
    FZoom = zoom;
    if (FBoard)
        setFixedSize(BoardSize());
    updateGeometry();
    update();
    // Whether the outline carries its number depends on the tiles' size on screen.
    FGroupTile = nullptr;
    SetGroup({}, QRect());
    UpdateGroup(true);
}

QSize TBoardWidget::BoardSize() const
{
    if (!FBoard)
        return QSize();
    if (FZoom == 1)
        return QSize(FBoard->Width(), FBoard->Height());
    return QSize(qRound(FBoard->Width() * FZoom), qRound(FBoard->Height() * FZoom));
}

QRect TBoardWidget::WidgetRect(const QRect &boardRect) const
{
    if (FZoom == 1)
        return boardRect;
    // Every widget pixel the part touches, so that nothing of it is left unpainted.
    const QRectF r(boardRect);
    return QRectF(r.topLeft() * FZoom, r.size() * FZoom).toAlignedRect();
}

QRect TBoardWidget::BoardRect(const QRect &widgetRect) const
{
    if (FZoom == 1)
        return widgetRect;
    const QRectF r(widgetRect);
    return QRectF(r.topLeft() / FZoom, r.size() / FZoom).toAlignedRect();
}

QPoint TBoardWidget::BoardPoint(const QPointF &widgetPos) const
{
    if (FZoom == 1)
        return widgetPos.toPoint();
    // The board pixel the position lies in.
    return QPoint(int(std::floor(widgetPos.x() / FZoom)), int(std::floor(widgetPos.y() / FZoom)));
}

void TBoardWidget::BoardInvalidated(const QRect &rect)
{
    if (FBoard && size() != BoardSize())
        setFixedSize(BoardSize());
    update(WidgetRect(rect));
}

QSize TBoardWidget::sizeHint() const
{
    return FBoard ? BoardSize() : QSize(200, 300);
}

void TBoardWidget::SetUpPainter(QPainter &p) const
{
    if (FZoom != 1)
        p.scale(FZoom, FZoom);
    // Pictures without an @2x twin of their own (a game type's, a player's) are scaled
    // smoothly rather than pixel-doubled.
    if (FZoom * devicePixelRatioF() != 1)
        p.setRenderHint(QPainter::SmoothPixmapTransform);
}

void TBoardWidget::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    p.fillRect(event->rect(), palette().window());
    if (!FBoard)
        return;
    SetUpPainter(p);
    FBoard->Paint(p, BoardRect(event->rect()));
    PaintOverlay(p);
    PaintSummary(p);
}

void TBoardWidget::mousePressEvent(QMouseEvent *event)
{
    // A click puts the summary away and shows the board as the game left it.
    ClearSummary();
    // The board plays the move right here; its animation keeps the interface responsive.
    if (FBoard)
        FBoard->MouseDown(event->button(), BoardPoint(event->position()));
}

} // namespace plk
