// Playing a move: the order of its events, requests made while it runs, and the animation
// frames that carry it.

#include "BoardFixture.h"
#include "media/ImageList.h"

#include <QtTest>

#include <vector>

using namespace plk;
using namespace plktest;

namespace {

// Integer division gives the middle of the cell in board pixels: column 2, row 0 with 10 px tiles
// is (25, 5). The point lies inside the tile whatever its size, so the board's hit test cannot be
// thrown off by a border.
QPoint Centre(const TSpielfeld &b, int col, int row)
{
    return QPoint(col * b.Steinbreite() + b.Steinbreite() / 2, row * b.Steinhoehe() + b.Steinhoehe() / 2);
}

// Goes through the board, which has to find the tile from the point. Tests that already hold a
// tile call its own MouseDown instead, which still works while an animation has it between two
// cells. The tests read the board right after this returns, so they rely on the move having run to
// its end inside the call.
void Click(TSpielfeld &b, int col, int row)
{
    b.MouseDown(Qt::LeftButton, Centre(b, col, row));
}

// Tiles are named by number, counted row by row from 1: in {"1122", "3344"} the first 3 is tile 5.
// The expected event lists are built on that.
QString Name(TSpielfeld &b, TObject *sender)
{
    if (sender == &b)
        return QStringLiteral("board");
    if (auto *t = dynamic_cast<TStein *>(sender))
        return QString::number(t->Nummer());
    return QStringLiteral("?");
}

// Writes every board and tile event into one list, in the order they come.
struct TEventLog {
    QStringList Events;
    // The handlers keep this object and the board by address, so the log must stay where it is,
    // uncopied, for as long as moves are played.
    explicit TEventLog(TSpielfeld &b)
    {
        b.OnMoveStart = [this, &b](TObject *s) { Events << "start:" + Name(b, s); };
        b.OnMoveDone = [this, &b](TObject *s) { Events << "done:" + Name(b, s); };
        b.OnWon = [this](TObject *) { Events << "won"; };
        b.OnGameIsOver = [this](TObject *) { Events << "over"; };
        b.OnNoMovePossible = [this, &b](TObject *s) { Events << "nomove:" + Name(b, s); };
        // Tiles take the board's events only when they are made, before these were assigned.
        for (TStein *t = b.FirstChild(); t; t = TSpielfeld::NextChild(t)) {
            t->OnNoMovePossible = b.OnNoMovePossible;
            t->OnMoveDone = b.OnMoveDone;
        }
    }
};

// Checks alignment and size only. A tile in the wrong cell, or two in one cell, would still pass,
// so the tests that care about the layout compare Draw() as well.
bool AllInCells(const TSpielfeld &b)
{
    for (TStein *t = b.FirstChild(); t; t = TSpielfeld::NextChild(t))
        if (t->Left() % b.Steinbreite() != 0 || t->Top() % b.Steinhoehe() != 0 || t->Width() != b.Steinbreite()
            || t->Height() != b.Steinhoehe())
            return false;
    return true;
}

QImage Gradient(int w, int h)
{
    // 37 and 53 are odd, so red differs for each x and green for each y below 256. No two pixels
    // of the small pictures used here are equal, and a copy taken even one pixel off fails the
    // comparison.
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb((x * 37) & 0xFF, (y * 53) & 0xFF, (x * y * 11) & 0xFF));
    return img;
}

// Records where one tile is each time the board asks its view to repaint.
struct TTopRecorder : TBoardView {
    // Must be set before the recorder is given to the board, because BoardInvalidated reads it
    // without a check. Repeated repaints at the same height are stored once.
    TStein *Tile = nullptr;
    std::vector<int> Tops;
    void BoardInvalidated(const QRect &) override
    {
        if (Tops.empty() || Tops.back() != Tile->Top())
            Tops.push_back(Tile->Top());
    }
};

} // namespace

// Qt Test runs each slot ending in _data first and then calls its partner once per row; QFETCH
// finds a column by its name and type, so both must match addColumn.
class TstMoves : public QObject {
    Q_OBJECT
private slots:
    void eventOrder_data();
    void eventOrder();
    void endEventsComeBeforeTheMoveCounts_data();
    void endEventsComeBeforeTheMoveCounts();
    void queuedClickOnRemovedTileEndsTheChain();
    void requestsDuringUndo_data();
    void requestsDuringUndo();

    void shakeReturnsTilesAndBringsThemToFront_data();
    void shakeReturnsTilesAndBringsThemToFront();
    void splitMoveBringsShakenTilesToFront();
    void moveWithoutFallsOrShiftsCompletes();
    void movesEndExactlyInCells_data();
    void movesEndExactlyInCells();
    void moveStepsFollowTheStepRule();
    void shrinkGrowsBackToThePicture_data();
    void shrinkGrowsBackToThePicture();
    void shrinkLeavesTransparentGround();
    void animFrameEndsWithGround_data();
    void animFrameEndsWithGround();
    void removalAnimationEndsWithGround_data();
    void removalAnimationEndsWithGround();
};

// ---- Events -------------------------------------------------------------------------------

// The requests are made either from the move's start event, through the board, or from a timer
// that fires inside the move's animations, on the tiles themselves.
void TstMoves::eventOrder_data()
{
    QTest::addColumn<QStringList>("board");
    QTest::addColumn<QList<QPoint>>("before"); // moves played before the one watched
    QTest::addColumn<QPoint>("click");
    QTest::addColumn<QList<QPoint>>("queued"); // clicked while the watched move runs
    QTest::addColumn<bool>("queueUndo");
    QTest::addColumn<bool>("fromTimer");
    QTest::addColumn<QStringList>("events");
    using P = QList<QPoint>;
    // Each call adds two test rows with the same expected events, one per way of making the
    // requests, so both ways have to lead to the same order.
    auto rows = [](const char *name, const QStringList &board, const P &before, QPoint click, const P &queued,
                   bool undo, const QStringList &events) {
        for (bool timer : {false, true})
            QTest::addRow("%s%s", name, timer ? ", from a timer" : "")
                << board << before << click << queued << undo << timer << events;
    };
    rows("plain move", {"11", "22"}, {}, {0, 0}, {}, false, {"start:board", "done:1"});
    rows("winning move", {"11"}, {}, {1, 0}, {}, false, {"start:board", "won", "done:2"});
    // Removing the two 1s leaves tile 1 alone, which ends the game. The queued click on it is
    // still answered, with "nomove:1", and that comes between the end event and the "done" of the
    // move.
    rows("end, then a queued request, then done", {"011"}, {}, {1, 0}, {{0, 0}}, false,
         {"start:board", "over", "nomove:1", "done:2"});
    // The queued move runs inside the end of the first one, so the events nest like calls: the 2s
    // start second, clear the board and are done first.
    rows("queued move is done before the move it was queued in", {"1122"}, {}, {0, 0}, {{2, 0}}, false,
         {"start:board", "start:board", "won", "done:3", "done:1"});
    rows("two queued moves nest", {"112233"}, {}, {0, 0}, {{2, 0}, {4, 0}}, false,
         {"start:board", "start:board", "start:board", "won", "done:5", "done:3", "done:1"});
    // The move played beforehand removes the 3s and stays in the log, so the queued undo must take
    // back just the watched move. An undo reports its end with the board as sender, hence
    // "done:board" ahead of the "done:3" of the move itself.
    rows("queued undo takes the move back before it is done", {"1122", "3344"}, {{0, 1}}, {2, 0}, {}, true,
         {"start:board", "done:board", "done:3"});
}

void TstMoves::eventOrder()
{
    QFETCH(QStringList, board);
    QFETCH(QList<QPoint>, before);
    QFETCH(QPoint, click);
    QFETCH(QList<QPoint>, queued);
    QFETCH(bool, queueUndo);
    QFETCH(bool, fromTimer);
    QFETCH(QStringList, events);
    auto b = MakeBoard(board);
    for (const QPoint &p : before)
        Click(*b, p.x(), p.y());
    const QStringList beforeWatched = Draw(*b);
    const int movesBefore = b->CountMoves();
    // The tiles are looked up before the watched move starts. By the time the timer fires they may
    // be on their way elsewhere, and a lookup by cell could find another tile or none.
    std::vector<TStein *> queuedTiles;
    for (const QPoint &p : queued)
        queuedTiles.push_back(At(*b, p.x(), p.y()));

    // Attached after the earlier moves, so their events do not get into the list.
    TEventLog log(*b);
    // Queued moves raise OnMoveStart too; first limits the request to the watched move. The other
    // two flags prove that the request was made at all, and made while the move was running.
    // Without them a timer that fired too late could go unnoticed.
    bool first = true, requested = false, requestedWhileMoving = false;
    auto request = [&] {
        requested = true;
        requestedWhileMoving = b->MoveInProgress();
        if (fromTimer) {
            for (TStein *t : queuedTiles)
                t->MouseDown(Qt::LeftButton);
        } else {
            for (const QPoint &p : queued)
                Click(*b, p.x(), p.y());
        }
        if (queueUndo)
            b->Undo();
    };
    // A copy of the log's handler, since the next assignment replaces it. The new handler calls
    // the copy first, so "start" is recorded before any request is made.
    const auto start = b->OnMoveStart;
    b->OnMoveStart = [&](TObject *s) {
        start(s);
        if (first && !fromTimer)
            request();
        first = false;
    };
    // Nothing here runs an event loop before the click, so the timer can fire only when the move's
    // animations process events. With the board as context object, the timer does not fire once
    // the board is gone.
    if (fromTimer)
        QTimer::singleShot(0, b.get(), request);
    Click(*b, click.x(), click.y());
    QVERIFY(requested);
    QVERIFY(requestedWhileMoving);
    QCOMPARE(log.Events, events);
    QVERIFY(b->Pending().empty());
    QVERIFY(!b->MoveInProgress());
    if (queueUndo) {
        QCOMPARE(b->CountMoves(), movesBefore);
        QCOMPARE(Draw(*b), beforeWatched);
    }
}

void TstMoves::endEventsComeBeforeTheMoveCounts_data()
{
    QTest::addColumn<QStringList>("board");
    QTest::addColumn<bool>("won");
    // After the pair is gone, three 1s remain in the bottom row. Here they are the last tiles, so
    // the game is won; in the next row a single 0 is left over, so it is lost.
    QTest::newRow("won") << QStringList{"22.", "111"} << true;
    QTest::newRow("over") << QStringList{"22..", "1110"} << false;
}

void TstMoves::endEventsComeBeforeTheMoveCounts()
{
    QFETCH(QStringList, board);
    QFETCH(bool, won);
    auto b = MakeBoard(board);
    Click(*b, 0, 0); // the pair: best move 2
    QCOMPARE(b->BestMove(), 2);
    int events = 0, bestAtEnd = -1;
    bool movingAtEnd = false;
    // Stores what the board shows at the moment of the event. The best move must still be 2 there,
    // although three tiles have just been removed; it becomes 3 only after the event, before the
    // click returns.
    auto atEnd = [&](TObject *) {
        ++events;
        bestAtEnd = b->BestMove();
        movingAtEnd = b->MoveInProgress();
    };
    if (won)
        b->OnWon = atEnd;
    else
        b->OnGameIsOver = atEnd;
    Click(*b, 0, 1); // three in a row
    QCOMPARE(events, 1);
    QVERIFY(movingAtEnd);
    QCOMPARE(bestAtEnd, 2);
    QCOMPARE(b->BestMove(), 3);
    QVERIFY(!b->MoveInProgress());
}

void TstMoves::queuedClickOnRemovedTileEndsTheChain()
{
    auto b = MakeBoard({"1122", "3344"});
    TEventLog log(*b);
    // Taken before the move so that the request left in Pending() can be compared with the tile
    // itself.
    TStein *kept = At(*b, 2, 0);
    bool first = true;
    const auto start = b->OnMoveStart;
    b->OnMoveStart = [&](TObject *s) {
        start(s);
        if (!first)
            return;
        first = false;
        // The order of these two clicks is the point of the test: the request for a removed tile
        // comes up first and stops the queue, so the one behind it stays pending instead of being
        // played.
        Click(*b, 1, 0); // part of the group being removed
        Click(*b, 2, 0);
    };
    Click(*b, 0, 0);
    QCOMPARE(log.Events, QStringList({"start:board", "done:1"}));
    QCOMPARE(b->Pending().size(), size_t(1));
    QCOMPARE(b->Pending().front().Stein, kept);
    QCOMPARE(Draw(*b), QStringList({"..22", "3344"}));

    // The request left over runs at the end of the next move.
    log.Events.clear();
    // Removes the 3s, tile 5 being the one clicked. The waiting request for tile 3 then runs
    // nested in that move, which makes three logged moves, and the 4s end up at the left.
    Click(*b, 0, 1);
    QCOMPARE(log.Events, QStringList({"start:board", "start:board", "done:3", "done:5"}));
    QVERIFY(b->Pending().empty());
    QCOMPARE(b->CountMoves(), 3);
    QCOMPARE(Draw(*b), QStringList({"....", "44.."}));
}

void TstMoves::requestsDuringUndo_data()
{
    QTest::addColumn<int>("moves");
    QTest::addColumn<bool>("queueUndo");
    QTest::addColumn<int>("movesAfter");
    QTest::addColumn<int>("starts");
    QTest::addColumn<QStringList>("after");
    const QStringList start{"1122", "3344"};
    // Undoing the single move empties the log, and with an empty log neither the queued undo nor
    // the queued click is carried out.
    QTest::newRow("undo of the last move drops every request") << 1 << true << 0 << 0 << start;
    QTest::newRow("queued undo runs, then the empty log drops the click") << 2 << true << 0 << 0 << start;
    // Two moves minus the undone one plus the queued one gives 2 again. The undo brings the 3s
    // back; the click then removes the 4s, and the 2s fall into their place.
    QTest::newRow("click queued while moves remain is played") << 2 << false << 2 << 1
                                                               << QStringList{"....", "3322"};
}

void TstMoves::requestsDuringUndo()
{
    QFETCH(int, moves);
    QFETCH(bool, queueUndo);
    QFETCH(int, movesAfter);
    QFETCH(int, starts);
    QFETCH(QStringList, after);
    auto b = MakeBoard({"1122", "3344"});
    // Held as a pointer because the second move shifts this tile to another column before it is
    // clicked.
    TStein *fours = At(*b, 3, 1);
    Click(*b, 0, 0);
    if (moves == 2)
        Click(*b, 0, 1);
    QCOMPARE(b->CountMoves(), moves);

    int started = 0;
    // Counts from here on, so the moves played above are left out and any start must come from the
    // queued click.
    b->OnMoveStart = [&](TObject *) { ++started; };
    bool ranDuringUndo = false;
    QTimer::singleShot(0, b.get(), [&] {
        ranDuringUndo = b->MoveInProgress();
        // Requested ahead of the click, so it is also handled ahead of it. In the two-move case
        // that is what empties the log before the click has its turn.
        if (queueUndo)
            b->Undo();
        fours->MouseDown(Qt::LeftButton);
    });
    b->Undo();
    QVERIFY(ranDuringUndo);
    QCOMPARE(b->CountMoves(), movesAfter);
    QCOMPARE(started, starts);
    QVERIFY(b->Pending().empty());
    QCOMPARE(Draw(*b), after);
}

// ---- Animation frames ---------------------------------------------------------------------

void TstMoves::shakeReturnsTilesAndBringsThemToFront_data()
{
    QTest::addColumn<int>("parameter");
    QTest::newRow("vertical") << 3;
    QTest::newRow("horizontal") << 4;
}

void TstMoves::shakeReturnsTilesAndBringsThemToFront()
{
    QFETCH(int, parameter);
    auto b = MakeBoard({"012", "340", "123"});
    const TStoneList before = b->Children();
    std::vector<QRect> places;
    for (TStein *t : before)
        places.push_back(t->BoundsRect());
    // Deliberately not in child order: the shaken tiles must come to the front in the order of
    // this list. The expected children are the old positions 1, 2, 3, 5, 6, 8, then 4, 0, 7.
    TStoneList shaken{before[4], before[0], before[7]};

    b->Animate(akShake, parameter, &shaken);

    for (size_t i = 0; i < before.size(); ++i)
        QCOMPARE(before[i]->BoundsRect(), places[i]);
    TStoneList expected;
    for (TStein *t : before)
        if (std::find(shaken.begin(), shaken.end(), t) == shaken.end())
            expected.push_back(t);
    expected.insert(expected.end(), shaken.begin(), shaken.end());
    QCOMPARE(b->Children(), expected);
}

void TstMoves::splitMoveBringsShakenTilesToFront()
{
    auto b = MakeBoard({".1..", ".2..", ".3..", "0S00"});
    // Fetched before the click, as the move may take them out of these cells. Afterwards they must
    // be the last three children, in order from top to bottom.
    TStein *one = At(*b, 1, 0), *two = At(*b, 1, 1), *three = At(*b, 1, 2);
    Click(*b, 1, 3);
    const TStoneList children = b->Children();
    QCOMPARE(TStoneList(children.end() - 3, children.end()), TStoneList({one, two, three}));
    QVERIFY(AllInCells(*b));
}

void TstMoves::moveWithoutFallsOrShiftsCompletes()
{
    // The 1s lie in the top row, so nothing can fall, and the 0 and 2 below keep both columns
    // occupied, so nothing can shift. The move has to finish with both lists empty.
    auto b = MakeBoard({"11", "02"});
    int done = 0;
    b->OnMoveDone = [&](TObject *) { ++done; };
    // The tile that was clicked reports the end of a move, so the tiles need the handler as well
    // as the board. Both share one counter, and an end reported twice would show as 2.
    for (TStein *t = b->FirstChild(); t; t = TSpielfeld::NextChild(t))
        t->OnMoveDone = b->OnMoveDone;
    Click(*b, 0, 0);
    QCOMPARE(b->CountMoves(), 1);
    QVERIFY(b->CurrentLog()->Items(0)->Falls.empty());
    QVERIFY(b->CurrentLog()->Items(0)->Shifts.empty());
    QCOMPARE(done, 1);
    QVERIFY(!b->MoveInProgress());
    QCOMPARE(Draw(*b), QStringList({"..", "02"}));
}

// Distances that the frame count does not divide must still add up exactly.
void TstMoves::movesEndExactlyInCells_data()
{
    QTest::addColumn<int>("frames");
    QTest::addColumn<int>("tile");
    // With 7 px tiles and 4 frames the fall below is 14 px, in steps of 3, 3, 3 and 5, and the
    // shift 7 px, in steps of 1, 1, 1 and 4. Zero frames must lead to the same cells.
    for (int tile : {10, 7})
        for (int frames : {0, 1, 2, 3, 4, 7})
            QTest::addRow("%d px, %d frames", tile, frames) << frames << tile;
}

void TstMoves::movesEndExactlyInCells()
{
    QFETCH(int, frames);
    QFETCH(int, tile);
    // Clicking the block of four 1s makes the 2 fall two cells and the right column shift one to
    // the left, so a single move, and then its undo, covers both directions of travel.
    auto b = MakeBoard({"2.3", "113", "114"}, 5, tile);
    b->SetFramePerAnimation(frames);
    Click(*b, 0, 1);
    QCOMPARE(Draw(*b), QStringList({".3.", ".3.", "24."}));
    QVERIFY(AllInCells(*b));
    b->Undo();
    QCOMPARE(Draw(*b), QStringList({"2.3", "113", "114"}));
    QVERIFY(AllInCells(*b));
}

// The view is asked to repaint as the steps go; wherever it looks, the tile must be at a point
// of its step series: D/F per step, the last step taking what is left.
void TstMoves::moveStepsFollowTheStepRule()
{
    // The four 1s vanish from under the 2, which falls four cells of 10 px.
    auto b = MakeBoard({"2", "1", "1", "1", "1"}, 5, 10);
    b->SetFramePerAnimation(3);
    TTopRecorder view;
    view.Tile = b->FirstChild();
    b->SetView(&view);
    Click(*b, 0, 4);
    // The view is destroyed before the board, so the board must let go of it first.
    b->SetView(nullptr);
    QCOMPARE(view.Tile->Top(), 40);
    // 40 px in 3 steps: 13, 13, 14.
    const std::vector<int> series{0, 13, 26, 40};
    // Without this the loop would pass on an empty list.
    QVERIFY(!view.Tops.empty());
    for (int top : view.Tops)
        QVERIFY2(std::find(series.begin(), series.end(), top) != series.end(), qPrintable(QString::number(top)));
}

void TstMoves::shrinkGrowsBackToThePicture_data()
{
    QTest::addColumn<int>("frames");
    QTest::addColumn<bool>("keyPixels");
    QTest::newRow("4 frames") << 4 << false;
    QTest::newRow("2 frames") << 2 << false;
    QTest::newRow("1 frame") << 1 << false;
    QTest::newRow("picture with transparent pixels") << 4 << true;
}

void TstMoves::shrinkGrowsBackToThePicture()
{
    QFETCH(int, frames);
    QFETCH(bool, keyPixels);
    QImage picture = Gradient(12, 12);
    if (keyPixels)
        for (int i = 0; i < 12; ++i)
            picture.setPixel(i, i, TransparentRgb);
    // One identical picture for each of the five colours, so every tile can be compared with the
    // same image. The list is declared before the board and so outlives it.
    TImageList balls(12, 12);
    for (int i = 0; i < 5; ++i)
        balls.Add(picture);
    auto b = MakeBoard({}, 5, 12);
    b->SetRows(2);
    b->SetColumns(3);
    b->SetBallsList(&balls);
    b->PlaceStone(2, 0, 2);
    b->PlaceStone(0, 1, 1);
    b->PlaceStone(1, 1, 1);
    b->PlaceStone(2, 1, 2);
    b->EndLayout();
    b->SetFramePerAnimation(frames);

    TStein *t = b->FirstChild();
    // The growing direction at its last step, where step equals the frame count, must give back
    // the full picture with no scaling left in it. Transparent pixels must come back too, as their
    // key colour.
    t->ShrinkStep(false, frames);
    QCOMPARE(t->Buffer().convertToFormat(QImage::Format_RGB32), picture);

    // The same through a real removal and its undo.
    Click(*b, 0, 1);
    b->Undo();
    for (TStein *s = b->FirstChild(); s; s = TSpielfeld::NextChild(s))
        QCOMPARE(s->Buffer().convertToFormat(QImage::Format_RGB32), picture);
}

void TstMoves::shrinkLeavesTransparentGround()
{
    auto b = MakeBoard({"1"}, 5, 12);
    TStein *t = b->FirstChild();
    t->ShrinkStep(true, 1); // shrinking: a 2 px ring of ground all round
    const QImage buffer = t->Buffer();
    // The corners, plus one point in the inner line of the ring on the left (x = 1) and at the
    // bottom (y = 10 of 0 to 11). The alpha bits are set before comparing, so only the colour
    // counts.
    for (QPoint p : {QPoint(0, 0), QPoint(11, 0), QPoint(0, 11), QPoint(11, 11), QPoint(1, 6), QPoint(6, 10)})
        QCOMPARE(buffer.pixel(p) | 0xFF000000u, TransparentRgb);
}

void TstMoves::animFrameEndsWithGround_data()
{
    QTest::addColumn<int>("drawType");
    QTest::addColumn<quint32>("bgColor");
    QTest::addColumn<bool>("nullFrame");
    QTest::newRow("background shows") << int(dtShowBack) << 0u << false;
    QTest::newRow("background shows, no frame picture") << int(dtShowBack) << 0u << true;
    // The colour has blue in its high byte and red in its low one: 0x00332211 is red 0x11, green
    // 0x22, blue 0x33. Without a background colour the ground is black.
    QTest::newRow("background colour") << int(dtHideBack) << 0x00332211u << false;
    QTest::newRow("no background colour") << int(dtHideBack) << clNone << false;
}

void TstMoves::animFrameEndsWithGround()
{
    QFETCH(int, drawType);
    QFETCH(quint32, bgColor);
    QFETCH(bool, nullFrame);
    const QImage background = Gradient(30, 30);
    auto b = MakeBoard({"012", "340", "123"});
    b->SetBackground(&background);
    b->SetBgColor(bgColor);
    // Column and row differ, so mixing them up would take the wrong piece of the background; the
    // right one starts at (20, 10).
    TStein *t = At(*b, 2, 1);
    t->SetDrawType(TDrawType(drawType));
    // A frame made of nothing but key colour covers nothing, so the buffer must show the bare
    // ground, exactly as with no frame picture.
    QImage key(10, 10, QImage::Format_RGB32);
    key.fill(TransparentRgb);
    t->DrawAnimFrame(false, nullFrame ? QImage() : key);

    QImage expected;
    if (drawType == dtShowBack) {
        expected = background.copy(20, 10, 10, 10);
    } else {
        expected = QImage(10, 10, QImage::Format_RGB32);
        expected.fill(bgColor == clNone ? qRgb(0, 0, 0) : qRgb(0x11, 0x22, 0x33));
    }
    QCOMPARE(t->Buffer().convertToFormat(QImage::Format_RGB32), expected);
}

// The picture sequence of a removal: the last picture of the removed colour's sequence is all
// key colour, every other one red, so a tile that ends on anything but its ground took a wrong
// picture.
void TstMoves::removalAnimationEndsWithGround_data()
{
    QTest::addColumn<bool>("perColour");
    QTest::newRow("one sequence") << false;
    QTest::newRow("one sequence per colour") << true;
}

void TstMoves::removalAnimationEndsWithGround()
{
    QFETCH(bool, perColour);
    const int frames = 3, colours = 5;
    TImageList anims(10, 10);
    QImage red(10, 10, QImage::Format_RGB32), key(10, 10, QImage::Format_RGB32);
    red.fill(qRgb(255, 0, 0));
    key.fill(TransparentRgb);
    // Pictures are stored colour after colour, three each. With a sequence per colour there are
    // 15, and the key picture is number 2 * 3 + 2 = 8; with one shared sequence it is number 2.
    for (int c = 0; c < (perColour ? colours : 1); ++c)
        for (int k = 0; k < frames; ++k)
            anims.Add(k == frames - 1 && (!perColour || c == 2) ? key : red);
    const QImage background = Gradient(30, 20);
    auto b = MakeBoard({"033", "122"}, colours);
    b->SetBackground(&background);
    TRemovalAnimation a;
    a.AnimateRemoval = true;
    a.AnimationPerColor = perColour;
    a.AnimationFrames = frames;
    a.Animations = &anims;
    b->SetRemovalAnimation(a);

    Click(*b, 1, 1); // the 2s on the bottom row, each over its own part of the background
    // The log entry still gives access to the removed tiles, and so to what their last animation
    // frame left in their buffers.
    const TLogEntry *e = b->CurrentLog()->Items(0);
    QCOMPARE(e->Removed.size(), size_t(2));
    for (const TStein *t : e->Removed)
        QCOMPARE(t->Buffer().convertToFormat(QImage::Format_RGB32), background.copy(t->BoundsRect()));
}

// Creates the application object that the timers and the event processing inside the animations
// depend on.
QTEST_MAIN(TstMoves)
#include "tst_moves.moc"
