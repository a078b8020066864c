// The end of a game in the main window: its message over the board (at the keyboard's frame
// while the keyboard plays) wherever the pointer is, the summary it leaves on the board until
// the next thing that acts on it, and the player dialog's word on the rank the result takes.

#include "MainFixture.h"

#include "dialogs/UserName.h"
#include "engine/Stein.h"
#include "gametype/ScoreList.h"
#include "shell/BoardWidget.h"
#include "shell/Main.h"
#include "shell/PopupText.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>

using namespace plk;

namespace {

// The tile a player would take next: the lowest, then the leftmost that makes a move.
TStein *NextMove(TSpielfeld &board)
{
    for (int r = board.Rows() - 1; r >= 0; --r)
        for (int c = 0; c < board.Columns(); ++c)
            if (TStein *t = board.TileAtCell(c, r); t && !board.RemovedByClick(t).empty())
                return t;
    return nullptr;
}

// Plays the window's game to its end with the mouse (clicks on the board) or with the keyboard
// frame up (the board clicked as Enter does, the frame left where it was shown). frameAtEnd
// gets the frame (in widget coordinates) as it stood when the game ended: after the last move
// it goes on to the nearest tile.
bool PlayToTheEnd(TfrmMain &w, bool keyboard, QRect *frameAtEnd = nullptr)
{
    TSpielfeld *board = w.Spielfeld();
    TBoardWidget *view = w.BoardWidget();
    for (TNotifyEvent *event : {&board->OnWon, &board->OnGameIsOver}) {
        *event = [view, frameAtEnd, handler = *event](TObject *sender) {
            if (frameAtEnd)
                *frameAtEnd = view->CursorFrame().value_or(QRect());
            handler(sender);
        };
    }
    if (keyboard) {
        QTest::keyClick(view, Qt::Key_Down);
        if (!view->CursorShown())
            return false;
    }
    for (int moves = 0; !board->IsGameOver(); ++moves) {
        TStein *tile = NextMove(*board);
        if (!tile || moves > board->Rows() * board->Columns())
            return false;
        if (keyboard)
            board->Click(tile);
        else
            QTest::mouseClick(view, Qt::LeftButton, {}, view->WidgetRect(tile->BoundsRect()).center());
    }
    return !keyboard || view->CursorShown();
}

QRect OnScreen(const QWidget *widget, const QRect &local)
{
    return QRect(widget->mapToGlobal(local.topLeft()), local.size());
}

// A score list of the built-in game whose ten rows hold the given points, written as the game
// writes it.
bool WriteScores(const QString &savePath, const QList<int> &points)
{
    TScoreList list;
    ClearScores(list, 12, 8, 45000);
    for (int i = 0; i < points.size() && i < 10; ++i) {
        list.Entries[size_t(i)].Points = points[i];
        list.Entries[size_t(i)].Player = QStringLiteral("Earlier");
    }
    return WriteScoreFile(savePath + QStringLiteral("default.pks"), list);
}

} // namespace

class TestGameEnd : public plk::test::TWindowTest {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(plk::test::UsePrivateHome(FHome)); }

    void init()
    {
        // The pointer far from the window: the message must not go there.
        QCursor::setPos(QPoint(3000, 3000));
        FSave = plk::test::SeededSaveFolder();
        QVERIFY(FSave->isValid());
        FAnswer = true;
        FAsked = 0;
    }

    void messageOverTheBoard_data()
    {
        QTest::addColumn<bool>("keyboard");
        QTest::newRow("mouse: centred on the board") << false;
        QTest::newRow("keyboard: beside its frame") << true;
    }

    void messageOverTheBoard()
    {
        QFETCH(bool, keyboard);
        TfrmMain w(Hooks());
        QVERIFY(plk::test::Activate(w));
        QRect frameAtEnd;
        QVERIFY(PlayToTheEnd(w, keyboard, &frameAtEnd));
        TfrmPopupText *popup = w.Popup();
        QVERIFY(popup);
        QVERIFY(popup->isVisible());
        QCOMPARE(popup->lblText()->text(),
                 w.Spielfeld()->StonesLeft() ? QStringLiteral("Game is over!") : QStringLiteral("Game won!"));
        const QRect shown = popup->geometry();
        TBoardWidget *view = w.BoardWidget();
        const QRect board = OnScreen(view, view->rect());
        if (!keyboard) {
            QVERIFY2(qAbs(shown.center().x() - board.center().x()) <= 1 && qAbs(shown.center().y() - board.center().y()) <= 1,
                     qPrintable(QStringLiteral("message at %1,%2, board centre %3,%4")
                                    .arg(shown.center().x()).arg(shown.center().y())
                                    .arg(board.center().x()).arg(board.center().y())));
        } else {
            QVERIFY(!frameAtEnd.isEmpty());
            const QRect frame = OnScreen(view, frameAtEnd);
            // Just above the frame, or just below it where the screen ends above; centred on it
            // as far as the screen allows.
            QVERIFY(shown.bottom() < frame.top() || shown.top() > frame.bottom());
            QVERIFY(qMin(qAbs(frame.top() - shown.bottom()), qAbs(shown.top() - frame.bottom())) <= 8);
            const QScreen *screen = QGuiApplication::screenAt(frame.center());
            QVERIFY(screen);
            QCOMPARE(shown.topLeft(), TfrmPopupText::PositionOver(frame, shown.size(), screen->geometry(), true));
        }
        // Nowhere near the pointer.
        QVERIFY(!shown.adjusted(-100, -100, 100, 100).contains(QCursor::pos()));
    }

    // The summary comes once the message has gone and stays until something acts on the board.
    void summaryUntilTheNextAction_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("a click on the board") << "click";
        QTest::newRow("a key of the board") << "key";
        QTest::newRow("a new game") << "new";
        QTest::newRow("undo from the remote control") << "undo";
    }

    void summaryUntilTheNextAction()
    {
        QFETCH(QString, action);
        TfrmMain w(Hooks());
        QVERIFY(plk::test::Activate(w));
        TBoardWidget *view = w.BoardWidget();
        QPointer<TSpielfeld> board = w.Spielfeld();
        QVERIFY(PlayToTheEnd(w, false));
        QVERIFY(!view->SummaryShown());
        QVERIFY(QTest::qWaitFor([&] { return view->SummaryShown(); }, 5000));
        QVERIFY(!w.Popup()->isVisible());

        const TScoreList scores = plk::test::ScoresOnDisk(SavePath());
        const bool won = board->StonesLeft() == 0;
        const TBoardSummary &summary = view->Summary();
        QCOMPARE(summary.Title, won ? QStringLiteral("Game won!") : QStringLiteral("Game is over!"));
        QCOMPARE(summary.Won, won);
        QCOMPARE(summary.Lines, QStringList({QStringLiteral("Points: %1").arg(scores.Entries[0].Points),
                                             QStringLiteral("Tiles left: %1").arg(board->StonesLeft()),
                                             QStringLiteral("Rank 1 in the score list")}));
        // Undo is out of use once the game is over: only the new game's key is offered.
        QVERIFY(!w.actUndo->isEnabled());
        QCOMPARE(summary.Hints, QStringList({QStringLiteral("N: new game")}));
        const QRect box = view->SummaryRect();
        QVERIFY(QRect(0, 0, board->Width(), board->Height()).contains(box));
        QVERIFY(view->grab().toImage() != QImage());

        // Looking is no action.
        QTest::mouseMove(view, view->rect().center());
        QTest::qWait(50);
        QVERIFY(view->SummaryShown());

        if (action == QLatin1String("click")) {
            QTest::mouseClick(view, Qt::LeftButton, {}, view->rect().center());
        } else if (action == QLatin1String("key")) {
            QTest::keyClick(view, Qt::Key_Left);
        } else if (action == QLatin1String("new")) {
            w.actNewGame->trigger();
            QVERIFY(!board);
        } else {
            const int moves = board->CountMoves();
            w.actUndoExecute(nullptr);
            QCOMPARE(board->CountMoves(), moves - 1);
        }
        QVERIFY(!view->SummaryShown());
        QVERIFY(view->SummaryRect().isEmpty());
        // Nothing brings it back by itself.
        QTest::qWait(50);
        QVERIFY(!view->SummaryShown());
    }

    // The player dialog, and the summary after it, say the place the result takes: a rank among
    // the ten best, or that it stayed below them.
    void rankInDialogAndSummary_data()
    {
        QTest::addColumn<QList<int>>("earlier");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("summary");
        QTest::newRow("empty list") << QList<int>() << "Rank 1 in the score list" << "Rank 1 in the score list";
        QTest::newRow("five better") << QList<int>({99990, 99980, 99970, 99960, 99950}) << "Rank 6 in the score list"
                                     << "Rank 6 in the score list";
        QTest::newRow("ten better") << QList<int>(10, 99999) << "Not among the ten best this time." << QString();
    }

    void rankInDialogAndSummary()
    {
        QFETCH(QList<int>, earlier);
        QFETCH(QString, dialog);
        QFETCH(QString, summary);
        if (!earlier.isEmpty())
            QVERIFY(WriteScores(SavePath(), earlier));
        TMainHost hooks = Hooks();
        // The real dialog.
        hooks.AskPlayer = nullptr;
        TfrmMain w(hooks);
        QVERIFY(plk::test::Activate(w));
        QString shown;
        bool rankVisible = false;
        auto answer = plk::test::WhenModal<TfrmUser>([&](TfrmUser &modal) {
            shown = modal.lblRank->text();
            rankVisible = modal.lblRank->isVisibleTo(&modal);
            // The rank stands above the fields and pushes them down.
            QVERIFY(modal.lblRank->geometry().bottom() < modal.panelMain->geometry().top());
            modal.bttOK->click();
        });
        QVERIFY(PlayToTheEnd(w, false));
        QVERIFY(rankVisible);
        QCOMPARE(shown, dialog);
        QVERIFY(w.UserDialog());
        QCOMPARE(w.UserDialog()->result(), int(QDialog::Accepted));

        TBoardWidget *view = w.BoardWidget();
        QVERIFY(QTest::qWaitFor([&] { return view->SummaryShown(); }, 5000));
        const QStringList lines = view->Summary().Lines;
        QCOMPARE(lines.size(), summary.isEmpty() ? 2 : 3);
        if (!summary.isEmpty())
            QCOMPARE(lines.last(), summary);
    }
};

QTEST_MAIN(TestGameEnd)
#include "tst_gameend.moc"
