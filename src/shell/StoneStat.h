#pragma once
// The remaining-tiles strip: for every tile colour of the current game, the colour's tile
// picture followed by the number of tiles of that colour still on the board. It draws over a
// copy of its parent panel's picture, so it needs no background of its own.

#include "engine/EngineTypes.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace plk {

class TSpielfeld;
class TGameType;
class TPicPanel;

class TStoneStat : public QWidget, public TObject {
    Q_OBJECT
public:
    // The owner becomes the parent; it must be a TPicPanel for the strip to have a background.
    TStoneStat(QWidget *owner, TSpielfeld *board, TGameType *gameType);
    ~TStoneStat() override;

    TNotifyEvent OnPaint;
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;

    // Draws the strip again; the host calls it after every move and undo and at the game's end.
    void DrawStats();
    // Forgets the copy of the panel's picture and draws with a new one (after the panel changed).
    void RefreshBackground();

    // The number of tiles on the board of each colour 0 .. NrOfColors - 1; action tiles count
    // for none. Empty without a board.
    std::vector<int> Counts() const;
    const QImage &BackCache() const { return FBackCache; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void EnsureBackground();
    void PaintStats(QPainter &p);

    QPointer<TSpielfeld> FBoard;
    QPointer<TGameType> FGameType;
    QImage FBackCache;
};

} // namespace plk
