// The game type as the rest of the game sees it: the default game, construction with and without
// a file, the score list it carries, the player's names, a user picture as background, sounds.

#include "gametype/GameType.h"
#include "gametype/GameTypeFile.h"
#include "media/Bmp.h"
#include "media/Sound.h"
#include "platform/Errors.h"
#include "platform/Resources.h"

#include "PlkWriter.h"

#include <QDir>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace plk;
using namespace plktest;

namespace {

// The alpha byte is FF because QImage::pixel() reports RGB32 pixels as opaque; without it the
// comparison with a ball's corner would fail.
constexpr QRgb kMagenta = 0xFFFF00FF;
// Long enough for any machine to start an audio device, short enough not to hang a broken run.
constexpr int kSoundWaitMs = 20000;

// Stands in for a language. An id it does not know gives a null string, which
// textsComeFromTheLanguageModule checks with 601, and it has no pictures or data.
class TTextModule : public TResourceModule {
public:
    QString Text(int id) const override
    {
        // The %s in text 600 is where the game type puts the path of the refused picture. The
        // wording differs from the built-in table, so a test can tell which of the two was asked.
        switch (id) {
        case 600: return QStringLiteral("Kein Hintergrund aus %s.");
        case 605: return QStringLiteral("[Anonym]");
        default: return QString();
        }
    }
    QByteArray Bitmap(const QString &) const override { return QByteArray(); }
    QByteArray Data(const QString &) const override { return QByteArray(); }
};

// Makes a picture of one colour. Scaling cannot change such a picture, so useThisBack can compare
// exact pixels after the stretch.
QImage Filled(int width, int height, QRgb colour)
{
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(colour);
    return img;
}

} // namespace

// The tests share nothing but the folder, which init() renews, so they can run in any order or
// alone. Error display, registered modules, the sound player and the SDL environment variable
// belong to the whole process; a test that changes one of them puts it back through a scope guard,
// which also runs when a failed check returns early.
class TstGameType : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls this before each test function and again before each data row, so no file of
    // one row is seen by the next. If it fails, the test function is not run.
    void init();

    void defaultGame();
    void newGameTypeStaysEmpty();
    void missingFileGivesDefaultGameWithRequestedScoreFile();
    void scoreListIsReadAtConstruction();
    void damagedScoreFileIsReported();
    void addScoreRecordsWithTheGameTypesBoardAndPlayer();
    void userNameAndMailAreCut_data();
    void userNameAndMailAreCut();
    void textsComeFromTheLanguageModule();

    void useThisBack_data();
    void useThisBack();
    void useThisBackFailure_data();
    void useThisBackFailure();

    void playSoundsThroughDummyDevice();
    void silentWithoutAudioDevice();

private:
    // The score file name is expected to be this string with the name and .pks straight after it,
    // so the slash at the end must stay.
    QString SavePath() const { return FDir->path() + QLatin1Char('/'); }
    QString WriteFile(const QString &name, const QByteArray &bytes) const;
    // Assigning a new folder in init() destroys the previous one, and QTemporaryDir then deletes
    // it with all files in it.
    std::unique_ptr<QTemporaryDir> FDir;
};

void TstGameType::init()
{
    FDir = std::make_unique<QTemporaryDir>();
    QVERIFY(FDir->isValid());
}

// Returns the full path. The folder must exist already; useThisBackFailure creates it first where
// the name has one. A failure ends the program through qFatal, since QVERIFY returns without a
// value and cannot be used in a function that returns one.
QString TstGameType::WriteFile(const QString &name, const QByteArray &bytes) const
{
    const QString path = FDir->filePath(name);
    // The file is closed when f goes out of scope, so the bytes are on disk by the time the caller
    // has the path.
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void TstGameType::defaultGame()
{
    // A file called default.plk is never looked at.
    WriteFile(QStringLiteral("default.plk"), TPlkWriter().IntRecord(3, 2).Bytes());
    TGameType g(nullptr, QStringLiteral("default"), SavePath());
    QCOMPARE(g.GameName(), QStringLiteral("default"));
    // Record 3 of the file written above says 2 colours, so 5 can only come from the built-in
    // game.
    QCOMPARE(g.NrOfColors(), 5);
    QCOMPARE(g.Rows(), 12);
    QCOMPARE(g.Columns(), 8);
    QCOMPARE(g.Steinhoehe(), 25);
    QCOMPARE(g.Steinbreite(), 25);
    QCOMPARE(g.FramesPerAnimation(), 4);
    // The sizes as read from a file stay 0 because no file was read. IsBuiltInGame in the file
    // tests relies on the same 0.
    QCOMPARE(g.NrRowsOrig(), 0);
    QCOMPARE(g.NrColumnsOrig(), 0);
    QCOMPARE(g.DrawType(), dtHideBack);
    QCOMPARE(g.Beschreibung(), QStringLiteral("Default plinkora game"));
    QVERIFY(g.WebScoreURL().isEmpty()); // the built-in table has no text 602
    QCOMPARE(g.BgColor(), clNone);
    QVERIFY(g.Background().isNull());
    for (int slot = 0; slot < GameSoundCount; ++slot)
        QVERIFY(g.SoundData(slot).isEmpty());
    const TRemovalAnimation a = g.GetRemovalAnimation();
    QVERIFY(!a.AnimateRemoval);
    QVERIFY(!a.AnimateUndo);
    // The struct points at the game type's own list and holds no copy, so it must not be used
    // longer than the game type lives.
    QCOMPARE(a.Animations, &g.Animations());
    QCOMPARE(a.Animations->Count(), 0);
    const TActionTiles t = g.GetActionTiles();
    QVERIFY(!t.ActionTilesEnabled);
    // The chance is set although action tiles are off; the empty [New] game below has 0 here.
    QCOMPARE(t.ActionTileChance, 20);
    QCOMPARE(g.ScoreFileName(), SavePath() + QStringLiteral("default.pks"));

    // Five balls in colour order, each 25 x 25 on the transparent magenta.
    QCOMPARE(g.BallsList().Width(), 25);
    QCOMPARE(g.BallsList().Height(), 25);
    QCOMPARE(g.BallsList().Count(), 5);
    for (int i = 0; i < 5; ++i) {
        // Pixel 12, 12 is the middle of a 25 x 25 picture and must belong to the ball, while the
        // corner shows the transparent colour. The resources count from 1, so picture 0 has to
        // equal BALL1 and picture 4 BALL5.
        const QImage ball = g.BallsList().GetImage(i);
        QCOMPARE(ball.pixel(0, 0), kMagenta);
        QVERIFY(ball.pixel(12, 12) != kMagenta);
        QCOMPARE(ball, LoadBitmapResource(ProgramModule, QStringLiteral("BALL%1").arg(i + 1)));
    }
}

void TstGameType::newGameTypeStaysEmpty()
{
    WriteFile(QStringLiteral("[New].plk"), TPlkWriter().IntRecord(3, 2).Bytes());
    // A file of this name exists and says 2 colours, yet the count below stays 0: the name [New]
    // is not looked up on disk either.
    TGameType g(nullptr, QStringLiteral("[New]"), SavePath());
    QCOMPARE(g.GameName(), QStringLiteral("[New]"));
    QCOMPARE(g.NrOfColors(), 0);
    QCOMPARE(g.Rows(), 0);
    QCOMPARE(g.Columns(), 0);
    QCOMPARE(g.Steinbreite(), 0);
    QCOMPARE(g.BallsList().Count(), 0);
    QCOMPARE(g.BgColor(), clNone);
    // Not everything is zero in an empty game type: these three flags start out as true.
    QVERIFY(g.UseJPEGback());
    QVERIFY(g.PlaySounds());
    QVERIFY(g.IsDefaultGame());
    QCOMPARE(g.DrawType(), dtHideBack);
    QCOMPARE(g.GetActionTiles().ActionTileChance, 0);
    // The score list is left all zero, not cleared (a cleared row would carry today's date).
    const TScoreList s = g.Score();
    QCOMPARE(s.GamesPlayed, 0);
    for (const TScoreEntry &e : s.Entries) {
        QCOMPARE(e.Points, 0);
        QCOMPARE(e.Date, 0.0);
    }
    // Constructing only reads; it must not leave an empty score file behind.
    QVERIFY(!QFile::exists(g.ScoreFileName()));
}

void TstGameType::missingFileGivesDefaultGameWithRequestedScoreFile()
{
    TGameType g(nullptr, QStringLiteral("Verschollen"), SavePath());
    // The two names part here: the game calls itself default, but the scores go under the name
    // that was asked for. Otherwise the scores of a lost game would mix with those of the default
    // game.
    QCOMPARE(g.GameName(), QStringLiteral("default"));
    QCOMPARE(g.BallsList().Count(), 5);
    QCOMPARE(g.ScoreFileName(), SavePath() + QStringLiteral("Verschollen.pks"));
    // Returns true and leaves both arguments as they came, so the name set on the next line is the
    // one recorded.
    g.AskPlayer = [](QString &, QString &) { return true; };
    g.SetUserName(QStringLiteral("Ana"));
    // The result is the place in the list, counted from 0 at the top. The call also writes the
    // file, which the next checks look for.
    QCOMPARE(g.AddScore(120, 3, 60, 40, true), 0);
    QVERIFY(QFile::exists(SavePath() + QStringLiteral("Verschollen.pks")));
    QVERIFY(!QFile::exists(SavePath() + QStringLiteral("default.pks")));
}

void TstGameType::scoreListIsReadAtConstruction()
{
    TScoreList stored;
    stored.GamesPlayed = 7;
    // Each game counts the whole board: 12 rows by 8 columns give 96 stones, so seven games give
    // 672.
    stored.SumStones = 7 * 96;
    stored.Entries[0].Points = 500;
    stored.Entries[0].Player = QStringLiteral("Ana");
    stored.Entries[0].Mail = QStringLiteral("ana@example.org");
    stored.Entries[0].Date = 45000.5;
    // The file must be written before the game type is constructed, because that is when the list
    // is read. There is no Gespeichert.plk, so this also shows that the scores are found when the
    // game itself falls back to the default.
    QVERIFY(WriteScoreFile(FDir->filePath("Gespeichert.pks"), stored));

    TGameType g(nullptr, QStringLiteral("Gespeichert"), SavePath());
    const TScoreList s = g.Score();
    QCOMPARE(s.GamesPlayed, 7);
    QCOMPARE(s.Entries[0].Points, 500);
    QCOMPARE(s.Entries[0].Player, QStringLiteral("Ana"));
    QCOMPARE(s.Entries[0].Mail, QStringLiteral("ana@example.org"));
    QCOMPARE(s.Entries[0].Date, 45000.5);
}

void TstGameType::damagedScoreFileIsReported()
{
    // A text longer than 256 bytes right after the statistics.
    TPlkWriter damaged(false);
    // The last number, 300, is the length of a text, with no text behind it. The 1 after the
    // version text is the number of games played, which the last check of this test finds again.
    damaged.String("PlinkoraNG-Score.Version1").Int(1).Int(96).Int(60).Int(3).Int(0).Int(100).Int(300);
    WriteFile(QStringLiteral("Kaputt.pks"), damaged.Bytes());
    QStringList shown;
    // The display has to be in place before the constructor runs, since the message comes from
    // there. The lambda refers to shown, so the guard below is declared after shown and takes the
    // display away before shown is destroyed.
    SetErrorDisplay([&](const QString &m) { shown << m; });
    const auto restore = qScopeGuard([] { SetErrorDisplay(nullptr); });

    // The language module is not set yet while constructing: the built-in text is shown.
    TGameType g(nullptr, QStringLiteral("Kaputt"), SavePath());
    // Comparing the whole list also proves that the message appears once and not once per bad
    // field.
    QCOMPARE(shown, QStringList{LoadText(ProgramModule, 606)});
    QVERIFY(shown[0].startsWith(QLatin1String("Could not open score file.")));
    // What was read before the bad text is kept; the damage does not reset the statistics.
    QCOMPARE(g.Score().GamesPlayed, 1);
}

void TstGameType::addScoreRecordsWithTheGameTypesBoardAndPlayer()
{
    TGameType g(nullptr, QStringLiteral("default"), SavePath());
    g.SetUserName(QStringLiteral("Ana"));
    g.SetUserMail(QStringLiteral("ana@example.org"));
    QString askedName, askedMail;
    // The stored name and mail come in as a suggestion, and what the callback leaves in them is
    // both recorded and stored for the next time. That is why UserName() returns Bea afterwards
    // although Ana was set.
    g.AskPlayer = [&](QString &name, QString &mail) {
        askedName = name;
        askedMail = mail;
        name = QStringLiteral("Bea");
        mail = QStringLiteral("bea@example.org");
        return true;
    };
    // A fixed clock makes the recorded date predictable. The fraction .625 can be held exactly in
    // a double, so the value survives without rounding.
    g.Clock = [] { return TDateTime(45292.625); };

    // The second argument is the number of stones left, and false at the end counts the game as
    // unfinished, as the checks below show.
    QCOMPARE(g.AddScore(120, 4, 61, 30, false), 0);
    QCOMPARE(askedName, QStringLiteral("Ana"));
    QCOMPARE(askedMail, QStringLiteral("ana@example.org"));
    QCOMPARE(g.UserName(), QStringLiteral("Bea"));
    QCOMPARE(g.UserMail(), QStringLiteral("bea@example.org"));
    const TScoreList s = g.Score();
    QCOMPARE(s.GamesPlayed, 1);
    QCOMPARE(s.GamesUnfinished, 1);
    // The sum grows by the size of the board, 12 * 8 = 96, not by the stones the player removed,
    // which would be 92 with 4 left.
    QCOMPARE(s.SumStones, 12 * 8);
    QCOMPARE(s.Entries[0].Player, QStringLiteral("Bea"));
    QCOMPARE(s.Entries[0].Date, 45292.625);
    QCOMPARE(s.Entries[0].StonesLeft, 4);

    // Nobody gives a name: the anonymous text of the built-in table.
    g.SetUserName(QString());
    g.AskPlayer = [](QString &, QString &) { return false; };
    // 200 points beat the 120 from before, so this entry takes place 0 and Bea moves down to place
    // 1, where the reread file has her too.
    QCOMPARE(g.AddScore(200, 0, 50, 90, true), 0);
    QCOMPARE(g.Score().Entries[0].Player, QStringLiteral("[Anonymous]"));

    // The file holds what the list holds.
    TScoreList reread;
    QCOMPARE(ReadScoreFile(g.ScoreFileName(), reread), TScoreFileRead::Ok);
    QCOMPARE(reread.GamesPlayed, 2);
    QCOMPARE(reread.Entries[1].Player, QStringLiteral("Bea"));
}

void TstGameType::userNameAndMailAreCut_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("mail");
    QTest::addColumn<QString>("storedName");
    QTest::addColumn<QString>("storedMail");
    // Ten characters repeated give 40 and 60, both 10 above the limits of 30 for the name and 50
    // for the mail. The second row sits exactly on the limits and must come back whole.
    const QString forty = QStringLiteral("Abcdefghij").repeated(4);
    const QString sixty = QStringLiteral("m@example.").repeated(6);
    QTest::newRow("too long") << forty << sixty << forty.left(30) << sixty.left(50);
    QTest::newRow("at the limit") << forty.left(30) << sixty.left(50) << forty.left(30) << sixty.left(50);
    QTest::newRow("short") << QStringLiteral("Ana") << QString() << QStringLiteral("Ana") << QString();
}

void TstGameType::userNameAndMailAreCut()
{
    QFETCH(QString, name);
    QFETCH(QString, mail);
    QFETCH(QString, storedName);
    QFETCH(QString, storedMail);
    // The cut happens in the setters, so the empty game type is enough and no score has to be
    // added.
    TGameType g(nullptr, QStringLiteral("[New]"), SavePath());
    g.SetUserName(name);
    g.SetUserMail(mail);
    QCOMPARE(g.UserName(), storedName);
    QCOMPARE(g.UserMail(), storedMail);
}

void TstGameType::textsComeFromTheLanguageModule()
{
    const TModuleHandle language = RegisterModule(std::make_shared<TTextModule>());
    // The guard is declared before the game type and so runs after it is destroyed: the module
    // stays registered as long as the game type can ask it for texts.
    const auto unregister = qScopeGuard([&] { UnregisterModule(language); });
    TGameType g(nullptr, QStringLiteral("default"), SavePath());
    // Until SetLangHandle is called, the texts come from the built-in table.
    QCOMPARE(g.LoadText(600), QStringLiteral("Could not use the picture %s as background."));
    g.SetLangHandle(language);
    QCOMPARE(g.LoadText(600), QStringLiteral("Kein Hintergrund aus %s."));
    // The module returns an empty text for 601, and that empty text is passed on as it is.
    QVERIFY(g.LoadText(601).isEmpty());

    const QString path = FDir->filePath("bild.gif");
    try {
        // No such file is created, as the call has to throw in either case. QFAIL returns from the
        // test, so a call that does not throw is reported here and the code below is skipped.
        g.SetUseThisBack(path);
        QFAIL("a GIF was taken");
    } catch (const EPlkError &e) {
        QCOMPARE(e.Message(), QStringLiteral("Kein Hintergrund aus %1.").arg(path));
    }

    g.AskPlayer = [](QString &, QString &) { return false; };
    QCOMPARE(g.AddScore(10, 0, 1, 10, true), 0);
    // The anonymous name is also taken from the language module, text 605, and not from the
    // built-in table as in the score test above.
    QCOMPARE(g.Score().Entries[0].Player, QStringLiteral("[Anonym]"));
}

void TstGameType::useThisBack_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QList<int>>("board"); // rows, columns, tile width, tile height
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");

    const QByteArray jpeg = ReadData("pic400x300.jpg");
    const QByteArray bmp = EncodeBmp24(Filled(400, 300, 0xFF336699));
    // With 12 rows and 8 columns of 25 x 25 tiles the board covers 200 * 300 = 60000 pixels. The
    // new board keeps about this area but takes the shape of the picture.
    const QList<int> defaultBoard{12, 8, 25, 25};
    // s = sqrt(400 * 300 / 60000) = sqrt(2): 11.31 columns and 8.49 rows.
    QTest::newRow("JPEG on the default board") << "pic.jpg" << jpeg << defaultBoard << 11 << 8;
    QTest::newRow(".JPG upper case") << "PIC.JPG" << jpeg << defaultBoard << 11 << 8;
    QTest::newRow(".jpeg") << "pic.jpeg" << jpeg << defaultBoard << 11 << 8;
    // The last dot decides, so the name counts as a bitmap and not as a file of type b.bmp.
    QTest::newRow("a.b.bmp") << "a.b.bmp" << bmp << defaultBoard << 11 << 8;
    QTest::newRow(".Bmp mixed case") << "pic.Bmp" << bmp << defaultBoard << 11 << 8;
    // On 1 x 1 pixel tiles with s = 2 exactly: halves go to the even neighbour.
    const auto tiny = [](int w, int h) { return EncodeBmp24(Filled(w, h, 0xFF336699)); };
    // The board covers 1 * 5 = 5 pixels and the picture 5 * 4 = 20, so s = sqrt(20 / 5) = 2. That
    // gives 5 / 2 = 2.5 columns and 4 / 2 = 2 rows. Rounding halves upwards would give 3 columns.
    QTest::newRow("2.5 columns give 2") << "c.bmp" << tiny(5, 4) << QList<int>{1, 5, 1, 1} << 2 << 2;
    QTest::newRow("3.5 columns give 4") << "c.bmp" << tiny(7, 4) << QList<int>{1, 7, 1, 1} << 4 << 2;
    // The same sizes turned by 90 degrees, so that the half now falls on the rows.
    QTest::newRow("2.5 rows give 2") << "r.bmp" << tiny(4, 5) << QList<int>{5, 1, 1, 1} << 2 << 2;
    QTest::newRow("3.5 rows give 4") << "r.bmp" << tiny(4, 7) << QList<int>{7, 1, 1, 1} << 2 << 4;
}

void TstGameType::useThisBack()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, content);
    QFETCH(QList<int>, board);
    QFETCH(int, columns);
    QFETCH(int, rows);

    const QString path = WriteFile(fileName, content);
    TGameType g(nullptr, QStringLiteral("[New]"), SavePath());
    // The empty game type starts with a board of size 0, so all four values must be set before
    // SetUseThisBack, which works out the new board from them.
    g.SetRows(board[0]);
    g.SetColumns(board[1]);
    g.SetSteinbreite(board[2]);
    g.SetSteinhoehe(board[3]);
    g.SetUseThisBack(path);
    QCOMPARE(g.UseThisBack(), path);
    QCOMPARE(g.Columns(), columns);
    QCOMPARE(g.Rows(), rows);
    // The new size is not one read from a file, so the values as read stay 0.
    QCOMPARE(g.NrRowsOrig(), 0);
    QCOMPARE(g.NrColumnsOrig(), 0);
    // The picture is stretched to whole tiles and may lose a little of its shape: 400 x 300
    // becomes 11 * 25 = 275 by 8 * 25 = 200.
    QCOMPARE(g.Background().size(), QSize(columns * board[2], rows * board[3]));
    const QImage &bg = g.Background();
    if (fileName.endsWith(QLatin1String("bmp"), Qt::CaseInsensitive)) {
        QCOMPARE(bg.pixel(0, 0), 0xFF336699u);
        // The last pixel shows that the picture reaches the far corner and leaves no unpainted
        // edge.
        QCOMPARE(bg.pixel(bg.width() - 1, bg.height() - 1), 0xFF336699u);
    } else {
        // The picture runs from white at the top to navy at the bottom, stretched over it all.
        QVERIFY(qGray(bg.pixel(0, 0)) > 230);
        QVERIFY(qBlue(bg.pixel(bg.width() / 2, bg.height() - 1)) > qRed(bg.pixel(bg.width() / 2, bg.height() - 1)) + 80);
        // The bytes of the file are kept unchanged beside the decoded picture; they are not
        // encoded again after the stretch.
        QCOMPARE(g.JPEGbg(), content);
    }
}

void TstGameType::useThisBackFailure_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("content"); // a null array: no file at all
    QTest::addColumn<int>("rows");

    // A good JPEG serves for the rows about names and for the zero board, so that only the name or
    // the board can be the cause of the refusal.
    const QByteArray jpeg = ReadData("pic400x300.jpg");
    QTest::newRow(".gif") << "pic.gif" << jpeg << 12;
    QTest::newRow("no extension") << "picture" << jpeg << 12;
    // The extension is looked for in the file name alone; a dot in the name of a folder must not
    // count.
    QTest::newRow("dot in the folder only") << "pics.jpg/picture" << jpeg << 12;
    QTest::newRow("missing file") << "gone.jpg" << QByteArray() << 12;
    QTest::newRow("damaged JPEG") << "bad.jpg" << QByteArray("\xFF\xD8\xFF\xE0 garbage") << 12;
    QTest::newRow("JPEG named .bmp") << "pic.bmp" << jpeg << 12;
    // QByteArray("") is empty but not null, so useThisBackFailure writes a file of 0 bytes, unlike
    // in the row for the missing file.
    QTest::newRow("empty bitmap") << "empty.bmp" << QByteArray("") << 12;
    // With 0 rows the board has no area, and the scale would need a division by zero.
    QTest::newRow("zero board area") << "pic.jpg" << jpeg << 0;
}

void TstGameType::useThisBackFailure()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, content);
    QFETCH(int, rows);

    QString path = FDir->filePath(fileName);
    // isNull() and not isEmpty(): an empty array still asks for an empty file.
    if (!content.isNull()) {
        QDir().mkpath(QFileInfo(path).path());
        path = WriteFile(fileName, content);
    }
    TGameType g(nullptr, QStringLiteral("default"), SavePath());
    g.SetRows(rows);
    const QImage before = Filled(10, 10, 0xFF123456);
    // A small picture of its own colour is put in as a marker, so that a background replaced or
    // cleared before the error would show up in the last check.
    g.Background() = before;
    try {
        g.SetUseThisBack(path);
        QFAIL("the picture was taken");
    } catch (const EPlkError &e) {
        QCOMPARE(e.Message(), QStringLiteral("Could not use the picture %1 as background.").arg(path));
    }
    // The path is remembered even though the picture was refused, while the board and the
    // background stay as they were.
    QCOMPARE(g.UseThisBack(), path);
    QCOMPARE(g.Rows(), rows);
    QCOMPARE(g.Columns(), 8);
    QCOMPARE(g.Background(), before);
}

void TstGameType::playSoundsThroughDummyDevice()
{
    // SDL reads the driver name when its audio starts, so sound that is already running has to be
    // shut down before the variable is set. The guard keeps the same order on the way out.
    ShutdownSound();
    qputenv("SDL_AUDIODRIVER", "dummy");
    const auto cleanup = qScopeGuard([] {
        ShutdownSound();
        qunsetenv("SDL_AUDIODRIVER");
    });

    TGameTypeFile all;
    // A sound is written only if its record is listed, so the full list of records is taken.
    all.Records = TGameTypeFile::WriterOrder();
    for (int i = 0; i < GameSoundCount; ++i)
        all.Sounds[size_t(i)] = ReadData(QStringLiteral("sound%1.wav").arg(i));
    WriteFile(QStringLiteral("Klang.plk"), WriteGameTypeFile(all));
    TGameType g(nullptr, QStringLiteral("Klang"), SavePath());
    // Every slot, each in another WAVE format (8 to 32 bits, float, mu-law, 8 to 48 kHz).
    for (int slot = 0; slot < GameSoundCount; ++slot) {
        g.PlaySound(slot);
        // Playing goes on outside this thread, so the test waits for the outcome of one slot
        // before it asks for the next.
        QCOMPARE(WaitForSound(kSoundWaitMs), TSoundOutcome::Playing);
    }

    TGameTypeFile odd;
    odd.Records = {ptSoundFirst};
    odd.Sounds[0] = "RIFF$$$$WAVEjunk but not a wave";
    WriteFile(QStringLiteral("Schief.plk"), WriteGameTypeFile(odd));
    TGameType h(nullptr, QStringLiteral("Schief"), SavePath());
    h.PlaySound(gsNewGame);
    QCOMPARE(WaitForSound(kSoundWaitMs), TSoundOutcome::Refused);
    h.PlaySound(gsGameWon); // no sound in that slot: stops whatever plays
    QCOMPARE(WaitForSound(kSoundWaitMs), TSoundOutcome::Stopped);

    // None of these reaches the player: its last outcome stays.
    g.PlaySound(-1);
    g.PlaySound(GameSoundCount);
    g.SetPlaySounds(false);
    g.PlaySound(gsNewGame);
    // The outcome Stopped was caused by h, yet it is still there after the calls on g: the player
    // is shared by all game types.
    QCOMPARE(WaitForSound(kSoundWaitMs), TSoundOutcome::Stopped);
}

void TstGameType::silentWithoutAudioDevice()
{
    ShutdownSound();
    // SDL knows no driver of this name, so opening the audio device fails on every machine, with
    // or without a sound card.
    qputenv("SDL_AUDIODRIVER", "nonexistent");
    const auto cleanup = qScopeGuard([] {
        ShutdownSound();
        qunsetenv("SDL_AUDIODRIVER");
    });
    TGameTypeFile quiet;
    quiet.Records = {ptSoundFirst};
    quiet.Sounds[0] = ReadData("sound0.wav");
    WriteFile(QStringLiteral("Stumm.plk"), WriteGameTypeFile(quiet));
    TGameType g(nullptr, QStringLiteral("Stumm"), SavePath());
    g.PlaySound(gsNewGame);
    QCOMPARE(WaitForSound(kSoundWaitMs), TSoundOutcome::NoDevice);
    // An empty slot in between must not change the answer: the next real sound has to report the
    // missing device again.
    g.PlaySound(gsGameWon);
    g.PlaySound(gsNewGame);
    QCOMPARE(WaitForSound(kSoundWaitMs), TSoundOutcome::NoDevice);
    // An empty slot has nothing to stop and leaves the audio system alone.
    g.PlaySound(gsGameWon);
    QCOMPARE(WaitForSound(kSoundWaitMs), TSoundOutcome::Stopped);
}

// No window system is needed, as QImage works without a GUI application, so the test also runs on
// a machine without a display.
QTEST_GUILESS_MAIN(TstGameType)
#include "tst_gametype.moc"
