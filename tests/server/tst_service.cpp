// The service as hosts run it: the built program on a free loopback port, over a real socket,
// against SQLite or (PLK_TEST_DATABASE, set by with-postgres.sh) a real PostgreSQL server.

#include "scores/WebScore.h"
#include "server/ScoreQuery.h"
#include "server/ScoreStore.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <QUuid>

#include <csignal>

using namespace plk;

namespace {

// A Status of 0 means that no usable answer came: no connection, or no number after the first
// blank of the reply.
struct TReply {
    int Status = 0;
    QByteArray Head, Body;
};

// Everything the service sends until it closes the connection; the time is a bound on the wait,
// not a figure the tests look at.
QByteArray ReadUntilClosed(QTcpSocket &s, int timeoutMs)
{
    QByteArray all;
    QElapsedTimer t;
    t.start();
    // Ends when the service closes or the time is up; in the second case the bytes so far are
    // returned without a sign of it. Callers therefore ask for "Connection: close", or each
    // exchange would last the whole timeout.
    while (s.state() == QAbstractSocket::ConnectedState && t.elapsed() < timeoutMs) {
        // A wait in slices of 100 ms lets the loop look at the state and the clock again. The
        // result is ignored because a slice without data is normal. The call also drives the
        // socket, as no event loop runs here.
        s.waitForReadyRead(100);
        all += s.readAll();
    }
    // Bytes that came together with the close may still be in the buffer after the loop has ended.
    return all + s.readAll();
}

// A plain HTTP/1.1 exchange over its own connection: the bytes go out exactly as given.
TReply Raw(quint16 port, const QByteArray &request, int timeoutMs = 10000)
{
    QTcpSocket s;
    s.connectToHost(QStringLiteral("127.0.0.1"), port);
    // Returns Status 0, which no test expects, so a service that cannot be reached fails the
    // caller's comparison.
    if (!s.waitForConnected(timeoutMs))
        return {};
    s.write(request);
    const QByteArray all = ReadUntilClosed(s, timeoutMs);
    TReply r;
    const qsizetype split = all.indexOf("\r\n\r\n");
    r.Head = all.left(split);
    // Without the blank line that ends a header there is no body; with it, the body begins after
    // its four bytes.
    r.Body = split < 0 ? QByteArray() : all.mid(split + 4);
    // "HTTP/1.1 200 OK" split at blanks has the status as its second part. Text that is no number
    // gives 0.
    const QList<QByteArray> first = r.Head.split(' ');
    r.Status = first.size() > 1 ? first[1].toInt() : 0;
    return r;
}

// Extra header fields go in between the fixed ones, so each must bring its own "\r\n".
TReply Get(quint16 port, const QByteArray &target, const QByteArray &headers = QByteArray())
{
    return Raw(port, "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers + "Connection: close\r\n\r\n");
}

// The path comes from the environment; initTestCase() stops the run early when it names no
// executable.
QString ScoresBinary()
{
    return QString::fromLocal8Bit(qgetenv("PLK_SCORES_BINARY"));
}

// One running service.
class TService {
public:
    explicit TService(QString database) : mDatabase(std::move(database)) {}
    // A service still running is killed, and the wait makes sure that it has gone before the
    // QProcess is destroyed and before anyone else opens its database.
    ~TService()
    {
        if (mProcess.state() != QProcess::NotRunning) {
            mProcess.kill();
            mProcess.waitForFinished();
        }
    }
    // Starts the program on port 0, so the system picks a free port and several services can run
    // side by side. The port is learnt from the line the service logs on standard error; true is
    // returned only after that line was seen, when requests can be sent.
    bool Start(const QStringList &extra = {})
    {
        // A port line left from an earlier start would otherwise match at once and give an old
        // port.
        mLog.clear();
        mProcess.setProgram(ScoresBinary());
        mProcess.setArguments(QStringList{QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"),
                                          QStringLiteral("--database"), mDatabase}
                              + extra);
        mProcess.start();
        // This only shows that the program was launched; it may still fail on its arguments or its
        // database, which the loop below finds out.
        if (!mProcess.waitForStarted())
            return false;
        static const QRegularExpression listening(QStringLiteral("listening on 127.0.0.1 port (\\d+)"));
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 20000) {
            mProcess.waitForReadyRead(100);
            // The text is collected, so a line that arrives in two pieces still matches once both
            // are there.
            mLog += mProcess.readAllStandardError();
            const auto m = listening.match(QString::fromLocal8Bit(mLog));
            if (m.hasMatch()) {
                Port = quint16(m.captured(1).toUInt());
                return true;
            }
            // A program that has ended will log no port, so there is no point in waiting out the
            // 20 seconds. Its last words are in the warning below.
            if (mProcess.state() == QProcess::NotRunning)
                break;
        }
        qWarning("service did not start: %s", mLog.constData());
        return false;
    }
    // Reading empties the process's own buffer, so new text is added to what Start() has already
    // taken out. The result is everything logged since the start.
    QByteArray Log()
    {
        mLog += mProcess.readAllStandardError();
        return mLog;
    }
    QProcess &Process() { return mProcess; }
    // Stays 0 until Start() has succeeded.
    quint16 Port = 0;

private:
    QString mDatabase;
    QProcess mProcess;
    QByteArray mLog;
};

// The administration command on the same database.
QByteArray Admin(const QString &database, const QStringList &args, int *exitCode = nullptr)
{
    // A separate process opens the same database while a service may be running on it, as an
    // administrator would do it.
    QProcess p;
    p.start(ScoresBinary(), QStringList{QStringLiteral("admin"), QStringLiteral("--database"), database} + args);
    p.waitForFinished(30000);
    if (exitCode)
        *exitCode = p.exitCode();
    // Standard error is shown in the test's log even on success, so warnings are not lost.
    const QByteArray errors = p.readAllStandardError();
    if (!errors.isEmpty())
        qInfo("admin %s: %s", qPrintable(args.join(QLatin1Char(' '))), errors.constData());
    // On failure the error text is added to the output, which lets a test look for the message; on
    // success it is left out, so that lists and exports can be parsed line by line.
    return p.readAllStandardOutput() + (p.exitCode() != 0 ? errors : QByteArray());
}

// A complete result of which the tests vary the game, player, points and date. Other tests rely on
// the fixed values: 125 seconds appear as 2:05, 46373.5 as 2026-12-17 12:00, the board as 985, and
// the mail address is searched for where it must not appear.
TPublication Publication(const QString &game, const QString &player, int points, double date = 46373.5)
{
    TPublication p;
    p.Entry.Player = player;
    p.Entry.Mail = QStringLiteral("hidden@example.org");
    p.Entry.Points = points;
    p.Entry.StonesLeft = 4;
    p.Entry.Time = 125;
    p.Entry.BestMove = 30;
    p.Entry.Date = date;
    p.GameName = game;
    p.Columns = 9;
    p.Rows = 8;
    p.Colors = 5;
    return p;
}

// The Writescore target exactly as the game's HTTP client sends it.
QByteArray WriteTarget(const TPublication &p)
{
    // The host serves only to build a valid address and is removed again; what remains is
    // "/games/zovoz/Writescore.php?Score=...", ready for a request line.
    const QUrl url = AddressUrl(WriteScoreAddress(QStringLiteral("http://127.0.0.1/games/zovoz/"), ScoreRecord(p)));
    return url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority);
}

// Gives each run a table of its own. The database named by PLK_TEST_DATABASE may still hold
// results of earlier runs, and answers such as "Rank 1 of 1" are right only for an empty table.
// Eight hexadecimal digits of a fresh UUID make the name differ.
QString UniqueGame(const char *what)
{
    return QStringLiteral("%1-%2").arg(QString::fromUtf8(what), QUuid::createUuid().toString(QUuid::Id128).left(8));
}

} // namespace

// One service, started in initTestCase(), answers most tests. Tests that need other options, or
// that stop the service, start one of their own. Most of these use the same database, so what a
// test leaves behind, such as a blocked address, would reach the tests after it.
class TestService : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void publishesAsTheGameDoes();
    void ranksAndPages();
    void ranksWithinOneCommit_data();
    void ranksWithinOneCommit();
    void refusesHostileRequests_data();
    void refusesHostileRequests();
    void cutsOffSlowClients();
    void limitsRatePerAddress();
    void administers();
    void keepsAcknowledgedResultsWhenKilled();
    void stopsOnSigterm();
    void refusesNewerSchema();
    void upgradesOlderSchema_data();
    void upgradesOlderSchema();
    void cleanupTestCase();

private:
    // Holds the SQLite file when no other database is named. Members are destroyed in reverse
    // order, so the service goes before its directory does.
    QTemporaryDir mDir;
    QString mDatabase;
    std::unique_ptr<TService> mService;
};

void TestService::initTestCase()
{
    QVERIFY2(QFileInfo(ScoresBinary()).isExecutable(), "PLK_SCORES_BINARY names no program");
    mDatabase = QString::fromLocal8Bit(qgetenv("PLK_TEST_DATABASE"));
    // Without a database in the environment the tests use a new SQLite file, so they run with
    // nothing set up.
    if (mDatabase.isEmpty())
        mDatabase = QStringLiteral("sqlite:") + mDir.filePath(QStringLiteral("scores.db"));
    qInfo("database: %s", qPrintable(mDatabase));
    mService = std::make_unique<TService>(mDatabase);
    // The tests send many requests from one address in a short time; with a limit some would be
    // answered 429 and not with a rank.
    QVERIFY(mService->Start({QStringLiteral("--rate-limit"), QStringLiteral("0")}));
}

void TestService::cleanupTestCase()
{
    // Stops the service while the directory with its database still exists.
    mService.reset();
}

void TestService::publishesAsTheGameDoes()
{
    // The name needs care at every stage: 'ö' is a single byte in the request, and '&' separates
    // pairs in a query and must be escaped in HTML.
    const QString game = UniqueGame("Höhe & Tiefe");
    const QString base = QStringLiteral("http://127.0.0.1:%1/games/zovoz/").arg(mService->Port);
    // The comma is dropped by the record and the brackets must come back escaped in the page, so
    // this player is found again as "Lee <Anna>".
    TPublication p = Publication(game, QStringLiteral("Lee, <Anna>"), 480);
    p.Bonus = 200;
    // The game's own request: its address, its client, its From header.
    QNetworkAccessManager manager;
    // Sends the publication and returns the HTTP status with the text the game would show. It is
    // called twice with the same result, to see that repeating a request stores nothing new.
    auto publish = [&] {
        QNetworkRequest request(AddressUrl(WriteScoreAddress(base, ScoreRecord(p))));
        request.setRawHeader("From", LocalProgramId);
        QNetworkReply *reply = manager.get(request);
        // finished() is emitted from the event loop, which first runs in wait(), so a spy made
        // after get() does not miss it.
        QSignalSpy done(reply, &QNetworkReply::finished);
        // If nothing comes within 10 seconds the status attribute is missing and reads as 0, and
        // the comparison with 200 fails.
        done.wait(10000);
        // The reply is deleted later by the event loop, so the line below can still read it.
        reply->deleteLater();
        return std::make_pair(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                              StatusText(reply->readAll()));
    };
    const auto [status, text] = publish();
    QCOMPARE(status, 200);
    QCOMPARE(text, QStringLiteral("Rank 1 of 1"));
    // Sent again: still one row, the same answer.
    QCOMPARE(publish().second, QStringLiteral("Rank 1 of 1"));

    // The result page the game hands to the browser.
    const QUrl page = AddressUrl(ShowScoreAddress(base, game, text));
    // The text of the first answer becomes the Status of the page's address, as in the game: the
    // two requests are linked by it.
    QVERIFY(page.isValid());
    const TReply html = Get(mService->Port, page.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority));
    QCOMPARE(html.Status, 200);
    QVERIFY(html.Head.contains("text/html; charset=utf-8"));
    const QString body = QString::fromUtf8(html.Body);
    QVERIFY(body.contains(QStringLiteral("<p class=\"status\">Rank 1 of 1</p>")));
    // The cells in order: player, points, tiles left, time (125 s as 2:05), best move, bonus and
    // date.
    QVERIFY2(body.contains(QStringLiteral("<td class=\"p\">Lee &lt;Anna&gt;</td><td>480</td><td>4</td><td>2:05</td>"
                                          "<td>30</td><td>200</td><td>2026-12-17 12:00</td>")),
             qPrintable(body));
    QVERIFY(body.contains(QStringLiteral("Höhe &amp; Tiefe")));
    QVERIFY(!body.contains(QStringLiteral("hidden@")));
    QVERIFY(!body.contains(QStringLiteral("<script")));

    // A validator passes the page as HTML without a warning.
    QTemporaryFile file;
    QVERIFY(file.open());
    file.write(html.Body);
    // Closing writes out what is still buffered, so the other program reads the whole page. The
    // file itself remains until the QTemporaryFile is destroyed.
    file.close();
    QProcess tidy;
    tidy.start(QStringLiteral("tidy"), QStringList{QStringLiteral("-errors"), QStringLiteral("-q"),
                                                   QStringLiteral("-utf8"), file.fileName()});
    QVERIFY2(tidy.waitForStarted(), "tidy, the HTML validator, is not installed (Debian package tidy)");
    tidy.waitForFinished();
    // tidy exits with 0 only when it has nothing to report; warnings alone already give 1.
    QVERIFY2(tidy.exitCode() == 0, tidy.readAllStandardError().constData());

    // The JSON form of the same table.
    const TReply json = Get(mService->Port, "/games/zovoz/scores.json?GameID=" + server::PercentEncode(game));
    QCOMPARE(json.Status, 200);
    const QJsonObject root = QJsonDocument::fromJson(json.Body).object();
    QCOMPARE(root[QStringLiteral("game")].toString(), game);
    const QJsonArray boards = root[QStringLiteral("boards")].toArray();
    QCOMPARE(boards.size(), 1);
    QCOMPARE(boards[0][QStringLiteral("board")].toString(), QStringLiteral("985"));
    QCOMPARE(boards[0][QStringLiteral("count")].toInt(), 1);
    // JSON needs no HTML escapes, so the brackets of the name come back as they are.
    QCOMPARE(boards[0][QStringLiteral("results")][0][QStringLiteral("player")].toString(), QStringLiteral("Lee <Anna>"));
    QVERIFY(!json.Body.contains("hidden@"));

    QCOMPARE(Get(mService->Port, "/games/zovoz/health").Body, QByteArray("OK"));
}

void TestService::ranksAndPages()
{
    const QString game = UniqueGame("pages");
    QStringList answers;
    // Followed through: 100 is alone, 1 of 1. 300 goes above it, 1 of 2. 200 falls between them, 2
    // of 3. The second 300 stands below the first but above 200 and 100, 2 of 4. The players are
    // named P0 to P3 after the number of answers so far.
    for (int points : {100, 300, 200, 300})
        answers << QString::fromLatin1(
            Get(mService->Port, WriteTarget(Publication(game, QStringLiteral("P%1").arg(answers.size()), points))).Body);
    // Equal points rank below the earlier result, as in the game's own list.
    QCOMPARE(answers, (QStringList{QStringLiteral("Rank 1 of 1"), QStringLiteral("Rank 1 of 2"),
                                   QStringLiteral("Rank 2 of 3"), QStringLiteral("Rank 2 of 4")}));
    // Another board is a table of its own.
    TPublication other = Publication(game, QStringLiteral("Q"), 50);
    // 12104 differs from 985, so the 50 points are first in a table with one result although the
    // same game already has four.
    other.Columns = 12;
    other.Rows = 10;
    other.Colors = 4;
    QCOMPARE(Get(mService->Port, WriteTarget(other)).Body, QByteArray("Rank 1 of 1"));
    // Points 10 to 39 all stay below the first four, so the top of the table is unchanged and the
    // board now has 34 results.
    for (int i = 0; i < 30; ++i)
        QCOMPARE(Get(mService->Port, WriteTarget(Publication(game, QStringLiteral("R%1").arg(i), 10 + i))).Status, 200);

    const QByteArray id = server::PercentEncode(game);
    QJsonObject page1 = QJsonDocument::fromJson(Get(mService->Port, "/scores.json?GameID=" + id + "&Cfg=985").Body).object();
    QCOMPARE(page1[QStringLiteral("nextPage")].toBool(), true);
    const QJsonArray rows = page1[QStringLiteral("boards")][0][QStringLiteral("results")].toArray();
    // A page holds 25 rows, so 34 results make a full page and one of 9.
    QCOMPARE(rows.size(), 25);
    // P1 and P3 both have 300 points; the one stored first comes first, in agreement with the
    // ranks they were told.
    QCOMPARE(rows[0][QStringLiteral("player")].toString(), QStringLiteral("P1"));
    QCOMPARE(rows[1][QStringLiteral("player")].toString(), QStringLiteral("P3"));
    QJsonObject page2 =
        QJsonDocument::fromJson(Get(mService->Port, "/scores.json?GameID=" + id + "&Cfg=985&Page=2").Body).object();
    QCOMPARE(page2[QStringLiteral("nextPage")].toBool(), false);
    QCOMPARE(page2[QStringLiteral("boards")][0][QStringLiteral("results")].toArray().size(), 34 - 25);
    // Ranks run on over the pages: the first row of the second page is 26 and not 1.
    QCOMPARE(page2[QStringLiteral("boards")][0][QStringLiteral("results")][0][QStringLiteral("rank")].toInt(), 26);

    // Page 2 is the last one, so it links back but not on.
    const QString html = QString::fromUtf8(Get(mService->Port, "/Showscore.php?&GameID=" + id + "&Cfg=985&Page=2").Body);
    QVERIFY(html.contains(QStringLiteral("Previous page")));
    QVERIFY(!html.contains(QStringLiteral("Next page")));
    // Without Cfg the page shows every board of the game, each with its own count, and the newest
    // results.
    const QString all = QString::fromUtf8(Get(mService->Port, "/Showscore.php?&GameID=" + id).Body);
    QVERIFY(all.contains(QStringLiteral("Board 985 (34 results)")));
    QVERIFY(all.contains(QStringLiteral("Board 12104 (1 result)")));
    QVERIFY(all.contains(QStringLiteral("Newest results")));
}

void TestService::ranksWithinOneCommit_data()
{
    QTest::addColumn<QList<int>>("points");
    // Stored in this order, every result is the best so far and is told place 1.
    QTest::newRow("rising") << QList<int>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120};
    // Stored in this order, every result is the last so far: the n-th is told "Rank n of n".
    QTest::newRow("falling") << QList<int>{120, 110, 100, 90, 80, 70, 60, 50, 40, 30, 20, 10};
    // With equal points the order of storing alone decides, so this row shows whether earlier
    // results of the same commit are seen.
    QTest::newRow("equal") << QList<int>{50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50};
    QTest::newRow("mixed with ties") << QList<int>{30, 90, 30, 10, 90, 60, 10, 60, 100, 1, 30, 90};
    // Places are added up by bands of 64 points: the edges of bands, far bands, the largest points.
    QTest::newRow("band edges") << QList<int>{63, 64, 1, 127, 128, 64, 5000, 4999, 2147483647, 2147483584,
                                              2147483583, 700};
}

// The expected place is counted here from the plain points, with no use of bands, so a wrong sum
// over bands shows up. A band is the points divided by 64 and rounded down: 63 is in band 0, 64
// and 127 in band 1, 128 in band 2. 2147483584 begins the last band and 2147483583 ends the one
// before it.
void TestService::ranksWithinOneCommit()
{
    // Results that arrive together are stored in one commit: each is answered with its place among
    // the results stored before it, those earlier in the same commit included, as if it had come
    // alone.
    QFETCH(QList<int>, points);
    const QString game = UniqueGame("batch");
    std::vector<std::unique_ptr<QTcpSocket>> sockets;
    // All connections are made before the first request is written, so that the requests follow
    // each other closely enough to be stored together.
    for (qsizetype i = 0; i < points.size(); ++i) {
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(QStringLiteral("127.0.0.1"), mService->Port);
        QVERIFY(socket->waitForConnected(10000));
        sockets.push_back(std::move(socket));
    }
    for (qsizetype i = 0; i < points.size(); ++i) {
        // The player's name carries the index of the result; it is read back from the list below
        // to match stored rows with their answers.
        const QByteArray target = WriteTarget(Publication(game, QStringLiteral("B%1").arg(i), points[i]));
        sockets[size_t(i)]->write("GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
        // No event loop runs here, so without flush() the bytes might stay in the buffer until the
        // socket is waited on.
        sockets[size_t(i)]->flush();
    }
    QStringList answers;
    // The answers are read in the order of sending, which need not be the order of storing;
    // answers for later sockets wait in their buffers meanwhile.
    for (auto &socket : sockets) {
        const QByteArray all = ReadUntilClosed(*socket, 10000);
        answers << QString::fromLatin1(all.mid(all.indexOf("\r\n\r\n") + 4));
    }

    // The order of storing is the order of the ids.
    QMap<qint64, int> stored; // id -> index of the result
    // mid(1) skips the line with the headings.
    for (const QByteArray &line :
         Admin(mDatabase, {QStringLiteral("list"), QStringLiteral("--game"), game}).trimmed().split('\n').mid(1)) {
        const QList<QByteArray> cells = line.split('\t');
        QVERIFY(cells.size() > 5);
        // The first cell is the id and the fourth the player: "B7" without its letter gives index
        // 7.
        stored.insert(cells[0].toLongLong(), cells[3].mid(1).toInt());
    }
    // Fewer would mean that results were lost or taken for repeats of each other. Equal points are
    // kept apart by the players' names.
    QCOMPARE(stored.size(), points.size());
    int before = 0;
    // QMap runs through its keys in rising order, so this loop follows the order of storing, and
    // before counts the results stored ahead of the current one.
    for (auto it = stored.cbegin(); it != stored.cend(); ++it, ++before) {
        int above = 0;
        for (auto earlier = stored.cbegin(); earlier != it; ++earlier)
            above += points[earlier.value()] >= points[it.value()] ? 1 : 0;
        // An equal earlier result counts as above. In the row of equal points the third one stored
        // has two above it and two before it, and must be told "Rank 3 of 3".
        QCOMPARE(answers[it.value()], QStringLiteral("Rank %1 of %2").arg(above + 1).arg(before + 1));
    }
}

void TestService::refusesHostileRequests_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    // Ends each header block. Without "Connection: close" the service could keep the connection
    // open and Raw() would wait for its whole timeout.
    const QByteArray end = "Host: x\r\nConnection: close\r\n\r\n";
    QTest::newRow("bad checksum") << QByteArray("GET /Writescore.php?Score=A,%2520,120,3,95,40,46373.5&GameID=Z"
                                                "&GameCfg=985&GameStat=1 HTTP/1.1\r\n" + end)
                                  << 400 << QByteArray("Checksum wrong");
    QTest::newRow("no query") << QByteArray("GET /Writescore.php HTTP/1.1\r\n" + end) << 400
                              << QByteArray("Score missing");
    QTest::newRow("page without game") << QByteArray("GET /Showscore.php?&Status=x HTTP/1.1\r\n" + end) << 400
                                       << QByteArray("Game missing");
    // Pages are counted from 1, so 0 names none.
    QTest::newRow("page zero") << QByteArray("GET /Showscore.php?&GameID=Z&Page=0 HTTP/1.1\r\n" + end) << 400
                               << QByteArray("Bad page");
    // Only digits name a board; the apostrophe must lead to a refusal before the text gets
    // anywhere near a query.
    QTest::newRow("board not digits") << QByteArray("GET /scores.json?GameID=Z&Cfg=1'1 HTTP/1.1\r\n" + end) << 400
                                      << QByteArray("Bad board configuration");
    QTest::newRow("control byte in game") << QByteArray("GET /Showscore.php?&GameID=%00 HTTP/1.1\r\n" + end) << 400
                                          << QByteArray("Game missing");
    QTest::newRow("POST") << QByteArray("POST /Writescore.php HTTP/1.1\r\nContent-Length: 2\r\n" + end + "ab") << 405
                          << QByteArray("Only GET");
    // HTTP allows no body in an answer to HEAD, so the reason is missing here although the status
    // is the same as for POST.
    QTest::newRow("HEAD stores nothing")
        << QByteArray("HEAD /Writescore.php?Score=A HTTP/1.1\r\n" + end) << 405 << QByteArray();
    QTest::newRow("no file is served") << QByteArray("GET /../../etc/passwd HTTP/1.1\r\n" + end) << 404
                                       << QByteArray("Not found");
    QTest::newRow("not HTTP") << QByteArray("HELLO\r\n\r\n") << 400 << QByteArray("Bad request");
    QTest::newRow("header block too large")
        << QByteArray("GET /health HTTP/1.1\r\nX-A: " + QByteArray(9000, 'a') + "\r\n" + end) << 431
        << QByteArray("Request header too large");
    // Sixty fields and the two from the end block are too many, though each is short and together
    // they stay far below the size refused in the row above.
    QByteArray many;
    for (int i = 0; i < 60; ++i)
        many += "X-" + QByteArray::number(i) + ": 1\r\n";
    QTest::newRow("too many header fields") << QByteArray("GET /health HTTP/1.1\r\n" + many + end) << 431
                                            << QByteArray("Too many header fields");
    // The body is announced but not sent. The answer must come from the announced length alone, or
    // the service would wait for bytes that never arrive.
    QTest::newRow("body too large") << QByteArray("GET /health HTTP/1.1\r\nContent-Length: 100000\r\n" + end) << 413
                                    << QByteArray("Request too large");
    // The request line counts towards the size of the header block, so a long target gets the same
    // answer as a long field.
    QTest::newRow("target too long") << QByteArray("GET /Writescore.php?Score=" + QByteArray(20000, 'a')
                                                   + " HTTP/1.1\r\n" + end)
                                     << 431 << QByteArray("Request header too large");
}

void TestService::refusesHostileRequests()
{
    QFETCH(QByteArray, request);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    const TReply r = Raw(mService->Port, request);
    QCOMPARE(r.Status, status);
    // Trimmed on the received side, so a line break at the end of a message makes no difference.
    QCOMPARE(r.Body.trimmed(), body);
    // And the service is still there.
    QCOMPARE(Get(mService->Port, "/health").Status, 200);
}

void TestService::cutsOffSlowClients()
{
    TService service(mDatabase);
    // Half a second is far less than the trickle below needs, so the end of the connection can
    // only be the service's doing.
    QVERIFY(service.Start({QStringLiteral("--request-timeout"), QStringLiteral("0.5")}));
    QTcpSocket s;
    s.connectToHost(QStringLiteral("127.0.0.1"), service.Port);
    QVERIFY(s.waitForConnected(5000));
    // One byte of a header every 100 ms: never a whole request within the deadline.
    const QByteArray trickle = "GET /health HTTP/1.1\r\nX-Slow: " + QByteArray(200, 'a');
    // The 230 bytes take up to 23 seconds to go out, and with no blank line among them they never
    // make a complete request. Each byte arrives well within the half second, so a timer that
    // began anew with each byte would not fire; the deadline has to cover the request as a whole.
    int sent = 0;
    while (sent < trickle.size() && s.state() == QAbstractSocket::ConnectedState) {
        s.write(trickle.mid(sent++, 1));
        s.waitForBytesWritten(100);
        // Serves as the pause between two bytes and at the same time notices that the service has
        // closed the connection.
        s.waitForDisconnected(100);
    }
    QVERIFY2(s.state() != QAbstractSocket::ConnectedState, "a trickling client kept its connection");
    // The connection was closed in the middle of the sending and not after the last byte.
    QVERIFY(sent < trickle.size());
}

void TestService::limitsRatePerAddress()
{
    TService service(mDatabase);
    // In this limit the second number is what may come at once: the test expects three answers
    // before the first refusal.
    QVERIFY(service.Start({QStringLiteral("--rate-limit"), QStringLiteral("1/3")}));
    QList<int> statuses;
    for (int i = 0; i < 6; ++i)
        statuses << Get(service.Port, "/health").Status;
    QCOMPARE(statuses.mid(0, 3), (QList<int>{200, 200, 200}));
    // Asks for a refusal somewhere in the list and not at a fixed place, since the allowance may
    // grow again while the requests run.
    QVERIFY(statuses.contains(429));
    // Behind a proxy the limit follows the client's address the proxy names.
    TService proxied(mDatabase);
    QVERIFY(proxied.Start({QStringLiteral("--rate-limit"), QStringLiteral("1/1"), QStringLiteral("--behind-proxy")}));
    // With one request allowed, the second client still gets its answer and the first is refused
    // when it returns. All three come over the same loopback address, so only the header tells
    // them apart.
    QCOMPARE(Get(proxied.Port, "/health", "X-Real-IP: 192.0.2.1\r\n").Status, 200);
    QCOMPARE(Get(proxied.Port, "/health", "X-Real-IP: 192.0.2.2\r\n").Status, 200);
    QCOMPARE(Get(proxied.Port, "/health", "X-Real-IP: 192.0.2.1\r\n").Status, 429);
    // A header that names no address counts as the proxy itself.
    QCOMPARE(Get(proxied.Port, "/health", "X-Real-IP: <script>\r\n").Status, 200);
    // Both texts are charged to the address of the connection, so the request above has already
    // used up its allowance although the headers differ.
    QCOMPARE(Get(proxied.Port, "/health", "X-Real-IP: nonsense\r\n").Status, 429);
}

void TestService::administers()
{
    const QString game = UniqueGame("admin");
    // The name starts with '=', which a spreadsheet takes for a formula; the export further down
    // must defuse it.
    QCOMPARE(Get(mService->Port, WriteTarget(Publication(game, QStringLiteral("=cmd|' /C calc'!A0"), 70))).Status, 200);
    QCOMPARE(Get(mService->Port, WriteTarget(Publication(game, QStringLiteral("Cheater"), 99999))).Status, 200);

    // Begins with a value that is neither of the expected codes, so a call that leaves it
    // untouched is noticed.
    int code = -1;
    const QByteArray list = Admin(mDatabase, {QStringLiteral("list"), QStringLiteral("--game"), game}, &code);
    QCOMPARE(code, 0);
    const QList<QByteArray> lines = list.trimmed().split('\n');
    // A line of headings and the two results, the older one first, so the second player is in the
    // last line.
    QCOMPARE(lines.size(), 3);
    // The administrator sees the mail address, which the pages and the JSON leave out.
    QVERIFY(lines[2].contains("\tCheater\thidden@example.org\t99999\t"));
    const QByteArray cheaterId = lines[2].split('\t').first();

    const QByteArray csv = Admin(mDatabase, {QStringLiteral("export"), QStringLiteral("--game"), game}, &code);
    QCOMPARE(code, 0);
    // A name a spreadsheet would run as a formula is exported as text.
    QVERIFY2(csv.contains(",\"'=cmd|' /C calc'!A0\",\"hidden@example.org\",70,4,125,30,0,46373.5,"), csv.constData());

    QCOMPARE(Admin(mDatabase, {QStringLiteral("delete"), QString::fromLatin1(cheaterId)}, &code).trimmed(),
             "deleted " + cheaterId);
    QCOMPARE(code, 0);
    Admin(mDatabase, {QStringLiteral("delete"), QString::fromLatin1(cheaterId)}, &code);
    // The result is gone, so a second deletion has nothing to delete and reports this with code 2.
    QCOMPARE(code, 2);
    QVERIFY(!Admin(mDatabase, {QStringLiteral("list"), QStringLiteral("--game"), game}).contains("Cheater"));
    // The board's count follows the deletion.
    QVERIFY(QString::fromUtf8(Get(mService->Port, "/Showscore.php?&GameID=" + server::PercentEncode(game)).Body)
                .contains(QStringLiteral("Board 985 (1 result)")));

    Admin(mDatabase, {QStringLiteral("block"), QStringLiteral("player"), QStringLiteral("Cheater")}, &code);
    QCOMPARE(code, 0);
    // Fewer points and another time change nothing: the player's name alone leads to the refusal.
    const TReply blocked = Get(mService->Port, WriteTarget(Publication(game, QStringLiteral("Cheater"), 5)));
    QCOMPARE(blocked.Status, 403);
    QCOMPARE(blocked.Body, QByteArray("Not accepted"));
    Admin(mDatabase, {QStringLiteral("block"), QStringLiteral("address"), QStringLiteral("127.0.0.1")}, &code);
    // This player is not blocked, so the refusal comes from the address.
    QCOMPARE(Get(mService->Port, WriteTarget(Publication(game, QStringLiteral("Other"), 5))).Status, 403);
    QVERIFY(Admin(mDatabase, {QStringLiteral("blocks")}).contains("address\t127.0.0.1"));
    // Both blocks are lifted again. The address is the one all tests send from, so leaving it
    // blocked would have the service refuse results in the tests that follow.
    Admin(mDatabase, {QStringLiteral("unblock"), QStringLiteral("address"), QStringLiteral("127.0.0.1")}, &code);
    Admin(mDatabase, {QStringLiteral("unblock"), QStringLiteral("player"), QStringLiteral("Cheater")}, &code);
    // The deleted result no longer counts above a new one.
    QCOMPARE(Get(mService->Port, WriteTarget(Publication(game, QStringLiteral("Cheater"), 5))).Body,
             QByteArray("Rank 2 of 2"));

    // A command that does not exist must fail with a code and not pass for an empty result.
    Admin(mDatabase, {QStringLiteral("frobnicate")}, &code);
    QCOMPARE(code, 2);
}

void TestService::keepsAcknowledgedResultsWhenKilled()
{
    const QString game = UniqueGame("kill");
    // A service of its own, as it is going to be killed and the shared one is still needed.
    TService service(mDatabase);
    QVERIFY(service.Start({QStringLiteral("--rate-limit"), QStringLiteral("0")}));
    QNetworkAccessManager manager;
    QSet<int> acknowledged;
    int finished = 0;
    // Far more than the 200 answers awaited before the kill, so writes are still under way when it
    // happens.
    const int total = 3000;
    for (int i = 1; i <= total; ++i) {
        // The points are the number of the request, which makes each result recognisable later in
        // the export.
        const QUrl url(QStringLiteral("http://127.0.0.1:%1").arg(service.Port)
                       + QString::fromLatin1(WriteTarget(Publication(game, QStringLiteral("K"), i))));
        QNetworkReply *reply = manager.get(QNetworkRequest(url));
        // reply and i are copied because they change with each round; the counters are taken by
        // reference and must outlive every reply, which the wait for all of them below ensures.
        connect(reply, &QNetworkReply::finished, this, [&, reply, i] {
            ++finished;
            // Only an answer with a rank counts as a promise that the result is stored. Requests
            // cut off by the kill end in an error and count as finished only.
            if (reply->error() == QNetworkReply::NoError && reply->readAll().startsWith("Rank "))
                acknowledged.insert(i);
            reply->deleteLater();
        });
    }
    // Killed without warning in the middle of the stream of writes.
    QTRY_VERIFY_WITH_TIMEOUT(acknowledged.size() >= 200, 60000);
    ::kill(pid_t(service.Process().processId()), SIGKILL);
    // Every request has to end, with an answer or an error, before the sets are compared; after
    // this no handler runs that could still change them.
    QTRY_COMPARE_WITH_TIMEOUT(finished, total, 60000);
    // If all had been acknowledged, the kill would have come after the work and the test would
    // show nothing.
    QVERIFY(acknowledged.size() < total);

    const QByteArray csv = Admin(mDatabase, {QStringLiteral("export"), QStringLiteral("--game"), game});
    QSet<int> stored;
    for (const QByteArray &line : csv.split('\n').mid(1)) {
        // Splitting at each comma is enough here, since neither the game's name nor the player's
        // contains one. The points are in the sixth cell.
        const QList<QByteArray> cells = line.split(',');
        if (cells.size() > 5)
            stored.insert(cells[5].toInt());
    }
    // One direction only: a result may be stored without its answer having arrived, but each one
    // acknowledged must be there.
    const QSet<int> lost = acknowledged - stored;
    QVERIFY2(lost.isEmpty(), qPrintable(QStringLiteral("%1 acknowledged results lost").arg(lost.size())));
}

void TestService::stopsOnSigterm()
{
    TService service(mDatabase);
    QVERIFY(service.Start());
    QCOMPARE(Get(service.Port, "/health").Status, 200);
    // On Unix terminate() sends SIGTERM, which a program can handle, unlike the SIGKILL of the
    // test above.
    service.Process().terminate();
    QVERIFY(service.Process().waitForFinished(10000));
    // A process ended by the signal itself would be reported as CrashExit, so this shows that the
    // service caught it and left on its own.
    QCOMPARE(service.Process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(service.Process().exitCode(), 0);
    const QByteArray log = service.Log();
    // One line for each request: time in UTC, address, request, status, size of the body and
    // duration. The 2 is the length of the health page's "OK".
    QVERIFY2(QRegularExpression(QStringLiteral("\\d{4}-\\d\\d-\\d\\dT[0-9:]+Z 127\\.0\\.0\\.1 \"GET /health\" 200 2 "
                                               "[0-9.]+ms\n"))
                 .match(QString::fromLatin1(log))
                 .hasMatch(),
             log.constData());
    // The closing message must be the very last output, after the log of the requests.
    QVERIFY(log.endsWith("plinkora-scores: stopped\n"));
}

void TestService::refusesNewerSchema()
{
    // A database a newer program has migrated is left alone, with a clear message.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("newer.db"));
    QProcess sqlite;
    // The smallest database that claims to be newer: a version table holding 99 and no other
    // tables.
    sqlite.start(QStringLiteral("sqlite3"), QStringList{file, QStringLiteral("CREATE TABLE schema_version (version "
                                                                             "INTEGER NOT NULL); INSERT INTO "
                                                                             "schema_version VALUES (99);")});
    QVERIFY2(sqlite.waitForFinished() && sqlite.exitCode() == 0, "sqlite3 is needed for this test");
    int code = -1;
    // Admin() adds the error text to its output when the command fails, so the message can be
    // looked for here.
    const QByteArray out = Admin(QStringLiteral("sqlite:") + file, {QStringLiteral("list")}, &code);
    QCOMPARE(code, 2);
    QVERIFY2(out.contains("schema version 99, newer than this program's"), out.constData());
}

void TestService::upgradesOlderSchema_data()
{
    // SQL that takes a database of this release back to an older one, as that release left it.
    const QString countedByTrigger = QStringLiteral(
        "CREATE TRIGGER scores_counted_in AFTER INSERT ON scores BEGIN"
        " INSERT INTO board_counts (game_id, game_cfg, results) VALUES (NEW.game_id, NEW.game_cfg, 1)"
        " ON CONFLICT (game_id, game_cfg) DO UPDATE SET results = results + 1; END;");
    // Step 6 kept the results' uniqueness in the table and their places in an index of their own.
    const QString separateIndexes = QStringLiteral(
        "CREATE TABLE scores_old (id INTEGER PRIMARY KEY AUTOINCREMENT, game_id TEXT NOT NULL,"
        " game_cfg TEXT NOT NULL, player TEXT NOT NULL, mail TEXT NOT NULL, points INTEGER NOT NULL,"
        " stones_left INTEGER NOT NULL, time_s INTEGER NOT NULL, best_move INTEGER NOT NULL, bonus INTEGER NOT NULL,"
        " date_text TEXT NOT NULL, date_value REAL NOT NULL, address TEXT NOT NULL, received INTEGER NOT NULL,"
        " UNIQUE (game_id, game_cfg, player, points, date_text));"
        " INSERT INTO scores_old SELECT * FROM scores;"
        " UPDATE sqlite_sequence SET seq = (SELECT seq FROM sqlite_sequence WHERE name = 'scores')"
        " WHERE name = 'scores_old';"
        " DROP TABLE scores; ALTER TABLE scores_old RENAME TO scores;"
        " CREATE INDEX scores_rank ON scores (game_id, game_cfg, points DESC, id);"
        " CREATE INDEX scores_newest ON scores (game_id, id DESC);"
        " CREATE TRIGGER scores_counted_out AFTER DELETE ON scores BEGIN UPDATE board_counts"
        " SET results = results - 1 WHERE game_id = OLD.game_id AND game_cfg = OLD.game_cfg; END;"
        " CREATE TRIGGER scores_banded_out AFTER DELETE ON scores BEGIN UPDATE board_bands SET results = results - 1"
        " WHERE game_id = OLD.game_id AND game_cfg = OLD.game_cfg AND band = OLD.points >> 6; END;"
        " DELETE FROM schema_version WHERE version >= 7;");
    // Each downgrade is a script for sqlite3. Its last statement removes the newer version
    // numbers, so that the service finds an older schema and runs the missing steps.
    QTest::addColumn<QString>("downgrade");
    // Leaves version 6 as the highest, so a single kind of change has to be made up: uniqueness
    // and places go back into their present form.
    QTest::newRow("uniqueness and places in separate indexes") << separateIndexes;
    // Back to version 4. The trigger that refers to board_bands is dropped together with the
    // table, so the upgrade has to work out the bands anew from the stored results.
    QTest::newRow("before the bands of points")
        << separateIndexes + countedByTrigger
               + QStringLiteral(" DROP TRIGGER scores_banded_out; DROP TABLE board_bands;"
                                " DELETE FROM schema_version WHERE version >= 5;");
    // Back to version 5, where inserting a row updated counts and bands by itself. The upgrade
    // must remove these triggers: if one stayed, a new result would be counted by it and by the
    // program too. A band is points >> 6, so 200 points belong to band 3, which holds 192 to 255.
    QTest::newRow("counts and bands kept by triggers")
        << separateIndexes + countedByTrigger
               + QStringLiteral(
                   " CREATE TRIGGER scores_banded_in AFTER INSERT ON scores BEGIN"
                   " INSERT INTO board_bands (game_id, game_cfg, band, results)"
                   " VALUES (NEW.game_id, NEW.game_cfg, NEW.points >> 6, 1)"
                   " ON CONFLICT (game_id, game_cfg, band) DO UPDATE SET results = results + 1; END;"
                   " DELETE FROM schema_version WHERE version >= 6;");
}

void TestService::upgradesOlderSchema()
{
    // A database of an older release: its results keep their places, and results stored after the
    // upgrade are counted once.
    QFETCH(QString, downgrade);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("older.db"));
    const QString game = UniqueGame("upgrade");
    {
        // The block ends the service before sqlite3 rewrites the file; its destructor waits until
        // the process has gone.
        TService service(QStringLiteral("sqlite:") + file);
        QVERIFY(service.Start());
        for (int points : {500, 100, 300, 50})
            QCOMPARE(Get(service.Port, WriteTarget(Publication(game, QStringLiteral("U%1").arg(points), points))).Status,
                     200);
    }
    // The newest result is taken out again: its id is never given to another.
    auto idOf = [&](const char *player) {
        // The name is looked for with the tabs around it, or "U50" would also match the line of
        // "U500". No game is given, as this file holds results of one game only.
        for (const QByteArray &line : Admin(QStringLiteral("sqlite:") + file, {QStringLiteral("list")}).split('\n'))
            if (line.contains(QByteArray("\t") + player + '\t'))
                return line.split('\t').value(0).toLongLong();
        // 0 stands for not found, as ids begin at 1. The type is written out because both returns
        // of the lambda must agree.
        return qint64(0);
    };
    // U50 was sent last and so has the highest id. Once it is deleted, the highest id left in the
    // table is lower than the last one given, so a counter set from the rows alone would hand out
    // this id again.
    const qint64 goneId = idOf("U50");
    QVERIFY(goneId > 0);
    Admin(QStringLiteral("sqlite:") + file, {QStringLiteral("delete"), QString::number(goneId)});
    QProcess sqlite;
    sqlite.start(QStringLiteral("sqlite3"), QStringList{file, downgrade});
    QVERIFY2(sqlite.waitForFinished() && sqlite.exitCode() == 0, "sqlite3 is needed for this test");
    // The upgrade happens while this service starts, before its first request.
    TService service(QStringLiteral("sqlite:") + file);
    QVERIFY(service.Start());
    QVERIFY(service.Log().contains(QByteArray("schema version ") + QByteArray::number(server::SchemaVersion())));
    // 200 points come below 500 and 300 and above 100, with U50 gone: place 3 of 4.
    const QByteArray v = WriteTarget(Publication(game, QStringLiteral("V"), 200));
    QCOMPARE(Get(service.Port, v).Body, QByteArray("Rank 3 of 4"));
    // Sent again, it is still one result.
    QCOMPARE(Get(service.Port, v).Body, QByteArray("Rank 3 of 4"));
    // Shows that the counter of ids came through both the rebuilt table and the upgrade.
    QVERIFY(idOf("V") > goneId);
    // Above 400 there is only 500, and V has been counted once: place 2 of 5. Had V been counted
    // twice, it would be 6.
    QCOMPARE(Get(service.Port, WriteTarget(Publication(game, QStringLiteral("W"), 400))).Body, QByteArray("Rank 2 of 5"));
    // A result taken out leaves its board's count and band.
    const qint64 best = idOf("U500");
    // A result that is not found gives 0 and would make the deletion below pointless.
    QVERIFY(best > 0);
    Admin(QStringLiteral("sqlite:") + file, {QStringLiteral("delete"), QString::number(best)});
    // Left are 400, 300, 200 and 100, so 350 is second of 5. If the deleted 500 were still in the
    // count and its band, the answer would be "Rank 3 of 6".
    QCOMPARE(Get(service.Port, WriteTarget(Publication(game, QStringLiteral("X"), 350))).Body, QByteArray("Rank 2 of 5"));
}

// The tests talk to the service over sockets and processes, so an application without a user
// interface is enough.
QTEST_GUILESS_MAIN(TestService)
#include "tst_service.moc"
