/*
 * Keeps the tiles of a board, deals or lays them out, finds the tile under a point, links
 * neighbours and paints. FTiles owns the tiles, while a linked child list holds those on the board
 * in paint order, last on top. From that list a grid value is built when first needed after a
 * change; if the tiles don't fit the grid, lookups and linking fall back to scanning the list. A
 * layout is made with PlaceStone and closed with EndLayout, whereas NewGame does the whole deal
 * itself. Repaints are gathered into one rectangle and reported to the view later.
 */
#include "engine/Spielfeld.h"

#include "engine/GameLog.h"
#include "engine/LocalTime.h"
#include "engine/Stein.h"

#include <QDateTime>
#include <QPainter>
#include "media/ImageList.h"

namespace plk {

TSpielfeld::TSpielfeld(QObject *owner)
    : QObject(owner), FLog(std::make_unique<TGameLog>(this))
{
    FTimer.setTimerType(Qt::PreciseTimer);
    connect(&FTimer, &QTimer::timeout, this, &TSpielfeld::AnimationStep);
    UpdateSize();
}

TSpielfeld::~TSpielfeld()
{
    // The timer stops first, so no animation step can run on tiles that are going away.
    FTimer.stop();
    // What waited for this board's moves goes with its tiles.
    FRequests->DropAtMoveEnd();
    // The log's entries refer to removed tiles that FTiles owns, so the log goes before them.
    FLog.reset();
    DestroyAllTiles();
}

void TSpielfeld::DestroyAllTiles()
{
    // The list is emptied before the tiles are destroyed, so a walk over the children can't reach
    // a dead tile.
    FFirst = FLast = nullptr;
    FChildCount = 0;
    // Last child first, as the tiles were made.
    while (!FTiles.empty())
        FTiles.pop_back();
    // FByNummer still points at the destroyed tiles until the next rebuild, so the value must not
    // count as exact.
    FValueState = vsDirty;
}

void TSpielfeld::SetRows(int v)
{
    FRows = v;
    UpdateSize();
}

void TSpielfeld::SetColumns(int v)
{
    FColumns = v;
    UpdateSize();
}

void TSpielfeld::SetSteinhoehe(int v)
{
    FSteinhoehe = v;
    UpdateSize();
}

void TSpielfeld::SetSteinbreite(int v)
{
    FSteinbreite = v;
    UpdateSize();
}

void TSpielfeld::UpdateSize()
{
    // Tiles already on the board keep their bounds here. Since the cell grid is derived from these
    // same four numbers, the value has to be built again.
    FWidth = FColumns * FSteinbreite;
    FHeight = FRows * FSteinhoehe;
    FValueState = vsDirty;
    Invalidate();
}

void TSpielfeld::SetBackground(const QImage *bg)
{
    FBackground = bg;
    Invalidate();
}

TDateTime TSpielfeld::Now() const
{
    return Clock ? Clock() : NowLocal();
}

// ---- Child list ---------------------------------------------------------------------------

TStein *TSpielfeld::NewTile()
{
    // The new tile is owned by FTiles but is not yet a child: it is neither painted nor found
    // until AttachChild.
    FTiles.push_back(std::unique_ptr<TStein>(new TStein(this)));
    return FTiles.back().get();
}

void TSpielfeld::AttachChild(TStein *t)
{
    // Attaching twice would tie the list into a loop, so a tile already in it is left alone.
    if (t->FAttached)
        return;
    t->FPrev = FLast;
    t->FNext = nullptr;
    if (FLast)
        FLast->FNext = t;
    else
        FFirst = t;
    FLast = t;
    t->FAttached = true;
    ++FChildCount;
    TilesChanged();
    Invalidate(t->BoundsRect());
}

void TSpielfeld::DetachChild(TStein *t)
{
    // This only unlinks. FTiles goes on owning the tile, which is how a removed tile can live on
    // outside the board.
    if (!t->FAttached)
        return;
    if (t->FPrev)
        t->FPrev->FNext = t->FNext;
    else
        FFirst = t->FNext;
    if (t->FNext)
        t->FNext->FPrev = t->FPrev;
    else
        FLast = t->FPrev;
    // With the links cleared, NextChild gives null for a detached tile, so a loop that detaches as
    // it goes must fetch the next child first.
    t->FPrev = t->FNext = nullptr;
    t->FAttached = false;
    --FChildCount;
    TilesChanged();
    Invalidate(t->BoundsRect());
}

void TSpielfeld::BringToFront(TStein *t)
{
    // The last child is painted last and found first by the scan, so being in front means being
    // last in the list.
    if (!t->FAttached || t == FLast)
        return;
    DetachChild(t);
    AttachChild(t);
}

TStein *TSpielfeld::NextChild(const TStein *t)
{
    return t ? t->FNext : nullptr;
}

TStoneList TSpielfeld::Children() const
{
    TStoneList list;
    list.reserve(size_t(FChildCount));
    for (TStein *t = FFirst; t; t = t->FNext)
        list.push_back(t);
    return list;
}

TStein *TSpielfeld::ChildAt(int n) const
{
    // Positions count from 1: ChildAt(1) is FFirst, and 0 or FChildCount + 1 gives null. Each call
    // walks from the start, so use Children for a full pass.
    if (n < 1 || n > FChildCount)
        return nullptr;
    TStein *t = FFirst;
    while (--n > 0)
        t = t->FNext;
    return t;
}

void TSpielfeld::TileChanged(TStein *t, const QRect &oldRect)
{
    // The value is outdated even when there is no view. For the picture both places matter: the
    // one the tile left and the one it has now.
    TilesChanged();
    if (FView) {
        Invalidate(oldRect);
        Invalidate(t->BoundsRect());
    }
}

// ---- The board as a value ----------------------------------------------------------------

TCellCode TSpielfeld::CodeOf(const TStein *t)
{
    TCellCode c;
    c.Id = t->FNummer;
    c.Type = t->FMyType;
    // 0 is kept for plain tiles, so action types are stored one higher: type 0 becomes 1.
    c.Action = t->FActionInfo.IsAction ? quint8(1 + t->FActionInfo.ActionType) : 0;
    return c;
}

void TSpielfeld::RebuildValue()
{
    // Set before the checks, so that every early return leaves the board marked as not fitting the
    // grid. ValueExact then doesn't try again until something makes the state dirty.
    FValueState = vsOdd;
    FByNummer.clear();
    if (FColumns <= 0 || FRows <= 0 || FSteinbreite <= 0 || FSteinhoehe <= 0)
        return;
    // Multiplied in 64 bits, as the product of two ints could overflow before the limit is tested.
    const qint64 cells = qint64(FColumns) * qint64(FRows);
    // Far beyond any board a game type can deal; such a board keeps to the plain scans.
    if (cells > (qint64(1) << 26))
        return;
    TBoardValue value(FColumns, FRows);
    // Indexed by Nummer, which starts at 1, hence one slot more than there are cells.
    std::vector<TStein *> byNummer(size_t(cells) + 1, nullptr);
    for (TStein *t = FFirst; t; t = t->FNext) {
        if (t->FNummer < 1 || t->FNummer > cells || byNummer[size_t(t->FNummer)])
            return;
        byNummer[size_t(t->FNummer)] = t;
        // A tile must fill one cell exactly. With tiles 40 wide, left 80 is column 2, but left 85
        // makes the whole board odd.
        if (t->FWidth != FSteinbreite || t->FHeight != FSteinhoehe || t->FLeft < 0 || t->FTop < 0
            || t->FLeft % FSteinbreite != 0 || t->FTop % FSteinhoehe != 0 || !t->FVisible || !t->FEnabled)
            return;
        if (t->FActionInfo.IsAction && t->FActionInfo.ActionType >= ActionTypeCount)
            return;
        const int col = t->FLeft / FSteinbreite;
        const int row = t->FTop / FSteinhoehe;
        if (col >= FColumns || row >= FRows || !value.At(col, row).Empty())
            return; // two tiles in one cell: only the plain scans know their order
        value.Set(col, row, CodeOf(t));
    }
    // The members are replaced only after every child has passed, so a half-filled grid is never
    // taken for the board.
    FValue = std::move(value);
    FByNummer = std::move(byNummer);
    FValueState = vsExact;
    // The working memory of a move, by cell and by Nummer, is made here with the value (both are
    // as large as the board) and not by the first move, which then costs what it touches too.
    FScratch.Clear(FValue);
    if (FRemovedCount.size() != size_t(cells) + 1)
        FRemovedCount.assign(size_t(cells) + 1, 0);
}

bool TSpielfeld::ValueExact()
{
    // Both outcomes are remembered: an odd board costs one rebuild per change, not one per
    // question.
    if (FValueState == vsDirty)
        RebuildValue();
    return FValueState == vsExact;
}

bool TSpielfeld::CurrentValue(TBoardValue &value)
{
    // On false the caller's value is untouched. On true it gets a copy, which later moves on the
    // board don't alter.
    if (FMoveInProgress || FUndealt || !ValueExact())
        return false;
    value = FValue;
    return true;
}

TStein *TSpielfeld::TileAtCell(int column, int row)
{
    if (FMoveInProgress || !ValueExact() || !FValue.InRange(column, row))
        return nullptr;
    return ValueTileAt(column, row);
}

// A changed cell changes the links of the tiles above and below it and beside it: each span's
// column is linked from the row above it to the row below it, and the columns beside it only
// on their side facing it.
void TSpielfeld::LinkPlan(const TMovePlan &plan)
{
    for (const TColumnSpan &span : plan.Spans) {
        const int top = qMax(0, span.Top), bottom = qMin(FRows - 1, span.Bottom);
        if (span.Column < 0 || span.Column >= FColumns || top > bottom)
            continue;
        // For a span of rows 3 to 5 the column itself is linked from 2 to 6, since tiles 2 and 6
        // have a changed neighbour below or above. The columns beside it need just rows 3 to 5.
        LinkRows(span.Column, top - 1, bottom + 1);
        LinkSide(span.Column - 1, nbRight, top, bottom);
        LinkSide(span.Column + 1, nbLeft, top, bottom);
    }
}

void TSpielfeld::LinkColumns(int first, int last, int lastRow)
{
    for (int col = qMax(0, first); col <= qMin(FColumns - 1, last); ++col)
        LinkRows(col, 0, lastRow);
}

void TSpielfeld::LinkRows(int col, int firstRow, int lastRow)
{
    firstRow = qMax(0, firstRow);
    // lastRow is compared before 1 is added, so a very large value meaning "to the end" can't
    // overflow.
    const int rows = lastRow < FRows - 1 ? lastRow + 1 : FRows;
    auto tileOf = [this](const TCellCode &c) { return c.Empty() ? nullptr : TileOf(c.Id); };
    // Down the column with its neighbour columns beside it; the tile above is the one linked
    // just before.
    const TCellCode *here = &FValue.At(col, 0);
    // The cells lie column by column, so the same row one column to the left is FRows entries
    // back.
    const TCellCode *left = col > 0 ? here - FRows : nullptr;
    const TCellCode *right = col + 1 < FColumns ? here + FRows : nullptr;
    TStein *above = firstRow > 0 ? tileOf(here[firstRow - 1]) : nullptr;
    for (int row = firstRow; row < rows; ++row) {
        TStein *t = tileOf(here[row]);
        if (t)
            t->SetNeighbours(above, left ? tileOf(left[row]) : nullptr, right ? tileOf(right[row]) : nullptr,
                             row + 1 < FRows ? tileOf(here[row + 1]) : nullptr);
        above = t;
    }
}

void TSpielfeld::LinkSide(int col, int side, int firstRow, int lastRow)
{
    if (col < 0 || col >= FColumns)
        return;
    const TCellCode *here = &FValue.At(col, 0);
    // The column on that side is not checked here: the caller must pass a side that lies on the
    // board, as LinkPlan does by using the span's own column.
    const TCellCode *other = side == nbRight ? here + FRows : here - FRows;
    for (int row = firstRow; row <= lastRow; ++row)
        if (TStein *t = here[row].Empty() ? nullptr : TileOf(here[row].Id))
            t->FNeighbours[side] = other[row].Empty() ? nullptr : TileOf(other[row].Id);
}

TStein *TSpielfeld::StoneAtScan(int x, int y) const
{
    // Walks backwards, so where tiles overlap the one painted on top is found.
    for (TStein *t = FLast; t; t = t->FPrev)
        if (t->FVisible && t->FEnabled && x >= t->FLeft && x < t->FLeft + t->FWidth && y >= t->FTop
            && y < t->FTop + t->FHeight)
            return t;
    return nullptr;
}

TStein *TSpielfeld::StoneAt(int x, int y)
{
    // While a move runs the tiles stand between cells: only the scan knows what is where.
    if (FMoveInProgress || !ValueExact())
        return StoneAtScan(x, y);
    // Every tile fills exactly its own cell, so only the tile of the point's cell can hold it.
    const QPoint cell = CellAt(x, y);
    const int col = cell.x();
    const int row = cell.y();
    if (col < 0 || row < 0 || col >= FColumns || row >= FRows)
        return nullptr;
    TStein *t = ValueTileAt(col, row);
    return t && t->FVisible && t->FEnabled ? t : nullptr;
}

QPoint TSpielfeld::CellAt(int x, int y) const
{
    // Division rounding down, not toward zero.
    const auto floorDiv = [](int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
    return QPoint(floorDiv(x, qMax(1, FSteinbreite)), floorDiv(y, qMax(1, FSteinhoehe)));
}

void TSpielfeld::MouseDown(Qt::MouseButton button, const QPoint &pos)
{
    if (button == Qt::LeftButton)
        Click(StoneAt(pos.x(), pos.y()));
}

void TSpielfeld::LinkNeighbours()
{
    const int w = FSteinbreite, h = FSteinhoehe;
    // The grid finds each neighbour directly; the plain rule below compares every tile with every
    // other.
    if (ValueExact()) {
        LinkColumns(0, FColumns - 1);
        return;
    }
    // Plain rule: for each side the last child at the matching position.
    for (TStein *t = FFirst; t; t = t->FNext) {
        TStein *above = nullptr, *left = nullptr, *right = nullptr, *below = nullptr;
        for (TStein *c = FFirst; c; c = c->FNext) {
            if (c->FTop == t->FTop) {
                if (c->FLeft == t->FLeft - w)
                    left = c;
                if (c->FLeft == t->FLeft + w)
                    right = c;
            }
            if (c->FLeft == t->FLeft) {
                if (c->FTop == t->FTop - h)
                    above = c;
                if (c->FTop == t->FTop + h)
                    below = c;
            }
        }
        t->SetNeighbours(above, left, right, below);
    }
}

// ---- Deal ---------------------------------------------------------------------------------

void TSpielfeld::NewGame()
{
    // The flag stays set until the deal's animation has ended, so a second call during it does
    // nothing.
    if (FMoveInProgress)
        return;
    FLog->ClearRedo();
    // The generator gives the same numbers for the same seed, so the order of draws matters: the
    // style is drawn before the tiles, and an extra draw changes what follows.
    FRandom.Seed = SeedSource ? SeedSource()
                              : quint32(QDateTime::currentDateTimeUtc().time().msecsSinceStartOfDay());
    const int style = FRandom.Random(4) + 1;
    FDealList.clear();
    int n = 1;
    for (int row = 0; row < FRows; ++row) {
        for (int col = 0; col < FColumns; ++col) {
            FTiles.push_back(std::unique_ptr<TStein>(new TStein(this, FBallsList, FActionTiles)));
            TStein *t = FTiles.back().get();
            // Hidden before it is attached, because its real place is not set yet: the tiles are
            // created at 0,0 and their targets wait in FDealList.
            t->FVisible = false;
            AttachChild(t);
            t->SetDrawType(FDrawType);
            t->SetNummer(n);
            t->SetBounds(0, 0, FSteinbreite, FSteinhoehe);
            t->OnNoMovePossible = OnNoMovePossible;
            t->OnMoveDone = OnMoveDone;
            TDealEntry e;
            e.Stein = t;
            e.X = col * FSteinbreite;
            e.Y = row * FSteinhoehe;
            switch (style) {
            // In row 5 with tiles 40 high this gives 5 to 14 steps: 0 to 9 by chance plus 5 for
            // the row.
            case 1: e.StepCount = FRandom.Random(10) + row * FSteinhoehe / 40; break;
            case 2: e.StepCount = 4; break;
            case 3: e.StepCount = 6; break;
            default: e.StepCount = 1; break;
            }
            e.StepNo = 1;
            FDealList.push_back(e);
            ++n;
        }
    }
    FMoveInProgress = true;
    StateChanged();
    // Styles 1 to 4 become akDealDrop and the three values after it, so the order of those kinds
    // must match the cases above.
    Animate(akDealDrop + style - 1, 2, nullptr);
    FUndealt = false;
    // Taken after the animation, so the deal doesn't count as playing time.
    FStartTime = Now();
    FPauseStart = FPausedTime = 0;
    FDealList.clear();
    FDealList.shrink_to_fit();
    FValueState = vsDirty; // the tiles have found their cells
    LinkNeighbours();
    FMoveInProgress = false;
    Invalidate();
    StateChanged();
    // Told last, when links, times and flags are settled, so a handler finds a finished board.
    DoGameStarted();
}

TStein *TSpielfeld::PlaceStone(int column, int row, int myType, const TActionInfo &info, int nummer)
{
    TStein *t = NewTile();
    t->FMyType = myType;
    t->FActionInfo = info;
    if (FBallsList)
        t->FPicture = FBallsList->GetImage(myType);
    if (t->FPicture.isNull()) {
        t->FPicture = QImage(qMax(1, FSteinbreite), qMax(1, FSteinhoehe), QImage::Format_RGB32);
        t->FPicture.fill(0xFF000000u);
    }
    t->FBuffer = t->FPicture;
    t->FShowsListPicture = true;
    t->SetDrawType(FDrawType);
    // 0 asks for the number of the cell, counted row by row as in NewGame: with 10 columns, column
    // 3 in row 2 is 2 * 10 + 3 + 1 = 24.
    t->SetNummer(nummer != 0 ? nummer : row * FColumns + column + 1);
    t->SetBounds(column * FSteinbreite, row * FSteinhoehe, FSteinbreite, FSteinhoehe);
    t->OnNoMovePossible = OnNoMovePossible;
    t->OnMoveDone = OnMoveDone;
    // Attached after its bounds are set, so the repaint asked for covers its real cell.
    AttachChild(t);
    return t;
}

void TSpielfeld::EndLayout()
{
    // Does for a placed layout what NewGame does after its animation, but without calling
    // OnGameStarted.
    FValueState = vsDirty;
    FUndealt = false;
    FStartTime = Now();
    FPauseStart = FPausedTime = 0;
    FLog->ClearRedo();
    LinkNeighbours();
    Invalidate();
    StateChanged();
}

// ---- Events -------------------------------------------------------------------------------

void TSpielfeld::DoWon()
{
    if (OnWon)
        OnWon(this);
}

void TSpielfeld::DoGameIsOver()
{
    if (OnGameIsOver)
        OnGameIsOver(this);
}

void TSpielfeld::DoMoveStart()
{
    if (OnMoveStart)
        OnMoveStart(this);
}

void TSpielfeld::DoGameStarted()
{
    if (OnGameStarted)
        OnGameStarted(this);
}

void TSpielfeld::DoAnimationStarted()
{
    if (OnAnimationStarted)
        OnAnimationStarted(this);
}

// ---- Painting -----------------------------------------------------------------------------

void TSpielfeld::Paint(QPainter &p, const QRect &clip)
{
    // Until the first deal or layout is finished, the background shows only in the dtShowBack draw
    // type.
    if ((FDrawType == dtShowBack || !FUndealt) && FBackground && !FBackground->isNull())
        DrawBackground(p, clip);
    for (TStein *t = FFirst; t; t = t->FNext)
        if (t->FVisible && t->BoundsRect().intersects(clip))
            t->Paint(p);
}

void TSpielfeld::DrawBackground(QPainter &p, const QRect &rect) const
{
    if (!FBackground || FBackground->isNull())
        return;
    // The device background must be this very background, only with more pixels.
    const QSizeF deviceSize = FDeviceBackground.deviceIndependentSize();
    // Pixels divided by the ratio may not come out whole, so a difference below 1 still counts as
    // the same size.
    if (!FDeviceBackground.isNull() && qAbs(deviceSize.width() - FBackground->width()) < 1
        && qAbs(deviceSize.height() - FBackground->height()) < 1) {
        const qreal r = FDeviceBackground.devicePixelRatio();
        // The source is measured in device pixels: at ratio 2, a 30 by 40 area at 10,20 is read as
        // 60 by 80 at 20,40.
        p.drawImage(QRectF(rect), FDeviceBackground, QRectF(rect.x() * r, rect.y() * r, rect.width() * r, rect.height() * r));
        return;
    }
    p.drawImage(rect.topLeft(), *FBackground, rect);
}

void TSpielfeld::SetTilePictures2x(std::vector<QImage> pictures)
{
    FTiles2x = std::move(pictures);
    Invalidate();
}

void TSpielfeld::SetDeviceBackground(const QImage &background)
{
    FDeviceBackground = background;
    Invalidate();
}

const QImage *TSpielfeld::TilePicture2x(int type) const
{
    if (type < 0 || type >= int(FTiles2x.size()))
        return nullptr;
    const QImage &twin = FTiles2x[size_t(type)];
    // The picture must measure exactly one tile once its ratio is taken off: for 40 by 40 tiles at
    // ratio 2, 80 by 80 pixels. The pointer returned leads into FTiles2x and lasts until the
    // pictures are replaced.
    if (twin.isNull() || twin.deviceIndependentSize() != QSizeF(FSteinbreite, FSteinhoehe))
        return nullptr;
    return &twin;
}

void TSpielfeld::Invalidate(const QRect &rect)
{
    if (!FView || rect.isEmpty())
        return;
    // The areas grow into one enclosing rectangle, and one queued call serves them all, however
    // many tiles change before the event loop runs.
    FInvalid |= rect;
    if (!FFlushQueued) {
        FFlushQueued = true;
        QMetaObject::invokeMethod(this, &TSpielfeld::FlushInvalid, Qt::QueuedConnection);
    }
}

void TSpielfeld::StateChanged()
{
    if (FView)
        FView->BoardStateChanged();
}

void TSpielfeld::FlushInvalid()
{
    // Flag and area are reset before the view is told, so an Invalidate made during that call
    // queues a new round and isn't lost.
    FFlushQueued = false;
    const QRect r = FInvalid;
    FInvalid = QRect();
    if (FView && !r.isEmpty())
        FView->BoardInvalidated(r);
}

} // namespace plk
