// The game's own help book in its languages: which help file name stands for which book, and
// that every translated book has the English book's pages, gaps and links, so that no page of it
// is missing, a link leads nowhere, or a game type's figures fail to show.

#include "help/HelpBook.h"
#include "help/HelpWindow.h"
#include "help/Sitemap.h"

#include <QApplication>
#include <QDirIterator>
#include <QRegularExpression>
#include <QSet>
#include <QTreeWidget>
#include <QtTest>

using namespace plk;

namespace {

QString Folder(const QString &language)
{
    return language.isEmpty() ? QStringLiteral(":/plk/help") : QStringLiteral(":/plk/help/") + language;
}

QStringList Pages(const QString &language)
{
    QStringList pages = QDir(Folder(language)).entryList({QStringLiteral("*.html"), QStringLiteral("*.hhc"), QStringLiteral("*.css")}, QDir::Files);
    pages.sort();
    return pages;
}

QString Read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// What a page holds that does not depend on its language, in order.
QStringList Fixed(const QString &page, const char *pattern)
{
    QStringList found;
    const QRegularExpression re(QString::fromLatin1(pattern));
    for (auto it = re.globalMatch(page); it.hasNext();)
        found.append(it.next().captured(1));
    return found;
}

} // namespace

class TstHelpBooks : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { THelpBook book; } // the book's resources are registered with the first
    void bookLanguage_data();
    void bookLanguage();
    void translatedBooks_data();
    void translatedBooks();
    void windowShowsTheBook();
};

void TstHelpBooks::bookLanguage_data()
{
    QTest::addColumn<QString>("helpFile");
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << "PlinkNG.chm" << "";
    QTest::newRow("German") << "PlinkNG_de.chm" << "de";
    QTest::newRow("French, letter case ignored") << "plinkng_FR.CHM" << "fr";
    QTest::newRow("a language without a book") << "PlinkNG_nl.chm" << "";
    QTest::newRow("another name") << "Hilfe_de.chm" << "";
    QTest::newRow("no help file") << "" << "";
    QTest::newRow("a path") << "../PlinkNG_de.chm" << "";
}

void TstHelpBooks::bookLanguage()
{
    QFETCH(QString, helpFile);
    QFETCH(QString, language);
    QCOMPARE(THelpBook::BookLanguage(helpFile), language);
}

void TstHelpBooks::translatedBooks_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("de") << "de";
    QTest::newRow("fr") << "fr";
}

void TstHelpBooks::translatedBooks()
{
    QFETCH(QString, language);
    const QStringList english = Pages(QString());
    QCOMPARE(Pages(language), english);
    for (const QString &name : english) {
        if (!name.endsWith(QLatin1String(".html")))
            continue;
        const QString en = Read(Folder(QString()) + QLatin1Char('/') + name);
        const QString page = Read(Folder(language) + QLatin1Char('/') + name);
        QVERIFY2(page != en, qPrintable(name + QStringLiteral(" is not translated")));
        // The same gaps the window fills, the same links, the same key commands.
        QCOMPARE(Fixed(page, "(\\{\\{[a-z]+(?::[A-Za-z0-9]+)?\\}\\})"), Fixed(en, "(\\{\\{[a-z]+(?::[A-Za-z0-9]+)?\\}\\})"));
        QCOMPARE(Fixed(page, "href=\"([^\"]*)\""), Fixed(en, "href=\"([^\"]*)\""));
        // Names, commands and keys of the program, as sets: a sentence may order them otherwise.
        // The languages page names each language's own files instead.
        const QStringList codes = Fixed(page, "<code>([^<]*)</code>");
        const QStringList enCodes = Fixed(en, "<code>([^<]*)</code>");
        if (name != QLatin1String("languages.html"))
            QCOMPARE(QSet<QString>(codes.begin(), codes.end()), QSet<QString>(enCodes.begin(), enCodes.end()));
    }
    // The contents list names the same pages, in the same order.
    auto locals = [](const std::vector<TSitemapEntry> &entries) {
        QStringList out;
        std::function<void(const std::vector<TSitemapEntry> &)> walk = [&](const std::vector<TSitemapEntry> &list) {
            for (const TSitemapEntry &e : list) {
                out.append(e.Local);
                walk(e.Children);
            }
        };
        walk(entries);
        return out;
    };
    QCOMPARE(locals(ParseSitemap(Read(Folder(language) + QStringLiteral("/contents.hhc")))),
             locals(ParseSitemap(Read(Folder(QString()) + QStringLiteral("/contents.hhc")))));
}

// Without the help file a German language file names, the window shows the German book; back in
// English, the English one.
void TstHelpBooks::windowShowsTheBook()
{
    TfrmHelp help({});
    const THelpTiles tiles = THelpTiles::FromGameType(nullptr);
    help.ShowHelp(QString(), tiles, THelpBook::BookLanguage(QStringLiteral("PlinkNG_de.chm")));
    QCOMPARE(help.Browser()->source(), THelpBook::Home(QStringLiteral("de")));
    QVERIFY(help.windowTitle().startsWith(QStringLiteral("Plinkora-Hilfe")));
    QCOMPARE(help.Contents()->topLevelItem(0)->text(0), QStringLiteral("Willkommen"));
    QVERIFY(help.Browser()->toPlainText().contains(QStringLiteral("8 Spalten mal 12 Zeilen, in 5 Farben")));
    help.ShowHelp(QString(), tiles, QString());
    QCOMPARE(help.Browser()->source(), THelpBook::Home());
    QCOMPARE(help.windowTitle(), QStringLiteral("Plinkora help – Welcome"));
    QVERIFY(help.Browser()->toPlainText().contains(QStringLiteral("8 columns by 12 rows, in 5 colours")));
}

QTEST_MAIN(TstHelpBooks)
#include "tst_helpbooks.moc"
