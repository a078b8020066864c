// The score window: its statistics, rows and dates for the cases of a refresh, sorting with the
// red mark following its entry, both states with and without the publishing panel, its settings,
// its translation, and publishing to a web score service of the test's own on 127.0.0.1.

#include "gametype/GameType.h"
#include "gametype/HintMarks.h"
#include "gametype/ScoreList.h"
#include "i18n/LangSupp.h"
#include "scores/Scores.h"
#include "system/SysInfo.h"

#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

#include <sys/socket.h>

using namespace plk;

namespace {

constexpr int kWait = 20000;

// A web score service that answers on the loopback interface as each test tells it.
class TWebService : public QObject {
    Q_OBJECT
public:
    struct TRequest {
        QByteArray Line;
        QList<std::pair<QByteArray, QByteArray>> Headers;
    };
    // Answer: with a length, then closed. Silent: never answers. NoLength: the body ends where the
    // service closes the connection, without a length header. Hangup: closed without a word.
    // Reset: the connection reset. Slow: a proper answer, 400 ms late.
    enum class TMode { Answer, Silent, NoLength, Hangup, Reset, Slow };

    TMode Mode = TMode::Answer;
    int Status = 200;
    QByteArray Body = "OK";
    // Requests for this path prefix are sent on to the same path under /plk/.
    QByteArray MovedPrefix = "/moved/";
    // Requests for this path prefix are sent on to this address followed by the rest of the path.
    QByteArray AwayPrefix = "/away/";
    QByteArray AwayTo;
    QList<TRequest> Requests;
    // Run when a request has arrived, before it is answered.
    std::function<void()> OnRequest;

    explicit TWebService(const QHostAddress &address = QHostAddress(QHostAddress::LocalHost))
    {
        FServer.listen(address);
        connect(&FServer, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = FServer.nextPendingConnection()) {
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Read(socket); });
            }
        });
    }
    quint16 Port() const { return FServer.serverPort(); }
    QString Base(const char *folder = "/plk/") const
    {
        return QStringLiteral("http://%1:%2%3").arg(FServer.serverAddress().toString()).arg(Port()).arg(QLatin1String(folder));
    }
    QByteArray Header(int request, const QByteArray &name) const
    {
        for (const auto &[key, value] : Requests.at(request).Headers)
            if (key.compare(name, Qt::CaseInsensitive) == 0)
                return value;
        return QByteArray();
    }

private:
    void Read(QTcpSocket *socket)
    {
        QByteArray &buffer = FBuffers[socket];
        buffer += socket->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        buffer.clear();
        TRequest request;
        request.Line = lines.value(0).trimmed();
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines.at(i).trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon > 0)
                request.Headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
        }
        Requests.append(request);
        if (OnRequest)
            OnRequest();
        switch (Mode) {
        case TMode::Silent: return;
        case TMode::NoLength:
            socket->write("HTTP/1.1 " + QByteArray::number(Status) + " OK\r\nContent-Type: text/plain\r\n\r\n" + Body);
            socket->disconnectFromHost();
            return;
        case TMode::Hangup: socket->disconnectFromHost(); return;
        case TMode::Reset: {
            // A zero linger time makes the close a reset.
            const linger now{1, 0};
            setsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &now, sizeof now);
            socket->abort();
            return;
        }
        case TMode::Slow:
            QTimer::singleShot(400, socket, [this, socket] { Respond(socket, Status, "OK", Body); });
            return;
        case TMode::Answer: break;
        }
        const QByteArray target = request.Line.split(' ').value(1);
        if (!AwayTo.isEmpty() && target.startsWith(AwayPrefix)) {
            Respond(socket, 302, "Found", "elsewhere", "Location: " + AwayTo + target.mid(AwayPrefix.size()) + "\r\n");
            return;
        }
        if (target.startsWith(MovedPrefix)) {
            const QByteArray location = "http://127.0.0.1:" + QByteArray::number(Port()) + "/plk/"
                + target.mid(MovedPrefix.size());
            Respond(socket, 301, "Moved Permanently", "gone", "Location: " + location + "\r\n");
            return;
        }
        Respond(socket, Status, Status == 200 ? "OK" : "Trouble", Body);
    }

    static void Respond(QTcpSocket *socket, int status, const QByteArray &reason, const QByteArray &body,
                        const QByteArray &extra = {})
    {
        socket->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + reason
                      + "\r\nContent-Type: text/plain\r\nContent-Length: " + QByteArray::number(body.size())
                      + "\r\nConnection: close\r\n" + extra + "\r\n" + body);
        socket->disconnectFromHost();
    }

    QTcpServer FServer;
    QHash<QTcpSocket *, QByteArray> FBuffers;
};

TScoreEntry Entry(qint32 points, const QString &player = QStringLiteral("P"), TDateTime date = 45000.25)
{
    TScoreEntry e;
    e.Points = points;
    e.Player = player;
    e.Date = date;
    e.StonesLeft = 3;
    e.Time = 45;
    e.BestMove = 20;
    return e;
}

// Red text pixels (the mark), told apart from black text and its grey edges on any background.
bool IsRed(QRgb c)
{
    return qRed(c) > 150 && qGreen(c) < 90 && qBlue(c) < 90;
}

} // namespace

Q_DECLARE_METATYPE(TScoreEntry)

class TestScoreWindow : public QObject {
    Q_OBJECT

private:
    QTemporaryDir FHome;
    std::unique_ptr<QTemporaryDir> FSave;
    std::unique_ptr<TSysComp> FSys;
    std::unique_ptr<TLangSupport> FLang;
    QString FWebScoreURL;
    QString FGameName = QStringLiteral("default");
    QStringList FErrors;
    QStringList FMessages;
    QStringList FInfos;
    QList<QUrl> FOpened;
    bool FBrowserWorks = true;
    TDateTime FNow = 45000.75;
    int FTimeoutMs = 30000;

    std::unique_ptr<TfrmScores> MakeWindow()
    {
        TScoresHost host;
        host.SysComp = FSys.get();
        host.LangSupport = FLang.get();
        host.WebScoreURL = [this] { return FWebScoreURL; };
        host.GameName = [this] { return FGameName; };
        host.OpenUrl = [this](const QUrl &url) {
            FOpened << url;
            return FBrowserWorks;
        };
        host.ShowError = [this](const QString &m) { FErrors << m; };
        host.ShowMessage = [this](const QString &m) { FMessages << m; };
        host.ShowInfo = [this](const QString &m) { FInfos << m; };
        host.Now = [this] { return FNow; };
        host.AnswerTimeoutMs = FTimeoutMs;
        return std::make_unique<TfrmScores>(host);
    }

    // The built-in game type with this score list as its score file.
    std::unique_ptr<TGameType> GameWith(const TScoreList &list)
    {
        if (!WriteScoreFile(FSave->filePath(QStringLiteral("default.pks")), list))
            return nullptr;
        return std::make_unique<TGameType>(nullptr, QStringLiteral("default"), FSave->path() + QLatin1Char('/'));
    }

    static TScoreList ListOf(const QList<int> &points)
    {
        TScoreList list;
        for (qsizetype i = 0; i < points.size() && i < 11; ++i)
            list.Entries[size_t(i)] = Entry(points.at(i), QStringLiteral("P%1").arg(i));
        return list;
    }

    static QStringList Column(const TfrmScores &w, int column)
    {
        QStringList texts;
        for (int i = 0; i < w.listScores->topLevelItemCount(); ++i)
            texts << w.listScores->topLevelItem(i)->text(column);
        return texts;
    }

    static QList<int> Entries(const TfrmScores &w)
    {
        QList<int> entries;
        for (int i = 0; i < w.listScores->topLevelItemCount(); ++i)
            entries << TfrmScores::EntryOf(w.listScores->topLevelItem(i));
        return entries;
    }

    // The rows (in their order on screen) that show red text.
    static QList<int> RedRows(TfrmScores &w)
    {
        QList<int> red;
        const QImage shot = w.listScores->viewport()->grab().toImage();
        for (int i = 0; i < w.listScores->topLevelItemCount(); ++i) {
            const QRect r = w.listScores->visualItemRect(w.listScores->topLevelItem(i)) & shot.rect();
            bool found = false;
            for (int y = r.top(); y <= r.bottom() && !found; ++y)
                for (int x = r.left(); x <= r.right() && !found; ++x)
                    found = IsRed(shot.pixel(x, y));
            if (found)
                red << i;
        }
        return red;
    }

    static bool Show(TfrmScores &w)
    {
        w.show();
        return QTest::qWaitForWindowExposed(&w);
    }

    bool Publish(TfrmScores &w)
    {
        QSignalSpy done(&w, &TfrmScores::PublishDone);
        QTest::mouseClick(w.bttSendResults, Qt::LeftButton);
        return done.count() == 1 || done.wait(kWait);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(FHome.isValid());
        qputenv("HOME", FHome.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (FHome.path() + QStringLiteral("/config")).toUtf8());
        // The service runs here; nothing may send its requests elsewhere.
        for (const char *proxy : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            qunsetenv(proxy);
    }

    void init()
    {
        QFile::remove(TSysComp::UserHiveFileName());
        FSave = std::make_unique<QTemporaryDir>();
        QVERIFY(FSave->isValid());
        FSys = std::make_unique<TSysComp>();
        FSys->SetProgRoot(kPlinkoraProgRoot);
        FLang = std::make_unique<TLangSupport>();
        FLang->setLanguage(BuiltinLanguageName);
        FWebScoreURL.clear();
        FGameName = QStringLiteral("default");
        FErrors.clear();
        FMessages.clear();
        FInfos.clear();
        FOpened.clear();
        FBrowserWorks = true;
        FNow = 45000.75;
        FTimeoutMs = 30000;
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void statistics_data()
    {
        QTest::addColumn<QList<int>>("sums"); // games, stones left, time, unfinished
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QStringList>("shown");
        const QLocale english(QLocale::English, QLocale::UnitedStates), german(QLocale::German, QLocale::Germany);
        QTest::newRow("no games") << QList<int>{0, 0, 0, 2} << english << QStringList{"0", "0.00", "0.00", "2"};
        QTest::newRow("thirds") << QList<int>{3, 10, 100, 1} << english << QStringList{"3", "3.33", "33.33", "1"};
        QTest::newRow("comma locale, no grouping")
            << QList<int>{2, 5, 3001, 0} << german << QStringList{"2", "2,50", "1500,50", "0"};
        QTest::newRow("no games, comma locale")
            << QList<int>{0, 0, 0, 0} << german << QStringList{"0", "0,00", "0,00", "0"};
    }

    void statistics()
    {
        QFETCH(QList<int>, sums);
        QFETCH(QLocale, locale);
        QFETCH(QStringList, shown);
        QLocale::setDefault(locale);
        TScoreList list;
        list.GamesPlayed = sums.at(0);
        list.SumStonesLeft = sums.at(1);
        list.SumTime = sums.at(2);
        list.GamesUnfinished = sums.at(3);
        auto gt = GameWith(list);
        QVERIFY(gt);
        auto w = MakeWindow();
        w->UpdateScores(gt.get(), -1, 0);
        const QLabel *values[] = {w->lbl1, w->lbl2, w->lbl3, w->lbl4};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(values[i]->text(), shown.at(i));
            // A long value keeps its right edge and is not cut off.
            QCOMPARE(values[i]->geometry().right(), (i < 2 ? 97 : 258) + 31);
            QVERIFY(values[i]->width() > values[i]->fontMetrics().horizontalAdvance(shown.at(i)));
        }
    }

    void rowsOfARefresh_data()
    {
        QTest::addColumn<QList<int>>("points");
        QTest::addColumn<int>("lastIndex");
        QTest::addColumn<QStringList>("ranks");
        QTest::addColumn<int>("marked");
        QTest::newRow("new entry marked") << QList<int>{500, 400, 300} << 1 << QStringList{"1", "2", "3"} << 1;
        QTest::newRow("nothing to mark") << QList<int>{500, 400, 300} << -1 << QStringList{"1", "2", "3"} << -1;
        QTest::newRow("all zero") << QList<int>{0, 0, 0} << -1 << QStringList() << -1;
        QTest::newRow("empty row between") << QList<int>{500, 0, 300} << 2 << QStringList{"1", "3"} << 2;
        QTest::newRow("spill row unmarked stays out")
            << QList<int>{9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 8} << 0
            << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"} << 0;
        QTest::newRow("last game in the spill row")
            << QList<int>{9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 8} << 10
            << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "*"} << 10;
        QTest::newRow("index out of range") << QList<int>{500} << 11 << QStringList{"1"} << -1;
    }

    void rowsOfARefresh()
    {
        QFETCH(QList<int>, points);
        QFETCH(int, lastIndex);
        QFETCH(QStringList, ranks);
        QFETCH(int, marked);
        auto gt = GameWith(ListOf(points));
        QVERIFY(gt);
        auto w = MakeWindow();
        QCOMPARE(w->LastGameIndex(), -1);
        QVERIFY(Show(*w));
        w->UpdateScores(gt.get(), lastIndex, 7);
        QCOMPARE(w->LastGameIndex(), marked);
        QCOMPARE(w->LastBonus(), 7);
        QCOMPARE(Column(*w, 0), ranks);
        QCOMPARE(w->listScores->columnCount(), 7);
        const qsizetype markedRow = Entries(*w).indexOf(marked);
        QCOMPARE(RedRows(*w), markedRow >= 0 ? QList<int>{int(markedRow)} : QList<int>());
        // A selected row keeps its colour.
        if (markedRow >= 0) {
            w->listScores->setCurrentItem(w->listScores->topLevelItem(int(markedRow)));
            QCOMPARE(RedRows(*w), QList<int>{int(markedRow)});
        }

        // Keeping the mark (-2) lists ten entries at most again, and the kept index marks no
        // row of the spill entry.
        w->UpdateScores(gt.get(), -2, 3);
        QCOMPARE(w->LastGameIndex(), marked);
        QCOMPARE(w->LastBonus(), 3);
        QCOMPARE(Column(*w, 0), ranks.mid(0, 10));
        QCOMPARE(RedRows(*w), markedRow >= 0 && marked < 10 ? QList<int>{int(markedRow)} : QList<int>());
    }

    void cells()
    {
        TScoreList list;
        list.Entries[0] = Entry(1200, QStringLiteral("Lee, Anna"), 45000.5);
        list.Entries[0].StonesLeft = 4;
        list.Entries[0].Time = 321;
        list.Entries[0].BestMove = 99;
        list.Entries[1] = Entry(800, QStringLiteral("Jürgen"), 44999.5);
        auto gt = GameWith(list);
        QVERIFY(gt);
        auto w = MakeWindow();
        w->UpdateScores(gt.get(), 0, 0);
        const QTreeWidgetItem *row = w->listScores->topLevelItem(0);
        QVERIFY(row);
        QCOMPARE(row->text(1), QStringLiteral("Lee, Anna"));
        QCOMPARE(row->text(2), QStringLiteral("1200"));
        QCOMPARE(row->text(4), QStringLiteral("4"));
        QCOMPARE(row->text(5), QStringLiteral("321"));
        QCOMPARE(row->text(6), QStringLiteral("99"));
        QCOMPARE(w->listScores->topLevelItem(1)->text(1), QStringLiteral("Jürgen"));

        // A game played with a hint carries the text table's mark after the name.
        QVERIFY(AddHintMark(gt->ScoreFileName(), list.Entries[1]));
        w->UpdateScores(gt.get(), -2, 0);
        QCOMPARE(w->listScores->topLevelItem(0)->text(1), QStringLiteral("Lee, Anna"));
        QCOMPARE(w->listScores->topLevelItem(1)->text(1), QStringLiteral("Jürgen (hint)"));
    }

    // Today's entries show their time of day with seconds, older ones their date, as the user's
    // locale writes them.
    void dateColumn_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("today");
        QTest::addColumn<QString>("earlier");
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << "12:00:05"
                                << "14.03.23";
        QTest::newRow("US") << QLocale(QLocale::English, QLocale::UnitedStates) << "12:00:05 PM"
                            << "3/14/23";
    }

    void dateColumn()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, today);
        QFETCH(QString, earlier);
        QLocale::setDefault(locale);
        TScoreList list;
        // 45000 is 15 March 2023.
        list.Entries[0] = Entry(30, QStringLiteral("a"), 45000.5 + 5.0 / 86400);
        list.Entries[1] = Entry(20, QStringLiteral("b"), 44999.99);
        list.Entries[2] = Entry(10, QStringLiteral("c"), std::numeric_limits<double>::quiet_NaN());
        auto gt = GameWith(list);
        QVERIFY(gt);
        auto w = MakeWindow();
        FNow = 45000.9;
        QVERIFY(Show(*w));
        w->UpdateScores(gt.get(), -1, 0);
        QCOMPARE(Column(*w, 3), (QStringList{today, earlier, QString()}));
        // The column is wide enough for its entries, so they do not run into the next one.
        const QFontMetrics metrics(w->listScores->font());
        QTRY_VERIFY(w->listScores->header()->sectionSize(3) > metrics.horizontalAdvance(earlier) + 2);
        QVERIFY(w->listScores->header()->sectionSize(3) > metrics.horizontalAdvance(today) + 2);
        // The next morning the same entry shows its date.
        FNow = 45001.1;
        w->UpdateScores(gt.get(), -2, 0);
        QCOMPARE(w->listScores->topLevelItem(0)->text(3), locale.toString(QDate(2023, 3, 15), QLocale::ShortFormat));
    }

    void sorting_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QList<int>>("order");
        QTest::newRow("rank") << 0 << QList<int>{0, 1, 2, 3};
        QTest::newRow("player, case ignored") << 1 << QList<int>{1, 0, 2, 3};
        QTest::newRow("points, lowest first") << 2 << QList<int>{3, 2, 1, 0};
        QTest::newRow("date, newest first") << 3 << QList<int>{3, 1, 0, 2};
        QTest::newRow("stones") << 4 << QList<int>{1, 0, 3, 2};
        QTest::newRow("time") << 5 << QList<int>{2, 0, 1, 3};
        QTest::newRow("best move, largest first") << 6 << QList<int>{1, 2, 0, 3};
    }

    void sorting()
    {
        QFETCH(int, column);
        QFETCH(QList<int>, order);
        TScoreList list;
        const struct {
            int Points;
            const char *Player;
            double Date;
            int Stones, Time, Best;
        } rows[] = {{500, "bob", 45000.2, 5, 90, 40},
                    {400, "Alice", 45000.9, 0, 120, 60},
                    {300, "carl", 44990.0, 12, 30, 55},
                    {200, "Dora", 45001.0, 7, 200, 10}};
        for (int i = 0; i < 4; ++i) {
            TScoreEntry &e = list.Entries[size_t(i)];
            e = Entry(rows[i].Points, QLatin1String(rows[i].Player), rows[i].Date);
            e.StonesLeft = rows[i].Stones;
            e.Time = rows[i].Time;
            e.BestMove = rows[i].Best;
        }
        auto gt = GameWith(list);
        QVERIFY(gt);
        auto w = MakeWindow();
        QVERIFY(Show(*w));
        w->UpdateScores(gt.get(), 2, 0);
        QHeaderView *header = w->listScores->header();
        const auto click = [&](int c) {
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(c) + 4, header->height() / 2));
        };
        click(column);
        QCOMPARE(Entries(*w), order);
        // The mark follows its entry.
        QCOMPARE(RedRows(*w), QList<int>{int(order.indexOf(2))});
        // The direction is fixed: a second click gives the same order.
        click(column);
        QCOMPARE(Entries(*w), order);
        // Rank gives the list's order back, and so does a refresh.
        click(0);
        QCOMPARE(Entries(*w), (QList<int>{0, 1, 2, 3}));
        click(column);
        w->UpdateScores(gt.get(), -2, 0);
        QCOMPARE(Entries(*w), (QList<int>{0, 1, 2, 3}));
        QCOMPARE(RedRows(*w), QList<int>{2});
    }

    void layout_data()
    {
        QTest::addColumn<bool>("big");
        QTest::addColumn<bool>("web");
        QTest::addColumn<QSize>("outer");
        QTest::addColumn<QList<QRect>>("stats"); // panelMain, then titles and values 1 to 4
        QTest::addColumn<QPoint>("switchAt");
        QTest::addColumn<QRect>("webPanel");
        const QList<QRect> bigStats{{4, 4, 300, 36},   {4, 4, 115, 13},    {4, 20, 115, 13},
                                    {140, 4, 115, 13}, {140, 20, 115, 13}, {97, 4, 32, 13},
                                    {97, 20, 32, 13},  {258, 4, 32, 13},   {258, 20, 32, 13}};
        const QList<QRect> smallStats{{4, 4, 170, 68},   {4, 4, 115, 13},   {4, 20, 115, 13},
                                      {4, 36, 115, 13},  {4, 52, 115, 13},  {130, 4, 32, 13},
                                      {130, 20, 32, 13}, {130, 36, 32, 13}, {130, 52, 32, 13}};
        QTest::newRow("big") << true << false << QSize(348, 275) << bigStats << QPoint(310, 4) << QRect();
        QTest::newRow("big, publishing") << true << true << QSize(348, 303) << bigStats << QPoint(310, 4)
                                         << QRect(4, 248, 332, 28);
        QTest::newRow("small") << false << false << QSize(212, 100) << smallStats << QPoint(178, 4) << QRect();
        QTest::newRow("small, publishing")
            << false << true << QSize(212, 133) << smallStats << QPoint(178, 4) << QRect(4, 76, 200, 28);
    }

    void layout()
    {
        QFETCH(bool, big);
        QFETCH(bool, web);
        QFETCH(QSize, outer);
        QFETCH(QList<QRect>, stats);
        QFETCH(QPoint, switchAt);
        QFETCH(QRect, webPanel);
        FWebScoreURL = web ? QStringLiteral("http://127.0.0.1:9/plk/") : QString();
        auto gt = GameWith(ListOf({100}));
        QVERIFY(gt);
        auto w = MakeWindow();
        QVERIFY(Show(*w));
        w->UpdateScores(gt.get(), -1, 0);
        if (!big)
            QTest::mouseClick(w->bttSwitchState, Qt::LeftButton);
        QCOMPARE(w->BigWindow(), big);
        QCOMPARE(w->OuterSize(), outer);
        QCOMPARE(w->size(), outer - TfrmScores::FrameExtra);
        const QWidget *controls[] = {w->panelMain, w->lblTit1, w->lblTit2, w->lblTit3, w->lblTit4,
                                     w->lbl1,      w->lbl2,    w->lbl3,    w->lbl4};
        for (int i = 0; i < 9; ++i)
            QCOMPARE(controls[i]->geometry(), stats.at(i));
        QCOMPARE(w->bttSwitchState->geometry(), QRect(switchAt, QSize(23, 22)));
        QCOMPARE(w->panelList->isVisible(), big);
        if (big)
            QCOMPARE(w->panelList->geometry(), QRect(4, 43, 332, 200));
        QCOMPARE(w->panelWebscore->isVisible(), web);
        if (web) {
            QCOMPARE(w->panelWebscore->geometry(), webPanel);
            QCOMPARE(w->bttSendResults->size(), QSize(169, 25));
        }

        // The arrow points down in the big state and left in the small one, on a clear background.
        const QImage arrow = w->bttSwitchState->icon().pixmap(12, 12).toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(arrow.size(), QSize(12, 12));
        QCOMPARE(qAlpha(arrow.pixel(0, 0)), 0);
        int top = 0, bottom = 0, left = 0, right = 0;
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x)
                if (qAlpha(arrow.pixel(x, y)) == 255 && qGray(arrow.pixel(x, y)) < 64) {
                    (y < 6 ? top : bottom)++;
                    (x < 6 ? left : right)++;
                }
        QVERIFY2(big ? top > 2 * bottom : right > 2 * left,
                 qPrintable(QStringLiteral("%1 %2 %3 %4").arg(top).arg(bottom).arg(left).arg(right)));

        // A game type without a web score address takes the panel away, and its height with it.
        FWebScoreURL.clear();
        w->UpdateScores(gt.get(), -2, 0);
        QVERIFY(!w->panelWebscore->isVisible());
        QCOMPARE(w->OuterSize(), QSize(outer.width(), big ? 275 : 100));
    }

    // Place and state come from the settings, are kept over a run and written when it ends.
    void settings()
    {
        QPoint moved;
        {
            auto w = MakeWindow();
            QCOMPARE(w->geometry().topLeft(), QPoint(300, 10));
            QVERIFY(w->BigWindow());
            QVERIFY(w->isHidden());
            QVERIFY(Show(*w));
            // The player moves it, and switches it to the small state.
            w->move(120, 80);
            moved = w->geometry().topLeft();
            QTest::mouseClick(w->bttSwitchState, Qt::LeftButton);
            QCOMPARE(w->geometry().topLeft(), moved);
            // Closing only hides it.
            QVERIFY(w->close());
            QVERIFY(w->isHidden());
            // Nothing is written before the end of the run.
            QCOMPARE(FSys->ReadRegBool(QString(), QStringLiteral("Grosses Score-Fenster"), true), true);
        }
        // The place of the client area.
        QCOMPARE(FSys->ReadRegInt(QString(), QStringLiteral("Score-Left"), 0), moved.x());
        QCOMPARE(FSys->ReadRegInt(QString(), QStringLiteral("Score-Top"), 0), moved.y());
        QCOMPARE(FSys->ReadRegBool(QString(), QStringLiteral("Grosses Score-Fenster"), true), false);
        auto again = MakeWindow();
        QCOMPARE(again->geometry().topLeft(), moved);
        QVERIFY(!again->BigWindow());
        QCOMPARE(again->OuterSize(), QSize(212, 100));
        QVERIFY(!again->panelList->isVisibleTo(again.get()));
    }

    // A stored place off every screen still shows the window, and stays stored until the player
    // moves it.
    void placeKeptOnScreen()
    {
        FSys->SaveRegInt(QString(), QStringLiteral("Score-Left"), 5000);
        FSys->SaveRegInt(QString(), QStringLiteral("Score-Top"), -4000);
        {
            auto w = MakeWindow();
            QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().contains(w->geometry()));
        }
        QCOMPARE(FSys->ReadRegInt(QString(), QStringLiteral("Score-Left"), 0), 5000);
        QCOMPARE(FSys->ReadRegInt(QString(), QStringLiteral("Score-Top"), 0), -4000);
    }

    void translation()
    {
        auto gt = GameWith(ListOf({300, 200}));
        QVERIFY(gt);
        auto w = MakeWindow();
        QCOMPARE(w->windowTitle(), QStringLiteral("Scores"));
        QCOMPARE(w->bttSendResults->text(), QStringLiteral("Publish scores"));
        QCOMPARE(w->bttSwitchState->toolTip(), QStringLiteral("Switch between big and small window."));
        QVERIFY(w->bttSwitchState->text().isEmpty());
        QCOMPARE(w->lblTit3->text(), QStringLiteral("Averg. time per game"));
        w->UpdateScores(gt.get(), 1, 0);
        const QStringList captions{"Rank", "Player", "Points", "Date", "Stones", "Time", "Best move"};
        for (int round = 0; round < 2; ++round) {
            FLang->ProcStrings(w->objectName());
            QCOMPARE(w->listScores->columnCount(), 7);
            QCOMPARE(w->listScores->topLevelItemCount(), 0);
            w->UpdateScores(gt.get(), -2, 0);
            QCOMPARE(w->listScores->topLevelItemCount(), 2);
        }
        QStringList shown;
        for (int c = 0; c < w->listScores->columnCount(); ++c)
            shown << w->listScores->headerItem()->text(c);
        QCOMPARE(shown, captions);
        QCOMPARE(w->LastGameIndex(), 1);
    }

    // What the service receives for a table of entries: the request line with its query, and
    // the program's name in the From header; the result page gets the answer as its status.
    void publishRequest_data()
    {
        QTest::addColumn<TScoreEntry>("entry");
        QTest::addColumn<int>("bonus");
        QTest::addColumn<QByteArray>("query");
        TScoreEntry lee = Entry(12, QStringLiteral("Lee, Anna"), 36.5);
        lee.Mail = QStringLiteral("x.y");
        QTest::newRow("commas, mail with a full stop, date with a fraction")
            << lee << 0
            << QByteArray("Score=Lee+Anna,x%2Ey,12,3,45,20,36.5&GameID=default&GameCfg=005&GameStat=1904881858");
        // Escapes of characters an address may also carry plainly travel as the game wrote them.
        TScoreEntry ann = Entry(12, QStringLiteral("Ann-Kathrin"), 36.5);
        ann.Mail = QStringLiteral("a~b.c_d");
        QTest::newRow("hyphen, tilde, full stop, underscore")
            << ann << 0
            << QByteArray("Score=Ann%2DKathrin,a%7Eb%2Ec%5Fd,12,3,45,20,36.5&GameID=default&GameCfg=005&GameStat=1904881858");
        QTest::newRow("empty mail, bonus 200, whole date")
            << Entry(120, QStringLiteral("Tester"), 45000.0) << 200
            << QByteArray(
                   "Score=Tester,%2520,120,3,45,20,45000&GameID=default&GameCfg=005&GameStat=630105323&Bonus=200");
        TScoreEntry high = Entry(100, QStringLiteral("Jürgen"), 45000.5);
        high.Mail = QStringLiteral("a,b@c");
        QTest::newRow("checksum above 2^31, bonus 0")
            << high << 0
            << QByteArray("Score=J%FCrgen,ab%40c,100,3,45,20,45000.5&GameID=default&GameCfg=005&GameStat=2865901093");
    }

    void publishRequest()
    {
        QFETCH(TScoreEntry, entry);
        QFETCH(int, bonus);
        QFETCH(QByteArray, query);
        TWebService service;
        service.Body = "Platz 3";
        bool busyMeanwhile = false;
        auto w = MakeWindow();
        service.OnRequest = [&] {
            busyMeanwhile = !w->bttSendResults->isEnabled() && w->cursor().shape() == Qt::WaitCursor;
        };
        FWebScoreURL = service.Base();
        TScoreList list;
        list.GamesPlayed = 1;
        list.Entries[0] = entry;
        auto gt = GameWith(list);
        QVERIFY(gt);
        QVERIFY(Show(*w));
        w->UpdateScores(gt.get(), 0, bonus);
        // The main window releases its game types with their boards; the window keeps what it needs.
        gt.reset();
        QVERIFY(Publish(*w));
        QCOMPARE(FErrors, QStringList());
        QCOMPARE(service.Requests.size(), 1);
        QCOMPARE(service.Requests.at(0).Line, "GET /plk/Writescore.php?" + query + " HTTP/1.1");
        QCOMPARE(service.Header(0, "From"), QByteArray("PlinkNGV1"));
        QVERIFY(busyMeanwhile);
        QVERIFY(w->bttSendResults->isEnabled());
        QCOMPARE(w->cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(FOpened,
                 QList<QUrl>{QUrl(service.Base() + QStringLiteral("Showscore.php?&GameID=default&Status=Platz+3"))});
        QVERIFY(FMessages.isEmpty());
        QCOMPARE(FInfos, QStringList{LoadText(ProgramModule, 890)});
    }

    void publishOutcomes_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("statusShown"); // empty with an error
        QTest::addColumn<int>("error"); // text number, 0 for none
        QTest::addColumn<int>("requests");
        const QByteArray long45 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghi";
        QTest::newRow("status cut to 30") << "answer" << 200 << long45 << "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123" << 0 << 1;
        QTest::newRow("empty answer") << "answer" << 200 << QByteArray() << "" << 0 << 1;
        QTest::newRow("error status, body still taken")
            << "answer" << 500 << QByteArray("Datenbank voll") << "Datenbank+voll" << 0 << 1;
        QTest::newRow("not found, body taken")
            << "answer" << 404 << QByteArray("kein Spiel") << "kein+Spiel" << 0 << 1;
        QTest::newRow("redirect followed") << "moved" << 200 << QByteArray("nach Umzug") << "nach+Umzug" << 0 << 2;
        // The record goes to the game type's own service only.
        QTest::newRow("redirect to another host refused") << "away" << 200 << QByteArray("OK") << "" << 436 << 1;
        // The status can add no parameter of its own, nor a zero byte.
        QTest::newRow("status with parameters")
            << "answer" << 200 << QByteArray("x&GameID=other%00") << "x%26GameID%3Dother%2500" << 0 << 1;
        // A user name and password in the base address stay out of the browser's command line.
        QTest::newRow("credentials in the base") << "userinfo" << 200 << QByteArray("OK") << "OK" << 0 << 1;
        // Script names are appended directly: a base without its final slash names other scripts.
        QTest::newRow("base without its final slash") << "noslash" << 0 << QByteArray() << "" << 436 << 0;
        QTest::newRow("answer with a fragment mark") << "answer" << 200 << QByteArray("1#x") << "1%23x" << 0 << 1;
        QTest::newRow("refused port") << "refused" << 0 << QByteArray() << "" << 436 << 0;
        QTest::newRow("never answers") << "silent" << 0 << QByteArray() << "" << 436 << 1;
        QTest::newRow("no browser") << "nobrowser" << 200 << QByteArray("OK") << "" << 437 << 1;
        QTest::newRow("not a web address") << "file" << 0 << QByteArray() << "" << 436 << 0;
        // One press sends one request, whatever the service does with the connection.
        QTest::newRow("answer ends with the connection") << "nolength" << 200 << QByteArray("Rang 2") << "Rang+2" << 0 << 1;
        QTest::newRow("closed without an answer") << "hangup" << 0 << QByteArray() << "" << 436 << 1;
        QTest::newRow("connection reset") << "reset" << 0 << QByteArray() << "" << 436 << 1;
        QTest::newRow("slow answer") << "slow" << 200 << QByteArray("Rang 3") << "Rang+3" << 0 << 1;
    }

    void publishOutcomes()
    {
        QFETCH(QString, how);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, statusShown);
        QFETCH(int, error);
        QFETCH(int, requests);
        TWebService service;
        service.Status = status;
        service.Body = body;
        QString base = service.Base();
        TWebService other(QHostAddress(QStringLiteral("127.0.0.2")));
        if (how == QLatin1String("moved")) {
            base = service.Base("/moved/");
        } else if (how == QLatin1String("away")) {
            QVERIFY2(other.Port() != 0, "no second service on 127.0.0.2");
            service.AwayTo = other.Base("/plk/").toLatin1();
            base = service.Base("/away/");
        } else if (how == QLatin1String("userinfo")) {
            base = QStringLiteral("http://player:secret@127.0.0.1:%1/plk/").arg(service.Port());
        } else if (how == QLatin1String("noslash")) {
            base = service.Base("/plk");
        } else if (how == QLatin1String("refused")) {
            QTcpServer closed;
            QVERIFY(closed.listen(QHostAddress::LocalHost));
            base = QStringLiteral("http://127.0.0.1:%1/plk/").arg(closed.serverPort());
        } else if (how == QLatin1String("silent")) {
            service.Mode = TWebService::TMode::Silent;
            FTimeoutMs = 300;
        } else if (how == QLatin1String("nobrowser")) {
            FBrowserWorks = false;
        } else if (how == QLatin1String("file")) {
            base = QStringLiteral("file:///tmp/plk/");
        } else if (how == QLatin1String("nolength")) {
            service.Mode = TWebService::TMode::NoLength;
        } else if (how == QLatin1String("hangup")) {
            service.Mode = TWebService::TMode::Hangup;
        } else if (how == QLatin1String("reset")) {
            service.Mode = TWebService::TMode::Reset;
        } else if (how == QLatin1String("slow")) {
            service.Mode = TWebService::TMode::Slow;
        }
        FWebScoreURL = base;
        FGameName = QStringLiteral("Zovoz Uvid");
        auto gt = GameWith(ListOf({500}));
        QVERIFY(gt);
        auto w = MakeWindow();
        QVERIFY(Show(*w));
        w->UpdateScores(gt.get(), 0, 0);
        QVERIFY(Publish(*w));
        // A request sent again would follow at once.
        QTest::qWait(200);
        QCOMPARE(service.Requests.size(), requests);
        QCOMPARE(other.Requests.size(), 0);
        if (how == QLatin1String("moved"))
            QVERIFY(service.Requests.at(1).Line.startsWith("GET /plk/Writescore.php?Score=P0,%2520,500,"));
        if (error == 0) {
            QCOMPARE(FErrors, QStringList());
            QCOMPARE(FOpened.size(), 1);
            QUrl pageBase = AddressUrl(base);
            pageBase.setUserInfo(QString());
            QCOMPARE(FOpened.at(0).toEncoded(),
                     pageBase.toEncoded() + "Showscore.php?&GameID=Zovoz%20Uvid&Status=" + statusShown.toLatin1());
            QCOMPARE(FInfos, QStringList{LoadText(ProgramModule, 890)});
        } else {
            // When the result got through but no browser shows its page, the player learns both.
            const QString text = error == 437
                ? LoadText(ProgramModule, 437) + base + QStringLiteral(".\n\n") + LoadText(ProgramModule, 891)
                : LoadText(ProgramModule, 436) + QLatin1Char(' ') + base + QLatin1Char('.');
            QCOMPARE(FErrors, QStringList{text});
            QCOMPARE(FOpened.size(), error == 437 ? 1 : 0);
            QVERIFY(FInfos.isEmpty());
        }
        QVERIFY(w->bttSendResults->isEnabled());
        QCOMPARE(w->cursor().shape(), Qt::ArrowCursor);
        QVERIFY(!w->Publishing());
    }

    // Only the game just recorded can be published, and only until the game type changes; the
    // entry, the bonus and the address are those of the latest refresh.
    void whatIsPublished()
    {
        TWebService service;
        FWebScoreURL = service.Base();
        auto w = MakeWindow();
        QVERIFY(Show(*w));
        auto gt = GameWith(ListOf({9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 8}));
        QVERIFY(gt);

        w->UpdateScores(gt.get(), -1, 0);
        QVERIFY(Publish(*w));
        QCOMPARE(FErrors, QStringList{LoadText(ProgramModule, 435)});
        QVERIFY(service.Requests.isEmpty());
        QVERIFY(w->bttSendResults->isEnabled());

        // The spill row is still the last game after a refresh that keeps the mark.
        FErrors.clear();
        w->UpdateScores(gt.get(), 10, 0);
        w->UpdateScores(gt.get(), -2, 50);
        QVERIFY(Publish(*w));
        QCOMPARE(FErrors, QStringList());
        QCOMPARE(service.Requests.size(), 1);
        QVERIFY(service.Requests.at(0).Line.startsWith("GET /plk/Writescore.php?Score=P10,%2520,8,"));
        QVERIFY(service.Requests.at(0).Line.endsWith("&Bonus=50 HTTP/1.1"));

        // Another game type: nothing to publish.
        w->UpdateScores(gt.get(), -1, 0);
        QVERIFY(Publish(*w));
        QCOMPARE(FErrors, QStringList{LoadText(ProgramModule, 435)});
        QCOMPARE(service.Requests.size(), 1);
    }

    // A window that goes while its request waits leaves nothing behind that could still run.
    void closedWhilePublishing()
    {
        TWebService service;
        service.Mode = TWebService::TMode::Silent;
        FWebScoreURL = service.Base();
        auto gt = GameWith(ListOf({500}));
        QVERIFY(gt);
        auto w = MakeWindow();
        QVERIFY(Show(*w));
        w->UpdateScores(gt.get(), 0, 0);
        QTest::mouseClick(w->bttSendResults, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(service.Requests.size(), 1, kWait);
        QVERIFY(w->Publishing());
        QVERIFY(!w->bttSendResults->isEnabled());
        w.reset();
        QTest::qWait(50);
        QVERIFY(FErrors.isEmpty());
        QVERIFY(FOpened.isEmpty());
    }
};

QTEST_MAIN(TestScoreWindow)
#include "tst_scorewindow.moc"
