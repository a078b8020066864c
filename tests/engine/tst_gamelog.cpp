// The move log: taking moves back, the game's figures, and the snapshot file.

#include "BoardFixture.h"
#include "media/Bmp.h"
#include "media/ImageList.h"
#include "platform/ByteReader.h"

#include <QTemporaryDir>
#include <QtTest>

#include <map>
#include <set>
#include <vector>

using namespace plk;
using namespace plktest;

namespace {

// Clock values are in days, so a test moves time on by adding multiples of kSecond. For example,
// kStart + 95 * kSecond is 95 seconds into a game started at kStart.
constexpr double kStart = 46000.5;
constexpr double kSecond = 1.0 / 86400.0;

// Takes a cell as column first, then row, and aims at the middle of the tile so that rounding at
// an edge can't pick a neighbour. With 10 pixel tiles, column 2 of row 1 gives (25, 15).
QPoint Centre(const TSpielfeld &b, int col, int row)
{
    return QPoint(col * b.Steinbreite() + b.Steinbreite() / 2, row * b.Steinhoehe() + b.Steinhoehe() / 2);
}

void Click(TSpielfeld &b, int col, int row)
{
    b.MouseDown(Qt::LeftButton, Centre(b, col, row));
}

// The points are cells (column, row), not pixels. They name what stands there when the click
// comes, so later clicks must allow for tiles that earlier moves let fall or shifted.
void Play(TSpielfeld &b, const QList<QPoint> &clicks)
{
    for (const QPoint &p : clicks)
        Click(b, p.x(), p.y());
}

// A board with its size set but no tiles dealt, for tests that deal or read a snapshot themselves.
// The animation interval is 0 and the clock stands still, so Time stays put until a test installs
// a clock of its own.
std::unique_ptr<TSpielfeld> EmptyBoard(int rows, int columns, int tile = 10)
{
    auto b = std::make_unique<TSpielfeld>();
    b->SetAnimationInterval(0);
    b->Clock = [] { return kStart; };
    b->SetRows(rows);
    b->SetColumns(columns);
    b->SetSteinbreite(tile);
    b->SetSteinhoehe(tile);
    return b;
}

// A file that can't be opened gives an empty array, the same as an empty file. Two unreadable
// files would therefore compare equal, so callers check that saving succeeded first.
QByteArray FileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A short write counts as failure. The file is closed when f goes out of scope, so the bytes are
// on disk before the caller has the board read them.
bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Everything a reader could change on a board, to tell whether it was touched.
struct TBoardState {
    // Compared by pointer and in order. A board rebuilt with tiles that look the same but are new
    // objects therefore counts as touched.
    TStoneList Children;
    std::vector<QRect> Rects;
    std::vector<int> Nummers;
    int Moves = 0;
    // Also compared by pointer, so a log replaced by an equal one is noticed. It stays null when
    // no move has been logged.
    TLogEntry *LastEntry = nullptr;
    QStringList Drawn;

    // Children is filled by the initialiser list, so the loop below walks the copied list and
    // keeps Rects and Nummers parallel to it.
    explicit TBoardState(TSpielfeld &b) : Children(b.Children()), Moves(b.CountMoves()), Drawn(Draw(b))
    {
        for (TStein *t : Children) {
            Rects.push_back(t->BoundsRect());
            Nummers.push_back(t->Nummer());
        }
        if (Moves > 0)
            LastEntry = b.CurrentLog()->Items(Moves - 1);
    }
    bool operator==(const TBoardState &o) const
    {
        return Children == o.Children && Rects == o.Rects && Nummers == o.Nummers && Moves == o.Moves
            && LastEntry == o.LastEntry && Drawn == o.Drawn;
    }
};

// One move as text, built from the tile's Nummer rather than its address, so that moves from
// different boards can be compared. Tile 1 moved down by two cells reads "1:2v".
QString Describe(const TStoneMove &m)
{
    return QStringLiteral("%1:%2%3").arg(m.Stein->Nummer()).arg(m.Count).arg(m.Vertical ? 'v' : 'h');
}

// Writes one string per log entry: removed tiles, then falls, then shifts, then the bonus. An
// entry might read "r4/1 r5/1 f1:2v s3:1h bonus 0". The order inside each list is kept, so two
// logs match only if they recorded their tiles in the same order.
QStringList DescribeLog(const TSpielfeld &b)
{
    QStringList out;
    for (int i = 0; i < b.CountMoves(); ++i) {
        const TLogEntry *e = b.CurrentLog()->Items(i);
        QStringList parts;
        for (const TStein *t : e->Removed)
            parts << QStringLiteral("r%1/%2").arg(t->Nummer()).arg(t->MyType());
        for (const TStoneMove &m : e->Falls)
            parts << "f" + Describe(m);
        for (const TStoneMove &m : e->Shifts)
            parts << "s" + Describe(m);
        parts << QStringLiteral("bonus %1").arg(e->Bonus);
        out << parts.join(' ');
    }
    return out;
}

} // namespace

// Qt Test runs each private slot as a test and calls the slot of the same name ending in _data
// first to get its rows. initTestCase runs before them and fills the snapshot and offsets that the
// damaged and cut short files are built from.
class TstGameLog : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void undoRestores_data();
    void undoRestores();
    void canUndo_data();
    void canUndo();
    void undoKeepsBestMove();
    void undoAndBonus_data();
    void undoAndBonus();
    void restartFrames_data();
    void restartFrames();
    void redoReplays_data();
    void redoReplays();
    void redoUntilNewMove_data();
    void redoUntilNewMove();
    void redoEvents();

    void points_data();
    void points();
    void time_data();
    void time();
    void scoreDuringDeal();
    void pausedTime_data();
    void pausedTime();

    void snapshotRoundTrip_data();
    void snapshotRoundTrip();
    void readMissingFile();
    void readDamaged_data();
    void readDamaged();
    void readCutShort_data();
    void readCutShort();

private:
    std::unique_ptr<TSpielfeld> ReadTarget();

    // Removed with its contents when the test object is destroyed. Tests reuse file names in it,
    // which works because writing replaces the old content.
    QTemporaryDir FDir;
    // The snapshot the damaged files are made from, and where its fields sit.
    QByteArray FSnapshot;
    // These are byte counts and offsets into FSnapshot, worked out in initTestCase from the size
    // of a saved tile. They hold only for that one game: four tiles left and one entry with four
    // removed tiles, one fall and three shifts.
    int FRecord = 0;   // one tile record
    int FBmp = 0;      // one picture inside it
    int FEntries = 0;  // the log's entry count
    int FFalls = 0;    // the first entry's fall count
    int FShifts = 0;   // the first entry's shift count
};

// The damaged files all come from one game: a 3 × 3 board after a move that removed four
// tiles, let one fall and shifted a column.
void TstGameLog::initTestCase()
{
    QVERIFY(FDir.isValid());
    // The click takes the four 1s. The 2 above them falls two rows, column 1 is left empty, and
    // the 3, 3 and 4 of the last column each shift left by one. That gives one fall, three shifts
    // and four tiles remaining.
    auto b = MakeBoard({"2.3", "113", "114"});
    Click(*b, 0, 1);
    QCOMPARE(b->StonesLeft(), 4);
    const TLogEntry *e = b->CurrentLog()->Items(0);
    QCOMPARE(e->Removed.size(), size_t(4));
    QCOMPARE(e->Falls.size(), size_t(1));
    QCOMPARE(e->Shifts.size(), size_t(3));
    FSnapshot = b->CurrentLog()->SaveToBytes();
    QByteArray one;
    // One saved tile serves to measure them all. This needs records of equal length, which the
    // size check on the whole snapshot below confirms.
    b->FirstChild()->Save(one);
    FRecord = int(one.size());
    // The first picture starts 12 bytes into a tile record. Its length tells where the second
    // picture, the buffer, begins.
    FBmp = int(BmpImageLength(one.constData() + 12, one.size() - 12));
    QVERIFY(FBmp > 0);
    // Past the tile count (4 bytes) and the records of the four tiles still on the board.
    FEntries = 4 + 4 * FRecord;
    // Past the entry count and the removed count (4 bytes each) and the records of the four
    // removed tiles.
    FFalls = FEntries + 8 + 4 * FRecord;
    // Past the fall count and the single fall. A fall or shift takes 9 bytes: the Nummer at 0, the
    // distance at 4 and the direction byte at 8.
    FShifts = FFalls + 4 + 9;
    // If the snapshot format changes, this fails here, before the damaged files alter bytes at the
    // wrong places.
    QCOMPARE(FSnapshot.size(), FShifts + 4 + 3 * 9);

    // The intact file is taken by the board the damaged ones are offered to.
    const QString path = FDir.filePath("intact.log");
    // Shows that the target accepts the file when it is whole. Without this, the refusals expected
    // of the damaged files could come from something else, such as an unsuitable board.
    QVERIFY(WriteFile(path, FSnapshot));
    auto target = ReadTarget();
    QVERIFY(target->CurrentLog()->Read(path));
    QCOMPARE(Draw(*target), Draw(*b));
}

// A board of the snapshot's size in a game of its own (a different move played).
std::unique_ptr<TSpielfeld> TstGameLog::ReadTarget()
{
    auto b = MakeBoard({"2.3", "113", "114"});
    Click(*b, 2, 0);
    return b;
}

// ---- Undo ---------------------------------------------------------------------------------

void TstGameLog::undoRestores_data()
{
    QTest::addColumn<QStringList>("board");
    QTest::addColumn<QPoint>("click");
    QTest::newRow("group that falls and closes a column") << QStringList{"2.3", "113", "114"} << QPoint(0, 1);
    QTest::newRow("bomb chain") << QStringList{"1....", "20...", "B>123"} << QPoint(0, 2);
    QTest::newRow("split") << QStringList{".1..", ".2..", ".3..", "0S00"} << QPoint(1, 3);
    // Taking the five 1s empties columns 1 and 3. The 2 between them falls one row and shifts by
    // one column, while the last column shifts by two. No equal tiles are left side by side, and
    // undo must still bring the board back.
    QTest::newRow("two columns closed") << QStringList{"21213", "01114"} << QPoint(1, 1);
}

// Notes each tile's place, Nummer and neighbour count by pointer, plays one move and takes it
// back. Undo has to return the very same tile objects, since the checks look them up by address.
void TstGameLog::undoRestores()
{
    QFETCH(QStringList, board);
    QFETCH(QPoint, click);
    auto b = MakeBoard(board);
    const TStoneList start = b->Children();
    std::map<TStein *, QRect> rects;
    std::map<TStein *, int> nummers, like;
    for (TStein *t : start) {
        rects[t] = t->BoundsRect();
        nummers[t] = t->Nummer();
        like[t] = t->UniNeighbours();
    }
    Click(*b, click.x(), click.y());
    // Makes sure the click was a move. A click that did nothing would pass the comparison with the
    // dealt board below without testing undo.
    QVERIFY(Draw(*b) != board);
    const TStoneList afterMove = b->Children();
    // Copied now, because once the move is taken back the log has no first entry left to ask.
    const TStoneList removed = b->CurrentLog()->Items(0)->Removed;

    b->Undo();

    QCOMPARE(Draw(*b), board);
    QCOMPARE(b->CountMoves(), 0);
    QCOMPARE(b->StonesLeft(), int(start.size()));
    // The tiles taken back come last, in the order they were removed.
    TStoneList order = afterMove;
    order.insert(order.end(), removed.begin(), removed.end());
    QCOMPARE(b->Children(), order);
    for (TStein *t : start) {
        QCOMPARE(t->BoundsRect(), rects[t]);
        // The links between tiles are tested here too: a wrong neighbour count would decide later
        // moves wrongly even though the board looks right.
        QCOMPARE(t->Nummer(), nummers[t]);
        QCOMPARE(t->UniNeighbours(), like[t]);
        QVERIFY(t->Visible());
    }
    for (TStein *t : removed)
        QCOMPARE(t->Buffer(), t->Picture());
}

void TstGameLog::canUndo_data()
{
    QTest::addColumn<QStringList>("board");
    QTest::addColumn<QList<QPoint>>("clicks");
    QTest::addColumn<bool>("expected");
    QTest::newRow("fresh board") << QStringList{"11", "22"} << QList<QPoint>{} << false;
    QTest::newRow("after a move") << QStringList{"11", "22"} << QList<QPoint>{{0, 0}} << true;
    // The 1 in the corner has no equal neighbour, so the click logs no move and there is nothing
    // to take back.
    QTest::newRow("after a move that did nothing") << QStringList{"10", "22"} << QList<QPoint>{{0, 0}} << false;
    // A finished game can't be undone, whether it was won by clearing the board, as here, or is
    // over because no move is left. In the next row the 2 and the 0 remain and don't match.
    QTest::newRow("won") << QStringList{"11", "22"} << QList<QPoint>{{0, 0}, {0, 1}} << false;
    QTest::newRow("over") << QStringList{"11", "20"} << QList<QPoint>{{0, 0}} << false;
}

void TstGameLog::canUndo()
{
    QFETCH(QStringList, board);
    QFETCH(QList<QPoint>, clicks);
    QFETCH(bool, expected);
    auto b = MakeBoard(board);
    Play(*b, clicks);
    QCOMPARE(b->CanUndo(), expected);
}

// The best move belongs to the game, not to the moves now in the log. Taking back the move of four
// leaves it at 4, and the later pair of 2s doesn't change it.
void TstGameLog::undoKeepsBestMove()
{
    auto b = MakeBoard({"1122", "1133"});
    Click(*b, 0, 0);
    QCOMPARE(b->BestMove(), 4);
    b->Undo();
    QCOMPARE(b->CountMoves(), 0);
    QCOMPARE(b->BestMove(), 4);
    Click(*b, 2, 0); // a smaller move does not lower it either
    QCOMPARE(b->BestMove(), 4);
}

void TstGameLog::undoAndBonus_data()
{
    QTest::addColumn<QList<QPoint>>("clicks");
    QTest::addColumn<int>("bonus");
    QTest::addColumn<bool>("gotBonus");
    QTest::addColumn<int>("bonusAfterUndo");
    // The bomb takes both bonus tiles; the second move takes none.
    QTest::newRow("undo the bonus move") << QList<QPoint>{{0, 1}} << 400 << true << 0;
    // The second click hits a group without bonus tiles, so GotBonus turns false while the sum
    // stays at 400. Taking that move back leaves 400, because the bomb's entry still stands.
    QTest::newRow("undo a move after it") << QList<QPoint>{{0, 1}, {0, 0}} << 400 << false << 400;
}

// Bonus follows the log: two tiles at 200 each make 400, and undo subtracts what its entry brought
// in. GotBonus speaks of the last move played and is left alone by undo, so it is expected to be
// the same before and after, even with Bonus back at 0.
void TstGameLog::undoAndBonus()
{
    QFETCH(QList<QPoint>, clicks);
    QFETCH(int, bonus);
    QFETCH(bool, gotBonus);
    QFETCH(int, bonusAfterUndo);
    auto b = MakeBoard({"$$22", "B022", "1133"});
    Play(*b, clicks);
    QCOMPARE(b->CountMoves(), int(clicks.size()));
    QCOMPARE(b->Bonus(), bonus);
    QCOMPARE(b->GotBonus(), gotBonus);
    b->Undo();
    QCOMPARE(b->Bonus(), bonusAfterUndo);
    QCOMPARE(b->GotBonus(), gotBonus);
}

void TstGameLog::restartFrames_data()
{
    QTest::addColumn<int>("frames");
    QTest::addColumn<int>("whileRestarting");
    // With 4 frames, a restart runs its undos at 2 frames each. With 3 it leaves the setting as it
    // is.
    QTest::newRow("4 frames go faster") << 4 << 2;
    QTest::newRow("3 frames stay") << 3 << 3;
}

// Restart takes the moves back one at a time, firing OnMoveDone for each, so three moves give
// three readings of the frame count. Afterwards the host's own setting must be back.
void TstGameLog::restartFrames()
{
    QFETCH(int, frames);
    QFETCH(int, whileRestarting);
    const QStringList start{"1122", "3344"};
    auto b = MakeBoard(start);
    // The 1s go, then the 3s, which empties the first two columns and shifts the rest left. The
    // third click then finds the 2s in the corner where the 1s were dealt.
    Play(*b, {{0, 0}, {0, 1}, {0, 0}});
    QCOMPARE(b->CountMoves(), 3);
    b->SetFramePerAnimation(frames);
    std::vector<int> seen;
    b->OnMoveDone = [&](TObject *) { seen.push_back(b->FramePerAnimation()); };
    b->Restart();
    QCOMPARE(seen, std::vector<int>(3, whileRestarting));
    QCOMPARE(b->FramePerAnimation(), frames);
    QCOMPARE(b->CountMoves(), 0);
    QCOMPARE(Draw(*b), start);
}

// ---- Redo ---------------------------------------------------------------------------------

namespace {

// Everything a redone move must give back as the move gave it: the tiles where they stand, the
// child order, the neighbours, the log and the figures.
struct TPlayedState {
    QStringList Drawn;
    std::vector<int> Order;
    // Keyed by Nummer so that it can be compared even where the child order differs.
    std::map<int, int> Like; // equal neighbours by Nummer
    QStringList Log;
    int Left = 0, Moves = 0, Bonus = 0;
    bool GotBonus = false, CanUndo = false;

    // Holds numbers and text only, no tile pointers, so the state of one board can be compared
    // with that of its twin or with the same board after further moves.
    explicit TPlayedState(TSpielfeld &b)
        : Drawn(Draw(b)), Log(DescribeLog(b)), Left(b.StonesLeft()), Moves(b.CountMoves()), Bonus(b.Bonus()),
          GotBonus(b.GotBonus()), CanUndo(b.CanUndo())
    {
        for (const TStein *t : b.Children()) {
            Order.push_back(t->Nummer());
            Like[t->Nummer()] = t->UniNeighbours();
        }
    }
};

// The child order is compared unless taken-back moves stay taken back: undo puts their tiles
// last, where a board that never took them back has them in their dealt places.
void ComparePlayed(const TPlayedState &got, const TPlayedState &want, bool order = true)
{
    QCOMPARE(got.Drawn, want.Drawn);
    if (order)
        QCOMPARE(got.Order, want.Order);
    QVERIFY(got.Like == want.Like);
    QCOMPARE(got.Log, want.Log);
    QCOMPARE(got.Left, want.Left);
    QCOMPARE(got.Moves, want.Moves);
    QCOMPARE(got.Bonus, want.Bonus);
    QCOMPARE(got.GotBonus, want.GotBonus);
    QCOMPARE(got.CanUndo, want.CanUndo);
}

} // namespace

void TstGameLog::redoReplays_data()
{
    QTest::addColumn<QStringList>("board");
    QTest::addColumn<QList<QPoint>>("clicks");
    QTest::addColumn<int>("takenBack"); // by as many undos; -1: by a restart
    QTest::addColumn<int>("redos");
    // A negative x means no further move is played. The other points are clicked on both boards,
    // even where the cell turns out to hold no move.
    QTest::addColumn<QPoint>("then"); // a move played after the redos, on the board and on its twin
    const QStringList fall{"2.3", "113", "114"};
    // None of these moves ends the game: a game that has ended redoes nothing.
    const QStringList bombs{"1...4", "2$..4", "B>123"};
    // Played by clicking the 1s, the 3s and then the shifted 2s, this leaves the pair of 4s. The
    // game thus still has a move after three clicks, and redo stays possible.
    const QStringList three{"1122", "3344"};
    QTest::newRow("fall and closed column") << fall << QList<QPoint>{{0, 1}} << 1 << 1 << QPoint(0, 1);
    QTest::newRow("bomb chain with a bonus") << bombs << QList<QPoint>{{0, 2}} << 1 << 1 << QPoint(0, 2);
    QTest::newRow("split") << QStringList{".1..", ".2..", ".3..", "0S00"} << QList<QPoint>{{1, 3}} << 1 << 1
                           << QPoint(0, 3);
    // Ends in a pair of 4s, unlike the similar board in undoRestores_data. The pair survives the
    // move, so the game isn't over and can be redone.
    QTest::newRow("two columns closed") << QStringList{"21214", "01114"} << QList<QPoint>{{1, 1}} << 1 << 1
                                        << QPoint(0, 1);
    QTest::newRow("two undone, two redone") << three << QList<QPoint>{{0, 0}, {0, 1}, {0, 0}} << 2 << 2 << QPoint(-1, -1);
    QTest::newRow("two undone, one redone") << three << QList<QPoint>{{0, 0}, {0, 1}, {0, 0}} << 2 << 1 << QPoint(0, 1);
    QTest::newRow("restart, all redone") << three << QList<QPoint>{{0, 0}, {0, 1}, {0, 0}} << -1 << 3 << QPoint(-1, -1);
    QTest::newRow("restart, first redone") << three << QList<QPoint>{{0, 0}, {0, 1}, {0, 0}} << -1 << 1 << QPoint(0, 1);
    QTest::newRow("restart, nothing redone") << three << QList<QPoint>{{0, 0}, {0, 1}} << -1 << 0 << QPoint(0, 0);
    // Three redos for one undo: the two extra calls find nothing to redo and must leave the board
    // alone.
    QTest::newRow("more redos than moves taken back") << bombs << QList<QPoint>{{0, 2}} << 1 << 3 << QPoint(0, 2);
}

// Plays the clicks, takes moves back by undo or restart, redoes some of them and checks the result
// two ways: against the state noted before the undo if everything was redone, and against a twin
// that played just the standing moves by clicks.
void TstGameLog::redoReplays()
{
    QFETCH(QStringList, board);
    QFETCH(QList<QPoint>, clicks);
    QFETCH(int, takenBack);
    QFETCH(int, redos);
    QFETCH(QPoint, then);
    auto b = MakeBoard(board);
    Play(*b, clicks);
    QCOMPARE(b->CountMoves(), int(clicks.size()));
    QVERIFY(!b->IsGameOver());
    QVERIFY(!b->CanRedo());
    // Kept because the twin can't supply it. The twin may have played fewer moves and so have a
    // smaller best move.
    const int best = b->BestMove();
    const TPlayedState played(*b);
    // A restart takes back every move, so its row counts as many moves taken back as there were
    // clicks.
    const int back = takenBack < 0 ? int(clicks.size()) : takenBack;
    if (takenBack < 0)
        b->Restart();
    else
        for (int i = 0; i < takenBack; ++i)
            b->Undo();
    QCOMPARE(b->RedoCount(), back);
    QCOMPARE(b->CanRedo(), back > 0);
    for (int i = 0; i < redos; ++i)
        b->Redo();
    // Capped at the number of moves taken back, since further redos do nothing.
    const int redone = qMin(redos, back);
    QCOMPARE(b->RedoCount(), back - redone);
    QCOMPARE(b->CanRedo(), back - redone > 0);

    // Everything redone: the board is the one played, child order and all.
    if (redone == back)
        ComparePlayed(TPlayedState(*b), played);
    // Its twin played only the moves that stand now, by clicks.
    auto twin = MakeBoard(board);
    // With three clicks, two taken back and one redone, the twin plays the first 3 - 2 + 1 = 2
    // clicks.
    Play(*twin, clicks.mid(0, clicks.size() - back + redone));
    ComparePlayed(TPlayedState(*b), TPlayedState(*twin), redone == back);
    // Undo keeps the best move, so the points are those of the moves standing with it.
    QCOMPARE(b->BestMove(), best);
    QCOMPARE(b->Points(), GamePoints(b->Columns(), b->Rows(), twin->StonesLeft(), twin->CountMoves(), twin->Bonus(),
                                     best, 0));

    // The tiles are linked and the board decides further moves as its twin does.
    if (then.x() >= 0) {
        Click(*b, then.x(), then.y());
        Click(*twin, then.x(), then.y());
        ComparePlayed(TPlayedState(*b), TPlayedState(*twin), redone == back);
        // Holds for two reasons: either everything had been redone, or the new move has thrown
        // away the moves still waiting to be redone.
        QVERIFY(!b->CanRedo());
    }
    // And the redone moves can be taken back again.
    b->Restart();
    QCOMPARE(Draw(*b), board);
    QCOMPARE(b->CountMoves(), 0);
}

void TstGameLog::redoUntilNewMove_data()
{
    QTest::addColumn<QList<QPoint>>("after"); // clicks after two moves were taken back
    QTest::addColumn<int>("redoable");
    QTest::newRow("no click") << QList<QPoint>{} << 2;
    // The 5 has no equal tile next to it, so the click makes no move. Only a move that goes into
    // the log may clear the moves waiting to be redone.
    QTest::newRow("a click that removes nothing") << QList<QPoint>{{3, 1}} << 2;
    QTest::newRow("a click on an empty cell") << QList<QPoint>{{3, 3}} << 2;
    QTest::newRow("a new move") << QList<QPoint>{{2, 0}} << 0;
    // Even repeating the move that redo would have played counts as a new move, and the later one
    // waiting behind it is lost too.
    QTest::newRow("the same move again") << QList<QPoint>{{0, 0}} << 0;
}

void TstGameLog::redoUntilNewMove()
{
    QFETCH(QList<QPoint>, after);
    QFETCH(int, redoable);
    auto b = MakeBoard({"1122", "3345", "6677", "...."});
    Play(*b, {{0, 0}, {0, 1}});
    QCOMPARE(b->CountMoves(), 2);
    b->Undo();
    b->Undo();
    Play(*b, after);
    QCOMPARE(b->RedoCount(), redoable);
    QCOMPARE(b->CanRedo(), redoable > 0);
    const int moves = b->CountMoves();
    const QStringList drawn = Draw(*b);
    b->Redo();
    // Redo adds one move if there is one waiting. Otherwise it leaves both the log and the board
    // as they were.
    QCOMPARE(b->CountMoves(), moves + (redoable > 0 ? 1 : 0));
    if (redoable == 0)
        QCOMPARE(Draw(*b), drawn);
}

// To the host, a redone move looks like a played one: one start, then one done, both sent by the
// board. When done arrives the move must already be in the log and finished, since the host reads
// its figures at that moment.
void TstGameLog::redoEvents()
{
    auto b = MakeBoard({"1122", "3344"});
    Play(*b, {{0, 0}});
    b->Undo();
    QStringList seen;
    b->OnMoveStart = [&](TObject *sender) { seen << (sender == b.get() ? "start" : "start?"); };
    b->OnMoveDone = [&](TObject *sender) {
        seen << (sender == b.get() ? "done" : "done?");
        // What the host reads once a move is done.
        QVERIFY(!b->MoveInProgress());
        QCOMPARE(b->CountMoves(), 1);
        QVERIFY(b->CanUndo());
    };
    b->Redo();
    QCOMPARE(seen, (QStringList{"start", "done"}));
    // Nothing left to redo: no event.
    b->Redo();
    QCOMPARE(seen.size(), 2);
}

// ---- Figures ------------------------------------------------------------------------------

void TstGameLog::points_data()
{
    QTest::addColumn<int>("left");       // tiles on the board at the end
    QTest::addColumn<int>("moves");
    QTest::addColumn<int>("bonusTiles");
    QTest::addColumn<int>("best");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<int>("expected");
    QTest::newRow("30 left after 20 moves") << 30 << 20 << 0 << 9 << 95 << 564;
    QTest::newRow("cleared after 25 moves with a bonus") << 0 << 25 << 1 << 12 << 300 << 1028;
}

// A 12 × 8 game put together as a snapshot: the log's entries remove the tiles in deal order,
// the first entry being the best move; a cleared board is reached by playing its last pair.
void TstGameLog::points()
{
    QFETCH(int, left);
    QFETCH(int, moves);
    QFETCH(int, bonusTiles);
    QFETCH(int, best);
    QFETCH(int, seconds);
    QFETCH(int, expected);
    const int rows = 12, columns = 8, cells = rows * columns;
    const bool clear = left == 0;
    // A cleared board is read with its last two tiles still there, and one move fewer in the log.
    // Clicking that pair makes the final move, so the game ends by play and not by reading.
    const int onBoard = clear ? 2 : left;
    const int logged = clear ? moves - 1 : moves;

    QStringList layout(rows, QString(columns, '0'));
    // Bonus tiles come first in deal order, so they fall into the first entry and their 200 points
    // each are already counted when the snapshot is read.
    for (int i = 0; i < bonusTiles; ++i)
        layout[0][i] = '$';
    // The pair for the final click stands in the bottom right corner, the last two tiles in deal
    // order, so it is among the tiles kept on the board.
    layout[rows - 1][columns - 2] = '1';
    layout[rows - 1][columns - 1] = '1';
    auto tiles = MakeBoard(layout);

    std::vector<int> sizes{best};
    // Spreads what is left over the other entries as evenly as possible. With 30 tiles left, best
    // 9 and 20 moves, 96 - 30 - 9 = 57 tiles make 19 entries of 3. For the cleared board, 96 - 2 -
    // 12 = 82 tiles over 23 entries make 13 of 4 and 10 of 3.
    const int rest = cells - onBoard - best, others = logged - 1;
    for (int i = 0; i < others; ++i)
        sizes.push_back(rest / others + (i < rest % others ? 1 : 0));
    // No entry may be empty or larger than the first, or BestMove would not be the value in the
    // row.
    for (int s : sizes)
        QVERIFY(s >= 1 && s <= best);

    QByteArray snapshot;
    AppendInt32(snapshot, onBoard);
    // ChildAt counts from 1. The board keeps the last tiles in deal order: 67 to 96 when 30 are
    // left, 95 and 96 for the pair.
    for (int n = cells - onBoard + 1; n <= cells; ++n)
        tiles->ChildAt(n)->Save(snapshot);
    AppendInt32(snapshot, logged);
    int n = 1;
    for (int s : sizes) {
        AppendInt32(snapshot, s);
        for (int i = 0; i < s; ++i)
            tiles->ChildAt(n++)->Save(snapshot);
        // The fall and shift counts. Tiles are removed from the top row down, so none of those
        // remaining stands above a gap.
        AppendInt32(snapshot, 0);
        AppendInt32(snapshot, 0);
    }
    // The entries must end just where the tiles on the board begin. A tile left out or listed
    // twice would make the snapshot invalid.
    QCOMPARE(n, cells - onBoard + 1);

    double now = kStart;
    auto b = EmptyBoard(rows, columns);
    b->Clock = [&now] { return now; };
    QVERIFY(b->ReadSnapshot(snapshot));
    // The snapshot was read with the clock at kStart, so the game's time runs from there. The
    // final click below comes after this step and therefore ends the game at the row's seconds.
    now += seconds * kSecond;
    if (clear)
        Click(*b, columns - 1, rows - 1);

    QCOMPARE(b->StonesLeft(), left);
    QCOMPARE(b->CountMoves(), moves);
    QCOMPARE(b->Bonus(), 200 * bonusTiles);
    QCOMPARE(b->BestMove(), best);
    QCOMPARE(b->Time(), seconds);
    QCOMPARE(b->Points(), expected);
    if (clear) {
        QVERIFY(b->IsGameOver());
        now += 1000 * kSecond; // the clock stops with the game
        QCOMPARE(b->Points(), expected);
    }
}

void TstGameLog::time_data()
{
    QTest::addColumn<double>("elapsed"); // days
    QTest::addColumn<int>("expected");
    // Turns hours, minutes and seconds into days. One hour, two minutes and five seconds must come
    // back as 3600 + 120 + 5 = 3725 seconds.
    auto hms = [](int h, int m, int s) { return h / 24.0 + m / 1440.0 + s / 86400.0; };
    QTest::newRow("just started") << 0.0 << 0;
    QTest::newRow("95 s") << hms(0, 0, 95) << 95;
    QTest::newRow("1 h 2 min 5 s") << hms(1, 2, 5) << 3725;
    // Whole days count as well: 86400 + 1 seconds, not just the part of the day.
    QTest::newRow("a day and a second") << 1.0 + hms(0, 0, 1) << 86401;
}

void TstGameLog::time()
{
    QFETCH(double, elapsed);
    QFETCH(int, expected);
    auto b = MakeBoard({"11", "22"});
    QCOMPARE(b->StartTime(), kStart);
    // The clock is changed after the game has started, so StartTime stays at kStart. The sum may
    // land a hair beside a whole second because fractions of a day aren't exact in a double, yet
    // Time must give the exact second.
    b->Clock = [elapsed] { return kStart + elapsed; };
    QCOMPARE(b->Time(), expected);
}

// While tiles are being dealt the start time is still 0. Time must treat that as not started and
// answer 0, rather than count the days from 0 to the clock. Only when the deal is done does
// StartTime take the clock's value.
void TstGameLog::scoreDuringDeal()
{
    auto b = EmptyBoard(6, 5);
    b->SetNrOfColors(3);
    b->SeedSource = [] { return 2024u; };
    b->Clock = [] { return kStart + 0.25; };
    QCOMPARE(b->Time(), 0);
    std::vector<int> points, times;
    std::vector<double> starts;
    b->OnAnimationStarted = [&](TObject *) {
        points.push_back(b->Points());
        times.push_back(b->Time());
        starts.push_back(b->StartTime());
    };
    b->NewGame();
    // Without this, a deal that started no animation would pass, since empty lists compare equal
    // below.
    QVERIFY(!points.empty());
    QCOMPARE(points, std::vector<int>(points.size(), 10));
    QCOMPARE(times, std::vector<int>(times.size(), 0));
    QCOMPARE(starts, std::vector<double>(starts.size(), 0.0));
    QCOMPARE(b->StartTime(), kStart + 0.25);
}

void TstGameLog::pausedTime_data()
{
    // Steps at seconds after the start: "pause", "resume", "clear" (the last pair is clicked
    // away, which ends the game) or "=N" (Time is N seconds then). "pause!" expects a refusal.
    QTest::addColumn<QStringList>("steps");
    // 10 seconds before the pause and 141 - 116 = 25 after it make 35.
    QTest::newRow("35 s played, 106 s paused") << QStringList{"10 pause", "116 resume", "141 =35"};
    QTest::newRow("still paused") << QStringList{"20 pause", "25 =20", "100 =20"};
    QTest::newRow("two pauses") << QStringList{"10 pause", "20 resume", "30 pause", "50 resume", "60 =30"};
    // The refused pause at 20 must not move the start of the first one: 40 seconds less the 20
    // from 10 to 30 leave 20. Counting from the second pause would give 30.
    QTest::newRow("a second pause is no new pause") << QStringList{"10 pause", "20 pause!", "30 resume", "40 =20"};
    QTest::newRow("resume without pause") << QStringList{"10 resume", "40 =40"};
    // The game ends during the pause, so Time stays at the 10 seconds played, and a later resume
    // must not set it running again.
    QTest::newRow("game ends while paused") << QStringList{"10 pause", "40 clear", "50 =10", "60 resume", "90 =10"};
    QTest::newRow("no pause after the end") << QStringList{"30 clear", "40 pause!", "50 =30"};
    QTest::newRow("an hour's pause") << QStringList{"5 pause", "3605 resume", "3610 =10"};
}

void TstGameLog::pausedTime()
{
    QFETCH(QStringList, steps);
    auto b = MakeBoard({"11"});
    double now = kStart;
    b->Clock = [&now] { return now; };
    QCOMPARE(b->StartTime(), kStart);
    for (const QString &step : steps) {
        const QStringList parts = step.split(' ');
        // Worked out from kStart for each step, not added to the previous value, so rounding
        // doesn't build up.
        now = kStart + parts[0].toInt() * kSecond;
        const QString what = parts[1];
        if (what == "pause") {
            QVERIFY(b->Pause());
            QVERIFY(b->Paused());
        } else if (what == "pause!") {
            // A refused pause leaves the state as it was: still paused when a pause is running,
            // not paused when the game has ended.
            const bool was = b->Paused();
            QVERIFY(!b->Pause());
            QCOMPARE(b->Paused(), was);
        } else if (what == "resume") {
            b->Resume();
            QVERIFY(!b->Paused());
        } else if (what == "clear") {
            // The board holds nothing but this pair, so the click clears it. It works during a
            // pause too.
            Click(*b, 0, 0);
            QVERIFY(b->IsGameOver());
        } else {
            QCOMPARE(b->Time(), what.mid(1).toInt());
        }
    }
}

// ---- Snapshot -----------------------------------------------------------------------------

void TstGameLog::snapshotRoundTrip_data()
{
    QTest::addColumn<QStringList>("board"); // empty: a dealt board
    QTest::addColumn<QList<QPoint>>("clicks");
    QTest::addColumn<int>("undos");
    QTest::newRow("fall and closed column") << QStringList{"2.3", "113", "114"} << QList<QPoint>{{0, 1}} << 0;
    QTest::newRow("bomb chain with a bonus") << QStringList{"1....", "2$...", "B>123"} << QList<QPoint>{{0, 2}} << 0;
    QTest::newRow("split, then a pair") << QStringList{".1..", ".2..", ".3..", "0S00"}
                                        << QList<QPoint>{{1, 3}, {3, 3}} << 0;
    // Undo puts the returned tiles last among the children, so this row also shows that the file
    // keeps the child order and not the deal order.
    QTest::newRow("two moves, one taken back") << QStringList{"1122", "3344"} << QList<QPoint>{{0, 0}, {0, 1}} << 1;
    QTest::newRow("dealt board") << QStringList{} << QList<QPoint>{} << 1;
}

void TstGameLog::snapshotRoundTrip()
{
    QFETCH(QStringList, board);
    QFETCH(QList<QPoint>, clicks);
    QFETCH(int, undos);
    // Declared before the boards so that it outlives the one that is given a pointer to it. Each
    // picture has its own colour and one transparent pixel at a different place, so a swapped or
    // mirrored picture would be noticed.
    TImageList balls(10, 10);
    for (int i = 0; i < 10; ++i) {
        QImage img(10, 10, QImage::Format_RGB32);
        img.fill(qRgb(25 * i, 200 - 15 * i, 90));
        img.setPixel(i, 9 - i, TransparentRgb);
        balls.Add(img);
    }
    std::unique_ptr<TSpielfeld> a;
    if (board.isEmpty()) {
        a = EmptyBoard(6, 5);
        a->SetNrOfColors(3);
        a->SetBallsList(&balls);
        a->SeedSource = [] { return 321u; };
        TActionTiles actions;
        actions.ActionTilesEnabled = true;
        actions.ActionTypes = 0x7F;
        actions.ActionTileChance = 4;
        a->SetActionTiles(actions);
        a->NewGame();
        // Three moves, each on the first tile in child order that has a move.
        for (int m = 0; m < 3; ++m) {
            TStein *t = a->FirstChild();
            // A tile with no equal neighbour has no move. Passing over those makes sure that each
            // click takes something.
            while (t && t->UniNeighbours() == 0)
                t = TSpielfeld::NextChild(t);
            QVERIFY(t);
            Click(*a, t->Left() / 10, t->Top() / 10);
        }
    } else {
        a = MakeBoard(board);
        Play(*a, clicks);
    }
    for (int i = 0; i < undos; ++i)
        a->Undo();
    QVERIFY(a->CountMoves() > 0);

    const QString first = FDir.filePath("first.log"), second = FDir.filePath("second.log");
    QVERIFY(a->CurrentLog()->Save(first));
    // The reading board gets its size but no picture list, so the pictures compared below can only
    // have come from the file.
    auto b = EmptyBoard(a->Rows(), a->Columns());
    QVERIFY(b->CurrentLog()->Read(first));

    QCOMPARE(b->StonesLeft(), a->StonesLeft());
    const TStoneList ta = a->Children(), tb = b->Children();
    QCOMPARE(tb.size(), ta.size());
    for (size_t i = 0; i < ta.size(); ++i) {
        QCOMPARE(tb[i]->Nummer(), ta[i]->Nummer());
        QCOMPARE(tb[i]->MyType(), ta[i]->MyType());
        QCOMPARE(tb[i]->IsAction(), ta[i]->IsAction());
        QCOMPARE(tb[i]->ActionInfo().ActionType, ta[i]->ActionInfo().ActionType);
        QCOMPARE(tb[i]->BoundsRect(), ta[i]->BoundsRect());
        QVERIFY(tb[i]->Visible());
        QCOMPARE(tb[i]->Picture(), ta[i]->Picture());
    }
    QCOMPARE(DescribeLog(*b), DescribeLog(*a));
    QCOMPARE(b->Bonus(), a->Bonus());

    // Saving again and comparing the bytes covers what the checks above don't look at, such as the
    // tiles' buffers.
    QVERIFY(b->CurrentLog()->Save(second));
    QCOMPARE(FileBytes(second), FileBytes(first));
}

void TstGameLog::readMissingFile()
{
    auto b = ReadTarget();
    const TBoardState before(*b);
    QVERIFY(!b->CurrentLog()->Read(FDir.filePath("no such file.log")));
    QVERIFY(TBoardState(*b) == before);
}

// The offsets rely on initTestCase having run, which Qt Test does before asking for these rows. A
// flip inverts the lowest byte of a number, as they are stored little-endian: a count of 4 becomes
// 251.
void TstGameLog::readDamaged_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<bool>("flip"); // flip the byte, or write value as a 32-bit number
    QTest::addColumn<int>("value");
    const int tile2 = 4 + FRecord;
    // The first removed tile's record, past the entry count and the entry's removed count.
    const int removed0 = FEntries + 8;
    auto flip = [](const char *name, int offset) { QTest::newRow(name) << offset << true << 0; };
    auto set = [](const char *name, int offset, int value) { QTest::newRow(name) << offset << false << value; };
    set("no tiles", 0, 0);
    set("negative tile count", 0, -1);
    set("huge tile count", 0, 0x7FFFFFFF);
    set("one tile too many", 0, 5);
    set("one tile too few", 0, 3);
    flip("tile count flipped", 0);
    flip("Nummer flipped", 4 + 4);
    set("Nummer 0", 4 + 4, 0);
    set("Nummer beyond the board", 4 + 4, 10);
    set("Nummer twice", tile2 + 4, 1);
    flip("picture header flipped", 4 + 12);
    flip("picture depth flipped", 4 + 12 + 28);
    flip("buffer header flipped", 4 + 12 + FBmp);
    flip("action flag flipped", 4 + FRecord - 8);
    flip("action type flipped", 4 + FRecord - 7);
    set("huge entry count", FEntries, 0x7FFFFFFF);
    set("negative entry count", FEntries, -1);
    flip("entry count flipped", FEntries);
    set("huge removed count", FEntries + 4, 0x7FFFFFFF);
    flip("removed count flipped", FEntries + 4);
    // The next few rows break the rule that a tile is either on the board or removed: Nummer 1 is
    // still on the board, and Nummer 4 went with the move and so can't have fallen in it.
    flip("removed Nummer flipped", removed0 + 4);
    set("removed tile still on the board", removed0 + 4, 1);
    set("huge fall count", FFalls, 0x7FFFFFFF);
    flip("fall Nummer flipped", FFalls + 4);
    set("fall of a removed tile", FFalls + 4, 4);
    // The tile fell two rows to the bottom of three. A distance of 3, as in the row after this
    // one, would take it back to row -1.
    flip("fall distance flipped", FFalls + 8);
    set("fall off the board", FFalls + 8, 3);
    flip("fall direction flipped", FFalls + 12);
    set("huge shift count", FShifts, 0x7FFFFFFF);
    flip("shift Nummer flipped", FShifts + 4);
    flip("shift distance flipped", FShifts + 8);
    flip("shift direction flipped", FShifts + 12);
}

// Read must refuse the file and leave the board exactly as it was, down to the same tile and log
// objects. So it has to check the whole file before changing anything.
void TstGameLog::readDamaged()
{
    QFETCH(int, offset);
    QFETCH(bool, flip);
    QFETCH(int, value);
    // Writing to this copy detaches it, so FSnapshot stays whole for the next row.
    QByteArray bytes = FSnapshot;
    if (flip)
        bytes[offset] = char(bytes[offset] ^ 0xFF);
    else
        qToLittleEndian<qint32>(value, bytes.data() + offset);
    const QString path = FDir.filePath("damaged.log");
    QVERIFY(WriteFile(path, bytes));
    auto b = ReadTarget();
    const TBoardState before(*b);
    QVERIFY(!b->CurrentLog()->Read(path));
    QVERIFY(TBoardState(*b) == before);
}

void TstGameLog::readCutShort_data()
{
    QTest::addColumn<int>("length");
    // Every byte of the first fields and the last ones, every few bytes between, and each
    // boundary between records.
    std::set<int> cuts;
    const int size = int(FSnapshot.size());
    for (int i = 0; i < 14; ++i)
        cuts.insert(i);
    for (int i = 14; i < size - 10; i += 29)
        cuts.insert(i);
    // Stops short of the full size, since the whole file is valid and would be accepted.
    for (int i = size - 10; i < size; ++i)
        cuts.insert(i);
    // At these lengths the last field or record is complete and the next one is missing entirely,
    // so a reader that checks only for half-read records would not notice the end.
    for (int at : {4 + FRecord, FEntries, FEntries + 4, FFalls, FFalls + 4, FShifts, FShifts + 4})
        cuts.insert(at);
    for (int length : cuts)
        QTest::addRow("%d of %d bytes", length, int(FSnapshot.size())) << length;
}

// Each length, down to an empty file, must be refused without touching the board, even when the
// missing part is just the last byte of the last shift.
void TstGameLog::readCutShort()
{
    QFETCH(int, length);
    const QString path = FDir.filePath("cut.log");
    QVERIFY(WriteFile(path, FSnapshot.left(length)));
    auto b = ReadTarget();
    const TBoardState before(*b);
    QVERIFY(!b->CurrentLog()->Read(path));
    QVERIFY(TBoardState(*b) == before);
}

QTEST_MAIN(TstGameLog)
#include "tst_gamelog.moc"
