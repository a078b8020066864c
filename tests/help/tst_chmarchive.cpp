// Reading compiled help: the tests' file (written by tests/common/ChmWriter.h) read whole, the
// same file cut short or spoilt, the limits, the child's records, the "#SYSTEM" file, contents
// files and page texts.

#include "common/ChmProject.h"
#include "help/ChmArchive.h"
#include "help/Sitemap.h"
#include "platform/Ansi.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace plk;

// limits_data() passes whole TChmLimits values through a QTest column, and such a column can hold
// a type of the program's own only once the meta-type system knows it. The macro has to stand
// outside any namespace, hence the qualified name.
Q_DECLARE_METATYPE(plk::TChmLimits)

namespace {

// Four bytes, lowest first, whatever the byte order of the machine: U32(1000) gives E8 03 00 00.
QByteArray U32(quint32 v)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char(v >> (8 * i));
    return b;
}

// The layout is the letter F, the path's length, the path, the number of content bytes, then the
// content. FileRecord("/a.htm", "<p>a</p>") is 1 + 4 + 6 + 4 + 8 = 23 bytes. Both lengths come
// from the arguments and so always fit; a record with a wrong length has to be put together by
// hand, as one row of records_data() does.
QByteArray FileRecord(const QByteArray &path, const QByteArray &bytes)
{
    return QByteArray("F") + U32(quint32(path.size())) + path + U32(quint32(bytes.size())) + bytes;
}

// The number counts the F records sent, including those the decoder then leaves out: two rows of
// records_data() end with EndRecord(2) and expect one file.
QByteArray EndRecord(quint32 files)
{
    return QByteArray("E") + U32(files);
}

// A 16-bit code and a 16-bit length, both low byte first, then the text. The terminating zero
// counts towards the length, so "toc.hhc" is announced as 8 bytes.
QByteArray SystemEntry(int code, const QByteArray &text)
{
    const QByteArray data = text + '\0';
    QByteArray b;
    b.append(char(code)).append(char(code >> 8)).append(char(data.size())).append(char(data.size() >> 8));
    return b + data;
}

// A file that cannot be opened gives no bytes and no failure of its own; the caller's comparison
// has to notice it.
QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The entries as "name>page" lines, children indented.
QStringList Outline(const std::vector<TSitemapEntry> &entries, const QString &indent = QString())
{
    // Each entry comes before its children, with one more space per level, so comparing two flat
    // lists checks names, pages, order and nesting at once. An entry without a page gives a line
    // ending in ">".
    QStringList lines;
    for (const TSitemapEntry &e : entries) {
        lines << indent + e.Name + QLatin1Char('>') + e.Local;
        lines += Outline(e.Children, indent + QLatin1Char(' '));
    }
    return lines;
}

} // namespace

class TestChmArchive : public QObject {
    Q_OBJECT

private:
    // Lives as long as the test object. Besides the help file it holds the source pages, which
    // readsTheTestsHelpFile() compares with what the archive gives back.
    QTemporaryDir FFolder;
    QString FChm;
    // The undamaged file in memory. Tests that spoil it work on a copy, so no row sees the damage
    // done by another.
    QByteArray FImage;
    // Why the help file could not be made, filled in by MakeChm() and shown in the messages of the
    // tests that need the file.
    QString FNoChm;

private slots:
    // QtTest runs none of the other tests when this one fails, so what they share is prepared and
    // checked here.
    void initTestCase()
    {
        QVERIFY(FFolder.isValid());
        FChm = plk::test::MakeChm(QStringLiteral(PLK_CHM_PROJECT), FFolder.path(), &FNoChm);
        // The file is written here, with nothing to install: not having it is a failure.
        QVERIFY2(!FChm.isEmpty(), qPrintable(FNoChm));
        FImage = ReadAll(FChm);
    }

    void readsTheTestsHelpFile()
    {
        if (FChm.isEmpty())
            QSKIP(qPrintable(FNoChm));
        TChmArchive archive;
        QString why;
        QVERIFY2(ReadChmFile(FChm, archive, &why), qPrintable(why));
        // Compared byte for byte with the files on disk, the picture included, so a change to line
        // ends or to a single byte would show.
        for (const char *name : {"start.html", "pages/second.html", "pages/third.html", "toc.hhc", "images/tile.png"})
            QCOMPARE(archive.File(QLatin1Char('/') + QLatin1String(name)), ReadAll(FFolder.filePath(QLatin1String(name))));
        QCOMPARE(archive.Title, QStringLiteral("Plinkora Testhilfe"));
        QCOMPARE(archive.DefaultTopic, QStringLiteral("/start.html"));
        QCOMPARE(archive.ContentsFile, QStringLiteral("/toc.hhc"));
        // Looked up as the help viewer does: any case, with steps and the other separator.
        QCOMPARE(archive.File(QStringLiteral("PAGES\\Second.HTML")), ReadAll(FFolder.filePath(QStringLiteral("pages/second.html"))));
        // The steps resolve to /images/tile.png: "pages" is entered and left again, and "."
        // changes nothing.
        QCOMPARE(archive.File(QStringLiteral("/pages/../images/./tile.png")), ReadAll(FFolder.filePath(QStringLiteral("images/tile.png"))));
        // /start.html exists, so a reader that merely stopped at the root instead of refusing the
        // step above it would return that page and fail here.
        QVERIFY(archive.File(QStringLiteral("/../start.html")).isNull());
        // The archive's own bookkeeping is not handed out as pages.
        for (const QString &path : archive.Paths())
            QVERIFY2(!path.startsWith(QLatin1String("/$")) && !path.startsWith(QLatin1String("::")), qPrintable(path));

        // The whole route of a contents list: bytes from the archive, decoded to text, parsed to a
        // tree. "Mehr" has no page of its own, and the link of "Dritte Seite" keeps its backslash
        // and its "#unten" as written.
        const auto contents = ParseSitemap(DecodeHelpText(archive.File(archive.ContentsFile)));
        QCOMPARE(Outline(contents), QStringList({QStringLiteral("Anfang>start.html"), QStringLiteral("Mehr>"),
                                                 QStringLiteral(" Zweite Seite>pages/second.html"),
                                                 QStringLiteral(" Dritte Seite>pages\\third.html#unten")}));
        // The first page says it is Windows-1252, the second is UTF-8 without saying so.
        QVERIFY(DecodeHelpText(archive.File(QStringLiteral("/start.html"))).contains(QStringLiteral("Grüße")));
        QVERIFY(DecodeHelpText(archive.File(QStringLiteral("/pages/second.html"))).contains(QStringLiteral("Zurück")));
    }

    // Whatever is done to the file: no crash, no hang, and what comes back stays within the limits.
    void spoiltFilesNeverBreakTheReader_data()
    {
        // "how" is a small command: "cut:n" keeps n bytes, "garbage" replaces all after the
        // signature, "ff:offset" writes sixteen FF bytes there, "flip:step" inverts every step-th
        // byte. "mayRead" false demands a refusal; true allows either outcome, as long as the
        // result keeps the rules checked at the end.
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("mayRead");
        QTest::newRow("empty") << "cut:0" << false;
        QTest::newRow("the signature only") << "cut:4" << false;
        QTest::newRow("half the header") << "cut:48" << false;
        QTest::newRow("the headers only") << "cut:120" << false;
        QTest::newRow("cut in the middle") << "cut:half" << false;
        // A negative number counts from the end, so this keeps all but one byte.
        QTest::newRow("last byte missing") << "cut:-1" << true;
        QTest::newRow("garbage after the signature") << "garbage" << false;
        // Overwrites bytes 0x38 to 0x47; the next row goes on where this one stops and overwrites
        // 0x48 to 0x57.
        QTest::newRow("directory sizes maximal") << "ff:0x38" << true;
        QTest::newRow("header section sizes maximal") << "ff:0x48" << true;
        QTest::newRow("every 97th byte flipped") << "flip:97" << true;
        QTest::newRow("every 13th byte flipped") << "flip:13" << true;
    }

    void spoiltFilesNeverBreakTheReader()
    {
        if (FChm.isEmpty())
            QSKIP(qPrintable(FNoChm));
        QFETCH(QString, how);
        QFETCH(bool, mayRead);
        QByteArray image = FImage;
        // All that follows the first colon: "half" for "cut:half", and an empty string for
        // "garbage".
        const QString arg = how.section(QLatin1Char(':'), 1);
        if (how.startsWith(QLatin1String("cut:"))) {
            // "half" has to be asked for first, because toInt() would turn it into 0. After that
            // "-1" becomes size - 1, and a plain number is the length itself.
            const qsizetype n = arg == QLatin1String("half") ? image.size() / 2 : arg.toInt() < 0 ? image.size() + arg.toInt() : arg.toInt();
            image.truncate(n);
        } else if (how == QLatin1String("garbage")) {
            // The fixed seed gives the same bytes on each run, so a failure can be repeated.
            // Starting at 4 keeps the signature, so that the refusal has to come from what follows
            // it.
            QRandomGenerator random(7);
            for (qsizetype i = 4; i < image.size(); ++i)
                image[i] = char(random.generate());
        } else if (how.startsWith(QLatin1String("ff:"))) {
            bool ok = false;
            // Base 16 accepts the "0x" in front, so "0x38" gives 56. The check after it makes sure
            // that all sixteen bytes lie inside the image before they are overwritten.
            const int at = arg.toInt(&ok, 16);
            QVERIFY(ok && at + 16 <= image.size());
            for (int i = 0; i < 16; ++i)
                image[at + i] = char(0xFF);
        } else if (how.startsWith(QLatin1String("flip:"))) {
            // The first 96 bytes stay as they are, so the damage falls on what comes after them.
            // Inverting all bits changes a byte whatever its value was, which writing a fixed
            // value would not.
            for (qsizetype i = 0x60; i < image.size(); i += arg.toInt())
                image[i] = char(~image[i]);
        }
        // Handed to the reader and used again for the last check, so the bound that is compared is
        // the one the reader was given.
        TChmLimits limits;
        TChmArchive archive;
        QString why;
        const bool read = ReadChmImage(image, archive, &why, limits);
        if (!mayRead)
            QVERIFY(!read);
        // A refusal has to name its reason and leave the archive empty; files unpacked before the
        // damage was met must not stay behind.
        if (!read) {
            QVERIFY(!why.isEmpty());
            QCOMPARE(archive.Count(), 0);
            return;
        }
        // Summed over the files really handed out, in 64 bits so that the sum itself cannot
        // overflow.
        qint64 total = 0;
        for (const QString &path : archive.Paths())
            total += archive.File(path).size();
        QVERIFY(total <= limits.MaxTotalBytes);
    }

    // A listing chunk that names itself as the next one, with nothing in it the reader takes:
    // refused at once as damaged, rather than unpacked until the child's time is up.
    void circularDirectoryIsRefused()
    {
        if (FChm.isEmpty())
            QSKIP(qPrintable(FNoChm));
        const QByteArray image = plk::test::CircularChm(FImage);
        // An empty image would be refused too, as the row "empty" above shows, and would say
        // nothing about circles.
        QVERIFY(!image.isEmpty());
        // The sound file must not be taken for a circular one, or good files would be refused.
        QVERIFY(!ListingChunksLoop(FImage));
        TChmArchive archive;
        QString why;
        QVERIFY(!ReadChmImage(image, archive, &why));
        // The exact text matters: it shows that the check for circles refused the file, and not
        // some later failure or limit.
        QCOMPARE(why, QStringLiteral("its directory goes round in a circle"));
        QCOMPARE(archive.Count(), 0);
    }

    // The folder is read at run time, so a file added to it is tried without a change here. Both
    // outcomes are accepted; the reader has to come back, and a refusal has to give its reason.
    void regressions()
    {
        const QDir folder(QStringLiteral(PLK_CHM_REGRESSIONS));
        for (const QString &name : folder.entryList(QDir::Files)) {
            TChmArchive archive;
            QString why;
            if (!ReadChmImage(ReadAll(folder.filePath(name)), archive, &why))
                QVERIFY2(!why.isEmpty(), qPrintable(name));
        }
    }

    // The three rows show two kinds of limit: one on the help file as a whole, which refuses it,
    // and one on a single unpacked file, which merely leaves that file out. The expected paths are
    // in sorted order because limits() sorts what it gets.
    void limits_data()
    {
        QTest::addColumn<TChmLimits>("limits");
        QTest::addColumn<bool>("read");
        QTest::addColumn<QStringList>("files");
        TChmLimits small;
        small.MaxFileBytes = 1000;
        QTest::newRow("file larger than taken") << small << false << QStringList();
        TChmLimits object;
        object.MaxObjectBytes = 300;
        // At 300 bytes, start.html and toc.hhc are missing from the result while the smaller files
        // stay, and the read still counts as a success.
        QTest::newRow("large files left out") << object << true
                                              << QStringList({"/#SYSTEM", "/images/tile.png", "/pages/second.html", "/pages/third.html"});
        // When the limit leaves nothing worth showing, the read fails; the caller does not get a
        // successful but empty archive.
        TChmLimits none;
        none.MaxObjectBytes = 100;
        QTest::newRow("every page too large") << none << false << QStringList();
    }

    void limits()
    {
        if (FChm.isEmpty())
            QSKIP(qPrintable(FNoChm));
        QFETCH(TChmLimits, limits);
        QFETCH(bool, read);
        QFETCH(QStringList, files);
        TChmArchive archive;
        QString why;
        QCOMPARE(ReadChmImage(FImage, archive, &why, limits), read);
        // Sorted because the order in which the archive lists its files is not part of what is
        // tested. A refused read has to give an empty list.
        QStringList paths = archive.Paths();
        paths.sort();
        QCOMPARE(paths, files);
    }

    // Two kinds of trouble are kept apart. A broken frame (a missing end, a wrong count, a length
    // that does not fit) refuses the records altogether, while a path that leaves the archive or
    // comes twice costs just that record.
    void records_data()
    {
        QTest::addColumn<QByteArray>("records");
        QTest::addColumn<bool>("good");
        QTest::addColumn<int>("files");
        const QByteArray a = FileRecord("/a.htm", "<p>a</p>");
        const QByteArray b = FileRecord("/b/c.gif", "GIF89a");
        QTest::newRow("two files") << a + b + EndRecord(2) << true << 2;
        QTest::newRow("no files") << EndRecord(0) << true << 0;
        QTest::newRow("nothing at all") << QByteArray() << false << 0;
        // The end record tells a complete answer from one that broke off between two files, which
        // would otherwise look like a shorter but valid list.
        QTest::newRow("no end: the child died") << a + b << false << 0;
        QTest::newRow("end counts another number") << a + b + EndRecord(3) << false << 0;
        QTest::newRow("bytes after the end") << a + EndRecord(1) + "x" << false << 0;
        // The first record is whole; of the second, eight bytes remain: the F, the four length
        // bytes and "/b/", the first three of its eight path bytes.
        QTest::newRow("cut inside a file") << (a + b).left(a.size() + 8) << false << 0;
        // Announces 1000 bytes of content where six are left, the "x" and the five of the end
        // record, so the length has to be checked against what remains before it is used.
        QTest::newRow("length beyond the records") << QByteArray("F") + U32(6) + "/a.htm" + U32(1000) + "x" + EndRecord(1) << false << 0;
        QTest::newRow("path too long") << FileRecord(QByteArray(600, 'a'), "x") + EndRecord(1) << false << 0;
        QTest::newRow("empty path") << FileRecord("", "x") + EndRecord(1) << false << 0;
        QTest::newRow("unknown record") << QByteArray("X") + U32(0) << false << 0;
        // 2000 bytes against the limit of 1000 set in records(). Here a file that is too large
        // refuses the records, whereas ReadChmImage() leaves such a file out and goes on.
        QTest::newRow("file larger than taken") << FileRecord("/big", QByteArray(2000, 'x')) + EndRecord(1) << false << 0;
        QTest::newRow("path leaving the archive is skipped") << FileRecord("/../x.htm", "x") + a + EndRecord(2) << true << 1;
        // Paths that differ in letter case are the same file. The content check in records() shows
        // that the first one's bytes survive.
        QTest::newRow("same path twice keeps the first") << a + FileRecord("/A.HTM", "other") + EndRecord(2) << true << 1;
    }

    void records()
    {
        QFETCH(QByteArray, records);
        QFETCH(bool, good);
        QFETCH(int, files);
        TChmLimits limits;
        // Lowered so that the 2000-byte row breaks it while the other rows, with a few bytes each,
        // stay far below.
        limits.MaxObjectBytes = 1000;
        TChmArchive archive;
        QCOMPARE(DecodeChmRecords(records, archive, limits), good);
        if (good) {
            QCOMPARE(archive.Count(), files);
            if (files > 0 && archive.Contains(QStringLiteral("/a.htm")))
                QCOMPARE(archive.File(QStringLiteral("/a.htm")), QByteArray("<p>a</p>"));
        }
    }

    // As the rows show, code 0 names the contents file, 2 the first page and 3 the title. Paths
    // come out with a leading "/" and without the "#top" part. An empty expectation means that
    // nothing suitable was found.
    void systemFile_data()
    {
        QTest::addColumn<QByteArray>("system");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("contents");
        QTest::addColumn<QString>("topic");
        QTest::addColumn<QString>("title");
        // Four bytes stand before the first entry; without them the entries would be read from the
        // wrong place.
        const QByteArray version = U32(3);
        // The last two files are there to be fallen back on: the row "named files missing" expects
        // them, while the first two rows must prefer the files they name.
        const QStringList both{"/toc.hhc", "/main.htm", "/index.htm", "/other.hhc"};
        QTest::newRow("all three named") << version + SystemEntry(0, "toc.hhc") + SystemEntry(2, "main.htm#top") + SystemEntry(3, "Hilfe")
                                         << both << "/toc.hhc" << "/main.htm" << "Hilfe";
        QTest::newRow("Windows separators, any case") << version + SystemEntry(0, "TOC.HHC") + SystemEntry(2, ".\\Main.htm")
                                                      << both << "/TOC.HHC" << "/Main.htm" << "";
        QTest::newRow("named files missing") << version + SystemEntry(0, "gone.hhc") + SystemEntry(2, "gone.htm")
                                             << both << "/other.hhc" << "/index.htm" << "";
        QTest::newRow("no system file") << QByteArray() << QStringList{"/default.html", "/a.hhc"} << "/a.hhc" << "/default.html" << "";
        // left(4) keeps just the code and the length. That length says 6, "Hilfe" with its zero,
        // but two bytes follow, so the entry is dropped and the title stays empty instead of
        // becoming "Hi".
        QTest::newRow("length beyond the end") << version + SystemEntry(3, "Hilfe").left(4) + QByteArray("Hi")
                                               << QStringList{"/x.htm"} << "" << "" << "";
        QTest::newRow("a path out of the archive") << version + SystemEntry(2, "../../etc/passwd") << QStringList{"/x.htm"} << "" << "" << "";
        // The literal is split before the "e" because a hexadecimal escape takes in as many digits
        // as follow, and "e" is one of them.
        QTest::newRow("Windows-1252 title") << version + SystemEntry(3, "Gr\xFC\xDF" "e") << QStringList{"/x.htm"} << "" << "" << "Grüße";
    }

    void systemFile()
    {
        QFETCH(QByteArray, system);
        QFETCH(QStringList, files);
        QFETCH(QString, contents);
        QFETCH(QString, topic);
        QFETCH(QString, title);
        TChmArchive archive;
        // The files need no real content; a name in the archive is what lets a named or fallback
        // file be chosen.
        for (const QString &f : files)
            QVERIFY(archive.Add(f, "x"));
        ApplyChmSystem(system, archive);
        // Compared without letter case, since one row names "TOC.HHC" while the archive holds
        // "/toc.hhc", and either spelling finds the file. The title is text to show and has to
        // match exactly.
        QCOMPARE(archive.ContentsFile.toLower(), contents.toLower());
        QCOMPARE(archive.DefaultTopic.toLower(), topic.toLower());
        QCOMPARE(archive.Title, title);
    }

    // An empty result means that the path names no file in the archive; the root itself counts as
    // such.
    void normalPaths_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("normal");
        QTest::newRow("plain") << "/a/b.htm" << "/a/b.htm";
        QTest::newRow("relative") << "a/b.htm" << "/a/b.htm";
        QTest::newRow("backslashes") << "a\\b.htm" << "/a/b.htm";
        QTest::newRow("steps") << "/a/./c/../b.htm" << "/a/b.htm";
        QTest::newRow("doubled separators") << "//a///b.htm" << "/a/b.htm";
        QTest::newRow("percent escapes") << "/my%20page.htm" << "/my page.htm";
        // "a" is entered and left again, and the second ".." would go above the root. The path is
        // refused, not cut down to "/b.htm".
        QTest::newRow("out of the archive") << "/a/../../b.htm" << "";
        // Escapes have to be decoded before the steps are resolved. In the other order "%2e%2e"
        // would pass as a plain folder name and turn into ".." afterwards.
        QTest::newRow("escaped way out") << "%2e%2e/b.htm" << "";
        QTest::newRow("the root") << "/" << "";
        QTest::newRow("nothing") << "" << "";
    }

    void normalPaths()
    {
        QFETCH(QString, path);
        QFETCH(QString, normal);
        QCOMPARE(TChmArchive::NormalPath(path), normal);
    }

    void sitemap_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QStringList>("outline");
        // %1 is the name and %2 the page. Both are filled in by one arg() call, so a percent sign
        // in the name could not be taken for the second place.
        const QString item = QStringLiteral("<li><object type=\"text/sitemap\"><param name=\"Name\" value=\"%1\"><param name=\"Local\" value=\"%2\"></object>");
        // A list belongs to the entry before it, although that entry's object is already closed: B
        // becomes a child of A, and C stands beside A again.
        QTest::newRow("nested")
            << "<ul>" + item.arg("A", "a.htm") + "<ul>" + item.arg("B", "b.htm") + "</ul>" + item.arg("C", "c.htm") + "</ul>"
            << QStringList{"A>a.htm", " B>b.htm", "C>c.htm"};
        QTest::newRow("unquoted, upper case, single quotes")
            << "<UL><LI><OBJECT TYPE=text/sitemap><PARAM NAME=Name VALUE='X y'><PARAM name=LOCAL value=x.htm></OBJECT></UL>"
            << QStringList{"X y>x.htm"};
        // The decimal 252 and the hexadecimal FC are the same letter. An unknown entity stays as
        // written instead of vanishing.
        QTest::newRow("entities") << "<ul>" + item.arg("Tom &amp; Jerry &#252; &#xFC; &bogus;", "a.htm") + "</ul>"
                                  << QStringList{"Tom & Jerry ü ü &bogus;>a.htm"};
        QTest::newRow("no name: the page names it") << "<ul><li><object type=\"text/sitemap\"><param name=\"Local\" value=\"p.htm\"></object></ul>"
                                                    << QStringList{"p.htm>p.htm"};
        QTest::newRow("site properties are no entry")
            << "<object type=\"text/site properties\"><param name=\"Name\" value=\"no\"></object><ul>" + item.arg("A", "a.htm") + "</ul>"
            << QStringList{"A>a.htm"};
        QTest::newRow("comments hide entries") << "<ul><!-- " + item.arg("Hidden", "h.htm") + " -->" + item.arg("A", "a.htm") + "</ul>"
                                               << QStringList{"A>a.htm"};
        // The two closing tags with nothing open must not upset the level count, and lists still
        // open at the end keep their entries.
        QTest::newRow("unclosed lists and a lone closing one")
            << "</ul></ul><ul>" + item.arg("A", "a.htm") + "<ul>" + item.arg("B", "b.htm") << QStringList{"A>a.htm", " B>b.htm"};
        QTest::newRow("'>' inside a value") << "<ul>" + item.arg("a > b", "a.htm") + "</ul>" << QStringList{"a > b>a.htm"};
        // The second object never ends, so its half-read entry is dropped and the finished one
        // stays.
        QTest::newRow("cut inside a tag") << "<ul>" + item.arg("A", "a.htm") + "<li><object type=\"text/sitemap\"><param name=\"Na"
                                          << QStringList{"A>a.htm"};
        QTest::newRow("not a sitemap") << "just text < and > and <<<" << QStringList();
    }

    void sitemap()
    {
        QFETCH(QString, html);
        QFETCH(QStringList, outline);
        QCOMPARE(Outline(ParseSitemap(html)), outline);
    }

    // Lists deeper than the limit join the deepest level; entries beyond the limit are dropped.
    void sitemapBounds()
    {
        const QString entry = QStringLiteral("<li><object type=\"text/sitemap\"><param name=\"Name\" value=\"e\"></object>");
        QString deep;
        // The lists are never closed, so without a limit each entry would lie one level deeper
        // than the last, 5000 levels in all.
        for (int i = 0; i < 5000; ++i)
            deep += entry + QStringLiteral("<ul>");
        TSitemapLimits limits;
        limits.MaxDepth = 8;
        std::vector<TSitemapEntry> tree = ParseSitemap(deep, limits);
        int depth = 0;
        int count = 0;
        // Following the last entry of each level is enough, since a new list hangs on the entry
        // just before it. With a depth of 8 the first seven levels hold one entry each and the
        // eighth the other 4993. The count of 5000 shows that none was lost.
        for (const std::vector<TSitemapEntry> *level = &tree; !level->empty(); level = &level->back().Children) {
            ++depth;
            count += int(level->size());
        }
        QCOMPARE(depth, 8);
        QCOMPARE(count, 5000);
        // The depth limit of 8 still holds, so the ten entries are seven single ones and three on
        // the deepest level.
        limits.MaxEntries = 10;
        tree = ParseSitemap(deep, limits);
        count = 0;
        for (const std::vector<TSitemapEntry> *level = &tree; !level->empty(); level = &level->back().Children)
            count += int(level->size());
        QCOMPARE(count, 10);
    }

    void pageTexts_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        // The byte 80 tells Windows-1252, where it is the euro sign, from Latin-1, where it is a
        // control character.
        QTest::newRow("Windows-1252 by its charset") << QByteArray("<meta charset=\"windows-1252\"><p>\xFC\x80") << "<meta charset=\"windows-1252\"><p>ü€";
        QTest::newRow("UTF-8 by its charset") << QByteArray("<meta http-equiv=Content-Type content='text/html; charset=utf-8'>\xC3\xBC")
                                              << "<meta http-equiv=Content-Type content='text/html; charset=utf-8'>ü";
        QTest::newRow("valid UTF-8 unnamed") << QByteArray("<p>\xC3\xBC") << "<p>ü";
        // FC cannot occur in valid UTF-8, so the text is read as Windows-1252. The row before
        // holds a valid sequence and has to be kept from that fallback.
        QTest::newRow("not UTF-8 unnamed") << QByteArray("<p>\xFC") << "<p>ü";
        // The mark settles the encoding and is taken off, so it does not show up in front of the
        // text.
        QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF<p>\xC3\xBC") << "<p>ü";
        QTest::newRow("unknown charset") << QByteArray("<meta charset=no-such-thing><p>\xFC") << "<meta charset=no-such-thing><p>ü";
    }

    void pageTexts()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(DecodeHelpText(bytes), text);
    }
};

// Runs with a plain QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TestChmArchive)
#include "tst_chmarchive.moc"
