#include "engine/BoardValue.h"

#include "engine/EngineTypes.h"
#include "engine/Random.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace plk {

namespace {

// The types first: most neighbours differ there, and this is asked for every row a move changes.
bool SamePair(const TCellCode &a, const TCellCode &b)
{
    return a.Type == b.Type && !a.Empty() && !b.Empty() && !(a.IsAction() && b.IsAction());
}

bool Acts(const TCellCode &c)
{
    return c.IsAction() && c.ActionType() != atBonus && c.ActionType() != atSplit;
}

} // namespace

// ---- The value ----------------------------------------------------------------------------

TBoardValue::TBoardValue(int columns, int rows)
    : FColumns(qMax(0, columns)), FRows(qMax(0, rows)), FCells(size_t(FColumns) * size_t(FRows)),
      FColumnCount(size_t(FColumns), 0), FColumnPairs(size_t(FColumns), 0), FRightPairs(size_t(FColumns), 0),
      FColumnActors(size_t(FColumns), 0)
{
}

// Empty cells count nothing and pair with nothing, so they are passed over at once: the rows
// above a column's top tile cost a test each.
void TBoardValue::CountRows(int column, int lastRow, qint32 &tiles, qint32 &actors, qint32 &pairs) const
{
    tiles = actors = pairs = 0;
    const int last = qMin(lastRow, FRows - 1);
    const TCellCode *cells = FCells.data() + Index(column, 0);
    for (int r = 0; r <= last; ++r) {
        const TCellCode &cell = cells[r];
        if (cell.Empty())
            continue;
        ++tiles;
        actors += Acts(cell) ? 1 : 0;
        if (r + 1 < FRows)
            pairs += SamePair(cell, cells[r + 1]) ? 1 : 0;
    }
}

qint32 TBoardValue::PairsRightOf(int column, int lastRow) const
{
    if (column + 1 >= FColumns)
        return 0;
    qint32 n = 0;
    const int last = qMin(lastRow, FRows - 1);
    const TCellCode *left = FCells.data() + Index(column, 0);
    const TCellCode *right = left + FRows;
    for (int r = 0; r <= last; ++r)
        if (!left[r].Empty())
            n += SamePair(left[r], right[r]) ? 1 : 0;
    return n;
}

// A move changes the cells of some columns from the top down to some row: what those rows
// count is taken out of the totals before (sign -1), and put back after the cells changed (+1).
void TBoardValue::CountIn(int first, int last, int lastRow, int sign)
{
    first = qMax(0, first);
    last = qMin(FColumns - 1, last);
    for (int c = first; c <= last; ++c) {
        qint32 tiles, actors, pairs;
        CountRows(c, lastRow, tiles, actors, pairs);
        FColumnCount[size_t(c)] += sign * tiles;
        FColumnActors[size_t(c)] += sign * actors;
        FColumnPairs[size_t(c)] += sign * pairs;
        FActors += sign * actors;
        FPairs += sign * pairs;
    }
    for (int c = qMax(0, first - 1); c <= last; ++c) {
        const qint32 n = PairsRightOf(c, lastRow);
        FRightPairs[size_t(c)] += sign * n;
        FPairs += sign * n;
    }
}

// Only pairs change where a plan's tiles fall within their columns: each span's pairs down the
// column (with the cell above the span) and across both its edges, an edge between two spans
// once, over the rows of both.
void TBoardValue::CountPairsIn(const std::vector<TColumnSpan> &spans, int sign)
{
    auto across = [this](int column, int top, int bottom) {
        const TCellCode *left = FCells.data() + Index(column, 0);
        const TCellCode *right = left + FRows;
        qint32 n = 0;
        for (int r = top; r <= bottom; ++r)
            n += SamePair(left[r], right[r]) ? 1 : 0;
        return n;
    };
    qint64 total = 0;
    for (size_t i = 0; i < spans.size(); ++i) {
        const int c = spans[i].Column;
        const int top = qMax(0, spans[i].Top), bottom = qMin(FRows - 1, spans[i].Bottom);
        if (c < 0 || c >= FColumns || top > bottom)
            continue;
        const TCellCode *cells = FCells.data() + Index(c, 0);
        qint32 n = 0;
        for (int r = qMax(0, top - 1), end = qMin(bottom, FRows - 2); r <= end; ++r)
            n += SamePair(cells[r], cells[r + 1]) ? 1 : 0;
        FColumnPairs[size_t(c)] += sign * n;
        total += n;
        const bool spanLeft = i > 0 && spans[i - 1].Column == c - 1;
        if (c > 0 && !spanLeft) {
            n = across(c - 1, top, bottom);
            FRightPairs[size_t(c - 1)] += sign * n;
            total += n;
        }
        if (c + 1 < FColumns) {
            int lo = top, hi = bottom;
            if (i + 1 < spans.size() && spans[i + 1].Column == c + 1) {
                lo = qMin(lo, qMax(0, spans[i + 1].Top));
                hi = qMax(hi, qMin(FRows - 1, spans[i + 1].Bottom));
            }
            n = across(c, lo, hi);
            FRightPairs[size_t(c)] += sign * n;
            total += n;
        }
    }
    FPairs += sign * total;
}

bool TBoardValue::ApplyFalls(const TMovePlan &plan)
{
    if (!plan.Shifts.empty() || (plan.Spans.empty() && !(plan.Falls.empty() && plan.Removed.empty())))
        return false;
    for (const TRemovedCell &r : plan.Removed)
        if (!InRange(r.Column, r.Row))
            return false;
    // Lifted all at once, then set down: the order of the falls does not matter.
    thread_local std::vector<TCellCode> lifted;
    lifted.clear();
    lifted.reserve(plan.Falls.size());
    CountPairsIn(plan.Spans, -1);
    for (const TShift &m : plan.Falls) {
        const bool falls = m.Vertical && m.Id != 0 && InRange(m.Column, m.Row) && InRange(m.Column, m.Row + m.Count);
        TCellCode *cell = falls ? &FCells[Index(m.Column, m.Row)] : nullptr;
        if (!cell || cell->Id != m.Id) {
            // Not each tile once down its column from where it stands: everything back as it was.
            for (size_t i = lifted.size(); i-- > 0;)
                FCells[Index(plan.Falls[i].Column, plan.Falls[i].Row)] = lifted[i];
            CountPairsIn(plan.Spans, 1);
            return false;
        }
        lifted.push_back(*cell);
        *cell = TCellCode();
    }
    // Tiles only move within their columns: a column's counts lose what its removed cells held,
    // unless a tile lands on another (then its columns are counted anew).
    bool covered = false;
    for (const TRemovedCell &r : plan.Removed) {
        TCellCode &cell = FCells[Index(r.Column, r.Row)];
        if (!cell.Empty()) {
            --FColumnCount[size_t(r.Column)];
            if (Acts(cell)) {
                --FColumnActors[size_t(r.Column)];
                --FActors;
            }
        }
        cell = TCellCode();
    }
    for (size_t i = 0; i < plan.Falls.size(); ++i) {
        const TShift &m = plan.Falls[i];
        TCellCode &cell = FCells[Index(m.Column, m.Row + m.Count)];
        covered = covered || !cell.Empty();
        cell = lifted[i];
    }
    FCount -= int(plan.Removed.size());
    CountPairsIn(plan.Spans, 1);
    if (covered)
        for (const TColumnSpan &span : plan.Spans) {
            if (span.Column < 0 || span.Column >= FColumns)
                continue;
            qint32 tiles, actors, pairs;
            CountRows(span.Column, FRows - 1, tiles, actors, pairs);
            FColumnCount[size_t(span.Column)] = tiles;
            FActors += actors - FColumnActors[size_t(span.Column)];
            FColumnActors[size_t(span.Column)] = actors;
        }
    return true;
}

void TBoardValue::Set(int column, int row, const TCellCode &code)
{
    if (!InRange(column, row))
        return;
    TCellCode &cell = FCells[Index(column, row)];
    FCount += (code.Empty() ? 0 : 1) - (cell.Empty() ? 0 : 1);
    // Only this cell changed: its column's counts and the pairs it can be part of.
    auto pairsAround = [&](int sign) {
        qint64 n = 0;
        if (row > 0)
            n += SamePair(At(column, row - 1), cell) ? 1 : 0;
        if (row + 1 < FRows)
            n += SamePair(cell, At(column, row + 1)) ? 1 : 0;
        qint32 &vertical = FColumnPairs[size_t(column)];
        vertical += qint32(sign * n);
        qint64 h = 0;
        if (column > 0) {
            const qint32 d = SamePair(At(column - 1, row), cell) ? 1 : 0;
            FRightPairs[size_t(column - 1)] += sign * d;
            h += d;
        }
        if (column + 1 < FColumns) {
            const qint32 d = SamePair(cell, At(column + 1, row)) ? 1 : 0;
            FRightPairs[size_t(column)] += sign * d;
            h += d;
        }
        FPairs += sign * (n + h);
        FColumnCount[size_t(column)] += sign * (cell.Empty() ? 0 : 1);
        FColumnActors[size_t(column)] += sign * (Acts(cell) ? 1 : 0);
        FActors += sign * (Acts(cell) ? 1 : 0);
    };
    pairsAround(-1);
    cell = code;
    pairsAround(1);
}

// ---- Scratch ------------------------------------------------------------------------------

bool TRulesScratch::Marked(const TBoardValue &v, int column, int row) const
{
    return FStamp[size_t(column) * size_t(v.Rows()) + size_t(row)] == FGeneration;
}

void TRulesScratch::Mark(const TBoardValue &v, int column, int row)
{
    FStamp[size_t(column) * size_t(v.Rows()) + size_t(row)] = FGeneration;
}

void TRulesScratch::Clear(const TBoardValue &v)
{
    const size_t cells = size_t(v.Columns()) * size_t(v.Rows());
    if (FStamp.size() != cells || FColumns != v.Columns() || FRows != v.Rows()) {
        FStamp.assign(cells, 0);
        FColumns = v.Columns();
        FRows = v.Rows();
        FGeneration = 1;
        return;
    }
    if (++FGeneration == 0) {
        std::fill(FStamp.begin(), FStamp.end(), 0);
        FGeneration = 1;
    }
}

// ---- The rules ----------------------------------------------------------------------------

int UniNeighboursAt(const TBoardValue &v, int column, int row)
{
    const TCellCode *t = v.Find(column, row);
    if (!t || t->IsAction())
        return 0;
    int n = 0;
    static const int dc[4] = {0, -1, 1, 0};
    static const int dr[4] = {-1, 0, 0, 1};
    for (int side = 0; side < 4; ++side)
        if (const TCellCode *nb = v.Find(column + dc[side], row + dr[side]); nb && nb->Type == t->Type)
            ++n;
    return n;
}

bool PlayableAt(const TBoardValue &v, int column, int row)
{
    const TCellCode *t = v.Find(column, row);
    if (!t)
        return false;
    return UniNeighboursAt(v, column, row) > 0 || (t->IsAction() && t->ActionType() != atBonus);
}

namespace {

// One collection, depth first in exactly the order of a recursive walk (neighbours above, left,
// right, below; effect points in their fixed order), on a stack of its own: a large board
// chains further than the machine stack reaches.
class TCollector {
public:
    TCollector(const TBoardValue &v, TRulesScratch &s, TMovePlan &plan) : V(v), S(s), P(plan) {}

    void Run(int column, int row)
    {
        Enter(column, row);
        while (!Stack.empty()) {
            Frame &f = Stack.back();
            if (f.Effect < 0) {
                if (f.Next >= 4) {
                    Stack.pop_back();
                    continue;
                }
                static const int dc[4] = {0, -1, 1, 0};
                static const int dr[4] = {-1, 0, 0, 1};
                const int side = f.Next++;
                const int nc = f.Column + dc[side], nr = f.Row + dr[side];
                const TCellCode *nb = V.Find(nc, nr);
                if (nb && nb->Type == V.At(f.Column, f.Row).Type && !S.Marked(V, nc, nr))
                    Enter(nc, nr); // may reallocate the stack: f is not used after this
                continue;
            }
            if (f.Next >= f.Count) {
                Stack.pop_back();
                continue;
            }
            const int k = f.Next++;
            int pc = f.Column, pr = f.Row;
            switch (f.Action) {
            case atBomb: {
                static const int dx[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
                static const int dy[8] = {-1, -1, -1, 0, 0, 1, 1, 1};
                pc += dx[k];
                pr += dy[k];
                break;
            }
            case atRowLeft: pc -= k; break;
            case atRowRight: pc += k; break;
            case atColumnUp: pr -= k; break;
            default: pr += k; break;
            }
            const int effect = f.Effect;
            if (const TCellCode *hit = V.Find(pc, pr)) {
                P.Effects[size_t(effect)].push_back(hit->Id);
                if (!S.Marked(V, pc, pr))
                    Enter(pc, pr);
            }
        }
    }

private:
    struct Frame {
        int Column, Row;
        int Next;   // next neighbour side or effect point
        int Count;  // effect points in all
        int Effect; // -1 for a group walk
        int Action;
    };

    void Remove(int column, int row)
    {
        S.Mark(V, column, row);
        P.Removed.push_back({column, row, V.At(column, row)});
    }

    void Enter(int column, int row)
    {
        const TCellCode &t = V.At(column, row);
        if (!t.IsAction()) {
            Remove(column, row);
            Stack.push_back({column, row, 0, 4, -1, 0});
            return;
        }
        const int action = t.ActionType();
        switch (action) {
        case atBomb:
            Remove(column, row);
            P.Effects.emplace_back();
            Stack.push_back({column, row, 0, 8, int(P.Effects.size()) - 1, action});
            break;
        case atRowLeft:
        case atRowRight:
            Remove(column, row);
            P.Effects.emplace_back();
            Stack.push_back({column, row, 1, V.Columns(), int(P.Effects.size()) - 1, action});
            break;
        case atColumnUp:
        case atColumnDown:
            Remove(column, row);
            P.Effects.emplace_back();
            Stack.push_back({column, row, 1, V.Rows(), int(P.Effects.size()) - 1, action});
            break;
        case atBonus: Remove(column, row); break;
        default: Split(column, row); break;
        }
    }

    // A split moves the tiles above it into the neighbouring columns instead of removing
    // anything: each goes one column left (or else right) onto that column's top, later ones
    // stacking on earlier ones. Reached by another effect, or with nothing above, it goes alone.
    void Split(int column, int row)
    {
        P.Effects.emplace_back();
        const size_t effect = P.Effects.size() - 1;
        if (!V.Find(column, row - 1) || !P.Removed.empty()) {
            Remove(column, row);
            return;
        }
        auto topOf = [&](int c) -> int {
            for (int r = 0; r < V.Rows(); ++r)
                if (V.Find(c, r))
                    return r;
            return -1;
        };
        bool tops = false;
        int leftTop = -1, rightTop = -1;
        int limitLeft = -1, limitRight = -1;
        for (int d = V.Rows() - 1; d >= 1; --d) {
            const int ur = row - d;
            const TCellCode *u = V.Find(column, ur);
            if (!u)
                continue;
            P.Effects[effect].push_back(u->Id);
            if (!tops) {
                leftTop = topOf(column - 1);
                rightTop = topOf(column + 1);
                tops = true;
            }
            if (leftTop >= 0) {
                if (limitLeft == -1)
                    limitLeft = leftTop;
                if (ur < limitLeft) {
                    P.Falls.push_back({u->Id, 1, false, column, ur});
                    P.Falls.push_back({u->Id, -((ur - limitLeft) + 1), true, column, ur});
                    --limitLeft;
                    continue;
                }
            }
            if (column != V.Columns() - 1) {
                if (limitRight == -1)
                    limitRight = rightTop >= 0 ? rightTop : V.Rows();
                if (ur < limitRight) {
                    P.Falls.push_back({u->Id, -1, false, column, ur});
                    P.Falls.push_back({u->Id, -((ur - limitRight) + 1), true, column, ur});
                    --limitRight;
                }
            }
        }
    }

    const TBoardValue &V;
    TRulesScratch &S;
    TMovePlan &P;
    std::vector<Frame> Stack;
};

// Moved tiles by the cell they leave, with where they end up; a tile that both falls and
// slides, or moves sideways and then down, is one entry (in the order of its first
// displacement). Entries with the same cell are found through a stamp per cell, not by
// sorting, and the lists are kept from move to move: playing a move costs the tiles it moves.
struct TMoved {
    size_t From;
    int Column, Row;    // before
    int ToColumn, ToRow; // after
    qint32 Id;
    TCellCode Code;     // the cell's code while it is carried over
};

struct TMovedScratch {
    std::vector<TMoved> Moved;
    std::vector<quint32> Stamp; // by cell: the generation that saw a tile leave it
    std::vector<quint32> Slot;  // by cell: that tile's entry in Moved
    quint32 Generation = 0;
};

std::vector<TMoved> &MovedTiles(const TBoardValue &v, const TMovePlan &plan)
{
    thread_local TMovedScratch s;
    const size_t cells = size_t(v.Columns()) * size_t(v.Rows());
    if (s.Stamp.size() < cells) {
        s.Stamp.assign(cells, 0);
        s.Slot.resize(cells);
        s.Generation = 0;
    }
    if (++s.Generation == 0) {
        std::fill(s.Stamp.begin(), s.Stamp.end(), 0);
        s.Generation = 1;
    }
    s.Moved.clear();
    auto add = [&](const TShift &m) {
        const int dc = m.Vertical ? 0 : -m.Count, dr = m.Vertical ? m.Count : 0;
        if (!v.InRange(m.Column, m.Row))
            return; // plans are made on this board's cells: nothing there to carry
        const size_t from = size_t(m.Column) * size_t(v.Rows()) + size_t(m.Row);
        if (s.Stamp[from] == s.Generation) {
            TMoved &e = s.Moved[s.Slot[from]];
            e.ToColumn += dc;
            e.ToRow += dr;
            return;
        }
        s.Stamp[from] = s.Generation;
        s.Slot[from] = quint32(s.Moved.size());
        s.Moved.push_back({from, m.Column, m.Row, m.Column + dc, m.Row + dr, m.Id, TCellCode()});
    };
    for (const TShift &m : plan.Falls)
        add(m);
    for (const TShift &m : plan.Shifts)
        add(m);
    return s.Moved;
}

} // namespace

void PlanColumns(TMovePlan &plan)
{
    int lo = INT_MAX, hi = INT_MIN, lowest = -1, highest = INT_MAX;
    bool falling = plan.Shifts.empty();
    auto take = [&](int c) {
        lo = qMin(lo, c);
        hi = qMax(hi, c);
    };
    for (const TRemovedCell &r : plan.Removed) {
        take(r.Column);
        lowest = qMax(lowest, r.Row);
        highest = qMin(highest, r.Row);
    }
    for (const TShift &s : plan.Falls) {
        take(s.Column);
        if (!s.Vertical)
            take(s.Column - s.Count);
        falling = falling && s.Vertical;
        lowest = qMax(lowest, qMax(s.Row, s.Row + (s.Vertical ? s.Count : 0)));
        highest = qMin(highest, qMin(s.Row, s.Row + (s.Vertical ? s.Count : 0)));
    }
    for (const TShift &s : plan.Shifts) {
        take(s.Column);
        take(s.Column - s.Count);
        lowest = qMax(lowest, s.Row);
        highest = qMin(highest, s.Row);
    }
    plan.LastRow = lowest;
    plan.Spans.clear();
    if (lo > hi) {
        plan.FirstColumn = 0;
        plan.LastColumn = -1;
        return;
    }
    plan.FirstColumn = lo;
    plan.LastColumn = hi;
    if (!falling) {
        // Tiles that change columns: every touched column, over all the rows the move reaches.
        plan.Spans.reserve(size_t(hi - lo + 1));
        for (int c = lo; c <= hi; ++c)
            plan.Spans.push_back({c, highest, lowest});
        return;
    }
    // Tiles that only fall: per column, from its highest changed cell down to its lowest.
    std::vector<TColumnSpan> spans(size_t(hi - lo + 1), TColumnSpan{0, INT_MAX, -1});
    auto widen = [&](int c, int r) {
        TColumnSpan &span = spans[size_t(c - lo)];
        span.Top = qMin(span.Top, r);
        span.Bottom = qMax(span.Bottom, r);
    };
    for (const TRemovedCell &r : plan.Removed)
        widen(r.Column, r.Row);
    for (const TShift &s : plan.Falls) {
        widen(s.Column, s.Row);
        widen(s.Column, s.Row + s.Count);
    }
    for (int c = lo; c <= hi; ++c)
        if (spans[size_t(c - lo)].Top <= spans[size_t(c - lo)].Bottom)
            plan.Spans.push_back({c, spans[size_t(c - lo)].Top, spans[size_t(c - lo)].Bottom});
}

TMovePlan PlanMove(const TBoardValue &v, int column, int row, TRulesScratch &scratch)
{
    TMovePlan plan;
    if (!PlayableAt(v, column, row))
        return plan;
    plan.IsMove = true;
    plan.Clicked = {column, row, v.At(column, row)};
    scratch.Clear(v);
    TCollector(v, scratch, plan).Run(column, row);

    // Every tile left falls by the removed tiles beneath it in its column; only a column that
    // lost a tile has anything to fall.
    std::vector<int> columns;
    columns.reserve(plan.Removed.size());
    for (const TRemovedCell &r : plan.Removed)
        columns.push_back(r.Column);
    std::sort(columns.begin(), columns.end());
    columns.erase(std::unique(columns.begin(), columns.end()), columns.end());
    std::vector<int> lost(columns.size(), 0);
    for (const TRemovedCell &r : plan.Removed)
        ++lost[size_t(std::lower_bound(columns.begin(), columns.end(), r.Column) - columns.begin())];
    std::vector<int> deepest(columns.size(), -1);
    for (const TRemovedCell &r : plan.Removed) {
        int &d = deepest[size_t(std::lower_bound(columns.begin(), columns.end(), r.Column) - columns.begin())];
        d = qMax(d, r.Row);
    }
    // At most the tiles kept above each column's lowest removed one fall: room for them at
    // once, instead of growing the list step by step.
    size_t mostFalls = plan.Falls.size();
    for (size_t i = 0; i < columns.size(); ++i)
        mostFalls += size_t(qMax(0, deepest[i] + 1 - lost[i]));
    // A split's sideways moves come before the falls; without them every tile stays in its
    // column, and each column's span runs from its highest removed or falling tile down to its
    // lowest removed one.
    const bool sideways = !plan.Falls.empty();
    plan.Falls.reserve(mostFalls);
    plan.Spans.reserve(columns.size());
    for (size_t i = 0; i < columns.size(); ++i) {
        // Below the column's lowest removed tile nothing falls.
        const int c = columns[i];
        int below = 0, top = deepest[i];
        for (int r = deepest[i]; r >= 0; --r) {
            const TCellCode &cell = v.At(c, r);
            if (cell.Empty())
                continue;
            if (scratch.Marked(v, c, r)) {
                ++below;
                top = r;
            } else if (below > 0) {
                plan.Falls.push_back({cell.Id, below, true, c, r});
                top = r;
            }
        }
        plan.Spans.push_back({c, top, deepest[i]});
    }

    // Every column slides left by the columns emptied (or empty) to its left: nothing slides
    // before the first of them. The touched columns are sorted, so one cursor walks them along.
    int empty = 0;
    size_t touched = 0;
    for (int c = 0; c < v.Columns(); ++c) {
        int left = v.ColumnCount(c);
        if (touched < columns.size() && columns[touched] == c)
            left -= lost[touched++];
        if (left == 0) {
            ++empty;
        } else if (empty > 0) {
            // Bottom up until every tile the column keeps is listed: the cells above hold none.
            for (int r = v.Rows() - 1; r >= 0 && left > 0; --r) {
                const TCellCode &cell = v.At(c, r);
                if (!cell.Empty() && !scratch.Marked(v, c, r)) {
                    plan.Shifts.push_back({cell.Id, empty, false, c, r});
                    --left;
                }
            }
        }
    }

    for (const TRemovedCell &r : plan.Removed)
        if (r.Code.IsAction() && r.Code.ActionType() == atBonus)
            plan.Bonus += 200;
    if (sideways || !plan.Shifts.empty() || columns.empty()) {
        PlanColumns(plan);
    } else {
        // What PlanColumns finds, known already: the falls end above each column's lowest
        // removed tile.
        plan.FirstColumn = columns.front();
        plan.LastColumn = columns.back();
        plan.LastRow = *std::max_element(deepest.begin(), deepest.end());
    }
    return plan;
}

TMovePlan PlanMove(const TBoardValue &v, int column, int row)
{
    TRulesScratch scratch;
    return PlanMove(v, column, row, scratch);
}

void ApplyMove(TBoardValue &v, const TMovePlan &plan)
{
    if (!plan.IsMove || v.ApplyFalls(plan))
        return;
    std::vector<TMoved> &moved = MovedTiles(v, plan);
    v.CountIn(plan.FirstColumn, plan.LastColumn, plan.LastRow, -1);
    for (TMoved &m : moved) {
        m.Code = v.FCells[m.From];
        v.FCells[m.From] = TCellCode();
    }
    for (const TRemovedCell &r : plan.Removed)
        v.FCells[v.Index(r.Column, r.Row)] = TCellCode();
    for (const TMoved &m : moved)
        if (v.InRange(m.ToColumn, m.ToRow))
            v.FCells[v.Index(m.ToColumn, m.ToRow)] = m.Code;
    v.FCount -= int(plan.Removed.size());
    v.CountIn(plan.FirstColumn, plan.LastColumn, plan.LastRow, 1);
}

bool RevertMove(TBoardValue &v, const TMovePlan &plan)
{
    if (!plan.IsMove)
        return true;
    std::vector<TMoved> &moved = MovedTiles(v, plan);
    v.CountIn(plan.FirstColumn, plan.LastColumn, plan.LastRow, -1);
    bool fits = true;
    for (TMoved &m : moved) {
        m.Code = TCellCode();
        if (!v.InRange(m.ToColumn, m.ToRow) || v.At(m.ToColumn, m.ToRow).Id != m.Id) {
            fits = false;
            continue;
        }
        TCellCode &cell = v.FCells[v.Index(m.ToColumn, m.ToRow)];
        m.Code = cell;
        cell = TCellCode();
    }
    for (const TMoved &m : moved) {
        TCellCode &cell = v.FCells[m.From];
        fits = fits && cell.Empty();
        cell = m.Code;
    }
    for (const TRemovedCell &r : plan.Removed) {
        TCellCode &cell = v.FCells[v.Index(r.Column, r.Row)];
        fits = fits && cell.Empty();
        cell = r.Code;
    }
    v.FCount += int(plan.Removed.size());
    v.CountIn(plan.FirstColumn, plan.LastColumn, plan.LastRow, 1);
    return fits;
}

int GamePoints(int columns, int rows, int stonesLeft, int moves, int bonus, int bestMove, int seconds)
{
    const qint64 t = qMax(0, seconds);
    qint64 p = (qint64(rows) * columns + 1 - stonesLeft) * 10 - moves + bonus + bestMove - t;
    if (stonesLeft == 0)
        p = std::llround(double(p) * 1.2);
    return int(qBound<qint64>(qint64(INT_MIN), p, qint64(INT_MAX)));
}

TBoardValue DealValue(int columns, int rows, int colours, const TActionTiles &action, quint32 seed)
{
    TBoardValue v(columns, rows);
    TRandom rng;
    rng.Seed = seed;
    const int style = rng.Random(4) + 1;
    int n = 1;
    for (int row = 0; row < v.Rows(); ++row) {
        for (int col = 0; col < v.Columns(); ++col) {
            TCellCode code;
            code.Id = n++;
            code.Type = rng.Random(colours);
            if (action.ActionTilesEnabled && rng.Random(action.ActionTileChance) == 1) {
                const quint8 enabled = action.ActionTypes & 0x7F;
                const int r = rng.Random(std::popcount(unsigned(enabled)));
                code.Type = colours + r;
                int type = atBomb, rank = 0;
                for (int k = 0; k < ActionTypeCount; ++k)
                    if (enabled & (1u << k)) {
                        if (rank == r) {
                            type = k;
                            break;
                        }
                        ++rank;
                    }
                code.Action = quint8(1 + type);
            }
            if (style == 1)
                rng.Random(10); // the tile's number of steps; drawn, so the next tile's colour is too
            v.Set(col, row, code);
        }
    }
    return v;
}

} // namespace plk
