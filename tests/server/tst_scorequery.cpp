// Reading the game's Writescore query: what the game itself builds is read back field by field,
// and every kind of malformed query is refused with its short reason.

#include "scores/WebScore.h"
#include "server/Pages.h"
#include "server/ScoreQuery.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <zlib.h>

using namespace plk;
using namespace plk::server;

namespace {

// The checksum as the query carries it, in unsigned decimal. It comes from zlib and not from the
// game's own code, so an error common to sender and reader would still show. zlib's crc32 does the
// inversion at the start and end itself when begun with 0.
QByteArray Crc(const QByteArray &text)
{
    return QByteArray::number(quint32(crc32(0, reinterpret_cast<const Bytef *>(text.constData()), uInt(text.size()))));
}

// A well-formed query for 120 points on 17 December 2026 at noon.
QByteArray Good(const QByteArray &player = "Lee+Anna", const QByteArray &tail = QByteArray())
{
    // The player goes in as given, so a row can pass broken escapes or raw markup, and the tail
    // lands behind the checksum. The checksum covers the date 46373.5 and the points 120, and so
    // stays right whatever the player is.
    return "Score=" + player + ",%2520,120,3,95,40,46373.5&GameID=Zovoz&GameCfg=985&GameStat=" + Crc("46373.5120")
        + tail;
}

std::string S(const QByteArray &b)
{
    // The copy goes by length and not up to a zero byte, so a query with such a byte arrives
    // whole.
    return b.toStdString();
}

} // namespace

class TestScoreQuery : public QObject {
    Q_OBJECT
private slots:
    void readsWhatTheGameSends_data();
    void readsWhatTheGameSends();
    void refusesMalformed_data();
    void refusesMalformed();
    void pageQueryValues();
    void readsFuzzerFindings();
    void escapesPages();
};

// Texts that the way from the game through the address to the parser could damage. Every row goes
// through the game's own ScoreRecord and AddressUrl.
void TestScoreQuery::readsWhatTheGameSends_data()
{
    QTest::addColumn<QString>("player");
    QTest::addColumn<QString>("mail");
    QTest::addColumn<QString>("game");
    QTest::addColumn<int>("bonus");
    QTest::addColumn<double>("date");
    QTest::newRow("plain") << "Anna" << "" << "Zovoz" << 0 << 46373.5;
    // A date without a time of day travels as "46373", with no point. The player's comma is lost
    // on the way, which the test allows for.
    QTest::newRow("commas, mail, bonus") << "Lee, Anna" << "x.y@example.org" << "Zovoz" << 200 << 46373.0;
    // The mail holds the characters that structure a query, and the date has more digits than the
    // 15 that DateText writes, so it is compared as text.
    QTest::newRow("Windows-1252 letters") << QStringLiteral("Jürgen Öß") << QStringLiteral("ü%&=") << "Höhe" << 1
                                          << 46373.123456789012;
    // Markup is accepted when it arrives escaped; refusesMalformed_data() shows that the same
    // characters unescaped are refused.
    QTest::newRow("markup in texts") << "<b>\"x\"</b>" << "<i>" << "a<b>&amp" << 0 << 40000.25;
    // The record carries the game name unencoded, so this '&' and '=' look like the start of
    // another pair. The parser has to find the true end of the name at GameCfg.
    QTest::newRow("game name with & and =") << "A" << "" << "Tom & Jerry=1" << 0 << 46000.75;
    QTest::newRow("checksum above 2^31") << "Anna" << "" << "G" << 0 << 46373.7;
}

void TestScoreQuery::readsWhatTheGameSends()
{
    // Each number set below has a value of its own, so two fields swapped by the writer or the
    // reader would show.
    QFETCH(QString, player);
    QFETCH(QString, mail);
    QFETCH(QString, game);
    QFETCH(int, bonus);
    QFETCH(double, date);
    TPublication p;
    p.Entry.Player = player;
    p.Entry.Mail = mail;
    p.Entry.Points = 4711;
    p.Entry.StonesLeft = 7;
    p.Entry.Time = 321;
    p.Entry.BestMove = 99;
    p.Entry.Date = date;
    p.Bonus = bonus;
    p.GameName = game;
    p.Columns = 12;
    p.Rows = 10;
    p.Colors = 4;
    // As the game's HTTP client puts it on the wire.
    const QUrl url = AddressUrl(WriteScoreAddress(QStringLiteral("http://h/games/"), ScoreRecord(p)));
    QVERIFY(url.isValid());
    // With scheme, host and path removed, "?Score=..." is left; mid(1) takes off the question
    // mark, which the parser does not expect.
    const QByteArray query = url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemovePath).mid(1);
    const TScoreParse parsed = ParseScoreQuery(S(query));
    // On a refusal the test prints the reason together with the query, as the row's name alone
    // would not show what was sent.
    QVERIFY2(parsed.Score, qPrintable(parsed.Error + QLatin1String(": ") + QString::fromLatin1(query)));
    const TSubmittedScore &s = *parsed.Score;
    // The game drops commas from the name before sending, so the name read back is compared
    // without them.
    QCOMPARE(s.Player, StripCommas(player));
    QCOMPARE(s.Mail, mail);
    QCOMPARE(s.Points, 4711);
    QCOMPARE(s.StonesLeft, 7);
    QCOMPARE(s.Time, 321);
    QCOMPARE(s.BestMove, 99);
    // The date is kept as the text that was sent. The checksum covers exactly these characters,
    // and a number formatted again might differ from them.
    QCOMPARE(s.DateText, DateText(date));
    QCOMPARE(s.GameId, game);
    QCOMPARE(s.GameCfg, QStringLiteral("12104"));
    // For a bonus of 0 the record has no Bonus pair, and the parser must fill in 0 for it.
    QCOMPARE(s.Bonus, bonus);
}

// Each row names the reason that must come first. Several rows carry a checksum that does not fit
// their changed points or date, yet expect the reason for that field: fields are judged before the
// checksum.
void TestScoreQuery::refusesMalformed_data()
{
    QTest::addColumn<QByteArray>("query");
    QTest::addColumn<QString>("reason");
    // Fits the date 46373.5 with 120 points, and nothing else.
    const QByteArray stat = "&GameStat=" + Crc("46373.5120");
    QTest::newRow("empty") << QByteArray() << "Score missing";
    QTest::newRow("other key") << QByteArray("Scores=1") << "Score missing";
    QTest::newRow("record only") << QByteArray("Score=A,%2520,120,3,95,40,46373.5") << "Game missing";
    // The mail is left out altogether. An empty mail is written as %2520, so a record has seven
    // fields in either case.
    QTest::newRow("six fields") << QByteArray("Score=A,120,3,95,40,46373.5&GameID=Z&GameCfg=985" + stat)
                                << "Wrong number of fields";
    QTest::newRow("eight fields") << QByteArray("Score=A,%2520,120,3,95,40,46373.5,1&GameID=Z&GameCfg=985" + stat)
                                  << "Wrong number of fields";
    // Five thousand commas make 5001 empty fields; the answer must still be the short reason about
    // their number.
    QTest::newRow("many commas") << QByteArray("Score=" + QByteArray(5000, ',') + "&GameID=Z&GameCfg=985" + stat)
                                 << "Wrong number of fields";
    QTest::newRow("empty player") << Good("") << "Bad player name";
    // Each '+' is a blank, so the name is not empty as sent but is blank once decoded.
    QTest::newRow("blank player") << Good("+++") << "Bad player name";
    QTest::newRow("player too long") << Good(QByteArray(31, 'a')) << "Bad player name";
    // The escape is cut off by the comma that ends the field. Decoding must stop there and not
    // take the comma as its second digit.
    QTest::newRow("broken escape") << Good("A%2") << "Bad player name";
    QTest::newRow("bad hex") << Good("A%G1") << "Bad player name";
    QTest::newRow("control byte") << Good("A%0AB") << "Bad player name";
    QTest::newRow("byte Windows-1252 leaves unassigned") << Good("A%81B") << "Bad player name";
    QTest::newRow("raw markup") << Good("<script>") << "Bad player name";
    QTest::newRow("mail too long")
        << QByteArray("Score=A," + QByteArray(51, 'm') + ",120,3,95,40,46373.5&GameID=Z&GameCfg=985" + stat)
        << "Bad mail address";
    // The checksum is right for zero points here, so the refusal can only come from the zero
    // itself.
    QTest::newRow("zero points") << QByteArray("Score=A,%2520,0,3,95,40,46373.5&GameID=Z&GameCfg=985&GameStat="
                                               + Crc("46373.50"))
                                 << "Bad points";
    QTest::newRow("negative points") << QByteArray("Score=A,%2520,-5,3,95,40,46373.5&GameID=Z&GameCfg=985" + stat)
                                     << "Bad points";
    // 2147483648 is 2^31, one more than a qint32 holds.
    QTest::newRow("points above int32")
        << QByteArray("Score=A,%2520,2147483648,3,95,40,46373.5&GameID=Z&GameCfg=985" + stat) << "Bad points";
    // The value would be 120, but a number has one accepted spelling, the one the game writes.
    QTest::newRow("leading zero") << QByteArray("Score=A,%2520,0120,3,95,40,46373.5&GameID=Z&GameCfg=985" + stat)
                                  << "Bad points";
    QTest::newRow("tiles left not a number")
        << QByteArray("Score=A,%2520,120,x,95,40,46373.5&GameID=Z&GameCfg=985" + stat) << "Bad tiles left";
    // In a query '+' stands for a blank, so the field is no plain number whether it is decoded or
    // not.
    QTest::newRow("time with sign") << QByteArray("Score=A,%2520,120,3,+95,40,46373.5&GameID=Z&GameCfg=985" + stat)
                                    << "Bad time";
    // The place between two commas still counts as a field: there are seven, and the reason names
    // the best move and not the number of fields.
    QTest::newRow("best move empty") << QByteArray("Score=A,%2520,120,3,95,,46373.5&GameID=Z&GameCfg=985" + stat)
                                     << "Bad best move";
    // %2C becomes a comma only after the record has been split, so the number of fields stays
    // right and the date is what is refused.
    QTest::newRow("date with comma") << QByteArray("Score=A,%2520,120,3,95,40,46373%2C5&GameID=Z&GameCfg=985" + stat)
                                     << "Bad date";
    // The checksum fits "46373.50", so what fails is the form alone: DateText writes no trailing
    // zero.
    QTest::newRow("date trailing zero") << QByteArray("Score=A,%2520,120,3,95,40,46373.50&GameID=Z&GameCfg=985"
                                                      "&GameStat=" + Crc("46373.50120"))
                                        << "Bad date";
    QTest::newRow("date exponent") << QByteArray("Score=A,%2520,120,3,95,40,4.6e4&GameID=Z&GameCfg=985" + stat)
                                   << "Bad date";
    // 36.5 is noon of a day in February 1900. The checksum fits again, so the range of the date is
    // what decides.
    QTest::newRow("date before 1990") << QByteArray("Score=A,%2520,120,3,95,40,36.5&GameID=Z&GameCfg=985&GameStat="
                                                    + Crc("36.5120"))
                                      << "Bad date";
    QTest::newRow("date nan") << QByteArray("Score=A,%2520,120,3,95,40,nan&GameID=Z&GameCfg=985" + stat) << "Bad date";
    QTest::newRow("no game id") << QByteArray("Score=A,%2520,120,3,95,40,46373.5&GameCfg=985" + stat)
                                << "Game missing";
    QTest::newRow("empty game id") << QByteArray("Score=A,%2520,120,3,95,40,46373.5&GameID=&GameCfg=985" + stat)
                                   << "Bad game name";
    QTest::newRow("game id too long")
        << QByteArray("Score=A,%2520,120,3,95,40,46373.5&GameID=" + QByteArray(257, 'g') + "&GameCfg=985" + stat)
        << "Bad game name";
    QTest::newRow("no board") << QByteArray("Score=A,%2520,120,3,95,40,46373.5&GameID=Z" + stat)
                              << "Board configuration missing";
    QTest::newRow("board letters") << QByteArray("Score=A,%2520,120,3,95,40,46373.5&GameID=Z&GameCfg=9x5" + stat)
                                   << "Bad board configuration";
    // Columns, rows and colours take a digit each at the least, so two digits cannot name a board.
    QTest::newRow("board too short") << QByteArray("Score=A,%2520,120,3,95,40,46373.5&GameID=Z&GameCfg=98" + stat)
                                     << "Bad board configuration";
    QTest::newRow("no checksum") << QByteArray("Score=A,%2520,120,3,95,40,46373.5&GameID=Z&GameCfg=985")
                                 << "Checksum missing";
    // 4294967296 is 2^32. Cut down to 32 bits it would read as 0, so the range must be checked
    // before any narrowing.
    QTest::newRow("checksum above 32 bits")
        << QByteArray("Score=A,%2520,120,3,95,40,46373.5&GameID=Z&GameCfg=985&GameStat=4294967296") << "Bad checksum";
    QTest::newRow("checksum negative")
        << QByteArray("Score=A,%2520,120,3,95,40,46373.5&GameID=Z&GameCfg=985&GameStat=-1") << "Bad checksum";
    // A well-formed number that belongs to 120 points while the record claims 121. "Checksum
    // wrong" is kept apart from "Bad checksum", which is for text that is no such number.
    QTest::newRow("checksum of other points")
        << QByteArray("Score=A,%2520,121,3,95,40,46373.5&GameID=Z&GameCfg=985" + stat) << "Checksum wrong";
    // The game leaves the pair out when there is no bonus, so a written zero cannot come from it.
    QTest::newRow("bonus zero") << Good("A", "&Bonus=0") << "Bad bonus";
    QTest::newRow("bonus text") << Good("A", "&Bonus=lots") << "Bad bonus";
    QTest::newRow("unknown pair") << Good("A", "&Cheat=1") << "Unexpected parameter";
    // Bonus is the last pair a query may have; what follows it is refused even when the bonus is
    // good.
    QTest::newRow("pair after bonus") << Good("A", "&Bonus=5&x=1") << "Unexpected parameter";
}

void TestScoreQuery::refusesMalformed()
{
    QFETCH(QByteArray, query);
    QFETCH(QString, reason);
    const TScoreParse parsed = ParseScoreQuery(S(query));
    QVERIFY(!parsed.Score);
    QCOMPARE(parsed.Error, reason);
    // StatusText cuts an answer after 30 characters, so a reason of at most that length reaches
    // the player whole.
    QVERIFY(parsed.Error.size() <= 30);
    // The well-formed neighbour is read: the refusal is for the fault named, not for the form.
    QVERIFY(ParseScoreQuery(S(Good())).Score);
}

void TestScoreQuery::pageQueryValues()
{
    // The result page's address as the game opens it: an empty first pair, the status unencoded
    // but percent-escaped by the address, a '+' that stays a plus.
    const std::string q = "&GameID=Tom%20%26+Jerry&Status=Rank%203%20of%20120";
    // Here '+' stays a plus, unlike in the fields of a record, where it is a blank. Only the
    // percent escapes are decoded.
    QCOMPARE(QueryValue(q, "GameID").value_or(QString()), QStringLiteral("Tom &+Jerry"));
    QCOMPARE(QueryValue(q, "Status").value_or(QString()), QStringLiteral("Rank 3 of 120"));
    QVERIFY(!QueryValue(q, "Cfg"));
    // A game type's name with '&' of its own, as the game puts it in the page's address.
    QCOMPARE(PageGameId("&GameID=Tom%20&%20Jerry&Status=Rank%201%20of%202").value_or(QString()),
             QStringLiteral("Tom & Jerry"));
    // Cfg and Page end the name as well, so an '&' counts as part of it only when no known pair
    // follows.
    QCOMPARE(PageGameId("GameID=A&Cfg=985&Page=2").value_or(QString()), QStringLiteral("A"));
    QVERIFY(!PageGameId("&Status=x"));
    QVERIFY(!PageGameId("&GameID=%0A&Status=x"));
    QVERIFY(!QueryValue("&GameID=%0A", "GameID"));
    QVERIFY(!QueryValue("&GameID=%4", "GameID"));
    // 9D has no character in Windows-1252 and is refused like a broken escape, with no replacement
    // put in.
    QVERIFY(!QueryValue("&GameID=%9D", "GameID"));
    QVERIFY(!QueryValue("&GameID=" + std::string(300, 'a'), "GameID"));
    // The fallback "x" tells the two cases apart: a parameter that is there but empty gives an
    // empty text, a missing one would give "x".
    QCOMPARE(QueryValue("&Status=", "Status").value_or(QStringLiteral("x")), QString());
    QCOMPARE(QueryValue("&GameID=H%F6he", "GameID").value_or(QString()), QStringLiteral("Höhe"));
    // The service's own links read back as the text they name.
    const QString name = QStringLiteral("Höhe & <x>+1");
    QCOMPARE(QueryValue("GameID=" + PercentEncode(name).toStdString(), "GameID").value_or(QString()), name);
}

void TestScoreQuery::readsFuzzerFindings()
{
    // The build defines the macro as a string literal with the directory's path; QStringLiteral
    // accepts nothing but a literal.
    const QDir dir(QStringLiteral(PLK_QUERY_REGRESSIONS));
    const QStringList files = dir.entryList(QDir::Files);
    // Without this check a wrong or empty directory would leave the loop nothing to do and the
    // test would pass.
    QVERIFY(!files.isEmpty());
    for (const QString &name : files) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const std::string query = file.readAll().toStdString();
        const TScoreParse parsed = ParseScoreQuery(query);
        // Any input must end in one of two ways: a score, or a reason of 1 to 30 characters.
        QVERIFY2(parsed.Score || (!parsed.Error.isEmpty() && parsed.Error.size() <= 30), qPrintable(name));
        // The result is dropped on purpose, as for arbitrary bytes there is no value to expect;
        // the call has to return.
        PageGameId(query);
    }
}

void TestScoreQuery::escapesPages()
{
    TScoreBoard board;
    board.GameId = QStringLiteral("<script>alert(1)</script>");
    TScoreRow row;
    // Besides the markup, the name holds "%1 %2". A page filled in with QString::arg could take
    // these for its own places, so they must come out unchanged.
    row.Player = QStringLiteral("\"><img src=x onerror=alert(1)> %1 %2");
    row.Mail = QStringLiteral("secret@example.org");
    row.GameCfg = QStringLiteral("985");
    row.Points = 10;
    row.Date = 46373.5;
    row.Rank = 1;
    // The same row stands in a board's section and among the newest results, so both places are
    // rendered with the hostile name.
    board.Sections.push_back(TBoardSection{TConfigCount{QStringLiteral("985"), 1}, {row}});
    board.Newest = {row};
    // The status is the second text from outside that lands in the page, so it carries markup as
    // well.
    const QByteArray html = RenderHtml(board, QStringLiteral("<b>Rank 1</b>"));
    QVERIFY(!html.contains("<script>"));
    QVERIFY(!html.contains("<img"));
    QVERIFY(!html.contains("<b>Rank"));
    QVERIFY(html.contains("&lt;script&gt;"));
    // The words of the markup remain readable; what counts is that its brackets and quotes are
    // escaped, so no element or attribute comes of them.
    QVERIFY(html.contains("&quot;&gt;&lt;img src=x onerror=alert(1)&gt; %1 %2"));
    QVERIFY(!html.contains("secret"));
    QVERIFY(!RenderJson(board).contains("secret"));
    // Day 0 is 30 December 1899, so 46373 is 17 December 2026, and the half is noon.
    QCOMPARE(DateDisplay(46373.5), QStringLiteral("2026-12-17 12:00"));
    // 3723 = 1 * 3600 + 2 * 60 + 3; minutes and seconds are padded to two digits.
    QCOMPARE(TimeDisplay(3723), QStringLiteral("1:02:03"));
}

// Runs on a QCoreApplication: rendering here yields bytes and needs no display.
QTEST_GUILESS_MAIN(TestScoreQuery)
#include "tst_scorequery.moc"
