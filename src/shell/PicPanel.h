#pragma once
// A panel whose face is a repeated tile picture. The picture is kept as large as the panel and
// rebuilt on every resize, optionally brightened or darkened, and the tiling grid can be shifted
// so that panels side by side or nested in each other continue one seamless pattern.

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

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QImage FPanelPicture;
    const QImage *FTileBitmap = nullptr;
    int FBrightness = 0;
    int FOffsetX = 0;
    int FOffsetY = 0;
};

} // namespace plk
