#pragma once
// The live preview: a board dealt by the game's own engine from the game type being edited, read
// from the very bytes a save would write, through the game's own reader. So it shows exactly
// what the game will show, the fall-back to the default game included.
//
// The board plays its animations in an event loop of its own, during which the editor keeps
// working: a new game type that arrives then waits until the board's call has returned, since a
// board must never be released under its own animation.

#include "engine/Spielfeld.h"

#include <QByteArray>
#include <QWidget>

#include <memory>

namespace plk {

class TGameType;

class TPreviewBoard : public QWidget, public TBoardView {
    Q_OBJECT
public:
    explicit TPreviewBoard(QWidget *parent = nullptr);
    ~TPreviewBoard() override;

    // The game type to show, as a file image; a new board is dealt from it.
    void ShowGameType(const QByteArray &fileImage);
    // A new deal of the same game type.
    void Redeal();
    // True while the board is inside a deal, move or undo.
    bool Busy() const { return FCalls > 0; }
    // What the game made of the file: empty when all is well.
    const QString &Status() const { return FStatus; }
    TSpielfeld *Board() const { return FBoard.get(); }
    TGameType *GameType() const { return FGameType.get(); }
    // Animation steps as the game times them, unless a test asks for speed (see TSpielfeld).
    void SetAnimationInterval(int ms)
    {
        FInterval = ms;
        if (FBoard)
            FBoard->SetAnimationInterval(ms);
    }

    void BoardInvalidated(const QRect &rect) override;
    QSize sizeHint() const override;

signals:
    void StatusChanged(const QString &status);
    // The board has returned from its last call: the preview may be released now.
    void Idle();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    // Deals from FPending when nobody is inside the board.
    void ApplyPending();
    void Deal();
    void Leave();
    void SetStatus(const QString &status);

    std::unique_ptr<TGameType> FGameType;
    std::unique_ptr<TSpielfeld> FBoard;
    QByteArray FPending;
    bool FHasPending = false;
    bool FRedealPending = false;
    int FCalls = 0;
    int FInterval = -1;
    QString FStatus;
};

} // namespace plk
