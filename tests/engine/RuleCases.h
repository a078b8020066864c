#pragma once
// The rules as tables, drawn as the board fixture draws boards: the board, the cell clicked
// (column, row) and what follows. The value's rule tests and the animated board's tests play
// the same rows.

#include <QPoint>
#include <QStringList>

namespace plktest {

struct TMoveCase {
    const char *Name;
    QStringList Board;
    QPoint Click;
    QStringList After;
    bool RightEdge; // the outcome depends on where the board ends on the right
};

inline const TMoveCase MoveCases[] = {
    {"pair", {"2.", "11"}, {0, 1}, {"..", "2."}, false},
    {"group with bends", {"0120", "1110", "2310"}, {0, 1}, {"...0", "0..0", "2320"}, false},
    {"columns close to the left", {"21213", "01114"}, {1, 1}, {"2.3..", "024.."}, false},
    {"falls across kept tiles", {"34", "11", "21", "11", "02"}, {0, 1}, {"..", "..", "3.", "24", "02"}, false},
    {"bomb takes its eight neighbours", {"01234", "12340", "2B401", "34012"}, {1, 2},
     {"...34", "...40", "...01", "01212"}, false},
    {"bomb takes a neighbour's whole group", {"B0...", "11111", "22222"}, {0, 0},
     {".....", ".....", "22222"}, false},
    {"bomb sets off an action tile", {"1....", "20...", "B>123"}, {0, 2}, {".....", ".....", "1...."}, false},
    {"bomb on the left edge does not wrap", {"0123", "B012", "1230"}, {0, 1}, {"23..", "12..", "30.."}, false},
    {"bomb on the right edge does not wrap", {"0123", "210B", "1230"}, {3, 1}, {"01..", "21..", "12.."}, false},
    {"row left", {"3.....", "0112<4"}, {4, 1}, {"......", "34...."}, false},
    {"row right", {"....1", "4>201"}, {1, 1}, {".....", "4...."}, false},
    {"row right in the last column", {"01>", "123"}, {2, 0}, {"01.", "123"}, false},
    {"column up", {"01", "12", "^3", "41"}, {0, 2}, {".1", ".2", ".3", "41"}, false},
    {"column down", {"v1", "22", "03"}, {0, 0}, {"..", "1.", "3."}, false},
    {"row sets off column", {"03..", "14..", ">^2."}, {0, 2}, {"....", "0...", "1..."}, false},
    {"split with nothing above", {"0S1"}, {1, 0}, {"01."}, false},
    {"split reached by an effect", {".2..", ".3..", ".S1<"}, {3, 2}, {"....", "2...", "3..."}, false},
    {"split to both sides", {".1..", ".2..", ".3..", "0S00"}, {1, 3}, {"....", "2...", "1.3.", "0S00"}, false},
    {"split in column 0", {"1..", "2..", "S0."}, {0, 2}, {"...", "21.", "S0."}, false},
    {"split in the last column", {"..1", "..2", "00S"}, {2, 2}, {"...", ".12", "00S"}, true},
    {"split into an empty column", {"1.", "2.", "S."}, {0, 2}, {"..", ".2", "S1"}, false},
};

// Clicks that do nothing.
struct TNoMoveCase {
    const char *Name;
    QStringList Board;
    QPoint Click;
};

inline const TNoMoveCase NoMoveCases[] = {
    {"single tile", {"01", "23"}, {0, 0}},
    {"single tile among action tiles", {"B0", "<1"}, {1, 0}},
    {"bonus tile", {"$$", "01"}, {0, 0}},
};

// A move and how the game stands after it: "won" (cleared), "over" (no move left) or "".
struct TEndCase {
    const char *Name;
    QStringList Board;
    QPoint Click;
    const char *End;
};

inline const TEndCase EndCases[] = {
    {"cleared", {"1..", "111"}, {0, 1}, "won"},
    {"single tile left", {"110"}, {0, 0}, "over"},
    {"only a split left", {"S.", "11"}, {0, 1}, "over"},
    {"only a bonus left", {"$.", "11"}, {0, 1}, "over"},
    {"a bomb left", {"B.", "11"}, {0, 1}, ""},
    {"a pair left", {"22", "11"}, {0, 1}, ""},
    {"two equal action tiles make no pair", {"$$", "11"}, {0, 1}, "over"},
};

} // namespace plktest
