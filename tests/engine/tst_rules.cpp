// The rules on the board value alone: no board object, no timer, no event loop. Each case is a
// drawn board, a click and what must follow: the board after it, what it removed and in which
// order, what each effect hit, the end of the game, the points; and the hint on small boards.

#include "RuleCases.h"

#include "engine/BoardValue.h"
#include "engine/EngineTypes.h"
#include "engine/Hint.h"

#include <QtTest>

#include <random>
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

// The same cells put in one by one: every count of this value comes from its cells alone.
TBoardValue Rebuilt(const TBoardValue &v)
{
    TBoardValue fresh(v.Columns(), v.Rows());
    for (int c = 0; c < v.Columns(); ++c)
        for (int r = 0; r < v.Rows(); ++r)
            if (!v.At(c, r).Empty())
                fresh.Set(c, r, v.At(c, r));
    return fresh;
}

qint64 PairsByScan(const TBoardValue &v)
{
    auto pair = [&](int c, int r, int c2, int r2) {
        const TCellCode *a = v.Find(c, r), *b = v.Find(c2, r2);
        return a && b && a->Type == b->Type && !(a->IsAction() && b->IsAction()) ? 1 : 0;
    };
    qint64 n = 0;
    for (int c = 0; c < v.Columns(); ++c)
        for (int r = 0; r < v.Rows(); ++r)
            n += pair(c, r, c + 1, r) + pair(c, r, c, r + 1);
    return n;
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
    void countsFollowRandomPlay_data();
    void countsFollowRandomPlay();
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

void TstRules::countsFollowRandomPlay_data()
{
    QTest::addColumn<quint32>("seed");
    for (quint32 seed = 1; seed <= 60; ++seed)
        QTest::addRow("seed %u", seed) << seed;
}

// Random deals, some with holes and floating tiles, played by random clicks with now and then a
// move taken back: after every step the value kept up to date move by move equals the value
// built afresh from its cells, counts and all, and the spans a move is played by are those
// worked out from its removed and moved tiles.
void TstRules::countsFollowRandomPlay()
{
    QFETCH(quint32, seed);
    std::mt19937 rng(seed);
    const int columns = 1 + int(rng() % 14), rows = 1 + int(rng() % 16);
    TActionTiles action;
    action.ActionTilesEnabled = seed % 4 != 0;
    action.ActionTypes = quint8(seed % 3 == 0 ? 0x7F : 1 + rng() % 0x7F);
    action.ActionTileChance = 2 + int(rng() % 7);
    TBoardValue v = DealValue(columns, rows, 2 + int(rng() % 4), action, seed);
    if (seed % 2 == 0)
        for (int holes = int(rng() % unsigned(columns * rows / 3 + 1)); holes > 0; --holes)
            v.Set(int(rng() % unsigned(columns)), int(rng() % unsigned(rows)), TCellCode());
    QVERIFY(v == Rebuilt(v));

    TRulesScratch scratch;
    std::vector<std::pair<TBoardValue, TMovePlan>> played;
    for (int step = 0; step < 60; ++step) {
        if (!played.empty() && rng() % 6 == 0) {
            QVERIFY(RevertMove(v, played.back().second));
            QVERIFY2(v == played.back().first, qPrintable(QStringLiteral("undo of step %1").arg(step)));
            played.pop_back();
            continue;
        }
        std::vector<QPoint> playable;
        for (int c = 0; c < columns; ++c)
            for (int r = 0; r < rows; ++r)
                if (PlayableAt(v, c, r))
                    playable.emplace_back(c, r);
        if (playable.empty())
            break;
        const QPoint click = playable[rng() % playable.size()];
        const TMovePlan plan = PlanMove(v, click.x(), click.y(), scratch);
        QVERIFY(plan.IsMove);
        TMovePlan worked = plan;
        PlanColumns(worked);
        QCOMPARE(plan.FirstColumn, worked.FirstColumn);
        QCOMPARE(plan.LastColumn, worked.LastColumn);
        QCOMPARE(plan.LastRow, worked.LastRow);
        QVERIFY(plan.Spans == worked.Spans);
        played.emplace_back(v, plan);
        ApplyMove(v, plan);
        const QString where = QStringLiteral("step %1, click %2,%3").arg(step).arg(click.x()).arg(click.y());
        QVERIFY2(v == Rebuilt(v), qPrintable(where));
        QVERIFY2(v.Pairs() == PairsByScan(v), qPrintable(where));
        QCOMPARE(MovePossible(v), MovePossibleByScan(v));
    }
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
