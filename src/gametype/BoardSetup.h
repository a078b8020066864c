#pragma once
// A board set up for a game type: the one way the game does it, shared by the game and the
// designer's preview so that the preview shows what the game will show.

#include "engine/Spielfeld.h"
#include "gametype/GameType.h"

namespace plk {

// What the board's cells show behind the tiles of a game type without a background colour.
constexpr TColor FallbackBgColor = 0xC56A31;

// Grid, tile size and pictures, background, drawing, removal animation and action tiles. The board
// keeps pointers to the game type's pictures: the game type must outlive the board.
inline void ApplyGameTypeToBoard(TSpielfeld &board, const TGameType &gt)
{
    board.SetColumns(gt.Columns());
    board.SetRows(gt.Rows());
    board.SetNrOfColors(gt.NrOfColors());
    board.SetSteinhoehe(gt.Steinhoehe());
    board.SetSteinbreite(gt.Steinbreite());
    board.SetBallsList(&gt.BallsList());
    board.UpdateSize();
    board.SetBgColor(gt.BgColor() == clNone ? FallbackBgColor : gt.BgColor());
    board.SetBackground(&gt.Background());
    board.SetDrawType(gt.DrawType());
    board.SetRemovalAnimation(gt.GetRemovalAnimation());
    board.SetActionTiles(gt.GetActionTiles());
}

} // namespace plk
