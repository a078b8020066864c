/*
 * Checks how game results are ranked, stored and read back, and what happens to the score file
 * when it is damaged, unreadable, linked, locked or written by several programs. Expected bytes
 * come from TScoreFileBuilder, which encodes the format apart from the tested writer, and lists
 * are compared as text through Difference. Tests that record games take a TScoreHost from a
 * TPlayerDesk, call LoadScoreList or AddScore, and then look at the list, the reported messages
 * and the file. The program is also its own child process: main turns to recording when started
 * with --record or --record-forever, which the tests with several writers rely on.
 */
#include "gametype/ScoreList.h"

#include "common/NoHang.h"
#include "platform/Ansi.h"
#include "platform/Errors.h"
#include "platform/FileLock.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <sys/resource.h>
#include <unistd.h>

using namespace plk;

// Lets QTest::addColumn and QFETCH carry these two types in test rows.
Q_DECLARE_METATYPE(plk::TScoreList)
Q_DECLARE_METATYPE(plk::TScoreFileRead)

namespace {

// The fraction .625 is exact in binary, so a date that was stored and read back can be compared
// without rounding.
constexpr TDateTime kNow = 45292.625;
// The board has 12 * 8 = 96 fields. AddScore adds this number to SumStones, and an emptied row
// shows it as StonesLeft.
constexpr int kRows = 12;
constexpr int kColumns = 8;
const QString kAnonymous = QStringLiteral("[Anonymous]");
// loadScoreList replaces the quoted ".damaged" in this text to get the message for later copies,
// so that part has to stay in it as it is.
const QString kDamagedMessage = QStringLiteral("Could not open score file. It is kept with \".damaged\" added to its name.");
// These are 25 bytes. olderFormat_data has a row that depends on this length.
const QByteArray kMagic = QByteArrayLiteral("PlinkoraNG-Score.Version1");

// Writes score files field by field, apart from the code under test, and remembers where each
// field ends and how it shows in a list, so a cut-off file can be matched with what it still holds.
struct TScoreFileBuilder {
    QByteArray Bytes;
    // Ends[k] is the offset just past field k, and Apply[k] puts that field into a list. Only
    // Field adds to them, one entry each, so their indexes always match.
    QList<qsizetype> Ends;
    QList<std::function<void(TScoreList &)>> Apply;

    // Always little-endian, whatever the machine. Returning the builder lets the calls be chained.
    TScoreFileBuilder &Int32(qint32 v)
    {
        char b[4];
        qToLittleEndian<qint32>(v, b);
        Bytes.append(b, 4);
        return *this;
    }
    // The length comes first as four bytes, then the text with no zero byte at its end. "Ab" gives
    // 02 00 00 00 41 62.
    TScoreFileBuilder &Text(const QByteArray &t)
    {
        Int32(qint32(t.size()));
        Bytes.append(t);
        return *this;
    }
    // The bits are copied into an integer first, so the byte order can be set in the same way as
    // for numbers.
    TScoreFileBuilder &Double(double d)
    {
        quint64 bits;
        std::memcpy(&bits, &d, 8);
        char b[8];
        qToLittleEndian<quint64>(bits, b);
        Bytes.append(b, 8);
        return *this;
    }
    TScoreFileBuilder &Magic() { return Text(kMagic); }
    TScoreFileBuilder &Stats(qint32 a, qint32 b, qint32 c, qint32 d, qint32 e)
    {
        return Int32(a).Int32(b).Int32(c).Int32(d).Int32(e);
    }
    // Call this right after the bytes of the field were added: the present size is taken as the
    // field's end.
    void Field(std::function<void(TScoreList &)> apply)
    {
        Ends.append(Bytes.size());
        Apply.append(std::move(apply));
    }

    // Without current the result has the older layout, with neither magic string nor mail. That
    // makes 1 + 5 + 11 * 7 = 83 fields for the current format and 5 + 11 * 6 = 71 for the older
    // one; cutFile_data counts in these numbers.
    static TScoreFileBuilder From(const TScoreList &list, bool current)
    {
        TScoreFileBuilder b;
        if (current) {
            b.Magic();
            // The magic string leaves the list alone but still counts as a field, so cuts can be
            // numbered from the start of the file.
            b.Field([](TScoreList &) {});
        }
        const qint32 stats[5] = {list.GamesPlayed, list.SumStones, list.SumTime, list.SumStonesLeft,
                                 list.GamesUnfinished};
        for (int s = 0; s < 5; ++s) {
            b.Int32(stats[s]);
            // The value is copied into the function, as it runs later and on another list; the
            // pointers are therefore taken from that list inside.
            b.Field([s, v = stats[s]](TScoreList &l) {
                qint32 *fields[5] = {&l.GamesPlayed, &l.SumStones, &l.SumTime, &l.SumStonesLeft, &l.GamesUnfinished};
                *fields[s] = v;
            });
        }
        for (int i = 0; i < 11; ++i) {
            const TScoreEntry &e = list.Entries[i];
            b.Int32(e.Points);
            b.Field([i, v = e.Points](TScoreList &l) { l.Entries[i].Points = v; });
            b.Text(ToAnsi(e.Player));
            b.Field([i, v = e.Player](TScoreList &l) { l.Entries[i].Player = v; });
            // The mail sits between player and date, so in the older format the date follows the
            // player directly.
            if (current) {
                b.Text(ToAnsi(e.Mail));
                b.Field([i, v = e.Mail](TScoreList &l) { l.Entries[i].Mail = v; });
            }
            b.Double(e.Date);
            b.Field([i, v = e.Date](TScoreList &l) { l.Entries[i].Date = v; });
            b.Int32(e.StonesLeft);
            b.Field([i, v = e.StonesLeft](TScoreList &l) { l.Entries[i].StonesLeft = v; });
            b.Int32(e.Time);
            b.Field([i, v = e.Time](TScoreList &l) { l.Entries[i].Time = v; });
            b.Int32(e.BestMove);
            b.Field([i, v = e.BestMove](TScoreList &l) { l.Entries[i].BestMove = v; });
        }
        return b;
    }

    // What a reader that starts from an all-zero list holds after the first count fields.
    TScoreList Expected(int count) const
    {
        // The count may not exceed the size of Apply. For the current format, 7 gives the magic
        // string, the five statistics and the points of row 0.
        TScoreList l;
        for (int i = 0; i < count; ++i)
            Apply[i](l);
        return l;
    }
};

TScoreList SampleList()
{
    TScoreList l;
    // The value lies above 256, the longest text allowed, so a reader mistaking it for a text
    // length would report damage.
    l.GamesPlayed = 300;
    l.SumStones = 28800;
    l.SumTime = 7261;
    l.SumStonesLeft = 1234;
    l.GamesUnfinished = 17;
    for (int i = 0; i < 11; ++i) {
        TScoreEntry &e = l.Entries[i];
        // The points fall from 1000 in row 0 to 100 in row 10, so the rows are in ranking order.
        e.Points = 1000 - 90 * i;
        e.Player = QStringLiteral("Player %1").arg(i);
        e.Mail = QStringLiteral("p%1@example.org").arg(i);
        e.Date = 45000.5 + i;
        e.StonesLeft = i;
        e.Time = 60 + i;
        e.BestMove = 7 * i;
    }
    // Characters outside ASCII test the conversion to ANSI bytes and back.
    l.Entries[0].Player = QStringLiteral("H\u00f6he \u20ac");
    l.Entries[1].Player = QString(256, QLatin1Char('x')); // the longest text a reader takes
    return l;
}

// Seventeen significant digits tell any two different doubles apart, so equal texts mean equal
// dates.
QString Describe(const TScoreEntry &e)
{
    return QStringList{QString::number(e.Points), e.Player, e.Mail, QString::number(e.Date, 'g', 17),
                       QString::number(e.StonesLeft), QString::number(e.Time), QString::number(e.BestMove)}
        .join(QLatin1Char('|'));
}

// Empty when the lists agree, else one line per difference.
QString Difference(const TScoreList &actual, const TScoreList &expected)
{
    QStringList out;
    // The expected value is the second one, as in QCOMPARE; swapping them would turn the message
    // round.
    auto stat = [&](const char *name, qint32 a, qint32 e) {
        if (a != e)
            out << QStringLiteral("%1: %2, expected %3").arg(QLatin1String(name)).arg(a).arg(e);
    };
    stat("GamesPlayed", actual.GamesPlayed, expected.GamesPlayed);
    stat("SumStones", actual.SumStones, expected.SumStones);
    stat("SumTime", actual.SumTime, expected.SumTime);
    stat("SumStonesLeft", actual.SumStonesLeft, expected.SumStonesLeft);
    stat("GamesUnfinished", actual.GamesUnfinished, expected.GamesUnfinished);
    // A row is compared as one text, so a single wrong field prints the whole row on both sides.
    for (int i = 0; i < 11; ++i) {
        const QString a = Describe(actual.Entries[i]);
        const QString e = Describe(expected.Entries[i]);
        if (a != e)
            out << QStringLiteral("row %1: %2, expected %3").arg(i).arg(a, e);
    }
    return out.join(QLatin1Char('\n'));
}

// A file that is missing or cannot be opened gives the same empty result as an empty file.
// Comparing with known content therefore also proves that the file is there.
QByteArray ReadAll(const QString &fileName)
{
    QFile f(fileName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces the content in place, without a lock or a temporary file, so tests can put any bytes
// where the game will look.
bool WriteAll(const QString &fileName, const QByteArray &bytes)
{
    QFile f(fileName);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Stands in for the game type's player texts and the player dialog.
struct TPlayerDesk {
    QString UserName;
    QString UserMail;
    // By default the dialog is cancelled, so tests that only set UserName get that name stored.
    bool Confirm = false;
    QString AnswerName;
    QString AnswerMail;
    // Counts the dialogs, since a result that takes no row must not open one.
    int Asked = 0;
    QString ShownName;
    QString ShownMail;

    // The host points at this desk's texts and its dialog function uses the desk itself, so the
    // desk must outlive it. Several hosts from one desk share the same player texts and counter.
    TScoreHost Context(const QString &scoreFile)
    {
        TScoreHost c;
        c.Rows = kRows;
        c.Columns = kColumns;
        c.UserName = &UserName;
        c.UserMail = &UserMail;
        c.AnonymousName = kAnonymous;
        c.ScoreFile = scoreFile;
        // What the dialog is given is kept before it is overwritten, so tests can check the
        // proposed texts and the answer apart from each other.
        c.AskPlayer = [this](QString &name, QString &mail) {
            ++Asked;
            ShownName = name;
            ShownMail = mail;
            // Even a cancelled dialog has had its fields edited; those edits must not count.
            name = AnswerName;
            mail = AnswerMail;
            return Confirm;
        };
        // A fixed time makes the dates of new and emptied rows predictable.
        c.Now = [] { return kNow; };
        return c;
    }
};

// Rows 0.. with the given points, the players named "p0", "p1", ...; the rest empty.
TScoreList ListWith(const QList<int> &points)
{
    TScoreList l;
    // The time 1000 differs from kNow, so a row that AddScore empties can be told from one that
    // was empty before.
    ClearScores(l, kRows, kColumns, 1000);
    // Small starting values that are not zero, so a statistic that is overwritten instead of added
    // to gives a wrong sum in addScore.
    l.GamesPlayed = 7;
    l.SumStones = 100;
    l.SumTime = 50;
    l.SumStonesLeft = 10;
    l.GamesUnfinished = 2;
    for (int i = 0; i < points.size(); ++i) {
        TScoreEntry &e = l.Entries[i];
        e.Points = points[i];
        e.Player = QStringLiteral("p%1").arg(i);
        e.Mail = QStringLiteral("m%1").arg(i);
        e.Date = 2000 + i;
        e.StonesLeft = i;
        e.Time = 10 + i;
        e.BestMove = 20 + i;
    }
    return l;
}

// Fills up to the 11 rows of a list; an empty name stands for a row without a result.
QStringList Players(QStringList players)
{
    while (players.size() < 11)
        players << QString();
    return players;
}

// Numbered(3) gives "p0", "p1", "p2", the names ListWith hands out.
QStringList Numbered(int count)
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << QStringLiteral("p%1").arg(i);
    return out;
}

} // namespace

// The class has no fields, so only process-wide state passes from one test to the next. The error
// display and the file size limit are put back by the tests that change them; the ignored SIGXFSZ
// stays ignored.
class TestScoreList : public QObject {
    Q_OBJECT

private slots:
    void addScore_data();
    void addScore();
    void addScorePlayer_data();
    void addScorePlayer();
    void writeFailureKeepsOldFile_data();
    void writeFailureKeepsOldFile();
    void currentFormat();
    void olderFormat_data();
    void olderFormat();
    void cutFile_data();
    void cutFile();
    void cutInsideValue_data();
    void cutInsideValue();
    void damagedText_data();
    void damagedText();
    void loadScoreList_data();
    void loadScoreList();
    void unreadableFileIsLeftAlone_data();
    void unreadableFileIsLeftAlone();
    void scoreFileBehindALink_data();
    void scoreFileBehindALink();
    void copiesKeepEachOthersResults();
    void copiesRecordingAtOnce();
    void lockHeldByAnotherProgram();
    void statisticsStopAtTheTop_data();
    void statisticsStopAtTheTop();
    void fuzzRegressions_data();
    void fuzzRegressions();
    void killDuringWrite();
};

// Rows 0 to 9 are the ranking. Row 10 is the spill row, where a result goes that earned points but
// did not reach the ranking, or the one pushed out of row 9.
void TestScoreList::addScore_data()
{
    QTest::addColumn<QList<int>>("before"); // points of rows 0.., played by "p0", "p1", ...
    QTest::addColumn<int>("points");
    QTest::addColumn<bool>("finished");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("after"); // the player of each row; "new" is the new result

    const QList<int> ten(10, 100);
    // Here row 10 is already taken, by a result of 50 points.
    const QList<int> tenAndSpill = ten + QList<int>{50};
    QTest::newRow("first game takes row 0") << QList<int>{} << 120 << true << 0 << Players({"new"});
    // The new 400 equals p1 in row 1, so it goes to row 2 and p2 moves down to row 3. Whoever
    // reached the points first stays ahead.
    QTest::newRow("equal points go below") << QList<int>{500, 400, 300} << 400 << true << 2
                                           << Players({"p0", "p1", "new", "p2"});
    QTest::newRow("ten equal rows: an equal result spills to row 10")
        << ten << 100 << true << 10 << Players(Numbered(10) << "new");
    QTest::newRow("ten equal rows: a better result pushes row 9 to row 10")
        << ten << 101 << true << 0 << Players(QStringList{"new"} + Numbered(10));
    // With 40 points the new result is worse than the 50 in row 10 and still replaces it, because
    // only rows 0 to 9 are compared.
    QTest::newRow("the last game's spill row does not hold the bar")
        << tenAndSpill << 40 << true << 10 << Players(Numbered(10) << "new");
    // The result is -1, yet the list changes: the spill row belongs to the latest game only.
    QTest::newRow("a result that takes no row still empties the spill row")
        << tenAndSpill << 0 << true << -1 << Players(Numbered(10));
    QTest::newRow("zero points take no row") << QList<int>{500} << 0 << true << -1 << Players({"p0"});
    QTest::newRow("negative points take no row") << QList<int>{500} << -20 << true << -1 << Players({"p0"});
    // The flag counts towards GamesUnfinished but has no say in the ranking.
    QTest::newRow("an abandoned game still takes a row")
        << QList<int>{500} << 300 << false << 1 << Players({"p0", "new"});
}

void TestScoreList::addScore()
{
    QFETCH(QList<int>, before);
    QFETCH(int, points);
    QFETCH(bool, finished);
    QFETCH(int, row);
    QFETCH(QStringList, after);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("game.pks"));
    TScoreList list = ListWith(before);
    // Kept because AddScore moves rows about: a row that should hold "p3" is compared with row 3
    // of this copy.
    const TScoreList old = list;
    TPlayerDesk desk;
    desk.UserName = QStringLiteral("new");

    QCOMPARE(AddScore(list, desk.Context(file), points, 5, 33, 44, finished), row);
    // The player is asked once when the result takes a row, and not at all otherwise.
    QCOMPARE(desk.Asked, row >= 0 ? 1 : 0);

    // The mail stays empty because the desk has none and its dialog is cancelled.
    TScoreEntry fresh;
    fresh.Points = qMax(points, 0);
    fresh.Player = QStringLiteral("new");
    fresh.Date = kNow;
    fresh.StonesLeft = 5;
    fresh.Time = 33;
    fresh.BestMove = 44;
    // An emptied row carries the time of emptying and a full board of 96 stones left, not zeros.
    TScoreEntry emptied;
    emptied.Date = kNow;
    emptied.StonesLeft = kRows * kColumns;
    for (int i = 0; i < 11; ++i) {
        const QString &who = after[i];
        const QString actual = Describe(list.Entries[i]);
        if (who == QLatin1String("new"))
            QCOMPARE(actual, Describe(fresh));
        else if (!who.isEmpty())
            QCOMPARE(actual, Describe(old.Entries[who.mid(1).toInt()]));
        else if (i == 10 && row < 0)
            QCOMPARE(actual, Describe(emptied));
        else
            QCOMPARE(list.Entries[i].Points, 0);
    }

    // The statistics count every game, with a row or without. ListWith starts them at 7, 100, 50,
    // 10 and 2, so one game gives 8, 196, 83 and 15, and 3 unfinished if it was abandoned.
    QCOMPARE(list.GamesPlayed, 8);
    QCOMPARE(list.SumStones, 100 + kRows * kColumns);
    QCOMPARE(list.SumTime, 83);
    QCOMPARE(list.SumStonesLeft, 15);
    QCOMPARE(list.GamesUnfinished, finished ? 2 : 3);

    // The file is rewritten for every recorded game, also one that takes no row.
    TScoreList stored;
    QCOMPARE(ReadScoreFile(file, stored), TScoreFileRead::Ok);
    QCOMPARE(Difference(stored, list), QString());
}

void TestScoreList::addScorePlayer_data()
{
    QTest::addColumn<QString>("userName");
    QTest::addColumn<QString>("userMail");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QString>("answerName");
    QTest::addColumn<QString>("answerMail");
    QTest::addColumn<QString>("shownName");
    QTest::addColumn<QString>("storedName");
    QTest::addColumn<QString>("storedMail");

    const QString ann = QStringLiteral("Ann");
    const QString annMail = QStringLiteral("ann@example.org");
    QTest::newRow("OK takes the edited texts") << ann << annMail << true << "Bob"
                                               << "bob@example.org" << ann << "Bob"
                                               << "bob@example.org";
    // The dialog returns 40 and 60 characters; 30 and 50 of them are kept, both in the row and as
    // the last player's texts.
    QTest::newRow("OK cuts them to 30 and 50 characters")
        << ann << QString() << true << QString(40, 'n') << QString(60, 'm') << ann << QString(30, 'n')
        << QString(50, 'm');
    QTest::newRow("a cleared name is stored as anonymous")
        << ann << annMail << true << QString() << QString() << ann << kAnonymous << QString();
    QTest::newRow("an empty name is shown as anonymous")
        << QString() << annMail << false << "Zed" << "z" << kAnonymous << kAnonymous << annMail;
    QTest::newRow("cancel keeps the texts shown") << ann << annMail << false << "Zed"
                                                  << "z" << ann << ann << annMail;
}

void TestScoreList::addScorePlayer()
{
    QFETCH(QString, userName);
    QFETCH(QString, userMail);
    QFETCH(bool, confirm);
    QFETCH(QString, answerName);
    QFETCH(QString, answerMail);
    QFETCH(QString, shownName);
    QFETCH(QString, storedName);
    QFETCH(QString, storedMail);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    TPlayerDesk desk;
    desk.UserName = userName;
    desk.UserMail = userMail;
    desk.Confirm = confirm;
    desk.AnswerName = answerName;
    desk.AnswerMail = answerMail;
    TScoreList list;
    // In an empty list 300 points take row 0, so the checks below know where to look.
    ClearScores(list, kRows, kColumns, 0);

    QCOMPARE(AddScore(list, desk.Context(dir.filePath(QStringLiteral("g.pks"))), 300, 0, 0, 0, true), 0);
    QCOMPARE(desk.ShownName, shownName);
    // The mail is shown as it is, also when it is empty.
    QCOMPARE(desk.ShownMail, userMail);
    QCOMPARE(list.Entries[0].Player, storedName);
    QCOMPARE(list.Entries[0].Mail, storedMail);
    // The game type keeps them as the last player's.
    QCOMPARE(desk.UserName, storedName);
    QCOMPARE(desk.UserMail, storedMail);
}

void TestScoreList::writeFailureKeepsOldFile_data()
{
    QTest::addColumn<QString>("failure");
    QTest::newRow("read-only folder") << "read-only";
    QTest::newRow("the disk fills up while writing") << "full";
}

void TestScoreList::writeFailureKeepsOldFile()
{
    QFETCH(QString, failure);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString name = QStringLiteral("game.pks");
    const QString file = dir.filePath(name);
    const TScoreList old = SampleList();
    QVERIFY(WriteScoreFile(file, old));
    const QByteArray oldBytes = ReadAll(file);

    // Both the permissions and the size limit are read before anything is changed, so they can be
    // put back exactly.
    const QFileDevice::Permissions folderPermissions = QFile::permissions(dir.path());
    rlimit savedLimit{};
    QVERIFY(getrlimit(RLIMIT_FSIZE, &savedLimit) == 0);
    // Covers the early returns of QVERIFY and QSKIP. Without it the later tests would run with the
    // small limit, and the folder could not be cleared away.
    auto restore = qScopeGuard([&] {
        setrlimit(RLIMIT_FSIZE, &savedLimit);
        QFile::setPermissions(dir.path(), folderPermissions);
    });
    if (failure == QLatin1String("read-only")) {
        QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        // Permissions do not hold back every user, root for one. If the probe can be made, this
        // failure cannot be staged and the row is skipped.
        QFile probe(dir.filePath(QStringLiteral("probe")));
        if (probe.open(QIODevice::WriteOnly)) {
            probe.remove();
            QSKIP("this user may write into read-only folders");
        }
    } else if (failure == QLatin1String("full")) {
        // Files cannot grow past 64 bytes now: the write stops partway, as on a full disk.
        std::signal(SIGXFSZ, SIG_IGN);
        // With the signal ignored, a write past the limit returns an error instead of ending the
        // process. Only the soft limit goes down, as an ordinary user could not raise the hard one
        // again.
        rlimit small = savedLimit;
        small.rlim_cur = 64;
        QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
    }

    TScoreList list = old;
    TPlayerDesk desk;
    desk.UserName = QStringLiteral("Zed");
    QString message;
    try {
        AddScore(list, desk.Context(file), 5000, 1, 2, 3, true);
    } catch (const EPlkError &e) {
        message = e.Message();
    }
    // Everything is put back before the checks, so they can read and list files normally.
    // Dismissing the guard keeps it from doing the same a second time.
    restore.dismiss();
    setrlimit(RLIMIT_FSIZE, &savedLimit);
    QFile::setPermissions(dir.path(), folderPermissions);

    QVERIFY2(message.contains(name), qPrintable(message));
    // The list already holds the result, the old file is whole, and nothing is left beside it.
    QCOMPARE(list.Entries[0].Player, QStringLiteral("Zed"));
    // The failure is reported after the game was counted, so the list in memory is one game ahead
    // of the file.
    QCOMPARE(list.GamesPlayed, old.GamesPlayed + 1);
    QCOMPARE(ReadAll(file), oldBytes);
    // Hidden and system entries are listed as well, so a temporary file left behind under any name
    // would show.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{name});
}

void TestScoreList::currentFormat()
{
    const TScoreList list = SampleList();
    const QByteArray bytes = TScoreFileBuilder::From(list, true).Bytes;
    // The length 25 is 19 00 00 00, and with the 25 bytes of text the magic field takes 29 bytes.
    QVERIFY(bytes.startsWith(QByteArray("\x19\0\0\0PlinkoraNG-Score.Version1", 29)));
    QVERIFY(bytes.contains("\x06\0\0\0H\xF6he \x80"));

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("game.pks"));
    QVERIFY(WriteScoreFile(file, list));
    // The writer must match the builder byte for byte. Reading back alone would not notice a
    // change made to the writer and the reader alike.
    QCOMPARE(ReadAll(file), bytes);

    TScoreList read;
    QCOMPARE(ReadScoreFile(file, read), TScoreFileRead::Ok);
    QCOMPARE(Difference(read, list), QString());
}

void TestScoreList::olderFormat_data()
{
    QTest::addColumn<qint32>("gamesPlayed");
    QTest::newRow("a few games") << 3;
    // A reader taking the first number for a text length would call these damaged.
    QTest::newRow("more games than a text may have bytes") << 300;
    // The file then starts with 19 00 00 00, just like the length of the magic string, so the
    // reader has to look at the bytes after it to tell the formats apart.
    QTest::newRow("as many games as the magic string has bytes") << 25;
}

void TestScoreList::olderFormat()
{
    QFETCH(qint32, gamesPlayed);

    TScoreList expected = SampleList();
    expected.GamesPlayed = gamesPlayed;
    // The older format has no place for the mail, so it must be empty after reading.
    for (TScoreEntry &e : expected.Entries)
        e.Mail.clear();
    const QByteArray bytes = TScoreFileBuilder::From(expected, false).Bytes;

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("game.pks"));
    QVERIFY(WriteAll(file, bytes));
    QStringList shown;
    SetErrorDisplay([&](const QString &m) { shown << m; });
    // The display function refers to the local list of messages, so it must be gone before that
    // list is.
    auto reset = qScopeGuard([] { SetErrorDisplay({}); });
    TPlayerDesk desk;
    const TScoreHost context = desk.Context(file);
    TScoreList list;
    LoadScoreList(context, kDamagedMessage, list);
    // An old file is no damaged file: it is taken over without a message.
    QCOMPARE(shown, QStringList());
    QCOMPARE(Difference(list, expected), QString());

    // The next recorded game stores it in the current format.
    QCOMPARE(AddScore(list, context, 0, 1, 1, 1, true), -1);
    // The game scored 0 points and took no row, but recording it still rewrote the file, now with
    // the magic string in front.
    const QByteArray rewritten = ReadAll(file);
    QVERIFY(rewritten.startsWith(QByteArray("\x19\0\0\0", 4) + kMagic));
    TScoreList again;
    QCOMPARE(ReadScoreData(rewritten, again), TScoreFileRead::Ok);
    QCOMPARE(Difference(again, list), QString());
}

void TestScoreList::cutFile_data()
{
    QTest::addColumn<bool>("current");
    QTest::addColumn<int>("fields"); // whole fields before the cut

    // For the current format, field 1 is the magic string, fields 2 to 6 are the statistics, and
    // row i ends at field 6 + 7 * (i + 1). Row 0 thus ends at 13, row 9 at 76 and row 10 at 83.
    QTest::newRow("empty file") << true << 0;
    QTest::newRow("magic string only") << true << 1;
    QTest::newRow("after the statistics") << true << 6;
    QTest::newRow("after row 0 points") << true << 7;
    QTest::newRow("after row 0 player") << true << 8;
    QTest::newRow("after row 0 mail") << true << 9;
    QTest::newRow("after row 0 date") << true << 10;
    QTest::newRow("after row 0") << true << 13;
    QTest::newRow("after row 9") << true << 76;
    QTest::newRow("before the last number") << true << 82;
    QTest::newRow("whole file") << true << 83;
    // Without the magic string and mail, the statistics end at 5 and row 0 at 11. The whole file
    // has 71 fields, so 70 leaves out the last BestMove.
    QTest::newRow("older: after the statistics") << false << 5;
    QTest::newRow("older: after row 0 player") << false << 7;
    QTest::newRow("older: after row 0") << false << 11;
    QTest::newRow("older: before the last number") << false << 70;
}

void TestScoreList::cutFile()
{
    QFETCH(bool, current);
    QFETCH(int, fields);

    const TScoreFileBuilder b = TScoreFileBuilder::From(SampleList(), current);
    // Ends holds the offset after a field, so the cut after n fields is at index n - 1; no fields
    // at all has no entry and means offset 0.
    const qsizetype cut = fields == 0 ? 0 : b.Ends[fields - 1];
    TScoreList read;
    // A file that ends too early counts as Ok, not as damaged: the fields that are there are kept
    // and the rest stay zero.
    QCOMPARE(ReadScoreData(b.Bytes.left(cut), read), TScoreFileRead::Ok);
    QCOMPARE(Difference(read, b.Expected(fields)), QString());
}

void TestScoreList::cutInsideValue_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<TScoreList>("expected");

    TScoreList stats;
    stats.GamesPlayed = 1;
    stats.SumStones = 2;
    stats.SumTime = 3;
    stats.SumStonesLeft = 4;
    stats.GamesUnfinished = 5;
    // Starts each row with the same magic string and statistics, so only the bytes added after
    // them differ.
    auto withStats = [] { return TScoreFileBuilder().Magic().Stats(1, 2, 3, 4, 5); };

    TScoreList l;
    // The bytes 78 56 are the low half of a little-endian number. With the missing upper half as
    // zero they give 0x5678.
    l.GamesPlayed = 0x5678;
    QTest::newRow("inside a number: the bytes there are taken")
        << TScoreFileBuilder().Magic().Bytes + QByteArray("\x78\x56", 2) << l;

    l = stats;
    l.Entries[0].Points = 7;
    l.Entries[0].Player = QStringLiteral("Ab");
    // The length promises 5 bytes and only 2 follow, so the player is "Ab".
    QTest::newRow("inside a text: the bytes there are taken")
        << withStats().Int32(7).Int32(5).Bytes + "Ab" << l;

    l = stats;
    l.Entries[0].Points = 7;
    // Only two of the four length bytes are there. They must not turn up as the text "AB", so the
    // player stays empty.
    QTest::newRow("inside a text's length: the rest goes nowhere")
        << withStats().Int32(7).Bytes + QByteArray("\x41\x42", 2) << l;

    l = stats;
    l.Entries[0].Points = 7;
    l.Entries[0].Player = QStringLiteral("Ab");
    l.Entries[0].Mail = QStringLiteral("m");
    l.Entries[0].StonesLeft = 9;
    // The field has 5 bytes and the text ends after 2. The reader must still pass over all 5, or
    // the mail "m" and the 9 stones left would be read from the wrong place.
    QTest::newRow("a zero byte ends a text, not its field")
        << withStats().Int32(7).Text(QByteArray("Ab\0cd", 5)).Text("m").Double(0).Int32(9).Bytes << l;
}

void TestScoreList::cutInsideValue()
{
    QFETCH(QByteArray, bytes);
    QFETCH(TScoreList, expected);

    TScoreList read;
    QCOMPARE(ReadScoreData(bytes, read), TScoreFileRead::Ok);
    QCOMPARE(Difference(read, expected), QString());
}

void TestScoreList::damagedText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<TScoreFileRead>("result");
    QTest::addColumn<TScoreList>("expected"); // what is read before the damage stays

    TScoreList l;
    l.GamesPlayed = 300;
    l.Entries[0].Points = 7;
    // Ends right before the player text of row 0, so each row can add its own kind of damage
    // there.
    auto row0 = [] { return TScoreFileBuilder().Magic().Stats(300, 0, 0, 0, 0).Int32(7); };
    QTest::newRow("player text of 257 bytes")
        << row0().Text(QByteArray(257, 'x')).Bytes << TScoreFileRead::Damaged << l;
    // The length is the largest positive number; it must be refused from its value, without trying
    // to make room for such a text.
    QTest::newRow("length far beyond the file") << row0().Int32(0x7FFFFFFF).Bytes << TScoreFileRead::Damaged << l;
    QTest::newRow("negative length") << row0().Int32(-1).Bytes + "abc" << TScoreFileRead::Damaged << l;
    // The file starts with 300 instead of a magic string, so this also shows that the limit holds
    // in the older layout.
    QTest::newRow("older format: player text of 257 bytes")
        << TScoreFileBuilder().Stats(300, 0, 0, 0, 0).Int32(7).Text(QByteArray(257, 'x')).Bytes
        << TScoreFileRead::Damaged << l;

    // The player was read before the damage in the mail, so from here on it belongs to the
    // expected list.
    l.Entries[0].Player = QStringLiteral("A");
    QTest::newRow("mail text of 257 bytes")
        << row0().Text("A").Text(QByteArray(257, 'x')).Bytes << TScoreFileRead::Damaged << l;

    // Exactly 256 bytes are allowed; the limit is passed at 257.
    l.Entries[0].Player = QString(256, 'x');
    QTest::newRow("player text of 256 bytes is whole")
        << row0().Text(QByteArray(256, 'x')).Bytes << TScoreFileRead::Ok << l;
}

void TestScoreList::damagedText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(TScoreFileRead, result);
    QFETCH(TScoreList, expected);

    TScoreList read;
    QCOMPARE(ReadScoreData(bytes, read), result);
    QCOMPARE(Difference(read, expected), QString());
}

void TestScoreList::loadScoreList_data()
{
    // A null array means that no file is made, which is not the same as an empty file.
    QTest::addColumn<QByteArray>("content"); // null: no file
    QTest::addColumn<int>("earlierCopies"); // damaged files moved aside before lie there
    QTest::addColumn<bool>("damaged");
    QTest::addColumn<qint32>("gamesPlayed");

    const QByteArray sample = ScoreFileData(SampleList());
    const QByteArray bad = TScoreFileBuilder().Magic().Stats(300, 0, 0, 0, 0).Int32(7).Text(QByteArray(300, 'x')).Bytes;
    QByteArray huge = sample;
    // One byte over the limit. It begins with a good list, yet 0 games are expected, because the
    // size is refused before anything is read.
    huge.resize(MaxScoreFileSize + 1, '\0');

    QTest::newRow("no file: an empty list") << QByteArray() << 0 << false << 0;
    QTest::newRow("readable file") << sample << 0 << false << 300;
    // The cut at 49 is 4 + 25 bytes of magic field plus 5 * 4 bytes of statistics.
    QTest::newRow("cut after the statistics: no message") << sample.left(49) << 0 << false << 300;
    QTest::newRow("text over 256 bytes: reported and moved aside") << bad << 0 << true << 300;
    QTest::newRow("an earlier copy is kept") << bad << 1 << true << 300;
    QTest::newRow("two earlier copies are kept") << bad << 2 << true << 300;
    QTest::newRow("larger than any score file") << huge << 0 << true << 0;
}

void TestScoreList::loadScoreList()
{
    QFETCH(QByteArray, content);
    QFETCH(int, earlierCopies);
    QFETCH(bool, damaged);
    QFETCH(qint32, gamesPlayed);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("game.pks"));
    // Four names are enough for two earlier copies, the new one and the name after it, which must
    // stay free.
    const QStringList copies{file + QStringLiteral(".damaged"), file + QStringLiteral(".damaged-2"),
                             file + QStringLiteral(".damaged-3"), file + QStringLiteral(".damaged-4")};
    if (!content.isNull())
        QVERIFY(WriteAll(file, content));
    for (int i = 0; i < earlierCopies; ++i)
        QVERIFY(WriteAll(copies[i], "earlier " + QByteArray::number(i)));
    QStringList shown;
    SetErrorDisplay([&](const QString &m) { shown << m; });
    auto reset = qScopeGuard([] { SetErrorDisplay({}); });

    TPlayerDesk desk;
    TScoreList list = SampleList(); // whatever was there before goes
    LoadScoreList(desk.Context(file), kDamagedMessage, list);

    // The message names the copy's name as it was made.
    QString said = kDamagedMessage;
    // One earlier copy has the plain name, so the next is "-2"; with two earlier copies it is
    // "-3".
    if (earlierCopies > 0)
        said.replace(QStringLiteral("\".damaged\""), QStringLiteral("\".damaged-%1\"").arg(earlierCopies + 1));
    QCOMPARE(shown, damaged ? QStringList{said} : QStringList());
    // A damaged file is moved, not copied, so its old name must be free afterwards. A readable one
    // stays where it is.
    QCOMPARE(QFile::exists(file), !content.isNull() && !damaged);
    // Every earlier copy stays as it was; the new one takes the next free name.
    for (int i = 0; i < earlierCopies; ++i)
        QCOMPARE(ReadAll(copies[i]), "earlier " + QByteArray::number(i));
    if (damaged)
        QCOMPARE(ReadAll(copies[earlierCopies]), content);
    // The name after the last expected copy must not exist, which shows that the file was moved
    // aside only once.
    QCOMPARE(QFile::exists(copies[earlierCopies + (damaged ? 1 : 0)]), false);
    QCOMPARE(list.GamesPlayed, gamesPlayed);
    // Without a file the rows are cleared ones, with the present time and 96 stones left. After
    // damage they are plain zeros instead.
    if (content.isNull()) {
        TScoreEntry empty;
        empty.Date = kNow;
        empty.StonesLeft = kRows * kColumns;
        for (const TScoreEntry &e : list.Entries)
            QCOMPARE(Describe(e), Describe(empty));
    } else if (damaged) {
        // Nothing after the damage: those rows stay all zero.
        QCOMPARE(Describe(list.Entries[10]), Describe(TScoreEntry()));
    }
}

void TestScoreList::unreadableFileIsLeftAlone_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a folder in its place") << "folder";
    QTest::newRow("a named pipe in its place") << "fifo";
    QTest::newRow("no permission to read it") << "permission";
}

// A score list that cannot be read may be a good one that is only unreadable for a moment: it is
// neither moved aside nor replaced by a new list.
void TestScoreList::unreadableFileIsLeftAlone()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("game.pks"));
    const QByteArray sample = ScoreFileData(SampleList());
    if (kind == QLatin1String("folder")) {
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("game.pks")));
    } else if (kind == QLatin1String("fifo")) {
        // Opening a pipe for reading normally waits until somebody opens it for writing, which
        // would freeze the game here.
        QVERIFY(test::MakeFifo(file));
    } else {
        QVERIFY(WriteAll(file, sample));
        QVERIFY(QFile::setPermissions(file, QFileDevice::WriteOwner));
        // As with the read-only folder, a user such as root can read the file anyway, and then
        // there is nothing to test.
        QFile probe(file);
        if (probe.open(QIODevice::ReadOnly))
            QSKIP("this user may read files without read permission");
    }
    // Taken before the game touches the folder, so a copy moved aside or a leftover file shows up
    // in the comparison at the end.
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    QStringList shown;
    SetErrorDisplay([&](const QString &m) { shown << m; });
    // Gives the read permission back even when a check fails, and removes the display before its
    // list of messages goes.
    auto reset = qScopeGuard([&] {
        SetErrorDisplay({});
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    });

    TPlayerDesk desk;
    desk.UserName = QStringLiteral("Zed");
    const TScoreHost context = desk.Context(file);
    TScoreList list = SampleList();
    QString message;
    // Loading and recording both run inside the guard, because each of them may open the file.
    QVERIFY(test::ReturnsWithoutAWriter(file, [&] {
        LoadScoreList(context, kDamagedMessage, list);
        try {
            AddScore(list, context, 5000, 1, 2, 3, true);
        } catch (const EPlkError &e) {
            message = e.Message();
        }
    }));

    // Reported (not as damaged), an empty list to play with, and the result kept in memory only.
    QCOMPARE(shown.size(), 1);
    // The message must name the file and differ from the one for damage, which would wrongly speak
    // of a copy being kept.
    QVERIFY2(shown[0].contains(file) && shown[0] != kDamagedMessage, qPrintable(shown[0]));
    QVERIFY2(message.contains(file), qPrintable(message));
    // The list held 300 games before loading. A count of 1 shows that loading emptied it and that
    // the game was then added.
    QCOMPARE(list.GamesPlayed, 1);
    QCOMPARE(list.Entries[0].Player, QStringLiteral("Zed"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot), before);
    if (kind == QLatin1String("permission")) {
        QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        // The file can be read again now, and it holds the same bytes as before the failed
        // attempts.
        QCOMPARE(ReadAll(file), sample);
    }
}

void TestScoreList::scoreFileBehindALink_data()
{
    // The targets are relative, so they are resolved from the save folder in which the link lies.
    QTest::addColumn<QString>("link"); // where game.pks leads
    QTest::addColumn<bool>("followed");
    QTest::newRow("to a file elsewhere") << "../elsewhere/list" << false;
    QTest::newRow("dangling, to elsewhere") << "../elsewhere/new" << false;
    QTest::newRow("to a file in the save folder") << "other.pks" << true;
    QTest::newRow("dangling, in the save folder") << "new.pks" << true;
}

// Links put into the save folder cannot carry the game's writes out of it.
void TestScoreList::scoreFileBehindALink()
{
    QFETCH(QString, link);
    QFETCH(bool, followed);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    QVERIFY(QDir(root.path()).mkpath(QStringLiteral("save")));
    QVERIFY(QDir(root.path()).mkpath(QStringLiteral("elsewhere")));
    const QString save = root.filePath(QStringLiteral("save"));
    const QString file = save + QStringLiteral("/game.pks");
    // Joins the link's text to the save folder by hand: save/../elsewhere/list becomes
    // elsewhere/list.
    const QString target = QDir::cleanPath(save + u'/' + link);
    const QByteArray sample = ScoreFileData(SampleList());
    QVERIFY(WriteAll(root.filePath(QStringLiteral("elsewhere/list")), sample));
    QVERIFY(WriteAll(save + QStringLiteral("/other.pks"), sample));
    QVERIFY(QFile::link(link, file));

    TPlayerDesk desk;
    TScoreList list;
    LoadScoreList(desk.Context(file), kDamagedMessage, list);
    AddScore(list, desk.Context(file), 7, 1, 2, 3, true);

    TScoreList stored;
    // The score must be stored under the game's own file name in every case, whether the link was
    // followed or not.
    QCOMPARE(ReadScoreFile(file, stored), TScoreFileRead::Ok);
    QCOMPARE(Difference(stored, list), QString());
    // A link that leads out of the folder is replaced by a plain file. One that stays inside is
    // kept, and its target gets the new list.
    QCOMPARE(QFileInfo(file).isSymLink(), followed);
    if (followed) {
        QCOMPARE(ReadAll(target), ReadAll(file));
    } else {
        QCOMPARE(ReadAll(root.filePath(QStringLiteral("elsewhere/list"))), sample);
        // The dangling link must not have made a new file at its far end either.
        QCOMPARE(QFile::exists(root.filePath(QStringLiteral("elsewhere/new"))), false);
    }
}

// Two copies of the game read the list when their games start and record in turn: neither loses
// what the other recorded.
void TestScoreList::copiesKeepEachOthersResults()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("game.pks"));
    TPlayerDesk first;
    TPlayerDesk second;
    first.UserName = QStringLiteral("first");
    second.UserName = QStringLiteral("second");
    TScoreList a;
    TScoreList b;
    // Both lists are read while there is no file yet, so from here on each copy believes that
    // nobody has played.
    LoadScoreList(first.Context(file), kDamagedMessage, a);
    LoadScoreList(second.Context(file), kDamagedMessage, b);
    QCOMPARE(AddScore(a, first.Context(file), 100, 1, 10, 5, true), 0);
    // The list b knows nothing of the first result. AddScore has to take in the file's present
    // state before adding, or the 100 points would be lost here.
    QCOMPARE(AddScore(b, second.Context(file), 300, 2, 20, 6, false), 0);
    // The 300 points are not in list a before this call, and still the 200 points land in row 1
    // below them.
    QCOMPARE(AddScore(a, first.Context(file), 200, 3, 30, 7, true), 1);

    TScoreList stored;
    QCOMPARE(ReadScoreFile(file, stored), TScoreFileRead::Ok);
    QCOMPARE(Difference(stored, a), QString());
    // All three games count, with 10 + 20 + 30 = 60 for the time and 1 + 2 + 3 = 6 stones left.
    QCOMPARE(stored.GamesPlayed, 3);
    QCOMPARE(stored.GamesUnfinished, 1);
    QCOMPARE(stored.SumTime, 60);
    QCOMPARE(stored.SumStonesLeft, 6);
    QCOMPARE((QStringList{stored.Entries[0].Player, stored.Entries[1].Player, stored.Entries[2].Player}),
             (QStringList{QStringLiteral("second"), QStringLiteral("first"), QStringLiteral("first")}));
}

// Recorders that run at the same time: every result arrives, and the rows are the best of all.
void TestScoreList::copiesRecordingAtOnce()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("game.pks"));
    // ChildRecord steps its points by a fixed 4, so a change of this number has to be made there
    // too.
    constexpr int kCopies = 4;
    constexpr int kGames = 25;
    std::vector<std::unique_ptr<QProcess>> children;
    for (int c = 0; c < kCopies; ++c) {
        auto child = std::make_unique<QProcess>();
        // A child prints the reason for a failure to its error channel, which this passes on to
        // the test's own output.
        child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child->start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--record"), file, QString::number(c), QString::number(kGames)});
        QVERIFY(child->waitForStarted());
        // All children are started before the first one is waited for; otherwise they would record
        // one after the other.
        children.push_back(std::move(child));
    }
    for (auto &child : children) {
        QVERIFY(child->waitForFinished(120000));
        QCOMPARE(child->exitCode(), 0);
    }
    TScoreList stored;
    QCOMPARE(ReadScoreFile(file, stored), TScoreFileRead::Ok);
    // Four copies with 25 games each make 100. Each game takes 1 as its time, so SumTime must also
    // be 100, and a lost update would lower both.
    QCOMPARE(stored.GamesPlayed, kCopies * kGames);
    QCOMPARE(stored.SumTime, kCopies * kGames);
    // Copy c scores c + 1, c + 1 + kCopies, ...: together every number from 1 up once.
    for (int i = 0; i < 10; ++i)
        QCOMPARE(stored.Entries[i].Points, kCopies * kGames - i);
}

// Somebody else sits on the lock: the result is not written over their change, the window does
// not freeze, the player hears where the result is, and it reaches the file once the lock is free.
void TestScoreList::lockHeldByAnotherProgram()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("game.pks"));
    const QByteArray sample = ScoreFileData(SampleList());
    QVERIFY(WriteAll(file, sample));
    QProcess holder;
    // The lock is taken on the folder, not on the score file. With --no-fork the process that is
    // killed later is the one holding the lock, so killing it frees the lock.
    holder.start(QStringLiteral("flock"), {QStringLiteral("--no-fork"), dir.path(), QStringLiteral("sleep"), QStringLiteral("60")});
    if (!holder.waitForStarted())
        QFAIL("flock(1) from util-linux is needed for this test and did not start");
    auto stop = qScopeGuard([&] {
        holder.kill();
        holder.waitForFinished();
    });
    // A started process does not have the lock yet. Trying with no waiting time until the lock is
    // busy makes sure that the game really meets it.
    QTRY_VERIFY_WITH_TIMEOUT(TFileLock(dir.path(), TFileLock::Folder, 0).Busy(), 20000);

    QStringList shown;
    SetErrorDisplay([&](const QString &m) { shown << m; });
    auto reset = qScopeGuard([] { SetErrorDisplay({}); });
    TPlayerDesk desk;
    desk.UserName = QStringLiteral("Zed");
    TScoreList list = SampleList();
    QString thrown;
    try {
        AddScore(list, desk.Context(file), 5000, 1, 2, 3, true);
    } catch (const EPlkError &e) {
        thrown = e.Message();
    }
    // Unlike a failed write, a held lock raises no exception: the result is only delayed, and the
    // player is told through the error display.
    QCOMPARE(thrown, QString());
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].contains(file) && shown[0].contains(QLatin1String("saved")), qPrintable(shown[0]));
    QCOMPARE(list.Entries[0].Player, QStringLiteral("Zed"));
    QCOMPARE(ReadAll(file), sample);

    // The holder's change meanwhile stays, and the result joins it.
    TScoreList changed = SampleList();
    changed.GamesPlayed = 1000;
    // Written without asking for the lock, in the part of the program that holds it.
    QVERIFY(WriteAll(file, ScoreFileData(changed)));
    holder.kill();
    holder.waitForFinished();
    TScoreList stored;
    // The macro keeps the event loop running while it waits, so delayed work can take place. The
    // count must be 1000 + 1; a count of 301 would mean that the game's older list had replaced
    // the holder's change.
    QTRY_VERIFY_WITH_TIMEOUT(ReadScoreFile(file, stored) == TScoreFileRead::Ok && stored.GamesPlayed == 1001, 20000);
    QCOMPARE(stored.Entries[0].Player, QStringLiteral("Zed"));
    QCOMPARE(stored.Entries[0].Points, 5000);
}

// Counts and sums from a file at the top of their range stay there: never negative.
void TestScoreList::statisticsStopAtTheTop_data()
{
    QTest::addColumn<int>("field"); // 0 GamesPlayed .. 4 GamesUnfinished
    for (int f = 0; f < 5; ++f)
        QTest::newRow(qPrintable(QStringLiteral("field %1").arg(f))) << f;
}

void TestScoreList::statisticsStopAtTheTop()
{
    QFETCH(int, field);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("game.pks"));
    TScoreList full = SampleList();
    // The order follows the numbers in the field column, and the array of stored values below has
    // to keep the same order.
    qint32 *fields[5] = {&full.GamesPlayed, &full.SumStones, &full.SumTime, &full.SumStonesLeft, &full.GamesUnfinished};
    *fields[field] = std::numeric_limits<qint32>::max();
    QVERIFY(WriteAll(file, ScoreFileData(full)));
    TPlayerDesk desk;
    TScoreList list = full;
    // An abandoned game with 7 stones left and a time of 9 raises all five statistics, so
    // whichever one is at its top is pushed against it.
    AddScore(list, desk.Context(file), 0, 7, 9, 0, false);
    TScoreList stored;
    QCOMPARE(ReadScoreFile(file, stored), TScoreFileRead::Ok);
    const qint32 values[5] = {stored.GamesPlayed, stored.SumStones, stored.SumTime, stored.SumStonesLeft, stored.GamesUnfinished};
    QCOMPARE(values[field], std::numeric_limits<qint32>::max());
    // The other four are checked too, so none of them may turn negative beside the full one.
    for (qint32 v : values)
        QVERIFY(v >= 0);
}

void TestScoreList::fuzzRegressions_data()
{
    QTest::addColumn<QString>("path");
    const QDir folder(QStringLiteral(PLK_SCORE_REGRESSIONS));
    const QStringList names = folder.entryList(QDir::Files, QDir::Name);
    // Without this check an empty or misplaced folder would pass unnoticed, as there would be no
    // input to run.
    QVERIFY2(!names.isEmpty(), "the regression folder holds no inputs");
    for (const QString &name : names)
        QTest::newRow(qPrintable(name)) << folder.filePath(name);
}

void TestScoreList::fuzzRegressions()
{
    QFETCH(QString, path);
    TScoreList list;
    // For inputs that are refused, getting this far without a crash or a hang is all that is
    // asked.
    if (ReadScoreFile(path, list) != TScoreFileRead::Ok)
        return;
    // Whatever was read is stored again unchanged.
    TScoreList again;
    QCOMPARE(ReadScoreData(ScoreFileData(list), again), TScoreFileRead::Ok);
    QCOMPARE(Difference(again, list), QString());
}

namespace {

// Records games into the score file until killed; each row's points match the game count.
int ChildRecordForever(const QString &file)
{
    TScoreList list;
    // The result is not looked at: in the first round there is no file, and the list then starts
    // from zero games.
    ReadScoreFile(file, list);
    QString name = QStringLiteral("Kai"), mail;
    TScoreHost context;
    context.Rows = 12;
    context.Columns = 8;
    context.UserName = &name;
    context.UserMail = &mail;
    context.ScoreFile = file;
    // Confirms the dialog without editing it, so the name "Kai" stays.
    context.AskPlayer = [](QString &, QString &) { return true; };
    context.Now = [] { return 46000.0; };
    // Game number n scores n points, so each new game is the best so far. killDuringWrite uses
    // this to check the rows against the count.
    for (;;)
        AddScore(list, context, list.GamesPlayed + 1, 0, 0, 0, true);
}

} // namespace

// The file is replaced, never rewritten in place: however a writer dies, what is there reads
// whole and agrees with itself.
void TestScoreList::killDuringWrite()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("g.pks"));
    int last = 0;
    for (int round = 0; round < 6; ++round) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--record-forever"), file});
        QVERIFY(child.waitForStarted());
        // Each round has to get beyond the games already in the file: 20 more in round 0, 33 in
        // round 1 and 85 in round 5. This also shows that the child carries on from the stored
        // list.
        const int target = last + 20 + round * 13;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                // The file is read while the child goes on replacing it, and the wait ends once a
                // whole list with enough games is seen.
                TScoreList l;
                return ReadScoreFile(file, l) == TScoreFileRead::Ok && l.GamesPlayed >= target;
            }(),
            60000);
        // The child gets no chance to finish a write or tidy up, so it may stop at any step of
        // storing a list.
        child.kill();
        QVERIFY(child.waitForFinished());

        TScoreList list;
        QCOMPARE(ReadScoreFile(file, list), TScoreFileRead::Ok);
        QVERIFY(list.GamesPlayed >= target);
        // Every game scored its own number, so the best row is the last game.
        QCOMPARE(list.Entries[0].Points, list.GamesPlayed);
        // The ranking holds the last ten games without a gap: after 50 games, row 0 has 50 points
        // and row 9 has 41.
        QCOMPARE(list.Entries[9].Points, list.GamesPlayed - 9);
        // The next round starts from this file, so its target is counted from here.
        last = list.GamesPlayed;
    }
}

// One copy of the game recording its games: copy c of n scores c + 1, c + 1 + n, ... each game
// (n = 4), each read from the file as it is when its game starts.
int ChildRecord(const QString &file, int copy, int games)
{
    QString name = QStringLiteral("copy %1").arg(copy), mail;
    TScoreHost context;
    context.Rows = 12;
    context.Columns = 8;
    context.UserName = &name;
    context.UserMail = &mail;
    context.ScoreFile = file;
    context.Now = [] { return 46000.0; };
    for (int g = 0; g < games; ++g) {
        // A fresh list for every game, as if the game had been started anew; nothing is carried
        // over in memory from the round before.
        TScoreList list;
        LoadScoreList(context, QString(), list);
        try {
            // Copy 0 scores 1, 5, up to 97 and copy 3 scores 4, 8, up to 100 when each plays 25
            // games, so no two games have equal points.
            AddScore(list, context, copy + 1 + 4 * g, 0, 1, 0, true);
        } catch (const EPlkError &e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.Message()));
            // The exit code is what copiesRecordingAtOnce checks; the remaining games of this copy
            // are not played.
            return 1;
        }
    }
    return 0;
}

int main(int argc, char **argv)
{
    // The recording modes are handled before the test application is set up, so their arguments
    // never reach Qt Test, which would not know them.
    if (argc >= 3 && qstrcmp(argv[1], "--record-forever") == 0)
        return ChildRecordForever(QString::fromLocal8Bit(argv[2]));
    if (argc >= 5 && qstrcmp(argv[1], "--record") == 0)
        return ChildRecord(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]));
    QCoreApplication app(argc, argv);
    TestScoreList test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_scorelist.moc"
