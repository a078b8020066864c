// The main window in the small mode: its layout, the enabling of its actions through a game
// played with the mouse, results in the score file, the give-up question, and new games that
// arrive while a move is still animating.

#include "engine/Spielfeld.h"
#include "engine/Stein.h"
#include "gametype/GameType.h"
#include "shell/BoardWidget.h"
#include "shell/Main.h"
#include "shell/PicPanel.h"
#include "shell/PopupText.h"
#include "system/SysInfo.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace plk;

class TestMainWindow : public QObject {
    Q_OBJECT

private:
    QTemporaryDir FHome;
    std::unique_ptr<QTemporaryDir> FSave;
    bool FAnswer = true;
    int FAsked = 0;

    QString SavePath() const { return FSave->path() + QLatin1Char('/'); }

    TMainHooks Hooks(bool shift = false)
    {
        TMainHooks h;
        h.BoardCreated = [](TSpielfeld *b) {
            b->SetAnimationInterval(0);
            b->SeedSource = [] { return quint32(4711); };
            b->Clock = [] { return 46000.5; };
        };
        h.ConfirmGiveUp = [this] {
            ++FAsked;
            return FAnswer;
        };
        h.AskPlayer = [](QString &name, QString &mail) {
            name = QStringLiteral("Tester");
            mail = QStringLiteral("t@example.org");
            return true;
        };
        h.ShiftHeld = [shift] { return shift; };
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

    static TScoreList ScoresOnDisk(const QString &savePath)
    {
        TGameType gt(nullptr, QStringLiteral("default"), savePath);
        return gt.Score();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(FHome.isValid());
        qputenv("HOME", FHome.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (FHome.path() + QStringLiteral("/config")).toUtf8());
    }

    void init()
    {
        FSave = std::make_unique<QTemporaryDir>();
        QVERIFY(FSave->isValid());
        FAnswer = true;
        FAsked = 0;
        TSysComp sys;
        sys.SetProgRoot(kPlinkoraProgRoot);
        sys.SaveRegStr(QString(), QStringLiteral("Savepath"), FSave->path());
        sys.SaveRegBool(QString(), QStringLiteral("Kleines Fenster verwenden"), true);
        sys.SaveRegBool(QString(), QStringLiteral("Klänge abspielen"), false);
        sys.SaveRegInt(QString(), QStringLiteral("Version"), 1);
        sys.SaveRegStr(QStringLiteral("Games"), QStringLiteral("Letzter Spieltyp"), QStringLiteral("default"));
    }

    void smallWindowLayout_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QPoint>("pos");
        QTest::addColumn<bool>("visible");
        QTest::newRow("select") << "bttSelect" << QPoint(4, 4) << true;
        QTest::newRow("new") << "bttNew" << QPoint(32, 4) << true;
        QTest::newRow("undo") << "bttUndo" << QPoint(60, 4) << true;
        QTest::newRow("scores") << "bttShowScores" << QPoint(88, 4) << true;
        QTest::newRow("config") << "bttConfig" << QPoint(116, 4) << true;
        QTest::newRow("help") << "bttHelp" << QPoint(144, 4) << true;
        QTest::newRow("about") << "bttAbout" << QPoint(172, 4) << true;
        QTest::newRow("quit") << "bttQuit" << QPoint(0, 0) << false;
    }

    void smallWindowLayout()
    {
        QFETCH(QString, button);
        QFETCH(QPoint, pos);
        QFETCH(bool, visible);
        TfrmMain w(Hooks());
        QVERIFY(w.UseSmallWindow());
        QCOMPARE(w.size(), QSize(200, 337));
        QCOMPARE(w.BoardWidget()->parentWidget(), static_cast<QWidget *>(w.panelMain));
        QCOMPARE(w.BoardWidget()->pos(), QPoint(0, 0));
        QCOMPARE(w.BoardWidget()->size(), QSize(200, 300));
        QCOMPARE(w.panelMain->geometry(), QRect(1, 1, 198, 300));
        QVERIFY(w.panelBttns->isVisible());
        QVERIFY(!w.panelBottom->isVisible());
        QVERIFY(!w.panelTop->isVisible());
        auto *b = w.findChild<QToolButton *>(button);
        QVERIFY(b);
        QCOMPARE(b->pos(), pos);
        QCOMPARE(b->isVisible(), visible);
        QVERIFY(!b->icon().isNull());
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
        QVERIFY(!w.DealRunning());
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
        {
            TSysComp sys;
            sys.SetProgRoot(kPlinkoraProgRoot);
            sys.SaveRegStr(QStringLiteral("Games"), QStringLiteral("Letzter Spieltyp"), current);
        }
        TfrmMain w(Hooks());
        QCOMPARE(w.CurrentGame(), current);
        QStringList captions, bold;
        for (QAction *a : w.popSelectGame->actions()) {
            captions << a->text();
            if (a->font().bold())
                bold << a->text();
        }
        QCOMPARE(captions.first(), QStringLiteral("default"));
        captions.sort();
        QCOMPARE(captions, QStringList({"default", "my", "other"}));
        QCOMPARE(bold, current == QLatin1String("ZovozUvid") ? QStringList() : QStringList{current});
        // Whatever the file held, the built-in game is played in place of an unreadable one.
        QCOMPARE(w.size(), QSize(200, 337));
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
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
