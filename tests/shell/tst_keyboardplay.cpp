// Playing from the keyboard and the outline of the group a click would take: the cursor on
// hand-laid boards (its coming and going, its way over the board, its clicks and where a move
// leaves it), the outline against what the click then really removes, and both in the main
// window with its own keys around them.

#include "../engine/BoardFixture.h"
#include "MainFixture.h"

#include "engine/Stein.h"
#include "gametype/HintMarks.h"
#include "shell/GameSession.h"
#include "shell/HintRunner.h"
#include "shell/BoardWidget.h"
#include "shell/Main.h"
#include "system/SettingNames.h"
#include "system/SysInfo.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <map>

using namespace plk;
using plktest::Draw;
using plktest::MakeBoard;

namespace {

constexpr int Tile = 20;

QPoint Centre(QPoint cell)
{
    return QPoint(cell.x() * Tile + Tile / 2, cell.y() * Tile + Tile / 2);
}

// One letter a key: L R U D arrows, H Home, E End, N Return, K the number pad's Enter, S Space,
// A a repeat of a held Return.
void Press(QWidget *target, const QString &keys)
{
    for (const QChar c : keys) {
        switch (c.unicode()) {
        case 'L': QTest::keyClick(target, Qt::Key_Left); break;
        case 'R': QTest::keyClick(target, Qt::Key_Right); break;
        case 'U': QTest::keyClick(target, Qt::Key_Up); break;
        case 'D': QTest::keyClick(target, Qt::Key_Down); break;
        case 'H': QTest::keyClick(target, Qt::Key_Home); break;
        case 'E': QTest::keyClick(target, Qt::Key_End); break;
        case 'N': QTest::keyClick(target, Qt::Key_Return); break;
        case 'K': QTest::keyClick(target, Qt::Key_Enter, Qt::KeypadModifier); break;
        case 'S': QTest::keyClick(target, Qt::Key_Space); break;
        case 'A': {
            QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
            QApplication::sendEvent(target, &repeat);
            break;
        }
        default: QFAIL("unknown key letter");
        }
    }
}

// The pointer far from every window, so that no test starts with it resting on the board.
void PointerAway()
{
    QCursor::setPos(QPoint(3000, 3000));
    QApplication::processEvents();
}

// Walks the cursor to a cell with the arrow keys, typed into keys; false when it cannot get there.
bool WalkTo(QWidget *keys, const TBoardWidget &view, QPoint cell)
{
    if (!view.CursorShown())
        Press(keys, QStringLiteral("D"));
    for (int i = 0; i < 100 && view.CursorCell() != cell; ++i) {
        const QPoint at = view.CursorCell();
        Press(keys, at.x() < cell.x()   ? QStringLiteral("R")
                    : at.x() > cell.x() ? QStringLiteral("L")
                    : at.y() < cell.y() ? QStringLiteral("D")
                                        : QStringLiteral("U"));
    }
    return view.CursorCell() == cell;
}

// A hand-laid board shown in a widget of its own.
struct TScene {
    std::unique_ptr<TSpielfeld> board;
    TBoardWidget view;

    explicit TScene(const QStringList &rows) : board(MakeBoard(rows, 5, Tile))
    {
        view.SetBoard(board.get());
        view.show();
    }
    bool CursorTo(QPoint cell) { return WalkTo(&view, view, cell); }
};

std::vector<QRect> Sorted(std::vector<QRect> rects)
{
    std::sort(rects.begin(), rects.end(), [](const QRect &a, const QRect &b) {
        return std::make_pair(a.y(), a.x()) < std::make_pair(b.y(), b.x());
    });
    return rects;
}

// Where every tile on the board is.
std::map<const TStein *, QRect> Places(TSpielfeld &board)
{
    std::map<const TStein *, QRect> places;
    for (TStein *t = board.FirstChild(); t; t = TSpielfeld::NextChild(t))
        places[t] = t->BoundsRect();
    return places;
}

} // namespace

class TestKeyboardPlay : public plk::test::TWindowTest {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(plk::test::UsePrivateHome(FHome));
    }

    void init()
    {
        PointerAway();
        FSave = plk::test::SeededSaveFolder();
        QVERIFY(FSave->isValid());
    }

    // ---- The cursor ---------------------------------------------------------------------

    void cursorComesWithAKeyAndGoesWithTheMouse()
    {
        TScene s({"11..", "1222", "3332"});
        QVERIFY(QTest::qWaitForWindowExposed(&s.view));
        QVERIFY(!s.view.CursorShown());
        // The first key only shows it, at the bottom left.
        Press(&s.view, QStringLiteral("R"));
        QVERIFY(s.view.CursorShown());
        QCOMPARE(s.view.CursorCell(), QPoint(0, 2));

        // Where the mouse rests on a tile, the keyboard takes over there.
        QTest::mouseMove(&s.view, Centre({2, 1}));
        QVERIFY(!s.view.CursorShown());
        Press(&s.view, QStringLiteral("L"));
        QVERIFY(s.view.CursorShown());
        QCOMPARE(s.view.CursorCell(), QPoint(2, 1));
        // The pointer reported again where it rests is no movement.
        QMouseEvent still(QEvent::MouseMove, QPointF(Centre({2, 1})), s.view.mapToGlobal(QPointF(Centre({2, 1}))),
                          Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&s.view, &still);
        QVERIFY(s.view.CursorShown());
        // One pixel is.
        QTest::mouseMove(&s.view, Centre({2, 1}) + QPoint(1, 0));
        QVERIFY(!s.view.CursorShown());

        // Enter or Space on a hidden cursor shows it and plays nothing.
        for (const QString &key : {QStringLiteral("N"), QStringLiteral("S")}) {
            QTest::mouseMove(&s.view, Centre({0, 0}) + QPoint(key == QLatin1String("N") ? 1 : 2, 0));
            QVERIFY(!s.view.CursorShown());
            Press(&s.view, key);
            QVERIFY(s.view.CursorShown());
            QCOMPARE(s.view.CursorCell(), QPoint(0, 0));
            QCOMPARE(s.board->CountMoves(), 0);
        }
        // Other keys and keys with modifiers are not the board's.
        QKeyEvent ctrlRight(QEvent::KeyPress, Qt::Key_Right, Qt::ControlModifier);
        QApplication::sendEvent(&s.view, &ctrlRight);
        QVERIFY(!ctrlRight.isAccepted());
        QKeyEvent letter(QEvent::KeyPress, Qt::Key_N, Qt::NoModifier, QStringLiteral("n"));
        QApplication::sendEvent(&s.view, &letter);
        QVERIFY(!letter.isAccepted());
        QCOMPARE(s.view.CursorCell(), QPoint(0, 0));
    }

    void cursorMoves_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QPoint>("cell");
        // Columns of 3, 2, 0, 2 and 1 tiles.
        QTest::newRow("the first key only shows it") << "R" << QPoint(0, 3);
        QTest::newRow("right over the empty column, then the edge") << "RRRRRR" << QPoint(4, 3);
        QTest::newRow("left edge") << "LLL" << QPoint(0, 3);
        QTest::newRow("up to the column's top tile, no further") << "UUUUU" << QPoint(0, 1);
        QTest::newRow("down to the bottom, no further") << "UUUDDDD" << QPoint(0, 3);
        QTest::newRow("sideways onto a shorter column's nearest tile") << "UUUR" << QPoint(1, 2);
        QTest::newRow("sideways keeps the row where it can") << "UURRL" << QPoint(1, 2);
        QTest::newRow("End shows it and goes to the last column") << "E" << QPoint(4, 3);
        QTest::newRow("End from high up") << "UUUE" << QPoint(4, 3);
        QTest::newRow("Home keeps the row") << "RRUH" << QPoint(0, 2);
        QTest::newRow("Home and End at their edges") << "HHEE" << QPoint(4, 3);
    }

    void cursorMoves()
    {
        QFETCH(QString, keys);
        QFETCH(QPoint, cell);
        TScene s({".....", "1....", "12.3.", "12.34"});
        Press(&s.view, keys);
        QVERIFY(s.view.CursorShown());
        QCOMPARE(s.view.CursorCell(), cell);
    }

    void enterAndSpaceClick_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("moves");
        QTest::addColumn<int>("noMove");
        QTest::addColumn<QStringList>("after");
        const QStringList start{"11", "23"};
        QTest::newRow("Return on a group") << "UUN" << 1 << 0 << QStringList{"..", "23"};
        QTest::newRow("Space on a group") << "UUS" << 1 << 0 << QStringList{"..", "23"};
        QTest::newRow("Enter of the number pad") << "UUK" << 1 << 0 << QStringList{"..", "23"};
        QTest::newRow("on a tile without a group") << "DN" << 0 << 1 << start;
        QTest::newRow("first key only shows the cursor") << "N" << 0 << 0 << start;
        QTest::newRow("a held Return clicks once") << "UUNA" << 1 << 0 << QStringList{"..", "23"};
    }

    void enterAndSpaceClick()
    {
        QFETCH(QString, keys);
        QFETCH(int, moves);
        QFETCH(int, noMove);
        QFETCH(QStringList, after);
        TScene s({"11", "23"});
        int noMoves = 0;
        // A tile tells the board's handler, as a mouse click on it would.
        for (TStein *t = s.board->FirstChild(); t; t = TSpielfeld::NextChild(t))
            t->OnNoMovePossible = [&](TObject *) { ++noMoves; };
        Press(&s.view, keys);
        QCOMPARE(s.board->CountMoves(), moves);
        QCOMPARE(noMoves, noMove);
        QCOMPARE(Draw(*s.board), after);
    }

    // A key and the mouse in the same moment: while a move runs the click waits its turn, on a
    // finished game it is refused without a word.
    void keysWaitAndAreRefusedLikeTheMouse_data()
    {
        QTest::addColumn<QString>("input"); // key letters, or "mouse"
        QTest::addColumn<QStringList>("board");
        QTest::addColumn<int>("pending");
        QTest::addColumn<int>("moves");
        QTest::addColumn<QStringList>("after");
        const QStringList running{"11", "22", "33"}, ending{"11", "23"};
        for (const char *input : {"N", "S", "mouse"}) {
            QTest::addRow("%s while a move runs", input)
                << input << running << 1 << 2 << QStringList{"..", "..", "22"};
            QTest::addRow("%s on a finished game", input) << input << ending << 0 << 1 << QStringList{"..", "23"};
        }
    }

    void keysWaitAndAreRefusedLikeTheMouse()
    {
        QFETCH(QString, input);
        QFETCH(QStringList, board);
        QFETCH(int, pending);
        QFETCH(int, moves);
        QFETCH(QStringList, after);
        TScene s(board);
        QVERIFY(s.CursorTo({0, 0}));
        int noMoves = 0;
        for (TStein *t = s.board->FirstChild(); t; t = TSpielfeld::NextChild(t))
            t->OnNoMovePossible = [&](TObject *) { ++noMoves; };
        // The bottom left tile is clicked while the top row goes, or once the game is over.
        const QPoint target(0, int(board.size()) - 1);
        auto click = [&] {
            if (input == QLatin1String("mouse")) {
                QTest::mouseClick(&s.view, Qt::LeftButton, {}, Centre(target));
            } else {
                QVERIFY(s.CursorTo(target));
                Press(&s.view, input);
            }
        };
        size_t pendingThen = 0;
        bool first = true;
        s.board->OnMoveStart = [&](TObject *) {
            if (!first || pending == 0)
                return;
            first = false;
            click();
            pendingThen = s.board->Pending().size();
        };
        Press(&s.view, QStringLiteral("N"));
        if (pending == 0) {
            QVERIFY(!s.board->Enabled());
            click();
        }
        QCOMPARE(pendingThen, size_t(pending));
        QVERIFY(s.board->Pending().empty());
        QCOMPARE(s.board->CountMoves(), moves);
        QCOMPARE(noMoves, 0);
        QCOMPARE(Draw(*s.board), after);
    }

    void cursorAfterAMove_data()
    {
        QTest::addColumn<QStringList>("board");
        QTest::addColumn<QPoint>("cell");
        QTest::addColumn<QPoint>("after");
        QTest::newRow("a tile falls into its cell") << QStringList{"3.", "11", "22"} << QPoint(0, 1) << QPoint(0, 1);
        QTest::newRow("its cell empties: the nearest tile below") << QStringList{"11", "23"} << QPoint(0, 0) << QPoint(0, 1);
        QTest::newRow("nearest of several") << QStringList{"4..", "41.", "112"} << QPoint(1, 1) << QPoint(1, 2);
        QTest::newRow("columns close up into its cell") << QStringList{"1.", "13", "14"} << QPoint(0, 2) << QPoint(0, 2);
        QTest::newRow("its column goes: the nearest to the left") << QStringList{"12", "12"} << QPoint(1, 1) << QPoint(0, 1);
        QTest::newRow("no tile left: it stays") << QStringList{"11"} << QPoint(1, 0) << QPoint(1, 0);
    }

    void cursorAfterAMove()
    {
        QFETCH(QStringList, board);
        QFETCH(QPoint, cell);
        QFETCH(QPoint, after);
        TScene s(board);
        QVERIFY(s.CursorTo(cell));
        Press(&s.view, QStringLiteral("N"));
        QCOMPARE(s.board->CountMoves(), 1);
        QVERIFY(s.view.CursorShown());
        QCOMPARE(s.view.CursorCell(), after);
    }

    // ---- The group outline ----------------------------------------------------------------

    void outlineIsWhatTheClickRemoves_data()
    {
        QTest::addColumn<QStringList>("board");
        QTest::addColumn<QPoint>("cell");
        QTest::addColumn<bool>("keyboard");
        QTest::addColumn<int>("count");
        const QStringList groups{"112", "122", "333"};
        QTest::newRow("group under the pointer") << groups << QPoint(0, 0) << false << 3;
        QTest::newRow("group under the cursor") << groups << QPoint(2, 1) << true << 3;
        QTest::newRow("a row of one colour") << groups << QPoint(1, 2) << false << 3;
        QTest::newRow("no group") << QStringList{"12", "34"} << QPoint(0, 0) << false << 0;
        QTest::newRow("no group under the cursor") << QStringList{"12", "34"} << QPoint(1, 1) << true << 0;
        QTest::newRow("bomb and the groups it hits") << QStringList{"1233", "4B10", "2222"} << QPoint(1, 1) << false << 11;
        QTest::newRow("row to the left") << QStringList{"31<2", "3333"} << QPoint(2, 0) << false << 7;
        QTest::newRow("row to the right") << QStringList{">122", "3343"} << QPoint(0, 0) << true << 4;
        QTest::newRow("column upwards") << QStringList{"1", "2", "^", "3"} << QPoint(0, 2) << false << 3;
        QTest::newRow("column downwards") << QStringList{"v", "1", "1", "2"} << QPoint(0, 0) << false << 4;
        QTest::newRow("an action tile sets off another") << QStringList{"B>v", "121", "334"} << QPoint(0, 0) << false << 7;
        QTest::newRow("a bonus tile cannot be clicked") << QStringList{"$1", "11"} << QPoint(0, 0) << false << 0;
        QTest::newRow("a row takes a bonus tile") << QStringList{"$2<", "111"} << QPoint(2, 0) << false << 3;
        QTest::newRow("a split tile pushes aside and takes nothing") << QStringList{"1.", "S2", "33"} << QPoint(0, 1)
                                                                    << false << 0;
        QTest::newRow("a split tile alone is taken") << QStringList{"..", "2S"} << QPoint(1, 1) << true << 1;
    }

    void outlineIsWhatTheClickRemoves()
    {
        QFETCH(QStringList, board);
        QFETCH(QPoint, cell);
        QFETCH(bool, keyboard);
        QFETCH(int, count);
        TScene s(board);
        QVERIFY(QTest::qWaitForWindowExposed(&s.view));
        s.view.SetShowGroup(true);
        if (keyboard) {
            // The pointer rests elsewhere: the cursor decides.
            QTest::mouseMove(&s.view, Centre({0, int(board.size()) - 1}));
            QVERIFY(s.CursorTo(cell));
        } else {
            QTest::mouseMove(&s.view, Centre(cell));
        }
        QCOMPARE(s.view.GroupCount(), count);
        const std::vector<QRect> outlined = Sorted(s.view.GroupTiles());
        QCOMPARE(int(outlined.size()), count);
        // Asking changed nothing.
        QCOMPARE(Draw(*s.board), board);
        QCOMPARE(s.board->CountMoves(), 0);
        QVERIFY(!s.board->ClickedStein());

        const auto before = Places(*s.board);
        if (keyboard)
            Press(&s.view, QStringLiteral("N"));
        else
            QTest::mouseClick(&s.view, Qt::LeftButton, {}, Centre(cell));
        auto after = Places(*s.board);
        std::vector<QRect> removed;
        for (const auto &[tile, place] : before)
            if (!after.count(tile))
                removed.push_back(place);
        QCOMPARE(outlined, Sorted(removed));
    }

    void outlineFollowsTheBoardAndTheSwitch()
    {
        TScene s({"2.", "11", "12", "44"});
        QVERIFY(QTest::qWaitForWindowExposed(&s.view));
        const QImage plain = s.view.grab().toImage();
        QTest::mouseMove(&s.view, Centre({0, 1}));
        // On unless switched off: the group under the pointer is outlined.
        QVERIFY(s.view.ShowGroup());
        QCOMPARE(s.view.GroupCount(), 3);
        QVERIFY(s.view.grab().toImage() != plain);
        s.view.SetShowGroup(false);
        QCOMPARE(s.view.GroupCount(), 0);
        QCOMPARE(s.view.grab().toImage(), plain);

        s.view.SetShowGroup(true);
        QCOMPARE(s.view.GroupCount(), 3);
        QVERIFY(s.view.grab().toImage() != plain);
        s.view.SetShowGroup(false);
        QCOMPARE(s.view.GroupCount(), 0);
        QVERIFY(s.view.GroupTiles().empty());
        QCOMPARE(s.view.grab().toImage(), plain);

        // While the tiles move nothing is outlined; afterwards the group of the tile that fell
        // under the resting pointer is, and undo brings the old group back under it.
        s.view.SetShowGroup(true);
        int countDuringMove = -1;
        s.board->OnMoveStart = [&](TObject *) { countDuringMove = s.view.GroupCount(); };
        QTest::mouseMove(&s.view, Centre({0, 2}));
        QTest::mouseClick(&s.view, Qt::LeftButton, {}, Centre({0, 2}));
        QCOMPARE(s.board->CountMoves(), 1);
        QCOMPARE(countDuringMove, 0);
        QCOMPARE(Draw(*s.board), QStringList({"..", "..", "22", "44"}));
        QCOMPARE(s.view.GroupCount(), 2);
        s.board->Undo();
        QCOMPARE(s.view.GroupCount(), 3);
        // Leaving the board takes the outline away.
        QTest::mouseMove(&s.view, QPoint(-5, -5));
        PointerAway();
        QCOMPARE(s.view.GroupCount(), 0);
    }

    // A zoomed board outlines the group of the tile the pointer is over on screen, and the
    // outline is drawn on the zoomed tiles.
    void outlineWhenZoomed_data()
    {
        QTest::addColumn<qreal>("zoom");
        QTest::newRow("150 %") << 1.5;
        QTest::newRow("200 %") << 2.0;
        QTest::newRow("300 %") << 3.0;
    }

    void outlineWhenZoomed()
    {
        QFETCH(qreal, zoom);
        TScene s({"1222", "1122", "3333"});
        s.view.SetZoom(zoom);
        QVERIFY(QTest::qWaitForWindowExposed(&s.view));
        s.view.SetShowGroup(true);
        const QImage plain = s.view.grab().toImage();
        // Read unzoomed, the place would be a tile further right and down, or off the board.
        const QPoint onScreen = (QPointF(Centre({0, 1})) * zoom).toPoint();
        QTest::mouseMove(&s.view, onScreen);
        QCOMPARE(s.view.GroupCount(), 3);
        const QImage outlined = s.view.grab().toImage();
        // Drawn where the group is on screen, and nowhere near the far corner.
        QVERIFY(outlined != plain);
        const QRect topRight = s.view.WidgetRect(QRect(3 * Tile, 0, Tile, Tile));
        QCOMPARE(outlined.copy(topRight), plain.copy(topRight));
    }

    // The number of the group's tiles shows only where the tiles are large on screen; the
    // outline itself always.
    void countOnlyOnLargeTiles_data()
    {
        QTest::addColumn<int>("tile");
        QTest::addColumn<qreal>("zoom");
        QTest::addColumn<bool>("count");
        QTest::newRow("20 pixels") << 20 << 1.0 << false;
        QTest::newRow("25 pixels, the built-in game") << 25 << 1.0 << false;
        QTest::newRow("25 pixels at 125 %") << 25 << 1.25 << false;
        QTest::newRow("25 pixels at 150 %") << 25 << 1.5 << true;
        QTest::newRow("20 pixels at 200 %") << 20 << 2.0 << true;
        QTest::newRow("40 pixels") << 40 << 1.0 << true;
    }

    void countOnlyOnLargeTiles()
    {
        QFETCH(int, tile);
        QFETCH(qreal, zoom);
        QFETCH(bool, count);
        std::unique_ptr<TSpielfeld> board = MakeBoard({"1222", "1122", "3333"}, 5, tile);
        TBoardWidget view;
        view.SetBoard(board.get());
        view.SetZoom(zoom);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QImage plain = view.grab().toImage();
        QTest::mouseMove(&view, (QPointF(tile / 2, tile + tile / 2) * zoom).toPoint());
        QCOMPARE(view.GroupCount(), 3);
        QCOMPARE(view.GroupCountShown(), count);
        // Without the number nothing is drawn beyond the group's edge: the inside of the tile
        // right of the group's top tile, where the number would reach, stays as it was.
        const QRect besideTop = view.WidgetRect(QRect(tile + 3, 3, tile - 6, tile - 6));
        QCOMPARE(view.grab().toImage().copy(besideTop) == plain.copy(besideTop), !count);
        // A zoom change decides anew.
        view.SetZoom(zoom * 2);
        QTest::mouseMove(&view, (QPointF(tile / 2, tile + tile / 2) * zoom * 2).toPoint());
        QCOMPARE(view.GroupCount(), 3);
        QVERIFY(view.GroupCountShown());
    }

    // ---- In the main window -----------------------------------------------------------------

    // Out of the box the window outlines, under the pointer and under the keyboard's frame,
    // exactly the group the engine says a click takes.
    void outlineByDefaultIsTheClicksGroup()
    {
        TfrmMain w(plk::test::QuietHooks(&FAnswer, &FAsked));
        QVERIFY(plk::test::Activate(w));
        TSpielfeld *board = w.Spielfeld();
        TBoardWidget *view = w.BoardWidget();
        QVERIFY(view->ShowGroup());
        int groups = 0;
        for (int r = 0; r < board->Rows(); ++r)
            for (int c = 0; c < board->Columns(); ++c) {
                TStein *tile = plktest::At(*board, c, r);
                QVERIFY(tile);
                std::vector<QRect> takes;
                for (const TStein *t : board->RemovedByClick(tile))
                    takes.push_back(t->BoundsRect());
                QTest::mouseMove(view, view->WidgetRect(tile->BoundsRect()).center());
                QCOMPARE(Sorted(view->GroupTiles()), Sorted(takes));
                groups += takes.empty() ? 0 : 1;
            }
        QVERIFY(groups > 0);
        // The built-in game's tiles are too small for the number at 100 %.
        QVERIFY(!view->GroupCountShown());
        // The keyboard's frame takes over from the pointer.
        QVERIFY(WalkTo(QApplication::focusWidget(), *view, QPoint(0, board->Rows() - 1)));
        std::vector<QRect> takes;
        for (const TStein *t : board->RemovedByClick(plktest::At(*board, 0, board->Rows() - 1)))
            takes.push_back(t->BoundsRect());
        QCOMPARE(Sorted(view->GroupTiles()), Sorted(takes));
    }

    void keysInTheMainWindow()
    {
        TfrmMain w(plk::test::QuietHooks(&FAnswer, &FAsked));
        QVERIFY(plk::test::Activate(w));
        // The board has the keyboard from the start.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w.BoardWidget()));
        QWidget *focus = QApplication::focusWidget();
        Press(focus, QStringLiteral("U"));
        QVERIFY(w.BoardWidget()->CursorShown());

        // Enter plays like a click: the window follows the move.
        QPointer<TSpielfeld> board = w.Spielfeld();
        for (int i = 0; i < 200 && board->CountMoves() == 0; ++i)
            Press(focus, i % 20 == 19 ? QStringLiteral("HUN") : QStringLiteral("RN"));
        QCOMPARE(board->CountMoves(), 1);
        QVERIFY(w.actUndo->isEnabled());

        // The window's own keys keep their meaning while the board has the keyboard.
        QTest::keyClick(focus, Qt::Key_Z);
        QCOMPARE(board->CountMoves(), 0);
        QTest::keyClick(focus, Qt::Key_N);
        QVERIFY(!board);
        QVERIFY(w.Spielfeld());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w.BoardWidget()));
    }

    // I outlines the move a search in the background finds best, exactly the tiles a click on
    // it takes; the next move takes the outline away; the game, given up, goes into the score
    // list with its mark beside the score file.
    void hintFromTheKeyboard()
    {
        TfrmMain w(plk::test::QuietHooks(&FAnswer, &FAsked));
        QVERIFY(plk::test::Activate(w));
        TSpielfeld *board = w.Spielfeld();
        TBoardWidget *view = w.BoardWidget();
        QVERIFY(view->HintTiles().empty());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_I);
        QVERIFY(QTest::qWaitFor([&] { return !view->HintTiles().empty(); }, 10000));
        QVERIFY(QTest::qWaitFor([&] { return !w.HintRunner()->Running(); }, 10000));
        const std::vector<QRect> hint = Sorted(view->HintTiles());
        TStein *tile = board->StoneAt(hint.front().x(), hint.front().y());
        QVERIFY(tile);
        std::vector<QRect> takes;
        for (const TStein *t : board->RemovedByClick(tile))
            takes.push_back(t->BoundsRect());
        QCOMPARE(Sorted(takes), hint);
        QVERIFY(w.Session()->HintUsed());

        board->Click(tile);
        QCOMPARE(board->CountMoves(), 1);
        QVERIFY(view->HintTiles().empty());
        // A search cut short by a move shows nothing afterwards.
        TStein *next = nullptr;
        for (TStein *t = board->FirstChild(); t && !next; t = TSpielfeld::NextChild(t))
            if (!board->RemovedByClick(t).empty())
                next = t;
        QVERIFY(next);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_I);
        board->Click(next);
        QCOMPARE(board->CountMoves(), 2);
        QTest::qWait(50);
        QVERIFY(view->HintTiles().empty());

        FAnswer = true;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_N);
        QCOMPARE(FAsked, 1);
        const QString scoreFile = SavePath() + QStringLiteral("default.pks");
        const std::vector<THintMark> marks = ReadHintMarks(scoreFile);
        QCOMPARE(marks.size(), size_t(1));
        const TScoreList scores = plk::test::ScoresOnDisk(SavePath());
        QVERIFY(HasHintMark(marks, scores.Entries[0]));
        QVERIFY(!HasHintMark(marks, scores.Entries[1]));
        // A new game starts without a hint.
        QVERIFY(!w.Session()->HintUsed());
    }

    // Every key of the window stays its action's while the board has the keyboard: the board
    // lets each shortcut go first, none of its own keys is one, and the outline's key is no
    // other action's.
    void windowKeysStayTheWindows()
    {
        TfrmMain w(plk::test::QuietHooks(&FAnswer, &FAsked));
        QVERIFY(plk::test::Activate(w));
        TBoardWidget *view = w.BoardWidget();
        QStringList seen;
        for (QAction *action : w.actions()) {
            for (const QKeySequence &key : action->shortcuts()) {
                QVERIFY2(!seen.contains(key.toString()), qPrintable(key.toString()));
                seen << key.toString();
                const QKeyCombination combination = key[0];
                QKeyEvent override(QEvent::ShortcutOverride, combination.key(), combination.keyboardModifiers());
                QApplication::sendEvent(view, &override);
                QVERIFY2(!override.isAccepted(), qPrintable(key.toString()));
            }
        }
        QVERIFY(seen.contains(QStringLiteral("H")));
        for (Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Home, Qt::Key_End,
                            Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space})
            QVERIFY2(!seen.contains(QKeySequence(key).toString()), qPrintable(QKeySequence(key).toString()));
    }

    // A whole game from the keyboard only: the cursor walks to a tile that removes something and
    // Return plays it, until the game has ended and is recorded.
    void wholeGameFromTheKeyboard()
    {
        TfrmMain w(plk::test::QuietHooks(&FAnswer, &FAsked));
        QVERIFY(plk::test::Activate(w));
        TSpielfeld *board = w.Spielfeld();
        TBoardWidget *view = w.BoardWidget();
        int moves = 0;
        while (board->Enabled()) {
            QVERIFY(moves < board->Rows() * board->Columns());
            QPoint target(-1, -1);
            for (int r = board->Rows() - 1; r >= 0 && target.x() < 0; --r)
                for (int c = 0; c < board->Columns() && target.x() < 0; ++c)
                    if (!board->RemovedByClick(plktest::At(*board, c, r)).empty())
                        target = QPoint(c, r);
            QVERIFY2(target.x() >= 0, "a running game has a tile that removes something");
            QWidget *keys = QApplication::focusWidget();
            QCOMPARE(keys, static_cast<QWidget *>(view));
            QVERIFY(WalkTo(keys, *view, target));
            Press(keys, QStringLiteral("N"));
            QCOMPARE(board->CountMoves(), ++moves);
            QVERIFY(!board->StonesLeft() || plktest::At(*board, view->CursorCell().x(), view->CursorCell().y()));
        }
        QVERIFY(board->IsGameOver());
        QVERIFY(w.Session()->GameStatus() == QLatin1String(board->StonesLeft() ? "GameOver" : "GameWon"));
        const TScoreList scores = plk::test::ScoresOnDisk(w.SavePath());
        QCOMPARE(scores.GamesPlayed, 1);
        QCOMPARE(scores.GamesUnfinished, 0);
        QCOMPARE(scores.Entries[0].Player, QStringLiteral("Tester"));
    }

    void hSwitchesTheOutlineAndIsRemembered()
    {
        auto stored = [] {
            TSysComp sys;
            sys.SetProgRoot(kPlinkoraProgRoot);
            return sys.ReadRegInt(QString(), kShowGroup, -1);
        };
        QCOMPARE(stored(), -1);
        {
            TfrmMain w(plk::test::QuietHooks(&FAnswer, &FAsked));
            QVERIFY(plk::test::Activate(w));
            // On from the first start.
            QVERIFY(w.actShowGroup->isChecked());
            QVERIFY(w.BoardWidget()->ShowGroup());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_H);
            QVERIFY(!w.actShowGroup->isChecked());
            QVERIFY(!w.BoardWidget()->ShowGroup());
            QCOMPARE(stored(), 0);
        }
        {
            TfrmMain w(plk::test::QuietHooks(&FAnswer, &FAsked));
            QVERIFY(plk::test::Activate(w));
            QVERIFY(!w.actShowGroup->isChecked());
            QVERIFY(!w.BoardWidget()->ShowGroup());
            // The next game keeps it.
            w.actNewGameExecute(nullptr);
            QVERIFY(!w.BoardWidget()->ShowGroup());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_H);
            QVERIFY(w.BoardWidget()->ShowGroup());
            QCOMPARE(stored(), 1);
        }
        TfrmMain w(plk::test::QuietHooks(&FAnswer, &FAsked));
        QVERIFY(w.BoardWidget()->ShowGroup());
    }
};

QTEST_MAIN(TestKeyboardPlay)
#include "tst_keyboardplay.moc"
