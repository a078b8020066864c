// The board: the deal, which tiles a click takes, what action tiles do, where tiles end up,
// when the game ends, and how points and mouse presses find their tile.

#include "BoardFixture.h"
#include "RuleCases.h"
#include "media/ImageList.h"

#include <QtTest>

#include <vector>

using namespace plk;
using namespace plktest;

namespace {

constexpr double kNow = 46000.5;

// One solid picture per tile type, each in its own colour, so a tile's picture tells its type.
void FillBalls(TImageList &list, int count)
{
    for (int i = 0; i < count; ++i) {
        QImage img(list.Width(), list.Height(), QImage::Format_RGB32);
        img.fill(qRgb(20 * i, 255 - 20 * i, (i * 77) & 0xFF));
        list.Add(img);
    }
}

std::unique_ptr<TSpielfeld> MakeDealBoard(quint32 seed, int colours, int rows, int columns, int w, int h)
{
    auto b = std::make_unique<TSpielfeld>();
    b->SetAnimationInterval(0);
    b->Clock = [] { return kNow; };
    b->SeedSource = [seed] { return seed; };
    b->SetNrOfColors(colours);
    b->SetRows(rows);
    b->SetColumns(columns);
    b->SetSteinbreite(w);
    b->SetSteinhoehe(h);
    return b;
}

bool AtCell(const TSpielfeld &b, const TStein *t, int index)
{
    return t->Left() == (index % b.Columns()) * b.Steinbreite() && t->Top() == (index / b.Columns()) * b.Steinhoehe()
        && t->Width() == b.Steinbreite() && t->Height() == b.Steinhoehe();
}

QPoint Centre(const TSpielfeld &b, int col, int row)
{
    return QPoint(col * b.Steinbreite() + b.Steinbreite() / 2, row * b.Steinhoehe() + b.Steinhoehe() / 2);
}

void Click(TSpielfeld &b, int col, int row)
{
    b.MouseDown(Qt::LeftButton, Centre(b, col, row));
}

// Tiles take the board's events when they are made, and the fixture makes them before a test
// can assign any: hand the board's events on to every tile.
void PassEventsToTiles(TSpielfeld &b)
{
    for (TStein *t = b.FirstChild(); t; t = TSpielfeld::NextChild(t)) {
        t->OnNoMovePossible = b.OnNoMovePossible;
        t->OnMoveDone = b.OnMoveDone;
    }
}

// The drawn board placed in the bottom-left corner of a large, nearly empty board.
constexpr int kSparseSize = 70;
QStringList Embed(const QStringList &rows)
{
    QStringList big;
    for (int r = 0; r < kSparseSize - rows.size(); ++r)
        big << QString(kSparseSize, '.');
    for (const QString &row : rows)
        big << row + QString(kSparseSize - row.size(), '.');
    return big;
}

} // namespace

class TstBoard : public QObject {
    Q_OBJECT
private slots:
    void generator_data();
    void generator();
    void dealFromSeed_data();
    void dealFromSeed();
    void dealStyles_data();
    void dealStyles();
    void dropDealPlacesZeroStepTileAtOnce();

    void moves_data();
    void moves();
    void movesOnSparseBoard_data();
    void movesOnSparseBoard();
    void noMovePossible_data();
    void noMovePossible();
    void endOfGame_data();
    void endOfGame();
    void uniNeighbours_data();
    void uniNeighbours();
    void stoneAt_data();
    void stoneAt();
    void stoneAtTakesTopmostVisibleEnabled();
    void otherButtonsDoNothing_data();
    void otherButtonsDoNothing();
    void leftButtonQueuesWhileMoving();
    void clickRefuses_data();
    void clickRefuses();
    void queuedClickAfterTheEnd();

private:
    static void AddMoveRows(bool sparse);
};

// ---- Generator and deal -------------------------------------------------------------------

void TstBoard::generator_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("n");
    QTest::addColumn<quint32>("nextSeed");
    QTest::addColumn<int>("result");
    QTest::newRow("seed 0") << 0u << 10 << 1u << 0;
    QTest::newRow("small seed, small range") << 1u << 10 << 134775814u << 0;
    QTest::newRow("range 100") << 12345u << 100 << 1655067934u << 38;
    QTest::newRow("seed wraps") << 0xFFFFFFFFu << 100 << 4160191484u << 96;
    QTest::newRow("range 4") << 42u << 4 << 1365616851u << 1;
    QTest::newRow("range 0") << 7u << 0 << 943430692u << 0;
    QTest::newRow("range 1") << 7u << 1 << 943430692u << 0;
    QTest::newRow("largest range") << 99u << 2147483647 << 457903600u << 228951799;
    QTest::newRow("negative range is unsigned") << 1000u << -1 << 1631826825u << 1631826824;
}

void TstBoard::generator()
{
    QFETCH(quint32, seed);
    QFETCH(int, n);
    QFETCH(quint32, nextSeed);
    QFETCH(int, result);
    TRandom r;
    r.Seed = seed;
    QCOMPARE(r.Random(n), result);
    QCOMPARE(r.Seed, nextSeed);
}

// The deals below were taken from the engine once and checked against a deal predicted apart from
// it, draw by draw from the generator. They pin the order of the draws: a tile's colour, then the
// action chance only where action tiles are on, then the action type, then the drop deal's steps.
// Boards of 6 rows of 5 tiles, 10 x 30 px: on the drop deal the lower rows draw more steps.
//
// Per row: the seed (its first draw picks the style), the game's settings, the board as
// drawn by Draw(), and the action types whose pictures follow the colours' pictures, in order.
void TstBoard::dealFromSeed_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("colours");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("types");
    QTest::addColumn<int>("chance");
    QTest::addColumn<QStringList>("board");
    QTest::addColumn<QString>("pictures");
    const int all = 0x7F;
    const int subset = (1 << atRowLeft) | (1 << atColumnDown) | (1 << atSplit);
    QTest::newRow("action tiles off, drop deal")
        << 1148u << 5 << false << all << 2 << QStringList{"24234", "20314", "44040", "32213", "14014", "24132"} << "";
    QTest::newRow("action tiles off, other deal (style 4)")
        << 4141u << 5 << false << all << 2 << QStringList{"30220", "33312", "24011", "43421", "11403", "04041"} << "";
    QTest::newRow("all types, drop deal")
        << 1148u << 5 << true << all << 2 << QStringList{"S2S13", "S$<S3", "14B1>", "2^3S1", "<0$2$", "0>42B"}
        << "B<>^v$S";
    QTest::newRow("all types, other deal (style 2)")
        << 2148u << 3 << true << all << 3 << QStringList{">>00S", "$0$0<", "$02$>", ">020v", "B2v1v", "<0<12"}
        << "B<>^v$S";
    QTest::newRow("chance 0 never hits (style 3)")
        << 3139u << 5 << true << all << 0 << QStringList{"10333", "34404", "31433", "10420", "31444", "24423"} << "";
    QTest::newRow("chance 1 never hits (drop deal)")
        << 1148u << 5 << true << all << 1 << QStringList{"20340", "14201", "33144", "34114", "31111", "12241"} << "";
    QTest::newRow("no type enabled gives bombs (style 4)")
        << 4014u << 4 << true << 0 << 2 << QStringList{"BBBBB", "2BB33", "2B3BB", "10B12", "2B30B", "33BBB"} << "B";
    QTest::newRow("subset of types (drop deal)")
        << 1116u << 6 << true << subset << 2 << QStringList{"5<v4<", "5v334", "<Sv21", "1<Sv<", "S2vS0", "5S<<2"}
        << "<vS";
    QTest::newRow("bit 7 is no type (style 2)")
        << 2175u << 5 << true << (0x80 | (1 << atBonus)) << 2
        << QStringList{"$$$1$", "20210", "1$004", "$31$2", "0033$", "4$$4$"} << "$";
}

void TstBoard::dealFromSeed()
{
    QFETCH(quint32, seed);
    QFETCH(int, colours);
    QFETCH(bool, enabled);
    QFETCH(int, types);
    QFETCH(int, chance);
    QFETCH(QStringList, board);
    QFETCH(QString, pictures);
    const int rows = 6, columns = 5, w = 10, h = 30;
    TActionTiles actions;
    actions.ActionTilesEnabled = enabled;
    actions.ActionTypes = quint8(types);
    actions.ActionTileChance = chance;
    if (!enabled) {
        // The row only means something if drawing the action chance would change the board.
        TActionTiles on = actions;
        on.ActionTilesEnabled = true;
        auto withDraw = MakeDealBoard(seed, colours, rows, columns, w, h);
        withDraw->SetActionTiles(on);
        withDraw->NewGame();
        QVERIFY(Draw(*withDraw) != board);
    }

    TImageList balls(w, h);
    FillBalls(balls, colours + ActionTypeCount);
    auto b = MakeDealBoard(seed, colours, rows, columns, w, h);
    b->SetActionTiles(actions);
    b->SetBallsList(&balls);
    b->NewGame();

    QCOMPARE(b->StonesLeft(), rows * columns);
    QCOMPARE(Draw(*b), board);
    static const char letters[] = "B<>^v$S";
    int index = 0, actionTiles = 0;
    for (TStein *t = b->FirstChild(); t; t = TSpielfeld::NextChild(t), ++index) {
        QCOMPARE(t->Nummer(), index + 1);
        if (t->IsAction()) {
            ++actionTiles;
            const int type = t->ActionInfo().ActionType;
            QCOMPARE(t->MyType(), colours + int(pictures.indexOf(QLatin1Char(letters[type]))));
            if ((types & 0x7F) == 0)
                QCOMPARE(type, int(atBomb));
            else
                QVERIFY(types & (1 << type));
        }
        QVERIFY(AtCell(*b, t, index));
        QVERIFY(t->Visible());
        QCOMPARE(t->Picture(), balls.GetImage(t->MyType()));
    }
    if (!enabled || chance <= 1)
        QCOMPARE(actionTiles, 0);
    else
        QVERIFY(actionTiles > 0); // the checks above were not vacuous

    // The value deals the same board from the seed, and the board hands out that value.
    const TBoardValue dealt = DealValue(columns, rows, colours, actions, seed);
    TBoardValue shown;
    QVERIFY(b->CurrentValue(shown));
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r) {
            QCOMPARE(shown.At(c, r).Id, dealt.At(c, r).Id);
            QCOMPARE(shown.At(c, r).Type, dealt.At(c, r).Type);
            QCOMPARE(shown.At(c, r).Action, dealt.At(c, r).Action);
        }
}

// Each style as the player sees it: the drop deal lets tiles fall into their cells, style 2 lets
// them grow there, style 3 lets them fly in from the sides and style 4 places them at once.
void TstBoard::dealStyles_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<QString>("seen");
    QTest::newRow("drop") << 96u << "falling";
    QTest::newRow("style 2") << 77u << "growing";
    QTest::newRow("style 3") << 80u << "flying";
    QTest::newRow("style 4") << 88u << "";
}

void TstBoard::dealStyles()
{
    QFETCH(quint32, seed);
    QFETCH(QString, seen);
    const int rows = 4, columns = 5;
    auto b = MakeDealBoard(seed, 4, rows, columns, 10, 10);

    struct TStep {
        bool MoveInProgress, Dealing;
        int Visible, Placed;
    };
    std::vector<TStep> steps;
    QStringList ways; // how tiles were seen on their way to their cells
    int started = 0;
    bool startedInMove = true, startedDealing = true;
    b->OnAnimationStarted = [&](TObject *s) {
        QCOMPARE(s, static_cast<TObject *>(b.get()));
        TStep step{b->MoveInProgress(), b->Undealt(), 0, 0};
        int i = 0;
        for (TStein *t = b->FirstChild(); t; t = TSpielfeld::NextChild(t), ++i) {
            if (!t->Visible())
                continue;
            ++step.Visible;
            const int x = (i % columns) * 10, y = (i / columns) * 10;
            const char *way = t->Width() < 10 || t->Height() < 10 ? "growing"
                : t->Top() != y                                   ? "falling"
                : t->Left() != x                                  ? "flying"
                                                                  : nullptr;
            if (way && !ways.contains(QLatin1String(way)))
                ways << QLatin1String(way);
            step.Placed += AtCell(*b, t, i) ? 1 : 0;
        }
        steps.push_back(step);
    };
    b->OnGameStarted = [&](TObject *) {
        ++started;
        startedInMove = b->MoveInProgress();
        startedDealing = b->Undealt();
    };
    QVERIFY(b->Undealt());
    b->NewGame();

    QCOMPARE(started, 1);
    QVERIFY(!startedInMove);
    QVERIFY(!startedDealing);
    QVERIFY(!b->Undealt());
    QVERIFY(!b->MoveInProgress());
    QCOMPARE(b->StartTime(), kNow);

    QVERIFY(steps.size() >= 2);
    QCOMPARE(steps.front().Visible, 0); // raised before the first step shows anything
    QCOMPARE(steps.back().Placed, rows * columns); // and once more when nothing is left to do
    for (const TStep &s : steps) {
        QVERIFY(s.MoveInProgress);
        QVERIFY(s.Dealing);
    }
    QCOMPARE(ways.join(QLatin1String(", ")), seen); // the seed takes the style the row is named for
    int i = 0;
    for (TStein *t = b->FirstChild(); t; t = TSpielfeld::NextChild(t), ++i) {
        QVERIFY2(AtCell(*b, t, i), qPrintable(QStringLiteral("tile %1").arg(i + 1)));
        QVERIFY(t->Visible());
    }
    QCOMPARE(i, rows * columns);
    // The deal links the tiles: a tile's count of like neighbours matches the grid.
    int linked = 0;
    for (TStein *t = b->FirstChild(); t; t = TSpielfeld::NextChild(t)) {
        int like = 0;
        const int c = t->Left() / 10, r = t->Top() / 10;
        for (auto [dc, dr] : {std::pair{0, -1}, {-1, 0}, {1, 0}, {0, 1}})
            if (TStein *n = At(*b, c + dc, r + dr); n && n->MyType() == t->MyType())
                ++like;
        QCOMPARE(t->UniNeighbours(), like);
        linked += like;
    }
    QVERIFY(linked > 0);
}

void TstBoard::dropDealPlacesZeroStepTileAtOnce()
{
    // Three rows of 10 px keep the row term of the step count at 0, so a tile below the top row
    // may draw a step count of 0 (it would otherwise divide by it). Seed 2 deals by dropping; its
    // tile 13 (bottom row) draws 0 steps and its tile 6 (middle row) draws 6.
    const int rows = 3, columns = 5;
    const quint32 seed = 2;
    const int zero = 12, slow = 5;
    auto b = MakeDealBoard(seed, 4, rows, columns, 10, 10);
    bool zeroOnlyAtCell = true, zeroSeen = false, slowSeenOnTheWay = false;
    b->OnAnimationStarted = [&](TObject *) {
        const TStein *z = b->ChildAt(zero + 1);
        const TStein *s = b->ChildAt(slow + 1);
        if (z->Visible()) {
            zeroSeen = true;
            zeroOnlyAtCell &= AtCell(*b, z, zero);
        }
        if (s->Visible() && !AtCell(*b, s, slow))
            slowSeenOnTheWay = true;
    };
    b->NewGame();
    QVERIFY(zeroSeen);
    QVERIFY(zeroOnlyAtCell);
    QVERIFY(slowSeenOnTheWay); // the observation can tell a tile on its way from a placed one
    QVERIFY(AtCell(*b, b->ChildAt(slow + 1), slow));
    // The draws went as worked out: the step counts above belong to this board.
    QCOMPARE(Draw(*b), QStringList({"21322", "21200", "20212"}));
}

// ---- Moves --------------------------------------------------------------------------------

void TstBoard::AddMoveRows(bool sparse)
{
    QTest::addColumn<QStringList>("board");
    QTest::addColumn<QPoint>("click");
    QTest::addColumn<QStringList>("after");
    // The moves of the rules' table, played through the animated board.
    for (const TMoveCase &r : MoveCases) {
        if (!sparse)
            QTest::newRow(r.Name) << r.Board << r.Click << r.After;
        else if (!r.RightEdge)
            QTest::newRow(r.Name) << Embed(r.Board) << r.Click + QPoint(0, kSparseSize - int(r.Board.size()))
                                  << Embed(r.After);
    }
}

void TstBoard::moves_data()
{
    AddMoveRows(false);
}

void TstBoard::moves()
{
    QFETCH(QStringList, board);
    QFETCH(QPoint, click);
    QFETCH(QStringList, after);
    auto b = MakeBoard(board);
    QCOMPARE(Draw(*b), board);
    Click(*b, click.x(), click.y());
    QCOMPARE(Draw(*b), after);
    QCOMPARE(b->CountMoves(), 1);
    QVERIFY(!b->MoveInProgress());
    // Every tile ends exactly in a cell of its own, at full size.
    for (TStein *t = b->FirstChild(); t; t = TSpielfeld::NextChild(t)) {
        QCOMPARE(t->Left() % b->Steinbreite(), 0);
        QCOMPARE(t->Top() % b->Steinhoehe(), 0);
        QCOMPARE(t->Width(), b->Steinbreite());
        QCOMPARE(t->Height(), b->Steinhoehe());
        QVERIFY(t->Visible());
    }
}

// A board with far more cells than tiles is searched tile by tile rather than through a cell
// index; it must play exactly the same.
void TstBoard::movesOnSparseBoard_data()
{
    AddMoveRows(true);
}

void TstBoard::movesOnSparseBoard()
{
    moves();
}

void TstBoard::noMovePossible_data()
{
    QTest::addColumn<QStringList>("board");
    QTest::addColumn<QPoint>("click");
    for (const TNoMoveCase &c : NoMoveCases)
        QTest::newRow(c.Name) << c.Board << c.Click;
}

void TstBoard::noMovePossible()
{
    QFETCH(QStringList, board);
    QFETCH(QPoint, click);
    auto b = MakeBoard(board);
    std::vector<TObject *> senders;
    int moveEvents = 0;
    b->OnNoMovePossible = [&](TObject *s) { senders.push_back(s); };
    b->OnMoveStart = [&](TObject *) { ++moveEvents; };
    b->OnMoveDone = [&](TObject *) { ++moveEvents; };
    PassEventsToTiles(*b);
    TStein *tile = At(*b, click.x(), click.y());
    QVERIFY(tile);
    const TStoneList before = b->Children();

    Click(*b, click.x(), click.y());

    QCOMPARE(senders.size(), size_t(1));
    QCOMPARE(senders[0], static_cast<TObject *>(tile));
    QCOMPARE(moveEvents, 0);
    QCOMPARE(Draw(*b), board);
    QCOMPARE(b->Children(), before);
    QCOMPARE(b->CountMoves(), 0);
    QVERIFY(!b->IsGameOver());
}

void TstBoard::endOfGame_data()
{
    QTest::addColumn<QStringList>("board");
    QTest::addColumn<QPoint>("click");
    QTest::addColumn<QString>("end");
    for (const TEndCase &c : EndCases)
        QTest::newRow(c.Name) << c.Board << c.Click << QString::fromLatin1(c.End);
}

void TstBoard::endOfGame()
{
    QFETCH(QStringList, board);
    QFETCH(QPoint, click);
    QFETCH(QString, end);
    auto b = MakeBoard(board);
    int won = 0, over = 0, noMove = 0;
    bool overAtWon = true, canUndoAtWon = false, overAtOver = false;
    b->OnWon = [&](TObject *s) {
        QCOMPARE(s, static_cast<TObject *>(b.get()));
        ++won;
        overAtWon = b->IsGameOver();
        canUndoAtWon = b->CanUndo();
    };
    b->OnGameIsOver = [&](TObject *s) {
        QCOMPARE(s, static_cast<TObject *>(b.get()));
        ++over;
        overAtOver = b->IsGameOver();
    };
    b->OnNoMovePossible = [&](TObject *) { ++noMove; };
    PassEventsToTiles(*b);

    Click(*b, click.x(), click.y());

    QCOMPARE(won, end == "won" ? 1 : 0);
    QCOMPARE(over, end == "over" ? 1 : 0);
    const bool ended = !end.isEmpty();
    QCOMPARE(b->IsGameOver(), ended);
    QCOMPARE(b->Enabled(), !ended);
    QCOMPARE(b->CanUndo(), !ended);
    if (end == "won") {
        QVERIFY(!overAtWon);
        QVERIFY(canUndoAtWon);
    }
    if (end == "over") {
        QVERIFY(overAtOver);
        // The board takes no more clicks: the tile left says nothing.
        TStein *left = b->FirstChild();
        QVERIFY(left);
        b->MouseDown(Qt::LeftButton, left->BoundsRect().center());
        QCOMPARE(noMove, 0);
        QCOMPARE(b->CountMoves(), 1);
    }
}

void TstBoard::uniNeighbours_data()
{
    QTest::addColumn<QPoint>("cell");
    QTest::addColumn<int>("expected");
    QTest::newRow("top-left corner") << QPoint(0, 0) << 2;
    QTest::newRow("top-right corner, none alike") << QPoint(4, 0) << 0;
    QTest::newRow("bottom-right corner") << QPoint(4, 3) << 1;
    QTest::newRow("left edge") << QPoint(0, 2) << 1;
    QTest::newRow("top edge") << QPoint(3, 0) << 2;
    QTest::newRow("all four alike") << QPoint(3, 1) << 4;
    QTest::newRow("three alike, an action tile beside") << QPoint(2, 1) << 3;
    QTest::newRow("bomb") << QPoint(1, 1) << 0;
    QTest::newRow("bomb beside a bomb") << QPoint(0, 3) << 0;
}

void TstBoard::uniNeighbours()
{
    QFETCH(QPoint, cell);
    QFETCH(int, expected);
    auto b = MakeBoard({"00110", "0B111", "22111", "BB000"});
    TStein *t = At(*b, cell.x(), cell.y());
    QVERIFY(t);
    QCOMPARE(t->UniNeighbours(), expected);
}

void TstBoard::stoneAt_data()
{
    QTest::addColumn<bool>("stacked");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("type"); // -1: no tile
    // The stacked variant puts a second tile into one cell, which no cell index can hold.
    for (bool stacked : {false, true}) {
        const char *tag = stacked ? ", stacked" : "";
        auto row = [&](const char *name, QPoint p, int type) {
            QTest::addRow("%s%s", name, tag) << stacked << p << type;
        };
        row("top-left pixel", {0, 0}, 0);
        row("last pixel of the first cell", {9, 9}, 0);
        row("first pixel of the second column", {10, 0}, 1);
        row("second row", {0, 10}, 2);
        row("last pixel of the board", {19, 19}, stacked ? 4 : 3);
        row("left of the board", {-1, 0}, -1);
        row("above the board", {0, -1}, -1);
        row("far left of the board", {-10, 5}, -1);
        row("right of the board", {20, 0}, -1);
        row("below the board", {0, 20}, -1);
        row("beyond both edges", {20, 20}, -1);
        row("before both edges", {-1, -1}, -1);
    }
}

void TstBoard::stoneAt()
{
    QFETCH(bool, stacked);
    QFETCH(QPoint, point);
    QFETCH(int, type);
    auto b = MakeBoard({"01", "23"});
    if (stacked)
        b->PlaceStone(1, 1, 4);
    TStein *t = b->StoneAt(point.x(), point.y());
    if (type < 0) {
        QVERIFY(!t);
    } else {
        QVERIFY(t);
        QCOMPARE(t->MyType(), type);
    }
}

void TstBoard::stoneAtTakesTopmostVisibleEnabled()
{
    auto b = MakeBoard({"1"});
    TStein *bottom = b->FirstChild();
    TStein *middle = b->PlaceStone(0, 0, 2);
    TStein *top = b->PlaceStone(0, 0, 3);
    QCOMPARE(b->StoneAt(5, 5), top);
    top->SetVisible(false);
    QCOMPARE(b->StoneAt(5, 5), middle);
    middle->SetEnabled(false);
    QCOMPARE(b->StoneAt(5, 5), bottom);
    bottom->SetVisible(false);
    QCOMPARE(b->StoneAt(5, 5), nullptr);
    top->SetVisible(true);
    QCOMPARE(b->StoneAt(5, 5), top);
}

void TstBoard::otherButtonsDoNothing_data()
{
    QTest::addColumn<int>("button");
    QTest::newRow("right") << int(Qt::RightButton);
    QTest::newRow("middle") << int(Qt::MiddleButton);
}

void TstBoard::otherButtonsDoNothing()
{
    QFETCH(int, button);
    const QStringList layout{"11", "02"};
    auto b = MakeBoard(layout);
    int events = 0;
    b->OnNoMovePossible = [&](TObject *) { ++events; };
    b->OnMoveStart = [&](TObject *) { ++events; };
    PassEventsToTiles(*b);
    b->MouseDown(Qt::MouseButton(button), Centre(*b, 0, 0)); // a pair
    b->MouseDown(Qt::MouseButton(button), Centre(*b, 0, 1)); // a single tile
    QCOMPARE(events, 0);
    QCOMPARE(Draw(*b), layout);
    QVERIFY(b->Pending().empty());
}

void TstBoard::leftButtonQueuesWhileMoving()
{
    auto b = MakeBoard({"1122", "3344"});
    TStein *queued = At(*b, 2, 0);
    size_t pendingAfterLeft = 0, pendingAfterRight = 0;
    TWaitingRequest request;
    bool first = true;
    b->OnMoveStart = [&](TObject *) {
        if (!first)
            return;
        first = false;
        b->MouseDown(Qt::LeftButton, Centre(*b, 2, 0));
        pendingAfterLeft = b->Pending().size();
        if (pendingAfterLeft > 0)
            request = b->Pending().front();
        b->MouseDown(Qt::RightButton, Centre(*b, 3, 1));
        pendingAfterRight = b->Pending().size();
    };
    Click(*b, 0, 0);
    QCOMPARE(pendingAfterLeft, size_t(1));
    QCOMPARE(request.Stein, queued);
    QVERIFY(request.Kind == TWaitingRequest::Click);
    QCOMPARE(pendingAfterRight, size_t(1));
    // The queued click was played once the move had ended.
    QVERIFY(b->Pending().empty());
    QCOMPARE(b->CountMoves(), 2);
    QCOMPARE(Draw(*b), QStringList({"....", "3344"}));
}

void TstBoard::clickRefuses_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("disabled tile") << "disabled";
    QTest::newRow("tile an earlier move removed") << "removed";
    QTest::newRow("tile of another board") << "other";
    QTest::newRow("board of a finished game") << "over";
    QTest::newRow("no tile") << "none";
}

// Whatever reaches a board's Click, from the mouse or from a remote move, plays only a tile
// that is on that board and enabled, while the game runs.
void TstBoard::clickRefuses()
{
    QFETCH(QString, what);
    auto b = MakeBoard(what == "over" ? QStringList{"11", "23"} : QStringList{"11", "23", "23"});
    auto other = MakeBoard({"11"});
    TStein *tile = At(*b, 0, 2);
    if (what == "disabled") {
        tile->SetEnabled(false);
    } else if (what == "removed") {
        tile = At(*b, 0, 0);
        Click(*b, 0, 0);
    } else if (what == "other") {
        tile = At(*other, 0, 0);
    } else if (what == "over") {
        Click(*b, 0, 0);
        QVERIFY(b->IsGameOver());
        tile = At(*b, 0, 1);
    } else {
        tile = nullptr;
    }
    const QStringList before = Draw(*b);
    const int moves = b->CountMoves();
    int events = 0;
    b->OnNoMovePossible = b->OnMoveStart = other->OnMoveStart = [&](TObject *) { ++events; };
    PassEventsToTiles(*b);
    b->Click(tile);
    QCOMPARE(events, 0);
    QCOMPARE(b->CountMoves(), moves);
    QCOMPARE(Draw(*b), before);
    QCOMPARE(Draw(*other), QStringList({"11"}));
    QVERIFY(b->Pending().empty());
}

// A click queued during the move that ends the game is not played afterwards: a finished game
// takes no more clicks, and a second end would be recorded a second time.
void TstBoard::queuedClickAfterTheEnd()
{
    // Taking the 1s leaves a 2 and a split tile: no move left, though a split tile can be clicked.
    auto b = MakeBoard({"11", "2S"});
    int ends = 0;
    b->OnGameIsOver = [&](TObject *) { ++ends; };
    b->OnWon = [&](TObject *) { ++ends; };
    TStein *split = At(*b, 1, 1);
    bool queued = false;
    b->OnMoveStart = [&](TObject *) {
        if (!queued) {
            queued = true;
            b->Click(split);
        }
    };
    b->Click(At(*b, 0, 0));
    QVERIFY(queued);
    QCOMPARE(ends, 1);
    QCOMPARE(b->CountMoves(), 1);
    QVERIFY(b->Pending().empty());
}

QTEST_MAIN(TstBoard)
#include "tst_board.moc"
