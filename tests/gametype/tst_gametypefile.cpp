// The game type file as the designer's document: what the writer saves reads back through the
// game's own reader into the same game type, an unchanged file saves byte for byte, and the
// document reader refuses exactly the files the game would replace by its built-in game.

#include "gametype/GameType.h"
#include "gametype/GameTypeCheck.h"
#include "gametype/GameTypeFile.h"
#include "media/Bmp.h"
#include "media/Jpeg.h"

#include "PlkWriter.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <climits>
#include <memory>

using namespace plk;
using namespace plktest;

namespace {

// Starts from the empty [New] game, which reads no game file of its own, and hands it the bytes.
// What the game holds afterwards therefore comes from these bytes or from the built-in game that
// replaces them. The folder does not exist, so no score file is found either.
std::unique_ptr<TGameType> GameFrom(const QByteArray &file)
{
    auto g = std::make_unique<TGameType>(nullptr, QStringLiteral("[New]"), QStringLiteral("/nonexistent/"));
    g->ReadGameFileBytes(file);
    return g;
}

// No single sign is enough, since a file may also carry the name default or five tiles. The rows
// as read are 0 when nothing was taken from a file.
bool IsBuiltInGame(const TGameType &g)
{
    return g.GameName() == QLatin1String("default") && g.NrRowsOrig() == 0 && g.BallsList().Count() == 5 &&
           g.Animations().Count() == 0 && g.Background().isNull();
}

// Returns an empty text when the lists are the same. The counts are compared first, so the loop
// over the pictures of a can use the same index in b.
QString CompareLists(const char *what, const TImageList &a, const TImageList &b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height() || a.Count() != b.Count())
        return QStringLiteral("%1: %2x%3 x %4 against %5x%6 x %7")
            .arg(QLatin1String(what)).arg(a.Width()).arg(a.Height()).arg(a.Count()).arg(b.Width()).arg(b.Height()).arg(b.Count());
    for (int i = 0; i < a.Count(); ++i)
        if (a.GetImage(i) != b.GetImage(i))
            return QStringLiteral("%1: picture %2 differs").arg(QLatin1String(what)).arg(i);
    return QString();
}

// Every field the game reads from a file, and every picture; empty when all are the same.
QString CompareGames(const TGameType &a, const TGameType &b)
{
    // Differences are collected instead of stopping at the first, so one failed run shows them
    // all.
    QStringList d;
    // Numbers, flags, enums and colours all widen to qint64, so one helper serves for every one of
    // them.
    const auto n = [&](const char *what, qint64 x, qint64 y) {
        if (x != y)
            d << QStringLiteral("%1: %2 against %3").arg(QLatin1String(what)).arg(x).arg(y);
    };
    if (a.GameName() != b.GameName() || a.Beschreibung() != b.Beschreibung() || a.WebScoreURL() != b.WebScoreURL())
        d << QStringLiteral("texts differ");
    n("colours", a.NrOfColors(), b.NrOfColors());
    n("rows", a.Rows(), b.Rows());
    n("columns", a.Columns(), b.Columns());
    n("rows as read", a.NrRowsOrig(), b.NrRowsOrig());
    n("columns as read", a.NrColumnsOrig(), b.NrColumnsOrig());
    n("tile height", a.Steinhoehe(), b.Steinhoehe());
    n("tile width", a.Steinbreite(), b.Steinbreite());
    n("frames", a.FramesPerAnimation(), b.FramesPerAnimation());
    n("background colour", a.BgColor(), b.BgColor());
    n("draw type", a.DrawType(), b.DrawType());
    n("default flag", a.IsDefaultGame(), b.IsDefaultGame());
    // CompareLists returns an empty text for equal lists, which goes into the list too and is
    // taken out again before the join.
    d << CompareLists("tiles", a.BallsList(), b.BallsList()) << CompareLists("animations", a.Animations(), b.Animations());
    if (a.Background() != b.Background())
        d << QStringLiteral("background differs");
    if (a.JPEGbg() != b.JPEGbg())
        d << QStringLiteral("JPEG bytes differ");
    for (int slot = 0; slot < GameSoundCount; ++slot)
        if (a.SoundData(slot) != b.SoundData(slot))
            d << QStringLiteral("sound %1 differs").arg(slot);
    // The fields are compared one by one because the struct also holds a pointer to the game's own
    // picture list, which differs between two games. The pictures themselves were compared above.
    const TRemovalAnimation ra = a.GetRemovalAnimation(), rb = b.GetRemovalAnimation();
    n("animate removal", ra.AnimateRemoval, rb.AnimateRemoval);
    n("animate undo", ra.AnimateUndo, rb.AnimateUndo);
    n("per colour", ra.AnimationPerColor, rb.AnimationPerColor);
    n("animation frames", ra.AnimationFrames, rb.AnimationFrames);
    const TActionTiles ta = a.GetActionTiles(), tb = b.GetActionTiles();
    n("action tiles", ta.ActionTilesEnabled, tb.ActionTilesEnabled);
    n("action types", ta.ActionTypes, tb.ActionTypes);
    n("action chance", ta.ActionTileChance, tb.ActionTileChance);
    d.removeAll(QString());
    return d.join(QStringLiteral("; "));
}

QByteArray FileBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return f.readAll();
}

// Holds the records in the order and form the writer uses, so that the row "every record" can
// demand the same bytes back. A new kind of record has to be added here at its place in that
// order.
TPlkWriter FullFile()
{
    TPlkWriter w;
    // The bytes DF and 80 lie outside ASCII and stand for the sharp s and the euro sign in
    // Windows-1252, so the texts must pass through that code page in both directions without loss.
    w.StringRecord(1, "Kugeln gro\xDF und klein").StringRecord(2, "Drei Farben \x80").IntRecord(3, 3).IntRecord(4, 10)
        .IntRecord(5, 15).IntRecord(6, 25).IntRecord(7, 25).IntRecord(8, 6);
    // The tiles mix several kinds of bitmap. An unchanged file can only save to the same bytes if
    // the original bytes of each picture are kept and not encoded again.
    w.Tag(9).ImageList({ReadData("tile1.bmp"), ReadData("tile4core.bmp"), ReadData("strip3.bmp"),
                        ReadData("tile16rgb565.bmp"), ReadData("tile32bitfields.bmp"), Bmp16BitFields(ReadPicture("ref4.png"))});
    // Record 10 must come before 11, because it decides how 11 is read: false announces a bitmap,
    // true or no record 10 a block of JPEG bytes.
    w.BoolRecord(10, false).Tag(11).Picture(ReadData("bg.bmp"));
    w.IntRecord(12, 0x00563412).Tag(13).Byte(dtShowBack);
    for (int i = 0; i < GameSoundCount; ++i)
        w.Tag(14 + i).Block(ReadData(QStringLiteral("sound%1.wav").arg(i)));
    // Three flags and the number of frames come before the pictures, and the picture list begins
    // with its own count.
    w.Tag(21).Bool(true).Bool(true).Bool(false).Int(4).ImageList({ReadData("tile1.bmp"), ReadData("anim4.bmp")});
    // The byte is a set of bits, one for each action type: 0x29 has three of them set.
    w.Tag(22).Bool(true).Byte(0x29).Int(12);
    w.StringRecord(30, "http://scores.example/plinkora/").BoolRecord(31, false);
    return w;
}

} // namespace

// roundTrip carries most of the weight: it runs the game's reader and the document reader over the
// same bytes and compares what they make of them. The other tests cover what it cannot reach, such
// as documents that never were a file, the wording and place of errors, saving to disk, and the
// checks on a document's content.
class TstGameTypeFile : public QObject {
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void freshDocumentReadsBackInTheGame();
    void addRecordKeepsWriterOrder();
    void readErrorsSayWhereAndWhat_data();
    void readErrorsSayWhereAndWhat();
    void saveReplacesTheFileAtomically();
    void checks_data();
    void checks();
};

void TstGameTypeFile::roundTrip_data()
{
    QTest::addColumn<QByteArray>("file");
    // Each record once, booleans 0 or 1, nothing cut: saving it unchanged gives the same bytes.
    QTest::addColumn<bool>("canonical");

    // A game added to the shipped folder is tested without a change here. It has to be in the
    // writer's own form, since these rows demand the same bytes back.
    for (const QFileInfo &fi : QDir(QStringLiteral(PLK_SHIPPED_GAMES)).entryInfoList({QStringLiteral("*.plk")}, QDir::Files))
        QTest::newRow(qPrintable(QStringLiteral("shipped %1").arg(fi.fileName()))) << FileBytes(fi.filePath()) << true;
    // These files may be damaged or odd in some way, so saving them is not expected to give the
    // same bytes.
    for (const QFileInfo &fi : QDir(QStringLiteral(PLK_FUZZ_REGRESSIONS "/gamefile")).entryInfoList(QDir::Files))
        QTest::newRow(qPrintable(QStringLiteral("fuzz %1").arg(fi.fileName()))) << FileBytes(fi.filePath()) << false;

    const auto row = [](const char *name, const TPlkWriter &w, bool canonical = true) {
        QTest::newRow(name) << w.Bytes() << canonical;
    };
    row("magic only", TPlkWriter());
    row("every record", FullFile());
    {
        TPlkWriter w;
        // Without record 10 the background is taken as JPEG. Record 11 stands before 6 here, and
        // the row still demands equal bytes, so the document must keep the order of the file
        // instead of sorting the records.
        w.IntRecord(3, 2).Tag(11).Block(ReadData("bg.jpg")).IntRecord(6, 25);
        row("JPEG background without tag 10", w);
    }
    {
        TPlkWriter w;
        w.BoolRecord(10, true).Tag(11).Block(ReadData("bgprogressive.jpg"));
        row("progressive JPEG", w);
    }
    {
        TPlkWriter w;
        // The flag comes too late to change how the background was read. The document has to keep
        // both the JPEG bytes and the false after them.
        w.Tag(11).Block(ReadData("bggrey.jpg")).BoolRecord(10, false);
        row("JPEG background, then tag 10 false", w);
    }
    {
        TPlkWriter w;
        // The reverse case: the bitmap was read while the flag was false, and the later true must
        // not turn it into a JPEG when saving. Record 10 occurs twice, so the bytes are not
        // compared.
        w.BoolRecord(10, false).Tag(11).Picture(ReadData("bg.bmp")).BoolRecord(10, true).IntRecord(3, 4);
        row("bitmap background, then tag 10 true", w, false);
    }
    {
        TPlkWriter w;
        // Records 3 and 9 both occur twice. For a number there is one value left at the end, while
        // the pictures of the second list join those of the first.
        w.IntRecord(7, 25).IntRecord(6, 25).Tag(9).ImageList({ReadData("tile24.bmp")}).IntRecord(3, 4)
            .Tag(9).ImageList({ReadData("strip3.bmp"), ReadData("tile8.bmp")}).IntRecord(3, 5);
        row("records twice: the tile lists add up", w, false);
    }
    {
        TPlkWriter w;
        w.Tag(9).ImageList({ReadData("tile24.bmp")}).Tag(9).ImageList({ReadData("tile30.bmp")});
        row("tile list again at another size", w, false);
    }
    {
        TPlkWriter w;
        w.Tag(21).Bool(true).Bool(false).Bool(true).Int(3).ImageList({ReadData("strip3.bmp"), ReadData("tile24.bmp")});
        row("strip first in the animation", w);
    }
    {
        TPlkWriter w;
        // The unknown tags have nothing after them, so the next record follows at once. The values
        // for records 3 and 4 show whether both readers find their way back in step.
        w.Tag(25).IntRecord(3, 9).Tag(-7).Tag(INT_MAX).IntRecord(4, 11);
        row("skipped tags", w, false);
    }
    {
        TPlkWriter w;
        // The first byte of record 22 is a flag holding 5 instead of 0 or 1, which is enough to
        // make the file not canonical.
        w.BoolRecord(31, true).Tag(13).Byte(7).Tag(22).Byte(5).Byte(0xFF).Int(-3);
        row("odd values kept", w, false);
    }
    {
        TPlkWriter w;
        // The length 7 must be given, or QByteArray would stop at the zero byte. The other text
        // has 256 bytes, the greatest length that is still read.
        w.StringRecord(2, QByteArray("abc\0def", 7)).StringRecord(30, QByteArray(256, 'u'));
        row("zero byte in a text, text of 256 bytes", w, false);
    }
    {
        TPlkWriter w;
        w.IntRecord(3, 5).Tag(4).Raw("\x0A\x00");
        row("number cut short at the end", w, false);
    }
    {
        TPlkWriter w;
        // The length promises 100 bytes, but only 11 follow before the file ends.
        w.StringRecord(1, "Name").Tag(2).Int(100).Raw("only a part");
        row("text cut short at the end", w, false);
    }
    {
        TPlkWriter w;
        w.IntRecord(4, -3).IntRecord(5, 8);
        row("negative rows (the game takes its built-in game)", w);
    }
    {
        TPlkWriter w;
        // The first picture is whole, so the damage shows up only after part of the list has been
        // read.
        w.IntRecord(3, 2).Tag(9).Int(2).Picture(ReadData("tile24.bmp")).Picture(ReadData("tile24.bmp").left(100));
        row("second picture cut off (damaged)", w, false);
    }
    {
        TPlkWriter w;
        w.Tag(15).Int(0);
        row("empty data block (damaged)", w, false);
    }
    {
        TPlkWriter w;
        w.Tag(11).Block("no JPEG at all");
        row("JPEG that does not decode (damaged)", w, false);
    }
    QByteArray version2 = TPlkWriter().Bytes();
    // Byte 28 is the version digit in the text that opens the file, so everything but the version
    // is right.
    version2[28] = '2';
    QTest::newRow("Version2 (damaged)") << version2 << false;
    QTest::newRow("empty file (damaged)") << QByteArray() << false;
}

void TstGameTypeFile::roundTrip()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, canonical);

    TGameTypeFileError error;
    const TGameTypeFile doc = ReadGameTypeFile(file, &error);
    // Both readers get the same bytes, independently of each other, so a difference in how they
    // understand the format shows up below.
    const auto original = GameFrom(file);
    if (!error.Message.isEmpty()) {
        // The document reader refuses what the game replaces by its built-in game, and only that.
        QVERIFY2(IsBuiltInGame(*original), qPrintable(error.Message));
        // A refused file leaves no half-read records behind in the document.
        QVERIFY(doc.Records.isEmpty());
        return;
    }

    const QByteArray written = WriteGameTypeFile(doc);
    const auto reread = GameFrom(written);
    const QString gameDiff = CompareGames(*original, *reread);
    // This is the check that matters to the player: the saved file must give the same game as the
    // one that was opened.
    QVERIFY2(gameDiff.isEmpty(), qPrintable(gameDiff));

    TGameTypeFileError again;
    const TGameTypeFile doc2 = ReadGameTypeFile(written, &again);
    QVERIFY2(again.Message.isEmpty(), qPrintable(again.Message));
    const QString docDiff = CompareGameTypeFiles(doc, doc2);
    QVERIFY2(docDiff.isEmpty(), qPrintable(docDiff));
    // Saving once may tidy up an odd file, but saving again must change nothing more. This holds
    // for the rows that are not canonical too.
    QCOMPARE(WriteGameTypeFile(doc2), written);
    if (canonical)
        QVERIFY(written == file);
}

void TstGameTypeFile::freshDocumentReadsBackInTheGame()
{
    // Pictures the designer made itself have no bytes yet: the writer encodes them.
    TGameTypeFile doc;
    // All records are listed, though some have nothing to say; the check on sound 0 below shows
    // that an empty sound is left out of the file.
    doc.Records = TGameTypeFile::WriterOrder();
    doc.GameName = QStringLiteral("Frisch");
    doc.NrOfColors = 2;
    doc.Rows = 3;
    doc.Columns = 4;
    doc.Steinbreite = doc.Steinhoehe = 25;
    const QImage strip = ReadPicture("refstrip.png");
    // The strip is 75 pixels wide and is cut into three tiles of 25, so the game ends up with 1 +
    // 3 = 4 pictures. Picture 3 is the last part of the strip, which starts at x = 50.
    doc.Tiles = {TFilePicture{QByteArray(), ReadPicture("ref8.png")}, TFilePicture{QByteArray(), strip}};
    doc.Background.Image = ReadPicture("refbg.png");
    doc.Sounds[3] = ReadData("sound3.wav");

    const auto g = GameFrom(WriteGameTypeFile(doc));
    QCOMPARE(g->GameName(), doc.GameName);
    QCOMPARE(g->BallsList().Count(), 4);
    QVERIFY(SameRgb(g->BallsList().GetImage(0), ReadPicture("ref8.png")));
    QVERIFY(SameRgb(g->BallsList().GetImage(3), strip.copy(50, 0, 25, 25)));
    // JPEG is lossy: the game gets what our encoder's bytes decode to.
    QVERIFY(!g->JPEGbg().isEmpty());
    QCOMPARE(g->Background(), DecodeJpeg(EncodeJpeg(doc.Background.Image)));
    QCOMPARE(g->SoundData(3), doc.Sounds[3]);
    QVERIFY(g->SoundData(0).isEmpty()); // no sound, no record

    // The same document is written a second time with the other kind of background. A bitmap loses
    // nothing, so this time the pixels can be compared with the source picture itself.
    doc.UseJPEGback = false;
    const auto b = GameFrom(WriteGameTypeFile(doc));
    QVERIFY(b->JPEGbg().isEmpty());
    QVERIFY(SameRgb(b->Background(), doc.Background.Image));
}

void TstGameTypeFile::addRecordKeepsWriterOrder()
{
    TGameTypeFile doc;
    doc.Records = {ptColors, ptBackground, ptWebScore};
    // The flag must land before the background that is already listed, because the reader needs it
    // first. Appending it would make a bitmap background be read as JPEG.
    doc.AddRecord(ptUseJpeg);
    doc.AddRecord(ptName);
    doc.AddRecord(ptDefaultFlag);
    // Colours are already listed, so this call must change nothing; a second entry would write the
    // record twice.
    doc.AddRecord(ptColors);
    QCOMPARE(doc.Records, (QList<qint32>{ptName, ptColors, ptUseJpeg, ptBackground, ptWebScore, ptDefaultFlag}));
}

void TstGameTypeFile::readErrorsSayWhereAndWhat_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<qint64>("offset");
    QTest::addColumn<QString>("message");
    TPlkWriter start;
    start.IntRecord(3, 5);
    // The size after one good record is where the bad one begins, so the expected offsets hold
    // without knowing how long the opening text is.
    const qint64 at = start.Size();
    QTest::newRow("empty") << QByteArray() << qint64(0) << "empty";
    QTest::newRow("no magic") << QByteArray("GIF89a") << qint64(0) << "no game type file";
    // Each row adds to its own copy of start, so at stays right for the rows after it.
    QTest::newRow("text too long") << TPlkWriter(start).StringRecord(2, QByteArray(300, 'x')).Bytes() << at << "description (record 2)";
    QTest::newRow("sound past the end") << TPlkWriter(start).Tag(16).Int(50).Raw("RIFF").Bytes() << at << "sound 2 (record 16)";
    // The offset points at the picture and not at the record: 4 bytes for the tag and 4 for the
    // count lie between. In the row below the count itself is wrong, and the offset is that of the
    // record.
    QTest::newRow("bitmap damaged") << TPlkWriter(start).Tag(9).Int(1).Raw(QByteArray(40, 'x')).Bytes() << at + 8
                                    << "picture 1 of 1";
    QTest::newRow("picture count") << TPlkWriter(start).Tag(21).Bool(true).Bool(true).Bool(true).Int(4).Int(-2).Bytes()
                                   << at << "count of -2";
}

void TstGameTypeFile::readErrorsSayWhereAndWhat()
{
    QFETCH(QByteArray, file);
    QFETCH(qint64, offset);
    QFETCH(QString, message);
    TGameTypeFileError error;
    ReadGameTypeFile(file, &error);
    // Only the telling part of the message is compared, so the rest of the wording can change
    // without breaking the test.
    QVERIFY2(error.Message.contains(message), qPrintable(error.Message));
    QCOMPARE(error.Offset, offset);
}

void TstGameTypeFile::saveReplacesTheFileAtomically()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Game.plk"));
    // The document with every record is used, so a field lost on the way to disk and back would
    // show in the comparison.
    TGameTypeFile doc = ReadGameTypeFile(FullFile().Bytes());
    QVERIFY(SaveGameTypeFile(path, doc));
    TGameTypeFile loaded;
    QString error;
    QVERIFY2(LoadGameTypeFile(path, loaded, &error), qPrintable(error));
    QVERIFY(CompareGameTypeFiles(doc, loaded).isEmpty());

    // A save that cannot be done says why, naming the file (AtomicFile's own tests show the old
    // file stays whole).
    const QString nowhere = dir.filePath(QStringLiteral("no such folder/Game.plk"));
    // The missing folder makes the save fail on any system, with no need to change access rights.
    QVERIFY(!SaveGameTypeFile(nowhere, doc, &error));
    QVERIFY(error.contains(nowhere));

    QVERIFY(!LoadGameTypeFile(dir.filePath(QStringLiteral("missing.plk")), loaded, &error));
    QVERIFY(error.contains(QStringLiteral("missing.plk")));
}

// Each change is a key, or a key and a value, which checks() applies to a sound document of 3
// colours, 3 rows and 4 columns with 25 x 25 tiles. Numbers in the expected messages follow from
// that document.
void TstGameTypeFile::checks_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("level"); // -1: no problem at all
    QTest::addColumn<qint32>("field");
    QTest::addColumn<QString>("message");
    const int E = TGameTypeProblem::Error, W = TGameTypeProblem::Warning;
    // No change at all: the document must pass without even a warning, or the other rows would
    // prove nothing.
    QTest::newRow("sound game") << "" << -1 << 0 << "";
    QTest::newRow("negative rows") << "rows=-1" << E << qint32(ptRows) << "negative";
    QTest::newRow("board too large") << "rows=300000" << E << qint32(ptRows) << "larger than the game deals";
    QTest::newRow("tile too wide") << "width=2000" << E << qint32(ptTileWidth) << "outside 0 to 1024";
    // The pictures stay 25 wide while the tiles are now 30, so none of them fits.
    QTest::newRow("tiles of another size") << "width=30" << W << qint32(ptTiles) << "drops them all";
    QTest::newRow("no tiles") << "notiles" << W << qint32(ptTiles) << "no tile pictures";
    QTest::newRow("more colours than pictures") << "colours=9" << W << qint32(ptColors) << "More colours (9)";
    // 0x11 has two bits set, so two action types come on top of the 3 colours: 3 + 2 = 5 pictures
    // are needed, and the document has 3.
    QTest::newRow("action types need pictures") << "actions" << W << qint32(ptTiles) << "2 action types need 5";
    QTest::newRow("name too long") << "name=long" << W << qint32(ptName) << "at most 256";
    QTest::newRow("name with a slash") << "name=a/b" << W << qint32(ptName) << "no valid file name";
    QTest::newRow("name CON") << "name=CON" << W << qint32(ptName) << "no valid file name on Windows";
    QTest::newRow("name default") << "name=default" << W << qint32(ptName) << "taken by the game";
    // The two Japanese characters have no place in Windows-1252, the code page the texts are
    // stored in.
    QTest::newRow("description beyond Windows-1252") << "description=\u65E5\u672C" << W << qint32(ptDescription) << "code page";
    QTest::newRow("web score ftp") << "web=ftp://x.example/" << W << qint32(ptWebScore) << "no http";
    QTest::newRow("web score without slash") << "web=https://x.example/scores" << W << qint32(ptWebScore) << "must end with";
    QTest::newRow("web score fine") << "web=https://x.example/scores/" << -1 << 0 << "";
    QTest::newRow("JPEG background too large") << "bg=20000x10" << E << qint32(ptBackground) << "larger than the game reads";
    // 4 columns and 3 rows of 25 pixels make a board of 100 x 75.
    QTest::newRow("background not the board's size") << "bg=10x10" << W << qint32(ptBackground) << "the board 100 x 75";
    // The field names the record of the sound, which is the first sound record plus the slot.
    QTest::newRow("sound no WAV") << "sound" << W << qint32(ptSoundFirst + 2) << "no WAV";
}

void TstGameTypeFile::checks()
{
    QFETCH(QString, change);
    QFETCH(int, level);
    QFETCH(qint32, field);
    QFETCH(QString, message);

    TGameTypeFile doc;
    doc.Records = TGameTypeFile::WriterOrder();
    doc.GameName = QStringLiteral("Probe");
    doc.NrOfColors = 3;
    doc.Rows = 3;
    doc.Columns = 4;
    doc.Steinbreite = doc.Steinhoehe = 25;
    const QImage strip = ReadPicture("refstrip.png");
    for (int i = 0; i < 3; ++i)
        doc.Tiles.append(TFilePicture{QByteArray(), strip.copy(25 * i, 0, 25, 25)});
    // The key ends at the first equals sign and the value is all that follows. A change without
    // one leaves the value empty, and an empty change matches no branch below and leaves the
    // document sound.
    const QString key = change.section(u'=', 0, 0);
    const QString value = change.section(u'=', 1);
    if (key == QLatin1String("rows"))
        doc.Rows = value.toInt();
    else if (key == QLatin1String("width"))
        doc.Steinbreite = value.toInt();
    else if (key == QLatin1String("notiles"))
        doc.Tiles.clear();
    else if (key == QLatin1String("colours"))
        doc.NrOfColors = value.toInt();
    else if (key == QLatin1String("actions"))
        doc.ActionTiles = TActionTiles{true, 0x11, 10};
    else if (key == QLatin1String("name"))
        doc.GameName = value == QLatin1String("long") ? QString(300, u'n') : value;
    else if (key == QLatin1String("description"))
        doc.Beschreibung = value;
    else if (key == QLatin1String("web"))
        doc.WebScoreURL = value;
    else if (key == QLatin1String("bg")) {
        // The value gives width and height with an x between them: 20000x10 becomes 20000 wide and
        // 10 high. The picture has no file bytes, so its size must be judged from the image.
        doc.Background.Image = QImage(value.section(u'x', 0, 0).toInt(), value.section(u'x', 1).toInt(), QImage::Format_RGB32);
        doc.Background.Image.fill(Qt::gray);
    } else if (key == QLatin1String("sound"))
        doc.Sounds[2] = "MThd no wave";

    const QList<TGameTypeProblem> problems = CheckGameType(doc);
    // All problems are gathered as text, so a failed row shows what was reported instead of what
    // it expected.
    QStringList all;
    for (const TGameTypeProblem &p : problems)
        all << QStringLiteral("%1/%2: %3").arg(int(p.Level)).arg(p.Field).arg(p.Message);
    if (level < 0) {
        QVERIFY2(problems.isEmpty(), qPrintable(all.join(u'\n')));
        return;
    }
    // One change may raise several problems, so it is enough that one of them has the right level,
    // field and words.
    bool found = false;
    for (const TGameTypeProblem &p : problems)
        found |= int(p.Level) == level && p.Field == field && p.Message.contains(message);
    QVERIFY2(found, qPrintable(all.join(u'\n')));
    // A row that expects a warning must not contain an error besides it, as this compares with the
    // whole list.
    QCOMPARE(HasErrors(problems), level == TGameTypeProblem::Error);
}

QTEST_GUILESS_MAIN(TstGameTypeFile)
#include "tst_gametypefile.moc"
