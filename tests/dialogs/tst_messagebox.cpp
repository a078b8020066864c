// Message boxes keep within the screen, whatever long path or address their text carries, and
// still say exactly what they were given.

#include "dialogs/MessageBox.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QtTest>

#include <memory>

using namespace plk;

// Qt Test calls a slot named with the suffix _data before the slot of the same name, then runs
// that slot once for each row. QFETCH finds a value by column name and type, so both must match
// between the two slots of a pair.
class TestMessageBox : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void breakableText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("changed");
        QTest::newRow("short words stay") << QStringLiteral("Current game will be terminated. OK?") << false;
        // The run of 252 letters offers no blank to wrap at, so break opportunities have to be
        // added.
        QTest::newRow("a long path") << QStringLiteral("Cannot create file \"/home/player/") + QString(252, u'n')
                + QStringLiteral(".pks\": File name too long") << true;
        // The slashes, question mark and comma are tempting places to break, yet an address of
        // this length must come back without a single change.
        QTest::newRow("an address stays whole") << QStringLiteral("There was an error: http://scores.example/plinkora/Writescore.php?Score=a,b") << false;
        QTest::newRow("an address too long for a line") << QStringLiteral("Not opened: http://scores.example/") + QString(120, u'a') << true;
        QTest::newRow("no blank at all") << QString(600, u'x') << true;
        // The string starts as 40 lone high surrogates, each of which is then replaced by a full
        // pair. That makes 40 characters in 80 UTF-16 units, with a wrong place to break inside
        // each one.
        QTest::newRow("surrogate pairs") << QString(40, QChar(0xD83D)).replace(QString(QChar(0xD83D)), QStringLiteral("\U0001F600")) << true;
        QTest::newRow("line breaks and blanks stay") << QStringLiteral("one\ntwo  three\r\n") << false;
    }

    void breakableText()
    {
        QFETCH(QString, text);
        QFETCH(bool, changed);
        const QString breakable = BreakableText(text);
        QCOMPARE(breakable != text, changed);
        // Only invisible break opportunities were added, and never inside a character.
        QString without = breakable;
        without.remove(QChar(0x200B));
        // None of the rows contains U+200B itself, so equality after stripping it shows that no
        // other character was added, lost or altered.
        QCOMPARE(without, text);
        // Starts at 1 because each step looks at the unit before it. A break right after a high
        // surrogate would tear the pair apart.
        for (qsizetype i = 1; i < breakable.size(); ++i)
            QVERIFY(!(breakable[i] == QChar(0x200B) && breakable[i - 1].isHighSurrogate()));
    }

    void boxKeepsWithinTheScreen_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("252-character file name") << QStringLiteral("Cannot create file \"/home/player/.local/share/plinkora/")
                + QString(252, u'n') + QStringLiteral(".pks\". The score list could not be saved: File name too long");
        QTest::newRow("long address") << QStringLiteral("Could not open the web link: https://example.org/")
                + QString(400, u'a') + QStringLiteral("\".");
    }

    void boxKeepsWithinTheScreen()
    {
        QFETCH(QString, text);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // The box has no parent, so the unique_ptr alone owns it and deletes it when the row ends,
        // even if a check returns early.
        std::unique_ptr<QMessageBox> box(MakeMessageBox(nullptr, QMessageBox::Critical, QStringLiteral("Plinkora"), text));
        box->show();
        // The frame around the window is known only once the window system has shown it, so
        // frameGeometry is read after this wait.
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
        QVERIFY2(box->frameGeometry().width() <= screen.width(),
                 qPrintable(QStringLiteral("%1 px wide on a screen of %2").arg(box->frameGeometry().width()).arg(screen.width())));
        QString shown = box->text();
        // remove() edits the string in place and returns it, which is why shown is a copy that is
        // not const.
        QCOMPARE(shown.remove(QChar(0x200B)), text);
    }

    // An address in a message stands on one line, whole: the box grows for it rather than
    // breaking it where a reader would miss the rest or copy half of it.
    void addressOnOneLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("address");
        const QString page = QStringLiteral("https://scores.example.org/games/zovoz-uvid/Showscore.php?&GameID=ZovozUvid&Status=Rank+1");
        // The expected address includes the full stop after it, so the punctuation has to stay on
        // the address's line as well.
        QTest::newRow("result page") << QStringLiteral("There was an error during the attempt to get the result page from the following address: ")
                + page + QLatin1Char('.') << page + QLatin1Char('.');
        const QString link = QStringLiteral("https://www.plinkora.example/help/de/designer.html");
        QTest::newRow("web link") << QStringLiteral("Could not open the web link: ") + link + QStringLiteral("\".") << link + QStringLiteral("\".");
    }

    void addressOnOneLine()
    {
        QFETCH(QString, text);
        QFETCH(QString, address);
        std::unique_ptr<QMessageBox> box(MakeMessageBox(nullptr, QMessageBox::Critical, QStringLiteral("Plinkora"), text));
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
        // The text is searched as it stands, without stripping U+200B, so a break opportunity
        // anywhere inside the address fails here.
        QVERIFY(box->text().contains(address));
        // This is the object name Qt's own QMessageBox gives its text label. The lookup yields
        // null if that name is different, hence the check before use.
        auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        QVERIFY(label);
        // Width of the address set on one line in the label's own font; a narrower label would
        // have to wrap or clip it.
        const int needed = label->fontMetrics().horizontalAdvance(address);
        QVERIFY2(label->contentsRect().width() >= needed,
                 qPrintable(QStringLiteral("the label is %1 px wide, the address %2 px").arg(label->contentsRect().width()).arg(needed)));
        QVERIFY(label->textInteractionFlags() & Qt::TextSelectableByMouse);
    }

    // A text too long for the screen: the box still fits it in both directions, and shows the
    // text's start and end with an ellipsis where the middle was cut.
    void longTextIsCutToTheScreen_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("save folder of 3,846 characters") << QStringLiteral("Could not read the score file \"/home/p/")
                + QStringLiteral("deep/").repeated(768) + QStringLiteral("Tiny.pks\" (it is a folder).");
        QTest::newRow("setting of 100,000 characters") << QStringLiteral("Savepath: ") + QString(100000, u'a') + QStringLiteral(" end");
        // Each line is narrow, so this row puts the strain on the height, where the two rows above
        // have long runs of text.
        QTest::newRow("many short lines") << QStringLiteral("line\n").repeated(2000) + QStringLiteral("last");
    }

    void longTextIsCutToTheScreen()
    {
        QFETCH(QString, text);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        std::unique_ptr<QMessageBox> box(MakeMessageBox(nullptr, QMessageBox::Critical, QStringLiteral("Plinkora"), text));
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
        const QSize size = box->frameGeometry().size();
        QVERIFY2(size.width() <= screen.width() && size.height() <= screen.height(),
                 qPrintable(QStringLiteral("%1 x %2 on a screen of %3 x %4")
                                .arg(size.width()).arg(size.height()).arg(screen.width()).arg(screen.height())));
        QString shown = box->text();
        shown.remove(QChar(0x200B));
        QVERIFY(shown.contains(QChar(0x2026)));
        // The ellipsis counts as a character too, so the cut must take out more than it puts in.
        QVERIFY(shown.size() < text.size());
        // Section 0 is what stands before the first ellipsis and section 1 to the end is what
        // follows it: "abc…xyz" gives "abc" and "xyz". A second ellipsis would stay in the latter
        // part and fail the check, since the original texts contain none.
        QVERIFY(text.startsWith(shown.section(QChar(0x2026), 0, 0)));
        QVERIFY(text.endsWith(shown.section(QChar(0x2026), 1)));
        // Most of what fits is shown, not just a word or two.
        QVERIFY(shown.size() > 200);
    }
};

// Supplies main() with the application object the widgets need. The moc include below is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestMessageBox)
#include "tst_messagebox.moc"
