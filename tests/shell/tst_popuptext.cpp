// The popup message window: where it appears, how it fades and hides, and that it can be dragged.

#include "shell/PopupText.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

using plk::TfrmPopupText;

// Checks the popup in two ways: its placement arithmetic is called as static functions on plain
// rectangles, one table row at a time, and real popups are shown, ticked by hand and dragged. The
// tests hand over their own screen rectangle, so expected positions do not depend on the desktop
// they run on. ShowTextAt comes first in the window tests: it sets the text, sizes and places the
// window and starts the countdown, which timerCloseTimer then steps. After the twelfth tick the
// popup is hidden and its timer is off.
class TestPopupText : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs the slot ending in _data first and then the slot of the same name once for each
    // row, so the two names must change together.
    void popupPosition_data();
    void popupPosition();
    void positionOver_data();
    void positionOver();
    void showPlacesAndSizesWindow();
    void fadeSchedule_data();
    void fadeSchedule();
    void newMessageRestartsCount();
    void dragMovesWindow();
    void timerRunsOnlyWhileShown();
};

// The window is centred on the pointer and its bottom edge kept 20 pixels above it; when that
// would pass the top of the screen, it goes 40 pixels below the pointer instead. Sideways it is
// pushed back into the screen, and the two sides differ: flush at the left, 5 pixels short at the
// right.
void TestPopupText::popupPosition_data()
{
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QPoint>("expected");

    const QRect screen(0, 0, 1024, 768);
    // x = 500 - 100 / 2 = 450 and y = 500 - 40 - 20 = 440.
    QTest::newRow("centred above") << QPoint(500, 500) << QSize(100, 40) << screen
                                   << QPoint(450, 440);
    QTest::newRow("odd width halves down") << QPoint(500, 500) << QSize(101, 40) << screen
                                           << QPoint(450, 440);
    QTest::newRow("just fits above") << QPoint(500, 60) << QSize(100, 40) << screen
                                     << QPoint(450, 0);
    // 59 - 40 - 20 is -1, above the screen, so y becomes 59 + 40 = 99. With the pointer one pixel
    // lower the result is 0 and still counts as fitting.
    QTest::newRow("one pixel too high goes below") << QPoint(500, 59) << QSize(100, 40) << screen
                                                   << QPoint(450, 99);
    QTest::newRow("top edge") << QPoint(500, 0) << QSize(100, 40) << screen << QPoint(450, 40);
    QTest::newRow("left edge starts at 0") << QPoint(10, 500) << QSize(100, 40) << screen
                                           << QPoint(0, 440);
    // 1000 - 50 + 100 = 1050 passes 1024, so x = 1024 - 100 - 5 = 919. The next row ends at
    // exactly 1024 and is not moved, so the 5 pixel margin applies just to windows that had to be
    // pushed back.
    QTest::newRow("right edge ends 5 before") << QPoint(1000, 500) << QSize(100, 40) << screen
                                              << QPoint(919, 440);
    QTest::newRow("exactly at right edge stays") << QPoint(974, 500) << QSize(100, 40) << screen
                                                 << QPoint(924, 440);
    QTest::newRow("top right corner") << QPoint(1020, 5) << QSize(100, 40) << screen
                                      << QPoint(919, 45);
    // The limits come from the screen's own edges, not from 0: 1030 - 50 = 980 lies left of this
    // screen and becomes 1024.
    QTest::newRow("second screen, its left edge")
        << QPoint(1030, 300) << QSize(100, 40) << QRect(1024, 0, 800, 600) << QPoint(1024, 240);
    QTest::newRow("second screen, its right edge")
        << QPoint(1820, 300) << QSize(100, 40) << QRect(1024, 0, 800, 600) << QPoint(1719, 240);
    QTest::newRow("screen below, its top edge")
        << QPoint(300, 790) << QSize(100, 40) << QRect(0, 768, 1024, 768) << QPoint(250, 830);
}

void TestPopupText::popupPosition()
{
    // QFETCH looks a column up by name at run time, so the variable's name and type must match an
    // addColumn call in the _data slot.
    QFETCH(QPoint, pointer);
    QFETCH(QSize, window);
    QFETCH(QRect, screen);
    QFETCH(QPoint, expected);
    QCOMPARE(TfrmPopupText::PopupPosition(pointer, window, screen), expected);
}

// Two modes share the table. With beside false the window is centred on the area; with beside true
// it stands 6 pixels above the area, or 6 below when there is no room above. The result is then
// kept inside the screen, without the 5 pixel margin of PopupPosition.
void TestPopupText::positionOver_data()
{
    QTest::addColumn<QRect>("area");
    QTest::addColumn<bool>("beside");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QPoint>("expected");

    const QRect screen(0, 0, 1024, 768);
    const QSize window(100, 40);
    // QRect::center() works from the last pixel, 300 + 200 - 1 = 499, so the centre is (399, 349)
    // and not (400, 350). Less half the window, that gives (349, 329).
    QTest::newRow("centred over the board") << QRect(300, 200, 200, 300) << false << window << screen << QPoint(349, 329);
    QTest::newRow("above the frame") << QRect(500, 300, 25, 25) << true << window << screen << QPoint(462, 254);
    // Above would be 20 - 40 - 6 = -26, so the window goes below: 20 + 25 + 6 = 51.
    QTest::newRow("below a frame at the top edge") << QRect(500, 20, 25, 25) << true << window << screen << QPoint(462, 51);
    QTest::newRow("frame at the right edge") << QRect(1000, 300, 25, 25) << true << window << screen << QPoint(924, 254);
    QTest::newRow("frame at the left edge") << QRect(0, 300, 25, 25) << true << window << screen << QPoint(0, 254);
    QTest::newRow("board running off the bottom") << QRect(0, 700, 200, 300) << false << window << screen << QPoint(49, 728);
    QTest::newRow("board on a second screen")
        << QRect(1100, 100, 300, 200) << false << window << QRect(1024, 0, 800, 600) << QPoint(1199, 179);
    // A window of 1100 cannot fit into 1024. The left edge wins, so x is 0 and the overhang is on
    // the right.
    QTest::newRow("window wider than the screen") << QRect(300, 200, 200, 300) << false << QSize(1100, 40) << screen
                                                  << QPoint(0, 329);
}

void TestPopupText::positionOver()
{
    QFETCH(QRect, area);
    QFETCH(bool, beside);
    QFETCH(QSize, window);
    QFETCH(QRect, screen);
    QFETCH(QPoint, expected);
    QCOMPARE(TfrmPopupText::PositionOver(area, window, screen, beside), expected);
}

void TestPopupText::showPlacesAndSizesWindow()
{
    TfrmPopupText popup(true, nullptr);
    const QRect screen(0, 0, 1024, 768);

    popup.ShowTextAt(QStringLiteral("No luck there!"), QPoint(512, 400), screen);
    QVERIFY(popup.isVisible());
    const QLabel *label = popup.lblText();
    QCOMPARE(label->text(), QStringLiteral("No luck there!"));
    QCOMPARE(label->pos(), QPoint(0, 0));
    // The window is 4 pixels wider than its label, which stands at its left edge, and just as
    // high.
    QCOMPARE(popup.size(), QSize(label->width() + 4, label->height()));
    QCOMPARE(label->font().pixelSize(), 24);
    QVERIFY(label->font().bold());
    // The whole message fits on one line in the label.
    QCOMPARE(label->height(), label->fontMetrics().height());
    QVERIFY(label->width() >= label->fontMetrics().horizontalAdvance(label->text()));
    QCOMPARE(popup.pos(), TfrmPopupText::PopupPosition(QPoint(512, 400), popup.size(), screen));

    // The window is resized for every message, also a shorter one.
    const int longWidth = popup.width();
    popup.ShowTextAt(QStringLiteral("Won!"), QPoint(1020, 10), screen);
    QVERIFY(popup.width() < longWidth);
    // The pointer is too near the right edge and the top at once: x is pushed back to end 5 before
    // 1024, and y is 10 + 40 = 50.
    QCOMPARE(popup.pos(), QPoint(1024 - popup.width() - 5, 50));

    // Two lines are stacked, each one centred.
    popup.ShowTextAt(QStringLiteral("Game\nis over!"), QPoint(512, 400), screen);
    QVERIFY(label->height() >= 2 * label->fontMetrics().height());
    QCOMPARE(popup.height(), label->height());
    QCOMPARE(label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

void TestPopupText::fadeSchedule_data()
{
    QTest::addColumn<bool>("translucent");
    QTest::newRow("translucent") << true;
    QTest::newRow("opaque") << false;
}

void TestPopupText::fadeSchedule()
{
    QFETCH(bool, translucent);
    TfrmPopupText popup(translucent, nullptr);
    popup.ShowTextAt(QStringLiteral("Game won!"), QPoint(300, 300), QRect(0, 0, 800, 600));

    // windowOpacity() is a fraction from 0 to 1. It is scaled to 255 and rounded, so that a small
    // floating point error does not break the comparison with whole numbers.
    auto shownAlpha = [&popup] { return qRound(popup.windowOpacity() * 255); };
    // Alpha() follows the schedule in both modes; an opaque window counts the same way but is
    // shown at 255 throughout.
    QCOMPARE(popup.Alpha(), 196);
    QCOMPARE(shownAlpha(), translucent ? 196 : 255);

    // Opacity after ticks 1 to 12: four ticks at full start opacity, then 20 less per tick.
    const int expected[] = {196, 196, 196, 196, 176, 156, 136, 116, 96, 76, 56, 36};
    for (int tick = 1; tick <= 12; ++tick) {
        // The tick is called directly, so the schedule is checked without waiting for the real
        // timer. Tick 5 gives 196 - 20 = 176; tick 12 reaches 36, and there the window hides.
        popup.timerCloseTimer();
        const int alpha = expected[tick - 1];
        QCOMPARE(popup.TickCount(), tick);
        QCOMPARE(popup.Alpha(), alpha);
        QCOMPARE(shownAlpha(), translucent ? alpha : 255);
        QCOMPARE(popup.isVisible(), tick < 12);
        QCOMPARE(popup.timerClose()->isActive(), tick < 12);
    }
}

void TestPopupText::newMessageRestartsCount()
{
    TfrmPopupText popup(true, nullptr);
    const QRect screen(0, 0, 800, 600);
    popup.ShowTextAt(QStringLiteral("Game is over!"), QPoint(300, 300), screen);
    for (int tick = 0; tick < 7; ++tick)
        popup.timerCloseTimer();
    // Seven ticks are three past the plateau of four: 196 - 3 * 20 = 136. The count is thus well
    // into the fade when the second message comes.
    QCOMPARE(popup.Alpha(), 136);

    popup.ShowTextAt(QStringLiteral("No luck there!"), QPoint(600, 200), screen);
    QCOMPARE(popup.lblText()->text(), QStringLiteral("No luck there!"));
    QCOMPARE(popup.TickCount(), 0);
    QCOMPARE(popup.Alpha(), 196);
    QCOMPARE(qRound(popup.windowOpacity() * 255), 196);
    QCOMPARE(popup.pos(), TfrmPopupText::PopupPosition(QPoint(600, 200), popup.size(), screen));
    QVERIFY(popup.timerClose()->isActive());

    // The second message gets all twelve ticks of its own.
    for (int tick = 1; tick < 12; ++tick) {
        popup.timerCloseTimer();
        QVERIFY2(popup.isVisible(), qPrintable(QStringLiteral("hidden at tick %1").arg(tick)));
    }
    popup.timerCloseTimer();
    QVERIFY(!popup.isVisible());
}

void TestPopupText::dragMovesWindow()
{
    TfrmPopupText popup(false, nullptr);
    popup.ShowTextAt(QStringLiteral("Game won!"), QPoint(400, 300), QRect(0, 0, 800, 600));
    QVERIFY(QTest::qWaitForWindowExposed(&popup));
    const QPoint start = popup.pos();

    // Press on the text, move, release: the text's own clicks drag as well.
    auto send = [&popup](QEvent::Type type, const QPoint &global, Qt::MouseButton button,
                         Qt::MouseButtons buttons) {
        // The local position is worked out from where the window stands at the moment of sending,
        // because each move shifts it; the global position is the one the test controls.
        QMouseEvent event(type, QPointF(global - popup.pos()), QPointF(global), button, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(&popup, &event);
    };
    const QPoint grab = start + QPoint(5, 5);
    send(QEvent::MouseButtonPress, grab, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, grab + QPoint(10, 4), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseMove, grab + QPoint(-30, 70), Qt::NoButton, Qt::LeftButton);
    // The window ends at the last pointer offset, not at the sum of both moves, which would be
    // (-20, 74).
    QCOMPARE(popup.pos(), start + QPoint(-30, 70));
    send(QEvent::MouseButtonRelease, grab + QPoint(-30, 70), Qt::LeftButton, Qt::NoButton);

    // After the release moving the pointer leaves the window where it is.
    send(QEvent::MouseMove, grab + QPoint(100, 100), Qt::NoButton, Qt::NoButton);
    QCOMPARE(popup.pos(), start + QPoint(-30, 70));
    // Clicking did not close it, and its time runs on.
    QVERIFY(popup.isVisible());
    QVERIFY(popup.timerClose()->isActive());
}

void TestPopupText::timerRunsOnlyWhileShown()
{
    // The offscreen desktop does not composite: the window asks and stays opaque.
    TfrmPopupText popup;
    // The other tests choose the mode through the constructor's first argument; here the popup
    // decides for itself.
    QVERIFY(!popup.Translucent());
    QCOMPARE(popup.timerClose()->interval(), 100);
    QVERIFY(!popup.timerClose()->isActive());

    popup.ShowTextAt(QStringLiteral("Game won!"), QPoint(100, 100), QRect(0, 0, 800, 600));
    QVERIFY(popup.timerClose()->isActive());
    // Closed before its time, e.g. along with the program: the timer stops with it.
    popup.hide();
    QVERIFY(!popup.timerClose()->isActive());
}

QTEST_MAIN(TestPopupText)
#include "tst_popuptext.moc"
