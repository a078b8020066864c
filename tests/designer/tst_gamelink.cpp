// "Try it in the game": the game type lands in the game's save folder and a running game is told
// OPENGAME over the session bus, or the game is started. The game here is a stand-in: a small
// script the settings name as the game, and an object on a bus connection of its own that takes
// the game's bus name; and last the built game itself, started by the link and then sent the next
// game type. The test runs on a session bus of its own (dbus-run-session).

#include "designer/GameLink.h"
#include "system/RemoteControlName.h"
#include "system/SettingNames.h"
#include "system/SysInfo.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace plk;

namespace {

// Upper bound for anything to arrive; reached only when something is broken.
constexpr int kWait = 20000;

// Takes the game's place on the bus and notes the macros it is sent.
class TStandInGame : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "net.tarnwick.Dde")
public:
    QStringList Macros;
public Q_SLOTS:
    Q_SCRIPTABLE void Execute(const QString &macro) { Macros << macro; }
};

QByteArray ReadAll(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

bool WriteAll(const QString &file, const QByteArray &bytes)
{
    QFile f(file);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

class TestGameLink : public QObject {
    Q_OBJECT

    QTemporaryDir FHome;
    QString FGameFolder;
    QString FSaveFolder;
    QString FGame;
    // Not a game type the reader would take; the link only carries bytes.
    const QByteArray FBytes = QByteArray("\x19\0\0\0PlinkoraNG-Datei.Version1 and the rest", 40);

    TSysComp &Settings()
    {
        static TSysComp *settings = [] {
            auto *s = new TSysComp;
            s->SetProgRoot(kPlinkoraProgRoot);
            return s;
        }();
        return *settings;
    }

    QString StartedMarker() const { return FGameFolder + QStringLiteral("/started"); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(FHome.isValid());
        qputenv("HOME", FHome.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (FHome.path() + QStringLiteral("/config")).toUtf8());
        qputenv("XDG_DATA_HOME", (FHome.path() + QStringLiteral("/data")).toUtf8());
        // No game on the PATH: only what the settings name is found.
        QVERIFY(QDir(FHome.path()).mkdir(QStringLiteral("bin")));
        qputenv("PATH", (FHome.path() + QStringLiteral("/bin")).toUtf8());
        QVERIFY2(QDBusConnection::sessionBus().isConnected(), "no session bus: run the test through dbus-run-session");

        FGameFolder = FHome.path() + QStringLiteral("/game");
        FSaveFolder = FHome.path() + QStringLiteral("/save");
        QVERIFY(QDir().mkpath(FGameFolder) && QDir().mkpath(FSaveFolder));
        // The stand-in game notes where it was started and how many arguments it got.
        FGame = FGameFolder + QStringLiteral("/plinkora");
        // Shell built-ins only: the PATH leads nowhere.
        QVERIFY(WriteAll(FGame, "#!/bin/sh\nprintf '%s\\n%s\\n' \"$PWD\" \"$#\" > '" + StartedMarker().toUtf8() + "'\n"));
        QVERIFY(QFile::setPermissions(FGame, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    void init()
    {
        QFile::remove(TSysComp::UserHiveFileName());
        Settings().SaveRegStr(kDesignerSection, kDesignerFindsMe, FGame);
        Settings().SaveRegStr(QString(), QStringLiteral("Savepath"), FSaveFolder);
        QFile::remove(StartedMarker());
        for (const QString &name : QDir(FSaveFolder).entryList(QDir::Files | QDir::System | QDir::Hidden))
            QFile::remove(QDir(FSaveFolder).filePath(name));
    }

    void findsTheGameAndItsSaveFolder()
    {
        TGameLocation where;
        QString error;
        QVERIFY2(FindGame(Settings(), where, &error), qPrintable(error));
        QCOMPARE(where.Program, FGame);
        QCOMPARE(where.SaveFolder, FSaveFolder + QLatin1Char('/'));
        QCOMPARE(GameTypeFileIn(where, QStringLiteral("Mine")), FSaveFolder + QStringLiteral("/Mine.plk"));

        // Without a save folder of its own the game keeps its files in its folder (it may write there).
        Settings().RemoveValue(QString(), QStringLiteral("Savepath"));
        QVERIFY2(FindGame(Settings(), where, &error), qPrintable(error));
        QCOMPARE(where.SaveFolder, FGameFolder + QLatin1Char('/'));
    }

    void opensInTheRunningGame()
    {
        QDBusConnection gameBus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("game"));
        TStandInGame game;
        const QString service = RemoteControlServiceName(FGame);
        QVERIFY(gameBus.registerObject(kRemoteTopicPath, &game, QDBusConnection::ExportScriptableSlots));
        QVERIFY(gameBus.registerService(service));
        // A link in the save folder that leads out of it is replaced, not written through.
        const QString outside = FHome.path() + QStringLiteral("/outside.plk");
        QVERIFY(WriteAll(outside, "keep me"));
        QVERIFY(QFile::link(outside, FSaveFolder + QStringLiteral("/Mine.plk")));

        QString error;
        TTryOutcome outcome = TTryOutcome::Failed;
        QVERIFY2(TryInGame(FBytes, QStringLiteral("Mine"), &error, &outcome), qPrintable(error));
        QCOMPARE(outcome, TTryOutcome::OpenedInRunningGame);
        QTRY_COMPARE_WITH_TIMEOUT(game.Macros, QStringList{QStringLiteral("OPENGAMEMine")}, kWait);
        QCOMPARE(ReadAll(FSaveFolder + QStringLiteral("/Mine.plk")), FBytes);
        QVERIFY(!QFileInfo(FSaveFolder + QStringLiteral("/Mine.plk")).isSymLink());
        QCOMPARE(ReadAll(outside), QByteArray("keep me"));
        QVERIFY(!QFileInfo::exists(StartedMarker()));

        // Trying again replaces the file with the newer game type.
        const QByteArray newer = FBytes + "more";
        QVERIFY2(TryInGame(newer, QStringLiteral("Mine"), &error, &outcome), qPrintable(error));
        QTRY_COMPARE_WITH_TIMEOUT(game.Macros.size(), 2, kWait);
        QCOMPARE(ReadAll(FSaveFolder + QStringLiteral("/Mine.plk")), newer);

        gameBus.unregisterService(service);
        gameBus.unregisterObject(kRemoteTopicPath);
        QDBusConnection::disconnectFromBus(QStringLiteral("game"));
    }

    void startsTheGameWhenNoneRuns()
    {
        QVERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(RemoteControlServiceName(FGame)).value());
        QString error;
        TTryOutcome outcome = TTryOutcome::Failed;
        QVERIFY2(TryInGame(FBytes, QStringLiteral("Mine Two"), &error, &outcome), qPrintable(error));
        QCOMPARE(outcome, TTryOutcome::StartedGame);
        QCOMPARE(ReadAll(FSaveFolder + QStringLiteral("/Mine Two.plk")), FBytes);
        // The game opens the game it was left with.
        QCOMPARE(Settings().ReadRegStr(kGamesSection, kLastGame, QString()), QStringLiteral("Mine Two"));
        // Started in its own folder, with no arguments.
        QTRY_COMPARE_WITH_TIMEOUT(ReadAll(StartedMarker()), (FGameFolder + QStringLiteral("\n0\n")).toUtf8(), kWait);
    }

    void refusesNamesTheGameCannotOpen_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addRow("empty") << QString();
        QTest::addRow("blank") << QStringLiteral("  ");
        QTest::addRow("up and out") << QStringLiteral("../up");
        QTest::addRow("into a folder") << QStringLiteral("sub/Mine");
        QTest::addRow("backslash") << QStringLiteral("..\\up");
        QTest::addRow("absolute") << QStringLiteral("/tmp/Mine");
        QTest::addRow("line break") << QStringLiteral("Mine\nSHOWABOUT");
        QTest::addRow("built-in") << QStringLiteral("default");
        QTest::addRow("full stop") << QStringLiteral("my.game");
        QTest::addRow("too long") << QString(300, u'x');
    }

    void refusesNamesTheGameCannotOpen()
    {
        QFETCH(QString, name);
        QString error;
        TTryOutcome outcome = TTryOutcome::StartedGame;
        QVERIFY(!TryInGame(FBytes, name, &error, &outcome));
        QCOMPARE(outcome, TTryOutcome::Failed);
        QVERIFY(!error.isEmpty());
        QVERIFY(!GameNameProblem(name).isEmpty());
        QCOMPARE(QDir(FSaveFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
        QVERIFY(!QFileInfo::exists(FHome.path() + QStringLiteral("/up.plk")));
        QVERIFY(!QFileInfo::exists(StartedMarker()));
    }

    void badSettingsGiveAClearMessage_data()
    {
        QTest::addColumn<QString>("game");
        QTest::addColumn<QString>("save");
        QTest::addColumn<QString>("says");
        const QString dir = QDir::tempPath();
        QTest::addRow("game: relative") << QStringLiteral("game/plinkora") << QString() << QStringLiteral("cannot be found");
        QTest::addRow("game: a folder") << dir << QString() << QStringLiteral("cannot be found");
        QTest::addRow("game: missing") << QStringLiteral("/nonexistent/plinkora") << QString()
                                       << QStringLiteral("cannot be found");
        QTest::addRow("game: huge") << QString(100000, u'/') << QString() << QStringLiteral("cannot be found");
        QTest::addRow("game: not executable") << QStringLiteral("<hive>") << QString() << QStringLiteral("cannot be found");
        QTest::addRow("save: missing") << QString() << QStringLiteral("/nonexistent/save") << QStringLiteral("save folder");
        QTest::addRow("save: a file") << QString() << QStringLiteral("<hive>") << QStringLiteral("save folder");
    }

    void badSettingsGiveAClearMessage()
    {
        QFETCH(QString, game);
        QFETCH(QString, save);
        QFETCH(QString, says);
        const QString hive = TSysComp::UserHiveFileName();
        if (!game.isEmpty())
            Settings().SaveRegStr(kDesignerSection, kDesignerFindsMe, game == QLatin1String("<hive>") ? hive : game);
        if (!save.isEmpty())
            Settings().SaveRegStr(QString(), QStringLiteral("Savepath"), save == QLatin1String("<hive>") ? hive : save);
        QString error;
        TTryOutcome outcome = TTryOutcome::StartedGame;
        QVERIFY(!TryInGame(FBytes, QStringLiteral("Mine"), &error, &outcome));
        QCOMPARE(outcome, TTryOutcome::Failed);
        QVERIFY2(error.contains(says), qPrintable(error));
        QVERIFY(!QFileInfo::exists(StartedMarker()));
    }

    // The real game: started by the link when none runs, then told to open the next game type.
    void playsInTheBuiltGame()
    {
        QByteArray shipped = ReadAll(QStringLiteral(PLK_SHIPPED_GAMES "/ZovozUvid.plk"));
        QVERIFY(shipped.startsWith(QByteArray("\x19\0\0\0PlinkoraNG-Datei.Version1", 29)));
        Settings().SaveRegStr(kDesignerSection, kDesignerFindsMe, QStringLiteral(PLK_PROGRAM));
        // A quiet second start: no first-start steps, no sounds.
        Settings().SaveRegInt(QString(), QStringLiteral("Version"), 1);
        Settings().SaveRegBool(QString(), QStringLiteral("Klänge abspielen"), false);
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QDBusConnection bus = QDBusConnection::sessionBus();
        const QString service = RemoteControlServiceName(QStringLiteral(PLK_PROGRAM));
        QVERIFY(!bus.interface()->isServiceRegistered(service).value());

        QString error;
        TTryOutcome outcome = TTryOutcome::Failed;
        QVERIFY2(TryInGame(shipped, QStringLiteral("Tried"), &error, &outcome), qPrintable(error));
        QCOMPARE(outcome, TTryOutcome::StartedGame);
        QTRY_VERIFY_WITH_TIMEOUT(bus.interface()->isServiceRegistered(service).value(), kWait);
        const uint pid = bus.interface()->servicePid(service).value();
        QVERIFY(pid > 0);
        // However the test ends, the game ends with it.
        struct TEndGame {
            uint Pid;
            ~TEndGame() { ::kill(pid_t(Pid), SIGTERM); }
        } endGame{pid};
        const auto ask = [&](const QString &command) {
            QDBusMessage call = QDBusMessage::createMethodCall(service, kRemoteTopicPath, kRemoteInterface,
                                                               QStringLiteral("Execute"));
            call << command;
            bus.call(call, QDBus::Block, kWait);
            QDBusMessage request = QDBusMessage::createMethodCall(service, kRemoteTopicPath, kRemoteInterface,
                                                                  QStringLiteral("Request"));
            request << QStringLiteral("ddeServerItem");
            const QDBusMessage reply = bus.call(request, QDBus::Block, kWait);
            return reply.arguments().value(0).toString();
        };
        // The file's own name for the game, its columns, rows and colours.
        QCOMPARE(ask(QStringLiteral("GAMECONFIG")), QStringLiteral("ZovozUvid;10;14;5\r\n"));

        // The next try goes to the running game: a game type of the same file under another name,
        // with a board of 4 columns (the 32-bit number after the record number 5).
        QByteArray smaller = shipped;
        const QByteArray columns("\x05\0\0\0\x0a\0\0\0", 8);
        const qsizetype at = smaller.indexOf(columns);
        QVERIFY(at > 0);
        smaller[at + 4] = 4;
        QVERIFY2(TryInGame(smaller, QStringLiteral("Tried again"), &error, &outcome), qPrintable(error));
        QCOMPARE(outcome, TTryOutcome::OpenedInRunningGame);
        QTRY_COMPARE_WITH_TIMEOUT(ask(QStringLiteral("GAMECONFIG")), QStringLiteral("ZovozUvid;4;14;5\r\n"), kWait);
        QCOMPARE(ReadAll(FSaveFolder + QStringLiteral("/Tried again.plk")), smaller);

        // The game writes its settings on the way out: it is gone before the home folder goes.
        QCOMPARE(::kill(pid_t(pid), SIGTERM), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!bus.interface()->isServiceRegistered(service).value(), kWait);
        // Gone, or ended and waiting only for its parent (the desktop's init) to collect it.
        const auto ended = [pid] {
            const QByteArray stat = ReadAll(QStringLiteral("/proc/%1/stat").arg(pid));
            return stat == "<unreadable>" || stat.mid(stat.lastIndexOf(')') + 2, 1) == "Z";
        };
        QTRY_VERIFY_WITH_TIMEOUT(ended(), kWait);
    }
};

QTEST_GUILESS_MAIN(TestGameLink)
#include "tst_gamelink.moc"
