// Keyboard play and the group outline: the cursor frame that the cursor keys move over the board
// and that Enter and Space click through, and the outline of the group a click would take, with
// the number of its tiles. Both are drawn over the board in board coordinates.

#include "engine/Stein.h"
#include "shell/BoardWidget.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <unordered_set>

namespace plk {

namespace {

const QColor kCursorColour(255, 214, 0);
const QColor kOutlineColour(255, 255, 255);
const QColor kShadowColour(0, 0, 0);

} // namespace

// The outline of a set of tiles: along the sides a tile shares with no other tile of the set.
QPainterPath TBoardWidget::OutlineOf(const std::vector<QRect> &tiles, QRect &bounds)
{
    QPainterPath path;
    auto key = [](int x, int y) { return (quint64(quint32(x)) << 32) | quint32(y); };
    std::unordered_set<quint64> cells;
    bounds = QRect();
    for (const QRect &r : tiles) {
        cells.insert(key(r.x(), r.y()));
        bounds |= r;
    }
    for (const QRect &r : tiles) {
        const int x0 = r.x(), y0 = r.y(), x1 = r.x() + r.width(), y1 = r.y() + r.height();
        auto side = [&](int nx, int ny, QPointF from, QPointF to) {
            if (cells.count(key(nx, ny)) == 0) {
                path.moveTo(from);
                path.lineTo(to);
            }
        };
        side(x0, y0 - r.height(), QPointF(x0, y0), QPointF(x1, y0));
        side(x0, y0 + r.height(), QPointF(x0, y1), QPointF(x1, y1));
        side(x0 - r.width(), y0, QPointF(x0, y0), QPointF(x0, y1));
        side(x0 + r.width(), y0, QPointF(x1, y0), QPointF(x1, y1));
    }
    return path;
}

void TBoardWidget::SetHint(const std::vector<QRect> &tiles)
{
    if (tiles == FHintTiles)
        return;
    RepaintBoardArea(FHintBounds.adjusted(-4, -4, 4, 4));
    FHintTiles = tiles;
    FHintPath = OutlineOf(tiles, FHintBounds);
    RepaintBoardArea(FHintBounds.adjusted(-4, -4, 4, 4));
}

void TBoardWidget::BoardReplaced()
{
    FSummaryShown = false;
    FSummaryBox = QRect();
    SetHint({});
    // The cursor keeps its cell on the next board, as far as that board reaches.
    FGroupTile = nullptr;
    SetGroup({}, QRect());
    if (FBoard) {
        const int lastColumn = qMax(0, FBoard->Columns() - 1), lastRow = qMax(0, FBoard->Rows() - 1);
        FCursor = QPoint(qBound(0, FCursor.x(), lastColumn), FCursor.y() < 0 ? lastRow : qBound(0, FCursor.y(), lastRow));
    }
    BoardStateChanged();
}

void TBoardWidget::BoardStateChanged()
{
    if (!FBoard)
        return;
    emit BoardBusyChanged();
    if (FBoard->MoveInProgress()) {
        // The tiles are about to move: the outlines no longer show what a click would take, and
        // a finished game's summary no longer what is on the board.
        ClearSummary();
        SetHint({});
        FGroupTile = nullptr;
        SetGroup({}, QRect());
        return;
    }
    // The cursor stays on the tile nearest to where it stood.
    const QPoint cell = NearestTileCell(FCursor);
    if (cell != FCursor && FCursorShown) {
        RepaintBoardArea(CellRect(FCursor));
        RepaintBoardArea(CellRect(cell));
    }
    FCursor = cell;
    UpdateGroup(true);
}

void TBoardWidget::RepaintBoardArea(const QRect &rect)
{
    // The same way as the board's own areas.
    BoardInvalidated(rect);
}

void TBoardWidget::PaintOverlay(QPainter &p)
{
    if (FGroupCount == 0 && !FCursorShown && FHintTiles.empty())
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    if (!FHintTiles.empty()) {
        // The hint in the cursor's yellow, dashed, so it reads apart from the group outline.
        p.setPen(QPen(kShadowColour, 4.0, Qt::SolidLine, Qt::SquareCap));
        p.drawPath(FHintPath);
        p.setPen(QPen(kCursorColour, 2.0, Qt::DashLine, Qt::SquareCap));
        p.drawPath(FHintPath);
    }
    if (FGroupCount > 0) {
        // A dark edge under a light one shows on light and dark tiles alike; even widths on
        // the tiles' edges cover whole pixels.
        p.setPen(QPen(kShadowColour, 4.0, Qt::SolidLine, Qt::SquareCap));
        p.drawPath(FGroupPath);
        p.setPen(QPen(kOutlineColour, 2.0, Qt::SolidLine, Qt::SquareCap));
        p.drawPath(FGroupPath);
    }
    if (GroupCountShown()) {
        const qreal radius = FBadge.height() / 2.0;
        p.setPen(QPen(kOutlineColour, 1.0));
        p.setBrush(QColor(0, 0, 0, 200));
        p.drawRoundedRect(QRectF(FBadge).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
        QFont f = font();
        f.setBold(true);
        f.setPixelSize(qMax(1, FBadge.height() - 4));
        p.setFont(f);
        p.drawText(FBadge, Qt::AlignCenter, QString::number(FGroupCount));
    }
    if (FCursorShown) {
        const QRectF frame = QRectF(CellRect(FCursor)).adjusted(2, 2, -2, -2);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(kShadowColour, 4.0));
        p.drawRoundedRect(frame, 3, 3);
        p.setPen(QPen(kCursorColour, 2.0));
        p.drawRoundedRect(frame, 3, 3);
    }
    p.restore();
}

void TBoardWidget::mouseMoveEvent(QMouseEvent *event)
{
    // A window coming up under a resting pointer reports it again where it was: only a real
    // movement hands the board back to the mouse.
    if (FCursorShown && event->position() != FPointerAtCursor)
        HideCursor();
    FPointer = event->position();
    FHover = BoardPoint(event->position());
    UpdateGroup(false);
    QWidget::mouseMoveEvent(event);
}

void TBoardWidget::leaveEvent(QEvent *event)
{
    FPointer.reset();
    FHover.reset();
    UpdateGroup(false);
    QWidget::leaveEvent(event);
}

void TBoardWidget::keyPressEvent(QKeyEvent *event)
{
    if (CursorKey(event->key(), event->modifiers(), event->isAutoRepeat())) {
        ClearSummary();
        event->accept();
    }
    else
        QWidget::keyPressEvent(event);
}

bool TBoardWidget::CursorKey(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat)
{
    // Keys of the number pad carry a modifier of their own; any other leaves the key alone.
    if (!FBoard || FBoard->Columns() <= 0 || FBoard->Rows() <= 0 || (modifiers & ~Qt::KeypadModifier))
        return false;
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: break;
    default: return false;
    }
    QPoint cell = FCursor;
    if (!FCursorShown) {
        // The keyboard takes over on the tile under the pointer, or where the cursor was last.
        if (FHover && FBoard->StoneAt(FHover->x(), FHover->y()))
            cell = FBoard->CellAt(FHover->x(), FHover->y());
        cell = NearestTileCell(cell);
        // The first key only shows the cursor (Home and End also take it there): nothing is
        // played on a tile the player has not seen framed.
        if (key != Qt::Key_Home && key != Qt::Key_End) {
            ShowCursorAt(cell);
            return true;
        }
    }
    const int columns = FBoard->Columns(), rows = FBoard->Rows();
    // Empty cells are passed over: up and down to the next tile of the column, sideways to the
    // next column with tiles, on its tile nearest to the row. At an edge the cursor stays.
    switch (key) {
    case Qt::Key_Up:
        for (int r = cell.y() - 1; r >= 0; --r)
            if (TileIn(QPoint(cell.x(), r))) {
                cell.setY(r);
                break;
            }
        break;
    case Qt::Key_Down:
        for (int r = cell.y() + 1; r < rows; ++r)
            if (TileIn(QPoint(cell.x(), r))) {
                cell.setY(r);
                break;
            }
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End: {
        const bool leftwards = key == Qt::Key_Left || key == Qt::Key_End;
        int c = key == Qt::Key_Left ? cell.x() - 1 : key == Qt::Key_Right ? cell.x() + 1 : leftwards ? columns - 1 : 0;
        for (; c >= 0 && c < columns; c += leftwards ? -1 : 1) {
            const int r = NearestRowIn(c, cell.y());
            if (r >= 0) {
                cell = QPoint(c, r);
                break;
            }
        }
        break;
    }
    default:
        // Enter and Space: the same click as the mouse's, queued while a move runs. A held key
        // clicks once: its repeats would pile up clicks behind a running move.
        if (!autoRepeat)
            FBoard->Click(TileIn(cell));
        return true;
    }
    ShowCursorAt(cell);
    return true;
}

void TBoardWidget::ShowCursorAt(QPoint cell)
{
    if (FCursorShown && cell == FCursor)
        return;
    if (FCursorShown)
        RepaintBoardArea(CellRect(FCursor));
    if (!FCursorShown)
        FPointerAtCursor = FPointer ? *FPointer : QPointF(mapFromGlobal(QCursor::pos()));
    FCursor = cell;
    FCursorShown = true;
    RepaintBoardArea(CellRect(FCursor));
    UpdateGroup(false);
}

void TBoardWidget::HideCursor()
{
    if (!FCursorShown)
        return;
    FCursorShown = false;
    RepaintBoardArea(CellRect(FCursor));
    UpdateGroup(false);
}

std::optional<QRect> TBoardWidget::CursorFrame() const
{
    if (!FCursorShown || !FBoard)
        return std::nullopt;
    return WidgetRect(CellRect(FCursor));
}

QRect TBoardWidget::CellRect(QPoint cell) const
{
    if (!FBoard)
        return QRect();
    const int w = FBoard->Steinbreite(), h = FBoard->Steinhoehe();
    return QRect(cell.x() * w, cell.y() * h, w, h);
}

TStein *TBoardWidget::TileIn(QPoint cell) const
{
    if (!FBoard)
        return nullptr;
    const QRect r = CellRect(cell);
    return FBoard->StoneAt(r.x() + r.width() / 2, r.y() + r.height() / 2);
}

int TBoardWidget::NearestRowIn(int column, int row) const
{
    const int rows = FBoard ? FBoard->Rows() : 0;
    // The row itself, then one below, one above and so on: tiles rest at the bottom.
    for (int d = 0; d < 2 * rows; ++d) {
        const int r = d % 2 == 1 ? row + (d + 1) / 2 : row - d / 2;
        if (r >= 0 && r < rows && TileIn(QPoint(column, r)))
            return r;
    }
    return -1;
}

QPoint TBoardWidget::NearestTileCell(QPoint cell) const
{
    if (!FBoard || TileIn(cell))
        return cell;
    QPoint best = cell;
    qint64 bestDistance = -1;
    // From the bottom row up and from the left: among equally near tiles the lower and the
    // more left one, where the tiles fall and close up to.
    for (int r = FBoard->Rows() - 1; r >= 0; --r)
        for (int c = 0; c < FBoard->Columns(); ++c) {
            const qint64 dx = c - cell.x(), dy = r - cell.y();
            const qint64 distance = dx * dx + dy * dy;
            if ((bestDistance < 0 || distance < bestDistance) && TileIn(QPoint(c, r))) {
                best = QPoint(c, r);
                bestDistance = distance;
            }
        }
    return best;
}

void TBoardWidget::SetShowGroup(bool on)
{
    if (FShowGroup == on)
        return;
    FShowGroup = on;
    UpdateGroup(true);
}

TStein *TBoardWidget::GroupTarget() const
{
    if (!FBoard || !FShowGroup)
        return nullptr;
    if (FCursorShown)
        return TileIn(FCursor);
    return FHover ? FBoard->StoneAt(FHover->x(), FHover->y()) : nullptr;
}

void TBoardWidget::UpdateGroup(bool boardChanged)
{
    // The board's answer is asked for only when the tile or the board changed, never per paint.
    TStein *target = GroupTarget();
    if (target == FGroupTile && !boardChanged)
        return;
    FGroupTile = target;
    std::vector<QRect> tiles;
    if (target)
        for (const TStein *t : FBoard->RemovedByClick(target))
            tiles.push_back(t->BoundsRect());
    SetGroup(tiles, target ? target->BoundsRect() : QRect());
}

void TBoardWidget::SetGroup(const std::vector<QRect> &tiles, const QRect &anchor)
{
    const int count = int(tiles.size());
    if (tiles == FGroupTiles && count == FGroupCount && (count == 0 || anchor == FGroupAnchor))
        return;
    RepaintBoardArea(GroupArea());
    FGroupTiles = tiles;
    FGroupCount = count;
    FGroupAnchor = anchor;
    FGroupPath = QPainterPath();
    FBadge = QRect();
    if (count == 0) {
        FGroupBounds = QRect();
        return;
    }
    QRect bounds;
    FGroupPath = OutlineOf(tiles, bounds);
    FGroupBounds = bounds;
    // The count sits on the top right corner of the tile it is for, inside the board; on tiles
    // too small for it the outline goes without.
    if (!FBoard || qMin(FBoard->Steinbreite(), FBoard->Steinhoehe()) * FZoom < kCountTileSize) {
        RepaintBoardArea(GroupArea());
        return;
    }
    const int h = qBound(14, FBoard->Steinhoehe() * 2 / 3, 28);
    QFont f = font();
    f.setBold(true);
    f.setPixelSize(h - 4);
    const int w = qMax(h, QFontMetrics(f).horizontalAdvance(QString::number(count)) + h / 2 + 2);
    QRect badge(anchor.x() + anchor.width() - w / 2, anchor.y() - h / 2, w, h);
    const QRect board(0, 0, FBoard->Width(), FBoard->Height());
    badge.moveLeft(qMax(board.left(), qMin(badge.left(), board.right() + 1 - w)));
    badge.moveTop(qMax(board.top(), qMin(badge.top(), board.bottom() + 1 - h)));
    FBadge = badge;
    RepaintBoardArea(GroupArea());
}

QRect TBoardWidget::GroupArea() const
{
    if (FGroupCount == 0)
        return QRect();
    const QRect outline = FGroupBounds.adjusted(-3, -3, 3, 3);
    return FBadge.isEmpty() ? outline : outline | FBadge.adjusted(-1, -1, 1, 1);
}

} // namespace plk
