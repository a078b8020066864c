#pragma once
// The hint: a search on the board value for the move that leads to the most points. It plays
// whole games to their end on copies of the value, many times with a little chance in them, and
// keeps the line of moves that scored best; the hint is that line's first move. No threads here:
// the caller runs it where it likes and stops it through the cancel flag.

#include "engine/BoardValue.h"

#include <atomic>
#include <functional>
#include <vector>

namespace plk {

// A cell that a click is made on.
struct THintCell {
    qint32 Column = -1;
    qint32 Row = -1;
    bool operator==(const THintCell &) const = default;
};

// The game so far, for its points: the moves made, their bonus and the best of them. The clock
// is left out of the points a hint aims for.
struct THintGame {
    int Moves = 0;
    int Bonus = 0;
    int BestMove = 0;
};

struct THintResult {
    bool Found = false;        // false: no move left
    THintCell Move;            // the move to make
    int Points = 0;            // the points of the best line found, the clock left out
    int Left = 0;              // tiles its end leaves
    std::vector<THintCell> Line; // that line, the move to make first
    qint64 Games = 0;          // games played to their end while searching
};

struct THintLimits {
    qint64 BudgetMs = 200;      // search time
    quint32 Seed = 1;           // for the chance in the played games
    const std::atomic<bool> *Cancel = nullptr;
};

// Every click that does something, one per group (its first cell by column, bottom up) and one
// per playable action tile.
std::vector<THintCell> HintMoves(const TBoardValue &v, TRulesScratch &scratch);

// Searches the value. A line from an earlier search (its moves still to come, the first one
// now) is played first, so a later hint is never worse than the line an earlier one found.
// Answer is told every better line as it is found, the first one at once.
THintResult FindHint(const TBoardValue &v, const THintGame &game, const THintLimits &limits,
                     const std::vector<THintCell> &earlierLine = {},
                     const std::function<void(const THintResult &)> &answer = {});

// The line of moves that always takes the largest group (the first of equal ones), to its end.
THintResult LargestGroupLine(const TBoardValue &v, const THintGame &game);

} // namespace plk
