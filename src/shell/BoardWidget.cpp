#include "shell/BoardWidget.h"

#include <QMouseEvent>
#include <QPainter>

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
        setFixedSize(FBoard->Width(), FBoard->Height());
    }
    updateGeometry();
    update();
    BoardReplaced();
}

void TBoardWidget::BoardInvalidated(const QRect &rect)
{
    if (FBoard && size() != QSize(FBoard->Width(), FBoard->Height()))
        setFixedSize(FBoard->Width(), FBoard->Height());
    update(rect);
}

QSize TBoardWidget::sizeHint() const
{
    return FBoard ? QSize(FBoard->Width(), FBoard->Height()) : QSize(200, 300);
}

void TBoardWidget::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    p.fillRect(event->rect(), palette().window());
    if (FBoard) {
        FBoard->Paint(p, event->rect());
        PaintOverlay(p);
    }
}

void TBoardWidget::mousePressEvent(QMouseEvent *event)
{
    // The board plays the move right here; its animation keeps the interface responsive.
    if (FBoard)
        FBoard->MouseDown(event->button(), event->position().toPoint());
}

} // namespace plk
