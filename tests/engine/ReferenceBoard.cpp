/*
 * Plays the tile game on plain data, without widgets or animation. Tiles are known by their index
 * in FTiles, which keeps removed ones too, while FChildren lists those on the board from back to
 * front. Click collects the tiles to remove, works out falls and shifts from the old positions and
 * only then moves anything. FNeighbours is a snapshot of who stands beside whom, so it is linked
 * afresh after each click and each undo. Every accepted click leaves a log entry, from which Undo
 * reverses the moves and puts the tiles back.
 */
#include "ReferenceBoard.h"

#include <algorithm>

namespace plkref {

ReferenceBoard::ReferenceBoard(int columns, int rows, int tileWidth, int tileHeight, const std::vector<RefTile> &tiles)
    : FColumns(columns), FRows(rows), FW(tileWidth), FH(tileHeight), FTiles(tiles)
{
    // LinkNeighbours writes by index and walks FChildren, so both must be filled before it runs.
    FNeighbours.assign(FTiles.size(), {-1, -1, -1, -1});
    for (int id = 0; id < int(FTiles.size()); ++id)
        FChildren.push_back(id);
    LinkNeighbours();
}

bool ReferenceBoard::OnBoard(int id) const
{
    return std::find(FChildren.begin(), FChildren.end(), id) != FChildren.end();
}

// Action tiles count no neighbours of their own. A pair of equal tiles is counted from both sides,
// so two alone on the board add up to 2 in CheckEnd.
int ReferenceBoard::UniNeighbours(int id) const
{
    const RefTile &t = FTiles[size_t(id)];
    if (t.IsAction)
        return 0;
    int n = 0;
    for (int side = 0; side < 4; ++side) {
        const int nb = FNeighbours[size_t(id)][size_t(side)];
        if (nb >= 0 && FTiles[size_t(nb)].MyType == t.MyType)
            ++n;
    }
    return n;
}

// A bonus tile cannot be clicked by itself; it only goes when another tile's effect hits it.
bool ReferenceBoard::Playable(int id) const
{
    const RefTile &t = FTiles[size_t(id)];
    return UniNeighbours(id) > 0 || (t.IsAction && t.ActionType != raBonus);
}

int ReferenceBoard::TileAt(int x, int y) const
{
    int found = -1;
    for (int c : FChildren) {
        const RefTile &t = FTiles[size_t(c)];
        // The right and lower edges are exclusive: a tile at Left 10 with width 10 covers x 10 to
        // 19. Where tiles overlap, the last match wins, which is the one in front.
        if (x >= t.Left && x < t.Left + FW && y >= t.Top && y < t.Top + FH)
            found = c;
    }
    return found;
}

// Neighbours are matched by exact position, so a tile even one pixel off the grid has none. Tiles
// no longer on the board keep their old links until Undo brings them back.
void ReferenceBoard::LinkNeighbours()
{
    for (int id : FChildren) {
        const RefTile &t = FTiles[size_t(id)];
        std::array<int, 4> nb = {-1, -1, -1, -1};
        for (int c : FChildren) {
            const RefTile &o = FTiles[size_t(c)];
            if (o.Left == t.Left - FW && o.Top == t.Top)
                nb[rsLeft] = c;
            if (o.Left == t.Left && o.Top == t.Top - FH)
                nb[rsAbove] = c;
            if (o.Left == t.Left && o.Top == t.Top + FH)
                nb[rsBelow] = c;
            if (o.Left == t.Left + FW && o.Top == t.Top)
                nb[rsRight] = c;
        }
        FNeighbours[size_t(id)] = nb;
    }
}

bool ReferenceBoard::NummerInRemoved(int id) const
{
    return NummerCountInRemoved(id) > 0;
}

// Compares Nummer and not the index, so the count covers all removed entries that carry the same
// Nummer.
int ReferenceBoard::NummerCountInRemoved(int id) const
{
    int n = 0;
    for (int r : FRemoved)
        if (FTiles[size_t(r)].Nummer == FTiles[size_t(id)].Nummer)
            ++n;
    return n;
}

// Fills depth-first through neighbours of the same type. An action tile sets off its own effect
// instead, so hits can chain from one action to the next.
void ReferenceBoard::CollectGroup(int t)
{
    const RefTile &tile = FTiles[size_t(t)];
    if (tile.IsAction) {
        switch (tile.ActionType) {
        case raBomb: Explode(t); break;
        case raRowLeft:
        case raRowRight: ClearRow(t); break;
        case raColumnUp:
        case raColumnDown: ClearColumn(t); break;
        case raBonus: FRemoved.push_back(t); break;
        case raSplit: SplitColumn(t); break;
        default: break;
        }
        return;
    }
    // Entered before the neighbours are visited; otherwise two equal tiles would call each other
    // without end.
    FRemoved.push_back(t);
    // The order of the sides decides the order of FRemoved, and so the order in which Undo puts
    // the tiles back.
    for (int side : {rsAbove, rsLeft, rsRight, rsBelow}) {
        const int nb = FNeighbours[size_t(t)][size_t(side)];
        if (nb >= 0 && FTiles[size_t(nb)].MyType == tile.MyType && !NummerInRemoved(nb))
            CollectGroup(nb);
    }
}

// Takes the effect's index and not a reference, because CollectGroup may append to FEffects and so
// move its elements. A tile already removed is still recorded as hit, but does not go off again.
void ReferenceBoard::HitStone(size_t effect, int hit)
{
    if (hit < 0)
        return;
    FEffects[effect].push_back(hit);
    if (!NummerInRemoved(hit))
        CollectGroup(hit);
}

void ReferenceBoard::Explode(int t)
{
    // The bomb counts as removed before it hits anything, so a second bomb beside it cannot set it
    // off again.
    FRemoved.push_back(t);
    FEffects.emplace_back();
    const size_t e = FEffects.size() - 1;
    const int x = FTiles[size_t(t)].Left, y = FTiles[size_t(t)].Top;
    const int points[8][2] = {{x - FW, y - FH}, {x, y - FH}, {x + FW, y - FH}, {x - FW, y},
                              {x + FW, y},      {x - FW, y + FH}, {x, y + FH}, {x + FW, y + FH}};
    for (const auto &p : points)
        HitStone(e, TileAt(p[0], p[1]));
}

void ReferenceBoard::ClearRow(int t)
{
    FRemoved.push_back(t);
    FEffects.emplace_back();
    const size_t e = FEffects.size() - 1;
    const int x = FTiles[size_t(t)].Left, y = FTiles[size_t(t)].Top;
    const bool right = FTiles[size_t(t)].ActionType == raRowRight;
    // Works outward from the tile. FColumns - 1 steps reach the far edge from any column; gaps and
    // points off the board give -1 and are passed over, so a gap does not stop the effect.
    for (int b = 1; b <= FColumns - 1; ++b)
        HitStone(e, TileAt(right ? x + b * FW : x - b * FW, y));
}

void ReferenceBoard::ClearColumn(int t)
{
    FRemoved.push_back(t);
    FEffects.emplace_back();
    const size_t e = FEffects.size() - 1;
    const int x = FTiles[size_t(t)].Left, y = FTiles[size_t(t)].Top;
    const bool up = FTiles[size_t(t)].ActionType == raColumnUp;
    // The same walk along the column, where up means a smaller Top.
    for (int b = 1; b <= FRows - 1; ++b)
        HitStone(e, TileAt(x, up ? y - b * FH : y + b * FH));
}

void ReferenceBoard::SplitColumn(int t)
{
    FEffects.emplace_back();
    const size_t e = FEffects.size() - 1;
    // The column is split only when this tile was clicked itself and has one above it. Set off by
    // another tile, it finds FRemoved already filled and is merely removed.
    if (FNeighbours[size_t(t)][rsAbove] < 0 || !FRemoved.empty()) {
        FRemoved.push_back(t);
        return;
    }
    const int x = FTiles[size_t(t)].Left, y = FTiles[size_t(t)].Top;
    int limitLeft = -1, limitRight = -1;
    // Goes from the highest tile down to the one just above. The split tile itself is neither
    // moved nor removed here.
    for (int d = FRows - 1; d >= 1; --d) {
        const int u = TileAt(x, y - d * FH);
        if (u < 0)
            continue;
        FEffects[e].push_back(u);
        int leftTop = -1, rightTop = -1;
        for (int r = 0; r < FRows && leftTop < 0; ++r)
            leftTop = TileAt(x - FW, r * FH);
        for (int r = 0; r < FRows && rightTop < 0; ++r)
            rightTop = TileAt(x + FW, r * FH);
        const int uTop = FTiles[size_t(u)].Top;
        if (leftTop >= 0) {
            // The limit is read once and then kept by hand, because the tiles do not move until
            // Click applies the falls.
            if (limitLeft == -1)
                limitLeft = FTiles[size_t(leftTop)].Top;
            if (uTop < limitLeft) {
                FFalls.push_back({u, 1, false});
                // Example with FH 10: a tile at 20 beside a column whose top is at 60 gets -((20 -
                // 60) / 10 + 1) = 3, so it lands at 50. The limit then becomes 50 for the next
                // tile.
                FFalls.push_back({u, -((uTop - limitLeft) / FH + 1), true});
                limitLeft -= FH;
                continue;
            }
        }
        // Tried only when the left side did not take the tile. The last column has no right side.
        if (FTiles[size_t(u)].Left != (FColumns - 1) * FW) {
            // An empty right column counts from the floor, so its first tile lands in the bottom
            // row. An empty left column is never used.
            if (limitRight == -1)
                limitRight = rightTop >= 0 ? FTiles[size_t(rightTop)].Top : FRows * FH;
            if (uTop < limitRight) {
                FFalls.push_back({u, -1, false});
                FFalls.push_back({u, -((uTop - limitRight) / FH + 1), true});
                limitRight -= FH;
            }
        }
    }
}

// Lists the column from the bottom up, the order ComputeFalls needs for counting gaps.
std::vector<int> ReferenceBoard::ColumnStones(int column, bool includeRemoved) const
{
    std::vector<int> list;
    for (int r = FRows - 1; r >= 0; --r)
        for (int c : FChildren) {
            const RefTile &t = FTiles[size_t(c)];
            if (t.Left == column * FW && t.Top == r * FH && (includeRemoved || !NummerInRemoved(c)))
                list.push_back(c);
        }
    return list;
}

// Each tile left falls by the number of removed ones beneath it. With removed, A, removed, B from
// the bottom up, A falls 1 and B falls 2.
void ReferenceBoard::ComputeFalls()
{
    for (int c = 0; c < FColumns; ++c) {
        int below = 0;
        for (int u : ColumnStones(c, true)) {
            if (NummerInRemoved(u))
                below += NummerCountInRemoved(u);
            else if (below > 0)
                FFalls.push_back({u, below, true});
        }
    }
}

// Counts the emptied columns to the left. If columns 0 and 2 of four are empty, column 1 shifts by
// 1 and column 3 by 2.
void ReferenceBoard::ComputeShifts()
{
    int empty = 0;
    for (int c = 0; c < FColumns; ++c) {
        const std::vector<int> column = ColumnStones(c, false);
        if (column.empty())
            ++empty;
        else if (empty > 0)
            for (int u : column)
                FShifts.push_back({u, empty, false});
    }
}

// A positive count means down or to the left, and sign -1 takes the same move back.
void ReferenceBoard::ApplyMove(const RefMove &m, int sign)
{
    RefTile &t = FTiles[size_t(m.Tile)];
    if (m.Vertical)
        t.Top += sign * m.Count * FH;
    else
        t.Left -= sign * m.Count * FW;
}

void ReferenceBoard::BringToFront(int id)
{
    auto it = std::find(FChildren.begin(), FChildren.end(), id);
    if (it == FChildren.end())
        return;
    FChildren.erase(it);
    FChildren.push_back(id);
}

void ReferenceBoard::Detach(int id)
{
    auto it = std::find(FChildren.begin(), FChildren.end(), id);
    if (it != FChildren.end())
        FChildren.erase(it);
}

// An empty board is won. Otherwise the game ends when no equal tiles touch and no action tile is
// left but bonus and split, which do not keep it going.
void ReferenceBoard::CheckEnd()
{
    if (FChildren.empty()) {
        FIsGameOver = FWon = true;
        return;
    }
    int sum = 0;
    bool liveAction = false;
    for (int c : FChildren) {
        sum += UniNeighbours(c);
        const RefTile &t = FTiles[size_t(c)];
        if (t.IsAction && t.ActionType != raBonus && t.ActionType != raSplit)
            liveAction = true;
    }
    if (sum == 0 && !liveAction)
        FIsGameOver = FOver = true;
}

bool ReferenceBoard::Click(int id)
{
    if (!Playable(id))
        return false;
    FRemoved.clear();
    FFalls.clear();
    FShifts.clear();
    FEffects.clear();
    CollectGroup(id);
    FLastEffects = FEffects;

    // Both read the current positions and need the removed tiles still in FChildren, so they run
    // before anything is shaken, detached or moved.
    ComputeFalls();
    ComputeShifts();

    // The shake runs along the column for column tiles, along the row for everything else.
    const int clickedType = FTiles[size_t(id)].ActionType;
    const bool alongTop = clickedType == raColumnUp || clickedType == raColumnDown;
    for (const std::vector<int> &effect : FEffects) {
        if (effect.empty())
            continue;
        // The steps add up to 0, so each tile ends exactly where it was. What lasts is the new
        // order in FChildren, with the shaken tiles in front.
        for (int step : {5, -10, 10, -10, 10, -5})
            for (int t : effect) {
                if (alongTop)
                    FTiles[size_t(t)].Top += step;
                else
                    FTiles[size_t(t)].Left += step;
                BringToFront(t);
            }
    }
    // Only after the shake, since BringToFront ignores tiles that are no longer on the board.
    for (int t : FRemoved)
        Detach(t);
    for (const RefMove &m : FFalls)
        ApplyMove(m, 1);
    for (const RefMove &m : FShifts)
        ApplyMove(m, 1);
    // CheckEnd counts equal neighbours, so the links must already match the new positions.
    LinkNeighbours();
    FLog.push_back({FRemoved, FFalls, FShifts});
    CheckEnd();
    return true;
}

void ReferenceBoard::Undo()
{
    if (FLog.empty())
        return;
    // A copy, because pop_back destroys the entry it is taken from.
    const RefLogEntry e = FLog.back();
    FLog.pop_back();
    for (const RefMove &m : e.Falls)
        ApplyMove(m, -1);
    for (const RefMove &m : e.Shifts)
        ApplyMove(m, -1);
    // The tiles come back in front of all others, in the order of their removal, and not at their
    // earlier place in FChildren.
    for (int t : e.Removed)
        FChildren.push_back(t);
    LinkNeighbours();
}

} // namespace plkref
