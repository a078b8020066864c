#pragma once
// Boards drawn as text for the engine tests.
//
// One string per row, top row first, one character per cell:
//   '0'..'9'  a coloured tile of that type
//   '.'       an empty cell
//   'B' bomb, '<' row left, '>' row right, '^' column up, 'v' column down, '$' bonus, 'S' split
// Action tiles get MyType = colours + action type (as if every action type were enabled).

#include "engine/GameLog.h"
#include "engine/Spielfeld.h"
#include "engine/Stein.h"

#include <QStringList>
#include <memory>

namespace plktest {

inline int ActionOf(QChar c)
{
    switch (c.unicode()) {
    case 'B': return plk::atBomb;
    case '<': return plk::atRowLeft;
    case '>': return plk::atRowRight;
    case '^': return plk::atColumnUp;
    case 'v': return plk::atColumnDown;
    case '$': return plk::atBonus;
    case 'S': return plk::atSplit;
    default: return -1;
    }
}

// A board of the drawn size with animations at 0 ms and a fixed clock, tiles placed in deal
// order (row by row from the top left).
inline std::unique_ptr<plk::TSpielfeld> MakeBoard(const QStringList &rows, int colours = 5, int tile = 10)
{
    auto board = std::make_unique<plk::TSpielfeld>();
    board->SetAnimationInterval(0);
    board->Clock = [] { return 46000.5; };
    board->SetNrOfColors(colours);
    board->SetRows(int(rows.size()));
    board->SetColumns(rows.isEmpty() ? 0 : int(rows.first().size()));
    board->SetSteinbreite(tile);
    board->SetSteinhoehe(tile);
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows[r].size(); ++c) {
            const QChar ch = rows[r][c];
            if (ch == '.')
                continue;
            const int action = ActionOf(ch);
            if (action >= 0) {
                plk::TActionInfo info;
                info.IsAction = true;
                info.ActionType = quint8(action);
                board->PlaceStone(c, r, colours + action, info);
            } else {
                board->PlaceStone(c, r, ch.digitValue());
            }
        }
    }
    board->EndLayout();
    return board;
}

// The board drawn back as text, from the tiles' positions.
inline QStringList Draw(plk::TSpielfeld &board)
{
    QStringList rows;
    for (int r = 0; r < board.Rows(); ++r)
        rows << QString(board.Columns(), '.');
    static const char actions[] = "B<>^v$S";
    for (plk::TStein *t = board.FirstChild(); t; t = plk::TSpielfeld::NextChild(t)) {
        const int c = t->Left() / board.Steinbreite(), r = t->Top() / board.Steinhoehe();
        if (r < 0 || r >= rows.size() || c < 0 || c >= board.Columns())
            continue;
        rows[r][c] = t->IsAction() ? QChar(actions[t->ActionInfo().ActionType]) : QChar('0' + t->MyType());
    }
    return rows;
}

inline plk::TStein *At(plk::TSpielfeld &board, int column, int row)
{
    return board.StoneAt(column * board.Steinbreite(), row * board.Steinhoehe());
}

} // namespace plktest
