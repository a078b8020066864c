#include "shell/PicPanel.h"

#include "shell/ImgRoutines.h"

#include <QMouseEvent>
#include <QPainter>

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
    p.drawImage(0, 0, FPanelPicture);
    p.end();
    if (OnPaint)
        OnPaint(this);
}

void TPicPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (FPanelPicture.size() != size()) {
        // The old content stays where it overlaps, as with a resized bitmap.
        QImage resized(size(), QImage::Format_RGB32);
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
    const QPoint at = parentWidget() ? pos() : QPoint(0, 0);
    const int left = at.x(), top = at.y();
    if (w > 0 && h > 0 && !FPanelPicture.isNull()) {
        const QImage block = work.convertToFormat(FPanelPicture.format());
        QPainter p(&FPanelPicture);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        for (int x = 0; x < left + width() + FOffsetX; x += w) {
            const int dx = x - left - FOffsetX;
            if (dx + w <= 0)
                continue; // wholly left of the picture: nothing of it would show
            for (int y = 0; y < top + height() + FOffsetY; y += h) {
                const int dy = y - top - FOffsetY;
                if (dy + h <= 0)
                    continue;
                p.drawImage(dx, dy, block);
            }
        }
    }
    update();
}

} // namespace plk
