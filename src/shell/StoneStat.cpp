/*
 * Draws, for each colour, its ball picture and the number of its tiles left on the board, over a
 * copy of the parent panel's face. The numbers are counted afresh at every paint, but the
 * background copy is cached until RefreshBackground drops it. After a change of zoom, place or
 * panel picture, RefreshBackground must therefore follow. Drawing is laid out in design units,
 * which the painter scales by the zoom.
 */
#include "shell/StoneStat.h"

#include "engine/Spielfeld.h"
#include "engine/Stein.h"
#include "gametype/GameType.h"
#include "media/KeyColour.h"
#include "shell/PicPanel.h"

#include <QMouseEvent>
#include <QPainter>

namespace plk {

TStoneStat::TStoneStat(QWidget *owner, TSpielfeld *board, TGameType *gameType)
    : QWidget(owner), FBoard(board), FGameType(gameType)
{
    // No background of our own: the parent panel shows through wherever the strip draws nothing.
}

TStoneStat::~TStoneStat() = default;

std::vector<int> TStoneStat::Counts() const
{
    std::vector<int> counts;
    if (!FBoard)
        return counts;
    counts.assign(size_t(qMax(0, FBoard->NrOfColors())), 0);
    for (const TStein *t = FBoard->FirstChild(); t; t = TSpielfeld::NextChild(t)) {
        // Action tiles belong to no colour's count; the range check below keeps other types from
        // indexing past the vector.
        if (t->IsAction())
            continue;
        const int type = t->MyType();
        if (type >= 0 && type < int(counts.size()))
            ++counts[size_t(type)];
    }
    return counts;
}

void TStoneStat::SetZoom(qreal zoom)
{
    if (zoom > 0)
        FZoom = zoom;
}

QRectF TStoneStat::DesignGeometry() const
{
    const QRectF place(geometry());
    return QRectF(place.topLeft() / FZoom, place.size() / FZoom);
}

void TStoneStat::EnsureBackground()
{
    // A strip without a size stores nothing, so a later call still takes the copy.
    if (!FBackCache.isNull() || width() <= 0 || height() <= 0)
        return;
    // The panel's picture is in design units: at zoom 1.5 a strip at (30, 15) of 300 x 36 pixels
    // copies from (20, 10), 200 x 24.
    const QRect design = FZoom == 1 ? geometry() : DesignGeometry().toRect();
    FBackCache = QImage(design.size(), QImage::Format_RGB32);
    FBackCache.fill(0xFFFFFFFFu);
    FDeviceBackCache = QImage();
    if (auto *panel = qobject_cast<TPicPanel *>(parentWidget())) {
        {
            QPainter p(&FBackCache);
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.drawImage(QPoint(0, 0), panel->PanelPicture(), design);
        }
        const qreal scale = DeviceScale();
        // The picture carries this scale as its pixel ratio, so under the painter's zoom it comes
        // out at design size.
        if (scale != 1)
            FDeviceBackCache = panel->RenderFace(DesignGeometry(), scale);
    }
}

void TStoneStat::DrawStats()
{
    if (!FBoard || !FGameType)
        return;
    // The copy is taken now, not at the next paint: a picture changed in between must not
    // slip in without RefreshBackground.
    EnsureBackground();
    update();
}

void TStoneStat::RefreshBackground()
{
    FBackCache = QImage();
    DrawStats();
}

void TStoneStat::SetPitch(int pitch)
{
    // The cached background does not depend on the pitch, so a repaint is enough.
    if (pitch > 0 && pitch != FPitch) {
        FPitch = pitch;
        update();
    }
}

void TStoneStat::PaintStats(QPainter &p)
{
    if (!FBoard || !FGameType)
        return;
    EnsureBackground();
    const bool scaled = DeviceScale() != 1;
    if (scaled) {
        p.scale(FZoom, FZoom);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
    }
    // Drawn one pixel in, as the strip always has; row and column 0 show the panel itself.
    if (scaled && !FDeviceBackCache.isNull())
        p.drawImage(QPointF(1, 1), FDeviceBackCache);
    else
        p.drawImage(1, 1, FBackCache);

    QFont font(QStringLiteral("Arial"));
    font.setPointSize(8);
    // Crisp figures in plain white, whatever the picture below them.
    font.setStyleStrategy(QFont::NoAntialias);
    p.setFont(font);
    p.setPen(QColor(0xFF, 0xFF, 0xFF));
    p.setBackgroundMode(Qt::TransparentMode);

    const std::vector<int> counts = Counts();
    const TImageList &balls = FGameType->BallsList();
    int x = 10;
    for (int i = 0; i < int(counts.size()); ++i) {
        const QImage pic = balls.GetImage(i);
        const QImage *twin = scaled ? FBoard->TilePicture2x(i) : nullptr;
        if (twin) {
            // QRect's corners are inclusive: from (x, 1) to (x + 19, 19) the picture is 20 wide
            // and 19 high.
            p.drawImage(QRectF(QRect(QPoint(x, 1), QPoint(x + 20, 20) - QPoint(1, 1))), *twin);
        } else if (!pic.isNull()) {
            p.drawImage(QRect(QPoint(x, 1), QPoint(x + 20, 20) - QPoint(1, 1)), WithoutKeyColour(pic));
        }
        p.drawText(QRect(x + 22, 3, 1000, 1000), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
                   QString::number(counts[size_t(i)]));
        // At a pitch of 40 the pictures start at 10, 50, 90 and their numbers at 32, 72, 112.
        x += FPitch;
    }
}

void TStoneStat::paintEvent(QPaintEvent *)
{
    // Runs before the tiles are counted, so a board changed by the handler shows in this paint.
    if (OnPaint)
        OnPaint(this);
    QPainter p(this);
    PaintStats(p);
}

void TStoneStat::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    // Releasing outside the strip cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && OnClick)
        OnClick(this);
}

void TStoneStat::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Taken here: a double-click is the clicked control's alone, not its parents' too.
    event->accept();
    if (OnDblClick)
        OnDblClick(this);
}

} // namespace plk
