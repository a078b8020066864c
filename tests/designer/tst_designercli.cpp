// The designer's command line: --check on sound and damaged files and folders, --unpack and
// --pack with their failures, and the exit status the real program gives.

#include "designer/CommandLine.h"
#include "gametype/GameTypeFile.h"

#include "../gametype/PlkWriter.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace plk;
using namespace plktest;

namespace {

struct TRun {
    // RunDesignerCommandLine itself gives -1 too, when the arguments ask for the window instead of
    // a command, as usage_data expects.
    int Status = -1;
    QString Out, Err;
};

// Calls the command line inside the test process with two strings to write to, so status, output
// and errors can be compared without starting a program. Only theProgramExitsWithTheStatus starts
// the executable, to see the real exit code.
TRun Run(const QStringList &args)
{
    TRun r;
    QTextStream out(&r.Out), err(&r.Err);
    r.Status = RunDesignerCommandLine(args, out, err);
    return r;
}

QString Shipped(const QString &name)
{
    return QStringLiteral(PLK_SHIPPED_GAMES "/") + name;
}

// Stops the whole test program when the file cannot be written: a QVERIFY in a helper would only
// leave the helper, and the test would go on with a missing or short file.
void Write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

QByteArray Read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Qt Test runs check and usage once for every row of their _data slots. The slots share no state:
// those that need files make a temporary folder of their own, which goes when the slot returns.
class TstDesignerCli : public QObject {
    Q_OBJECT

private slots:
    void check_data();
    void check();
    void checkSeveralFiles();
    void unpackAndPack();
    void packRefusesErrorsAndKeepsTheOldFile();
    void usage_data();
    void usage();
    void theProgramExitsWithTheStatus();
};

void TstDesignerCli::check_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("lines"); // each after "FILE: "; empty: no output at all

    QTest::newRow("shipped game") << Read(Shipped(QStringLiteral("ZovozUvid.plk"))) << 0 << QStringList();
    TPlkWriter tiles;
    tiles.StringRecord(1, "Probe").IntRecord(3, 1).IntRecord(4, 5).IntRecord(5, 5).TileSize(30, 30)
        .Tag(9).ImageList({ReadData("tile24.bmp")});
    QTest::newRow("tiles of another size")
        << tiles.Bytes() << 0 << QStringList{QStringLiteral("warning: The tile pictures are 25 x 25 pixels but the tiles 30 x 30")};
    // This file is well formed and only its value is wrong, so the message carries no byte
    // position, unlike those of the damaged files below.
    TPlkWriter rows;
    rows.StringRecord(1, "Probe").IntRecord(4, -2);
    QTest::newRow("negative rows") << rows.Bytes() << 1
                                   << QStringList{QStringLiteral("error: Rows cannot be negative (-2)")};
    TPlkWriter cut;
    cut.IntRecord(3, 2).Tag(9).Int(2).Picture(ReadData("tile24.bmp")).Picture(ReadData("tile24.bmp").left(200));
    // The 45 is where the pictures begin: 29 bytes of header, 8 for record 3 with its number, 4
    // for the tag 9 and 4 for the count. Adding the size of the first, whole picture gives the
    // start of the second, which has only 200 bytes.
    QTest::newRow("picture cut short")
        << cut.Bytes() << 1
        << QStringList{QStringLiteral("error: at byte %1: tile pictures (record 9): picture 2 of 2 is damaged or cut short")
                           .arg(45 + ReadData("tile24.bmp").size())};
    QTest::newRow("no game type file") << QByteArray("\x89PNG\r\n") << 1 << QStringList{QStringLiteral("error: at byte 0: this is no game type file")};
    QTest::newRow("empty file") << QByteArray() << 1 << QStringList{QStringLiteral("error: at byte 0: the file is empty")};
    TPlkWriter sound;
    // The sound claims 1000 bytes and four follow. Its record is the first after the header, hence
    // byte 29.
    sound.Tag(14).Int(1000).Raw("RIFF");
    QTest::newRow("sound past the end") << sound.Bytes() << 1 << QStringList{QStringLiteral("error: at byte 29: sound 0 (record 14)")};
}

void TstDesignerCli::check()
{
    QFETCH(QByteArray, file);
    QFETCH(int, status);
    QFETCH(QStringList, lines);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Probe.plk"));
    Write(path, file);
    const TRun r = Run({QStringLiteral("--check"), path});
    QCOMPARE(r.Status, status);
    QVERIFY(r.Out.isEmpty());
    const QStringList got = r.Err.split(u'\n', Qt::SkipEmptyParts);
    if (lines.isEmpty())
        QVERIFY2(got.isEmpty(), qPrintable(r.Err));
    // Each expected text needs one message that begins with it after the path, so the end of a
    // message may change and further messages may appear in any order.
    for (const QString &line : lines) {
        bool found = false;
        for (const QString &g : got)
            found |= g.startsWith(path + QStringLiteral(": ") + line);
        QVERIFY2(found, qPrintable(r.Err));
    }
}

void TstDesignerCli::checkSeveralFiles()
{
    // Every file is checked, a missing one and a folder form among them; one error is enough
    // for the exit status.
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing.plk"));
    const QString folder = dir.filePath(QStringLiteral("folder"));
    QVERIFY(QDir().mkpath(folder));
    Write(folder + QStringLiteral("/game.txt"), "rows = twelve\n");
    const TRun r = Run({QStringLiteral("--check"), Shipped(QStringLiteral("Weitfeld.plk")), missing, folder,
                        Shipped(QStringLiteral("Klarform.plk"))});
    QCOMPARE(r.Status, 1);
    const QStringList got = r.Err.split(u'\n', Qt::SkipEmptyParts);
    // Exactly two lines: the two shipped games say nothing, and the messages come in the order of
    // the arguments. QCOMPARE leaves the slot when the size differs, so the indexing below stays
    // in range.
    QCOMPARE(got.size(), 2);
    QVERIFY2(got[0].startsWith(missing + QStringLiteral(": error: ")), qPrintable(got[0]));
    QVERIFY2(got[1].contains(folder + QStringLiteral("/game.txt:1: rows:")), qPrintable(got[1]));
}

void TstDesignerCli::unpackAndPack()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Zovoz"));
    QCOMPARE(Run({QStringLiteral("--unpack"), Shipped(QStringLiteral("ZovozUvid.plk")), folder}).Status, 0);
    QVERIFY(QFile::exists(folder + QStringLiteral("/game.txt")));
    const QString packed = dir.filePath(QStringLiteral("Zovoz.plk"));
    const TRun r = Run({QStringLiteral("--pack"), folder, QStringLiteral("-o"), packed});
    QVERIFY2(r.Status == 0, qPrintable(r.Err));
    // The build packed the shipped file from a folder the same way: the same bytes again.
    QCOMPARE(Read(packed), Read(Shipped(QStringLiteral("ZovozUvid.plk"))));
    // A check of the folder form itself finds nothing either.
    QCOMPARE(Run({QStringLiteral("--check"), folder}).Err, QString());

    const TRun bad = Run({QStringLiteral("--unpack"), dir.filePath(QStringLiteral("none.plk")), folder});
    QCOMPARE(bad.Status, 1);
    QVERIFY(bad.Err.contains(QStringLiteral("none.plk")));
}

void TstDesignerCli::packRefusesErrorsAndKeepsTheOldFile()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("Game.plk"));
    // The text is no game type, so any write to the target, even a partial one, shows in the
    // comparisons below.
    Write(target, "the old file");
    const QString folder = dir.filePath(QStringLiteral("game"));
    QVERIFY(QDir().mkpath(folder));

    // An error of the checks: the game would not read it, so no file.
    Write(folder + QStringLiteral("/game.txt"), "name = Game\nrows = -1\ncolumns = 4\n");
    TRun r = Run({QStringLiteral("--pack"), folder, QStringLiteral("-o"), target});
    QCOMPARE(r.Status, 1);
    QVERIFY2(r.Err.startsWith(folder + QStringLiteral(": error: Rows cannot be negative")), qPrintable(r.Err));
    QCOMPARE(Read(target), QByteArray("the old file"));

    // A manifest fault.
    Write(folder + QStringLiteral("/game.txt"), "name = Game\ntile = gone.png\n");
    r = Run({QStringLiteral("--pack"), folder, QStringLiteral("-o"), target});
    QCOMPARE(r.Status, 1);
    QVERIFY2(r.Err.startsWith(folder + QStringLiteral("/game.txt:2: gone.png:")), qPrintable(r.Err));
    QCOMPARE(Read(target), QByteArray("the old file"));

    // Warnings are told, and the file is written.
    Write(folder + QStringLiteral("/game.txt"), "name = Game\nrows = 2\ncolumns = 2\ncolours = 2\n");
    r = Run({QStringLiteral("--pack"), folder, QStringLiteral("-o"), target});
    QCOMPARE(r.Status, 0);
    QVERIFY2(r.Err.contains(QStringLiteral(": warning: ")), qPrintable(r.Err));
    TGameTypeFile doc;
    // Loading the target shows that the old text gave way to a readable game type.
    QVERIFY(LoadGameTypeFile(target, doc));
    QCOMPARE(doc.GameName, QStringLiteral("Game"));

    // A target that cannot be written.
    r = Run({QStringLiteral("--pack"), folder, QStringLiteral("-o"), dir.filePath(QStringLiteral("no/such/folder/x.plk"))});
    QCOMPARE(r.Status, 1);
    QVERIFY(r.Err.contains(QStringLiteral("x.plk")));
}

// The statuses: -1 leaves the start to the window, 0 is success, and 2 is a wrong command line, as
// against 1 for errors with the files.
void TstDesignerCli::usage_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::newRow("no arguments: the window") << QStringList() << -1;
    QTest::newRow("a file: the window") << QStringList{QStringLiteral("x.plk")} << -1;
    QTest::newRow("check without files") << QStringList{QStringLiteral("--check")} << 2;
    QTest::newRow("unpack with one") << QStringList{QStringLiteral("--unpack"), QStringLiteral("x.plk")} << 2;
    // Two paths are given, but the second counts as the target only after -o.
    QTest::newRow("pack without -o") << QStringList{QStringLiteral("--pack"), QStringLiteral("d"), QStringLiteral("x.plk")} << 2;
    QTest::newRow("help") << QStringList{QStringLiteral("--help")} << 0;
}

void TstDesignerCli::usage()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    const TRun r = Run(args);
    QCOMPARE(r.Status, status);
    if (status == 2)
        QVERIFY(r.Err.contains(QStringLiteral("Usage:")));
}

void TstDesignerCli::theProgramExitsWithTheStatus()
{
    QTemporaryDir dir;
    const QString bad = dir.filePath(QStringLiteral("bad.plk"));
    Write(bad, "no game type");
    QProcess p;
    p.start(QStringLiteral(PLK_DESIGNER), {QStringLiteral("--check"), Shipped(QStringLiteral("Flinkfix.plk")), bad});
    QVERIFY(p.waitForFinished(60000));
    // exitCode means something only after a normal exit, so a crash has to be ruled out first.
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 1);
    // The whole message is compared here, where check compares beginnings. Being the only output,
    // it also shows that the sound file before it passed without a word.
    QCOMPARE(p.readAllStandardError().trimmed(),
             (bad + QStringLiteral(": error: at byte 0: this is no game type file (it does not begin with "
                                   "\"PlinkoraNG-Datei.Version1\"); the game would use its built-in game instead")).toUtf8());
    QVERIFY(p.readAllStandardOutput().isEmpty());
}

// Only a QCoreApplication is made, so the command line has to work without a display.
QTEST_GUILESS_MAIN(TstDesignerCli)
#include "tst_designercli.moc"
