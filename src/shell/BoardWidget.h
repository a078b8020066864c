#pragma once
// Shows a board on screen and hands mouse presses to it.
//
// The board's coordinates are its own design pixels. A zoomed widget shows the board zoom times
// larger: it paints through a scaling transform and maps mouse positions back to the board.

#include "engine/Spielfeld.h"

#include <QPointer>
#include <QWidget>

namespace plk {

class TBoardWidget : public QWidget, public TBoardView {
    Q_OBJECT
public:
    explicit TBoardWidget(QWidget *parent = nullptr);
    ~TBoardWidget() override;

    // The widget does not own the board; it follows the board's size.
    void SetBoard(TSpielfeld *board);
    TSpielfeld *Board() const { return FBoard; }

    // Board pixels to widget pixels; 1 shows the board pixel for pixel.
    qreal Zoom() const { return FZoom; }
    void SetZoom(qreal zoom);
    // The widget's part that shows a part of the board, and the board point under a widget
    // position (the mouse's).
    QRect WidgetRect(const QRect &boardRect) const;
    QPoint BoardPoint(const QPointF &widgetPos) const;

    void BoardInvalidated(const QRect &rect) override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    // The widget's size for the board at the zoom.
    QSize BoardSize() const;
    // The board's part shown by a part of the widget.
    QRect BoardRect(const QRect &widgetRect) const;
    // How the painter draws the board: scaled by the zoom, and smoothly wherever a board pixel
    // does not fall on exactly one device pixel.
    void SetUpPainter(QPainter &p) const;

    QPointer<TSpielfeld> FBoard;
    qreal FZoom = 1;
};

} // namespace plk
