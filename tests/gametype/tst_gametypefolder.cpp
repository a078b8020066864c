// A game type as a folder: unpacking and packing keep every record, packing is reproducible, and
// a hostile manifest gets a message naming the file and the line.

#include "gametype/GameTypeFile.h"
#include "gametype/GameTypeFolder.h"
#include "gametype/GameType.h"

#include "PlkWriter.h"

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QtTest>

using namespace plk;
using namespace plktest;

namespace {

// The "odd values" and "bitmap background" rows start from a copy of this document and change some
// fields, so a new value here reaches those rows too.
TGameTypeFile EveryRecord()
{
    TGameTypeFile doc;
    doc.Records = TGameTypeFile::WriterOrder();
    doc.GameName = QStringLiteral("Kugeln gro\u00DF");
    // Blanks at both ends, quotes, a line break, a tab, a backslash and a character outside
    // Latin-1: a manifest of "key = value" lines can only carry this text quoted and escaped.
    doc.Beschreibung = QStringLiteral("  \"Zitat\" mit\nZeilen\tund \\ \u20AC ");
    doc.NrOfColors = 3;
    doc.Rows = 10;
    doc.Columns = 15;
    doc.Steinhoehe = doc.Steinbreite = 25;
    doc.FramesPerAnimation = 6;
    const QImage strip = ReadPicture("refstrip.png");
    // One tile comes with its encoded bytes and one with a picture only, so both forms take the
    // trip through the folder.
    doc.Tiles = {TFilePicture{ReadData("tile1.bmp"), ReadPicture("ref2.png")}, TFilePicture{QByteArray(), strip}};
    doc.UseJPEGback = true;
    doc.Background.Encoded = ReadData("bg.jpg");
    // The expected pixels are read from a picture file of their own, not decoded here from the
    // JPEG bytes set above.
    doc.Background.Image = QImage(DataPath("bg_djpeg.ppm")).convertToFormat(QImage::Format_RGB32);
    // The three low bytes all differ, so swapping red and blue anywhere on the way would change
    // the value.
    doc.BgColor = 0x00563412;
    doc.DrawType = dtShowBack;
    for (int i = 0; i < 7; ++i)
        doc.Sounds[size_t(i)] = ReadData(QStringLiteral("sound%1.wav").arg(i));
    doc.AnimateRemoval = true;
    doc.AnimationPerColor = true;
    doc.AnimationFrames = 4;
    doc.Animations = {TFilePicture{QByteArray(), ReadPicture("refanim.png")}};
    doc.ActionTiles = TActionTiles{true, 0x29, 12};
    doc.WebScoreURL = QStringLiteral("https://scores.example/plinkora/");
    doc.IsDefaultGame = false;
    return doc;
}

// Maps each file name to its bytes, so two folders compare equal whatever order they were listed
// in. Subfolders and hidden files are not looked at, and a file that cannot be opened is left out,
// which shows as a missing name.
QMap<QString, QByteArray> FolderFiles(const QString &folder)
{
    QMap<QString, QByteArray> files;
    for (const QFileInfo &fi : QDir(folder).entryInfoList(QDir::Files)) {
        QFile f(fi.filePath());
        if (f.open(QIODevice::ReadOnly))
            files.insert(fi.fileName(), f.readAll());
    }
    return files;
}

// Ends the whole test program if the bytes cannot be written, so callers need no check of their
// own. An existing file is replaced.
void Write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// PNG is lossless and keeps alpha, so the packer meets exactly the pixel values a test has set.
QByteArray Png(const QImage &img)
{
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    return bytes;
}

} // namespace

class TstGameTypeFolder : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs a slot ending in _data first, to fill the rows, and then the slot without that
    // ending once for each row.
    void unpackPackKeepsEveryRecord_data();
    void unpackPackKeepsEveryRecord();
    void transparentPixelsBecomeTheKeyColour();
    void stripGivenFirstIsCutIntoTiles();
    void manifestErrors_data();
    void manifestErrors();
};

void TstGameTypeFolder::unpackPackKeepsEveryRecord_data()
{
    QTest::addColumn<QByteArray>("file");
    // Each shipped game is a row under its file name, so a game added to that folder is tested
    // without a change here.
    for (const QFileInfo &fi : QDir(QStringLiteral(PLK_SHIPPED_GAMES)).entryInfoList({QStringLiteral("*.plk")}, QDir::Files)) {
        QFile f(fi.filePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QTest::newRow(qPrintable(fi.fileName())) << f.readAll();
    }
    // The built documents are turned into file bytes, so they pass through the same reader as the
    // shipped games.
    QTest::newRow("every record") << WriteGameTypeFile(EveryRecord());

    TGameTypeFile odd = EveryRecord();
    // ptUseJpeg stands after ptBackground here: a reader going through the records in order meets
    // the picture before the flag.
    odd.Records = {ptDefaultFlag, ptColors, ptBackground, ptUseJpeg, ptTiles, ptDrawType, ptBgColor, ptActionTiles, ptName};
    odd.UseJPEGback = false; // after the background: it stays a JPEG
    odd.Tiles.clear();
    // The draw type 7, the colour with bits set in its top byte and the -3 below must come back
    // from the manifest's text as the same numbers.
    odd.DrawType = TDrawType(7);
    odd.BgColor = 0x1FFFFFFF;
    odd.ActionTiles = TActionTiles{false, 0xFF, -3};
    odd.GameName = QString();
    QTest::newRow("odd values, another order, an empty tile list") << WriteGameTypeFile(odd);

    TGameTypeFile bitmap = EveryRecord();
    // The flag, the bytes and the picture have to change together, or the document would describe
    // a JPEG that holds a bitmap.
    bitmap.UseJPEGback = false;
    bitmap.Background.Encoded = ReadData("bg.bmp");
    bitmap.Background.Image = ReadPicture("refbg.png");
    bitmap.BgColor = 0x00FFFFFF;
    QTest::newRow("bitmap background") << WriteGameTypeFile(bitmap);
}

// Goes from bytes to document to folder and back to a document. The two documents are compared,
// not the bytes of the input file.
void TstGameTypeFolder::unpackPackKeepsEveryRecord()
{
    QFETCH(QByteArray, file);
    TGameTypeFileError e;
    const TGameTypeFile doc = ReadGameTypeFile(file, &e);
    QVERIFY2(e.Message.isEmpty(), qPrintable(e.Message));

    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("first"));
    QString error;
    QVERIFY2(UnpackGameType(doc, first, &error), qPrintable(error));
    TGameTypeFile packed;
    QVERIFY2(PackGameType(first, packed, &error), qPrintable(error));
    const QString diff = CompareGameTypeFiles(doc, packed);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));

    // The same folder packs to the same bytes, and unpacks to the same files again.
    TGameTypeFile again;
    QVERIFY(PackGameType(first, again, &error));
    QCOMPARE(WriteGameTypeFile(again), WriteGameTypeFile(packed));
    const QString second = dir.filePath(QStringLiteral("second"));
    // This unpacks the document that has already been through a folder, so an unstable file name
    // or manifest text shows as a difference between the two folders.
    QVERIFY(UnpackGameType(packed, second, &error));
    QCOMPARE(FolderFiles(second), FolderFiles(first));
}

void TstGameTypeFolder::transparentPixelsBecomeTheKeyColour()
{
    QTemporaryDir dir;
    QImage tile(4, 4, QImage::Format_ARGB32);
    // The fill is opaque, so pixel (2, 2) must keep its colour while the two pixels set below lose
    // theirs.
    tile.fill(qRgba(10, 20, 30, 255));
    tile.setPixel(0, 0, qRgba(0, 0, 0, 0));
    // An alpha of 100 out of 255 is only partly transparent. It too must become the key colour,
    // not a blend.
    tile.setPixel(1, 0, qRgba(200, 100, 50, 100));
    Write(dir.filePath(QStringLiteral("a.png")), Png(tile));
    Write(dir.filePath(QStringLiteral("game.txt")), "tile = a.png\ntile width = 4\ntile height = 4\n");
    TGameTypeFile doc;
    QString error;
    QVERIFY2(PackGameType(dir.path(), doc, &error), qPrintable(error));
    // The manifest names the tile before its width and height, yet the records have the height and
    // width first: the packer sets the order, not the manifest.
    QCOMPARE(doc.Records, (QList<qint32>{ptTileHeight, ptTileWidth, ptTiles}));
    // If the list were empty, value(0) would give an empty picture and the checks below would fail
    // instead of reading past the end.
    const QImage got = doc.Tiles.value(0).Image;
    QCOMPARE(got.pixel(0, 0), TransparentRgb);
    QCOMPARE(got.pixel(1, 0), TransparentRgb);
    QCOMPARE(got.pixel(2, 2), qRgb(10, 20, 30));
}

// The game sizes its tile list by the first picture: a strip of three given first must reach it
// as three tiles, not as one picture three tiles wide that it would then drop.
void TstGameTypeFolder::stripGivenFirstIsCutIntoTiles()
{
    QTemporaryDir dir;
    QImage strip(12, 4, QImage::Format_RGB32);
    // Tile i gets the red value 80 * i, so 0, 80 and 160 tell the three tiles apart and show their
    // order.
    for (int i = 0; i < 3; ++i)
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                strip.setPixel(4 * i + x, y, qRgb(80 * i, 10, 10));
    Write(dir.filePath(QStringLiteral("strip.png")), Png(strip));
    Write(dir.filePath(QStringLiteral("game.txt")),
          "colours = 3\nrows = 4\ncolumns = 4\ntile = strip.png\ntile width = 4\ntile height = 4\n");
    TGameTypeFile doc;
    QString error;
    QVERIFY2(PackGameType(dir.path(), doc, &error), qPrintable(error));
    QCOMPARE(doc.Tiles.size(), 3);
    TGameType game(nullptr, QStringLiteral("[New]"), dir.path() + u'/');
    // The packed document goes through the game's own reader, so the test also covers what the
    // game makes of the tiles.
    game.ReadGameFileBytes(WriteGameTypeFile(doc));
    // The manifest gives no name, so the one handed to the constructor stays.
    QCOMPARE(game.GameName(), QStringLiteral("[New]"));
    QCOMPARE(game.BallsList().Count(), 3);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(game.BallsList().GetImage(i).pixel(1, 1), qRgb(80 * i, 10, 10));
}

void TstGameTypeFolder::manifestErrors_data()
{
    QTest::addColumn<QByteArray>("manifest");
    QTest::addColumn<QString>("message"); // after "game.txt"
    QTest::newRow("unknown key") << QByteArray("name = x\nspeed = 3\n") << ":2: unknown key \"speed\"";
    QTest::newRow("number") << QByteArray("# c\n\nrows = ten\n") << ":3: rows: \"ten\" is no whole number";
    QTest::newRow("number too large") << QByteArray("columns = 99999999999\n") << ":1: columns:";
    QTest::newRow("yes or no") << QByteArray("default flag = perhaps\n") << ":1: default flag: \"perhaps\" is neither yes nor no";
    QTest::newRow("no key = value") << QByteArray("rows 12\n") << ":1: \"rows 12\" is no \"key = value\" line";
    QTest::newRow("twice") << QByteArray("rows = 1\nrows = 2\n") << ":2: \"rows\" is given twice";
    QTest::newRow("colour") << QByteArray("background colour = red\n") << ":1: background colour: \"red\" is no colour";
    QTest::newRow("draw type") << QByteArray("draw type = sideways\n") << ":1: draw type:";
    QTest::newRow("action type") << QByteArray("action types = bomb, teleport\n") << ":1: action types: unknown action type \"teleport\"";
    QTest::newRow("unknown sound") << QByteArray("sound jump = a.wav\n") << ":1: unknown sound \"jump\"";
    QTest::newRow("quote not closed") << QByteArray("name = \"open\n") << ":1: a quoted text must end";
    QTest::newRow("bad escape") << QByteArray("name = \"a\\qb\"\n") << ":1: unknown escape";
    QTest::newRow("missing file") << QByteArray("tile = nowhere.png\n") << ":1: nowhere.png:";
    // The test makes no such file, but the message must be about the form of the name, not about a
    // file that is missing.
    QTest::newRow("way out of the folder") << QByteArray("tile = ../secret.png\n") << ":1: \"../secret.png\" must be the name of a file";
    QTest::newRow("absolute path") << QByteArray("background = /etc/passwd\n") << ":1: \"/etc/passwd\" must be the name";
    QTest::newRow("folder as picture") << QByteArray("tile = sub\n") << ":1: sub:";
    QTest::newRow("no picture") << QByteArray("tile = text.png\n") << ":1: text.png: no PNG picture";
    QTest::newRow("unknown picture kind") << QByteArray("tile = text.gif\n") << ":1: text.gif: pictures must be";
    // wide.png is a proper PNG made by the test below; only its size is refused.
    QTest::newRow("huge picture") << QByteArray("tile = wide.png\n") << ":1: wide.png: a picture of 33000 x 1 pixels is larger";
    QTest::newRow("damaged JPEG") << QByteArray("background = text.jpg\n") << ":1: text.jpg: no JPEG picture";
    QTest::newRow("no WAV") << QByteArray("sound undo = text.png\n") << ":1: text.png: no WAV";
    // This check needs the whole manifest, so its message names the file but no line.
    QTest::newRow("records do not match") << QByteArray("rows = 1\nrecords = 4 5\n") << ": \"records\" must list exactly";
    QTest::newRow("records unknown") << QByteArray("records = 4 77\n") << ":1: records: \"77\"";
    QTest::newRow("not UTF-8") << QByteArray("name = \xFF\xFE\n") << ": not UTF-8 text";
    QTest::newRow("line too long") << (QByteArray("name = ") + QByteArray(9000, 'x')) << ":1: a line longer than";
    // A single line of '#' would be a comment, but the size is refused first, so no line number
    // appears.
    QTest::newRow("manifest too large") << QByteArray(2 * 1024 * 1024, '#') << ": larger than any manifest";
}

// Every row gets the same set of helper files, whether its manifest names them or not. The text.*
// files have picture endings but hold plain text.
void TstGameTypeFolder::manifestErrors()
{
    QFETCH(QByteArray, manifest);
    QFETCH(QString, message);
    QTemporaryDir dir;
    Write(dir.filePath(QStringLiteral("game.txt")), manifest);
    Write(dir.filePath(QStringLiteral("text.png")), "just text");
    Write(dir.filePath(QStringLiteral("text.gif")), "just text");
    Write(dir.filePath(QStringLiteral("text.jpg")), "just text");
    QImage wide(33000, 1, QImage::Format_RGB32);
    wide.fill(Qt::red);
    Write(dir.filePath(QStringLiteral("wide.png")), Png(wide));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));

    TGameTypeFile doc;
    // A marker value: if a failed packing had touched the document, 77 would be gone.
    doc.Rows = 77;
    QString error;
    QVERIFY(!PackGameType(dir.path(), doc, &error));
    // Only the start of the message is compared, so the rows can leave out the wording that
    // follows.
    QVERIFY2(error.startsWith(dir.filePath(QStringLiteral("game.txt")) + message), qPrintable(error));
    QCOMPARE(doc.Rows, 77); // the document is left alone
}

// A QCoreApplication is enough, because QImage works without a window system.
QTEST_GUILESS_MAIN(TstGameTypeFolder)
#include "tst_gametypefolder.moc"
