#pragma once
// The board as a plain value, and the rules as pure functions on it. A click is decided here in
// full before anything is shown: what it removes (its group, or what its action hits, chain
// reactions included), what each effect hits, where the tiles left over fall and slide. The
// animated board plays the plan; a search or a test can play it without a screen, a timer or an
// event loop. No Qt here beyond its integer types.

#include <QtGlobal>

#include <vector>

namespace plk {

struct TActionTiles;

// What a cell holds. Id 0: the cell is empty. Otherwise Id is the tile's identity (its Nummer),
// Type its picture index (MyType) and Action 0 for a coloured tile, 1 + its action type else.
struct TCellCode {
    qint32 Id = 0;
    qint32 Type = 0;
    quint8 Action = 0;

    bool Empty() const { return Id == 0; }
    bool IsAction() const { return Action != 0; }
    int ActionType() const { return Action != 0 ? Action - 1 : 0; }
    friend bool operator==(const TCellCode &, const TCellCode &) = default;
};

// A recorded displacement, by the tile's identity. Vertical with a positive Count goes down;
// horizontal with a positive Count goes left. Column and Row are the tile's cell before the move.
struct TShift {
    qint32 Id = 0;
    qint32 Count = 0;
    bool Vertical = false;
    qint32 Column = 0;
    qint32 Row = 0;
};

// The rows Top..Bottom of a column hold every cell of it that a move changes.
struct TColumnSpan {
    qint32 Column = 0;
    qint32 Top = 0;
    qint32 Bottom = -1;
    friend bool operator==(const TColumnSpan &, const TColumnSpan &) = default;
};

struct TRemovedCell {
    qint32 Column = 0;
    qint32 Row = 0;
    TCellCode Code;
};

// Everything one click does, decided on the position before it.
struct TMovePlan {
    bool IsMove = false; // false: the clicked tile is not playable, nothing happens
    TRemovedCell Clicked;
    std::vector<TRemovedCell> Removed;        // in collection order
    std::vector<std::vector<qint32>> Effects; // the ids each effect hit, in trigger order
    std::vector<TShift> Falls;                // animated first: falls and a split's sideways moves
    std::vector<TShift> Shifts;               // animated second: columns closing up
    qint32 Bonus = 0;                         // 200 for every bonus tile removed
    // The columns whose cells the move changes (empty range when lo > hi).
    qint32 FirstColumn = 0;
    qint32 LastColumn = -1;
    // The lowest row whose cells the move changes (rows further down stay as they are).
    qint32 LastRow = -1;
    // Per column, by column, the rows the move changes: what a move costs to play and to link
    // follows these, not the height of the board.
    std::vector<TColumnSpan> Spans;
};

// The board: Columns x Rows cells, kept by column (one allocation, copied as a whole). Row 0 is
// the top row, as on screen. Besides the cells it keeps the counts the end check needs, per
// column, so a move updates them for the columns it touches only.
class TBoardValue {
public:
    TBoardValue() = default;
    TBoardValue(int columns, int rows);

    int Columns() const { return FColumns; }
    int Rows() const { return FRows; }
    int Count() const { return FCount; }
    bool InRange(int column, int row) const { return column >= 0 && row >= 0 && column < FColumns && row < FRows; }
    const TCellCode &At(int column, int row) const { return FCells[Index(column, row)]; }
    const TCellCode *Find(int column, int row) const
    {
        if (!InRange(column, row))
            return nullptr;
        const TCellCode &c = At(column, row);
        return c.Empty() ? nullptr : &c;
    }
    // Puts a tile into a cell (or empties it with an empty code) and brings the counts up to date.
    void Set(int column, int row, const TCellCode &code);
    // Tiles in a column.
    int ColumnCount(int column) const { return FColumnCount[size_t(column)]; }

    // Same-type neighbour pairs of which at least one is coloured, and action tiles that still
    // act (neither bonus nor split): while both are 0 no move is left that ends the game.
    qint64 Pairs() const { return FPairs; }
    qint64 Actors() const { return FActors; }

    // Equal cells and equal counts: a value kept up to date move by move equals the value
    // built afresh from its cells.
    friend bool operator==(const TBoardValue &, const TBoardValue &) = default;

private:
    friend void ApplyMove(TBoardValue &, const TMovePlan &);
    friend bool RevertMove(TBoardValue &, const TMovePlan &);
    size_t Index(int column, int row) const { return size_t(column) * size_t(FRows) + size_t(row); }
    // Counts of the cells of columns first..last down to lastRow (and the pairs across their
    // edges) taken out of the totals (sign -1) or put back (+1).
    void CountIn(int first, int last, int lastRow, int sign);
    // Counts of the rows 0..lastRow: tiles and acting action tiles of a column, its pairs with
    // the row below, and its pairs with the next column.
    void CountRows(int column, int lastRow, qint32 &tiles, qint32 &actors, qint32 &pairs) const;
    qint32 PairsRightOf(int column, int lastRow) const;
    // The pairs within the spans' rows and across their edges taken out of the totals (sign -1)
    // or put back (+1); both times over the same rows, so the rows that did not change cancel.
    void CountPairsIn(const std::vector<TColumnSpan> &spans, int sign);
    // Plays a plan whose tiles only fall in their columns, counting the rows of its spans only.
    // False, with the value as it was, for any other plan.
    bool ApplyFalls(const TMovePlan &plan);

    int FColumns = 0;
    int FRows = 0;
    int FCount = 0;
    std::vector<TCellCode> FCells;
    std::vector<qint32> FColumnCount;
    std::vector<qint32> FColumnPairs; // within the column
    std::vector<qint32> FRightPairs;  // between the column and the next
    std::vector<qint32> FColumnActors;
    qint64 FPairs = 0;
    qint64 FActors = 0;
};

// Working memory a collection reuses, so deciding a move costs what the move touches and not
// the size of the board. One per thread; any value may be decided with it.
class TRulesScratch {
public:
    bool Marked(const TBoardValue &v, int column, int row) const;
    void Mark(const TBoardValue &v, int column, int row);
    void Clear(const TBoardValue &v);

private:
    std::vector<quint32> FStamp;
    quint32 FGeneration = 1;
    int FColumns = 0, FRows = 0;
};

// Number of present neighbours of equal type; 0 for an action tile.
int UniNeighboursAt(const TBoardValue &v, int column, int row);
// Playable: a coloured tile with an equal neighbour, or an action tile other than a bonus tile.
bool PlayableAt(const TBoardValue &v, int column, int row);
// What a click on the cell does. Not a move (IsMove false) for an empty or unplayable cell.
TMovePlan PlanMove(const TBoardValue &v, int column, int row, TRulesScratch &scratch);
TMovePlan PlanMove(const TBoardValue &v, int column, int row);
// Sets the plan's range of touched columns and its spans from what it removes and moves.
void PlanColumns(TMovePlan &plan);
// Plays a plan made on this very position.
void ApplyMove(TBoardValue &v, const TMovePlan &plan);
// Takes back a plan that ApplyMove played last. False (and the value unreliable) when the value
// does not hold what the plan left behind.
bool RevertMove(TBoardValue &v, const TMovePlan &plan);
// A move is left that counts for the end of the game (a split tile does not).
inline bool MovePossible(const TBoardValue &v) { return v.Pairs() > 0 || v.Actors() > 0; }

// The points of a game: 10 for each tile gone (and 10 more), one off per move and per second,
// the bonus and the best move added; a cleared board is worth 20 % more, rounded.
int GamePoints(int columns, int rows, int stonesLeft, int moves, int bonus, int bestMove, int seconds);

// The deal a seed gives, drawn exactly as the board deals it: the deal style first, then per
// tile in deal order its colour, its action chance and type, and for the first style its
// number of steps. Nummers run 1.. row by row from the top left.
TBoardValue DealValue(int columns, int rows, int colours, const TActionTiles &action, quint32 seed);

} // namespace plk
