#pragma once
// A panel whose face is a repeated tile picture. The picture is kept as large as the panel and
// rebuilt on every resize, optionally brightened or darkened, and the tiling grid can be shifted
// so that panels side by side or nested in each other continue one seamless pattern.
//
// A zoomed panel keeps all of that in design units: its picture, its offsets and its tiling grid
// are those of the panel at its design size, while it stands on screen zoom times larger. It then
// draws its face at the screen's resolution instead of its picture: the tile scaled smoothly, or
// the @2x tile (the same tile with twice the pixels) where a design pixel takes more than one
// device pixel.

#include "platform/Events.h"

#include <QImage>
#include <QWidget>

namespace plk {

class TPicPanel : public QWidget, public TObject {
    Q_OBJECT
public:
    explicit TPicPanel(QWidget *parent = nullptr);
    ~TPicPanel() override;

    // Called after the panel has painted itself.
    TNotifyEvent OnPaint;
    // Called after the picture has been resized and retiled.
    TNotifyEvent OnResize;
    TNotifyEvent OnDblClick;

    // Retile on every resize; on from construction.
    bool AutoRetile = true;

    // The tile is not owned. It, the brightness and the offsets take effect at the next Retile.
    const QImage *TileBitmap() const { return FTileBitmap; }
    void SetTileBitmap(const QImage *tile) { FTileBitmap = tile; }
    const QImage &PanelPicture() const { return FPanelPicture; }
    int Brightness() const { return FBrightness; }
    void SetBrightness(int v) { FBrightness = v; }
    int OffsetX() const { return FOffsetX; }
    void SetOffsetX(int v) { FOffsetX = v; }
    int OffsetY() const { return FOffsetY; }
    void SetOffsetY(int v) { FOffsetY = v; }

    // Redraws the picture from the tile. The grid's origin lies at (-OffsetX, -OffsetY) of the
    // parent's client area; the panel shows its own part of it.
    void Retile();

    // Design units to widget pixels; 1 unless the window is zoomed. Takes effect at the next
    // resize or Retile.
    qreal Zoom() const { return FZoom; }
    void SetZoom(qreal zoom);
    // The tile with twice the pixels each way, or none; not owned. Used from the next Retile on,
    // when a design pixel takes more than one device pixel.
    void SetTileBitmap2x(const QImage *tile) { FTileBitmap2x = tile; }
    // The panel's size and its place in the parent, in design units.
    QSize DesignSize() const;
    QPoint DesignPos() const;
    // Device pixels per design pixel where the panel is shown: the zoom times the screen's ratio.
    qreal DeviceScale() const;
    // Draws the face over part (design coordinates of the panel) through the painter's transform.
    void PaintFace(QPainter &p, const QRectF &part) const;
    // The face of part (design coordinates of the panel) as a picture with ratio device pixels
    // per design pixel (its devicePixelRatio).
    QImage RenderFace(const QRectF &part, qreal ratio) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QImage FPanelPicture;
    const QImage *FTileBitmap = nullptr;
    const QImage *FTileBitmap2x = nullptr;
    qreal FZoom = 1;
    // What the face is drawn from, made by Retile when the panel is shown at another scale: the
    // tile as tiled (brightness applied), its @2x twin, and the grid's origin in the panel.
    QImage FFaceTile;
    QImage FFaceTile2x;
    QPoint FFaceOrigin;
    int FBrightness = 0;
    int FOffsetX = 0;
    int FOffsetY = 0;
};

} // namespace plk
