// The engine against the slow, literal model of the rules in ReferenceBoard: the same boards,
// the same clicks and undos, and after each step the whole state must agree — what was
// collected and how it was logged, where every tile stands, the child order the shakes leave
// behind, every tile's neighbours and the end of the game.

#include "ReferenceBoard.h"

#include "engine/GameLog.h"
#include "engine/Spielfeld.h"
#include "engine/Stein.h"

#include <QtTest>

#include <map>
#include <memory>
#include <random>

using namespace plk;
using namespace plkref;

namespace {

struct Setup {
    int Columns = 1;
    int Rows = 1;
    int TileWidth = 10;
    int TileHeight = 10;
    int Colours = 2;
};

// The engine board next to its model, with a map from the model's tile ids to the engine's tiles.
struct Pair {
    std::unique_ptr<TSpielfeld> Board;
    std::unique_ptr<ReferenceBoard> Ref;
    std::vector<TStein *> Engine; // by model id
    std::map<const TStein *, int> Id;
    // What the engine's events reported.
    std::vector<std::vector<TStein *>> Effects;
    bool MoveStarted = false;
    bool Won = false;
    bool Over = false;

    QString Name(const TStein *t) const { return t ? QString::number(t->Nummer()) : QStringLiteral("-"); }
    QString RefName(int id) const { return id < 0 ? QStringLiteral("-") : QString::number(Ref->Tile(id).Nummer); }
};

std::unique_ptr<TSpielfeld> MakeEngine(const Setup &s)
{
    auto board = std::make_unique<TSpielfeld>();
    board->SetAnimationInterval(0);
    board->Clock = [] { return 46000.25; };
    board->SetNrOfColors(s.Colours);
    board->SetColumns(s.Columns);
    board->SetRows(s.Rows);
    board->SetSteinbreite(s.TileWidth);
    board->SetSteinhoehe(s.TileHeight);
    return board;
}

// Hooks the events and builds the model from the engine's tiles as they lie now.
void Attach(Pair &p, const Setup &s)
{
    TSpielfeld &b = *p.Board;
    b.OnMoveStart = [&p, &b](TObject *) {
        p.MoveStarted = true;
        p.Effects.clear();
        for (const TStoneList &list : b.EffectLists())
            p.Effects.emplace_back(list.begin(), list.end());
    };
    b.OnWon = [&p](TObject *) { p.Won = true; };
    b.OnGameIsOver = [&p](TObject *) { p.Over = true; };

    std::vector<RefTile> tiles;
    for (TStein *t : b.Children()) {
        RefTile r;
        r.Nummer = t->Nummer();
        r.MyType = t->MyType();
        r.IsAction = t->IsAction();
        r.ActionType = t->ActionInfo().ActionType;
        r.Left = t->Left();
        r.Top = t->Top();
        p.Id[t] = int(tiles.size());
        p.Engine.push_back(t);
        tiles.push_back(r);
    }
    p.Ref = std::make_unique<ReferenceBoard>(s.Columns, s.Rows, s.TileWidth, s.TileHeight, tiles);
}

QString CompareMoves(const Pair &p, const char *what, const TMoveList &engine, const std::vector<RefMove> &ref)
{
    for (size_t i = 0; i < std::max(engine.size(), ref.size()); ++i) {
        if (i >= engine.size() || i >= ref.size())
            return QStringLiteral("%1: engine has %2 records, model %3").arg(what).arg(engine.size()).arg(ref.size());
        const TStoneMove &e = engine[i];
        const RefMove &r = ref[i];
        if (e.Stein != p.Engine[size_t(r.Tile)] || e.Count != r.Count || e.Vertical != r.Vertical)
            return QStringLiteral("%1 record %2: engine (%3, %4, %5), model (%6, %7, %8)")
                .arg(what)
                .arg(i)
                .arg(p.Name(e.Stein))
                .arg(e.Count)
                .arg(e.Vertical ? "vertical" : "horizontal")
                .arg(p.RefName(r.Tile))
                .arg(r.Count)
                .arg(r.Vertical ? "vertical" : "horizontal");
    }
    return {};
}

QString CompareTiles(const Pair &p, const char *what, const std::vector<TStein *> &engine, const std::vector<int> &ref)
{
    QStringList e, r;
    bool same = engine.size() == ref.size();
    for (size_t i = 0; i < engine.size(); ++i) {
        e << p.Name(engine[i]);
        if (same && engine[i] != p.Engine[size_t(ref[i])])
            same = false;
    }
    for (int id : ref)
        r << p.RefName(id);
    if (same)
        return {};
    return QStringLiteral("%1: engine [%2], model [%3]").arg(what, e.join(' '), r.join(' '));
}

// The first difference between the engine's board and the model's, or nothing.
QString CompareBoards(const Pair &p)
{
    TSpielfeld &b = *p.Board;
    const ReferenceBoard &ref = *p.Ref;
    const TStoneList children = b.Children();
    const std::vector<int> &refChildren = ref.Children();
    if (b.StonesLeft() != int(children.size()))
        return QStringLiteral("StonesLeft %1 but %2 children").arg(b.StonesLeft()).arg(children.size());
    if (QString d = CompareTiles(p, "child order", children, refChildren); !d.isEmpty())
        return d;
    for (size_t i = 0; i < children.size(); ++i) {
        const TStein *t = children[i];
        const int id = refChildren[i];
        const RefTile &r = ref.Tile(id);
        if (t->Left() != r.Left || t->Top() != r.Top)
            return QStringLiteral("tile %1 at (%2, %3), model at (%4, %5)")
                .arg(p.Name(t))
                .arg(t->Left())
                .arg(t->Top())
                .arg(r.Left)
                .arg(r.Top);
        if (t->Width() != b.Steinbreite() || t->Height() != b.Steinhoehe() || !t->Visible())
            return QStringLiteral("tile %1 is %2x%3, visible %4").arg(p.Name(t)).arg(t->Width()).arg(t->Height()).arg(t->Visible());
        static const TNeighbourSide sides[4] = {nbAbove, nbLeft, nbRight, nbBelow};
        static const int refSides[4] = {rsAbove, rsLeft, rsRight, rsBelow};
        static const char *names[4] = {"above", "left", "right", "below"};
        for (int s = 0; s < 4; ++s) {
            const TStein *n = t->Neighbour(sides[s]);
            const int rn = ref.Neighbour(id, refSides[s]);
            if (n != (rn < 0 ? nullptr : p.Engine[size_t(rn)]))
                return QStringLiteral("tile %1: neighbour %2 is %3, model %4").arg(p.Name(t), names[s], p.Name(n), p.RefName(rn));
        }
        if (t->UniNeighbours() != ref.UniNeighbours(id))
            return QStringLiteral("tile %1: %2 equal neighbours, model %3").arg(p.Name(t)).arg(t->UniNeighbours()).arg(ref.UniNeighbours(id));
    }
    if (b.IsGameOver() != ref.IsGameOver() || p.Won != ref.Won() || p.Over != ref.Over())
        return QStringLiteral("end: engine over %1 won %2 lost %3, model over %4 won %5 lost %6")
            .arg(b.IsGameOver())
            .arg(p.Won)
            .arg(p.Over)
            .arg(ref.IsGameOver())
            .arg(ref.Won())
            .arg(ref.Over());
    if (b.Enabled() == b.IsGameOver())
        return QStringLiteral("board enabled %1 while game over %2").arg(b.Enabled()).arg(b.IsGameOver());
    if (b.CountMoves() != ref.LogCount())
        return QStringLiteral("engine log holds %1 moves, model %2").arg(b.CountMoves()).arg(ref.LogCount());
    return {};
}

// Plays the model's tile id on both boards and compares everything.
QString ClickBoth(Pair &p, int id)
{
    TSpielfeld &b = *p.Board;
    const int movesBefore = b.CountMoves();
    p.MoveStarted = false;
    p.Effects.clear();
    p.Engine[size_t(id)]->Clicked();
    const bool refPlayed = p.Ref->Click(id);
    const bool enginePlayed = b.CountMoves() == movesBefore + 1;
    if (enginePlayed != refPlayed || p.MoveStarted != refPlayed)
        return QStringLiteral("click on %1: engine played %2 (move started %3), model played %4")
            .arg(p.RefName(id))
            .arg(enginePlayed)
            .arg(p.MoveStarted)
            .arg(refPlayed);
    if (refPlayed) {
        const TLogEntry *e = b.CurrentLog()->Items(b.CountMoves() - 1);
        const RefLogEntry &r = p.Ref->LastLogEntry();
        if (QString d = CompareTiles(p, "removed", e->Removed, r.Removed); !d.isEmpty())
            return d;
        if (QString d = CompareMoves(p, "falls", e->Falls, r.Falls); !d.isEmpty())
            return d;
        if (QString d = CompareMoves(p, "shifts", e->Shifts, r.Shifts); !d.isEmpty())
            return d;
        const auto &refEffects = p.Ref->LastEffectLists();
        if (p.Effects.size() != refEffects.size())
            return QStringLiteral("engine collected %1 effect lists, model %2").arg(p.Effects.size()).arg(refEffects.size());
        for (size_t i = 0; i < refEffects.size(); ++i)
            if (QString d = CompareTiles(p, "effect list", p.Effects[i], refEffects[i]); !d.isEmpty())
                return QStringLiteral("#%1 ").arg(i) + d;
        // The lists are spent by the move.
        if (!b.EffectLists().empty() || !b.Removed().empty() || !b.Falls().empty() || !b.Shifts().empty())
            return QStringLiteral("the move's working lists are not empty after it");
        if (b.MoveInProgress())
            return QStringLiteral("move still in progress after the click returned");
    }
    return CompareBoards(p);
}

QString UndoBoth(Pair &p)
{
    p.Board->Undo();
    p.Ref->Undo();
    if (p.Board->MoveInProgress())
        return QStringLiteral("undo still in progress after it returned");
    return CompareBoards(p);
}

// Random play on both boards: mostly playable tiles, now and then any tile (often a dud) and
// now and then an undo. Stops at the end of the game or after a generous number of steps (a
// split tile whose column does not move can be played over and over).
void Play(Pair &p, quint32 seed, int maxSteps)
{
    std::mt19937 rng(seed * 2654435761u + 17u);
    int step = 0;
    const QString start = CompareBoards(p);
    QVERIFY2(start.isEmpty(), qPrintable(QStringLiteral("after the deal: ") + start));
    for (; step < maxSteps && !p.Ref->IsGameOver(); ++step) {
        const std::vector<int> &children = p.Ref->Children();
        const unsigned roll = rng() % 100;
        bool stuck = false;
        QString diff;
        QString what;
        if (roll < 8 && p.Ref->LogCount() > 0) {
            what = QStringLiteral("undo");
            diff = UndoBoth(p);
        } else {
            int id;
            if (roll < 22) {
                id = children[rng() % children.size()];
            } else {
                std::vector<int> playable;
                for (int c : children)
                    if (p.Ref->Playable(c))
                        playable.push_back(c);
                // Only a board nobody has played yet can be stuck without being over: the end
                // is checked after moves. A dud click then shows both agree, and that is all.
                if (playable.empty()) {
                    QCOMPARE(p.Ref->LogCount(), 0);
                    stuck = true;
                    id = children[rng() % children.size()];
                } else {
                    id = playable[rng() % playable.size()];
                }
            }
            const RefTile &t = p.Ref->Tile(id);
            what = QStringLiteral("click on %1 (type %2%3 at %4,%5)")
                       .arg(t.Nummer)
                       .arg(t.MyType)
                       .arg(t.IsAction ? QStringLiteral(" action %1").arg(t.ActionType) : QString())
                       .arg(t.Left)
                       .arg(t.Top);
            diff = ClickBoth(p, id);
        }
        QVERIFY2(diff.isEmpty(), qPrintable(QStringLiteral("step %1, %2: %3").arg(step).arg(what, diff)));
        if (stuck)
            break;
    }
}

QStringList DrawModel(const ReferenceBoard &ref, const Setup &s)
{
    QStringList rows;
    for (int r = 0; r < s.Rows; ++r)
        rows << QString(s.Columns, '.');
    for (int id : ref.Children()) {
        const RefTile &t = ref.Tile(id);
        const int c = t.Left / s.TileWidth, r = t.Top / s.TileHeight;
        if (r >= 0 && r < s.Rows && c >= 0 && c < s.Columns)
            rows[r][c] = t.IsAction ? QChar("B<>^v$S"[t.ActionType]) : QChar('0' + t.MyType);
    }
    return rows;
}

} // namespace

class TestReference : public QObject {
    Q_OBJECT
private slots:
    void dealtGames_data();
    void dealtGames();
    void laidBoards_data();
    void laidBoards();
    void modelPlaysKnownBoard();
};

void TestReference::dealtGames_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("colours");
    QTest::addColumn<int>("chance");
    QTest::addColumn<int>("types");

    // Fixed corners first: the smallest boards and the largest, then random sizes.
    struct Fixed {
        int Columns, Rows, Colours, Chance, Types;
    };
    const Fixed fixed[] = {
        {1, 1, 2, 2, 0x7F}, {1, 1, 3, 2, 0x40}, {3, 2, 2, 2, 0x7F}, {3, 2, 3, 3, 0x7F},
        {2, 3, 2, 2, 0x41}, {1, 12, 2, 3, 0x18}, {12, 1, 2, 3, 0x06}, {15, 20, 6, 8, 0x7F},
        {15, 20, 2, 2, 0x7F}, {15, 20, 4, 4, 0x7F}, {15, 20, 3, 2, 0x40}, {15, 20, 5, 3, 0x21},
    };
    quint32 seed = 1000;
    for (const Fixed &f : fixed) {
        QTest::addRow("%dx%d c%d a%d t%02x s%u", f.Columns, f.Rows, f.Colours, f.Chance, f.Types, seed)
            << seed << f.Columns << f.Rows << f.Colours << f.Chance << f.Types;
        ++seed;
    }
    // Random sizes with every action type, then with random subsets of them.
    std::mt19937 rng(20240611u);
    for (int i = 0; i < 180; ++i, ++seed) {
        const int columns = 1 + int(rng() % 15);
        const int rows = 1 + int(rng() % 20);
        const int colours = 2 + int(rng() % 5);
        const int chance = 2 + int(rng() % 7);
        const int types = i < 120 ? 0x7F : 1 + int(rng() % 0x7F);
        QTest::addRow("%dx%d c%d a%d t%02x s%u", columns, rows, colours, chance, types, seed)
            << seed << columns << rows << colours << chance << types;
    }
}

void TestReference::dealtGames()
{
    QFETCH(quint32, seed);
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(int, colours);
    QFETCH(int, chance);
    QFETCH(int, types);

    Setup s;
    s.Columns = columns;
    s.Rows = rows;
    s.Colours = colours;
    // Unequal sides now and then, so a width never stands in for a height.
    s.TileWidth = seed % 3 == 0 ? 12 : 10;
    s.TileHeight = seed % 4 == 1 ? 7 : 10;

    Pair p;
    p.Board = MakeEngine(s);
    TActionTiles action;
    action.ActionTilesEnabled = true;
    action.ActionTypes = quint8(types);
    action.ActionTileChance = chance;
    p.Board->SetActionTiles(action);
    p.Board->SeedSource = [seed] { return seed; };
    p.Board->NewGame();
    QCOMPARE(p.Board->StonesLeft(), columns * rows);
    Attach(p, s);

    // The deal itself: every cell holds one tile, numbered row by row.
    for (int id = 0; id < p.Ref->TileCount(); ++id) {
        const RefTile &t = p.Ref->Tile(id);
        QCOMPARE(t.Nummer, id + 1);
        QCOMPARE(t.Left, (id % columns) * s.TileWidth);
        QCOMPARE(t.Top, (id / columns) * s.TileHeight);
        if (t.IsAction) {
            QVERIFY(types & (1 << t.ActionType));
        } else {
            QVERIFY(t.MyType >= 0 && t.MyType < colours);
            QCOMPARE(t.ActionType, 0);
        }
    }

    Play(p, seed, 4 * columns * rows + 40);
}

void TestReference::laidBoards_data()
{
    QTest::addColumn<quint32>("seed");
    for (quint32 seed = 1; seed <= 150; ++seed)
        QTest::addRow("laid %u", seed) << seed;
}

// Boards no deal makes: holes and floating tiles, two tiles stacked in one cell (the later one
// covers the earlier), tiles placed out of row order, shared and unusual Nummers. The rules
// still say exactly what happens, and the engine has to leave its cell index for the scans.
void TestReference::laidBoards()
{
    QFETCH(quint32, seed);
    std::mt19937 rng(seed * 7919u);
    Setup s;
    s.Columns = 1 + int(rng() % 10);
    s.Rows = 1 + int(rng() % 10);
    s.Colours = 2 + int(rng() % 3);
    s.TileWidth = 10 + int(rng() % 3) * 2;
    s.TileHeight = 10 - int(rng() % 2) * 3;
    const unsigned holes = rng() % 25;
    const unsigned stacks = seed % 3 == 0 ? 0 : rng() % 8;

    struct Place {
        int Column, Row, Type, Action, Nummer;
    };
    std::vector<Place> places;
    for (int r = 0; r < s.Rows; ++r)
        for (int c = 0; c < s.Columns; ++c) {
            if (rng() % 100 < holes)
                continue;
            const int copies = rng() % 100 < stacks ? 2 : 1;
            for (int k = 0; k < copies; ++k) {
                Place pl{c, r, int(rng() % unsigned(s.Colours)), -1, r * s.Columns + c + 1};
                if (rng() % 100 < 18)
                    pl.Action = int(rng() % 7);
                const unsigned odd = rng() % 100;
                if (odd < 4)
                    pl.Nummer = 1 + int(rng() % unsigned(s.Rows * s.Columns)); // may share
                else if (odd < 7)
                    pl.Nummer = s.Rows * s.Columns + 1 + int(rng() % 5); // beyond the cells
                else if (odd < 9)
                    pl.Nummer = -1 - int(rng() % 3);
                places.push_back(pl);
            }
        }
    if (seed % 2 == 0)
        std::shuffle(places.begin(), places.end(), rng);

    Pair p;
    p.Board = MakeEngine(s);
    for (const Place &pl : places) {
        TActionInfo info;
        int type = pl.Type;
        if (pl.Action >= 0) {
            info.IsAction = true;
            info.ActionType = quint8(pl.Action);
            type = s.Colours + pl.Action;
        }
        p.Board->PlaceStone(pl.Column, pl.Row, type, info, pl.Nummer);
    }
    p.Board->EndLayout();
    Attach(p, s);
    if (places.empty()) {
        // An empty layout is not played; there is nothing to click.
        QCOMPARE(p.Board->StonesLeft(), 0);
        return;
    }
    // A layout may start without any move; the model's end rule then says so after a click.
    Play(p, seed, 4 * int(places.size()) + 40);
}

// The model itself on a board small enough to work out by hand: a bomb in a 3x3 board of two
// colours takes all eight around it, the tiles themselves and their groups.
void TestReference::modelPlaysKnownBoard()
{
    // Row by row: 0 1 0 / 1 B 1 / 0 0 1; tile size 10.
    std::vector<RefTile> tiles;
    const int types[9] = {0, 1, 0, 1, -1, 1, 0, 0, 1};
    for (int i = 0; i < 9; ++i) {
        RefTile t;
        t.Nummer = i + 1;
        t.Left = (i % 3) * 10;
        t.Top = (i / 3) * 10;
        t.MyType = types[i] < 0 ? 2 : types[i];
        t.IsAction = types[i] < 0;
        tiles.push_back(t);
    }
    ReferenceBoard ref(3, 3, 10, 10, tiles);
    QCOMPARE(ref.Neighbour(4, rsAbove), 1);
    QCOMPARE(ref.Neighbour(4, rsLeft), 3);
    QCOMPARE(ref.Neighbour(0, rsAbove), -1);
    QCOMPARE(ref.UniNeighbours(6), 1);
    QVERIFY(!ref.Playable(0));
    QVERIFY(ref.Click(4));
    // The bomb first, then each hit tile in point order with its group walked at once (the
    // right one drags the bottom right one in before the bottom row is hit), none twice.
    const std::vector<int> removed = ref.LastLogEntry().Removed;
    QCOMPARE(removed, (std::vector<int>{4, 0, 1, 2, 3, 5, 8, 6, 7}));
    QCOMPARE(ref.LastEffectLists(), (std::vector<std::vector<int>>{{0, 1, 2, 3, 5, 6, 7, 8}}));
    QVERIFY(ref.Children().empty());
    QVERIFY(ref.Won());
    ref.Undo();
    // The removed tiles come back behind everything, in the order they went.
    QCOMPARE(ref.Children(), removed);
    QCOMPARE(ref.Neighbour(4, rsBelow), 7);
    Setup s;
    s.Columns = s.Rows = 3;
    QCOMPARE(DrawModel(ref, s), (QStringList{"010", "1B1", "001"}));
}

QTEST_MAIN(TestReference)
#include "tst_reference.moc"
