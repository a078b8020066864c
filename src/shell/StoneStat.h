#pragma once
// The remaining-tiles strip: for every tile colour of the current game, the colour's tile
// picture followed by the number of tiles of that colour still on the board. It draws over a
// copy of its parent panel's picture, so it needs no background of its own.
//
// In a zoomed window the strip keeps its drawing in design units and paints it zoom times
// larger; wherever a design pixel takes other than one device pixel it draws over a copy of the
// panel's face at the screen's resolution, and the tiles from the board's @2x tile pictures.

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

    // Design units to widget pixels; 1 unless the window is zoomed. RefreshBackground makes it
    // take effect.
    qreal Zoom() const { return FZoom; }
    void SetZoom(qreal zoom);
    // Design units from one colour to the next; 40 unless a narrow window needs less.
    int Pitch() const { return FPitch; }
    void SetPitch(int pitch);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void EnsureBackground();
    void PaintStats(QPainter &p);
    // Device pixels per design pixel: the zoom times the screen's ratio.
    qreal DeviceScale() const { return FZoom * devicePixelRatioF(); }
    // The strip's place in the panel, in design units.
    QRectF DesignGeometry() const;

    QPointer<TSpielfeld> FBoard;
    QPointer<TGameType> FGameType;
    QImage FBackCache;
    // The panel's face under the strip at the device's resolution, where that is not the design's.
    QImage FDeviceBackCache;
    qreal FZoom = 1;
    int FPitch = 40;
};

} // namespace plk
