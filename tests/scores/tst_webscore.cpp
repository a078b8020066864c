// What a publication sends and opens: the encoder, the checksum against an independent bitwise
// CRC-32, the date text in any locale, the record of a result for a table of entries, and the
// addresses as the HTTP client and the browser get them.

#include "scores/WebScore.h"

#include <QLocale>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

using namespace plk;

namespace {

// The textbook bit-by-bit CRC-32 (ISO-HDLC), to hold the table-driven one against.
quint32 BitwiseCrc32(const QByteArray &bytes)
{
    // Starting from all ones makes leading zero bytes count; from 0 they would leave the register
    // at 0 and go unnoticed. An empty text comes out as ~0xFFFFFFFF = 0, which crc32() expects for
    // an empty QString.
    quint32 crc = 0xFFFFFFFF;
    for (char c : bytes) {
        // Where char is signed, a byte such as 0xFC would widen to 0xFFFFFFFC and flip the upper
        // 24 bits as well; the cast keeps the change to the low eight bits.
        crc ^= static_cast<unsigned char>(c);
        // Eight rounds for each byte, lowest bit first: the bit shifted out decides whether the
        // polynomial is folded in.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320 : crc >> 1;
    }
    return ~crc;
}

// Takes its values in the order in which the record writes them. Four neighbouring parameters
// share the type qint32, so swapped arguments would still compile; the rows below use different
// numbers for each to make a swap show.
TScoreEntry Entry(const QString &player, const QString &mail, qint32 points, qint32 stonesLeft, qint32 time,
                  qint32 bestMove, TDateTime date)
{
    TScoreEntry e;
    e.Player = player;
    e.Mail = mail;
    e.Points = points;
    e.StonesLeft = stonesLeft;
    e.Time = time;
    e.BestMove = bestMove;
    e.Date = date;
    return e;
}

} // namespace

// The macro specialises a Qt template, so it has to stand at global scope, outside the anonymous
// namespace above.
Q_DECLARE_METATYPE(TScoreEntry)

class TestWebScore : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs this function with urlEncode() by the _data suffix and runs the test once for
    // each row.
    void urlEncode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("encoded");
        QTest::newRow("letters and digits stay") << "AZaz09"
                                                 << "AZaz09";
        QTest::newRow("blank") << "Lee Anna"
                               << "Lee+Anna";
        QTest::newRow("full stop") << "x.y"
                                   << "x%2Ey";
        // The usual percent-encoding leaves these characters plain; this encoder escapes them too
        // (2D, 5F, 7E), and the receiver has to cope with both forms.
        QTest::newRow("hyphen, underscore, tilde") << "a-b_c~d"
                                                   << "a%2Db%5Fc%7Ed";
        // An escape already in the text is not recognised: its percent sign becomes %25, so "%20"
        // turns into "%2520". Encoding a text twice therefore changes it twice.
        QTest::newRow("percent") << "%20"
                                 << "%2520";
        // A blank is written as '+', so a real plus must become %2B or the two could not be told
        // apart when read back.
        QTest::newRow("plus and ampersand") << "a+b&c=d"
                                            << "a%2Bb%26c%3Dd";
        QTest::newRow("at sign") << "t@x"
                                 << "t%40x";
        // The letter is one byte, FC, and not the two bytes C3 BC that UTF-8 would give.
        QTest::newRow("Windows-1252 byte") << QStringLiteral("Jürgen") << "J%FCrgen";
        // The euro sign is U+20AC but byte 80 in Windows-1252, a place where Latin-1 has no euro
        // sign; a plain Latin-1 conversion would fail here.
        QTest::newRow("euro sign") << QStringLiteral("5€") << "5%80";
        // A line feed is byte 10, written with two digits as 0A.
        QTest::newRow("control") << QStringLiteral("a\nb") << "a%0Ab";
        QTest::newRow("empty") << ""
                               << "";
    }

    void urlEncode()
    {
        QFETCH(QString, text);
        QFETCH(QString, encoded);
        QCOMPARE(UrlEncode(text), encoded);
    }

    void crc32()
    {
        QCOMPARE(TableCrc32(Crc32Table), Crc32TableCheck);
        // The standard check value and the example of a date with points.
        QCOMPARE(StringCrc32(QStringLiteral("123456789")), 0xCBF43926u);
        // The text is the date "36.5" followed by the points "12" with nothing between them. The
        // same number returns as GameStat in the first row of scoreRecord_data().
        QCOMPARE(StringCrc32(QStringLiteral("36.512")), 1904881858u);
        // Zero is also what a refused table yields, so a caller tells the two apart by the
        // complaint and not by the number.
        QCOMPARE(StringCrc32(QString()), 0u);
        // Any text, including bytes above 127, as the bitwise CRC gives it.
        QRandomGenerator random(4711);
        // Lengths run from 0 to 63, as bounded() excludes its limit. The fixed seed gives the same
        // texts on every run, so a failure can be repeated.
        for (int n = 0; n < 200; ++n) {
            QByteArray bytes(int(random.bounded(64)), '\0');
            for (char &c : bytes)
                c = char(random.bounded(256));
            // UpdateCrc32 works on the bare register: the caller passes the all-ones start and
            // inverts the end, which lets a checksum be carried on over several pieces.
            QCOMPARE(~UpdateCrc32(0xFFFFFFFF, bytes.constData(), bytes.size()), BitwiseCrc32(bytes));
        }
    }

    void damagedTableIsNotUsed()
    {
        // A copy is damaged, so the shared Crc32Table stays intact for the other tests.
        TCrc32Table table = Crc32Table;
        table[17] ^= 0x100;
        QString complaint;
        QCOMPARE(StringCrc32(QStringLiteral("36.512"), &complaint, table), 0u);
        // The value found must fill eight upper-case digits. The dollar sign is escaped because it
        // would otherwise mean the end of the text.
        static const QRegularExpression shape(
            QStringLiteral("^CRC32 Table CRC32 is [0-9A-F]{8}, expecting \\$6FCF9E13$"));
        QVERIFY2(shape.match(complaint).hasMatch(), qPrintable(complaint));
        // The pattern accepts any eight digits, so a message that gave the expected value as the
        // one found would pass it; this check rules that out.
        QVERIFY(!complaint.contains(QLatin1String("is 6FCF9E13")));
        // An intact table leaves the complaint alone.
        QString untouched = QStringLiteral("unchanged");
        QCOMPARE(StringCrc32(QStringLiteral("36.512"), &untouched), 1904881858u);
        QCOMPARE(untouched, QStringLiteral("unchanged"));
    }

    // Dates are counts of days with the time of day as the fraction. Texts carry no trailing zeros
    // and no ".0".
    void dateText_data()
    {
        QTest::addColumn<double>("date");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole day") << 36.0 << "36";
        QTest::newRow("half day") << 36.5 << "36.5";
        // .75 of a day is 18:00.
        QTest::newRow("evening") << 45292.75 << "45292.75";
        // Five digits before the point leave ten after it: 45000.1234567890, whose last zero is
        // then dropped.
        QTest::newRow("15 significant digits") << 45000.123456789012 << "45000.123456789";
        // One second is 1/86400 = 0.0000115740..., rounded to 0.0000115741 at the tenth decimal.
        QTest::newRow("a second after midnight") << 12345.0 + 1.0 / 86400 << "12345.0000115741";
        QTest::newRow("before day 0") << -1.25 << "-1.25";
        QTest::newRow("day 0") << 0.0 << "0";
    }

    void dateText()
    {
        QFETCH(double, date);
        QFETCH(QString, text);
        // A default-constructed QLocale is the current default. It is put back at the end because
        // setDefault() works on the whole process.
        const QLocale before;
        for (QLocale::Language language : {QLocale::English, QLocale::German, QLocale::French}) {
            // A comma as the decimal separator of the user's locale changes nothing.
            QLocale::setDefault(QLocale(language));
            QCOMPARE(DateText(date), text);
        }
        QLocale::setDefault(before);
    }

    // The board is given as columns, rows and colours, which the record joins without separators:
    // 9, 8, 5 becomes 985 and 12, 10, 4 becomes 12104.
    void scoreRecord_data()
    {
        QTest::addColumn<TScoreEntry>("entry");
        QTest::addColumn<int>("bonus");
        QTest::addColumn<QString>("game");
        QTest::addColumn<QList<int>>("board");
        QTest::addColumn<QString>("record");
        // Commas separate the fields, so one inside a name is dropped and not escaped: "Lee, Anna"
        // becomes "Lee Anna" and then "Lee+Anna".
        QTest::newRow("commas in the name, mail with a full stop")
            << Entry(QStringLiteral("Lee, Anna"), QStringLiteral("x.y"), 12, 3, 45, 20, 36.5) << 0 << "default"
            << QList<int>{9, 8, 5} << "Lee+Anna,x%2Ey,12,3,45,20,36.5&GameID=default&GameCfg=985&GameStat=1904881858";
        // An empty mail still fills its field, as "%20" put through the encoder. The bonus follows
        // as a last pair and is no part of the checksum, which covers "45000120" here.
        QTest::newRow("empty mail, bonus 200, two-digit board")
            << Entry(QStringLiteral("Tester"), QString(), 120, 0, 61, 30, 45000.0) << 200 << "ZovozUvid"
            << QList<int>{12, 10, 4}
            << "Tester,%2520,120,0,61,30,45000&GameID=ZovozUvid&GameCfg=12104&GameStat=630105323&Bonus=200";
        // 2865901093 does not fit a signed 32-bit number and would print as -1429066203, so the
        // checksum has to be written unsigned.
        QTest::newRow("checksum above 2^31")
            << Entry(QStringLiteral("A"), QStringLiteral("a,b@c.d"), 100, 7, 9, 4, 45000.5) << 0 << "g"
            << QList<int>{8, 12, 5} << "A,ab%40c%2Ed,100,7,9,4,45000.5&GameID=g&GameCfg=8125&GameStat=2865901093";
        // A bonus below zero writes no Bonus pair, zeros in the board are kept ("005"), and the
        // game name goes in unencoded; escaping its blank is left to AddressBytes.
        QTest::newRow("negative bonus is none, name of Windows-1252 letters")
            << Entry(QStringLiteral("Jürgen Ölmann"), QStringLiteral("-"), 5, 1, 2, 3, 0.255) << -4 << "My Game"
            << QList<int>{0, 0, 5}
            << "J%FCrgen+%D6lmann,%2D,5,1,2,3,0.255&GameID=My Game&GameCfg=005&GameStat=1195976367";
    }

    void scoreRecord()
    {
        QFETCH(TScoreEntry, entry);
        QFETCH(int, bonus);
        QFETCH(QString, game);
        QFETCH(QList<int>, board);
        QFETCH(QString, record);
        TPublication p;
        p.Entry = entry;
        p.Bonus = bonus;
        p.GameName = game;
        p.Columns = board.at(0);
        p.Rows = board.at(1);
        p.Colors = board.at(2);
        QString complaint;
        QCOMPARE(ScoreRecord(p, &complaint), record);
        QVERIFY(complaint.isEmpty());
        // The checksum is what any standard CRC-32 gives for the date text and the points.
        const QString stat = record.section(QStringLiteral("GameStat="), 1).section(QLatin1Char('&'), 0, 0);
        // The first section() drops all up to "GameStat=" and the second stops at the next '&', so
        // a Bonus pair behind it is not read as part of the number.
        QCOMPARE(stat.toULongLong(),
                 qulonglong(BitwiseCrc32((DateText(entry.Date) + QString::number(entry.Points)).toLatin1())));
    }

    void addresses()
    {
        const QString base = QStringLiteral("http://scores.example/plk/");
        // The record goes in as it stands, its '&' and '=' untouched, because ScoreRecord has
        // already encoded what needs it.
        QCOMPARE(WriteScoreAddress(base, QStringLiteral("R,1&GameID=g")),
                 QStringLiteral("http://scores.example/plk/Writescore.php?Score=R,1&GameID=g"));
        QCOMPARE(ShowScoreAddress(base, QStringLiteral("g"), QStringLiteral("OK 3")),
                 QStringLiteral("http://scores.example/plk/Showscore.php?&GameID=g&Status=OK+3"));
        // The status is a query value: it adds no parameter and ends nothing.
        QCOMPARE(ShowScoreAddress(base, QStringLiteral("g"), QStringLiteral("1&Admin=1%00#x")),
                 QStringLiteral("http://scores.example/plk/Showscore.php?&GameID=g&Status=1%26Admin%3D1%2500%23x"));
        QCOMPARE(ShowScoreAddress(base, QStringLiteral("g"), StatusText(QByteArray())),
                 QStringLiteral("http://scores.example/plk/Showscore.php?&GameID=g&Status="));
        // 45 characters, of which StatusText keeps the first 30.
        const QByteArray body = "123456789012345678901234567890123456789012345";
        QCOMPARE(StatusText(body), QString::fromLatin1(body.left(30)));
        QCOMPARE(StatusText("Platz \xFC"), QStringLiteral("Platz ü"));
    }

    // What the request carries (every escape as the game wrote it) and what the browser is given
    // (QUrl's normal form, which writes the four unreserved characters plainly).
    void addressUrl_data()
    {
        // An empty browser column means that QUrl's form equals the bytes sent; addressUrl()
        // compares with sent in that case.
        QTest::addColumn<QString>("address");
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<QByteArray>("browser");
        // Escapes already present are kept and not escaped again, so %2520 survives both forms.
        QTest::newRow("encoded record") << "http://h/p/Writescore.php?Score=x%2Ey,%2520,%2D%5F%7E,%40"
                                        << QByteArray("http://h/p/Writescore.php?Score=x%2Ey,%2520,%2D%5F%7E,%40")
                                        << QByteArray("http://h/p/Writescore.php?Score=x.y,%2520,-_~,%40");
        // A plain '#' would begin a fragment and cut GameCfg off the request, so it becomes %23.
        QTest::newRow("blank and hash in a game name")
            << "http://h/Writescore.php?Score=a&GameID=My Game #2&GameCfg=985"
            << QByteArray("http://h/Writescore.php?Score=a&GameID=My%20Game%20%232&GameCfg=985") << QByteArray();
        QTest::newRow("status with line breaks and quotes")
            << "http://h/Showscore.php?&GameID=g&Status=a\r\nb\"<x>"
            << QByteArray("http://h/Showscore.php?&GameID=g&Status=a%0D%0Ab%22%3Cx%3E") << QByteArray();
        // A percent sign that begins no escape becomes %25, while the complete escapes of the
        // first row stay.
        QTest::newRow("lone percent") << "http://h/Showscore.php?&Status=100%"
                                      << QByteArray("http://h/Showscore.php?&Status=100%25") << QByteArray();
        QTest::newRow("Windows-1252 bytes")
            << QStringLiteral("http://h/S?&GameID=Jürgen") << QByteArray("http://h/S?&GameID=J%FCrgen") << QByteArray();
        QTest::newRow("brackets in the query") << "http://h/S?&Status=[1]" << QByteArray("http://h/S?&Status=%5B1%5D")
                                               << QByteArray();
        // Brackets around the host are part of its syntax and stay; those in the query of the row
        // above are escaped.
        QTest::newRow("IPv6 host") << "http://[::1]:8080/x/Showscore.php?&Status=ok"
                                   << QByteArray("http://[::1]:8080/x/Showscore.php?&Status=ok") << QByteArray();
    }

    void addressUrl()
    {
        QFETCH(QString, address);
        QFETCH(QByteArray, sent);
        QFETCH(QByteArray, browser);
        QCOMPARE(AddressBytes(address), sent);
        const QUrl url = AddressUrl(address);
        QVERIFY(url.isValid());
        QCOMPARE(url.toEncoded(), browser.isEmpty() ? sent : browser);
    }

    void noAddress()
    {
        // The port is no number. Both functions report this through their result: empty bytes and
        // an invalid QUrl.
        QCOMPARE(AddressBytes(QStringLiteral("http://h:port/x")), QByteArray());
        QVERIFY(!AddressUrl(QStringLiteral("http://h:port/x")).isValid());
    }

    void usableBase_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<bool>("usable");
        QTest::newRow("http") << "http://scores.example/plk/" << true;
        QTest::newRow("https") << "https://scores.example/" << true;
        QTest::newRow("upper-case scheme") << "HTTP://scores.example/" << true;
        QTest::newRow("ftp") << "ftp://scores.example/" << false;
        QTest::newRow("local file") << "file:///tmp/" << false;
        QTest::newRow("script") << "javascript:alert(1)//" << false;
        QTest::newRow("no host") << "http:///plk/" << false;
        QTest::newRow("relative") << "plk/" << false;
        QTest::newRow("empty") << "" << false;
        // The page name is appended directly to the base, so without the slash the result would be
        // ".../plkWritescore.php".
        QTest::newRow("no final slash") << "http://scores.example/plk" << false;
        QTest::newRow("host without a slash") << "http://scores.example" << false;
    }

    void usableBase()
    {
        QFETCH(QString, base);
        QFETCH(bool, usable);
        QCOMPARE(UsableBaseAddress(AddressUrl(base)), usable);
    }

    void pageStaysBelowItsBase()
    {
        const QUrl base = AddressUrl(QStringLiteral("http://scores.example/plk/"));
        // Each status holds characters that have a meaning elsewhere in an address: a fragment, a
        // user part, line breaks, steps up the path. All must end up inside the query, leaving
        // host and path as the base gave them.
        for (const QString &status : {QStringLiteral("OK"), QStringLiteral("x#@evil.example/"),
                                      QStringLiteral("\r\nLocation: x"), QStringLiteral("../../other")}) {
            const QUrl page = AddressUrl(
                ShowScoreAddress(QStringLiteral("http://scores.example/plk/"), QStringLiteral("g"), status));
            QVERIFY2(LiesBelow(page, base), qPrintable(status));
            QCOMPARE(page.host(), QStringLiteral("scores.example"));
            QCOMPARE(page.path(), QStringLiteral("/plk/Showscore.php"));
            QVERIFY(page.fragment().isEmpty());
        }
        // Another host, a path beside the base's directory, and a base of another scheme are each
        // enough for a refusal.
        QVERIFY(!LiesBelow(AddressUrl(QStringLiteral("http://other.example/plk/Showscore.php")), base));
        QVERIFY(!LiesBelow(AddressUrl(QStringLiteral("http://scores.example/Showscore.php")), base));
        QVERIFY(!LiesBelow(AddressUrl(QStringLiteral("http://scores.example/plk/x")),
                           AddressUrl(QStringLiteral("file:///plk/"))));
    }
};

// The tests need no window, so a QCoreApplication is enough and they run without a display.
QTEST_GUILESS_MAIN(TestWebScore)
#include "tst_webscore.moc"
