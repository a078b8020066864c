#include "shell/PicPanel.h"

#include "platform/Resources.h"
#include "shell/ImgRoutines.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace plk {

namespace {
// New picture areas start white, as a freshly sized bitmap does.
constexpr QRgb FreshPixel = 0xFFFFFFFF;
}

TPicPanel::TPicPanel(QWidget *parent) : QWidget(parent)
{
    // The picture covers the whole face; the panel face painted first is only ever hidden.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TPicPanel::~TPicPanel() = default;

void TPicPanel::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    p.fillRect(event->rect(), palette().window());
    if (DeviceScale() == 1) {
        p.drawImage(0, 0, FPanelPicture);
    } else {
        p.scale(FZoom, FZoom);
        const QRectF dirty(event->rect());
        PaintFace(p, QRectF(dirty.topLeft() / FZoom, dirty.size() / FZoom));
    }
    p.end();
    if (OnPaint)
        OnPaint(this);
}

void TPicPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (FPanelPicture.size() != DesignSize()) {
        // The old content stays where it overlaps, as with a resized bitmap.
        QImage resized(DesignSize(), QImage::Format_RGB32);
        if (!resized.isNull()) {
            resized.fill(FreshPixel);
            if (!FPanelPicture.isNull()) {
                QPainter p(&resized);
                p.setCompositionMode(QPainter::CompositionMode_Source);
                p.drawImage(0, 0, FPanelPicture);
            }
        }
        FPanelPicture = resized;
    }
    if (AutoRetile)
        Retile();
    if (OnResize)
        OnResize(this);
}

void TPicPanel::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Taken here: a double-click is the clicked control's alone, not its parents' too.
    event->accept();
    if (OnDblClick)
        OnDblClick(this);
}

void TPicPanel::Retile()
{
    if (!FTileBitmap)
        return;
    QImage work = FTileBitmap->convertToFormat(QImage::Format_RGB888);
    if (FBrightness != 0)
        AdjustBrightness(work, *FTileBitmap, FBrightness);
    const int w = work.width(), h = work.height();
    // A top-level panel has no parent area; its grid starts at its own corner.
    const QPoint at = DesignPos();
    const int left = at.x(), top = at.y();
    const QSize size = DesignSize();
    if (w > 0 && h > 0 && !FPanelPicture.isNull()) {
        const QImage block = work.convertToFormat(FPanelPicture.format());
        QPainter p(&FPanelPicture);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        for (int x = 0; x < left + size.width() + FOffsetX; x += w) {
            const int dx = x - left - FOffsetX;
            if (dx + w <= 0)
                continue; // wholly left of the picture: nothing of it would show
            for (int y = 0; y < top + size.height() + FOffsetY; y += h) {
                const int dy = y - top - FOffsetY;
                if (dy + h <= 0)
                    continue;
                p.drawImage(dx, dy, block);
            }
        }
    }
    // The face is drawn from the tile itself only where the panel is not shown pixel for pixel.
    const qreal scale = DeviceScale();
    FFaceTile = QImage();
    FFaceTile2x = QImage();
    if (scale != 1 && w > 0 && h > 0) {
        FFaceTile = work.convertToFormat(QImage::Format_RGB32);
        const QImage *twin = FTileBitmap2x;
        if (scale > 1 && twin && twin->size() == FTileBitmap->size() * ResourceRatio2x) {
            QImage work2x = twin->convertToFormat(QImage::Format_RGB888);
            if (FBrightness != 0)
                AdjustBrightness(work2x, *twin, FBrightness);
            FFaceTile2x = work2x.convertToFormat(QImage::Format_RGB32);
        }
        FFaceOrigin = QPoint(-left - FOffsetX, -top - FOffsetY);
    }
    update();
}

void TPicPanel::SetZoom(qreal zoom)
{
    if (zoom > 0)
        FZoom = zoom;
}

QSize TPicPanel::DesignSize() const
{
    if (FZoom == 1)
        return size();
    return QSize(qRound(width() / FZoom), qRound(height() / FZoom));
}

QPoint TPicPanel::DesignPos() const
{
    if (!parentWidget())
        return QPoint(0, 0);
    if (FZoom == 1)
        return pos();
    return QPoint(qRound(x() / FZoom), qRound(y() / FZoom));
}

qreal TPicPanel::DeviceScale() const
{
    return FZoom * devicePixelRatioF();
}

void TPicPanel::PaintFace(QPainter &p, const QRectF &part) const
{
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const bool twin = !FFaceTile2x.isNull();
    const QImage &tile = twin ? FFaceTile2x : FFaceTile;
    if (tile.isNull()) {
        // No tile to draw from: the picture itself, scaled.
        p.drawImage(QPointF(0, 0), FPanelPicture);
    } else {
        // One fill with the tile as a pattern: seamless at any scale, however the tiles fall on
        // the device's pixels.
        QBrush pattern(tile);
        const qreal k = twin ? 1.0 / ResourceRatio2x : 1.0;
        pattern.setTransform(QTransform::fromTranslate(FFaceOrigin.x(), FFaceOrigin.y()).scale(k, k));
        p.fillRect(part, pattern);
    }
    p.restore();
}

QImage TPicPanel::RenderFace(const QRectF &part, qreal ratio) const
{
    const QSize pixels(int(std::ceil(part.width() * ratio)), int(std::ceil(part.height() * ratio)));
    QImage face(pixels, QImage::Format_RGB32);
    if (face.isNull())
        return face;
    face.fill(FreshPixel);
    face.setDevicePixelRatio(ratio);
    QPainter p(&face);
    p.translate(-part.topLeft());
    PaintFace(p, part);
    return face;
}

} // namespace plk
