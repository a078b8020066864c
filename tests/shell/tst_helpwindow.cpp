// The help window, opened from the main window: F1, the Help button and the remote command, one
// window raised again and again; the game's own book with the tiles of the game being played;
// an HTML help file; the tests' compiled help file with its contents, pictures and links; damaged
// help files giving the book with a notice; and the window going with the main window.

#include "MainFixture.h"
#include "common/ChmProject.h"
#include "gametype/GameType.h"
#include "help/HelpWindow.h"
#include "platform/Resources.h"
#include "shell/Main.h"
#include "system/SysInfo.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <memory>

using namespace plk;

namespace {

const QString kHelpFile = QStringLiteral("PlinkNG.chm"); // English's help file

void WriteFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The names of every picture the page shows, as the page gives them.
QStringList PictureNames(const QTextDocument *document)
{
    QStringList names;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                names << it.fragment().charFormat().toImageFormat().name();
    return names;
}

// The picture the page shows under that name, as the browser got it.
QImage Shown(const THelpBrowser *browser, const QString &name)
{
    const QVariant r = browser->document()->resource(QTextDocument::ImageResource, QUrl(name));
    // Once laid out, the page keeps a picture in the form it draws it.
    if (r.typeId() == QMetaType::QImage)
        return r.value<QImage>();
    if (r.typeId() == QMetaType::QPixmap)
        return r.value<QPixmap>().toImage();
    return QImage::fromData(r.toByteArray());
}

// A tile picture as the page shows it: made larger by whole steps, its magenta let through.
bool ShowsTile(const QImage &shown, const QImage &tile)
{
    if (shown.isNull() || tile.isNull() || shown.width() % tile.width() != 0)
        return false;
    const QImage back = shown.scaled(tile.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < tile.height(); ++y)
        for (int x = 0; x < tile.width(); ++x) {
            const QRgb want = tile.pixel(x, y) | 0xFF000000u;
            const QRgb got = back.pixel(x, y);
            if (want == 0xFFFF00FFu ? qAlpha(got) != 0 : got != want)
                return false;
        }
    return true;
}

// A picture of the book's own, drawn at the tile size and made larger the same way.
bool ShowsDrawing(const QImage &shown, const QImage &drawing)
{
    if (shown.isNull() || drawing.isNull())
        return false;
    const QImage back = shown.scaled(drawing.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return back.convertToFormat(QImage::Format_ARGB32) == drawing.convertToFormat(QImage::Format_ARGB32);
}

bool SamePicture(const QImage &a, const QImage &b)
{
    return !a.isNull() && a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
}

// Clicks the middle of the first place the page shows text, as a player clicks a link.
bool ClickText(THelpBrowser *browser, const QString &text)
{
    const QTextCursor found = browser->document()->find(text, 0, QTextDocument::FindCaseSensitively);
    if (found.isNull())
        return false;
    QTextCursor middle(browser->document());
    middle.setPosition((found.selectionStart() + found.selectionEnd()) / 2);
    browser->setTextCursor(middle);
    browser->ensureCursorVisible();
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, browser->cursorRect(middle).center());
    return true;
}

QTreeWidgetItem *ContentsItem(QTreeWidget *tree, const QString &name)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->text(0) == name)
            return *it;
    return nullptr;
}

void ClickItem(QTreeWidget *tree, QTreeWidgetItem *item)
{
    tree->scrollToItem(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
}

// The contents as "name" lines, children indented.
QStringList Outline(QTreeWidget *tree)
{
    QStringList lines;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        int depth = 0;
        for (QTreeWidgetItem *p = (*it)->parent(); p; p = p->parent())
            ++depth;
        lines << QString(depth, QLatin1Char(' ')) + (*it)->text(0);
    }
    return lines;
}

} // namespace

class TestHelpWindow : public plk::test::TWindowTest {
    Q_OBJECT

private:
    QTemporaryDir FChmFolder;
    QStringList FOpened;
    QString FChm; // the tests' compiled help file, when it could be written
    QString FNoChm;


    TMainHost Hooks()
    {
        TMainHost h = plk::test::QuietHooks(&FAnswer, &FAsked);
        h.OpenAddress = [this](const QString &address) {
            FOpened << address;
            return true;
        };
        return h;
    }

    THelpHost Environment()
    {
        THelpHost env;
        env.OpenAddress = [this](const QString &address) {
            FOpened << address;
            return true;
        };
        return env;
    }

    static void SetLastGame(const QString &name)
    {
        TSysComp sys;
        sys.SetProgRoot(kPlinkoraProgRoot);
        sys.SaveRegStr(QStringLiteral("Games"), QStringLiteral("Letzter Spieltyp"), name);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(plk::test::UsePrivateHome(FHome));
        QVERIFY(FChmFolder.isValid());
        FChm = plk::test::MakeChm(QStringLiteral(PLK_CHM_PROJECT), FChmFolder.path(), &FNoChm);
        // The file is written here, with nothing to install: not having it is a failure.
        QVERIFY2(!FChm.isEmpty(), qPrintable(FNoChm));
    }

    void init()
    {
        FSave = std::make_unique<QTemporaryDir>();
        QVERIFY(FSave->isValid());
        FAnswer = true;
        FAsked = 0;
        FOpened.clear();
        plk::test::ResetLanguage();
        plk::test::SeedMainWindowSettings(FSave->path());
    }

    void opensFromEveryEntry_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::newRow("F1") << "F1";
        QTest::newRow("Help button") << "button";
        QTest::newRow("remote command") << "remote";
    }

    void opensFromEveryEntry()
    {
        QFETCH(QString, entry);
        TfrmMain w(Hooks());
        QObject remote; // the remote control calls the action with itself as sender
        auto open = [&] {
            if (entry == QLatin1String("F1")) {
                QVERIFY(plk::test::Activate(w));
                QTest::keyClick(&w, Qt::Key_F1);
            } else if (entry == QLatin1String("button")) {
                QTest::mouseClick(w.bttHelp, Qt::LeftButton);
            } else {
                w.actHelpExecute(&remote);
            }
        };
        QVERIFY(!w.HelpWindow());
        open();
        QPointer<TfrmHelp> help = w.HelpWindow();
        QVERIFY(help);
        QVERIFY(help->isVisible());
        QVERIFY(help->isWindow());
        QVERIFY(!help->isModal());
        QCOMPARE(help->Kind(), TfrmHelp::TKind::Book);
        QCOMPARE(help->Notice(), QString());
        QCOMPARE(help->Browser()->source(), THelpBook::Home());
        QVERIFY(help->Browser()->toPlainText().contains(QStringLiteral("Plinkora! divo razududuro")));
        QCOMPARE(Outline(help->Contents()).first(), QStringLiteral("Welcome"));
        // The game goes on beside it.
        QVERIFY(!QApplication::activeModalWidget());

        // Esc in the help closes it, and does not hide the game as it does in the game's window;
        // the next request brings the same window back.
        QVERIFY(plk::test::Activate(*help));
        QTest::keyClick(help->Browser(), Qt::Key_Escape);
        QVERIFY(!help->isVisible());
        QVERIFY(!w.Camouflaged());
        open();
        QCOMPARE(w.HelpWindow(), help.data());
        QVERIFY(help->isVisible());
        QCOMPARE(w.findChildren<TfrmHelp *>().size(), 1);
    }

    // The action tiles page shows the pictures of the game type being played; after a change of
    // game, F1 shows the new one's.
    void bookShowsTheTilesOfTheGameBeingPlayed()
    {
        QVERIFY(QFile::copy(QStringLiteral(PLK_SHIPPED_GAMES "/ZovozUvid.plk"), SavePath() + QStringLiteral("ZovozUvid.plk")));
        SetLastGame(QStringLiteral("ZovozUvid"));
        TfrmMain w(Hooks());
        QCOMPARE(w.CurrentGameName(), QStringLiteral("ZovozUvid"));
        const TGameType *gt = w.CurrentGameType();
        QCOMPARE(gt->GetActionTiles().ActionTypes & 0x7F, 0x7F);
        w.actHelp->trigger();
        TfrmHelp *help = w.HelpWindow();
        QVERIFY(help);
        THelpBrowser *browser = help->Browser();

        QTreeWidgetItem *item = ContentsItem(help->Contents(), QStringLiteral("Action tiles"));
        QVERIFY(item);
        ClickItem(help->Contents(), item);
        QCOMPARE(browser->source().fileName(), QStringLiteral("actiontiles.html"));
        QVERIFY(browser->toPlainText().contains(QStringLiteral("ZovozUvid, deals all seven kinds")));
        const QStringList names = PictureNames(browser->document());
        QStringList before;
        for (int type = 0; type < ActionTypeCount; ++type) {
            const QString name = help->Book().PictureUrl(QStringLiteral("tile/") + ActionTileKey(type)).toString();
            QVERIFY2(names.contains(name), qPrintable(name));
            // Picture NrOfColors + k of the tile list is the k-th enabled kind; all seven are.
            QVERIFY2(ShowsTile(Shown(browser, name), gt->BallsList().GetImage(gt->NrOfColors() + type)), qPrintable(name));
            before << name;
        }

        // Another game, and F1 again: the same page, now with the built-in game's figures.
        w.ChangeGameTo(QStringLiteral("default"));
        QCOMPARE(w.CurrentGameName(), QStringLiteral("default"));
        w.actHelp->trigger();
        QCOMPARE(w.HelpWindow(), help);
        QCOMPARE(browser->source().fileName(), QStringLiteral("actiontiles.html"));
        QVERIFY(browser->toPlainText().contains(QStringLiteral("default, deals no action tiles")));
        for (int type = 0; type < ActionTypeCount; ++type) {
            const QString name = help->Book().PictureUrl(QStringLiteral("tile/") + ActionTileKey(type)).toString();
            QVERIFY(!before.contains(name));
            QVERIFY(ShowsDrawing(Shown(browser, name), StandInActionPicture(type, 25)));
        }
        QVERIFY(ClickText(browser, QStringLiteral("Points")));
        QCOMPARE(browser->source().fileName(), QStringLiteral("points.html"));
        help->findChild<QToolButton *>(QStringLiteral("bttHome"))->click();
        QCOMPARE(browser->source(), THelpBook::Home());
        for (int i = 0; i < 5; ++i) {
            const QString name = help->Book().PictureUrl(QStringLiteral("tile/colour/%1").arg(i)).toString();
            QVERIFY(PictureNames(browser->document()).contains(name));
            QVERIFY(ShowsTile(Shown(browser, name), LoadBitmapResource(ProgramModule, QStringLiteral("BALL%1").arg(i + 1))));
        }
    }

    // Which file F1 shows: the current language's help file, beside the program or in the save
    // folder; another language's file is not looked at.
    void helpFileOfTheLanguage_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("kind");
        QTest::newRow("no help file") << QString() << int(TfrmHelp::TKind::Book);
        QTest::newRow("help file in the save folder") << kHelpFile << int(TfrmHelp::TKind::Chm);
        QTest::newRow("another language's help file") << "PlinkDE.chm" << int(TfrmHelp::TKind::Book);
    }

    void helpFileOfTheLanguage()
    {
        QFETCH(QString, file);
        QFETCH(int, kind);
        if (!file.isEmpty()) {
            if (FChm.isEmpty())
                QSKIP(qPrintable(FNoChm));
            QVERIFY(QFile::copy(FChm, SavePath() + file));
        }
        TfrmMain w(Hooks());
        w.actHelp->trigger();
        QTRY_VERIFY(!w.HelpWindow()->Reading());
        QCOMPARE(int(w.HelpWindow()->Kind()), kind);
        QCOMPARE(w.HelpWindow()->Notice(), QString());
    }

    void compiledHelpFile()
    {
        if (FChm.isEmpty())
            QSKIP(qPrintable(FNoChm));
        QVERIFY(QFile::copy(FChm, SavePath() + kHelpFile));
        TfrmMain w(Hooks());
        w.actHelp->trigger();
        TfrmHelp *help = w.HelpWindow();
        QTRY_VERIFY(!help->Reading());
        THelpBrowser *browser = help->Browser();
        QTreeWidget *tree = help->Contents();
        QCOMPARE(help->Kind(), TfrmHelp::TKind::Chm);
        QCOMPARE(help->windowTitle(), QStringLiteral("Plinkora Testhilfe – Anfang"));
        // The start page the file names, in the Windows-1252 it says it is written in.
        QCOMPARE(browser->source().path(), QStringLiteral("/start.html"));
        QVERIFY(browser->toPlainText().contains(QStringLiteral("Erste Seite: Grüße")));
        QVERIFY(!tree->isHidden());
        QCOMPARE(Outline(tree), QStringList({"Anfang", "Mehr", " Zweite Seite", " Dritte Seite"}));
        QCOMPARE(tree->currentItem()->text(0), QStringLiteral("Anfang"));
        // Its picture, from inside the file.
        QCOMPARE(PictureNames(browser->document()), QStringList{QStringLiteral("images/tile.png")});
        QVERIFY(SamePicture(Shown(browser, QStringLiteral("images/tile.png")), plk::test::ChmTestPicture()));

        // A link between pages, the contents following; back again by a relative link up.
        QVERIFY(ClickText(browser, QStringLiteral("zweiten Seite")));
        QCOMPARE(browser->source().path(), QStringLiteral("/pages/second.html"));
        QCOMPARE(tree->currentItem()->text(0), QStringLiteral("Zweite Seite"));
        QCOMPARE(help->windowTitle(), QStringLiteral("Plinkora Testhilfe – Zweite"));
        QVERIFY(ClickText(browser, QStringLiteral("Anfang")));
        QCOMPARE(browser->source().path(), QStringLiteral("/start.html"));

        // A contents entry written with a Windows separator and a part of the page.
        ClickItem(tree, ContentsItem(tree, QStringLiteral("Dritte Seite")));
        QCOMPARE(browser->source().path(), QStringLiteral("/pages/third.html"));
        QCOMPARE(browser->source().fragment(), QStringLiteral("unten"));
        QVERIFY(browser->toPlainText().contains(QStringLiteral("Dritte Seite")));
        help->findChild<QToolButton *>(QStringLiteral("bttBack"))->click();
        QCOMPARE(browser->source().path(), QStringLiteral("/start.html"));

        // A web link leaves only when clicked, for the browser; the page stays.
        QVERIFY(FOpened.isEmpty());
        QVERIFY(ClickText(browser, QStringLiteral("Im Netz")));
        QCOMPARE(FOpened, QStringList{QStringLiteral("https://example.org/plinkora")});
        QCOMPARE(browser->source().path(), QStringLiteral("/start.html"));
    }

    void htmlHelpFile()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString folder = dir.filePath(QStringLiteral("hilfe"));
        WriteFile(folder + QStringLiteral("/Hilfe.html"),
                  "<html><head><title>Hilfe</title></head><body><h1>Hilfe zum Spiel</h1>"
                  "<p><a href=\"teil2.html\">Teil zwei</a>, <a href=\"../draussen.html\">Draussen</a>, "
                  "<a href=\"geheim.html\">Geheim</a>, <a href=\"https://example.org/x\">Netz</a>, "
                  "<a href=\"file:///etc/passwd\">System</a></p><p><img src=\"bilder/bild.png\"></p></body></html>");
        WriteFile(folder + QStringLiteral("/teil2.html"), "<html><head><title>Teil 2</title></head><body><p>Der zweite Teil.</p></body></html>");
        WriteFile(dir.filePath(QStringLiteral("draussen.html")), "<html><body><p>Nicht zu sehen.</p></body></html>");
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("draussen.html")), folder + QStringLiteral("/geheim.html")));
        QDir().mkpath(folder + QStringLiteral("/bilder"));
        QVERIFY(plk::test::ChmTestPicture().save(folder + QStringLiteral("/bilder/bild.png"), "PNG"));

        TfrmHelp help(Environment());
        help.ShowHelp(folder + QStringLiteral("/Hilfe.html"), THelpTiles::FromGameType(nullptr));
        help.show();
        THelpBrowser *browser = help.Browser();
        QCOMPARE(help.Kind(), TfrmHelp::TKind::HtmlFile);
        QCOMPARE(help.Notice(), QString());
        // A single page lists no contents.
        QVERIFY(help.Contents()->isHidden());
        QCOMPARE(help.windowTitle(), QStringLiteral("Hilfe.html – Hilfe"));
        QVERIFY(SamePicture(Shown(browser, QStringLiteral("bilder/bild.png")), plk::test::ChmTestPicture()));

        QVERIFY(ClickText(browser, QStringLiteral("Teil zwei")));
        QCOMPARE(browser->source().fileName(), QStringLiteral("teil2.html"));
        QVERIFY(browser->toPlainText().contains(QStringLiteral("Der zweite Teil.")));
        help.findChild<QToolButton *>(QStringLiteral("bttBack"))->click();
        QCOMPARE(browser->source().fileName(), QStringLiteral("Hilfe.html"));

        // Nothing outside the help file's folder: not by "..", not through a link in it, not by a
        // file address elsewhere.
        for (const char *outside : {"Draussen", "System"}) {
            QVERIFY(ClickText(browser, QLatin1String(outside)));
            QCOMPARE(browser->source().fileName(), QStringLiteral("Hilfe.html"));
        }
        QVERIFY(ClickText(browser, QStringLiteral("Geheim")));
        QVERIFY(!browser->toPlainText().contains(QStringLiteral("Nicht zu sehen")));
        QVERIFY(browser->toPlainText().contains(QStringLiteral("Page not found")));
        help.findChild<QToolButton *>(QStringLiteral("bttBack"))->click();

        QVERIFY(ClickText(browser, QStringLiteral("Netz")));
        QCOMPARE(FOpened, QStringList{QStringLiteral("https://example.org/x")});
        QCOMPARE(browser->source().fileName(), QStringLiteral("Hilfe.html"));
    }

    // A help file that cannot be read gives the book, with one line that says so.
    void damagedHelpFileFallsBack_data()
    {
        QTest::addColumn<QString>("content");
        QTest::newRow("cut in half") << "half";
        QTest::newRow("headers only") << "headers";
        QTest::newRow("garbage after the signature") << "garbage";
        QTest::newRow("plain text") << "text";
        QTest::newRow("empty") << "empty";
        QTest::newRow("directory asking for 4 GB") << "regression";
    }

    void damagedHelpFileFallsBack()
    {
        QFETCH(QString, content);
        QByteArray bytes;
        if (content == QLatin1String("half") || content == QLatin1String("headers")) {
            if (FChm.isEmpty())
                QSKIP(qPrintable(FNoChm));
            bytes = ReadAll(FChm);
            bytes.truncate(content == QLatin1String("half") ? bytes.size() / 2 : 120);
        } else if (content == QLatin1String("garbage")) {
            bytes = "ITSF";
            QRandomGenerator random(11);
            for (int i = 0; i < 5000; ++i)
                bytes.append(char(random.generate()));
        } else if (content == QLatin1String("text")) {
            bytes = "This is no help file.\n";
        } else if (content == QLatin1String("regression")) {
            bytes = ReadAll(QStringLiteral(PLK_CHM_REGRESSIONS "/directory-block-of-4-gb.chm"));
            QVERIFY(!bytes.isEmpty());
        }
        WriteFile(SavePath() + kHelpFile, bytes);
        TfrmMain w(Hooks());
        w.actHelp->trigger();
        TfrmHelp *help = w.HelpWindow();
        QTRY_VERIFY(!help->Reading());
        QCOMPARE(help->Kind(), TfrmHelp::TKind::Book);
        QCOMPARE(help->Browser()->source(), THelpBook::Home());
        const QString notice = help->Notice();
        QVERIFY2(notice.startsWith(QStringLiteral("The help file PlinkNG.chm could not be read (")), qPrintable(notice));
        QVERIFY(notice.endsWith(QStringLiteral("); this is the game's own help.")));
        QVERIFY(!notice.contains(QLatin1Char('\n')));
        auto *label = help->findChild<QLabel *>(QStringLiteral("lblNotice"));
        QVERIFY(label->isVisible());
        QVERIFY(label->height() < 2 * label->fontMetrics().height() + 12);
        // Asked again, the same file is not tried again, and the notice stays.
        w.actHelp->trigger();
        QVERIFY(!help->Reading());
        QCOMPARE(help->Notice(), notice);
    }

    // A help file whose directory chunk names itself as the next one: the reader sees the circle
    // at once instead of unpacking until its time is up, and the window never waits for the
    // unpacking: it answers while the file is read, and shows the book with a notice afterwards.
    void circularHelpFileKeepsTheWindowAnswering()
    {
        if (FChm.isEmpty())
            QSKIP(qPrintable(FNoChm));
        WriteFile(SavePath() + kHelpFile, plk::test::CircularChm(ReadAll(FChm)));
        TfrmMain w(Hooks());
        w.actHelp->trigger();
        TfrmHelp *help = w.HelpWindow();
        QVERIFY(help->Reading());
        QVERIFY(help->Notice().startsWith(QStringLiteral("Reading the help file PlinkNG.chm")));
        QTRY_VERIFY(!help->Reading());
        QCOMPARE(help->Kind(), TfrmHelp::TKind::Book);
        QVERIFY2(help->Notice().contains(QStringLiteral("goes round in a circle")), qPrintable(help->Notice()));
    }

    // The help goes with the game: closing the main window closes it, destroying it destroys it.
    void closesWithTheMainWindow()
    {
        auto w = std::make_unique<TfrmMain>(Hooks());
        w->actHelp->trigger();
        QPointer<TfrmHelp> help = w->HelpWindow();
        QVERIFY(help && help->isVisible());
        QVERIFY(w->close());
        QVERIFY(!help->isVisible());
        w.reset();
        QVERIFY(help.isNull());
    }
};

QTEST_MAIN(TestHelpWindow)
#include "tst_helpwindow.moc"
