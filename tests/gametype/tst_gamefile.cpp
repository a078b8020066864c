// Reading game type files: every record, every picture form the designer tool and other tools
// write, and every way a file can be damaged or cut off. Pictures and sounds come from
// ImageMagick, cjpeg/djpeg and sox (data/make-data.sh); the expected pixels from PNG and PPM
// files read by Qt, never from our own decoders.

#include "gametype/GameType.h"
#include "media/Jpeg.h"

#include "PlkWriter.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <climits>
#include <memory>

#include <sys/stat.h>

using namespace plk;
using namespace plktest;

namespace {

// Builds game type files byte by byte, lets TGameType read them and compares what its getters
// return with known values and reference pictures. Most tests go through TstGameFile::Load, which
// puts the bytes into a fresh temporary directory and constructs the game from there; a few call
// ReadGameFileBytes or DecodeJpeg directly. A read ends in one of two ways: the values found are
// kept under the requested name, or everything is dropped and the default game stands in its
// place, which DefaultMismatch recognises. The tests of cut files pin down which of the two
// follows for a given length.
constexpr QRgb kMagenta = 0xFFFF00FF;

// Where the default game differs from g; empty when g is the default game in every respect a
// damaged file could have touched.
QString DefaultMismatch(const TGameType &g)
{
    // Differences are collected rather than returned at the first one, so a failing test names
    // everything that leaked through from the damaged file in a single message.
    QStringList bad;
    if (g.GameName() != QLatin1String("default"))
        bad << QStringLiteral("GameName %1").arg(g.GameName());
    if (g.NrOfColors() != 5 || g.Rows() != 12 || g.Columns() != 8 || g.Steinbreite() != 25 || g.Steinhoehe() != 25)
        bad << QStringLiteral("sizes %1 %2 %3 %4 %5")
                   .arg(g.NrOfColors()).arg(g.Rows()).arg(g.Columns()).arg(g.Steinbreite()).arg(g.Steinhoehe());
    if (g.BallsList().Count() != 5)
        bad << QStringLiteral("%1 tiles").arg(g.BallsList().Count());
    // These stay 0 in the default game although Rows and Columns are 12 and 8; a file that was
    // kept has them equal to its own rows and columns.
    if (g.NrRowsOrig() != 0 || g.NrColumnsOrig() != 0)
        bad << QStringLiteral("original rows/columns set");
    if (g.Animations().Count() != 0)
        bad << QStringLiteral("animations kept");
    for (int slot = 0; slot < GameSoundCount; ++slot)
        if (!g.SoundData(slot).isEmpty())
            bad << QStringLiteral("sound %1 kept").arg(slot);
    if (!g.Background().isNull() || !g.JPEGbg().isEmpty() || g.BgColor() != clNone)
        bad << QStringLiteral("background kept");
    if (!g.WebScoreURL().isEmpty() || g.Beschreibung() != QLatin1String("Default plinkora game"))
        bad << QStringLiteral("texts %1 / %2").arg(g.WebScoreURL(), g.Beschreibung());
    if (!g.UseJPEGback() || !g.IsDefaultGame() || g.DrawType() != dtHideBack)
        bad << QStringLiteral("flags kept");
    const TActionTiles a = g.GetActionTiles();
    if (a.ActionTilesEnabled || a.ActionTypes != 0 || a.ActionTileChance != 20)
        bad << QStringLiteral("action tiles kept");
    return bad.join(QStringLiteral("; "));
}

// Replaces the picture size in a JPEG's frame header.
QByteArray WithJpegSize(QByteArray jpeg, int width, int height)
{
    // The search starts behind the two-byte start marker and takes the first baseline, extended or
    // progressive frame header (C0, C1, C2). From its FF byte, two marker bytes, two length bytes
    // and one precision byte come first, so the height is at offset 5 and the width at offset 7,
    // both big-endian. The parameter is a copy, so the caller's picture stays as it was.
    for (int i = 2; i + 9 < jpeg.size(); ++i) {
        const auto m = uchar(jpeg[i + 1]);
        if (uchar(jpeg[i]) == 0xFF && (m == 0xC0 || m == 0xC1 || m == 0xC2)) {
            qToBigEndian<quint16>(quint16(height), jpeg.data() + i + 5);
            qToBigEndian<quint16>(quint16(width), jpeg.data() + i + 7);
            return jpeg;
        }
    }
    // The function has to return a picture, so the QVERIFY macros, which leave with a plain
    // return, cannot be used here; a test picture without a frame header stops the whole program
    // instead.
    qFatal("no frame header");
}

// A progressive JPEG whose first scan is repeated: the library only warns about that, so
// without a limit it would read every copy.
QByteArray WithRepeatedScan(const QByteArray &jpeg, int copies)
{
    const qsizetype sos = jpeg.indexOf(QByteArray("\xFF\xDA", 2));
    if (sos < 0)
        qFatal("no scan");
    // The length in a scan header counts its own two bytes but not the marker, so the compressed
    // data starts at sos + 2 + length.
    const int length = qFromBigEndian<quint16>(jpeg.constData() + sos + 2);
    qsizetype end = sos + 2 + length;
    while (end + 1 < jpeg.size()) {
        const auto next = uchar(jpeg[end + 1]);
        // Inside compressed data FF 00 is an escaped FF byte and FF D0 to FF D7 are restart
        // markers; both belong to the scan. An FF followed by another value ends it.
        if (uchar(jpeg[end]) == 0xFF && next != 0 && !(next >= 0xD0 && next <= 0xD7))
            break;
        ++end;
    }
    const QByteArray scan = jpeg.mid(sos, end - sos);
    // The part up to end already holds the scan once, so 600 copies make 601 scans in a row. The
    // later scans and the end marker follow unchanged.
    return jpeg.left(end) + scan.repeated(copies) + jpeg.mid(end);
}

} // namespace

// Qt Test runs the private slots in the order of their declaration and calls a slot with the
// suffix _data first to fill the rows for the slot of the same name. A new test has to be declared
// here as a slot, or it is not run.
class TstGameFile : public QObject {
    Q_OBJECT

private slots:
    void init();

    void magicOnlyGivesValuesAfterConstruction();
    void exampleFileStart();
    void fullFile();
    void tilePictureForms_data();
    void tilePictureForms();
    void stripAddsOnePicturePerWidth();
    void tilePicturesOfAnotherSizeAreDropped();
    void background_data();
    void background();
    void skippedTags_data();
    void skippedTags();
    void texts_data();
    void texts();
    void acceptedLimits_data();
    void acceptedLimits();
    void damagedFileGivesDefaultGame_data();
    void damagedFileGivesDefaultGame();
    void cutPoints_data();
    void cutPoints();
    void everyCutIsDamagedOnlyInsidePicturesAndBlocks();
    void oversizedFileIsNotRead();
    void fifoIsNotRead();

    void jpegDecodesLikeDjpeg_data();
    void jpegDecodesLikeDjpeg();
    void jpegCmyk();
    void jpegCutShortStillDecodes();
    void jpegRejected_data();
    void jpegRejected();

    void fuzzRegressions();

private:
    std::unique_ptr<TGameType> Load(const QByteArray &file, const QString &name = QStringLiteral("Probe"));
    // Holds the directory of the current test. Replacing or destroying it deletes the directory
    // with its files, so a path taken from it is good for one test row only.
    std::unique_ptr<QTemporaryDir> FDir;
};

// Qt Test calls this before each test function and again before each data row, so no row sees a
// Probe.plk that an earlier row wrote.
void TstGameFile::init()
{
    FDir = std::make_unique<QTemporaryDir>();
    QVERIFY(FDir->isValid());
}

// Writes the bytes as name.plk and constructs the game from that directory, so reading happens
// inside the TGameType constructor. Helper failures abort through qFatal, since a function with a
// return value cannot use QVERIFY.
std::unique_ptr<TGameType> TstGameFile::Load(const QByteArray &file, const QString &name)
{
    QFile f(FDir->filePath(name + QLatin1String(".plk")));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(file) != file.size())
        qFatal("cannot write the game type file");
    // The file must be closed before the constructor runs; until then part of the bytes may still
    // sit in QFile's buffer and the reader would see a shorter file.
    f.close();
    // The directory is passed with a trailing slash.
    return std::make_unique<TGameType>(nullptr, name, FDir->path() + QLatin1Char('/'));
}

// A file with the magic and no records is valid and empty, not damaged: the name stays Probe and
// the numbers are 0, where the default game would have 5 colours and a 12 x 8 board. The cut tests
// rely on this difference at length 29.
void TstGameFile::magicOnlyGivesValuesAfterConstruction()
{
    const auto g = Load(TPlkWriter().Bytes());
    QCOMPARE(g->GameName(), QStringLiteral("Probe"));
    QCOMPARE(g->NrOfColors(), 0);
    QCOMPARE(g->Rows(), 0);
    QCOMPARE(g->Columns(), 0);
    QCOMPARE(g->NrRowsOrig(), 0);
    QCOMPARE(g->NrColumnsOrig(), 0);
    QCOMPARE(g->Steinbreite(), 0);
    QCOMPARE(g->Steinhoehe(), 0);
    QCOMPARE(g->BallsList().Count(), 0);
    QCOMPARE(g->BgColor(), clNone);
    // True without any tag 10, which is why a tag 11 on its own is read as a JPEG.
    QVERIFY(g->UseJPEGback());
    QVERIFY(g->IsDefaultGame());
    QCOMPARE(g->DrawType(), dtHideBack);
    QVERIFY(g->Background().isNull());
    QVERIFY(g->Beschreibung().isEmpty());
    QVERIFY(g->WebScoreURL().isEmpty());
    QCOMPARE(g->GetActionTiles().ActionTileChance, 0);
}

void TstGameFile::exampleFileStart()
{
    // The bytes exactly as the designer tool writes the start of a file.
    QByteArray file = QByteArray::fromHex("19000000") + Magic;
    // Four bytes of count, hex 19 = 25 and little-endian, and the 25 characters of the magic make
    // 29. Records start at this offset.
    QCOMPARE(file.size(), 29);
    file += QByteArray::fromHex("0300000005000000" "040000000A000000" "050000000F000000" "0A00000000");
    // Three number records of 4 + 4 bytes and one flag record of 4 + 1 bytes add 29 to the first
    // 29. A flag takes a single byte, so records after it are not aligned to four.
    QCOMPARE(file.size(), 58);
    const auto g = Load(file);
    QCOMPARE(g->NrOfColors(), 5);
    QCOMPARE(g->Rows(), 10);
    QCOMPARE(g->Columns(), 15);
    QCOMPARE(g->NrRowsOrig(), 10);
    QCOMPARE(g->NrColumnsOrig(), 15);
    QVERIFY(!g->UseJPEGback());
    QCOMPARE(g->GameName(), QStringLiteral("Probe"));
}

// Puts one record of every known kind into one file. Since records carry no overall length, a
// reader that takes too few or too many bytes for one of them misreads those that follow, and the
// checks on the last records fail as well.
void TstGameFile::fullFile()
{
    QList<QByteArray> sounds;
    for (int i = 0; i < GameSoundCount; ++i)
        sounds << ReadData(QStringLiteral("sound%1.wav").arg(i));

    TPlkWriter w;
    w.StringRecord(1, "Kugeln gro\xDF und klein") // Windows-1252
        .StringRecord(2, "Drei Farben")
        .IntRecord(3, 3)
        .IntRecord(4, 10)
        .IntRecord(5, 15)
        .TileSize(25, 25)
        .IntRecord(8, 6);
    // One picture, one more picture and a strip of three make the five tiles checked below.
    w.Tag(9).ImageList({ReadData("tile1.bmp"), ReadData("tile4core.bmp"), ReadData("strip3.bmp")});
    w.BoolRecord(10, false).Tag(11).Picture(ReadData("bg.bmp"));
    // The four bytes are stored low byte first, as 12 34 56 00.
    w.IntRecord(12, 0x00563412).Tag(13).Byte(dtShowBack);
    // The sounds take consecutive tags from 14 on, in the order of their slots, so slot i has to
    // come back with exactly the bytes of sounds[i].
    for (int i = 0; i < GameSoundCount; ++i)
        w.Tag(14 + i).Block(sounds[i]);
    // A single picture first sets the size, so the strip after it adds its four frames.
    w.Tag(21).Bool(true).Bool(true).Bool(false).Int(4).ImageList({ReadData("tile1.bmp"), ReadData("anim4.bmp")});
    w.Tag(22).Bool(true).Byte(0x29).Int(12);
    w.StringRecord(30, "http://scores.example/plinkora/").BoolRecord(31, false);

    const auto g = Load(w.Bytes());
    QCOMPARE(g->GameName(), QStringLiteral("Kugeln gro\u00DF und klein"));
    QCOMPARE(g->ScoreFileName(), FDir->filePath("Probe.pks")); // the requested name, not the file's
    QCOMPARE(g->Beschreibung(), QStringLiteral("Drei Farben"));
    QCOMPARE(g->NrOfColors(), 3);
    QCOMPARE(g->Rows(), 10);
    QCOMPARE(g->Columns(), 15);
    QCOMPARE(g->NrRowsOrig(), 10);
    QCOMPARE(g->NrColumnsOrig(), 15);
    QCOMPARE(g->Steinbreite(), 25);
    QCOMPARE(g->Steinhoehe(), 25);
    QCOMPARE(g->FramesPerAnimation(), 6);

    const TImageList &tiles = g->BallsList();
    QCOMPARE(tiles.Width(), 25);
    QCOMPARE(tiles.Height(), 25);
    QCOMPARE(tiles.Count(), 5);
    const QImage strip = ReadPicture("refstrip.png");
    const QImage expected[5] = {ReadPicture("ref2.png"), ReadPicture("ref4.png"), strip.copy(0, 0, 25, 25),
                                strip.copy(25, 0, 25, 25), strip.copy(50, 0, 25, 25)};
    for (int i = 0; i < 5; ++i) {
        QVERIFY2(SameRgb(tiles.GetImage(i), expected[i]), qPrintable(QString::number(i)));
        // The bottom right pixel of the reference tiles has the transparent colour. It is compared
        // as an exact value, because a key colour that is off by one would no longer be
        // transparent.
        QCOMPARE(tiles.GetImage(i).pixel(24, 24), kMagenta);
    }

    QVERIFY(!g->UseJPEGback());
    QVERIFY(SameRgb(g->Background(), ReadPicture("refbg.png")));
    // With a bitmap background there are no JPEG bytes to keep; the field is filled only when the
    // background came as a JPEG.
    QVERIFY(g->JPEGbg().isEmpty());
    QCOMPARE(g->BgColor(), TColor(0x00563412));
    QCOMPARE(g->DrawType(), dtShowBack);
    for (int i = 0; i < GameSoundCount; ++i)
        QCOMPARE(g->SoundData(i), sounds[i]);

    const TRemovalAnimation a = g->GetRemovalAnimation();
    QVERIFY(a.AnimateRemoval);
    QVERIFY(a.AnimateUndo);
    QVERIFY(!a.AnimationPerColor);
    // This is the number stored in the record, not the number of pictures: the list holds five,
    // the single tile and the four frames behind it.
    QCOMPARE(a.AnimationFrames, 4);
    // The structure points to the game's own list instead of holding a copy, so it must not be
    // used after the game is gone.
    QCOMPARE(a.Animations, &g->Animations());
    QCOMPARE(a.Animations->Count(), 5);
    const QImage anim = ReadPicture("refanim.png");
    for (int i = 0; i < 4; ++i)
        QVERIFY(SameRgb(a.Animations->GetImage(1 + i), anim.copy(25 * i, 0, 25, 25)));

    const TActionTiles t = g->GetActionTiles();
    QVERIFY(t.ActionTilesEnabled);
    QCOMPARE(t.ActionTypes, quint8(0x29));
    QCOMPARE(t.ActionTileChance, 12);
    QCOMPARE(g->WebScoreURL(), QStringLiteral("http://scores.example/plinkora/"));
    QVERIFY(!g->IsDefaultGame());
}

void TstGameFile::tilePictureForms_data()
{
    QTest::addColumn<QByteArray>("bmp");
    QTest::addColumn<QString>("reference");
    const std::pair<const char *, const char *> files[] = {
        {"tile1.bmp", "ref2.png"},           {"tile1core.bmp", "ref2.png"},
        {"tile4.bmp", "ref4.png"},           {"tile4core.bmp", "ref4.png"},
        {"tile8.bmp", "ref8.png"},           {"tile8core.bmp", "ref8.png"},
        {"tile16rgb565.bmp", "ref4.png"},    {"tile16rgb555.bmp", "ref4.png"},
        {"tile24.bmp", "ref8.png"},          {"tile24core.bmp", "ref8.png"},
        {"tile32.bmp", "ref8.png"},          {"tile32bitfields.bmp", "ref8.png"},
    };
    for (const auto &[file, ref] : files)
        QTest::newRow(file) << ReadData(file) << QString::fromLatin1(ref);
    // Here three colour masks of four bytes each stand between the header and the pixels. They
    // count towards the length of the picture, so a reader that forgets them ends 12 bytes too
    // early and loses the second copy.
    QTest::newRow("16-bit, masks after a 40-byte header")
        << Bmp16BitFields(ReadPicture("ref4.png")) << QStringLiteral("ref4.png");
}

void TstGameFile::tilePictureForms()
{
    QFETCH(QByteArray, bmp);
    QFETCH(QString, reference);
    // Two copies and a record after them: each picture must end exactly where its headers say.
    TPlkWriter w;
    // The colour count of 7 after the list is the probe for the position: it is found only if both
    // pictures were consumed to the byte.
    w.TileSize(25, 25).Tag(9).ImageList({bmp, bmp}).IntRecord(3, 7);
    const auto g = Load(w.Bytes());
    QCOMPARE(g->GameName(), QStringLiteral("Probe"));
    QCOMPARE(g->NrOfColors(), 7);
    QCOMPARE(g->BallsList().Count(), 2);
    const QImage expected = ReadPicture(reference);
    for (int i = 0; i < 2; ++i) {
        const QImage tile = g->BallsList().GetImage(i);
        QVERIFY(SameRgb(tile, expected));
        QCOMPARE(tile.pixel(24, 24), kMagenta); // the transparent key survives every depth exactly
    }
}

void TstGameFile::stripAddsOnePicturePerWidth()
{
    // The first picture sets the list's size; a strip after it adds every picture it holds,
    // while a strip first makes one picture of its full width.
    TPlkWriter w;
    w.TileSize(25, 25).Tag(9).ImageList({ReadData("tile24.bmp"), ReadData("strip3.bmp")});
    w.Tag(21).Bool(true).Bool(false).Bool(false).Int(4).ImageList({ReadData("strip3.bmp"), ReadData("tile24.bmp")});
    const auto g = Load(w.Bytes());
    // One tile plus 75 / 25 = 3 pictures from the strip.
    QCOMPARE(g->BallsList().Count(), 4);
    const QImage strip = ReadPicture("refstrip.png");
    for (int i = 0; i < 3; ++i)
        QVERIFY(SameRgb(g->BallsList().GetImage(1 + i), strip.copy(25 * i, 0, 25, 25)));
    // The tile size of 25 x 25 applies to the tiles, not to the animation list, which takes its
    // size from its first picture; here that is the whole strip.
    QCOMPARE(g->Animations().Width(), 75);
    QCOMPARE(g->Animations().Count(), 1); // the 25-pixel tile is narrower than one picture: it adds none
    QVERIFY(SameRgb(g->Animations().GetImage(0), strip));
}

// A picture of the wrong size is not damage: the file is kept and just this picture is left out.
void TstGameFile::tilePicturesOfAnotherSizeAreDropped()
{
    TPlkWriter w;
    w.IntRecord(3, 1).TileSize(25, 25).Tag(9).ImageList({ReadData("tile30.bmp")});
    const auto g = Load(w.Bytes());
    QCOMPARE(g->GameName(), QStringLiteral("Probe"));
    QCOMPARE(g->BallsList().Width(), 25);
    QCOMPARE(g->BallsList().Height(), 25);
    QCOMPARE(g->BallsList().Count(), 0);

    // The same picture in a file with a matching tile size is accepted, which shows that the size
    // alone caused the drop above and not an unreadable bitmap.
    TPlkWriter fits;
    fits.IntRecord(3, 1).TileSize(30, 30).Tag(9).ImageList({ReadData("tile30.bmp")});
    const auto h = Load(fits.Bytes());
    QCOMPARE(h->BallsList().Count(), 1);
    QVERIFY(SameRgb(h->BallsList().GetImage(0), ReadPicture("ref30.png")));
}

// The last column is what JPEGbg must return: the stored bytes unchanged for a JPEG, and nothing
// for a bitmap.
void TstGameFile::background_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QByteArray>("jpeg");

    const QByteArray jpeg = ReadData("bg.jpg");
    TPlkWriter noTag10;
    noTag10.Tag(11).Block(jpeg);
    QTest::newRow("tag 11 without tag 10 is a JPEG") << noTag10.Bytes() << "bg_djpeg.ppm" << jpeg;

    const QByteArray progressive = ReadData("bgprogressive.jpg");
    TPlkWriter tag10True;
    tag10True.BoolRecord(10, true).Tag(11).Block(progressive);
    QTest::newRow("progressive JPEG") << tag10True.Bytes() << "bgprogressive_djpeg.ppm" << progressive;

    const QByteArray grey = ReadData("bggrey.jpg");
    TPlkWriter greyFile;
    greyFile.Tag(11).Block(grey);
    QTest::newRow("grey JPEG") << greyFile.Bytes() << "bggrey_djpeg.pgm" << grey;

    TPlkWriter bitmap;
    bitmap.BoolRecord(10, false).Tag(11).Picture(ReadData("bg.bmp")).IntRecord(3, 4);
    QTest::newRow("bitmap after tag 10 false") << bitmap.Bytes() << "refbg.png" << QByteArray();
}

void TstGameFile::background()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, reference);
    QFETCH(QByteArray, jpeg);
    const auto g = Load(file);
    QCOMPARE(g->GameName(), QStringLiteral("Probe"));
    QCOMPARE(g->Background().format(), QImage::Format_RGB32);
    QVERIFY(SameRgb(g->Background(), ReadPicture(reference)));
    QCOMPARE(g->JPEGbg(), jpeg);
}

void TstGameFile::skippedTags_data()
{
    QTest::addColumn<qint32>("tag");
    for (qint32 tag : {0, 23, 24, 25, 26, 27, 28, 29, 32, 1000, -1, INT_MIN, INT_MAX})
        QTest::newRow(qPrintable(QString::number(tag))) << tag;
}

// An unknown tag is skipped as four bytes with no data behind it. It is placed both before the
// first record and between two records, so a reader that also skipped a value would lose the
// colours or the rows. The extreme tags make sure that negative and very large numbers take the
// same path.
void TstGameFile::skippedTags()
{
    QFETCH(qint32, tag);
    TPlkWriter w;
    w.Tag(tag).IntRecord(3, 9).Tag(tag).IntRecord(4, 11);
    const auto g = Load(w.Bytes());
    QCOMPARE(g->GameName(), QStringLiteral("Probe"));
    QCOMPARE(g->NrOfColors(), 9);
    QCOMPARE(g->Rows(), 11);
}

void TstGameFile::texts_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("text");
    // 256 is the longest text accepted; with 257 bytes the file counts as damaged, as a row of
    // damagedFileGivesDefaultGame shows.
    QTest::newRow("256 bytes, read whole") << QByteArray(256, 'x') << QString(256, QLatin1Char('x'));
    QTest::newRow("zero byte ends the text") << QByteArray("abc\0def", 7) << QStringLiteral("abc");
    QTest::newRow("zero byte first") << QByteArray("\0abc", 4) << QString();
    QTest::newRow("empty") << QByteArray() << QString();
    // The byte 80 tells Windows-1252 from Latin-1: it is the euro sign in the first and a control
    // character in the second. F6 is the same letter in both and would not show the difference.
    QTest::newRow("Windows-1252") << QByteArray("H\xF6he \x80") << QStringLiteral("H\u00F6he \u20AC");
}

void TstGameFile::texts()
{
    QFETCH(QByteArray, stored);
    QFETCH(QString, text);
    TPlkWriter w;
    w.StringRecord(2, stored).StringRecord(30, stored).IntRecord(3, 6);
    const auto g = Load(w.Bytes());
    QCOMPARE(g->Beschreibung(), text);
    QCOMPARE(g->WebScoreURL(), text);
    QCOMPARE(g->NrOfColors(), 6); // the reader went on after the full count of bytes
}

// Largest values that are still read, paired with the rows just above them in
// damagedFileGivesDefaultGame_data: 1000 x 1000 passes and 1001 x 1000 does not, 1024 pixels pass
// and 1025 do not. When a limit changes, both tables have to change.
void TstGameFile::acceptedLimits_data()
{
    QTest::addColumn<qint32>("rows");
    QTest::addColumn<qint32>("columns");
    QTest::addColumn<qint32>("tileWidth");
    QTest::addColumn<qint32>("tileHeight");
    QTest::newRow("a million tiles") << 1000 << 1000 << 25 << 25;
    QTest::newRow("one row of a million") << 1 << 1000000 << 25 << 25;
    QTest::newRow("tiles of 1024 pixels") << 12 << 8 << 1024 << 1024;
    QTest::newRow("no board") << 0 << 0 << 0 << 0;
}

void TstGameFile::acceptedLimits()
{
    QFETCH(qint32, rows);
    QFETCH(qint32, columns);
    QFETCH(qint32, tileWidth);
    QFETCH(qint32, tileHeight);
    TPlkWriter w;
    w.IntRecord(4, rows).IntRecord(5, columns).TileSize(tileWidth, tileHeight);
    const auto g = Load(w.Bytes());
    QCOMPARE(g->GameName(), QStringLiteral("Probe"));
    QCOMPARE(g->Rows(), rows);
    QCOMPARE(g->Columns(), columns);
    QCOMPARE(g->BallsList().Width(), tileWidth);
    QCOMPARE(g->BallsList().Height(), tileHeight);
}

void TstGameFile::damagedFileGivesDefaultGame_data()
{
    QTest::addColumn<QByteArray>("file");
    const QByteArray tile = ReadData("tile24.bmp");
    const auto row = [](const char *name, const TPlkWriter &w) { QTest::newRow(name) << w.Bytes(); };
    // What was read before the damage must be dropped with it.
    const auto start = [&] {
        TPlkWriter w;
        w.StringRecord(1, "Angefangen").IntRecord(3, 3).IntRecord(12, 0x123456).StringRecord(30, "http://x/");
        w.Tag(14).Block(ReadData("sound0.wav"));
        w.Tag(21).Bool(true).Bool(true).Bool(true).Int(4).ImageList({ReadData("anim4.bmp")});
        w.Tag(11).Block(ReadData("bg.jpg"));
        return w;
    };

    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("magic cut short") << TPlkWriter().Bytes().left(20);
    QByteArray version2 = TPlkWriter().Bytes();
    // The last character of the magic: 4 count bytes + 25 characters - 1 = 28.
    version2[28] = '2';
    QTest::newRow("Version2") << version2;
    // The file really contains 300 bytes after the count, 25 of magic and 275 zeros, so it is
    // rejected for the count itself and not for being too short.
    QTest::newRow("magic with a count above 256")
        << (TPlkWriter(false).Int(300).Raw(Magic).Raw(QByteArray(275, '\0')).Bytes());
    QTest::newRow("magic count negative") << TPlkWriter(false).Int(-25).Raw(Magic).Bytes();
    row("text longer than 256 bytes", start().StringRecord(2, QByteArray(257, 'x')));
    row("data block of 0 bytes", start().Tag(15).Int(0).IntRecord(3, 1));
    row("data block of negative length", start().Tag(15).Int(-4).Raw("RIFF"));
    // One byte short: 100 announced and 99 present.
    row("data block past the end", start().Tag(15).Int(100).Raw(QByteArray(99, 'r')));
    row("JPEG that does not decode", start().Tag(11).Block("definitely no JPEG"));
    row("bitmap background that does not decode", start().BoolRecord(10, false).Tag(11).Picture("BM garbage"));
    row("second picture cut off", start().TileSize(25, 25).Tag(9).Int(2).Picture(tile).Picture(tile.left(1000)));
    row("picture missing", start().TileSize(25, 25).Tag(9).Int(2).Picture(tile));
    row("picture that is no bitmap", start().Tag(9).ImageList({QByteArray(64, 'x')}));
    QByteArray rle = ReadData("tile8.bmp");
    // The compression field lies 14 bytes of file header plus 16 bytes of info header into the
    // file, so at offset 30.
    qToLittleEndian<quint32>(1, rle.data() + 30); // run-length compressed: no defined end
    row("run-length compressed picture", start().Tag(9).ImageList({rle}));
    row("image list count negative", start().Tag(9).Int(-1).Picture(tile));
    // The count alone has to condemn the list; one picture is there, but the bytes left cannot
    // hold two thousand million.
    row("image list count beyond the bytes left", start().Tag(9).Int(INT_MAX).Picture(tile));
    row("animation picture cut off", start().Tag(21).Bool(true).Bool(true).Bool(true).Int(4).Int(1).Picture(tile.left(60)));
    row("more than a million tiles", start().IntRecord(4, 1001).IntRecord(5, 1000));
    // 65536 x 65536 is 2^32, which becomes 0 in 32 bits. A check on a 32-bit product would take
    // this for an empty board and accept it.
    row("rows x columns beyond 32 bits", start().IntRecord(4, 65536).IntRecord(5, 65536));
    row("negative rows", start().IntRecord(4, -12).IntRecord(5, 8));
    row("negative columns", start().IntRecord(4, 12).IntRecord(5, -8));
    // The product of -12 and -8 is 96, the same as for the default board, so looking at the
    // product is not enough; the sign of each number has to be checked.
    row("both negative", start().IntRecord(4, -12).IntRecord(5, -8));
    row("tile wider than 1024", start().TileSize(1025, 25));
    row("tile higher than 1024", start().TileSize(25, 1025));
    row("negative tile width", start().TileSize(-25, 25));
}

void TstGameFile::damagedFileGivesDefaultGame()
{
    QFETCH(QByteArray, file);
    const auto g = Load(file);
    const QString mismatch = DefaultMismatch(*g);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    // Falling back changes the name of the game to default, but the score file still follows the
    // name that was asked for.
    QCOMPARE(g->ScoreFileName(), FDir->filePath("Probe.pks"));
    QCOMPARE(g->Score().Entries[0].StonesLeft, 96); // cleared for the default board of 12 x 8
}

namespace {

// The file the cut tests cut, with the offsets where its records begin.
struct TCutFile {
    QByteArray Bytes;
    QList<std::pair<qsizetype, qsizetype>> Damaged;
    qsizetype BgColor, Description, Sound, Tiles, SecondTile, Jpeg, Animation, End;
};

// Each offset is taken from the writer's size just before the record is added, so the two
// statements must stay together. The file has no name record on purpose of the checks: a kept file
// shows the requested name and a dropped one shows default.
TCutFile MakeCutFile()
{
    TCutFile f;
    TPlkWriter w;
    f.BgColor = w.Size();
    w.IntRecord(12, 0x00563412).IntRecord(3, 2).IntRecord(4, 10).IntRecord(5, 15).TileSize(25, 25);
    f.Description = w.Size();
    w.StringRecord(2, "Beschreibung");
    f.Sound = w.Size();
    w.Tag(14).Block(ReadData("sound0.wav"));
    f.Tiles = w.Size();
    const QByteArray tile = ReadData("tile24.bmp");
    w.Tag(9).Int(2).Picture(tile);
    f.SecondTile = w.Size();
    w.Picture(ReadData("tile4.bmp"));
    f.Jpeg = w.Size();
    w.Tag(11).Block(ReadData("bg.jpg"));
    f.Animation = w.Size();
    w.Tag(21).Bool(true).Bool(true).Bool(false).Int(4).ImageList({ReadData("anim4.bmp")});
    w.StringRecord(30, "http://x/");
    f.End = w.Size();
    f.Bytes = w.Bytes();
    f.Damaged = w.Damaged();
    return f;
}

} // namespace

// The rows follow one rule: a cut inside a tag, number, count or text keeps what was read so far,
// while a cut inside a data block or a picture list whose count is complete gives the default
// game.
void TstGameFile::cutPoints_data()
{
    QTest::addColumn<qsizetype>("length");
    QTest::addColumn<bool>("isDefault");
    QTest::addColumn<TColor>("bgColor");
    QTest::addColumn<QString>("description");
    QTest::addColumn<int>("soundBytes");
    QTest::addColumn<int>("tiles");
    QTest::addColumn<bool>("hasBackground");
    QTest::addColumn<bool>("animateUndo");

    const TCutFile f = MakeCutFile();
    const int sound = int(ReadData("sound0.wav").size());
    const QString text = QStringLiteral("Beschreibung");
    QTest::newRow("inside the magic") << qsizetype(20) << true << clNone << QString() << 0 << 0 << false << false;
    QTest::newRow("right after the magic") << qsizetype(29) << false << clNone << QString() << 0 << 0 << false << false;
    QTest::newRow("inside a tag") << f.BgColor + 2 << false << clNone << QString() << 0 << 0 << false << false;
    // The bytes of a number that are there replace the low bytes of the value before.
    QTest::newRow("inside a number") << f.BgColor + 6 << false << TColor(0x1FFF3412) << QString() << 0 << 0
                                     << false << false;
    QTest::newRow("inside a text's count") << f.Description + 6 << false << TColor(0x563412) << QString() << 0 << 0
                                           << false << false;
    // Four bytes of tag, four of count and five characters make 13, so the text is kept as Besch
    // although its count says 12.
    QTest::newRow("inside a text") << f.Description + 13 << false << TColor(0x563412) << QStringLiteral("Besch")
                                   << 0 << 0 << false << false;
    QTest::newRow("inside a data block's count") << f.Sound + 6 << false << TColor(0x563412) << text << 0 << 0
                                                 << false << false;
    QTest::newRow("inside a data block") << f.Sound + 8 + sound / 2 << true << clNone << QString() << 0 << 0 << false
                                         << false;
    // Three of the four count bytes are left, so no list has begun and the sound read earlier
    // survives. One byte more completes the count of 2, and the missing pictures then make the
    // file damaged.
    QTest::newRow("inside an image list's count") << f.Tiles + 7 << false << TColor(0x563412) << text << sound << 0
                                                  << false << false;
    QTest::newRow("right after the image list's count") << f.Tiles + 8 << true << clNone << QString() << 0 << 0
                                                        << false << false;
    QTest::newRow("inside the first picture") << f.Tiles + 100 << true << clNone << QString() << 0 << 0 << false
                                              << false;
    QTest::newRow("between the pictures") << f.SecondTile << true << clNone << QString() << 0 << 0 << false << false;
    QTest::newRow("inside the second picture") << f.SecondTile + 60 << true << clNone << QString() << 0 << 0 << false
                                               << false;
    QTest::newRow("inside the JPEG") << f.Jpeg + 200 << true << clNone << QString() << 0 << 0 << false << false;
    // The tag and two flags are left. The second flag is AnimateUndo, so it is already true
    // although the rest of the record is missing.
    QTest::newRow("inside the animation record") << f.Animation + 6 << false << TColor(0x563412) << text << sound
                                                 << 2 << true << true;
    QTest::newRow("whole file") << f.End << false << TColor(0x563412) << text << sound << 2 << true << true;
}

void TstGameFile::cutPoints()
{
    QFETCH(qsizetype, length);
    QFETCH(bool, isDefault);
    QFETCH(TColor, bgColor);
    QFETCH(QString, description);
    QFETCH(int, soundBytes);
    QFETCH(int, tiles);
    QFETCH(bool, hasBackground);
    QFETCH(bool, animateUndo);

    const auto g = Load(MakeCutFile().Bytes.left(length));
    if (isDefault) {
        const QString mismatch = DefaultMismatch(*g);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        return;
    }
    QCOMPARE(g->GameName(), QStringLiteral("Probe"));
    QCOMPARE(g->BgColor(), bgColor);
    QCOMPARE(g->Beschreibung(), description);
    QCOMPARE(g->SoundData(gsNewGame).size(), soundBytes);
    QCOMPARE(g->BallsList().Count(), tiles);
    QCOMPARE(!g->Background().isNull(), hasBackground);
    QCOMPARE(g->GetRemovalAnimation().AnimateUndo, animateUndo);
    // Holds for short cuts as well: before the rows are read both are 0, afterwards both are 10.
    QCOMPARE(g->NrRowsOrig(), g->Rows());
}

// Tries each length from 0 to the whole file and compares the outcome with the ranges the writer
// recorded. One game object is reused, which also has a good read follow a damaged one many times.
void TstGameFile::everyCutIsDamagedOnlyInsidePicturesAndBlocks()
{
    const TCutFile f = MakeCutFile();
    TGameType g(nullptr, QStringLiteral("[New]"), FDir->path() + QLatin1Char('/'));
    for (qsizetype length = 0; length <= f.Bytes.size(); ++length) {
        g.SetGameName(QStringLiteral("[New]")); // the default game left its name behind
        g.ReadGameFileBytes(f.Bytes.left(length));
        // The count and the magic take 29 bytes; at exactly 29 the file is valid and empty.
        bool damaged = length < 29;
        for (const auto &[from, to] : f.Damaged)
            damaged = damaged || (length >= from && length < to);
        const bool isDefault = g.GameName() == QLatin1String("default");
        if (isDefault != damaged)
            QFAIL(qPrintable(QStringLiteral("cut at %1: %2").arg(length).arg(isDefault ? "default" : "kept")));
    }
}

void TstGameFile::oversizedFileIsNotRead()
{
    // Valid records, then zeros (tag 0, skipped) to beyond the size limit.
    TPlkWriter w;
    // If the size limit were not applied, this record would be kept and the colour count of 3
    // would show up in the comparison with the default game.
    w.IntRecord(3, 3);
    QFile f(FDir->filePath("Probe.plk"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(w.Bytes()), w.Size());
    QVERIFY(f.resize(MaxGameFileBytes + 4)); // sparse: costs no disk
    f.close();
    TGameType g(nullptr, QStringLiteral("Probe"), FDir->path() + QLatin1Char('/'));
    const QString mismatch = DefaultMismatch(g);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

void TstGameFile::fifoIsNotRead()
{
    // Reading a FIFO nobody writes to would block for ever.
    QVERIFY(::mkfifo(QFile::encodeName(FDir->filePath("Probe.plk")).constData(), 0600) == 0);
    TGameType g(nullptr, QStringLiteral("Probe"), FDir->path() + QLatin1Char('/'));
    QCOMPARE(g.GameName(), QStringLiteral("default"));
}

void TstGameFile::jpegDecodesLikeDjpeg_data()
{
    QTest::addColumn<QString>("jpeg");
    QTest::addColumn<QString>("reference");
    QTest::newRow("baseline") << "bg.jpg" << "bg_djpeg.ppm";
    QTest::newRow("progressive") << "bgprogressive.jpg" << "bgprogressive_djpeg.ppm";
    QTest::newRow("grey") << "bggrey.jpg" << "bggrey_djpeg.pgm";
    // This picture has no reference file, so the test checks its format and size and stops there.
    QTest::newRow("400 x 300") << "pic400x300.jpg" << QString();
}

void TstGameFile::jpegDecodesLikeDjpeg()
{
    QFETCH(QString, jpeg);
    QFETCH(QString, reference);
    const QImage img = DecodeJpeg(ReadData(jpeg));
    QCOMPARE(img.format(), QImage::Format_RGB32);
    if (reference.isEmpty()) {
        QCOMPARE(img.size(), QSize(400, 300));
        return;
    }
    QVERIFY(SameRgb(img, ReadPicture(reference)));
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            QCOMPARE(qAlpha(img.pixel(x, y)), 255);
}

void TstGameFile::jpegCmyk()
{
    // djpeg cannot turn CMYK into RGB; Qt's own JPEG reader is the independent reference.
    const QByteArray cmyk = ReadData("bgcmyk.jpg");
    QImage expected;
    if (!expected.loadFromData(cmyk, "JPEG"))
        QSKIP("Qt's JPEG plugin is not installed");
    const QImage img = DecodeJpeg(cmyk);
    QCOMPARE(img.size(), QSize(64, 48));
    QVERIFY(SameRgb(img, expected.convertToFormat(QImage::Format_RGB32)));
}

// Differs from a data block that is cut off in the file: there the block is shorter than its count
// and the game is dropped, here the decoder itself gets two thirds of a JPEG and still returns the
// full 64 x 48.
void TstGameFile::jpegCutShortStillDecodes()
{
    // The library fills in what is missing; the picture is used as far as it goes.
    const QByteArray jpeg = ReadData("bg.jpg");
    const QImage img = DecodeJpeg(jpeg.left(jpeg.size() * 2 / 3));
    QCOMPARE(img.size(), QSize(64, 48));
}

void TstGameFile::jpegRejected_data()
{
    QTest::addColumn<QByteArray>("jpeg");
    QTest::addColumn<qint64>("maxPixels");
    const QByteArray good = ReadData("bg.jpg");
    QTest::newRow("empty") << QByteArray() << MaxJpegPixels;
    QTest::newRow("not a JPEG") << QByteArray("GIF89a and more") << MaxJpegPixels;
    QTest::newRow("start marker only") << QByteArray("\xFF\xD8", 2) << MaxJpegPixels;
    QTest::newRow("header cut short") << good.left(120) << MaxJpegPixels;
    // The other side is kept at 16 so that the pixel count stays small and the limit on a single
    // side is what rejects the picture. The decoder must judge by the header, since the data
    // behind it still belongs to a 64 x 48 picture.
    QTest::newRow("wider than the limit") << WithJpegSize(good, MaxJpegSide + 8, 16) << MaxJpegPixels;
    QTest::newRow("higher than the limit") << WithJpegSize(good, 16, MaxJpegSide + 8) << MaxJpegPixels;
    QTest::newRow("too many pixels") << WithJpegSize(good, 16384, 8192) << MaxJpegPixels;
    // The picture has 64 x 48 = 3072 pixels and the caller allows 3071, so a limit that is one too
    // small must already reject it.
    QTest::newRow("above the caller's pixel limit") << good << qint64(64 * 48 - 1);
    QTest::newRow("zero width") << WithJpegSize(good, 0, 48) << MaxJpegPixels;
    QTest::newRow("scan repeated 600 times") << WithRepeatedScan(ReadData("bgprogressive.jpg"), 600) << MaxJpegPixels;
}

void TstGameFile::jpegRejected()
{
    QFETCH(QByteArray, jpeg);
    QFETCH(qint64, maxPixels);
    QVERIFY(DecodeJpeg(jpeg, maxPixels).isNull());
}

// There is no check on the results, because the inputs are arbitrary; a crash or a hang is what
// makes it fail. The same game object reads all game files, so each input also meets the state the
// one before it left behind.
void TstGameFile::fuzzRegressions()
{
    // Inputs that once broke a reader; each must now be read without harm.
    int seen = 0;
    TGameType g(nullptr, QStringLiteral("[New]"), FDir->path() + QLatin1Char('/'));
    const QString root = QStringLiteral(PLK_FUZZ_REGRESSIONS);
    for (const QString &target : {QStringLiteral("gamefile"), QStringLiteral("jpeg")}) {
        const QDir dir(root + QLatin1Char('/') + target);
        int here = 0;
        for (const QFileInfo &fi : dir.entryInfoList(QDir::Files)) {
            QFile f(fi.filePath());
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll();
            if (target == QLatin1String("gamefile"))
                g.ReadGameFileBytes(bytes);
            else
                DecodeJpeg(bytes);
            ++here;
        }
        // Without this a wrong path or an empty directory would let the test pass with nothing
        // read.
        QVERIFY2(here > 0, qPrintable(QStringLiteral("no inputs in %1").arg(dir.path())));
        seen += here;
    }
}

// Starts the tests with a QCoreApplication, so no display is needed; QImage works without one. The
// moc file has to be included after it because the class with Q_OBJECT is declared in a source
// file, not in a header.
QTEST_GUILESS_MAIN(TstGameFile)
#include "tst_gamefile.moc"
