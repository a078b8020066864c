// The main window's zoom: the keys, their limits and the setting they keep, both layouts zoomed,
// the window kept on the screen, the zoom a first start picks, and the mouse on a zoomed board.

#include "MainFixture.h"
#include "engine/Spielfeld.h"
#include "engine/Stein.h"
#include "shell/BoardWidget.h"
#include "shell/Main.h"
#include "shell/PicPanel.h"
#include "shell/StoneStat.h"
#include "shell/Zoom.h"
#include "dialogs/MessageBox.h"
#include "dialogs/UserName.h"
#include "help/HelpWindow.h"
#include "scores/Scores.h"

#include <QDialog>
#include <QDir>
#include <QFontInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <memory>

using namespace plk;
using plk::test::IntSetting;
using plk::test::SaveSetting;

namespace {

const QString kZoomSetting = QStringLiteral("Zoom");
const QString kSmallWindow = QStringLiteral("Kleines Fenster verwenden");

// Design units at a zoom, rounded as a window of that zoom stands on the screen.
int At(int v, int zoom)
{
    return qRound(v * zoom / 100.0);
}

QSize At(QSize s, int zoom)
{
    return QSize(At(s.width(), zoom), At(s.height(), zoom));
}

bool Attached(TSpielfeld *board, const TStein *tile)
{
    for (TStein *t = board->FirstChild(); t; t = TSpielfeld::NextChild(t))
        if (t == tile)
            return true;
    return false;
}

} // namespace

class TestZoom : public plk::test::TWindowTest {
    Q_OBJECT

private:
    // A wide picture in the folder named like the built-in game makes its board 500 x 125.
    bool UseWidePicture()
    {
        QImage picture(QSize(400, 100), QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        return QDir(SavePath()).mkdir(QStringLiteral("default")) && picture.save(SavePath() + QStringLiteral("default/wide.bmp"));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(plk::test::UsePrivateHome(FHome));
    }

    void init()
    {
        FSave = plk::test::SeededSaveFolder();
        QVERIFY(FSave->isValid());
    }

    // keys: '+' Ctrl+Plus, '=' Ctrl+=, '-' Ctrl+Minus, '0' Ctrl+0. The stored zoom is written as
    // a number, or as text after "text:".
    void keysStepAndKeepTheZoom_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("zoom");
        QTest::newRow("none stored, in") << "" << "+" << 125;
        QTest::newRow("Ctrl+= is in too") << "" << "+=" << 150;
        QTest::newRow("in up to the top and past it") << "250" << "+++" << 300;
        QTest::newRow("out") << "175" << "--" << 125;
        QTest::newRow("out past the bottom") << "" << "-" << 100;
        QTest::newRow("back to 100") << "300" << "0" << 100;
        QTest::newRow("in and back") << "100" << "++-" << 125;
        QTest::newRow("stored zoom in use") << "225" << "" << 225;
        QTest::newRow("damaged: no step") << "110" << "+" << 125;
        QTest::newRow("damaged: past the top") << "400" << "+" << 125;
        QTest::newRow("damaged: negative") << "-25" << "-" << 100;
        QTest::newRow("damaged: text") << "text:200" << "+" << 125;
    }

    void keysStepAndKeepTheZoom()
    {
        QFETCH(QString, stored);
        QFETCH(QString, keys);
        QFETCH(int, zoom);
        if (stored.startsWith(QLatin1String("text:")))
            SaveSetting(kZoomSetting, stored.mid(5));
        else if (!stored.isEmpty())
            SaveSetting(kZoomSetting, stored.toInt());
        {
            TfrmMain w(Hooks());
            QVERIFY(plk::test::Activate(w));
            for (const QChar key : keys) {
                const Qt::Key code = key == u'+' ? Qt::Key_Plus : key == u'=' ? Qt::Key_Equal : key == u'-' ? Qt::Key_Minus : Qt::Key_0;
                QTest::keyClick(&w, code, Qt::ControlModifier);
            }
            QCOMPARE(w.Zoom(), zoom);
            // Applied at once: the small window of the built-in game, 200 x 389 at 100 %.
            QCOMPARE(w.size(), At(QSize(200, 389), zoom));
            QCOMPARE(w.BoardWidget()->size(), At(QSize(200, 300), zoom));
            if (!keys.isEmpty())
                QCOMPARE(IntSetting(kZoomSetting), zoom);
        }
        TfrmMain again(Hooks());
        QCOMPARE(again.Zoom(), zoom);
        QCOMPARE(again.size(), At(QSize(200, 389), zoom));
    }

    // Every place and size of the form times the zoom, in the mode the window starts in and
    // after a switch to the other one.
    void layoutFollowsTheZoom_data()
    {
        QTest::addColumn<bool>("small");
        QTest::addColumn<int>("zoom");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("main");
        QTest::addColumn<QRect>("outline");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QRect>("buttonPlace");
        QTest::addColumn<QSize>("otherModeSize");
        QTest::newRow("small 200") << true << 200 << QSize(400, 778) << QRect(2, 2, 396, 600) << QRect(0, 0, 400, 604) << "bttNew"
                                   << QRect(64, 8, 50, 56) << QSize(522, 770);
        QTest::newRow("small 150") << true << 150 << QSize(300, 584) << QRect(2, 2, 297, 450) << QRect(0, 0, 300, 453) << "bttAbout"
                                   << QRect(258, 6, 38, 42) << QSize(392, 578);
        QTest::newRow("big 200") << false << 200 << QSize(522, 770) << QRect(20, 2, 400, 600) << QRect(18, 0, 404, 604) << "bttQuit"
                                 << QRect(8, 408, 46, 56) << QSize(400, 778);
        QTest::newRow("big 300") << false << 300 << QSize(783, 1155) << QRect(30, 3, 600, 900) << QRect(27, 0, 606, 906) << "bttAbout"
                                 << QRect(12, 528, 75, 84) << QSize(600, 1167);
        QTest::newRow("big 125") << false << 125 << QSize(326, 481) << QRect(13, 1, 250, 375) << QRect(11, 0, 253, 378) << "bttSelect"
                                 << QRect(5, 10, 31, 35) << QSize(250, 486);
    }

    void layoutFollowsTheZoom()
    {
        QFETCH(bool, small);
        QFETCH(int, zoom);
        QFETCH(QSize, size);
        QFETCH(QRect, main);
        QFETCH(QRect, outline);
        QFETCH(QString, button);
        QFETCH(QRect, buttonPlace);
        QFETCH(QSize, otherModeSize);
        SaveSetting(kSmallWindow, small);
        SaveSetting(kZoomSetting, zoom);
        TfrmMain w(Hooks());
        QCOMPARE(w.size(), size);
        QCOMPARE(w.panelMain->geometry(), main);
        QCOMPARE(w.spOutline->geometry(), outline);
        QCOMPARE(w.BoardWidget()->geometry(), QRect(QPoint(0, 0), At(QSize(200, 300), zoom)));
        auto *b = w.findChild<QToolButton *>(button);
        QVERIFY(b);
        QCOMPARE(b->geometry(), buttonPlace);
        QVERIFY(b->isVisible());
        QCOMPARE(b->iconSize(), At(QSize(22, 22), zoom));
        // Texts are set in their zoomed sizes, not scaled pictures of themselves.
        QCOMPARE(w.lblPlinkoraTitel->font().pixelSize(), At(16, zoom));
        QCOMPARE(w.lblPoints->font().pixelSize(), At(17, zoom));
        if (!small) {
            QCOMPARE(w.panelTop->geometry(), QRect(0, 0, size.width(), At(33, zoom)));
            QCOMPARE(w.panelBottom->geometry(), QRect(QPoint(0, At(344, zoom)), QPoint(size.width() - 1, size.height() - 1)));
            QCOMPARE(w.lblPoints->pos(), QPoint(At(7, zoom), At(8, zoom)));
            // All five colours of the remaining-tiles strip lie inside the window, right of the
            // points.
            QVERIFY(w.StoneStat());
            QVERIFY(w.StoneStat()->x() + At(10 + 5 * 40, zoom) <= w.panelBottom->width());
            QVERIFY(w.StoneStat()->x() >= w.lblPoints->x() + w.lblPoints->width());
        }
        // The panels keep their pictures in design units.
        QCOMPARE(w.panelMain->PanelPicture().size(), QSize(main.width() * 100 / zoom, main.height() * 100 / zoom));

        w.SetUseSmallWindow(!small);
        w.SetWindowType();
        QCOMPARE(w.Zoom(), zoom);
        QCOMPARE(w.size(), otherModeSize);
    }

    // A window zoomed beyond the screen's edge is moved onto it; the place the player gave it is
    // kept, and the window goes back there at 100 %.
    void zoomedWindowStaysOnTheScreen_data()
    {
        QTest::addColumn<bool>("small");
        QTest::newRow("small window") << true;
        QTest::newRow("big window") << false;
    }

    void zoomedWindowStaysOnTheScreen()
    {
        QFETCH(bool, small);
        SaveSetting(kSmallWindow, small);
        SaveSetting(QStringLiteral("Links"), 520);
        SaveSetting(QStringLiteral("Oben"), 380);
        {
            TfrmMain w(Hooks());
            const QRect screen = w.screen()->availableGeometry();
            QCOMPARE(w.geometry().topLeft(), QPoint(520, 380));
            for (int zoom = 125; zoom <= 300; zoom += 25) {
                w.SetZoom(zoom);
                // A window larger than the screen keeps its top-left corner on it.
                const QRect frame = w.frameGeometry();
                const bool fits = frame.width() <= screen.width() && frame.height() <= screen.height();
                QVERIFY2(fits ? screen.contains(frame) : screen.contains(frame.topLeft()),
                         qPrintable(QStringLiteral("%1 %: %2,%3 %4x%5").arg(zoom).arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())));
            }
            QTest::keyClick(&w, Qt::Key_0, Qt::ControlModifier);
            QCOMPARE(w.geometry().topLeft(), QPoint(520, 380));
            w.SetZoom(200);
        }
        QCOMPARE(IntSetting(QStringLiteral("Links")), 520);
        QCOMPARE(IntSetting(QStringLiteral("Oben")), 380);
    }

    void firstStartZoom_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<int>("zoom");
        QTest::newRow("fills more than a third") << QSize(261, 385) << QSize(1024, 768) << 100;
        QTest::newRow("fills exactly a third") << QSize(200, 400) << QSize(1920, 1200) << 100;
        QTest::newRow("a little less than a third") << QSize(261, 385) << QSize(1920, 1200) << 150;
        QTest::newRow("4K screen") << QSize(261, 385) << QSize(3840, 2160) << 275;
        QTest::newRow("no more than 300") << QSize(200, 100) << QSize(4000, 2000) << 300;
        QTest::newRow("no wider than the screen") << QSize(561, 210) << QSize(800, 800) << 125;
        QTest::newRow("too wide for any zoom") << QSize(900, 100) << QSize(800, 800) << 100;
        QTest::newRow("no window") << QSize(0, 0) << QSize(800, 800) << 100;
        QTest::newRow("no screen") << QSize(261, 385) << QSize(0, 0) << 100;
    }

    void firstStartZoom()
    {
        QFETCH(QSize, window);
        QFETCH(QSize, screen);
        QFETCH(int, zoom);
        QCOMPARE(FirstStartZoom(window, screen), zoom);
        // Whatever comes out, it is a step the keys reach.
        QCOMPARE(ValidZoom(zoom), zoom);
    }

    // The window for a 500 x 125 board (561 x 210 in the big mode) on the 800-wide test screen:
    // a first start picks 125 % and keeps it; a later start without a stored zoom stays at 100 %.
    void firstStartPicksAZoom_data()
    {
        QTest::addColumn<bool>("firstStart");
        QTest::addColumn<int>("zoom");
        QTest::newRow("first start") << true << 125;
        QTest::newRow("later start") << false << 100;
    }

    void firstStartPicksAZoom()
    {
        QFETCH(bool, firstStart);
        QFETCH(int, zoom);
        if (firstStart) {
            QFile::remove(TSysComp::UserHiveFileName());
            SaveSetting(QStringLiteral("Savepath"), FSave->path());
            SaveSetting(QStringLiteral("Klänge abspielen"), false);
            SaveSetting(QStringLiteral("Letzter Spieltyp"), QStringLiteral("default"), QStringLiteral("Games"));
            QDir(FHome.path() + QStringLiteral("/Desktop")).removeRecursively();
        } else {
            SaveSetting(kSmallWindow, false);
        }
        QVERIFY(UseWidePicture());
        {
            TfrmMain w(Hooks());
            QCOMPARE(w.Spielfeld()->Height(), 125);
            QCOMPARE(w.Zoom(), zoom);
            QCOMPARE(w.size(), At(QSize(561, 210), zoom));
        }
        QCOMPARE(IntSetting(kZoomSetting), firstStart ? zoom : -12345);
        TfrmMain again(Hooks());
        QCOMPARE(again.Zoom(), zoom);
    }

    // The largest step up to the player's that fits the room the screen leaves.
    void fittingZoom_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QSize>("room");
        QTest::addColumn<int>("wanted");
        QTest::addColumn<int>("zoom");
        QTest::newRow("fits at the top") << QSize(200, 389) << QSize(1920, 1200) << 300 << 300;
        QTest::newRow("big window on a 1080-high screen") << QSize(261, 385) << QSize(1920, 1080) << 300 << 275;
        QTest::newRow("exactly the screen's height") << QSize(200, 400) << QSize(1920, 1000) << 300 << 250;
        QTest::newRow("the player's is less") << QSize(261, 385) << QSize(1920, 1080) << 150 << 150;
        QTest::newRow("the width stops it") << QSize(561, 210) << QSize(800, 1400) << 300 << 125;
        QTest::newRow("not even 100 fits") << QSize(900, 100) << QSize(800, 800) << 200 << 100;
        QTest::newRow("no room known") << QSize(261, 385) << QSize(0, 0) << 300 << 100;
        QTest::newRow("damaged wish") << QSize(261, 385) << QSize(1920, 1080) << 110 << 100;
    }

    void fittingZoom()
    {
        QFETCH(QSize, window);
        QFETCH(QSize, room);
        QFETCH(int, wanted);
        QFETCH(int, zoom);
        QCOMPARE(FittingZoom(window, room, wanted), zoom);
    }

    // A stored zoom too large for the screen stops at the largest that fits, and the keys do not
    // pass it: the wide board's big window, 561 x 210 at 100 %, fits the 800-wide screen at 125 %.
    void zoomStopsAtTheScreen()
    {
        SaveSetting(kSmallWindow, false);
        SaveSetting(kZoomSetting, 300);
        QVERIFY(UseWidePicture());
        TfrmMain w(Hooks());
        QVERIFY(plk::test::Activate(w));
        QCOMPARE(w.Zoom(), 125);
        QCOMPARE(w.size(), At(QSize(561, 210), 125));
        QTest::keyClick(&w, Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(w.Zoom(), 125);
        QVERIFY(w.screen()->availableGeometry().contains(w.frameGeometry()));
        QTest::keyClick(&w, Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(w.Zoom(), 100);
    }

    // Moved to the small screen the window shrinks to what fits there; back on the tall one it
    // has the player's zoom again.
    void zoomFollowsTheScreen()
    {
        QCOMPARE(QGuiApplication::screens().size(), 2);
        SaveSetting(kZoomSetting, 200);
        TfrmMain w(Hooks());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.Zoom(), 200);
        QCOMPARE(w.size(), At(QSize(200, 389), 200));
        QScreen *small = nullptr;
        for (QScreen *screen : QGuiApplication::screens())
            if (screen->name() == QLatin1String("Small"))
                small = screen;
        QVERIFY(small);
        w.move(small->geometry().topLeft() + QPoint(20, 0));
        QTRY_COMPARE(w.Zoom(), 100);
        QCOMPARE(w.size(), QSize(200, 389));
        QVERIFY(small->availableGeometry().contains(w.frameGeometry()));
        w.move(QPoint(10, 10));
        QTRY_COMPARE(w.Zoom(), 200);
        QCOMPARE(IntSetting(kZoomSetting), 200);
    }

    // At 200 % on the 800-wide screen, as a window twice as large as designed comes out on a
    // screen with a scale of two: every window the game opens shows whole on the screen, and
    // those of fixed sizes at twice their size. The score window opens beside the board.
    void windowsOpenInsideTheScreen_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("designWidth");
        QTest::newRow("configuration") << "configuration" << 309;
        QTest::newRow("about") << "about" << 288;
        QTest::newRow("player") << "player" << 328;
        QTest::newRow("message box") << "message box" << 0;
        QTest::newRow("help") << "help" << 0;
        QTest::newRow("scores") << "scores" << 340;
    }

    void windowsOpenInsideTheScreen()
    {
        QFETCH(QString, window);
        QFETCH(int, designWidth);
        SaveSetting(kZoomSetting, 200);
        TfrmMain w(Hooks());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.Zoom(), 200);
        const QRect screen = w.screen()->availableGeometry();
        QRect frame;
        QSize size;
        int fontPixels = 0;
        auto record = [&](QWidget &d) {
            frame = d.frameGeometry();
            size = d.size();
            fontPixels = QFontInfo(d.font()).pixelSize();
        };
        if (window == QLatin1String("configuration")) {
            const auto modal = plk::test::WhenModal<QDialog>([&](QDialog &d) { record(d); });
            w.actConfig->trigger();
        } else if (window == QLatin1String("about")) {
            const auto modal = plk::test::WhenModal<QDialog>([&](QDialog &d) { record(d); });
            w.actAbout->trigger();
        } else if (window == QLatin1String("player")) {
            TfrmUser player(ProgramModule, &w);
            const auto modal = plk::test::WhenModal<QDialog>([&](QDialog &d) { record(d); });
            player.exec();
        } else if (window == QLatin1String("message box")) {
            const auto modal = plk::test::WhenModal<QMessageBox>([&](QMessageBox &d) { record(d); });
            ShowMessageBox(&w, QMessageBox::Information, QStringLiteral("Plinkora"), QStringLiteral("A message to the player."));
        } else if (window == QLatin1String("help")) {
            w.actHelp->trigger();
            QVERIFY(w.HelpWindow());
            QVERIFY(QTest::qWaitForWindowExposed(w.HelpWindow()));
            record(*w.HelpWindow());
            // Designed 800 x 580: twice that is wider than the screen, which it fills instead.
            QCOMPARE_GT(size.height(), 580);
        } else {
            w.actShowScores->trigger();
            QVERIFY(w.ScoreWindow());
            QVERIFY(QTest::qWaitForWindowExposed(w.ScoreWindow()));
            record(*w.ScoreWindow());
            QVERIFY2(!frame.intersects(w.frameGeometry()), "the score window covers the board");
        }
        QVERIFY(frame.isValid());
        QVERIFY2(screen.contains(frame), qPrintable(QStringLiteral("%1: %2,%3 %4 x %5 on a screen of %6 x %7")
                                                        .arg(window).arg(frame.x()).arg(frame.y()).arg(frame.width())
                                                        .arg(frame.height()).arg(screen.width()).arg(screen.height())));
        if (designWidth > 0)
            QCOMPARE(size.width(), 2 * designWidth);
        // Texts twice the size of the same window's at 100 %.
        QCOMPARE_GE(fontPixels, 2 * 9);
    }

    // A click on any pixel of a zoomed tile plays that tile.
    void mouseHitsTheTileUnderIt_data()
    {
        QTest::addColumn<int>("zoom");
        QTest::addColumn<bool>("lastPixel");
        QTest::newRow("200, first pixel") << 200 << false;
        QTest::newRow("200, last pixel") << 200 << true;
        QTest::newRow("150, first pixel") << 150 << false;
        QTest::newRow("150, last pixel") << 150 << true;
        QTest::newRow("300, last pixel") << 300 << true;
    }

    void mouseHitsTheTileUnderIt()
    {
        QFETCH(int, zoom);
        QFETCH(bool, lastPixel);
        SaveSetting(kZoomSetting, zoom);
        TfrmMain w(Hooks());
        TSpielfeld *board = w.Spielfeld();
        // A tile of a group away from the board's top-left corner, so that the mouse position
        // unzoomed would lie on another tile.
        TStein *tile = nullptr;
        for (TStein *t = board->FirstChild(); t && !tile; t = TSpielfeld::NextChild(t))
            if (t->Visible() && t->UniNeighbours() > 0 && t->Left() > 0 && t->Top() > 0)
                tile = t;
        QVERIFY(tile);
        const qreal z = zoom / 100.0;
        const auto pixel = [&](int from, int size) {
            return lastPixel ? int(std::ceil((from + size) * z)) - 1 : int(std::ceil(from * z));
        };
        const QPoint at(pixel(tile->Left(), board->Steinbreite()), pixel(tile->Top(), board->Steinhoehe()));
        const int moves = board->CountMoves();
        QTest::mouseClick(w.BoardWidget(), Qt::LeftButton, {}, at);
        QCOMPARE(board->CountMoves(), moves + 1);
        QVERIFY(!Attached(board, tile));
    }
};

QTEST_MAIN(TestZoom)
#include "tst_zoom.moc"
