// The rules of a move, apart from how it is shown: what a click removes (its group, or what its
// action hits, chain reactions included), where the tiles left over go, when the game has ended
// and what it scores. Nothing here animates: the board plays what these decide.

#include "engine/GameLog.h"
#include "engine/Spielfeld.h"
#include "engine/Stein.h"

#include <cmath>

namespace plk {

namespace {

// Truncating division, as the board's rules use it.
int TruncDiv(int a, int b) { return b == 0 ? 0 : a / b; }

} // namespace

// ---- What a click removes -----------------------------------------------------------------

bool TSpielfeld::Playable(const TStein *t) const
{
    return t->UniNeighbours() > 0 || (t->FActionInfo.IsAction && t->FActionInfo.ActionType != atBonus);
}

void TSpielfeld::CollectMove(TStein *t)
{
    // The last move handed its lists to its log entry and left the index cleared: this only
    // makes the index anew when it no longer fits the board's size.
    ClearRemovedIndex();
    FMove = TCurrentMove();
    FMove.Clicked = t;
    FPlanOnValue = ValueExact();
    if (!FPlanOnValue) {
        FPlan = TMovePlan();
        RunCollection(t);
        return;
    }
    // The whole move is decided on the value; the board keeps its lists of tiles for the
    // animations, its events and its log.
    FPlan = PlanMove(FValue, t->FLeft / FSteinbreite, t->FTop / FSteinhoehe, FScratch);
    for (const TRemovedCell &r : FPlan.Removed)
        AddRemoved(TileOf(r.Code.Id));
    FMove.EffectLists.resize(FPlan.Effects.size());
    for (size_t i = 0; i < FPlan.Effects.size(); ++i) {
        FMove.EffectLists[i].reserve(FPlan.Effects[i].size());
        for (qint32 id : FPlan.Effects[i])
            FMove.EffectLists[i].push_back(TileOf(id));
    }
}

TStoneList TSpielfeld::RemovedByClick(TStein *t)
{
    // Between moves the plan holds only what the last move left behind (its clicked tile and
    // bonus) and the removed index is clear: the same collection a click runs is made on a
    // plan of its own and both are put back as they were.
    if (!FEnabled || FMoveInProgress || FUndealt || !Holds(t) || !t->FEnabled || !Playable(t))
        return {};
    if (ValueExact()) {
        const TMovePlan plan = PlanMove(FValue, t->FLeft / FSteinbreite, t->FTop / FSteinhoehe, FScratch);
        TStoneList removed;
        removed.reserve(plan.Removed.size());
        for (const TRemovedCell &r : plan.Removed)
            removed.push_back(TileOf(r.Code.Id));
        return removed;
    }
    TCurrentMove kept = std::move(FMove);
    FMove = TCurrentMove();
    ClearRemovedIndex();
    FMove.Clicked = t;
    RunCollection(t);
    TStoneList removed = FMove.Removed;
    ClearRemovedIndex();
    FMove = std::move(kept);
    return removed;
}

bool TSpielfeld::InRemoved(const TStein *t) const
{
    return RemovedCount(t) > 0;
}

int TSpielfeld::RemovedCount(const TStein *t) const
{
    const int n = t->FNummer;
    if (n >= 0 && size_t(n) < FRemovedCount.size())
        return FRemovedCount[size_t(n)];
    for (const auto &p : FRemovedOther)
        if (p.first == n)
            return p.second;
    return 0;
}

void TSpielfeld::AddRemoved(TStein *t)
{
    FMove.Removed.push_back(t);
    const int n = t->FNummer;
    if (n >= 0 && size_t(n) < FRemovedCount.size()) {
        ++FRemovedCount[size_t(n)];
        return;
    }
    for (auto &p : FRemovedOther)
        if (p.first == n) {
            ++p.second;
            return;
        }
    FRemovedOther.emplace_back(n, 1);
}

void TSpielfeld::ClearRemovedIndex()
{
    const size_t size = size_t(qMax(0, FRows) ) * size_t(qMax(0, FColumns)) + 1;
    if (FRemovedCount.size() != size)
        FRemovedCount.assign(size, 0);
    else
        for (TStein *t : FMove.Removed)
            if (t->FNummer >= 0 && size_t(t->FNummer) < size)
                FRemovedCount[size_t(t->FNummer)] = 0;
    FRemovedOther.clear();
}

void TSpielfeld::CollectGroup(TStein *t)
{
    RunCollection(t);
}

// Group collection and chain reactions, depth first, in exactly the order of a recursive walk
// (neighbours above, left, right, below; effect points in their fixed order), but on a stack
// of our own: a large board can chain further than the machine stack reaches.
void TSpielfeld::RunCollection(TStein *start)
{
    struct Frame {
        TStein *Tile;
        int Next;        // next neighbour side or effect point
        int Count;       // effect points in all (effects only)
        int EffectIndex; // -1 for a group walk
    };
    std::vector<Frame> stack;

    auto enter = [&](TStein *t) {
        if (!t->FActionInfo.IsAction) {
            AddRemoved(t);
            stack.push_back({t, 0, 4, -1});
            return;
        }
        switch (t->FActionInfo.ActionType) {
        case atBomb:
            AddRemoved(t);
            FMove.EffectLists.emplace_back();
            stack.push_back({t, 0, 8, int(FMove.EffectLists.size()) - 1});
            break;
        case atRowLeft:
        case atRowRight:
            AddRemoved(t);
            FMove.EffectLists.emplace_back();
            stack.push_back({t, 1, FColumns, int(FMove.EffectLists.size()) - 1});
            break;
        case atColumnUp:
        case atColumnDown:
            AddRemoved(t);
            FMove.EffectLists.emplace_back();
            stack.push_back({t, 1, FRows, int(FMove.EffectLists.size()) - 1});
            break;
        case atBonus:
            AddRemoved(t);
            break;
        default:
            SplitColumn(t);
            break;
        }
    };

    enter(start);
    while (!stack.empty()) {
        Frame &f = stack.back();
        TStein *t = f.Tile;
        if (f.EffectIndex < 0) {
            if (f.Next >= 4) {
                stack.pop_back();
                continue;
            }
            TStein *nb = t->FNeighbours[f.Next++];
            if (nb && nb->FMyType == t->FMyType && !InRemoved(nb))
                enter(nb); // may reallocate the stack: f is not used after this
            continue;
        }
        if (f.Next >= f.Count) {
            stack.pop_back();
            continue;
        }
        const int k = f.Next++;
        int px = t->FLeft, py = t->FTop;
        switch (t->FActionInfo.ActionType) {
        case atBomb: {
            static const int dx[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
            static const int dy[8] = {-1, -1, -1, 0, 0, 1, 1, 1};
            px += dx[k] * t->FWidth;
            py += dy[k] * t->FHeight;
            break;
        }
        case atRowLeft: px -= k * t->FWidth; break;
        case atRowRight: px += k * t->FWidth; break;
        case atColumnUp: py -= k * t->FHeight; break;
        default: py += k * t->FHeight; break;
        }
        const int effect = f.EffectIndex;
        if (TStein *hit = StoneAt(px, py)) {
            FMove.EffectLists[size_t(effect)].push_back(hit);
            if (!InRemoved(hit))
                enter(hit);
        }
    }
}

void TSpielfeld::SplitColumn(TStein *t)
{
    FMove.EffectLists.emplace_back();
    const size_t effect = FMove.EffectLists.size() - 1;
    if (!t->FNeighbours[nbAbove] || !FMove.Removed.empty()) {
        AddRemoved(t);
        return;
    }
    const int x = t->FLeft, y = t->FTop, w = t->FWidth, h = t->FHeight;
    // Nothing moves until the move is animated, so each side's top tile is found once.
    auto topOf = [&](int cx) -> TStein * {
        for (int r = 0; r < FRows; ++r)
            if (TStein *s = StoneAt(cx, r * h))
                return s;
        return nullptr;
    };
    bool tops = false;
    TStein *leftTop = nullptr, *rightTop = nullptr;
    int limitLeft = -1, limitRight = -1;
    for (int d = FRows - 1; d >= 1; --d) {
        TStein *u = StoneAt(x, y - d * h);
        if (!u)
            continue;
        FMove.EffectLists[effect].push_back(u);
        if (!tops) {
            leftTop = topOf(x - w);
            rightTop = topOf(x + w);
            tops = true;
        }
        if (leftTop) {
            if (limitLeft == -1)
                limitLeft = leftTop->FTop;
            if (u->FTop < limitLeft) {
                FMove.Falls.push_back({u, 1, false});
                FMove.Falls.push_back({u, -(TruncDiv(u->FTop - limitLeft, h) + 1), true});
                limitLeft -= h;
                continue;
            }
        }
        if (u->FLeft != (FColumns - 1) * w) {
            if (limitRight == -1)
                limitRight = rightTop ? rightTop->FTop : FRows * h;
            if (u->FTop < limitRight) {
                FMove.Falls.push_back({u, -1, false});
                FMove.Falls.push_back({u, -(TruncDiv(u->FTop - limitRight, h) + 1), true});
                limitRight -= h;
            }
        }
    }
}

// ---- Where the tiles left over go ---------------------------------------------------------

void TSpielfeld::ColumnStones(TStoneList &list, int column, bool includeRemoved)
{
    list.clear();
    const int x = column * FSteinbreite;
    if (!FMoveInProgress && ValueExact()) {
        if (column < 0 || column >= FColumns)
            return;
        for (int r = FRows - 1; r >= 0; --r) {
            TStein *t = ValueTileAt(column, r);
            if (t && (includeRemoved || !InRemoved(t)))
                list.push_back(t);
        }
        return;
    }
    for (int r = FRows - 1; r >= 0; --r) {
        const int y = r * FSteinhoehe;
        for (TStein *t = FFirst; t; t = t->FNext)
            if (t->FLeft == x && t->FTop == y && (includeRemoved || !InRemoved(t)))
                list.push_back(t);
    }
}

void TSpielfeld::ComputeFalls()
{
    TStoneList column;
    std::vector<int> columns;
    if (!FMoveInProgress && ValueExact()) {
        // Only a column holding a removed tile has tiles to fall.
        std::vector<bool> touched(size_t(FColumns), false);
        for (const TStein *t : FMove.Removed)
            touched[size_t(t->FLeft / FSteinbreite)] = true;
        for (int c = 0; c < FColumns; ++c)
            if (touched[size_t(c)])
                columns.push_back(c);
    } else {
        for (int c = 0; c < FColumns; ++c)
            columns.push_back(c);
    }
    for (int c : columns) {
        ColumnStones(column, c, true);
        int below = 0;
        for (TStein *u : column) {
            const int count = RemovedCount(u);
            if (count > 0)
                below += count;
            else if (below > 0)
                FMove.Falls.push_back({u, below, true});
        }
    }
}

void TSpielfeld::ComputeShifts()
{
    // Nothing shifts until a column has emptied, and one tile that stays shows a column is not
    // empty: with the cell index, columns up to the first empty one cost a cell or two each.
    const bool grid = !FMoveInProgress && ValueExact();
    auto keepsTile = [this](int c) {
        for (int r = FRows - 1; r >= 0; --r)
            if (TStein *t = ValueTileAt(c, r); t && !InRemoved(t))
                return true;
        return false;
    };
    TStoneList column;
    int empty = 0;
    for (int c = 0; c < FColumns; ++c) {
        if (grid && empty == 0 && keepsTile(c))
            continue;
        ColumnStones(column, c, false);
        if (column.empty())
            ++empty;
        else if (empty > 0)
            for (TStein *u : column)
                FMove.Shifts.push_back({u, empty, false});
    }
}

int TSpielfeld::MoveBonus(const TStoneList &removed)
{
    int bonus = 0;
    for (const TStein *t : removed)
        if (t->FActionInfo.IsAction && t->FActionInfo.ActionType == atBonus)
            bonus += 200;
    return bonus;
}

// ---- End of game --------------------------------------------------------------------------

bool TSpielfeld::MovePossible() const
{
    if (FValueState == vsExact)
        return plk::MovePossible(FValue);
    for (const TStein *t = FFirst; t; t = t->FNext) {
        if (t->UniNeighbours() > 0)
            return true;
        if (t->FActionInfo.IsAction && t->FActionInfo.ActionType != atBonus && t->FActionInfo.ActionType != atSplit)
            return true;
    }
    return false;
}

// Won: OnWon comes while the game still counts as running. Lost: the game is over before OnGameIsOver.
void TSpielfeld::CheckEnd()
{
    if (FChildCount == 0) {
        FEndTime = Now();
        DoWon();
        FIsGameOver = true;
        FEnabled = false;
        return;
    }
    if (MovePossible())
        return;
    FIsGameOver = true;
    FEnabled = false;
    FEndTime = Now();
    DoGameIsOver();
}

// ---- Scoring ------------------------------------------------------------------------------

int TSpielfeld::CountMoves() const
{
    return FLog->Count();
}

bool TSpielfeld::CanUndo() const
{
    return CountMoves() > 0 && !FIsGameOver;
}

int TSpielfeld::Bonus() const
{
    return FLog->TotalBonus();
}

bool TSpielfeld::GotBonus() const
{
    return FLog->LastGotBonus();
}

bool TSpielfeld::CanRedo() const
{
    return FLog->RedoCount() > 0 && !FIsGameOver;
}

int TSpielfeld::RedoCount() const
{
    return FLog->RedoCount();
}

bool TSpielfeld::Pause()
{
    if (Paused() || FStartTime == 0 || FEndTime != 0 || FUndealt)
        return false;
    FPauseStart = Now();
    // A clock that reads 0 would look like no pause at all.
    if (FPauseStart == 0)
        FPauseStart = FStartTime;
    return true;
}

void TSpielfeld::Resume()
{
    if (!Paused())
        return;
    // A game that ended while paused (a remote move) ended with the clock standing.
    const TDateTime end = FEndTime != 0 ? FEndTime : Now();
    if (end > FPauseStart)
        FPausedTime += end - FPauseStart;
    FPauseStart = 0;
}

int TSpielfeld::Time() const
{
    if (FStartTime == 0)
        return 0;
    const TDateTime end = FEndTime != 0 ? FEndTime : Now();
    // Paused time does not count: the pauses behind us, and the one going on up to the end.
    TDateTime paused = FPausedTime;
    if (Paused() && end > FPauseStart)
        paused += end - FPauseStart;
    const double d = end - FStartTime - paused;
    if (!std::isfinite(d))
        return 0;
    const qint64 days = d >= 0 ? qint64(std::trunc(d)) : 0;
    const double whole = std::fabs(d);
    const qint64 msOfDay = qint64(std::llround((whole - std::floor(whole)) * 86400000.0)) % 86400000;
    const qint64 seconds = days * 86400 + msOfDay / 1000;
    return int(qBound<qint64>(qint64(INT_MIN), seconds, qint64(INT_MAX)));
}

int TSpielfeld::Points() const
{
    return GamePoints(FColumns, FRows, FChildCount, CountMoves(), Bonus(), FBestMove, Time());
}

} // namespace plk
