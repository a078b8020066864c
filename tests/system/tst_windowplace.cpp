// Stored window places from other screens and layouts are kept on a screen, frame included.

#include "system/WindowPlace.h"

#include <QtTest>

using namespace plk;

// Checks two placement functions, KeepOnScreen and Beside, with plain rectangles as input, so no
// real window or monitor is involved. Each test has a _data function that fills a table of inputs
// and the expected rectangle; Qt Test runs the matching slot once per row, and the slot compares
// the function's result with that rectangle. Columns are fetched by name and type, so both
// functions of a pair must agree on them.
class TestWindowPlace : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void keepOnScreen_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QList<QRect>>("screens");
        QTest::addColumn<QRect>("placed");
        const QList<QRect> small{QRect(0, 0, 800, 600)};
        // A panel along the top takes 24 pixels of the first screen.
        const QList<QRect> two{QRect(0, 24, 1920, 1056), QRect(1920, 0, 1280, 1024)};
        QTest::newRow("inside stays") << QRect(100, 80, 305, 449) << small << QRect(100, 80, 305, 449);
        QTest::newRow("title bar above the screen") << QRect(6, -18, 309, 453) << small << QRect(6, 0, 309, 453);
        // The far edges are clamped by subtracting the size: 800 - 305 = 495 and 600 - 449 = 151.
        QTest::newRow("stored on a larger screen") << QRect(590, 433, 305, 449) << small << QRect(495, 151, 305, 449);
        QTest::newRow("far off the screen") << QRect(2000, 1200, 301, 421) << small << QRect(499, 179, 301, 421);
        QTest::newRow("left of the screen") << QRect(-500, 100, 301, 421) << small << QRect(0, 100, 301, 421);
        // Clamping to the right edge alone would give x = 800 - 1000 = -200, so the top-left limit
        // has to win over the bottom-right one.
        QTest::newRow("larger than the screen keeps its top-left inside")
            << QRect(-50, -50, 1000, 700) << small << QRect(0, 0, 1000, 700);
        QTest::newRow("under the top panel") << QRect(100, 10, 301, 421) << two << QRect(100, 24, 301, 421);
        QTest::newRow("on the second screen") << QRect(2000, 900, 301, 421) << two << QRect(2000, 603, 301, 421);
        // The frame has 120 columns on the first screen and 181 on the second, so the second is
        // chosen and x moves to its left edge, 1920.
        QTest::newRow("across both, mostly the second") << QRect(1800, 100, 301, 421) << two << QRect(1920, 100, 301, 421);
        QTest::newRow("below the second screen: the nearest") << QRect(2500, 3000, 301, 421) << two << QRect(2500, 603, 301, 421);
        QTest::newRow("no screen known") << QRect(2000, 1200, 301, 421) << QList<QRect>() << QRect(2000, 1200, 301, 421);
    }

    void keepOnScreen()
    {
        QFETCH(QRect, frame);
        QFETCH(QList<QRect>, screens);
        QFETCH(QRect, placed);
        QCOMPARE(KeepOnScreen(frame, screens), placed);
    }

    // A window that would cover the main window goes beside it, on the main window's screen,
    // right, left, below or above, as near as it can to where it was; where none has room, it
    // goes where it covers least.
    void beside_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("other");
        QTest::addColumn<QList<QRect>>("screens");
        QTest::addColumn<QRect>("placed");
        const QList<QRect> wide{QRect(0, 0, 1920, 1080)};
        const QList<QRect> two{QRect(0, 0, 1280, 1024), QRect(1280, 0, 1920, 1080)};
        QTest::newRow("apart stays") << QRect(900, 10, 356, 299) << QRect(10, 10, 400, 700) << wide << QRect(900, 10, 356, 299);
        QTest::newRow("over it: right of it") << QRect(300, 10, 356, 299) << QRect(10, 10, 400, 700) << wide << QRect(410, 10, 356, 299);
        QTest::newRow("right, lowered onto the screen") << QRect(300, 900, 356, 299) << QRect(10, 300, 400, 700) << wide << QRect(410, 781, 356, 299);
        // Right would start at 1400 + 500 = 1900 and end past 1920, so the frame goes left, at
        // 1400 - 356 = 1044.
        QTest::newRow("no room right: left of it") << QRect(1500, 50, 356, 299) << QRect(1400, 10, 500, 700) << wide << QRect(1044, 50, 356, 299);
        QTest::newRow("no room either side: below") << QRect(100, 50, 356, 299) << QRect(0, 0, 1800, 700) << wide << QRect(100, 700, 356, 299);
        // At x = 1024 - 595 = 429 only 28 columns of the other window, which ends at 457, stay
        // covered.
        QTest::newRow("no room beside: at the screen's edge, covering least")
            << QRect(300, 10, 595, 439) << QRect(0, 0, 457, 674) << QList<QRect>{QRect(0, 0, 1024, 768)} << QRect(429, 10, 595, 439);
        QTest::newRow("a screen-filling window: kept on the screen") << QRect(300, 10, 356, 299) << QRect(0, 0, 1920, 1080) << wide << QRect(300, 10, 356, 299);
        // The second screen has room on the right, but 1270 + 356 passes the first screen's edge
        // at 1280, so left wins: 900 - 356 = 544.
        QTest::newRow("on the other window's screen") << QRect(1000, 10, 356, 299) << QRect(900, 0, 370, 1000) << two << QRect(544, 10, 356, 299);
        QTest::newRow("no screen known") << QRect(300, 10, 356, 299) << QRect(10, 10, 400, 700) << QList<QRect>() << QRect(300, 10, 356, 299);
    }

    void beside()
    {
        QFETCH(QRect, frame);
        QFETCH(QRect, other);
        QFETCH(QList<QRect>, screens);
        QFETCH(QRect, placed);
        QCOMPARE(Beside(frame, other, screens), placed);
    }
};

// The guiless main creates a QCoreApplication, which is enough because the screens come from the
// tables.
QTEST_GUILESS_MAIN(TestWindowPlace)
#include "tst_windowplace.moc"
