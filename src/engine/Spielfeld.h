#pragma once
// The board: owns the tiles, deals them, decides what a click removes, plays the move with its
// animations, logs it for undo and keeps the score. It is not a widget; a view paints it.

#include "engine/BoardValue.h"
#include "engine/EngineTypes.h"
#include "engine/Random.h"
#include "engine/WaitingRequests.h"

#include <QImage>
#include <QObject>
#include <QRect>
#include <QTimer>

#include <climits>
#include <memory>
#include <vector>

class QEventLoop;
class QPainter;

namespace plk {

class TStein;
class TGameLog;
struct TLogEntry;
class TImageList;

// One recorded displacement of a tile. Vertical with a positive Count goes down; horizontal
// with a positive Count goes left.
struct TStoneMove {
    TStein *Stein = nullptr;
    qint32 Count = 0;
    bool Vertical = false;
};

struct TDealEntry {
    TStein *Stein = nullptr;
    qint32 X = 0, Y = 0; // target position
    qint32 StepCount = 0;
    qint32 StepNo = 1;
};

using TStoneList = std::vector<TStein *>;
using TMoveList = std::vector<TStoneMove>;

// Animation kinds, as handed to Animate.
enum TAnimationKind {
    akShrink = 0,
    akImage = 1,
    akMove = 2,
    akDealDrop = 3,
    akDealGrow = 4,
    akDealFly = 5,
    akDealPlace = 6,
    akShake = 7,
};

// Whatever shows the board on screen; told which part of the board needs painting again.
class TBoardView {
public:
    virtual ~TBoardView() = default;
    virtual void BoardInvalidated(const QRect &rect) = 0;
    // A deal, move or undo has begun or ended (MoveInProgress tells which), or the tiles were
    // laid out anew: what a click on a tile does may have changed.
    virtual void BoardStateChanged() {}
};

class TSpielfeld : public QObject, public TObject {
    Q_OBJECT
public:
    explicit TSpielfeld(QObject *owner = nullptr);
    ~TSpielfeld() override;

    // Grid and looks, set by the host before NewGame.
    int NrOfColors() const { return FNrOfColors; }
    void SetNrOfColors(int n) { FNrOfColors = n; }
    int Rows() const { return FRows; }
    void SetRows(int v);
    int Columns() const { return FColumns; }
    void SetColumns(int v);
    int Steinhoehe() const { return FSteinhoehe; }
    void SetSteinhoehe(int v);
    int Steinbreite() const { return FSteinbreite; }
    void SetSteinbreite(int v);
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    void UpdateSize();
    const QImage *Background() const { return FBackground; }
    void SetBackground(const QImage *bg);
    TColor BgColor() const { return FBgColor; }
    void SetBgColor(TColor c) { FBgColor = c; }
    TDrawType DrawType() const { return FDrawType; }
    void SetDrawType(TDrawType d) { FDrawType = d; }
    const TImageList *BallsList() const { return FBallsList; }
    void SetBallsList(const TImageList *list) { FBallsList = list; }
    int FramePerAnimation() const { return FFramePerAnimation; }
    void SetFramePerAnimation(int f) { FFramePerAnimation = f; }
    void SetRemovalAnimation(const TRemovalAnimation &a) { FRemovalAnimation = a; }
    const TRemovalAnimation &RemovalAnimation() const { return FRemovalAnimation; }
    void SetActionTiles(const TActionTiles &a) { FActionTiles = a; }
    const TActionTiles &ActionTiles() const { return FActionTiles; }

    bool IsGameOver() const { return FIsGameOver; }
    bool MoveInProgress() const { return FMoveInProgress; }
    // The board's tiles are not in their cells yet: true from creation until the deal has ended
    // (or the tiles were laid out or read back). Until then a board that hides its background
    // paints none, and no click, value or pause is taken. Compare TGameSession::DealUnderWay.
    bool Undealt() const { return FUndealt; }
    // A disabled board takes no more mouse input (the game is over).
    bool Enabled() const { return FEnabled; }
    int StonesLeft() const { return FChildCount; }

    // Events; each is raised only when assigned.
    TNotifyEvent OnWon;
    TNotifyEvent OnGameIsOver;
    TNotifyEvent OnNoMovePossible;
    TNotifyEvent OnMoveStart;
    TNotifyEvent OnMoveDone;
    TNotifyEvent OnGameStarted;
    TNotifyEvent OnAnimationStarted;

    // Deals a new board and plays the deal animation; returns when the deal has ended.
    void NewGame();
    void LinkNeighbours();
    void CheckEnd();

    // The topmost visible, enabled tile whose rectangle holds the point, or none.
    TStein *StoneAt(int x, int y);
    // The cell (column, row) a board point lies in; points left of or above the board give
    // negative cells, never the first column or row.
    QPoint CellAt(int x, int y) const;
    // Mouse press on the board at a point (board coordinates): the left button clicks the tile there.
    void MouseDown(Qt::MouseButton button, const QPoint &pos);
    // The one way into a move, for the mouse and for remote moves alike: ignored on a disabled
    // board, for a disabled tile or one not on this board; queued while a deal, move or undo
    // runs; played at once otherwise.
    void Click(TStein *tile);
    // The tiles a click on the tile would remove if it were made now, its action tiles' effects
    // and chain reactions included, in the order the move would take them. Nothing on the board
    // changes. Empty when such a click removes nothing: no group, a bonus tile, a split tile
    // that pushes the tiles above it aside, a disabled board or tile, a tile not on this board,
    // and while a deal, move or undo runs.
    TStoneList RemovedByClick(TStein *tile);

    // The board as a value, for searches that play it on without a screen: false (and value
    // untouched) while a deal, move or undo runs, and for hand-laid boards with stacked tiles.
    bool CurrentValue(TBoardValue &value);
    // The tile in a cell (column and row as the value counts them), or none.
    TStein *TileAtCell(int column, int row);

    // Child order: the tiles on the board, first to last.
    TStein *FirstChild() const { return FFirst; }
    static TStein *NextChild(const TStein *t);
    TStoneList Children() const;
    // The n-th tile on the board counted from 1, or none.
    TStein *ChildAt(int n) const;

    // Where the tiles a move leaves go, by their positions before the move: Falls first, then
    // Shifts (the rules, in SpielfeldRules.cpp). ColumnStones lists a column's tiles bottom up.
    void ComputeFalls();
    void ComputeShifts();
    void ColumnStones(TStoneList &list, int column, bool includeRemoved);

    // Playing a move: ExecuteMove completes what the click collected, then animates, logs and
    // ends it (SpielfeldMoves.cpp). Clicks and undos made meanwhile wait (TWaitingRequest).
    void ExecuteMove();
    void Animate(int kind, int parameter, TStoneList *tiles);
    void AnimateMoves(TMoveList *moves, bool backward);
    // Where they wait: the game's queue, lent by whoever plays the board before the deal and
    // kept until the board goes; without it, a queue of the board's own.
    void SetWaitingRequests(TWaitingRequests *requests);
    // The clicks and undos waiting for the running deal, move or undo to end, oldest first.
    std::vector<TWaitingRequest> Pending() const { return FRequests->AtMoveEnd(); }

    // The current move, as the click collected it; the lists are spent by the move.
    TStein *ClickedStein() const { return FMove.Clicked; }
    const TStoneList &Removed() const { return FMove.Removed; }
    const TMoveList &Falls() const { return FMove.Falls; }
    const TMoveList &Shifts() const { return FMove.Shifts; }
    const std::vector<TStoneList> &EffectLists() const { return FMove.EffectLists; }

    // Move log and scoring.
    TGameLog *CurrentLog() const { return FLog.get(); }
    int CountMoves() const;
    bool CanUndo() const;
    int Bonus() const;
    bool GotBonus() const;
    int BestMove() const { return FBestMove; }
    int Time() const;
    int Points() const;
    void Undo();
    void Restart();
    // A move taken back by Undo or Restart can be played again, the one taken back last first,
    // until a new move is made. Redo plays it as it was played: the same tiles go, the others
    // fall and close up the same way, and the log, the bonus and the best move are as if it had
    // been clicked. It raises OnMoveStart and OnMoveDone (Sender: the board) like a move and
    // may end the game. Nothing happens while a deal, move or undo runs.
    bool CanRedo() const;
    int RedoCount() const;
    void Redo();
    // The clock stands still from Pause until Resume: the time paused does not count in Time.
    // Pause is refused (false) before the deal has ended, after the game has ended and while
    // paused already.
    bool Pause();
    void Resume();
    bool Paused() const { return FPauseStart != 0; }
    TDateTime StartTime() const { return FStartTime; }
    TDateTime EndTime() const { return FEndTime; }

    // Painting: the background, then every visible tile in child order, within clip.
    virtual void Paint(QPainter &p, const QRect &clip);
    // The part of the background under rect, from the device background when there is one.
    void DrawBackground(QPainter &p, const QRect &rect) const;

    // Pictures with more pixels, for views that show a board pixel with more than one device
    // pixel; each says how many more by its devicePixelRatio. The tile pictures are the @2x twins
    // of the tile types' pictures (the key colour already transparent): a tile that shows its
    // type's picture unchanged is drawn from its twin. The device background is the background
    // at the view's device scale. Everything else comes from the board's own pictures. A picture
    // whose size does not fit the board's is not used; without any (the default) the board
    // paints exactly as it always has.
    void SetTilePictures2x(std::vector<QImage> pictures);
    void SetDeviceBackground(const QImage &background);
    // The @2x picture of a tile type, or none.
    const QImage *TilePicture2x(int type) const;
    void SetView(TBoardView *view) { FView = view; }
    void Invalidate(const QRect &rect);
    void Invalidate() { Invalidate(QRect(0, 0, FWidth, FHeight)); }

    // The generator, its seed source (UTC time of day in ms by default) and the clock (local
    // date and time by default) can be replaced so deals and times can be reproduced.
    TRandom &Rng() { return FRandom; }
    std::function<quint32()> SeedSource;
    std::function<TDateTime()> Clock;
    TDateTime Now() const;
    // Milliseconds per animation step; -1 keeps the natural 30/50 ms. 0 runs animations as fast
    // as the event loop turns, through the same timer-driven code.
    void SetAnimationInterval(int ms) { FIntervalOverride = ms; }
    // Time spent inside animations so far (for measuring the cost of a move without them).
    qint64 AnimationNanoseconds() const { return FAnimNs; }

    // Boards laid out by hand (puzzles, tests): puts a tile of the given type into a cell, with
    // its picture from BallsList; Nummer 0 means the cell's deal number. EndLayout then makes
    // the board playable as the end of a deal would.
    TStein *PlaceStone(int column, int row, int myType, const TActionInfo &info = TActionInfo(), int nummer = 0);
    void EndLayout();

    // Builds the board and its log again from a snapshot written by the log's Save.
    bool ReadSnapshot(const QByteArray &data);

protected:
    virtual void DoWon();
    virtual void DoGameIsOver();
    virtual void DoMoveStart();
    virtual void DoGameStarted();
    virtual void DoAnimationStarted();

private:
    friend class TStein;
    friend class TGameLog;

    // Child list.
    void AttachChild(TStein *t);
    void DetachChild(TStein *t);
    void BringToFront(TStein *t);
    TStein *NewTile(); // blank tile owned by the board
    void DestroyAllTiles();

    // Called by a tile whose place, size or visibility changed.
    void TileChanged(TStein *t, const QRect &oldRect);

    // The board as a value: kept while every tile sits exactly in a cell of its own, with its
    // own Nummer, visible and enabled (every dealt and played board). Then the value decides
    // each move and is played along with it, so a move costs what it touches. Layouts only laid
    // by hand (tiles stacked in one cell, shared Nummers) keep to plain scans over the children.
    enum TValueState { vsDirty, vsExact, vsOdd };
    bool ValueExact();
    void RebuildValue();
    // Outside a move the tiles changed under the value: it is made anew when next needed.
    void TilesChanged()
    {
        if (!FMoveInProgress)
            FValueState = vsDirty;
    }
    TStein *TileOf(qint32 id) const { return FByNummer[size_t(id)]; }
    TStein *ValueTileAt(int col, int row) const
    {
        const TCellCode &c = FValue.At(col, row);
        return c.Empty() ? nullptr : TileOf(c.Id);
    }
    static TCellCode CodeOf(const TStein *t);
    // Links the tiles of the columns first..last (clipped to the board) from the value, in
    // the rows down to lastRow (below it nothing changed).
    void LinkColumns(int first, int last, int lastRow = INT_MAX);
    // Links the tiles of the rows firstRow..lastRow of a column (clipped to the board).
    void LinkRows(int col, int firstRow, int lastRow);
    // Sets only the link on one side (left or right) of the tiles of a column in those rows.
    void LinkSide(int col, int side, int firstRow, int lastRow);
    // Links what a move or its undo changed: the rows of its spans, the row above and below
    // each, and the facing side of the columns beside them.
    void LinkPlan(const TMovePlan &plan);
    // The value's plan of a log entry, from where its tiles stand once the move is taken back.
    TMovePlan PlanOfEntry(const TLogEntry &e) const;
    TStein *StoneAtScan(int x, int y) const;

    // True when the tile is one of this board's children.
    bool Holds(const TStein *t) const;
    // Plays a tile now (no move may be running): a dud raises OnNoMovePossible, anything else
    // is decided, played and ends with the tile's OnMoveDone.
    void PlayClick(TStein *t);

    // What one move does, decided before anything of it is shown.
    struct TCurrentMove {
        TStein *Clicked = nullptr;
        TStoneList Removed; // in collection order
        std::vector<TStoneList> EffectLists; // the tiles each effect hit, in trigger order
        TMoveList Falls; // animated first: falls and a split's sideways moves
        TMoveList Shifts; // animated second: columns closing up
        int Bonus = 0;
    };

    // The rules (SpielfeldRules.cpp). A tile is playable with an equal neighbour, or as an
    // action tile other than a bonus tile.
    bool Playable(const TStein *t) const;
    // A fresh plan for a click on a playable tile: what it removes and what its effects hit.
    void CollectMove(TStein *t);
    void CollectGroup(TStein *t);
    void SplitColumn(TStein *t);
    void RunCollection(TStein *start);
    // 200 points for every bonus tile among the removed.
    static int MoveBonus(const TStoneList &removed);
    // Whether any tile is left to play that counts for the end of the game (a split does not).
    bool MovePossible() const;

    // Membership of the plan's Removed, by Nummer.
    bool InRemoved(const TStein *t) const;
    int RemovedCount(const TStein *t) const;
    void AddRemoved(TStein *t);
    void ClearRemovedIndex();

    // Animation machinery.
    void WaitForAnimation();
    void StopAnimation();
    void AnimationStep();
    void ShrinkFrame();
    void ImageFrame();
    void MoveFrame();
    void ShakeFrame();
    void DealDropFrame();
    void DealGrowFrame();
    void DealFlyFrame();
    void DropFinishedDeals(const std::vector<bool> &done);
    void DealPlaceFrame();
    bool DealStepStart();

    void UndoNow();
    void RedoNow();
    // A move or undo has ended: the next click or undo that waited for it is played.
    void PlayWaiting();
    void FlushInvalid();
    // Tells the view that a deal, move or undo began or ended, or that the tiles were laid anew.
    void StateChanged();

    int FNrOfColors = 5;
    int FRows = 18;
    int FColumns = 10;
    int FSteinhoehe = 25;
    int FSteinbreite = 25;
    int FWidth = 0;
    int FHeight = 0;
    const QImage *FBackground = nullptr;
    TColor FBgColor = 0;
    TDrawType FDrawType = dtShowBack;
    const TImageList *FBallsList = nullptr;
    std::vector<QImage> FTiles2x;
    QImage FDeviceBackground;
    int FFramePerAnimation = 4;
    TRemovalAnimation FRemovalAnimation;
    TActionTiles FActionTiles;

    bool FIsGameOver = false;
    bool FMoveInProgress = false;
    bool FUndealt = true;
    bool FEnabled = true;
    int FBestMove = 0;
    TDateTime FStartTime = 0;
    TDateTime FEndTime = 0;
    // While paused: when the pause began; 0 otherwise. Paused time of earlier pauses, in days.
    TDateTime FPauseStart = 0;
    TDateTime FPausedTime = 0;

    // Every tile the board made; detached tiles live on in the log's entries but stay ours.
    std::vector<std::unique_ptr<TStein>> FTiles;
    TStein *FFirst = nullptr;
    TStein *FLast = nullptr;
    int FChildCount = 0;

    TBoardValue FValue;
    TValueState FValueState = vsDirty;
    std::vector<TStein *> FByNummer; // by Nummer, while the value is exact
    TRulesScratch FScratch;
    TMovePlan FPlan;          // the value's plan of the current move
    bool FPlanOnValue = false; // the current move was decided on the value

    TCurrentMove FMove;
    std::vector<int> FRemovedCount;        // by Nummer, for Nummers 0..size-1
    std::vector<std::pair<int, int>> FRemovedOther; // Nummers outside that range

    std::unique_ptr<TGameLog> FLog;
    TWaitingRequests FOwnRequests;
    TWaitingRequests *FRequests = &FOwnRequests;
    std::vector<TDealEntry> FDealList;

    // Animation state.
    QTimer FTimer;
    QEventLoop *FWaitLoop = nullptr;
    int FKind = 0;
    int FFrame = 1;
    int FParameter = 0;
    TStoneList *FAnimTiles = nullptr;
    TMoveList *FAnimMoves = nullptr;
    int FIntervalOverride = -1;
    qint64 FAnimNs = 0;

    TRandom FRandom;
    TBoardView *FView = nullptr;
    QRect FInvalid;
    bool FFlushQueued = false;
};

} // namespace plk
