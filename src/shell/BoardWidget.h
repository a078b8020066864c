#pragma once
// Shows a board on screen and hands mouse presses to it.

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

    void BoardInvalidated(const QRect &rect) override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QPointer<TSpielfeld> FBoard;
};

} // namespace plk
