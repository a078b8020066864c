// The main window: the layouts of both modes, the enabling of its actions through a game played
// with the mouse, results in the score file, the give-up question, requests that arrive while a
// move is still animating, background tiles and user pictures, dragging, help, camouflage and the
// settings written on the way.

#include "MainFixture.h"
#include "common/NoHang.h"
#include "common/StderrCapture.h"
#include "engine/Spielfeld.h"
#include "engine/Stein.h"
#include "gametype/GameType.h"
#include "scores/Scores.h"
#include "shell/BoardWidget.h"
#include "shell/Main.h"
#include "shell/PicPanel.h"
#include "shell/PopupText.h"
#include "shell/StoneStat.h"
#include "system/SaveFolder.h"
#include "system/SysInfo.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace plk;

class TestMainWindow : public plk::test::TWindowTest {
    Q_OBJECT

private:
    QStringList FErrors;

    TMainHost Hooks(bool shift = false)
    {
        TMainHost h = plk::test::QuietHooks(&FAnswer, &FAsked);
        h.ShiftHeld = [shift] { return shift; };
        h.ShowError = [this](const QString &m) { FErrors << m; };
        return h;
    }

    // Clicks the tiles one after another, as a player would, until one click makes a move;
    // returns where that click went, or a null point when no tile makes a move.
    static QPoint MakeOneMove(TfrmMain &w)
    {
        TSpielfeld *b = w.Spielfeld();
        std::vector<QPoint> centres;
        for (TStein *t = b->FirstChild(); t; t = TSpielfeld::NextChild(t))
            if (t->Visible())
                centres.push_back(QPoint(t->Left() + t->Width() / 2, t->Top() + b->Steinhoehe() / 2));
        const int before = b->CountMoves();
        for (const QPoint &p : centres) {
            QTest::mouseClick(w.BoardWidget(), Qt::LeftButton, {}, p);
            if (b->CountMoves() != before || b->IsGameOver())
                return p;
        }
        return {};
    }

    static void SetSetting(const QString &section, const QString &name, const QVariant &value)
    {
        plk::test::SaveSetting(name, value, section);
    }

    static int IntSetting(const QString &section, const QString &name) { return plk::test::IntSetting(name, -12345, section); }

    static bool WritePicture(const QString &file, QSize size, QColor colour)
    {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(colour);
        return picture.save(file);
    }

    static TScoreList ScoresOnDisk(const QString &savePath) { return plk::test::ScoresOnDisk(savePath); }

private slots:
    void initTestCase()
    {
        QVERIFY(plk::test::UsePrivateHome(FHome));
    }

    void init()
    {
        FSave = plk::test::SeededSaveFolder();
        QVERIFY(FSave->isValid());
        FAnswer = true;
        FAsked = 0;
        FErrors.clear();
    }

    // The small window shows the points and the tiles left below the board too: beside each
    // other where the board is wide enough for the points and every colour, else the points
    // above the tiles. Every colour's count lies inside the window, and a move shows its points.
    void smallWindowShowsPointsAndTilesLeft_data()
    {
        QTest::addColumn<bool>("widePicture");
        QTest::addColumn<QSize>("board");
        QTest::addColumn<int>("stripHeight");
        QTest::newRow("built-in game, 200 wide: two rows") << false << QSize(200, 300) << 52;
        QTest::newRow("a board 500 wide: one row") << true << QSize(500, 125) << 41;
    }

    void smallWindowShowsPointsAndTilesLeft()
    {
        QFETCH(bool, widePicture);
        QFETCH(QSize, board);
        QFETCH(int, stripHeight);
        if (widePicture) {
            // A wide picture in the folder named like the built-in game makes its board 500 x 125.
            QVERIFY(QDir(SavePath()).mkdir(QStringLiteral("default")));
            QVERIFY(WritePicture(SavePath() + QStringLiteral("default/wide.bmp"), QSize(400, 100), Qt::darkGreen));
        }
        TfrmMain w(Hooks());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.UseSmallWindow());
        QCOMPARE(w.BoardWidget()->size(), board);
        QCOMPARE(w.size(), QSize(board.width(), board.height() + 37 + stripHeight));
        QVERIFY(w.panelBottom->isVisible());
        QCOMPARE(w.panelBottom->geometry(), QRect(0, w.height() - stripHeight, w.width(), stripHeight));
        QVERIFY(w.lblPoints->isVisible());
        QCOMPARE(w.lblPoints->text(), QString::number(w.Spielfeld()->Points()));
        TStoneStat *strip = w.StoneStat();
        QVERIFY(strip);
        QVERIFY(strip->isVisible());
        QCOMPARE(strip->parentWidget(), static_cast<QWidget *>(w.panelBottom));
        const int colours = w.Spielfeld()->NrOfColors();
        // The last colour's picture and a count of two figures.
        QCOMPARE_LE(strip->x() + 10 + strip->Pitch() * (colours - 1) + 22 + 12, w.panelBottom->width());
        const QRect points = w.lblPoints->geometry();
        QVERIFY(stripHeight == 52 ? strip->y() > points.bottom() - 4 : strip->x() >= points.right());

        const QString before = w.lblPoints->text();
        QVERIFY(plk::test::ClickAGroup(w));
        QTRY_VERIFY(w.lblPoints->text() != before);
        QCOMPARE(w.lblPoints->text(), QString::number(w.Spielfeld()->Points()));
    }

    // The window's parts in both modes, one part a row: where it stands (its rectangle, or only
    // its place or size where only that is fixed, or nothing where only its showing counts),
    // whether it shows, and for some the part it lies in.
    void windowLayout_data()
    {
        QTest::addColumn<bool>("small");
        QTest::addColumn<QString>("part"); // object name; empty: the window itself
        QTest::addColumn<QVariant>("place");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<QString>("in"); // the part it lies in; empty: not checked
        const auto row = [](bool small, const char *part, const QVariant &place, bool visible = true,
                            const char *in = "") {
            QTest::addRow("%s: %s", small ? "small" : "big", *part ? part : "window")
                << small << QString::fromLatin1(part) << place << visible << QString::fromLatin1(in);
        };
        // The small window: the buttons above the board, the points and tiles left below it.
        row(true, "", QSize(200, 389));
        row(true, "SpielfeldView", QRect(0, 0, 200, 300), true, "panelMain");
        row(true, "panelMain", QRect(1, 1, 198, 300));
        row(true, "panelBttns", {});
        row(true, "panelBottom", {});
        row(true, "panelTop", {}, false);
        row(true, "bttSelect", QPoint(4, 4));
        row(true, "bttNew", QPoint(32, 4));
        row(true, "bttUndo", QPoint(60, 4));
        row(true, "bttShowScores", QPoint(88, 4));
        row(true, "bttConfig", QPoint(116, 4));
        row(true, "bttHelp", QPoint(144, 4));
        row(true, "bttAbout", QPoint(172, 4));
        row(true, "bttQuit", QPoint(0, 0), false);
        // The seven fill the default game's row: Redo and Hint stand at the right end of the
        // points' row below the board.
        row(true, "bttRedo", QPoint(143, 1));
        row(true, "bttHint", QPoint(171, 1));
        // The big window, without a frame: a title panel, the buttons in a column left of the
        // board, the points and tiles left below.
        row(false, "", QSize(261, 385));
        row(false, "panelTop", QRect(0, 0, 261, 33));
        row(false, "panelBottom", QRect(0, 344, 261, 41));
        row(false, "panelBttns", QRect(0, 33, 40, 311));
        row(false, "panelMain", QRect(10, 1, 200, 300));
        row(false, "spOutline", QRect(9, 0, 202, 302));
        row(false, "lblPoints", QPoint(7, 8));
        row(false, "StoneStat", {});
        row(false, "bttSelect", QPoint(4, 8));
        row(false, "bttNew", QPoint(4, 36));
        row(false, "bttUndo", QPoint(4, 64));
        row(false, "bttShowScores", QPoint(4, 92));
        row(false, "bttConfig", QPoint(4, 120));
        row(false, "bttHelp", QPoint(4, 148));
        row(false, "bttAbout", QPoint(4, 176));
        row(false, "bttQuit", QPoint(4, 204));
        row(false, "bttRedo", QPoint(4, 232));
        row(false, "bttHint", QPoint(4, 260));
    }

    void windowLayout()
    {
        QFETCH(bool, small);
        QFETCH(QString, part);
        QFETCH(QVariant, place);
        QFETCH(bool, visible);
        QFETCH(QString, in);
        if (!small)
            SetSetting(QString(), QStringLiteral("Kleines Fenster verwenden"), false);
        TfrmMain w(Hooks());
        QCOMPARE(w.UseSmallWindow(), small);
        QWidget *target = part.isEmpty() ? &w : w.findChild<QWidget *>(part);
        QVERIFY(target);
        switch (place.typeId()) {
        case QMetaType::QRect: QCOMPARE(target->geometry(), place.toRect()); break;
        case QMetaType::QPoint: QCOMPARE(target->pos(), place.toPoint()); break;
        case QMetaType::QSize: QCOMPARE(target->size(), place.toSize()); break;
        default: break;
        }
        QCOMPARE(target->isVisible(), visible);
        if (!in.isEmpty())
            QCOMPARE(target->parentWidget(), w.findChild<QWidget *>(in));
        if (target == &w)
            QCOMPARE(w.windowFlags().testFlag(Qt::FramelessWindowHint), !small);
        if (auto *button = qobject_cast<QToolButton *>(target))
            QVERIFY(!button->icon().isNull());
        if (target == w.StoneStat()) {
            // Beside the points, with room for all five colours of the built-in game.
            QVERIFY(target->x() >= w.lblPoints->x() + w.lblPoints->width());
            QVERIFY(target->x() + 10 + 5 * 40 <= w.panelBottom->width());
        }
    }

    void actionsFollowTheGame_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<int>("movesLeft");
        QTest::newRow("undo takes one back") << "undo" << false << 1;
        QTest::newRow("undo with shift restarts") << "undo" << true << 0;
        QTest::newRow("restart") << "restart" << false << 0;
    }

    void actionsFollowTheGame()
    {
        QFETCH(QString, action);
        QFETCH(bool, shift);
        QFETCH(int, movesLeft);
        TfrmMain w(Hooks(shift));
        QVERIFY(!w.DealUnderWay());
        QVERIFY(w.actNewGame->isEnabled());
        QVERIFY(w.actSelectGame->isEnabled());
        QVERIFY(!w.actUndo->isEnabled());
        QVERIFY(!w.actRestart->isEnabled());
        QVERIFY(!w.bttUndo->isEnabled());
        QVERIFY(!MakeOneMove(w).isNull());
        QVERIFY(!MakeOneMove(w).isNull());
        QCOMPARE(w.Spielfeld()->CountMoves(), 2);
        QVERIFY(w.actUndo->isEnabled());
        QVERIFY(w.actRestart->isEnabled());
        QVERIFY(w.bttUndo->isEnabled());
        QCOMPARE(w.lblPoints->text(), QString::number(w.Spielfeld()->Points()));
        (action == QLatin1String("undo") ? w.actUndo : w.actRestart)->trigger();
        QCOMPARE(w.Spielfeld()->CountMoves(), movesLeft);
        QCOMPARE(w.actUndo->isEnabled(), movesLeft > 0);
        QCOMPARE(w.actRestart->isEnabled(), movesLeft > 0);
        QCOMPARE(w.lblPoints->text(), QString::number(w.Spielfeld()->Points()));
    }

    // The hint is asked for between moves of a running game: its button and key are out of use
    // while a move or an undo runs and once the game is over.
    void hintFollowsTheGame()
    {
        SetSetting(QString(), QStringLiteral("Kleines Fenster verwenden"), false);
        TfrmMain w(Hooks());
        QVERIFY(w.actHint->isEnabled());
        QVERIFY(w.bttHint->isEnabled());
        QVERIFY(w.bttHint->isVisible());
        QCOMPARE(w.bttHint->toolTip(), QStringLiteral("Outline the move that promises the most points."));
        int busy = 0, usableWhileBusy = 0;
        connect(w.BoardWidget(), &TBoardWidget::BoardBusyChanged, &w, [&] {
            if (w.Spielfeld() && w.Spielfeld()->MoveInProgress()) {
                ++busy;
                usableWhileBusy += w.actHint->isEnabled() || w.bttHint->isEnabled();
            }
        });
        QVERIFY(!MakeOneMove(w).isNull());
        QVERIFY(w.actHint->isEnabled());
        w.actUndo->trigger();
        QCOMPARE(w.Spielfeld()->CountMoves(), 0);
        QVERIFY(w.bttHint->isEnabled());
        QCOMPARE(busy, 2);
        QCOMPARE(usableWhileBusy, 0);
        while (!w.Spielfeld()->IsGameOver())
            QVERIFY(!MakeOneMove(w).isNull());
        QVERIFY(!w.actHint->isEnabled());
        QVERIFY(!w.bttHint->isEnabled());
        // A new game brings it back.
        w.actNewGame->trigger();
        QVERIFY(w.actHint->isEnabled());
        QVERIFY(w.bttHint->isEnabled());
    }

    void finishedGameIsRecorded()
    {
        TfrmMain w(Hooks());
        while (!w.Spielfeld()->IsGameOver())
            QVERIFY(!MakeOneMove(w).isNull());
        const bool won = w.Spielfeld()->StonesLeft() == 0;
        QCOMPARE(w.GameStatus(), won ? QStringLiteral("GameWon") : QStringLiteral("GameOver"));
        QVERIFY(w.Popup());
        QCOMPARE(w.Popup()->lblText()->text(), won ? QStringLiteral("Game won!") : QStringLiteral("Game is over!"));
        QVERIFY(!w.actUndo->isEnabled());
        const int points = w.Spielfeld()->Points();
        QVERIFY(QFile::exists(SavePath() + QStringLiteral("default.pks")));
        const TScoreList s = ScoresOnDisk(SavePath());
        QCOMPARE(s.GamesPlayed, 1);
        QCOMPARE(s.GamesUnfinished, 0);
        QCOMPARE(s.Entries[0].Points, points);
        QCOMPARE(s.Entries[0].Player, QStringLiteral("Tester"));
        QCOMPARE(w.SysComp()->ReadRegStr(QString(), QStringLiteral("Last User"), QString()), QStringLiteral("Tester"));
        // A game that has ended is given up without a question and not recorded again.
        w.actNewGame->trigger();
        QCOMPARE(FAsked, 0);
        QCOMPARE(ScoresOnDisk(SavePath()).GamesPlayed, 1);
    }

    // The score window is refreshed whenever a game is recorded, the game type changes or the
    // language changes; S, its button and the action show it, nothing else does.
    void scoreWindowFollowsTheGame()
    {
        QFile plk(SavePath() + QStringLiteral("other.plk"));
        QVERIFY(plk.open(QIODevice::WriteOnly));
        plk.close();
        QPoint client;
        {
            TfrmMain w(Hooks());
            QVERIFY(w.actShowScores->isEnabled());
            QVERIFY(w.bttShowScores->isEnabled());
            TfrmScores *scores = w.CreateScoreWindow();
            QCOMPARE(w.CreateScoreWindow(), scores);
            QVERIFY(scores->isHidden());
            while (!w.Spielfeld()->IsGameOver())
                QVERIFY(!MakeOneMove(w).isNull());
            // Recorded and refreshed, but a hidden window stays hidden.
            QVERIFY(scores->isHidden());
            QCOMPARE(scores->LastGameIndex(), 0);
            QCOMPARE(scores->ShownScores().GamesPlayed, 1);
            QCOMPARE(scores->listScores->topLevelItemCount(), 1);
            QCOMPARE(scores->listScores->topLevelItem(0)->text(1), QStringLiteral("Tester"));
            QTest::keyClick(&w, Qt::Key_S);
            QVERIFY(scores->isVisible());
            QCOMPARE(scores->LastGameIndex(), 0);
            scores->close();
            w.bttShowScores->click();
            QVERIFY(scores->isVisible());
            // The default game has no web score list.
            QVERIFY(scores->panelWebscore->isHidden());

            // The language search translates the window again: seven columns, rows refilled.
            QTest::keyClick(&w, Qt::Key_L, Qt::ControlModifier);
            QTest::keyClick(&w, Qt::Key_L, Qt::ControlModifier);
            QCOMPARE(scores->listScores->columnCount(), 7);
            QCOMPARE(scores->listScores->topLevelItemCount(), 1);
            QCOMPARE(scores->LastGameIndex(), 0);

            // A new game of the same type keeps the mark; another game type shows its own list.
            w.actNewGame->trigger();
            w.actShowScores->trigger();
            QCOMPARE(scores->LastGameIndex(), 0);
            for (QAction *item : w.popSelectGame->actions())
                if (item->text() == QLatin1String("other"))
                    item->trigger();
            QCOMPARE(w.CurrentGame(), QStringLiteral("other"));
            QCOMPARE(scores->LastGameIndex(), -1);
            QCOMPARE(scores->listScores->topLevelItemCount(), 0);
            scores->move(333, 44);
            client = scores->geometry().topLeft();
        }
        // The score window's place (of its client area) is written as the program ends.
        QCOMPARE(IntSetting(QString(), QStringLiteral("Score-Left")), client.x());
        QCOMPARE(IntSetting(QString(), QStringLiteral("Score-Top")), client.y());
    }

    void giveUpIsAsked_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("answer");
        for (const char *how : {"new", "select", "close"}) {
            QTest::addRow("%s, yes", how) << QString::fromLatin1(how) << true;
            QTest::addRow("%s, no", how) << QString::fromLatin1(how) << false;
        }
    }

    void giveUpIsAsked()
    {
        QFETCH(QString, how);
        QFETCH(bool, answer);
        QFile plk(SavePath() + QStringLiteral("other.plk"));
        QVERIFY(plk.open(QIODevice::WriteOnly));
        plk.close();
        FAnswer = answer;
        TfrmMain w(Hooks());
        QVERIFY(!MakeOneMove(w).isNull());
        QPointer<TSpielfeld> board = w.Spielfeld();
        bool closed = false;
        if (how == QLatin1String("new")) {
            w.actNewGame->trigger();
        } else if (how == QLatin1String("select")) {
            QAction *other = nullptr;
            for (QAction *a : w.popSelectGame->actions())
                if (a->text() == QLatin1String("other"))
                    other = a;
            QVERIFY(other);
            other->trigger();
        } else {
            closed = w.close();
        }
        QCOMPARE(FAsked, 1);
        QCOMPARE(ScoresOnDisk(SavePath()).GamesUnfinished, answer ? 1 : 0);
        if (how == QLatin1String("close")) {
            QCOMPARE(closed, answer);
            QVERIFY(!board.isNull());
        } else {
            QCOMPARE(board.isNull(), answer);
            QCOMPARE(w.Spielfeld()->CountMoves(), answer ? 0 : 1);
        }
        if (how == QLatin1String("select"))
            QCOMPARE(w.CurrentGame(), answer ? QStringLiteral("other") : QStringLiteral("default"));
    }

    void newGameWaitsForTheMove_data()
    {
        QTest::addColumn<QString>("game");
        QTest::newRow("new game") << QString();
        QTest::newRow("game change") << QStringLiteral("other");
    }

    void newGameWaitsForTheMove()
    {
        QFETCH(QString, game);
        TfrmMain w(Hooks());
        const QPoint where = MakeOneMove(w);
        QVERIFY(!where.isNull());
        w.actUndo->trigger();
        QCOMPARE(w.Spielfeld()->CountMoves(), 0);

        QPointer<TSpielfeld> board = w.Spielfeld();
        bool ranDuringMove = false, keptBoard = false, pending = false;
        // Fires inside the move's animation, as a key press would.
        QTimer::singleShot(0, &w, [&] {
            ranDuringMove = board && board->MoveInProgress();
            if (game.isEmpty())
                w.actNewGame->trigger();
            else
                w.ChangeGameTo(game);
            keptBoard = !board.isNull();
            pending = w.RequestPending();
        });
        QTest::mouseClick(w.BoardWidget(), Qt::LeftButton, {}, where);
        QVERIFY(ranDuringMove);
        QVERIFY(keptBoard);
        QVERIFY(pending);
        QTRY_VERIFY(board.isNull());
        QVERIFY(!w.RequestPending());
        QCOMPARE(FAsked, 1);
        QCOMPARE(w.Spielfeld()->CountMoves(), 0);
        QCOMPARE(w.CurrentGame(), game.isEmpty() ? QStringLiteral("default") : game);
        QCOMPARE(ScoresOnDisk(SavePath()).GamesUnfinished, 1);
    }

    void backTileIndex_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("used");
        QTest::newRow("first") << 1 << 1;
        QTest::newRow("fifth") << 5 << 5;
        QTest::newRow("last") << 8 << 8;
        QTest::newRow("zero") << 0 << 1;
        QTest::newRow("beyond") << 9 << 1;
        QTest::newRow("negative") << -3 << 1;
    }

    void backTileIndex()
    {
        QFETCH(int, stored);
        QFETCH(int, used);
        {
            TSysComp sys;
            sys.SetProgRoot(kPlinkoraProgRoot);
            sys.SaveRegInt(QString(), QStringLiteral("Backtile-Index"), stored);
        }
        TfrmMain w(Hooks());
        QCOMPARE(w.BackTileIndex(), used);
        QCOMPARE(w.panelBttns->PanelPicture().size(), w.panelBttns->size());
        QCOMPARE(w.panelMain->Brightness(), 80);
        QCOMPARE(w.panelBttns->Brightness(), -80);
    }

    void gameMenuMarksTheCurrentGame_data()
    {
        QTest::addColumn<QString>("current");
        QTest::newRow("built-in") << QStringLiteral("default");
        QTest::newRow("from a file") << QStringLiteral("other");
        QTest::newRow("first part of a dotted name") << QStringLiteral("my");
        QTest::newRow("missing game") << QStringLiteral("ZovozUvid");
    }

    void gameMenuMarksTheCurrentGame()
    {
        QFETCH(QString, current);
        for (const char *file : {"other.plk", "my.game.plk", "notes.txt"}) {
            QFile f(SavePath() + QLatin1String(file));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // A link to a game type is one; a pipe, a folder or a dangling link under such a name is not.
        QVERIFY(QFile::link(SavePath() + QStringLiteral("other.plk"), SavePath() + QStringLiteral("linked.plk")));
        QVERIFY(QFile::link(SavePath() + QStringLiteral("gone"), SavePath() + QStringLiteral("dangling.plk")));
        QVERIFY(plk::test::MakeFifo(SavePath() + QStringLiteral("pipe.plk")));
        QVERIFY(QDir(SavePath()).mkdir(QStringLiteral("folder.plk")));
        {
            TSysComp sys;
            sys.SetProgRoot(kPlinkoraProgRoot);
            sys.SaveRegStr(QStringLiteral("Games"), QStringLiteral("Letzter Spieltyp"), current);
        }
        TfrmMain w(Hooks());
        QCOMPARE(w.CurrentGame(), current);
        // Below the games, apart from them, the entry that opens the designer; never marked.
        const QList<QAction *> all = w.popSelectGame->actions();
        QVERIFY(all.size() >= 3);
        QCOMPARE(all.last(), w.actNewGameType);
        QVERIFY(all[all.size() - 2]->isSeparator());
        QVERIFY(!w.actNewGameType->font().bold());
        QStringList captions, bold;
        for (QAction *a : w.GameItems()) {
            captions << a->text();
            if (a->font().bold())
                bold << a->text();
        }
        QCOMPARE(captions.first(), QStringLiteral("default"));
        captions.sort();
        QCOMPARE(captions, QStringList({"default", "linked", "my", "other"}));
        QCOMPARE(bold, current == QLatin1String("ZovozUvid") ? QStringList() : QStringList{current});
        // Whatever the file held, the built-in game is played in place of an unreadable one.
        QCOMPARE(w.size(), QSize(200, 389));
    }

    void newGameTypeStartsTheDesigner_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("from");
        QTest::addColumn<bool>("starts");
        QTest::newRow("built-in") << QStringLiteral("default") << QStringLiteral("default") << true;
        QTest::newRow("from a file") << QStringLiteral("other") << QStringLiteral("<save>other.plk") << true;
        // The game plays the built-in game for a file it cannot find; the designer starts from it too.
        QTest::newRow("missing game") << QStringLiteral("ZovozUvid") << QStringLiteral("default") << true;
        QTest::newRow("no designer") << QStringLiteral("default") << QStringLiteral("default") << false;
    }

    void newGameTypeStartsTheDesigner()
    {
        QFETCH(QString, current);
        QFETCH(QString, from);
        QFETCH(bool, starts);
        QFile plk(SavePath() + QStringLiteral("other.plk"));
        QVERIFY(plk.open(QIODevice::WriteOnly));
        plk.close();
        plk::test::SaveSetting(QStringLiteral("Letzter Spieltyp"), current, QStringLiteral("Games"));
        QList<QStringList> started;
        QStringList errors;
        TMainHost hooks = Hooks();
        hooks.StartDesigner = [&](const QStringList &args) {
            started << args;
            return starts;
        };
        hooks.ShowError = [&](const QString &message) { errors << message; };
        TfrmMain w(hooks);
        QCOMPARE(w.actNewGameType->text(), QStringLiteral("New game type…"));
        w.actNewGameType->trigger();
        from.replace(QStringLiteral("<save>"), SavePath());
        QCOMPARE(started, QList<QStringList>{QStringList({QStringLiteral("--new-from"), from})});
        QCOMPARE(errors.size(), starts ? 0 : 1);
        if (!starts)
            QVERIFY(errors.first().contains(QLatin1String("plinkora-designer")));
        // The game goes on as it was.
        QCOMPARE(w.CurrentGame(), current);
    }

    void lastGameIsStored()
    {
        {
            TfrmMain w(Hooks());
            w.ChangeGameTo(QStringLiteral("other"));
            QCOMPARE(w.CurrentGame(), QStringLiteral("other"));
            w.move(250, 120);
        }
        TSysComp sys;
        sys.SetProgRoot(kPlinkoraProgRoot);
        QCOMPARE(sys.ReadRegStr(QStringLiteral("Games"), QStringLiteral("Letzter Spieltyp"), QString()), QStringLiteral("other"));
        TfrmMain again(Hooks());
        QCOMPARE(again.CurrentGame(), QStringLiteral("other"));
    }

    // A game type name leads out of the save folder from no source: not from the settings, not
    // from the menu or the remote control. The game that is played then reads and writes nothing
    // outside it, and the next start does not get the name back.
    void gameNamesStayInTheSaveFolder_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("requested");
        QTest::newRow("stored, up and over") << QStringLiteral("../outside/Evil") << QString();
        QTest::newRow("stored, absolute") << QStringLiteral("/tmp/Evil") << QString();
        QTest::newRow("stored, backslash") << QStringLiteral("..\\outside\\Evil") << QString();
        QTest::newRow("stored, control character") << QStringLiteral("Evil\nname") << QString();
        QTest::newRow("requested, up and over") << QStringLiteral("default") << QStringLiteral("../outside/Evil");
        QTest::newRow("requested from the menu") << QStringLiteral("default") << QStringLiteral("&../outside/Evil");
    }

    void gameNamesStayInTheSaveFolder()
    {
        QFETCH(QString, stored);
        QFETCH(QString, requested);
        SetSetting(QStringLiteral("Games"), QStringLiteral("Letzter Spieltyp"), stored);
        const QString outside = QDir::cleanPath(SavePath() + QStringLiteral("../outside"));
        QVERIFY(QDir().mkpath(outside));
        const auto removeOutside = qScopeGuard([&] { QDir(outside).removeRecursively(); });
        {
            TfrmMain w(Hooks());
            if (!requested.isEmpty())
                w.ChangeGameTo(requested);
            QVERIFY2(!w.CurrentGame().contains(QLatin1String("Evil")), qPrintable(w.CurrentGame()));
            const QString scoreFile = w.CurrentGameType()->ScoreFileName();
            QVERIFY2(QFileInfo(scoreFile).absolutePath() == QFileInfo(SavePath()).absolutePath() && !scoreFile.contains(u'\n'),
                     qPrintable(scoreFile));
            while (!w.Spielfeld()->IsGameOver())
                QVERIFY(!MakeOneMove(w).isNull());
        }
        QVERIFY(QDir(outside).isEmpty());
        QVERIFY(!QFile::exists(QStringLiteral("/tmp/Evil.pks")));
        TSysComp sys;
        sys.SetProgRoot(kPlinkoraProgRoot);
        QVERIFY(!sys.ReadRegStr(QStringLiteral("Games"), QStringLiteral("Letzter Spieltyp"), QString()).contains(QLatin1String("Evil")));
    }

    // A save folder stored empty or relative would make / or the working folder the save folder:
    // it counts as none stored, and the default folder is used.
    void unusableStoredSaveFolder_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("empty") << QString();
        QTest::newRow("relative") << QStringLiteral("games");
        QTest::newRow("relative with a separator") << QStringLiteral("games/");
        QTest::newRow("a dot") << QStringLiteral(".");
    }

    void unusableStoredSaveFolder()
    {
        QFETCH(QString, stored);
        SetSetting(QString(), QStringLiteral("Savepath"), stored);
        TfrmMain w(Hooks());
        QVERIFY2(w.SavePath() != QStringLiteral("/") && !QDir::isRelativePath(w.SavePath()), qPrintable(w.SavePath()));
        QCOMPARE(QDir::cleanPath(w.SavePath()), QDir::cleanPath(DefaultSavePath(QString())));
    }

    // A wide user picture gives the default game a low board: About gives way to Quit, and comes
    // back in the small window.
    void lowBoardAndModeSwitch()
    {
        SetSetting(QString(), QStringLiteral("Kleines Fenster verwenden"), false);
        QVERIFY(QDir(SavePath()).mkdir(QStringLiteral("default")));
        QVERIFY(WritePicture(SavePath() + QStringLiteral("default/wide.bmp"), QSize(400, 100), Qt::darkGreen));
        TfrmMain w(Hooks());
        QVERIFY(FErrors.isEmpty());
        QCOMPARE(w.Spielfeld()->Height(), 125);
        QCOMPARE(w.Spielfeld()->Width(), 500);
        QCOMPARE(w.size(), QSize(40 + 500 + 21, 125 + 85));
        QVERIFY(!w.bttAbout->isVisible());
        QVERIFY(w.bttQuit->isVisible());
        QCOMPARE(w.bttQuit->pos(), QPoint(4, 176));
        // Below Quit the column has 136 pixels in all: no room for Redo and Hint.
        QVERIFY(!w.bttRedo->isVisible());
        QVERIFY(!w.bttHint->isVisible());

        w.SetUseSmallWindow(true);
        w.SetWindowType();
        QVERIFY(!w.windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(w.isVisible());
        // The points and tiles left below the board, beside each other on a board this wide.
        QCOMPARE(w.size(), QSize(500, 125 + 37 + 41));
        QVERIFY(w.bttAbout->isVisible());
        QCOMPARE(w.bttAbout->pos(), QPoint(172, 4));
        QVERIFY(!w.bttQuit->isVisible());
        QVERIFY(!w.panelTop->isVisible());
        // The wide row has room for them after About.
        QVERIFY(w.bttRedo->isVisible());
        QCOMPARE(w.bttRedo->pos(), QPoint(200, 4));
        QVERIFY(w.bttHint->isVisible());
        QCOMPARE(w.bttHint->pos(), QPoint(228, 4));
        QCOMPARE(w.bttHint->parentWidget(), static_cast<QWidget *>(w.panelBttns));

        w.SetUseSmallWindow(false);
        w.SetWindowType();
        QVERIFY(w.windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(w.isVisible());
        QCOMPARE(w.size(), QSize(561, 210));
    }

    void userPicturesInTurn_data()
    {
        QTest::addColumn<bool>("throughLink");
        QTest::newRow("folder named like the game") << false;
        QTest::newRow("link to a folder") << true;
    }

    void userPicturesInTurn()
    {
        QFETCH(bool, throughLink);
        QTemporaryDir elsewhere;
        const QString folder = throughLink ? elsewhere.path() + QStringLiteral("/Holiday") : SavePath() + QStringLiteral("default");
        QVERIFY(QDir().mkpath(folder));
        if (throughLink)
            QVERIFY(QFile::link(folder, SavePath() + QStringLiteral("default.lnk")));
        // Pictures of different proportions, so that each leaves its own board behind.
        QVERIFY(WritePicture(folder + QStringLiteral("/a.jpg"), QSize(200, 300), Qt::red));
        QVERIFY(WritePicture(folder + QStringLiteral("/b.bmp"), QSize(300, 200), Qt::green));
        QVERIFY(WritePicture(folder + QStringLiteral("/c.jpeg"), QSize(400, 100), Qt::blue));
        QVERIFY(WritePicture(folder + QStringLiteral("/notes.png"), QSize(10, 10), Qt::blue));
        // Only pictures in files: a pipe named like one is passed over, never waited on.
        QVERIFY(plk::test::MakeFifo(folder + QStringLiteral("/pipe.jpg")));
        const QDir dir(folder);
        QStringList order;
        for (const char *pattern : {"*.jpg", "*.jpeg", "*.bmp"})
            order += dir.entryList({QLatin1String(pattern)}, QDir::Files, QDir::Unsorted);
        QCOMPARE(order.size(), 3);
        auto boardFor = [&](const QString &name) {
            TGameType gt(nullptr, QStringLiteral("default"), SavePath());
            gt.SetUseThisBack(dir.filePath(name));
            return QSize(gt.Columns(), gt.Rows());
        };

        TfrmMain w(Hooks());
        const QString key = QFileInfo(folder).fileName();
        for (int game = 0; game < 4; ++game) {
            if (game > 0)
                w.actNewGame->trigger();
            const QString expected = order.at(game % 3);
            QCOMPARE(w.CurrentGameType()->UseThisBack(), dir.filePath(expected));
            QCOMPARE(QSize(w.Spielfeld()->Columns(), w.Spielfeld()->Rows()), boardFor(expected));
            QCOMPARE(w.Spielfeld()->DrawType(), dtHideBack);
            QCOMPARE(IntSetting(key, QStringLiteral("User-Bilder-Index")), game % 3 + 1);
        }
        QVERIFY(FErrors.isEmpty());

        // Without the folder the game type's own background is back.
        w.close();
        QVERIFY(QDir(folder).removeRecursively());
        TfrmMain again(Hooks());
        QVERIFY(again.CurrentGameType()->UseThisBack().isEmpty());
        QCOMPARE(QSize(again.Spielfeld()->Columns(), again.Spielfeld()->Rows()), QSize(8, 12));
    }

    void unusableUserPicture_data()
    {
        QTest::addColumn<int>("storedIndex");
        QTest::newRow("first start") << -12345;
        QTest::newRow("damaged stored number") << -7;
    }

    void unusableUserPicture()
    {
        QFETCH(int, storedIndex);
        QVERIFY(QDir(SavePath()).mkdir(QStringLiteral("default")));
        QFile broken(SavePath() + QStringLiteral("default/broken.jpg"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a picture at all");
        broken.close();
        if (storedIndex != -12345)
            SetSetting(QStringLiteral("default"), QStringLiteral("User-Bilder-Index"), storedIndex);
        TfrmMain w(Hooks());
        QCOMPARE(FErrors.size(), 1);
        QVERIFY(FErrors.first().contains(QStringLiteral("broken.jpg")));
        // The game was set up all the same, with the game type's own board and background.
        QVERIFY(!w.DealUnderWay());
        QVERIFY(w.actNewGame->isEnabled());
        QCOMPARE(w.GameStatus(), QStringLiteral("GameInProgress"));
        QCOMPARE(QSize(w.Spielfeld()->Columns(), w.Spielfeld()->Rows()), QSize(8, 12));
        QCOMPARE(w.Spielfeld()->StonesLeft(), 96);
        QCOMPARE(IntSetting(QStringLiteral("default"), QStringLiteral("User-Bilder-Index")), 1);
    }

    void changeBackTile_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("expected");
        for (const char *c : {"panelBttns", "panelBottom", "panelBack", "panelTop", "StoneStat"})
            QTest::addRow("%s", c) << QString::fromLatin1(c) << 1 << 3 << 4;
        QTest::newRow("from the last to the first") << "panelBttns" << 1 << 8 << 1;
        QTest::newRow("eight times round") << "panelBack" << 8 << 5 << 5;
    }

    void changeBackTile()
    {
        QFETCH(QString, control);
        QFETCH(int, clicks);
        QFETCH(int, start);
        QFETCH(int, expected);
        SetSetting(QString(), QStringLiteral("Kleines Fenster verwenden"), false);
        SetSetting(QString(), QStringLiteral("Backtile-Index"), start);
        TfrmMain w(Hooks());
        auto *target = w.findChild<QWidget *>(control);
        QVERIFY(target);
        const QImage before = w.panelBttns->PanelPicture();
        for (int i = 0; i < clicks; ++i)
            QTest::mouseDClick(target, Qt::LeftButton, {}, QPoint(target->width() - 3, target->height() - 3));
        QCOMPARE(w.BackTileIndex(), expected);
        QCOMPARE(IntSetting(QString(), QStringLiteral("Backtile-Index")), expected);
        QCOMPARE(w.panelBttns->PanelPicture() == before, expected == start);
        // The remaining-tiles strip draws over a fresh copy of its panel.
        const QRect under = w.StoneStat()->geometry() & w.panelBottom->rect();
        QCOMPARE(w.StoneStat()->BackCache().copy(QRect(QPoint(0, 0), under.size())), w.panelBottom->PanelPicture().copy(under));
    }

    // Each of the window's own settings is written the moment the player changes it. A settings
    // file that can no longer be replaced (here a folder in its place, which stops root as well)
    // costs that setting, never the game.
    void settingsThatCannotBeWritten_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("double-click on a panel") << "backtile";
        QTest::newRow("group outline key") << "H";
        QTest::newRow("zoom key") << "Ctrl++";
    }

    void settingsThatCannotBeWritten()
    {
        QFETCH(QString, change);
        TfrmMain w(Hooks());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QString hive = TSysComp::UserHiveFileName();
        QVERIFY(QFile::remove(hive));
        QVERIFY(QDir().mkpath(hive));
        const int tile = w.BackTileIndex();
        if (change == QLatin1String("backtile"))
            QTest::mouseDClick(w.panelBttns, Qt::LeftButton, {}, QPoint(3, 3));
        else
            QTest::keySequence(&w, QKeySequence(change));
        QVERIFY(QDir().rmdir(hive));
        // The change applies to this run all the same.
        if (change == QLatin1String("backtile"))
            QCOMPARE(w.BackTileIndex(), tile % 8 + 1);
        // The outline is on from the start: H switches it off.
        if (change == QLatin1String("H"))
            QVERIFY(!w.actShowGroup->isChecked());
        if (change == QLatin1String("Ctrl++"))
            QCOMPARE(w.Zoom(), 125);
        QVERIFY(w.isVisible());
    }

    void dragTitlePanel_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("moves");
        QTest::newRow("left button on the panel") << "panelTop" << int(Qt::LeftButton) << 0 << true;
        QTest::newRow("left button on the title") << "title" << int(Qt::LeftButton) << 0 << true;
        QTest::newRow("right button") << "panelTop" << int(Qt::RightButton) << 0 << false;
        QTest::newRow("two buttons") << "panelTop" << int(Qt::LeftButton | Qt::RightButton) << 0 << false;
        QTest::newRow("shift held") << "panelTop" << int(Qt::LeftButton) << int(Qt::ShiftModifier) << false;
        QTest::newRow("ctrl held") << "title" << int(Qt::LeftButton) << int(Qt::ControlModifier) << false;
        QTest::newRow("alt held") << "panelTop" << int(Qt::LeftButton) << int(Qt::AltModifier) << false;
    }

    void dragTitlePanel()
    {
        QFETCH(QString, control);
        QFETCH(int, buttons);
        QFETCH(int, modifiers);
        QFETCH(bool, moves);
        SetSetting(QString(), QStringLiteral("Kleines Fenster verwenden"), false);
        SetSetting(QString(), QStringLiteral("Links"), 100);
        SetSetting(QString(), QStringLiteral("Oben"), 80);
        TfrmMain w(Hooks());
        QCOMPARE(w.pos(), QPoint(100, 80));
        QWidget *target = control == QLatin1String("title") ? static_cast<QWidget *>(w.lblPlinkoraTitel) : w.panelTop;
        const auto button = Qt::MouseButton(buttons & Qt::LeftButton ? Qt::LeftButton : Qt::RightButton);
        const QPointF down(20, 10), to(50, 4);
        QMouseEvent press(QEvent::MouseButtonPress, down, target->mapToGlobal(down), button, Qt::MouseButtons(buttons),
                          Qt::KeyboardModifiers(modifiers));
        QCoreApplication::sendEvent(target, &press);
        QMouseEvent move(QEvent::MouseMove, to, target->mapToGlobal(to), Qt::NoButton, Qt::MouseButtons(buttons),
                         Qt::KeyboardModifiers(modifiers));
        QCoreApplication::sendEvent(target, &move);
        QCOMPARE(w.pos(), moves ? QPoint(130, 74) : QPoint(100, 80));
    }

    // The score file's folder vanished under the running game: the result is lost, but the game
    // ends like any other and a new one can start.
    void scoreFileCannotBeWritten()
    {
        TfrmMain w(Hooks());
        QVERIFY(FSave->remove());
        while (!w.Spielfeld()->IsGameOver())
            QVERIFY(!MakeOneMove(w).isNull());
        QCOMPARE(FErrors.size(), 1);
        QVERIFY(!w.Spielfeld()->MoveInProgress());
        QVERIFY(w.GameStatus() == QLatin1String("GameWon") || w.GameStatus() == QLatin1String("GameOver"));
        QVERIFY(w.actNewGame->isEnabled());
        QPointer<TSpielfeld> old = w.Spielfeld();
        w.actNewGame->trigger();
        QVERIFY(old.isNull());
        QCOMPARE(w.GameStatus(), QStringLiteral("GameInProgress"));
        QCOMPARE(FAsked, 0);
    }

    // Closing the window during a move waits for the move, then asks and records as usual.
    void closeWaitsForTheMove()
    {
        TfrmMain w(Hooks());
        const QPoint where = MakeOneMove(w);
        QVERIFY(!where.isNull());
        w.actUndo->trigger();
        QPointer<TSpielfeld> board = w.Spielfeld();
        bool closedAtOnce = true;
        QTimer::singleShot(0, &w, [&] { closedAtOnce = w.close(); });
        QTest::mouseClick(w.BoardWidget(), Qt::LeftButton, {}, where);
        QVERIFY(!closedAtOnce);
        QTRY_VERIFY(!w.isVisible());
        QCOMPARE(FAsked, 1);
        QVERIFY(!board.isNull());
        QVERIFY(!board->MoveInProgress());
        QCOMPARE(board->CountMoves(), 1);
        QCOMPARE(ScoresOnDisk(SavePath()).GamesUnfinished, 1);
    }

    void camouflage()
    {
        TfrmMain w(Hooks());
        const auto icon = [&w] { return w.windowIcon().pixmap(32, 32).toImage(); };
        const QImage programIcon = icon();
        QVERIFY(!programIcon.isNull());
        // An ordinary minimise and restore changes nothing.
        w.showMinimized();
        w.showNormal();
        QCOMPARE(w.windowTitle(), QStringLiteral("Plinkora NG"));
        QVERIFY(!w.Camouflaged());
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(w.Camouflaged());
        QCOMPARE(w.windowTitle(), QStringLiteral("Microsoft Word - Document 1"));
        QVERIFY(icon() != programIcon);
        QVERIFY(w.isMinimized());
        w.showNormal();
        QCOMPARE(w.windowTitle(), QStringLiteral("Plinkora NG"));
        QCOMPARE(icon(), programIcon);
        w.showMinimized();
        w.showNormal();
        QCOMPARE(w.windowTitle(), QStringLiteral("Plinkora NG"));
        // Both icons fit into one request of the smallest size every X server takes (65,535
        // words: a width, a height and the pixels of each size).
        for (const QIcon &shown : {ProgramIcon(QStringLiteral("Mainicon")), ProgramIcon(QStringLiteral("WordIcon"))}) {
            QVERIFY(!shown.availableSizes().isEmpty());
            qint64 words = 0;
            for (const QSize &size : shown.availableSizes())
                words += 2 + qint64(size.width()) * size.height();
            QVERIFY2(words <= 65535, qPrintable(QString::number(words)));
        }
    }

    // Nothing ticks while the window cannot be seen; it is up to date the moment it shows again.
    void pointsRefreshFollowsVisibility()
    {
        TfrmMain w(Hooks());
        QVERIFY(w.timerPoints.isActive());
        w.showMinimized();
        QVERIFY(!w.timerPoints.isActive());
        QVERIFY(!MakeOneMove(w).isNull());
        w.lblPoints->setText(QStringLiteral("stale"));
        w.showNormal();
        QVERIFY(w.timerPoints.isActive());
        QCOMPARE(w.lblPoints->text(), QString::number(w.Spielfeld()->Points()));
        w.hide();
        QVERIFY(!w.timerPoints.isActive());
        w.show();
        QVERIFY(w.timerPoints.isActive());
    }

    // Where there is no desktop folder, the first start makes no link and says nothing about it;
    // Ctrl+D still tells why it cannot make one.
    void firstStartWithoutADesktop()
    {
        QFile::remove(TSysComp::UserHiveFileName());
        SetSetting(QString(), QStringLiteral("Savepath"), FSave->path());
        SetSetting(QString(), QStringLiteral("Klänge abspielen"), false);
        const QString desktop = FHome.path() + QStringLiteral("/Desktop");
        QDir(desktop).removeRecursively();
        QByteArray said;
        {
            const plk::test::TStderrCapture capture;
            TfrmMain w(Hooks());
            said = capture.Text();
            QCOMPARE(IntSetting(QString(), QStringLiteral("Version")), 1);
            QVERIFY(FErrors.isEmpty());
            QTest::keyClick(&w, Qt::Key_D, Qt::ControlModifier);
            QCOMPARE(FErrors.size(), 1);
            QVERIFY2(FErrors[0].contains(desktop), qPrintable(FErrors[0]));
        }
        QVERIFY2(!said.contains("Desktop"), said.constData());
        QVERIFY(!QFileInfo::exists(desktop));
    }

    void firstStart()
    {
        QFile::remove(TSysComp::UserHiveFileName());
        SetSetting(QString(), QStringLiteral("Savepath"), FSave->path());
        SetSetting(QString(), QStringLiteral("Klänge abspielen"), false);
        const QString desktop = FHome.path() + QStringLiteral("/Desktop");
        QVERIFY(QDir().mkpath(desktop));
        const QString link = desktop + QStringLiteral("/Plinkora Divo Razududuro.desktop");
        QFile::remove(link);
        {
            TfrmMain w(Hooks());
            QCOMPARE(IntSetting(QString(), QStringLiteral("Version")), 1);
            TSysComp sys;
            sys.SetProgRoot(kPlinkoraProgRoot);
            QCOMPARE(sys.ReadRegStr(QStringLiteral("Divu Dudivove"), QStringLiteral("WoDumichfindest"), QString()),
                     QCoreApplication::applicationFilePath());
            QVERIFY(QFile::exists(link));
            // No ZovozUvid.plk in the save folder: the built-in game, nothing marked.
            QCOMPARE(w.CurrentGame(), QStringLiteral("ZovozUvid"));
            QCOMPARE(w.CurrentGameName(), QStringLiteral("default"));
            QCOMPARE(w.pos(), QPoint(10, 10));
            w.move(250, 120);
        }
        QCOMPARE(IntSetting(QString(), QStringLiteral("Links")), 250);
        QCOMPARE(IntSetting(QString(), QStringLiteral("Oben")), 120);
        // A second start makes no link again.
        QVERIFY(QFile::remove(link));
        TfrmMain again(Hooks());
        QVERIFY(!QFile::exists(link));
        QCOMPARE(again.pos(), QPoint(250, 120));
        // Ctrl+D does, and twice still leaves one.
        QTest::keyClick(&again, Qt::Key_D, Qt::ControlModifier);
        QTest::keyClick(&again, Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(QDir(desktop).entryList(QDir::Files), QStringList{QFileInfo(link).fileName()});
        QVERIFY(FErrors.isEmpty());
    }

    void translationFollowsTheActions()
    {
        TfrmMain w(Hooks());
        QCOMPARE(w.actNewGame->text(), QStringLiteral("New"));
        QCOMPARE(w.bttNew->toolTip(), QStringLiteral("Start a new game."));
        QCOMPARE(w.bttUndo->toolTip(), QStringLiteral("Take back last move (press shift to restart the game)."));
        QCOMPARE(w.actHelp->text(), QStringLiteral("Help"));
        QVERIFY(w.bttNew->text().isEmpty());
        // Ctrl+L with no language file for this system keeps English and translates again.
        QTest::keyClick(&w, Qt::Key_L, Qt::ControlModifier);
        QCOMPARE(w.lblPoints->text(), QStringLiteral("Points"));
        QCOMPARE(w.bttQuit->toolTip(), QStringLiteral("Terminate the game."));
    }

    void tooltipsCanBeSwitchedOff()
    {
        SetSetting(QString(), QStringLiteral("Tooltip zeigen"), false);
        TfrmMain w(Hooks());
        for (QToolButton *b : w.findChildren<QToolButton *>())
            QVERIFY2(b->toolTip().isEmpty(), qPrintable(b->objectName()));
    }

    // Keys that arrive while the first deal still runs: New and Select wait for its end; the
    // configuration and about dialogs cannot be opened before it.
    void dealKeepsNewAndSelectOut()
    {
        TMainHost hooks = Hooks();
        hooks.BoardCreated = [](TSpielfeld *b) {
            b->SetAnimationInterval(1);
            b->SeedSource = [] { return quint32(4711); };
        };
        bool duringDeal = false, newEnabled = true, selectEnabled = true, configEnabled = true, aboutEnabled = true;
        QPointer<TSpielfeld> dealt;
        TfrmMain *window = nullptr;
        QTimer::singleShot(5, [&] {
            for (QWidget *top : QApplication::topLevelWidgets())
                if (auto *w = qobject_cast<TfrmMain *>(top))
                    window = w;
            if (!window || !window->Spielfeld())
                return;
            duringDeal = window->DealUnderWay();
            newEnabled = window->actNewGame->isEnabled();
            selectEnabled = window->actSelectGame->isEnabled();
            configEnabled = window->actConfig->isEnabled() || window->bttConfig->isEnabled();
            aboutEnabled = window->actAbout->isEnabled() || window->bttAbout->isEnabled();
            dealt = window->Spielfeld();
            window->actNewGameExecute(window->actNewGame);
            window->actSelectGameExecute(window->actSelectGame);
        });
        TfrmMain w(hooks);
        QVERIFY(window == &w);
        QVERIFY(duringDeal);
        QVERIFY(!newEnabled);
        QVERIFY(!selectEnabled);
        QVERIFY(!configEnabled);
        QVERIFY(!aboutEnabled);
        QCOMPARE(w.Spielfeld(), dealt.data());
        QVERIFY(!w.popSelectGame->isVisible());
        QVERIFY(!w.DealUnderWay());
        QVERIFY(w.actNewGame->isEnabled());
        QVERIFY(w.actSelectGame->isEnabled());
        QVERIFY(w.actConfig->isEnabled() && w.bttConfig->isEnabled());
        QVERIFY(w.actAbout->isEnabled() && w.bttAbout->isEnabled());
        // After the deal, N with no move made starts a new game without asking.
        QTest::keyClick(&w, Qt::Key_N);
        QVERIFY(dealt.isNull());
        QCOMPARE(FAsked, 0);
    }

    // An installed program's games reach a new save folder; the player's own files stay.
    void saveFolderGetsTheInstalledGames()
    {
        QTemporaryDir games, save;
        auto write = [](const QString &file, const QByteArray &bytes) {
            QFile f(file);
            return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
        };
        QVERIFY(write(games.filePath(QStringLiteral("Shipped.plk")), "shipped"));
        QVERIFY(write(games.filePath(QStringLiteral("Mine.plk")), "shipped too"));
        QVERIFY(write(games.filePath(QStringLiteral("readme.txt")), "not a game"));
        QVERIFY(write(save.filePath(QStringLiteral("Mine.plk")), "the player's own"));
        SeedSaveFolder(save.path(), games.path());
        QStringList files = QDir(save.path()).entryList(QDir::Files);
        files.sort();
        QCOMPARE(files, QStringList({"Mine.plk", "Shipped.plk"}));
        QFile mine(save.filePath(QStringLiteral("Mine.plk")));
        QVERIFY(mine.open(QIODevice::ReadOnly));
        QCOMPARE(mine.readAll(), QByteArray("the player's own"));
        // No games folder at all: nothing happens.
        SeedSaveFolder(save.path(), games.filePath(QStringLiteral("missing")));
        QCOMPARE(QDir(save.path()).entryList(QDir::Files).size(), 2);
    }

    // Quit ends the program at once: no question, no score entry, but the window's settings
    // are still written when it goes.
    void quitAsksNothing()
    {
        QPoint client;
        {
            TfrmMain w(Hooks());
            QVERIFY(!MakeOneMove(w).isNull());
            w.move(120, 90);
            QTimer::singleShot(0, &w, [&w] { w.bttQuit->click(); });
            QTimer guard;
            guard.setSingleShot(true);
            QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
            guard.start(10000);
            QCOMPARE(QCoreApplication::exec(), 0);
            QCOMPARE(FAsked, 0);
            QVERIFY(w.isVisible());
            client = w.geometry().topLeft();
        }
        QVERIFY(!QFile::exists(SavePath() + QStringLiteral("default.pks")));
        // The framed small window comes back with its client area where it was.
        QCOMPARE(QPoint(IntSetting(QString(), QStringLiteral("Links")), IntSetting(QString(), QStringLiteral("Oben"))), client);
        TfrmMain again(Hooks());
        QCOMPARE(again.geometry().topLeft(), client);
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
