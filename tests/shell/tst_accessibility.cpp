// What assistive technology finds in the main window: every button named after its action and
// reached by Tab, the board named with the tile under the keyboard frame as its value, and the
// points and the tiles left named.

#include "../engine/BoardFixture.h"
#include "MainFixture.h"
#include "engine/Stein.h"
#include "help/HelpWindow.h"
#include "platform/Resources.h"
#include "platform/TextNumbers.h"
#include "shell/BoardAccess.h"
#include "shell/BoardWidget.h"
#include "shell/Main.h"
#include "shell/StoneStat.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QToolButton>

using namespace plk;
using plk::test::SaveSetting;

namespace {

QString English(int id)
{
    return LoadText(ProgramModule, id);
}

QString AccessibleText(QObject *object, QAccessible::Text which)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(object);
    return face ? face->text(which) : QStringLiteral("<no interface>");
}

} // namespace

class TestAccessibility : public plk::test::TWindowTest {
    Q_OBJECT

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

    // Each button is a button named after its action, with the action's hint as description.
    void buttonsAreNamed_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("action");
        QTest::newRow("select") << "bttSelect" << "actSelectGame";
        QTest::newRow("new") << "bttNew" << "actNewGame";
        QTest::newRow("undo") << "bttUndo" << "actUndo";
        QTest::newRow("scores") << "bttShowScores" << "actShowScores";
        QTest::newRow("configuration") << "bttConfig" << "actConfig";
        QTest::newRow("help") << "bttHelp" << "actHelp";
        QTest::newRow("about") << "bttAbout" << "actAbout";
        QTest::newRow("quit") << "bttQuit" << "acQuit";
    }

    void buttonsAreNamed()
    {
        QFETCH(QString, button);
        QFETCH(QString, action);
        TfrmMain w(Hooks());
        auto *b = w.findChild<QToolButton *>(button);
        auto *a = w.findChild<QAction *>(action);
        QVERIFY(b);
        QVERIFY(a);
        QVERIFY(!a->text().isEmpty());
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(b);
        QVERIFY(face);
        QCOMPARE(face->role(), QAccessible::Button);
        QCOMPARE(face->text(QAccessible::Name), QString(a->text()).remove(QLatin1Char('&')));
        QCOMPARE(face->text(QAccessible::Description), a->statusTip());
        QVERIFY(b->focusPolicy() & Qt::TabFocus);
        // A new language names them anew.
        a->setText(QStringLiteral("Renamed"));
        QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Renamed"));
    }

    // From the board, Tab goes through every button shown, in the order they stand, and back to
    // the board.
    void tabReachesEveryButton_data()
    {
        QTest::addColumn<bool>("small");
        QTest::addColumn<QStringList>("order");
        const QStringList seven{"bttSelect", "bttNew", "bttUndo", "bttShowScores", "bttConfig", "bttHelp", "bttAbout"};
        // Redo has nothing to play again after one move, and Tab passes a disabled button by.
        const QStringList later{"bttHint"};
        QTest::newRow("small window") << true << seven + later;
        QTest::newRow("big window") << false << seven + QStringList{"bttQuit"} + later;
    }

    void tabReachesEveryButton()
    {
        QFETCH(bool, small);
        QFETCH(QStringList, order);
        SaveSetting(QStringLiteral("Kleines Fenster verwenden"), small);
        TfrmMain w(Hooks());
        QVERIFY(plk::test::Activate(w));
        // The first deal has enabled them, and a move the undo button.
        QTRY_VERIFY(w.actNewGame->isEnabled());
        QVERIFY(plk::test::ClickAGroup(w));
        QTRY_VERIFY(w.actUndo->isEnabled());
        w.BoardWidget()->setFocus();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w.BoardWidget()));
        QStringList reached;
        for (int i = 0; i < order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            reached << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(reached, order);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w.BoardWidget()));
        // Space on a button that has the focus runs its action: here the help.
        for (int i = 0; i < order.indexOf(QStringLiteral("bttHelp")) + 1; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("bttHelp"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QTRY_VERIFY(w.HelpWindow() && w.HelpWindow()->isVisible());
    }

    // The description of a cell on hand-laid boards: colour, column and row from 1 at the top
    // left, and what a click there takes.
    void cellDescriptions_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QPoint>("cell");
        QTest::addColumn<bool>("named");
        QTest::addColumn<QString>("said");
        const QStringList board{"11..", "1222", "3332"};
        QTest::newRow("a group in the bottom row") << board << QPoint(0, 2) << true << "Yellow, column 1, row 3, group of 3";
        QTest::newRow("a group round a corner") << board << QPoint(3, 1) << true << "Blue, column 4, row 2, group of 4";
        QTest::newRow("top left") << board << QPoint(0, 0) << true << "Red, column 1, row 1, group of 3";
        QTest::newRow("an empty cell") << board << QPoint(2, 0) << true << "Empty, column 3, row 1";
        QTest::newRow("a game type's colours are numbered") << board << QPoint(0, 2) << false << "Colour 4, column 1, row 3, group of 3";
        QTest::newRow("a tile alone") << QStringList{"04", "12"} << QPoint(1, 0) << true << "Purple, column 2, row 1, no group";
        QTest::newRow("green") << QStringList{"00"} << QPoint(0, 0) << true << "Green, column 1, row 1, group of 2";
        QTest::newRow("outside the board") << board << QPoint(7, 9) << true << "Empty, column 8, row 10";
        QTest::newRow("no cell") << board << QPoint(0, -1) << true << "";
    }

    void cellDescriptions()
    {
        QFETCH(QStringList, rows);
        QFETCH(QPoint, cell);
        QFETCH(bool, named);
        QFETCH(QString, said);
        auto board = plktest::MakeBoard(rows);
        QCOMPARE(DescribeCell(board.get(), cell, English, named), said);
    }

    // The board in the window: named, with the tile under the frame as its value, which follows
    // the frame. The points and the tiles left say what they show.
    void boardPointsAndTilesLeftAreNamed()
    {
        TfrmMain w(Hooks());
        QVERIFY(plk::test::Activate(w));
        TBoardWidget *view = w.BoardWidget();
        QCOMPARE(AccessibleText(view, QAccessible::Name), English(kTextBoardName));
        QVERIFY(!AccessibleText(view, QAccessible::Description).isEmpty());
        QTest::keyClick(view, Qt::Key_Right);
        QVERIFY(view->CursorShown());
        const QPoint cell = view->CursorCell();
        TStein *tile = w.Spielfeld()->TileAtCell(cell.x(), cell.y());
        QVERIFY(tile);
        const QStringList colours{"Green", "Red", "Blue", "Yellow", "Purple"};
        const QString value = AccessibleText(view, QAccessible::Value);
        QVERIFY2(value.startsWith(colours.at(tile->MyType()) + QStringLiteral(", column 1, row 12, ")), qPrintable(value));
        QTest::keyClick(view, Qt::Key_Right);
        QVERIFY2(AccessibleText(view, QAccessible::Value).contains(QStringLiteral(", column 2, row 12, ")),
                 qPrintable(AccessibleText(view, QAccessible::Value)));

        QCOMPARE(AccessibleText(w.lblPoints, QAccessible::Name), QStringLiteral("Points: ") + QString::number(w.Spielfeld()->Points()));
        QVERIFY(w.StoneStat());
        const QString left = AccessibleText(w.StoneStat(), QAccessible::Name);
        const std::vector<int> counts = w.StoneStat()->Counts();
        QCOMPARE(int(counts.size()), 5);
        QString expected = QStringLiteral("Tiles left: ");
        for (int i = 0; i < 5; ++i)
            expected += colours.at(i) + QLatin1Char(' ') + QString::number(counts[size_t(i)]) + (i < 4 ? QStringLiteral(", ") : QString());
        QCOMPARE(left, expected);
    }
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
