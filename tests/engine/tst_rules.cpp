// The rules on the board value alone: no board object, no timer, no event loop. Each case is a
// drawn board, a click and what must follow: the board after it, what it removed and in which
// order, what each effect hit, the end of the game, the points; and the hint on small boards.

#include "RuleCases.h"

#include "engine/BoardValue.h"
#include "engine/EngineTypes.h"
#include "engine/Hint.h"

#include <QtTest>

#include <vector>

using namespace plk;
using namespace plktest;

namespace {

constexpr int kColours = 5;

int ActionOf(QChar c)
{
    const int i = QStringLiteral("B<>^v$S").indexOf(c);
    return i;
}

// Nummers run row by row from the top left, as the board deals them; action tiles take the
// type colours + action, as if every action type were enabled.
TBoardValue FromRows(const QStringList &rows)
{
    const int columns = rows.isEmpty() ? 0 : int(rows.first().size());
    TBoardValue v(columns, int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < columns; ++c) {
            const QChar ch = rows[r][c];
            if (ch == '.')
                continue;
            TCellCode code;
            code.Id = r * columns + c + 1;
            const int action = ActionOf(ch);
            code.Type = action >= 0 ? kColours + action : ch.digitValue();
            code.Action = action >= 0 ? quint8(1 + action) : 0;
            v.Set(c, r, code);
        }
    return v;
}

QStringList Draw(const TBoardValue &v)
{
    QStringList rows;
    for (int r = 0; r < v.Rows(); ++r) {
        QString row;
        for (int c = 0; c < v.Columns(); ++c) {
            const TCellCode &cell = v.At(c, r);
            row += cell.Empty() ? QChar('.')
                : cell.IsAction() ? QStringLiteral("B<>^v$S")[cell.ActionType()]
                                  : QChar('0' + cell.Type);
        }
        rows << row;
    }
    return rows;
}

// The end check and the counts behind it, worked out the slow way.
bool MovePossibleByScan(const TBoardValue &v)
{
    for (int c = 0; c < v.Columns(); ++c)
        for (int r = 0; r < v.Rows(); ++r) {
            const TCellCode *t = v.Find(c, r);
            if (!t)
                continue;
            if (UniNeighboursAt(v, c, r) > 0)
                return true;
            if (t->IsAction() && t->ActionType() != atBonus && t->ActionType() != atSplit)
                return true;
        }
    return false;
}

} // namespace

class TstRules : public QObject {
    Q_OBJECT
private slots:
    void moves_data();
    void moves();
    void collectionOrder();
    void noMove_data();
    void noMove();
    void endOfGame_data();
    void endOfGame();
    void points_data();
    void points();
    void dealIsReproducible();
    void copiesAreIndependent();
    void hintOnSmallBoards_data();
    void hintOnSmallBoards();
    void hintStopsWhenCancelled();
    void hintBeatsTheLargestGroup();
};

void TstRules::moves_data()
{
    QTest::addColumn<QStringList>("board");
    QTest::addColumn<QPoint>("click");
    QTest::addColumn<QStringList>("after");
    for (const TMoveCase &r : MoveCases)
        QTest::newRow(r.Name) << r.Board << r.Click << r.After;
}

// Every move of the table, and back: the value after the move, the counts it keeps for the
// end check, and undo giving the very board back.
void TstRules::moves()
{
    QFETCH(QStringList, board);
    QFETCH(QPoint, click);
    QFETCH(QStringList, after);
    TBoardValue v = FromRows(board);
    const int before = v.Count();
    const TMovePlan plan = PlanMove(v, click.x(), click.y());
    QVERIFY(plan.IsMove);
    QVERIFY(plan.FirstColumn <= plan.LastColumn || (plan.Removed.empty() && plan.Falls.empty()));
    ApplyMove(v, plan);
    QCOMPARE(Draw(v), after);
    QCOMPARE(v.Count(), before - int(plan.Removed.size()));
    QCOMPARE(MovePossible(v), MovePossibleByScan(v));
    QVERIFY(RevertMove(v, plan));
    QCOMPARE(Draw(v), board);
    QCOMPARE(v.Count(), before);
    QCOMPARE(MovePossible(v), MovePossibleByScan(v));
    // The counts a move keeps up to date are those a value built afresh has.
    const TBoardValue fresh = FromRows(board);
    QCOMPARE(v.Pairs(), fresh.Pairs());
    QCOMPARE(v.Actors(), fresh.Actors());
}

// A bomb amid two colours: the bomb first, then each hit tile in point order with its group
// walked at once (the right one drags the bottom right one in before the bottom row is hit),
// none twice; the effect lists every tile it hit.
void TstRules::collectionOrder()
{
    const TBoardValue v = FromRows({"010", "1B1", "001"});
    const TMovePlan plan = PlanMove(v, 1, 1);
    std::vector<int> removed;
    for (const TRemovedCell &r : plan.Removed)
        removed.push_back(r.Code.Id);
    QCOMPARE(removed, (std::vector<int>{5, 1, 2, 3, 4, 6, 9, 7, 8}));
    QCOMPARE(plan.Effects.size(), size_t(1));
    QCOMPARE(plan.Effects[0], (std::vector<qint32>{1, 2, 3, 4, 6, 7, 8, 9}));
    QCOMPARE(plan.Bonus, 0);

    // A bonus tile hit by a row is worth 200; a split pushes the tiles above it and removes none.
    const TMovePlan bonus = PlanMove(FromRows({">$0"}), 0, 0);
    QCOMPARE(bonus.Bonus, 200);
    const TMovePlan split = PlanMove(FromRows({"1.", "S."}), 0, 1);
    QVERIFY(split.IsMove);
    QVERIFY(split.Removed.empty());
    QCOMPARE(split.Falls.size(), size_t(2)); // sideways, then down: one diagonal
}

void TstRules::noMove_data()
{
    QTest::addColumn<QStringList>("board");
    QTest::addColumn<QPoint>("click");
    for (const TNoMoveCase &c : NoMoveCases)
        QTest::newRow(c.Name) << c.Board << c.Click;
    QTest::newRow("empty cell") << QStringList{"1.", "11"} << QPoint(1, 0);
    QTest::newRow("off the board") << QStringList{"11"} << QPoint(2, 0);
}

void TstRules::noMove()
{
    QFETCH(QStringList, board);
    QFETCH(QPoint, click);
    TBoardValue v = FromRows(board);
    const TMovePlan plan = PlanMove(v, click.x(), click.y());
    QVERIFY(!plan.IsMove);
    QVERIFY(plan.Removed.empty());
    ApplyMove(v, plan);
    QCOMPARE(Draw(v), board);
}

void TstRules::endOfGame_data()
{
    QTest::addColumn<QStringList>("board");
    QTest::addColumn<QPoint>("click");
    QTest::addColumn<QString>("end");
    for (const TEndCase &c : EndCases)
        QTest::newRow(c.Name) << c.Board << c.Click << QString::fromLatin1(c.End);
}

void TstRules::endOfGame()
{
    QFETCH(QStringList, board);
    QFETCH(QPoint, click);
    QFETCH(QString, end);
    TBoardValue v = FromRows(board);
    ApplyMove(v, PlanMove(v, click.x(), click.y()));
    const QString result = v.Count() == 0 ? QStringLiteral("won") : !MovePossible(v) ? QStringLiteral("over") : QString();
    QCOMPARE(result, end);
}

void TstRules::points_data()
{
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("moves");
    QTest::addColumn<int>("bonus");
    QTest::addColumn<int>("best");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<int>("points");
    // A 12 x 8 board.
    QTest::newRow("game over") << 30 << 20 << 0 << 9 << 95 << 564;
    QTest::newRow("cleared: 20 % more, rounded") << 0 << 25 << 200 << 12 << 300 << 1028;
    QTest::newRow("a negative time counts as 0") << 30 << 20 << 0 << 9 << -5 << 659;
    QTest::newRow("while the deal runs") << 96 << 0 << 0 << 0 << 0 << 10;
}

void TstRules::points()
{
    QFETCH(int, left);
    QFETCH(int, moves);
    QFETCH(int, bonus);
    QFETCH(int, best);
    QFETCH(int, seconds);
    QFETCH(int, points);
    QCOMPARE(GamePoints(12, 8, left, moves, bonus, best, seconds), points);
}

// A seed gives one deal, and the deal style's draws are part of it: the built-in game's size.
void TstRules::dealIsReproducible()
{
    TActionTiles action;
    action.ActionTilesEnabled = true;
    action.ActionTypes = 0x7F;
    action.ActionTileChance = 5;
    const TBoardValue a = DealValue(8, 12, 5, action, 4711);
    QCOMPARE(Draw(DealValue(8, 12, 5, action, 4711)), Draw(a));
    QVERIFY(Draw(DealValue(8, 12, 5, action, 4712)) != Draw(a));
    QCOMPARE(a.Count(), 96);
    bool sawAction = false;
    for (int c = 0; c < 8; ++c)
        for (int r = 0; r < 12; ++r) {
            QCOMPARE(a.At(c, r).Id, r * 8 + c + 1);
            sawAction = sawAction || a.At(c, r).IsAction();
        }
    QVERIFY(sawAction);
    QCOMPARE(MovePossible(a), MovePossibleByScan(a));
}

// A copy is a value of its own: playing it leaves the original as it was.
void TstRules::copiesAreIndependent()
{
    const TBoardValue original = DealValue(10, 10, 3, TActionTiles(), 99);
    TBoardValue copy = original;
    TRulesScratch scratch;
    for (int guard = 0; guard < 100; ++guard) {
        const std::vector<THintCell> moves = HintMoves(copy, scratch);
        if (moves.empty())
            break;
        ApplyMove(copy, PlanMove(copy, moves.front().Column, moves.front().Row, scratch));
        QCOMPARE(MovePossible(copy), MovePossibleByScan(copy));
    }
    QVERIFY(copy.Count() < original.Count());
    QCOMPARE(Draw(original), Draw(DealValue(10, 10, 3, TActionTiles(), 99)));
}

void TstRules::hintOnSmallBoards_data()
{
    QTest::addColumn<QStringList>("board");
    QTest::addColumn<int>("left");
    QTest::newRow("no move left") << QStringList{"01", "10"} << -1;
    // Only the 1s at the bottom first bring the lone 2 down to the other two.
    QTest::newRow("the right group first") << QStringList{"1.", "1.", "2.", "12", "12"} << 0;
    QTest::newRow("a bomb clears it") << QStringList{"01", "B2"} << 0;
}

// The hint is a move of the board, and its line is what it promises: played out, it leaves the
// tiles and scores the points the search reported.
void TstRules::hintOnSmallBoards()
{
    QFETCH(QStringList, board);
    QFETCH(int, left);
    const TBoardValue v = FromRows(board);
    THintLimits limits;
    limits.BudgetMs = 20;
    const THintResult hint = FindHint(v, THintGame(), limits);
    QCOMPARE(hint.Found, left >= 0);
    if (!hint.Found)
        return;
    QVERIFY(PlayableAt(v, hint.Move.Column, hint.Move.Row));
    TBoardValue played = v;
    int best = 0, bonus = 0;
    for (const THintCell &cell : hint.Line) {
        const TMovePlan plan = PlanMove(played, cell.Column, cell.Row);
        QVERIFY(plan.IsMove);
        best = qMax(best, int(plan.Removed.size()));
        bonus += plan.Bonus;
        ApplyMove(played, plan);
    }
    QCOMPARE(played.Count(), left);
    QCOMPARE(hint.Left, left);
    QCOMPARE(hint.Points, GamePoints(v.Columns(), v.Rows(), left, int(hint.Line.size()), bonus, best, 0));
}

// A search told to stop returns with the first line it played, at once.
void TstRules::hintStopsWhenCancelled()
{
    const TBoardValue v = DealValue(8, 12, 5, TActionTiles(), 7);
    std::atomic<bool> cancel{true};
    THintLimits limits;
    limits.BudgetMs = 60000;
    limits.Cancel = &cancel;
    // A search that ignored the flag would play on for its whole minute, past the test's time
    // limit; one that heeds it has played at most the line it started.
    const THintResult hint = FindHint(v, THintGame(), limits);
    QVERIFY(hint.Games <= 1);
}

// On a few seeded deals of the built-in game, the hint's line scores at least what taking the
// largest group every time does: that line is one the search may find, and it keeps the best.
void TstRules::hintBeatsTheLargestGroup()
{
    for (quint32 seed = 1; seed <= 3; ++seed) {
        const TBoardValue v = DealValue(8, 12, 5, TActionTiles(), seed);
        const THintResult largest = LargestGroupLine(v, THintGame());
        THintLimits limits;
        limits.BudgetMs = 50;
        limits.Seed = seed;
        const THintResult hint = FindHint(v, THintGame(), limits, largest.Line);
        QVERIFY2(hint.Points >= largest.Points, qPrintable(QStringLiteral("seed %1: %2 < %3").arg(seed).arg(hint.Points).arg(largest.Points)));
    }
}

QTEST_APPLESS_MAIN(TstRules)
#include "tst_rules.moc"
