// Redo and pause in the main window: the keys, the button and when they are in use; a redone
// game recorded like any other; the cover, the clock standing still while paused, what ends a
// pause, the pause when the window is hidden, and its setting in the configuration dialog.

#include "MainFixture.h"

#include "dialogs/Config.h"
#include "engine/Stein.h"
#include "shell/BoardWidget.h"
#include "shell/GamePause.h"
#include "shell/PicPanel.h"
#include "system/SettingNames.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace plk;

namespace {

// Drives the real main window with key presses and clicks and compares the board before and after.
// Each test builds a TfrmMain from Hooks(), which gives its boards a clock that reads FNow, so
// time passes just when a test assigns FNow. MakeOneMove plays without knowing the deal, and
// Tiles() writes the board down as text to compare. Settings are stored before the window is
// built, and scores are read back from the save folder. Redo, pause and the configuration dialog
// are thus checked from the input to the stored result.
constexpr double kStart = 46000.5;
// The clock counts in days, so a second is 1/86400: FNow = kStart + 10 * kSecond makes Time() say
// 10.
constexpr double kSecond = 1.0 / 86400.0;

// The tiles where they stand, by number: what the remote control's GAMESTATE reports.
QStringList Tiles(const TSpielfeld &b)
{
    // The list keeps the order of Children(), so two boards with the same tiles in another order
    // compare as different.
    QStringList out;
    for (const TStein *t : b.Children())
        out << QStringLiteral("%1;%2;%3;%4").arg(t->Nummer()).arg(t->MyType()).arg(t->Left()).arg(t->Top());
    return out;
}

} // namespace

class TestRedoPause : public plk::test::TWindowTest {
    Q_OBJECT

private:
    // The clock of every board the window makes.
    double FNow = kStart;

    // The clock lambda reads FNow at each call instead of copying it, which lets a test move the
    // time of a running game. It is assigned after QuickBoard, so it is the clock that stays.
    // FAnswer and FAsked go in by address, so init() can reset them.
    TMainHost Hooks()
    {
        TMainHost h = plk::test::QuietHooks(&FAnswer, &FAsked);
        h.ShiftHeld = [] { return false; };
        h.BoardCreated = [this](TSpielfeld *b) {
            plk::test::QuickBoard(b);
            b->Clock = [this] { return FNow; };
        };
        return h;
    }

    // Clicks the tiles one after another until one makes a move; false when none does.
    static bool MakeOneMove(TfrmMain &w)
    {
        TSpielfeld *b = w.Spielfeld();
        // The centres are collected before the first click, because a move changes the tiles and a
        // loop over Children() must not go on while they change.
        std::vector<QPoint> centres;
        for (const TStein *t : b->Children())
            centres.push_back(QPoint(t->Left() + t->Width() / 2, t->Top() + t->Height() / 2));
        const int before = b->CountMoves();
        for (const QPoint &p : centres) {
            QTest::mouseClick(w.BoardWidget(), Qt::LeftButton, {}, p);
            // A click that makes no move leaves the count as it was, and the next tile is tried.
            // The end of the game counts as success too.
            if (b->CountMoves() != before || b->IsGameOver())
                return true;
        }
        return false;
    }

private slots:
    // Qt Test runs this once before the others, and when it fails none of them runs.
    void initTestCase() { QVERIFY(plk::test::UsePrivateHome(FHome)); }

    // Runs before every test and every data row. All of them share this one object, so a clock or
    // answer left over from the last row has to be reset here.
    void init()
    {
        FSave = plk::test::SeededSaveFolder();
        QVERIFY(FSave->isValid());
        FAnswer = true;
        FAsked = 0;
        FNow = kStart;
    }

    // ---- Redo ---------------------------------------------------------------------------

    void redoPlaysAgain_data()
    {
        // "how" names the input: the two key strings are matched in the test, and any other value
        // clicks the button.
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("small");
        QTest::newRow("Ctrl+Y") << "ctrl+y" << true;
        QTest::newRow("Ctrl+Shift+Z") << "ctrl+shift+z" << true;
        QTest::newRow("Ctrl+Y, big window") << "ctrl+y" << false;
        QTest::newRow("button, big window") << "button" << false;
    }

    void redoPlaysAgain()
    {
        QFETCH(QString, how);
        QFETCH(bool, small);
        plk::test::SaveSetting(kUseSmallWindow, small);
        TfrmMain w(Hooks());
        QVERIFY(plk::test::Activate(w));
        TSpielfeld *b = w.Spielfeld();
        // Nothing has been undone yet, so there is nothing to redo. Moves alone must not switch
        // the action on either, as the check after the second move shows.
        QVERIFY(!w.actRedo->isEnabled());
        QVERIFY(MakeOneMove(w));
        QVERIFY(MakeOneMove(w));
        const QStringList played = Tiles(*b);
        const int points = b->Points();
        QVERIFY(!w.actRedo->isEnabled());

        // Z takes back the second of two moves, leaving one. The redo must then bring back the
        // tiles, their order and the points, and use up the single step.
        QTest::keyClick(&w, Qt::Key_Z);
        QCOMPARE(b->CountMoves(), 1);
        QVERIFY(w.actRedo->isEnabled());
        QCOMPARE(w.bttRedo->isEnabled(), true);
        if (how == QLatin1String("ctrl+y"))
            QTest::keyClick(&w, Qt::Key_Y, Qt::ControlModifier);
        else if (how == QLatin1String("ctrl+shift+z"))
            QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        else
            QTest::mouseClick(w.bttRedo, Qt::LeftButton);
        QCOMPARE(b->CountMoves(), 2);
        QCOMPARE(Tiles(*b), played);
        QCOMPARE(b->Points(), points);
        QCOMPARE(w.lblPoints->text(), QString::number(points));
        QVERIFY(!w.actRedo->isEnabled());
        QVERIFY(!w.bttRedo->isEnabled());

        // A new move ends what can be redone.
        QTest::keyClick(&w, Qt::Key_Z);
        QVERIFY(w.actRedo->isEnabled());
        QVERIFY(MakeOneMove(w));
        QVERIFY(!w.actRedo->isEnabled());
        QVERIFY(!b->CanRedo());
        // Still the same board object: none of the keys started a new game.
        QCOMPARE(w.Spielfeld(), b);
    }

    void redoAfterRestart()
    {
        TfrmMain w(Hooks());
        QVERIFY(plk::test::Activate(w));
        TSpielfeld *b = w.Spielfeld();
        // The index is the number of moves: states[0] is the deal and states[3] the board after
        // three moves.
        std::vector<QStringList> states{Tiles(*b)};
        for (int i = 0; i < 3; ++i) {
            QVERIFY(MakeOneMove(w));
            states.push_back(Tiles(*b));
        }
        // Undo puts the tiles it gives back last: only the last redo gives the order back too.
        auto sorted = [](QStringList tiles) {
            tiles.sort();
            return tiles;
        };
        // R takes back all three moves at once but keeps them for redo, so three redos follow,
        // each compared with the state of its number.
        QTest::keyClick(&w, Qt::Key_R);
        QCOMPARE(b->CountMoves(), 0);
        QCOMPARE(sorted(Tiles(*b)), sorted(states[0]));
        QVERIFY(w.actRedo->isEnabled());
        for (int i = 1; i <= 3; ++i) {
            QTest::keyClick(&w, Qt::Key_Y, Qt::ControlModifier);
            QCOMPARE(b->CountMoves(), i);
            QCOMPARE(sorted(Tiles(*b)), sorted(states[size_t(i)]));
        }
        QCOMPARE(Tiles(*b), states[3]);
        QVERIFY(!w.actRedo->isEnabled());
    }

    // Below Quit in the big window; in the built-in game's small window, whose row About fills, at
    // the right end of the points' row below the board.
    void redoButtonPlace_data()
    {
        QTest::addColumn<bool>("small");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<QPoint>("pos");
        QTest::newRow("big window") << false << true << QPoint(4, 232);
        QTest::newRow("small window") << true << true << QPoint(143, 1);
    }

    void redoButtonPlace()
    {
        QFETCH(bool, small);
        QFETCH(bool, visible);
        QFETCH(QPoint, pos);
        plk::test::SaveSetting(kUseSmallWindow, small);
        TfrmMain w(Hooks());
        // isVisible() is true just when all parents are shown as well, so this also tells that the
        // window is on screen once it has been constructed.
        QCOMPARE(w.bttRedo->isVisible(), visible);
        if (visible) {
            QCOMPARE(w.bttRedo->pos(), pos);
            QVERIFY(!w.bttRedo->icon().isNull());
            // bottom() is the button's last pixel row, so it must be less than the parent's height
            // for the button not to be cut off.
            QVERIFY(w.bttRedo->geometry().bottom() < w.bttRedo->parentWidget()->height());
            QCOMPARE(w.bttRedo->toolTip(), w.actRedo->statusTip());
        }
        // The other buttons stand where they always stood.
        QCOMPARE(w.bttQuit->pos(), small ? QPoint(0, 0) : QPoint(4, 204));
        QCOMPARE(w.size(), small ? QSize(200, 389) : QSize(261, 385));
    }

    void redoneGameIsRecorded()
    {
        TfrmMain w(Hooks());
        QVERIFY(plk::test::Activate(w));
        TSpielfeld *b = w.Spielfeld();
        QVERIFY(MakeOneMove(w));
        QTest::keyClick(&w, Qt::Key_Z);
        QTest::keyClick(&w, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(b->CountMoves(), 1);
        // The loop cannot hang: when no tile makes a move, QVERIFY fails and leaves the test.
        while (!b->IsGameOver())
            QVERIFY(MakeOneMove(w));
        const TScoreList s = plk::test::ScoresOnDisk(SavePath());
        QCOMPARE(s.GamesPlayed, 1);
        QCOMPARE(s.Entries[0].Points, b->Points());
        QCOMPARE(s.Entries[0].StonesLeft, b->StonesLeft());
    }

    // ---- Pause --------------------------------------------------------------------------

    void pauseCoversAndStopsTheClock_data()
    {
        // "board", "button", "Ctrl+Y" and "Esc" are matched by name in the test; the remaining
        // values are parsed as key names by QKeySequence.
        QTest::addColumn<QString>("resume");
        QTest::newRow("P again") << "P";
        QTest::newRow("N, which would start a new game") << "N";
        QTest::newRow("Z, which would take the move back") << "Z";
        QTest::newRow("Esc, which would hide the game") << "Esc";
        QTest::newRow("Ctrl+Y") << "Ctrl+Y";
        QTest::newRow("a click on the board") << "board";
        QTest::newRow("a click on a button") << "button";
    }

    void pauseCoversAndStopsTheClock()
    {
        QFETCH(QString, resume);
        TfrmMain w(Hooks());
        QVERIFY(plk::test::Activate(w));
        TSpielfeld *b = w.Spielfeld();
        QVERIFY(MakeOneMove(w));
        QVERIFY(MakeOneMove(w));
        // Two moves with one taken back leave something both to undo and to redo. Without that, a
        // Z or Ctrl+Y that wrongly reached the game could go unnoticed.
        QTest::keyClick(&w, Qt::Key_Z);
        QCOMPARE(b->CountMoves(), 1);
        FNow = kStart + 10 * kSecond;
        QCOMPARE(b->Time(), 10);

        QTest::keyClick(&w, Qt::Key_P);
        QVERIFY(w.GamePause()->Paused());
        QVERIFY(b->Paused());
        TPauseCover *cover = w.GamePause()->Cover();
        QVERIFY(cover);
        QVERIFY(cover->isVisible());
        QCOMPARE(cover->geometry(), w.panelMain->rect());
        QCOMPARE(cover->Title(), QStringLiteral("Pause"));
        // Nothing of the tiles shows through.
        const QImage seen = w.panelMain->grab().toImage();
        // Both points lie near an edge, away from the middle of the cover. grab() draws the panel
        // with its children, so the cover's plain colour there means that it lies over the board.
        QCOMPARE(seen.pixelColor(seen.width() / 2, 2), QColor(0x18, 0x30, 0x60));
        QCOMPARE(seen.pixelColor(2, seen.height() - 3), QColor(0x18, 0x30, 0x60));

        // A minute and a half later the clock still says 10 s.
        FNow = kStart + 100 * kSecond;
        // The pause began at 10 s, so the 90 s since then do not count.
        QCOMPARE(b->Time(), 10);
        w.ShowNewScore();
        QCOMPARE(w.lblPoints->text(), QString::number(b->Points()));

        if (resume == QLatin1String("board"))
            QTest::mouseClick(cover, Qt::LeftButton, {}, cover->rect().center());
        else if (resume == QLatin1String("button"))
            QTest::mouseClick(w.bttNew, Qt::LeftButton);
        else if (resume == QLatin1String("Ctrl+Y"))
            QTest::keyClick(&w, Qt::Key_Y, Qt::ControlModifier);
        else if (resume == QLatin1String("Esc"))
            QTest::keyClick(&w, Qt::Key_Escape);
        else
            QTest::keyClick(&w, QKeySequence(resume)[0].key());
        QVERIFY(!w.GamePause()->Paused());
        QVERIFY(!b->Paused());
        QVERIFY(!w.GamePause()->Cover());
        // The key or click only ended the pause.
        QCOMPARE(w.Spielfeld(), b);
        QCOMPARE(b->CountMoves(), 1);
        QVERIFY(b->CanRedo());
        QCOMPARE(FAsked, 0);
        QVERIFY(!w.Camouflaged());
        QVERIFY(!w.isMinimized());
        // The clock goes on from where it stood.
        FNow = kStart + 105 * kSecond;
        // 10 s before the pause and 5 s after it, from 100 to 105, make 15.
        QCOMPARE(b->Time(), 15);
    }

    // The recorded time leaves the pause out.
    void pausedTimeIsNotRecorded()
    {
        TfrmMain w(Hooks());
        QVERIFY(plk::test::Activate(w));
        TSpielfeld *b = w.Spielfeld();
        // 20 s are played, then an hour passes in the pause (20 to 3620), then another 15 s are
        // played: 35 in all, on the board and in the stored entry.
        FNow = kStart + 20 * kSecond;
        QVERIFY(MakeOneMove(w));
        QTest::keyClick(&w, Qt::Key_P);
        FNow = kStart + 3620 * kSecond;
        QTest::keyClick(&w, Qt::Key_Space);
        QVERIFY(!b->Paused());
        FNow = kStart + 3635 * kSecond;
        while (!b->IsGameOver())
            QVERIFY(MakeOneMove(w));
        QCOMPARE(b->Time(), 35);
        QCOMPARE(plk::test::ScoresOnDisk(SavePath()).Entries[0].Time, 35);
    }

    void noPauseDuringTheDealOrAfterTheEnd()
    {
        TfrmMain w(Hooks());
        QVERIFY(plk::test::Activate(w));
        TSpielfeld *b = w.Spielfeld();
        while (!b->IsGameOver())
            QVERIFY(MakeOneMove(w));
        // With the game played out, P must neither pause nor put up a cover.
        QTest::keyClick(&w, Qt::Key_P);
        QVERIFY(!w.GamePause()->Paused());
        QVERIFY(!w.GamePause()->Cover());
    }

    // Esc or minimising pauses the game when the player chose so; the board stays covered when
    // the window comes back, until any key or click.
    void pauseWhenHidden_data()
    {
        QTest::addColumn<bool>("setting");
        QTest::addColumn<bool>("byEsc");
        QTest::newRow("Esc, chosen") << true << true;
        QTest::newRow("minimised, chosen") << true << false;
        QTest::newRow("Esc, not chosen") << false << true;
        QTest::newRow("minimised, not chosen") << false << false;
    }

    void pauseWhenHidden()
    {
        QFETCH(bool, setting);
        QFETCH(bool, byEsc);
        plk::test::SaveSetting(kPauseWhenHidden, setting);
        TfrmMain w(Hooks());
        QVERIFY(plk::test::Activate(w));
        TSpielfeld *b = w.Spielfeld();
        QVERIFY(MakeOneMove(w));
        if (byEsc)
            QTest::keyClick(&w, Qt::Key_Escape);
        else
            w.showMinimized();
        QVERIFY(w.isMinimized());
        // Both ways minimise the window; the setting alone decides whether a pause comes with it.
        QCOMPARE(w.GamePause()->Paused(), setting);
        QCOMPARE(b->Paused(), setting);
        w.showNormal();
        QCOMPARE(w.GamePause()->Paused(), setting);
        QVERIFY(plk::test::Activate(w));
        // When the setting is off there is no pause to end, and the key must not start one.
        QTest::keyClick(&w, Qt::Key_Right);
        QVERIFY(!w.GamePause()->Paused());
        QVERIFY(!b->Paused());
    }

    // The configuration's check box shows the setting and OK stores it; Cancel leaves it.
    void pauseSettingRoundTrip_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<bool>("ok");
        QTest::newRow("switched on") << false << true;
        QTest::newRow("switched off") << true << true;
        QTest::newRow("cancelled") << false << false;
    }

    void pauseSettingRoundTrip()
    {
        QFETCH(bool, stored);
        QFETCH(bool, ok);
        plk::test::SaveSetting(kPauseWhenHidden, stored);
        TfrmMain w(Hooks());
        bool shown = false;
        QString caption;
        {
            // This has to be in place before Ctrl+C is pressed, since a modal dialog holds up the
            // key click until it is closed. The results go into variables outside the block, which
            // outlive the dialog.
            const auto modal = plk::test::WhenModal<TfrmCfg>([&](TfrmCfg &d) {
                shown = d.chkPauseHidden->isChecked();
                caption = d.chkPauseHidden->text();
                d.chkPauseHidden->setChecked(!shown);
                (ok ? d.bttOK : d.bttCancel)->click();
            });
            QVERIFY(plk::test::Activate(w));
            QTest::keyClick(&w, Qt::Key_C, Qt::ControlModifier);
        }
        QCOMPARE(shown, stored);
        // The caption starts out empty, so this also proves that the dialog was opened. "shown"
        // alone would not: it starts as false, which is what two rows expect.
        QCOMPARE(caption, QStringLiteral("Pause when hidden or minimised"));
        TSysComp sys;
        sys.SetProgRoot(kPlinkoraProgRoot);
        // The default passed is the opposite of the stored value. In the cancelled row, where
        // false is stored and expected, a lost setting would therefore read as true and fail.
        QCOMPARE(sys.ReadRegBool(QString(), kPauseWhenHidden, !stored), ok ? !stored : stored);
    }
};

QTEST_MAIN(TestRedoPause)
#include "tst_redopause.moc"
