// Playing a move: the way into it, the animations that carry it, waiting clicks and undo.
// What a move does is decided in SpielfeldRules.cpp.

#include "engine/GameLog.h"
#include "engine/Spielfeld.h"
#include "engine/Stein.h"
#include "media/ImageList.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <cmath>

namespace plk {

// ---- Animation machinery ------------------------------------------------------------------

void TSpielfeld::Animate(int kind, int parameter, TStoneList *tiles)
{
    QElapsedTimer clock;
    clock.start();
    int interval = 30;
    FFrame = 1;
    FAnimTiles = tiles;
    FParameter = parameter;
    FKind = kind;
    if (kind == akImage || kind == akShake)
        interval = 50;
    if (FIntervalOverride >= 0)
        interval = FIntervalOverride;
    FTimer.start(interval);
    WaitForAnimation();
    FAnimNs += clock.nsecsElapsed();
}

void TSpielfeld::AnimateMoves(TMoveList *moves, bool backward)
{
    FAnimMoves = moves;
    Animate(akMove, backward ? 1 : 0, nullptr);
}

// Blocks in a nested event loop until the last step stops the timer: the user interface stays
// responsive, and an idle wait costs nothing.
void TSpielfeld::WaitForAnimation()
{
    if (!FTimer.isActive())
        return;
    QEventLoop loop;
    QEventLoop *outer = FWaitLoop;
    FWaitLoop = &loop;
    loop.exec();
    FWaitLoop = outer;
    // The application may end every event loop while it quits; the move still has to reach its
    // end state, so the remaining steps run at once.
    for (int guard = 0; FTimer.isActive() && guard < 1000000; ++guard)
        AnimationStep();
    FTimer.stop();
}

void TSpielfeld::StopAnimation()
{
    FTimer.stop();
    if (FWaitLoop)
        FWaitLoop->quit();
}

void TSpielfeld::AnimationStep()
{
    // Nothing is caught here: a step throws nothing but an allocation failure, and carrying on
    // after a step cut short would leave tiles between cells as if the move had gone right.
    switch (FKind) {
    case akShrink: ShrinkFrame(); break;
    case akImage: ImageFrame(); break;
    case akMove: MoveFrame(); break;
    case akDealDrop: DealDropFrame(); break;
    case akDealGrow: DealGrowFrame(); break;
    case akDealFly: DealFlyFrame(); break;
    case akDealPlace: DealPlaceFrame(); break;
    case akShake: ShakeFrame(); break;
    default: StopAnimation(); break;
    }
}

void TSpielfeld::ShrinkFrame()
{
    const bool shrink = FParameter == 0;
    if (FAnimTiles)
        for (TStein *t : *FAnimTiles)
            t->ShrinkStep(shrink, FFrame);
    if (FFrame >= FFramePerAnimation) {
        StopAnimation();
        if (FAnimTiles)
            for (TStein *t : *FAnimTiles) {
                t->FBackUnder = false;
                if (t->FAttached)
                    Invalidate(t->BoundsRect());
            }
        return;
    }
    ++FFrame;
}

void TSpielfeld::ImageFrame()
{
    const bool removing = FParameter == 0;
    const qint64 n = FRemovalAnimation.AnimationFrames;
    const qint64 k = FFrame;
    if (FAnimTiles) {
        for (TStein *t : *FAnimTiles) {
            qint64 i;
            if (!FRemovalAnimation.AnimationPerColor)
                i = removing ? k - 1 : n - k;
            else
                i = removing ? t->FMyType * n + k - 1 : (t->FMyType + 1) * n - k;
            const bool own = !removing && k > n;
            QImage frame;
            if (!own && FRemovalAnimation.Animations && i >= 0 && i <= INT_MAX)
                frame = FRemovalAnimation.Animations->GetImage(int(i));
            t->DrawAnimFrame(own, frame);
        }
    }
    if (k >= (removing ? n : n + 1)) {
        StopAnimation();
        return;
    }
    ++FFrame;
}

void TSpielfeld::MoveFrame()
{
    const int f = qMax(1, FFramePerAnimation);
    const bool backward = FParameter == 1;
    if (FAnimMoves) {
        for (auto it = FAnimMoves->rbegin(); it != FAnimMoves->rend(); ++it) {
            TStein *t = it->Stein;
            if (!t)
                continue;
            int d = it->Vertical ? it->Count * FSteinhoehe : -it->Count * FSteinbreite;
            if (backward)
                d = -d;
            // The last step takes the remainder, so the steps add up to the distance exactly.
            const int step = FFrame < f ? d / f : d - (d / f) * (f - 1);
            if (it->Vertical)
                t->SetTop(t->FTop + step);
            else
                t->SetLeft(t->FLeft + step);
        }
    }
    if (FFrame >= f) {
        StopAnimation();
        return;
    }
    ++FFrame;
}

void TSpielfeld::ShakeFrame()
{
    if (FAnimTiles) {
        const int d = (FFrame == 1 || FFrame == 6) ? 5 : 10;
        const int signedD = (FFrame % 2 == 1) ? d : -d;
        for (TStein *t : *FAnimTiles) {
            if (!t)
                continue;
            if (FParameter == 3)
                t->SetTop(t->FTop + signedD);
            else
                t->SetLeft(t->FLeft + signedD);
            BringToFront(t);
        }
    }
    if (FFrame >= 6) {
        StopAnimation();
        return;
    }
    ++FFrame;
}

bool TSpielfeld::DealStepStart()
{
    DoAnimationStarted();
    if (FDealList.empty()) {
        StopAnimation();
        return false;
    }
    return true;
}

void TSpielfeld::DealDropFrame()
{
    if (!DealStepStart())
        return;
    for (int j = 0; j < 2 * FColumns; ++j) {
        const qint64 idx = qint64(FDealList.size()) - 1 - j;
        if (idx < 0)
            break;
        TDealEntry &e = FDealList[size_t(idx)];
        TStein *t = e.Stein;
        if (e.StepCount == 0 || e.StepCount == e.StepNo) {
            t->SetBounds(e.X, e.Y, t->FWidth, t->FHeight);
        } else {
            const int top = (e.Y / e.StepCount) * e.StepNo;
            const double factor = e.Y > 0 ? double(top + 200) / double(e.Y + 200) : 1.0;
            t->SetBounds(int(std::trunc(e.X * factor)), top, t->FWidth, t->FHeight);
        }
        ++e.StepNo;
        t->SetVisible(true);
        // Entries near the end go first, so erasing here moves only a few of them.
        if (t->FTop == e.Y)
            FDealList.erase(FDealList.begin() + idx);
    }
    Invalidate();
    ++FFrame;
}

void TSpielfeld::DealGrowFrame()
{
    if (!DealStepStart())
        return;
    // Walking from the last entry down, an entry deleted on the way only shifts entries already
    // visited, so marking and compacting once per step gives the same list.
    bool anyDone = false;
    std::vector<bool> done(FDealList.size(), false);
    for (qint64 idx = qint64(FDealList.size()) - 1; idx >= 0; --idx) {
        TDealEntry &e = FDealList[size_t(idx)];
        TStein *t = e.Stein;
        const int column = FColumns > 0 ? (t->FNummer - 1) % FColumns : 0;
        if (column > FFrame - 1)
            continue;
        ++e.StepNo;
        const double part = e.StepCount != 0 ? double(e.StepNo) / double(e.StepCount) : 1.0;
        t->SetBounds(e.X, e.Y, int(std::trunc(part * FSteinbreite)), int(std::trunc(part * FSteinhoehe)));
        t->SetVisible(true);
        if (e.StepNo == e.StepCount)
            done[size_t(idx)] = anyDone = true;
    }
    if (anyDone)
        DropFinishedDeals(done);
    Invalidate();
    ++FFrame;
}

// Finished entries leave the list in one pass, the others keep their order (and with it the
// random draws of the following steps).
void TSpielfeld::DropFinishedDeals(const std::vector<bool> &done)
{
    size_t out = 0;
    for (size_t i = 0; i < FDealList.size(); ++i)
        if (!done[i])
            FDealList[out++] = FDealList[i];
    FDealList.resize(out);
}

void TSpielfeld::DealFlyFrame()
{
    if (!DealStepStart())
        return;
    bool anyDone = false;
    std::vector<bool> done(FDealList.size(), false);
    for (qint64 idx = qint64(FDealList.size()) - 1; idx >= 0; --idx) {
        if (FRandom.Random(3) == 0)
            continue; // this tile waits a step
        TDealEntry &e = FDealList[size_t(idx)];
        TStein *t = e.Stein;
        ++e.StepNo;
        const double p = e.StepCount != 0 ? double(e.StepCount - e.StepNo) / double(e.StepCount) : 0.0;
        const int column = FColumns > 0 ? (t->FNummer - 1) % FColumns : 0;
        int left;
        if (column < FColumns / 2)
            left = e.X - int(std::trunc(p * (2 * FSteinbreite + e.X)));
        else
            left = e.X + int(std::trunc(p * (FWidth - e.X + 2 * FSteinbreite)));
        t->SetBounds(left, e.Y, t->FWidth, t->FHeight);
        t->SetVisible(true);
        if (e.StepNo == e.StepCount)
            done[size_t(idx)] = anyDone = true;
    }
    if (anyDone)
        DropFinishedDeals(done);
    Invalidate();
    ++FFrame;
}

void TSpielfeld::DealPlaceFrame()
{
    if (!DealStepStart())
        return;
    for (int i = 0; i < 4 && !FDealList.empty(); ++i) {
        const TDealEntry &e = FDealList.back();
        e.Stein->SetBounds(e.X, e.Y, e.Stein->FWidth, e.Stein->FHeight);
        e.Stein->SetVisible(true);
        FDealList.pop_back();
    }
    Invalidate();
    ++FFrame;
}

// ---- The way into a move ------------------------------------------------------------------

bool TSpielfeld::Holds(const TStein *t) const
{
    return t && t->FAttached && t->FBoard == this;
}

void TSpielfeld::Click(TStein *tile)
{
    if (!FEnabled || !Holds(tile) || !tile->FEnabled)
        return;
    // A click while something runs would replace the running move's lists: it waits its turn.
    if (FMoveInProgress)
        FRequests->Keep(TWaitingRequest::AtEndOfMove(TWaitingRequest::Click, tile));
    else
        PlayClick(tile);
}

void TSpielfeld::PlayClick(TStein *t)
{
    if (!Playable(t)) {
        t->DoNoMovePossible();
        return;
    }
    CollectMove(t);
    ExecuteMove();
    t->DoMoveDone();
}

// ---- One move -----------------------------------------------------------------------------

void TSpielfeld::ExecuteMove()
{
    // A new move: what was taken back stays taken back.
    FLog->ClearRedo();
    FMoveInProgress = true;
    StateChanged();
    // Handlers of OnMoveStart see what the click collected.
    DoMoveStart();

    // The rest of the decision, by the positions before anything moves: taken from the value's
    // plan, or worked out on the tiles of a hand-laid board.
    if (FPlanOnValue) {
        auto tiles = [this](const std::vector<TShift> &from, TMoveList &to) {
            to.reserve(from.size());
            for (const TShift &m : from)
                to.push_back({TileOf(m.Id), m.Count, m.Vertical});
        };
        tiles(FPlan.Falls, FMove.Falls);
        tiles(FPlan.Shifts, FMove.Shifts);
        FMove.Bonus = FPlan.Bonus;
    } else {
        ComputeFalls();
        ComputeShifts();
        FMove.Bonus = MoveBonus(FMove.Removed);
    }

    // From here the board plays what was decided: each effect shakes what it hit, the removed
    // tiles go, the rest falls and closes up.
    const quint8 clickedType = FMove.Clicked ? FMove.Clicked->FActionInfo.ActionType : quint8(atBomb);
    const int shakeParameter = (clickedType == atColumnUp || clickedType == atColumnDown) ? 3 : 4;
    for (TStoneList &list : FMove.EffectLists) {
        if (!list.empty())
            Animate(akShake, shakeParameter, &list);
        TStoneList().swap(list);
    }
    FMove.EffectLists.clear();

    Animate(FRemovalAnimation.AnimateRemoval ? akImage : akShrink, 0, &FMove.Removed);
    for (TStein *t : FMove.Removed)
        DetachChild(t);

    AnimateMoves(&FMove.Falls, false);
    AnimateMoves(&FMove.Shifts, false);
    Invalidate();

    // The log takes the move over; the removed tiles live on in its entry.
    const int removedCount = int(FMove.Removed.size());
    ClearRemovedIndex();
    FLog->Add(std::make_unique<TLogEntry>(std::move(FMove.Removed), std::move(FMove.Falls), std::move(FMove.Shifts),
                                          FMove.Bonus));
    FMove.Removed.clear();
    FMove.Falls.clear();
    FMove.Shifts.clear();

    // The value plays the same move; only the columns it touched are linked anew.
    if (FPlanOnValue && FValueState == vsExact) {
        ApplyMove(FValue, FPlan);
        LinkPlan(FPlan);
    } else {
        FValueState = vsDirty;
        LinkNeighbours();
    }
    FPlan = TMovePlan();
    FPlanOnValue = false;
    CheckEnd();
    FBestMove = qMax(FBestMove, removedCount);
    FMoveInProgress = false;
    StateChanged();
    PlayWaiting();
}

// The plan a log entry stands for, read from its tiles once they are back where the move found
// them. Not a move (IsMove false) when its tiles do not fit the value: it is then made anew.
TMovePlan TSpielfeld::PlanOfEntry(const TLogEntry &e) const
{
    TMovePlan plan;
    const qint64 cells = qint64(FColumns) * FRows;
    auto cellOf = [&](const TStein *t, int &col, int &row) {
        if (!t || t->FNummer < 1 || t->FNummer > cells || t->FLeft < 0 || t->FTop < 0 || t->FLeft % FSteinbreite != 0
            || t->FTop % FSteinhoehe != 0)
            return false;
        col = t->FLeft / FSteinbreite;
        row = t->FTop / FSteinhoehe;
        return col < FColumns && row < FRows;
    };
    int col = 0, row = 0;
    for (const TStein *t : e.Removed) {
        const TStein *holder = FByNummer[size_t(qBound<qint64>(0, qint64(t->FNummer), cells))];
        if (!cellOf(t, col, row) || (holder && holder != t && holder->FAttached))
            return TMovePlan();
        plan.Removed.push_back({col, row, CodeOf(t)});
    }
    auto moves = [&](const TMoveList &from, std::vector<TShift> &to) {
        for (const TStoneMove &m : from) {
            if (!cellOf(m.Stein, col, row))
                return false;
            to.push_back({m.Stein->FNummer, m.Count, m.Vertical, col, row});
        }
        return true;
    };
    if (!moves(e.Falls, plan.Falls) || !moves(e.Shifts, plan.Shifts))
        return TMovePlan();
    plan.IsMove = true;
    PlanColumns(plan);
    return plan;
}

// ---- Clicks and undos made while something runs ------------------------------------------

void TSpielfeld::SetWaitingRequests(TWaitingRequests *requests)
{
    FRequests->DropAtMoveEnd();
    FRequests = requests ? requests : &FOwnRequests;
}

void TSpielfeld::PlayWaiting()
{
    if (FLog->Count() == 0) {
        FRequests->DropAtMoveEnd();
        return;
    }
    const std::optional<TWaitingRequest> request = FRequests->TakeAtMoveEnd();
    if (!request)
        return;
    // Played like any other move or undo: a failure in it is a fault, not something to pass over.
    // A click queued during the move that ended the game may still be told it removes nothing,
    // but it starts no move: a split tile would end the game a second time, and the result would
    // be recorded twice.
    if (request->Kind == TWaitingRequest::Undo)
        Undo();
    else if (Holds(request->Stein) && (FEnabled || !Playable(request->Stein)))
        PlayClick(request->Stein); // passed Click's checks when it was kept
}

// ---- Undo ---------------------------------------------------------------------------------

void TSpielfeld::Undo()
{
    if (FLog->Count() == 0)
        return;
    if (FMoveInProgress) {
        FRequests->Keep(TWaitingRequest::AtEndOfMove(TWaitingRequest::Undo));
        return;
    }
    UndoNow();
}

void TSpielfeld::UndoNow()
{
    FMoveInProgress = true;
    StateChanged();
    TLogEntry *e = FLog->Items(FLog->Count() - 1);
    AnimateMoves(&e->Falls, true);
    AnimateMoves(&e->Shifts, true);
    for (TStein *t : e->Removed) {
        AttachChild(t);
        t->SetVisible(false);
    }
    Animate(FRemovalAnimation.AnimateRemoval && FRemovalAnimation.AnimateUndo ? akImage : akShrink, 1, &e->Removed);
    // Every tile stands where it stood before the move: the value takes the move back too.
    if (FValueState == vsExact) {
        const TMovePlan plan = PlanOfEntry(*e);
        if (plan.IsMove && RevertMove(FValue, plan)) {
            for (TStein *t : e->Removed)
                FByNummer[size_t(t->FNummer)] = t;
            LinkPlan(plan);
        } else {
            FValueState = vsDirty;
        }
    }
    // The entry is kept for Redo, its tiles back on the board and its lists as the move made them.
    FLog->FRedo.push_back(std::move(FLog->FEntries.back()));
    FLog->FEntries.pop_back();
    if (FValueState != vsExact)
        LinkNeighbours();
    FMoveInProgress = false;
    StateChanged();
    if (OnMoveDone)
        OnMoveDone(this);
    PlayWaiting();
}

void TSpielfeld::Redo()
{
    if (FMoveInProgress || !FEnabled || !CanRedo())
        return;
    RedoNow();
}

// Plays a taken-back move again from its log entry: the board stands exactly where the move
// found it, so its removed tiles and displacements hold as they were recorded.
void TSpielfeld::RedoNow()
{
    std::unique_ptr<TLogEntry> e = std::move(FLog->FRedo.back());
    FLog->FRedo.pop_back();
    FMoveInProgress = true;
    StateChanged();
    DoMoveStart();

    // The value's plan, read while every tile is still where the move found it.
    TMovePlan plan;
    if (ValueExact()) {
        plan = PlanOfEntry(*e);
        if (!plan.IsMove)
            FValueState = vsDirty;
    }

    Animate(FRemovalAnimation.AnimateRemoval ? akImage : akShrink, 0, &e->Removed);
    for (TStein *t : e->Removed)
        DetachChild(t);
    AnimateMoves(&e->Falls, false);
    AnimateMoves(&e->Shifts, false);
    Invalidate();

    const int removedCount = int(e->Removed.size());
    FLog->Add(std::move(e));
    if (plan.IsMove && FValueState == vsExact) {
        ApplyMove(FValue, plan);
        LinkPlan(plan);
    } else {
        FValueState = vsDirty;
        LinkNeighbours();
    }
    CheckEnd();
    FBestMove = qMax(FBestMove, removedCount);
    FMoveInProgress = false;
    StateChanged();
    if (OnMoveDone)
        OnMoveDone(this);
    PlayWaiting();
}

void TSpielfeld::Restart()
{
    const int remembered = FFramePerAnimation;
    if (FFramePerAnimation >= 4)
        FFramePerAnimation -= 2; // taking everything back goes faster
    const int count = FLog->Count();
    for (int i = 0; i < count; ++i)
        Undo();
    FFramePerAnimation = remembered;
}

} // namespace plk
