/*
 * Qt tests for a settings store that keeps registry-like keys and values in REGEDIT4 text files,
 * one hive for the user and one for the machine. Before every test row, init makes a new temporary
 * folder and points the XDG variables at it; the tests then write through TSysComp and check the
 * result with a second instance, a freshly parsed tree or the raw bytes of the file. The same
 * program also plays the other processes: main looks at its first argument and, for a child, runs
 * a write routine instead of the tests. Children inherit the XDG variables, so they work on the
 * same files as the test that started them.
 */
#include "common/StderrCapture.h"
#include "platform/Errors.h"
#include "platform/FileLock.h"
#include "platform/Registry.h"
#include "system/SysInfo.h"

#include <QApplication>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryFile>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

#include <bit>
#include <climits>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <optional>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace plk;

namespace {

// The order matters: the values index the names and values arrays of kindsStayApart, and its loops
// run from kStr to kBool. The test tables carry a kind as a plain int.
enum TKind { kStr, kInt, kFloat, kBool };

// Without a leading backslash or the name of the hive, which is the form that ReadValue, KeyExists
// and CreateKey of the hive classes take.
const QString kRootPath = QStringLiteral("SOFTWARE\\Tarnwick\\Plinkora vaverav");
// The same path as it stands in the file, with its line end. It must stay in step with kRootPath,
// since tests write with one and look up with the other.
const QByteArray kRootSection = "[HKEY_CURRENT_USER\\SOFTWARE\\Tarnwick\\Plinkora vaverav]\n";

// A hive file with a root section holding body.
QByteArray Hive(const QByteArray &body)
{
    // The body is put in unchecked and must bring its own line ends; the tests of damaged files
    // depend on nothing being tidied here.
    return "REGEDIT4\n\n" + kRootSection + body;
}

// The kind alone picks the writer and v is converted to fit, so a caller must pass a value whose
// conversion loses nothing. An error raised by the write goes through to the caller.
void Store(TSysComp &c, int kind, const QString &section, const QString &name, const QVariant &v)
{
    switch (kind) {
    case kStr: c.SaveRegStr(section, name, v.toString()); break;
    case kInt: c.SaveRegInt(section, name, v.toInt()); break;
    case kFloat: c.SaveRegFloat(section, name, v.toDouble()); break;
    case kBool: c.SaveRegBool(section, name, v.toBool()); break;
    }
}

// What a read of that kind gives when it does not fall back to its default: it reads with two
// different defaults, which agree only when the value was used.
QVariant Stored(const TSysComp &c, int kind, const QString &section, const QString &name)
{
    switch (kind) {
    // An invalid QVariant stands for "fell back to the default", which keeps it apart from a
    // stored empty string: that one reads as empty both times and comes back as a valid value.
    case kStr: {
        const QString a = c.ReadRegStr(section, name, QStringLiteral("<a>"));
        return a == c.ReadRegStr(section, name, QStringLiteral("<b>")) ? QVariant(a) : QVariant();
    }
    case kInt: {
        // A missing value reads as 11 and then as 12, so the result is invalid. A stored 11 reads
        // as 11 both times and is returned, so no stored number is mistaken for a default.
        const int a = c.ReadRegInt(section, name, 11);
        return a == c.ReadRegInt(section, name, 12) ? QVariant(a) : QVariant();
    }
    case kFloat: {
        // Bit patterns, so that NaN and -0.0 compare exactly.
        const double a = c.ReadRegFloat(section, name, 1.5);
        // The result holds the 64 bits and not the double, so what it is compared with has to go
        // through Expected first.
        return std::bit_cast<quint64>(a) == std::bit_cast<quint64>(c.ReadRegFloat(section, name, 2.5))
                   ? QVariant(std::bit_cast<quint64>(a))
                   : QVariant();
    }
    case kBool: {
        // With a value stored both reads agree; without one they give false and then true.
        const bool a = c.ReadRegBool(section, name, false);
        return a == c.ReadRegBool(section, name, true) ? QVariant(a) : QVariant();
    }
    }
    // Reached only with a kind outside TKind.
    return {};
}

// Brings a value into the form Stored returns. A float becomes its bits, 1.0 for example
// 0x3FF0000000000000, because a NaN never equals itself and -0.0 equals 0.0 when compared as
// doubles. The other kinds pass unchanged.
QVariant Expected(int kind, const QVariant &v)
{
    return kind == kFloat ? QVariant(std::bit_cast<quint64>(v.toDouble())) : v;
}

// A file that cannot be opened gives an empty array, the same as an empty file. migrationNeeded
// makes use of that when it compares a file that was never made with its empty row.
QByteArray ReadFile(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Makes the folder first, as each test starts with an empty temporary folder, and overwrites what
// the file held. A failed check in here leaves only this helper by default: the test is marked as
// failed, but its caller runs on.
void WriteFile(const QString &name, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(name).absolutePath());
    QFile f(name);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Finds the copies that a write puts beside a hive it could not read in full. The result holds
// bare file names, to which a caller must add the folder, and only regular files count.
QStringList AsideCopies(const QString &hive)
{
    const QFileInfo info(hive);
    return info.dir().entryList({info.fileName() + QStringLiteral(".unreadable-*")}, QDir::Files);
}

// --- The child processes the test starts from its own program ---

// Writes count integer values prefix0, prefix1, ... one write each.
int ChildWriteLoop(const QString &prefix, int count)
{
    // Each process passes a prefix of its own, so no two of them write the same name and the
    // parent can look for every single value afterwards.
    TSysComp c;
    c.SetProgRoot(kPlinkoraProgRoot);
    try {
        for (int i = 0; i < count; ++i)
            c.SaveRegInt(QStringLiteral("Race"), prefix + QString::number(i), i);
    } catch (const EPlkError &e) {
        // The parent judges by the exit code, so an error must end the loop with 1 and not just
        // print.
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}

// Writes two values, one write each; 1 when a write raised an error.
int ChildWriteTwo()
{
    // Two writes are needed to show that a message comes once: the first one meets whatever stands
    // in the place of the file, the second one finds the file that the first one made.
    TSysComp c;
    c.SetProgRoot(kPlinkoraProgRoot);
    try {
        c.SaveRegInt(QString(), QStringLiteral("Links"), 1);
        c.SaveRegInt(QString(), QStringLiteral("Oben"), 2);
    } catch (const EPlkError &e) {
        // pipeOfAnotherUser collects this text and shows it when the exit code is not 0.
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}

// Both the digits and the length follow from the counter, so a text left over from another write
// does not match. BlobFor(7) is "7" 57 times; BlobFor(123) is "123" 173 times, 519 characters. The
// remainder keeps the count at 449 or less.
QString BlobFor(int counter)
{
    return QString::number(counter).repeated(50 + counter % 400);
}

// Writes Counter and a Blob that matches it, together, until killed.
int ChildWriteForever()
{
    TSysComp c;
    c.SetProgRoot(kPlinkoraProgRoot);
    // Goes on from the stored counter, so that the next child continues where a killed one
    // stopped. killDuringWrite sets its targets above the last count and would wait in vain for a
    // counter that started again.
    for (int i = c.ReadRegInt(QString(), QStringLiteral("Counter"), 0) + 1;; ++i) {
        // Both values are set inside one Modify, so they reach the file as one change. Two
        // SaveRegInt and SaveRegStr calls would leave a moment in which a kill separates Counter
        // from its Blob.
        const TRegResult r = c.UserHive().Modify([&](TRegHive &hive) {
            TRegKey *key = hive.CreateKey(kRootPath);
            key->SetValue(TRegValue::Dword(QStringLiteral("Counter"), quint32(i)));
            key->SetValue(TRegValue::String(QStringLiteral("Blob"), BlobFor(i)));
            return TRegResult::Done;
        });
        // The only way out other than being killed, which is why nothing follows the loop.
        if (r != TRegResult::Done)
            return 1;
    }
}

} // namespace

// Qt Test runs each private slot as a test and calls init before each of them, and before each row
// where a slot of the same name with _data supplies rows. Tests therefore share no files and may
// run alone or in any order. Q_OBJECT in a source file is the reason for the moc include at the
// end.
class TestSettings : public QObject {
    Q_OBJECT

private:
    // Owns the folder of the current row. Assigning a new one in init deletes the former folder
    // with all that is in it.
    std::unique_ptr<QTemporaryDir> FDir;
    // Spelled out here and not asked from TSysComp, so that hivePlaces has something independent
    // to compare with. The parts "home" and "etc" must match what init puts into the variables.
    QString UserFile() const { return FDir->filePath(QStringLiteral("home/plinkora/user.reg")); }
    QString MachineFile() const { return FDir->filePath(QStringLiteral("etc/plinkora/machine.reg")); }
    // A new instance with its root assigned. FirstStart is settled by that assignment, so a test
    // that cares about it has to put its files in place before it calls this.
    static std::unique_ptr<TSysComp> NewComp(const QString &root = kPlinkoraProgRoot)
    {
        auto c = std::make_unique<TSysComp>();
        c->SetProgRoot(root);
        return c;
    }

private slots:
    // The variables have to be set before a test makes its first TSysComp. They belong to the
    // whole process, so what a test changes in them lasts until the next init, and QProcess hands
    // them on to the children.
    void init()
    {
        FDir = std::make_unique<QTemporaryDir>();
        QVERIFY(FDir->isValid());
        qputenv("XDG_CONFIG_HOME", FDir->filePath(QStringLiteral("home")).toUtf8());
        // Only the middle one of the three entries may be chosen: the relative one has to be
        // passed over, and /nowhere comes after an absolute path that already fits.
        qputenv("XDG_CONFIG_DIRS", (QStringLiteral("relative/ignored:") + FDir->filePath(QStringLiteral("etc")) +
                                    QStringLiteral(":/nowhere"))
                                       .toUtf8());
    }

    // Only asks for names and opens no file, so the second half, which gets paths in the real home
    // folder and /etc, touches nothing there.
    void hivePlaces()
    {
        QCOMPARE(TSysComp::UserHiveFileName(), UserFile());
        QCOMPARE(TSysComp::MachineHiveFileName(), MachineFile());
        // An empty variable must count as one that is not set, which leads to the default places
        // of the XDG rules.
        qputenv("XDG_CONFIG_HOME", "");
        qputenv("XDG_CONFIG_DIRS", "");
        QCOMPARE(TSysComp::UserHiveFileName(), QDir::homePath() + QStringLiteral("/.config/plinkora/user.reg"));
        QCOMPARE(TSysComp::MachineHiveFileName(), QStringLiteral("/etc/xdg/plinkora/machine.reg"));
    }

    // Each row is a value that a text file with lines, quotes and escapes could easily change on
    // the way, or one at the edge of its type.
    void roundTrip_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QVariant>("value");
        // Must come back as a stored empty string and not as a missing value.
        QTest::newRow("empty string") << int(kStr) << QVariant(QString());
        QTest::newRow("umlauts") << int(kStr) << QVariant(QStringLiteral("Klänge abspielen: Höhe ß €"));
        // Has a backslash right before a quote and another as the last character, where an
        // escaping mistake would swallow the closing quote.
        QTest::newRow("quotes and backslashes")
            << int(kStr) << QVariant(QStringLiteral("C:\\Spiele\\\"Plinkora\"\\ \\\\server\\ \"\\"));
        // All three kinds of line end must come back as they were, although the file itself is
        // read line by line.
        QTest::newRow("line breaks") << int(kStr) << QVariant(QStringLiteral("one\r\ntwo\nthree\r"));
        QTest::newRow("tab and edge blanks") << int(kStr) << QVariant(QStringLiteral("  a\tb  "));
        QTest::newRow("regedit syntax inside") << int(kStr) << QVariant(QStringLiteral("[HKEY_X]\n@=\"a\"=dword:1;"));
        QTest::newRow("outside the BMP") << int(kStr) << QVariant(QStringLiteral("🎲 \U0001F600"));
        // Half of a surrogate pair has no valid UTF-8 form, so plain quoted text in the file
        // cannot carry it.
        QTest::newRow("lone surrogate") << int(kStr) << QVariant(QString(QChar(0xD800)) + QStringLiteral("x"));
        // 500 times 6 gives 3000 characters, which is still below the length limit that
        // overlongStringIsDamage checks.
        QTest::newRow("long, wrapped") << int(kStr) << QVariant(QStringLiteral("zeile\n").repeated(500));
        QTest::newRow("begins with a byte order mark") << int(kStr) << QVariant(QStringLiteral("\uFEFF\uFEFFx"));
        // Must come back unexpanded.
        QTest::newRow("environment reference") << int(kStr) << QVariant(QStringLiteral("%HOME%\\x"));
        QTest::newRow("zero") << int(kInt) << QVariant(0);
        QTest::newRow("minus one") << int(kInt) << QVariant(-1);
        QTest::newRow("int min") << int(kInt) << QVariant(INT_MIN);
        QTest::newRow("int max") << int(kInt) << QVariant(INT_MAX);
        QTest::newRow("0.1") << int(kFloat) << QVariant(0.1);
        QTest::newRow("-0.0") << int(kFloat) << QVariant(-0.0);
        QTest::newRow("denormal") << int(kFloat) << QVariant(std::numeric_limits<double>::denorm_min());
        QTest::newRow("infinity") << int(kFloat) << QVariant(-std::numeric_limits<double>::infinity());
        // The low bits differ from those of an ordinary NaN, so the row fails if the value is
        // stored as text or built anew on reading.
        QTest::newRow("NaN payload") << int(kFloat) << QVariant(std::bit_cast<double>(0x7FF80000DEADBEEFull));
        QTest::newRow("a date") << int(kFloat) << QVariant(45123.765432);
        QTest::newRow("true") << int(kBool) << QVariant(true);
        QTest::newRow("false") << int(kBool) << QVariant(false);
    }

    void roundTrip()
    {
        QFETCH(int, kind);
        QFETCH(QVariant, value);
        // Written to the root key and to a subkey, the second time under a name that is not ASCII.
        auto writer = NewComp();
        Store(*writer, kind, QString(), QStringLiteral("Wert"), value);
        Store(*writer, kind, QStringLiteral("Games"), QStringLiteral("Höhe"), value);
        // A second instance, made after the write, reads the file itself.
        auto reader = NewComp();
        QCOMPARE(Stored(*reader, kind, QString(), QStringLiteral("Wert")), Expected(kind, value));
        QCOMPARE(Stored(*reader, kind, QStringLiteral("Games"), QStringLiteral("Höhe")), Expected(kind, value));
        // Reading single values says little about the rest of the file; a full load that returns
        // Ok shows that no line of it is damaged.
        TRegHive hive(QStringLiteral("HKEY_CURRENT_USER"));
        QCOMPARE(reader->UserHive().Load(hive), THiveRead::Ok);
    }

    // Builds all 16 pairs of a written and a read kind. Four read back their own value, int and
    // bool read each other, and the other ten must give the default.
    void kindsStayApart_data()
    {
        QTest::addColumn<int>("written");
        QTest::addColumn<int>("read");
        QTest::addColumn<QVariant>("expected"); // invalid: the default
        // Both arrays are indexed by TKind and must keep its order.
        const char *names[] = {"string", "int", "float", "bool"};
        const QVariant values[] = {QStringLiteral("7"), 7, 7.0, true};
        for (int w = kStr; w <= kBool; ++w) {
            for (int r = kStr; r <= kBool; ++r) {
                QVariant expected;
                if (w == r)
                    expected = Expected(w, values[w]);
                else if (w == kInt && r == kBool)
                    expected = true; // any non-zero DWORD
                else if (w == kBool && r == kInt)
                    expected = 1; // true is stored as exactly 1
                QTest::addRow("%s read as %s", names[w], names[r]) << w << r << expected;
            }
        }
    }

    void kindsStayApart()
    {
        QFETCH(int, written);
        QFETCH(int, read);
        QFETCH(QVariant, expected);
        // Must hold the same values as the array in the data function, because the expected
        // results were derived from that one.
        const QVariant values[] = {QStringLiteral("7"), 7, 7.0, true};
        auto c = NewComp();
        // Written and read under one name: a read of the wrong kind must find the value and still
        // give its default.
        Store(*c, written, QString(), QStringLiteral("V"), values[written]);
        QCOMPARE(Stored(*c, read, QString(), QStringLiteral("V")), expected);
    }

    // Values as a person or another program may have put them in the file.
    void handWritten_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QVariant>("expected"); // invalid: the default
        // Strings in hex form take two bytes for each character, low byte first, so 48,00 is H,
        // and the final 00,00 ends the string.
        const QByteArray home = "hex(2):25,00,48,00,4f,00,4d,00,45,00,25,00,00,00";
        QTest::newRow("string") << QByteArray("\"V\"=\"text\"") << int(kStr) << QVariant(QStringLiteral("text"));
        QTest::newRow("expandable kept as stored") << "\"V\"=" + home << int(kStr) << QVariant(QStringLiteral("%HOME%"));
        QTest::newRow("expandable as int") << "\"V\"=" + home << int(kInt) << QVariant();
        QTest::newRow("hex(1) string") << QByteArray("\"V\"=hex(1):41,00,0a,00,42,00,00,00") << int(kStr)
                                       << QVariant(QStringLiteral("A\nB"));
        // What follows the first zero character is ignored, so the B is lost.
        QTest::newRow("string ends at zero") << QByteArray("\"V\"=hex(1):41,00,00,00,42,00,00,00") << int(kStr)
                                             << QVariant(QStringLiteral("A"));
        // Three bytes hold one whole character and half of another; the half is dropped and the A
        // stays.
        QTest::newRow("string of odd length") << QByteArray("\"V\"=hex(1):41,00,42") << int(kStr)
                                              << QVariant(QStringLiteral("A"));
        // A list of strings is not taken for a string, even when it holds only one.
        QTest::newRow("multi-string") << QByteArray("\"V\"=hex(7):41,00,00,00,00,00") << int(kStr) << QVariant();
        QTest::newRow("none") << QByteArray("\"V\"=hex(0):") << int(kStr) << QVariant();
        QTest::newRow("dword 2 as bool") << QByteArray("\"V\"=dword:00000002") << int(kBool) << QVariant(true);
        QTest::newRow("dword 0 as bool") << QByteArray("\"V\"=dword:00000000") << int(kBool) << QVariant(false);
        QTest::newRow("dword as string") << QByteArray("\"V\"=dword:00000002") << int(kStr) << QVariant();
        // The 32 bits are read as a signed number, so ffffffff is -1 and not an overflow.
        QTest::newRow("dword negative") << QByteArray("\"V\"=dword:ffffffff") << int(kInt) << QVariant(-1);
        QTest::newRow("dword short, capitals") << QByteArray("\"V\"=DWORD:2A") << int(kInt) << QVariant(42);
        QTest::newRow("string as int") << QByteArray("\"V\"=\"7\"") << int(kInt) << QVariant();
        // A DWORD written as bytes, low byte first: 02,00,00,00 is 2. It needs exactly four bytes,
        // as the next row with three shows.
        QTest::newRow("hex(4) as int") << QByteArray("\"V\"=hex(4):02,00,00,00") << int(kInt) << QVariant(2);
        QTest::newRow("hex(4) of 3 bytes") << QByteArray("\"V\"=hex(4):02,00,00") << int(kInt) << QVariant();
        QTest::newRow("qword as int") << QByteArray("\"V\"=hex(b):01,00,00,00,00,00,00,00") << int(kInt) << QVariant();
        // Floats are stored as the eight bytes of the double, low byte first; f0,3f at the end are
        // the top bytes of 1.0. Four or nine bytes are no float, as the rows below show.
        QTest::newRow("binary of 8") << QByteArray("\"V\"=hex:00,00,00,00,00,00,f0,3f") << int(kFloat)
                                     << Expected(kFloat, 1.0);
        QTest::newRow("binary as hex(3)") << QByteArray("\"V\"=hex(3):00,00,00,00,00,00,f0,3f") << int(kFloat)
                                          << Expected(kFloat, 1.0);
        QTest::newRow("binary of 4") << QByteArray("\"V\"=hex:00,00,80,3f") << int(kFloat) << QVariant();
        QTest::newRow("binary of 9") << QByteArray("\"V\"=hex:00,00,00,00,00,00,f0,3f,00") << int(kFloat) << QVariant();
        QTest::newRow("binary as int") << QByteArray("\"V\"=hex:01,00,00,00") << int(kInt) << QVariant();
        // A backslash at the end of a line carries the byte list on. Blanks before and after the
        // bytes and the indent do not count.
        QTest::newRow("continued lines, CRLF") << QByteArray("\"V\"=hex:00,00,00,\\\r\n    00 , 00,00,f0,3f")
                                               << int(kFloat) << Expected(kFloat, 1.0);
        QTest::newRow("name in other case") << QByteArray("\"v\"=dword:00000003") << int(kInt) << QVariant(3);
        // The second name is a quote, V and a backslash. If its escapes were not resolved it could
        // be taken for V, and the result would be y.
        QTest::newRow("escaped name") << QByteArray("\"V\"=\"x\"\n\"\\\"V\\\\\"=\"y\"") << int(kStr)
                                      << QVariant(QStringLiteral("x"));
        // The later line wins although the kinds differ, so the earlier string leaves nothing
        // behind.
        QTest::newRow("last one counts") << QByteArray("\"V\"=\"x\"\n\"V\"=dword:5") << int(kInt) << QVariant(5);
    }

    // Reads each line in two ways: through the settings and through a parsed tree. The two must
    // agree, or a write, which works on the tree, could change what a read had shown before.
    void handWritten()
    {
        QFETCH(QByteArray, line);
        QFETCH(int, kind);
        QFETCH(QVariant, expected);
        WriteFile(UserFile(), Hive(line + "\n"));
        auto c = NewComp();
        QCOMPARE(Stored(*c, kind, QString(), QStringLiteral("V")), expected);
        // The tree the writers use reads the same.
        TRegHive hive(QStringLiteral("HKEY_CURRENT_USER"));
        QVERIFY(hive.Parse(ReadFile(UserFile())));
        // The value must be in the tree even in rows that expect the default: a value of the wrong
        // kind is skipped by the reader but is still there.
        const TRegValue *v = hive.Key(kRootPath)->Value(QStringLiteral("V"));
        QVERIFY(v);
        QCOMPARE(*v, *c->UserHive().ReadValue(kRootPath, QStringLiteral("V")));
    }

    void namesInTheFile()
    {
        auto c = NewComp();
        c->SaveRegInt(QString(), QStringLiteral("Höhe"), 42);
        c->SaveRegBool(QString(), QStringLiteral("Klänge abspielen"), true);
        c->SaveRegStr(QStringLiteral("Games"), QStringLiteral("Letzter Spieltyp"), QStringLiteral("ZovozUvid"));
        // An empty name means the default value of the key, which the file writes as a bare @. The
        // value really named "@" is written in quotes, so the two stay apart.
        c->SaveRegStr(QString(), QString(), QStringLiteral("default"));
        c->SaveRegStr(QString(), QStringLiteral("@"), QStringLiteral("at"));
        const QByteArray text = ReadFile(UserFile());
        // A person reading the file sees the names and plain texts as they are.
        QVERIFY(text.startsWith("REGEDIT4\n"));
        // The default value comes first although it was saved after two others; the rest keep the
        // order in which they were saved. 42 is written as 0000002a.
        QVERIFY(text.contains(kRootSection + "@=\"default\"\n\"Höhe\"=dword:0000002a\n\"Klänge abspielen\"=dword:00000001\n"
                                             "\"@\"=\"at\"\n"));
        QVERIFY(text.contains("[HKEY_CURRENT_USER\\SOFTWARE\\Tarnwick\\Plinkora vaverav\\Games]\n"
                              "\"Letzter Spieltyp\"=\"ZovozUvid\"\n"));
        QCOMPARE(c->ReadRegStr(QString(), QString(), QString()), QStringLiteral("default"));
        QCOMPARE(c->ReadRegStr(QString(), QStringLiteral("@"), QString()), QStringLiteral("at"));

        // Names compare without regard to case, as in the registry; a write keeps one value.
        QCOMPARE(c->ReadRegInt(QString(), QStringLiteral("HÖHE"), 0), 42);
        QCOMPARE(c->ReadRegStr(QStringLiteral("games"), QStringLiteral("letzter spieltyp"), QString()),
                 QStringLiteral("ZovozUvid"));
        c->SaveRegInt(QString(), QStringLiteral("höhe"), 7);
        QCOMPARE(c->ReadRegInt(QString(), QStringLiteral("Höhe"), 0), 7);
        // Both spellings of the name end in "he", so the second count finds either one. One hit
        // each shows that the write replaced the value and did not add another.
        QCOMPARE(ReadFile(UserFile()).count("=dword:00000007"), 1);
        QCOMPARE(ReadFile(UserFile()).count("he\"=dword"), 1);
    }

    // Shows how a root and a section combine to a key. The key column is what the hive itself must
    // be asked for.
    void sections_data()
    {
        QTest::addColumn<QString>("root");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key"); // below HKEY_CURRENT_USER
        QTest::newRow("root itself") << kPlinkoraProgRoot << QString() << kRootPath;
        QTest::newRow("relative") << kPlinkoraProgRoot << QStringLiteral("Games") << kRootPath + QStringLiteral("\\Games");
        QTest::newRow("relative, two levels") << kPlinkoraProgRoot << QStringLiteral("Fotos\\Urlaub")
                                              << kRootPath + QStringLiteral("\\Fotos\\Urlaub");
        QTest::newRow("trailing backslash") << kPlinkoraProgRoot << QStringLiteral("Games\\")
                                            << kRootPath + QStringLiteral("\\Games");
        // A leading backslash makes the section start at the top of the hive and leaves the root
        // out.
        QTest::newRow("absolute") << kPlinkoraProgRoot << QStringLiteral("\\SOFTWARE\\Other") << QStringLiteral("SOFTWARE\\Other");
        QTest::newRow("root without backslash") << kRootPath << QStringLiteral("Games")
                                                << kRootPath + QStringLiteral("\\Games");
        // With no root, sections start at the top of the hive.
        QTest::newRow("empty root") << QString() << QStringLiteral("Games") << QStringLiteral("Games");
    }

    // Writes through the section and looks the value up by its full key, which shows where it
    // really went. The loop at the end cuts the key at each backslash: for SOFTWARE\Other it
    // checks SOFTWARE, and for Games there is nothing above to check.
    void sections()
    {
        QFETCH(QString, root);
        QFETCH(QString, section);
        QFETCH(QString, key);
        auto c = NewComp(root);
        c->SaveRegInt(section, QStringLiteral("N"), 5);
        const std::optional<TRegValue> v = c->UserHive().ReadValue(key, QStringLiteral("N"));
        QVERIFY(v);
        QCOMPARE(*v, TRegValue::Dword(QStringLiteral("N"), 5));
        QCOMPARE(c->ReadRegInt(section, QStringLiteral("N"), 0), 5);
        // Every parent exists after the write.
        for (qsizetype cut = key.indexOf(QLatin1Char('\\')); cut > 0; cut = key.indexOf(QLatin1Char('\\'), cut + 1))
            QVERIFY(c->UserHive().KeyExists(key.first(cut)));
    }

    void invalidSections_data()
    {
        QTest::addColumn<QString>("section");
        QTest::newRow("empty name inside") << QStringLiteral("Games\\\\Sub");
        QTest::newRow("line break in a name") << QStringLiteral("Ga\nmes");
        // Makes 601 names one below the other, more than the settings accept.
        QTest::newRow("too deep") << QStringLiteral("k\\").repeated(600) + QStringLiteral("k");
    }

    void invalidSections()
    {
        QFETCH(QString, section);
        auto c = NewComp();
        c->SaveRegInt(section, QStringLiteral("N"), 5); // dropped without a word
        QCOMPARE(c->ReadRegInt(section, QStringLiteral("N"), 9), 9);
        // Not even an empty file may appear, so the section is refused before anything is written.
        QVERIFY(!QFile::exists(UserFile()));
        QVERIFY(!c->RemoveKey(section));
    }

    // Follows FirstStart through changes of the root and of the file. True means that the root key
    // did not exist at the moment the root was assigned.
    void firstStart()
    {
        auto c = NewComp();
        QVERIFY(c->FirstStart());
        c->SaveRegInt(QString(), QStringLiteral("Version"), 1);
        QVERIFY(c->FirstStart()); // computed only when the root is assigned
        c->SetProgRoot(kPlinkoraProgRoot);
        QVERIFY(!c->FirstStart());
        c->SetProgRoot(QStringLiteral("\\SOFTWARE\\Tarnwick\\Other"));
        QVERIFY(c->FirstStart());
        // This key was never written by name. It exists because the program's key lies below it,
        // and it is found in spite of the other case.
        c->SetProgRoot(QStringLiteral("\\software\\TARNWICK"));
        QVERIFY(!c->FirstStart());

        // A key named only through its subkey's section exists too.
        WriteFile(UserFile(), "REGEDIT4\n\n[HKEY_CURRENT_USER\\SOFTWARE\\Tarnwick\\Plinkora vaverav\\Games]\n");
        QVERIFY(!NewComp()->FirstStart());
        // A key without values or subkeys still exists.
        auto d = NewComp();
        // Gives RemoveValue something to remove. Afterwards the root key holds neither values nor
        // subkeys, and only RemoveAppsRegInfo takes the key itself away.
        d->SaveRegInt(QString(), QStringLiteral("X"), 1);
        QVERIFY(d->RemoveKey(QStringLiteral("Games")));
        QVERIFY(d->RemoveValue(QString(), QStringLiteral("X")));
        QVERIFY(!NewComp()->FirstStart());
        QVERIFY(d->RemoveAppsRegInfo());
        QVERIFY(NewComp()->FirstStart());
    }

    // Only a lower-case frm at the start is cut off. A form called just "frm" is left with an
    // empty section, so its position goes to the root key.
    void windowPositions_data()
    {
        QTest::addColumn<QString>("formName");
        QTest::addColumn<QString>("section");
        QTest::newRow("frm prefix goes") << QStringLiteral("frmScores") << QStringLiteral("Scores");
        QTest::newRow("same section without it") << QStringLiteral("Scores") << QStringLiteral("Scores");
        QTest::newRow("capitals keep it") << QStringLiteral("FRMScores") << QStringLiteral("FRMScores");
        QTest::newRow("Frm keeps it") << QStringLiteral("FrmMain") << QStringLiteral("FrmMain");
        QTest::newRow("only frm") << QStringLiteral("frm") << QString();
    }

    // Saves the place of one window, then restores it into other windows of the same name. The
    // windows are never shown, so no window manager can shift them.
    void windowPositions()
    {
        QFETCH(QString, formName);
        QFETCH(QString, section);
        auto c = NewComp();
        QWidget form;
        form.setObjectName(formName);
        form.move(31, 42);
        form.resize(333, 222);
        c->saveWindowPos(&form);
        QCOMPARE(c->ReadRegInt(section, QStringLiteral("Links"), 0), 31);
        QCOMPARE(c->ReadRegInt(section, QStringLiteral("Oben"), 0), 42);
        QCOMPARE(c->ReadRegInt(section, QStringLiteral("Breite"), 0), 333);
        QCOMPARE(c->ReadRegInt(section, QStringLiteral("Höhe"), 0), 222);

        QWidget other;
        other.setObjectName(formName);
        // The four numbers are defaults, used only where nothing is stored, so none of them may
        // show up here.
        c->setWindowPos(&other, 1, 2, 3, 4);
        QCOMPARE(other.pos(), QPoint(31, 42));
        QCOMPARE(other.size(), QSize(333, 222));
        // The flag must be down again after a restore, or every later save would be skipped.
        QVERIFY(!c->PositionRestoring());

        // Only left and top move; the size stays as it is.
        QWidget third;
        third.setObjectName(formName);
        third.resize(150, 160);
        c->setWindowPosOnly(&third, 1, 2);
        QCOMPARE(third.pos(), QPoint(31, 42));
        QCOMPARE(third.size(), QSize(150, 160));

        // Nothing stored: the defaults apply, outside the screen too.
        QVERIFY(c->RemoveKey(section));
        c->setWindowPos(&other, -5000, 7000, 210, 120);
        QCOMPARE(other.pos(), QPoint(-5000, 7000));
        QCOMPARE(other.size(), QSize(210, 120));
    }

    void windowStatesThatWriteNothing_data()
    {
        QTest::addColumn<int>("state");
        QTest::newRow("maximized") << int(Qt::WindowMaximized);
        QTest::newRow("minimized") << int(Qt::WindowMinimized);
        QTest::newRow("full screen") << int(Qt::WindowFullScreen);
    }

    // Saves once in the normal state, then moves the window, changes its state and saves again. If
    // the old 10 and 300 are still there, the second save wrote nothing; 99 would mean that it
    // did.
    void windowStatesThatWriteNothing()
    {
        QFETCH(int, state);
        auto c = NewComp();
        QWidget form;
        form.setObjectName(QStringLiteral("frmMain"));
        form.move(10, 20);
        form.resize(300, 200);
        c->saveWindowPos(&form);
        // Moved while still normal: a move would end the state again.
        form.move(99, 99);
        form.setWindowState(Qt::WindowStates(state));
        // Makes sure that the state took hold. Otherwise the second save would be that of a normal
        // window and the test would check something else.
        QCOMPARE(int(form.windowState()), state);
        c->saveWindowPos(&form);
        QCOMPARE(c->ReadRegInt(QStringLiteral("Main"), QStringLiteral("Links"), 0), 10);
        QCOMPARE(c->ReadRegInt(QStringLiteral("Main"), QStringLiteral("Breite"), 0), 300);
    }

    // The notifications a restore causes must not write half-applied values back.
    void noWriteBackDuringRestore()
    {
        auto c = NewComp();
        // Stands for a form that saves its place whenever it is moved or resized, which includes
        // the events that a restore itself sets off.
        class TForm : public QWidget {
        public:
            // The instance is only borrowed: the unique_ptr c is declared before the form and so
            // outlives it.
            TForm(QWidget *parent, TSysComp *comp) : QWidget(parent), Comp(comp) {}
            TSysComp *Comp;
            int Events = 0;
            int SeenRestoring = 0;

        protected:
            void moveEvent(QMoveEvent *) override { Save(); }
            void resizeEvent(QResizeEvent *) override { Save(); }
            void Save()
            {
                ++Events;
                // Adds 1 when the restore flag is up and 0 when not, so the sum equals Events only
                // if the flag was up during every event.
                SeenRestoring += Comp->PositionRestoring();
                Comp->saveWindowPos(this);
            }
        };
        QWidget top;
        top.resize(800, 600);
        // A child widget gets its move and resize events at once, while setWindowPos runs.
        TForm form(&top, c.get());
        form.setObjectName(QStringLiteral("frmScores"));
        // The form is still hidden, so its move and resize events wait until it is shown.
        form.setGeometry(5, 6, 70, 80);
        top.show();
        QVERIFY(QTest::qWaitForWindowExposed(&top));
        // These writes have to come after the show: the waiting events arrive with it and save 5,
        // 6, 70 and 80 under the same names.
        c->SaveRegInt(QStringLiteral("Scores"), QStringLiteral("Links"), 100);
        c->SaveRegInt(QStringLiteral("Scores"), QStringLiteral("Oben"), 110);
        c->SaveRegInt(QStringLiteral("Scores"), QStringLiteral("Breite"), 120);
        c->SaveRegInt(QStringLiteral("Scores"), QStringLiteral("Höhe"), 130);
        // From here on only the events of the restore count. SeenRestoring needs no reset, because
        // nothing was being restored before.
        form.Events = 0;
        c->setWindowPos(&form, 0, 0, 0, 0);
        // At least one event for the move and one for the new size; without them the next check
        // would pass with 0 equal to 0.
        QVERIFY(form.Events >= 2);
        QCOMPARE(form.SeenRestoring, form.Events);
        QCOMPARE(form.geometry(), QRect(100, 110, 120, 130));
        // A save in the middle of the restore could have put the old size of 70 by 80 here.
        QCOMPARE(c->ReadRegInt(QStringLiteral("Scores"), QStringLiteral("Breite"), 0), 120);
        QCOMPARE(c->ReadRegInt(QStringLiteral("Scores"), QStringLiteral("Höhe"), 0), 130);
        // After the restore, moves are written again.
        form.move(1, 2);
        QCOMPARE(c->ReadRegInt(QStringLiteral("Scores"), QStringLiteral("Links"), 0), 1);
    }

    // Removes a value, then a key with all below it, then the whole root key. Each removal is done
    // twice, as the return value must tell whether there was anything to remove.
    void removal()
    {
        auto c = NewComp();
        c->SaveRegInt(QString(), QStringLiteral("Links"), 1);
        c->SaveRegStr(QStringLiteral("Games"), QStringLiteral("Letzter Spieltyp"), QStringLiteral("x"));
        c->SaveRegInt(QStringLiteral("Games\\Sub\\Deeper"), QStringLiteral("N"), 2);
        // Starts like Games but lies beside it, so a removal that compared only the beginning of
        // the path would take it too.
        c->SaveRegInt(QStringLiteral("Gamesmore"), QStringLiteral("N"), 3);
        // Lies outside the root key and has to outlive RemoveAppsRegInfo.
        c->SaveRegInt(QStringLiteral("\\SOFTWARE\\Other"), QStringLiteral("N"), 4);

        QVERIFY(c->RemoveValue(QString(), QStringLiteral("Links")));
        QVERIFY(!c->RemoveValue(QString(), QStringLiteral("Links")));
        QCOMPARE(c->ReadRegInt(QString(), QStringLiteral("Links"), 10), 10);

        QVERIFY(c->RemoveKey(QStringLiteral("games"))); // case does not matter
        QVERIFY(!c->RemoveKey(QStringLiteral("Games")));
        QCOMPARE(c->ReadRegStr(QStringLiteral("Games"), QStringLiteral("Letzter Spieltyp"), QStringLiteral("d")),
                 QStringLiteral("d"));
        QVERIFY(!c->UserHive().KeyExists(kRootPath + QStringLiteral("\\Games\\Sub\\Deeper")));
        QCOMPARE(c->ReadRegInt(QStringLiteral("Gamesmore"), QStringLiteral("N"), 0), 3); // only a like prefix

        QVERIFY(c->RemoveAppsRegInfo());
        QVERIFY(!c->RemoveAppsRegInfo());
        QCOMPARE(c->ReadRegInt(QStringLiteral("Gamesmore"), QStringLiteral("N"), 0), 0);
        QVERIFY(!c->UserHive().KeyExists(kRootPath));
        // Only the program's own key goes; the key above it stays, though nothing is left in it.
        QVERIFY(c->UserHive().KeyExists(QStringLiteral("SOFTWARE\\Tarnwick")));
        QCOMPARE(c->ReadRegInt(QStringLiteral("\\SOFTWARE\\Other"), QStringLiteral("N"), 0), 4);
        QVERIFY(!NewComp()->RemoveKey(QStringLiteral("\\"))); // the hive's own root stays
    }

    void migrationMovesWhatItCan()
    {
        // Each key has its part: the first two hold kinds that can move, Alt has a list of strings
        // that cannot, Leer is an empty key below it, and the last one lies outside the root and
        // must not be touched.
        WriteFile(MachineFile(),
                  "REGEDIT4\n\n"
                  "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Tarnwick\\Plinkora vaverav]\n"
                  "\"Links\"=dword:00000021\n"
                  "\"Last User\"=\"Zdenka \\\"Z\\\"\"\n"
                  "\"Faktor\"=hex:9a,99,99,99,99,99,f1,3f\n"
                  "\"Pfad\"=hex(2):25,00,48,00,4f,00,4d,00,45,00,25,00,00,00\n\n"
                  "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Tarnwick\\Plinkora vaverav\\Games]\n"
                  "\"Letzter Spieltyp\"=\"Kugeln\"\n\n"
                  "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Tarnwick\\Plinkora vaverav\\Alt]\n"
                  "\"Liste\"=hex(7):41,00,00,00,00,00\n"
                  "\"N\"=dword:00000001\n\n"
                  "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Tarnwick\\Plinkora vaverav\\Alt\\Leer]\n\n"
                  "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Tarnwick\\Andere]\n"
                  "\"X\"=\"bleibt\"\n");
        auto c = NewComp();
        QVERIFY(c->FirstStart());
        QVERIFY(c->MigrationNeeded());
        c->MigrateRegistry();
        // False although part of the machine key is still there: once the user's root key exists,
        // no migration is needed.
        QVERIFY(!c->MigrationNeeded());

        QCOMPARE(c->ReadRegInt(QString(), QStringLiteral("Links"), 0), 0x21);
        QCOMPARE(c->ReadRegStr(QString(), QStringLiteral("Last User"), QString()), QStringLiteral("Zdenka \"Z\""));
        QCOMPARE(c->ReadRegFloat(QString(), QStringLiteral("Faktor"), 0), 1.1);
        // The value moves with its type and does not turn into a plain string.
        QCOMPARE(c->UserHive().ReadValue(kRootPath, QStringLiteral("Pfad"))->Type, kRegExpandSz);
        QCOMPARE(c->ReadRegStr(QStringLiteral("Games"), QStringLiteral("Letzter Spieltyp"), QString()),
                 QStringLiteral("Kugeln"));
        QCOMPARE(c->ReadRegInt(QStringLiteral("Alt"), QStringLiteral("N"), 0), 1);
        // A key moves even when it holds no values.
        QVERIFY(c->UserHive().KeyExists(kRootPath + QStringLiteral("\\Alt\\Leer")));
        QVERIFY(!c->UserHive().ReadValue(kRootPath + QStringLiteral("\\Alt"), QStringLiteral("Liste")));

        // What went over left the machine-wide hive; the key with a value that did not go over
        // stays whole, and with it its parents. Nothing outside the root was touched.
        const THiveFile machine(MachineFile(), QStringLiteral("HKEY_LOCAL_MACHINE"));
        QVERIFY(!machine.KeyExists(kRootPath + QStringLiteral("\\Games")));
        QVERIFY(!machine.KeyExists(kRootPath + QStringLiteral("\\Alt\\Leer")));
        QVERIFY(machine.ReadValue(kRootPath + QStringLiteral("\\Alt"), QStringLiteral("Liste")));
        // N was copied to the user's hive and still stays here, since a key is cleared as a whole
        // or not at all.
        QVERIFY(machine.ReadValue(kRootPath + QStringLiteral("\\Alt"), QStringLiteral("N")));
        QVERIFY(machine.ReadValue(kRootPath, QStringLiteral("Links")));
        QVERIFY(machine.ReadValue(QStringLiteral("SOFTWARE\\Tarnwick\\Andere"), QStringLiteral("X")));
    }

    // The counterpart to the test above: everything can move, so the root key goes as well, while
    // the key above it stays. The root has no section of its own here and exists only through
    // Games.
    void migrationEmptiesMachineHive()
    {
        WriteFile(MachineFile(), "REGEDIT4\n\n"
                                 "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Tarnwick\\Plinkora vaverav\\Games]\n"
                                 "\"Letzter Spieltyp\"=\"Kugeln\"\n");
        auto c = NewComp();
        c->MigrateRegistry();
        QCOMPARE(c->ReadRegStr(QStringLiteral("Games"), QStringLiteral("Letzter Spieltyp"), QString()),
                 QStringLiteral("Kugeln"));
        const THiveFile machine(MachineFile(), QStringLiteral("HKEY_LOCAL_MACHINE"));
        QVERIFY(!machine.KeyExists(kRootPath));
        QVERIFY(machine.KeyExists(QStringLiteral("SOFTWARE\\Tarnwick")));
    }

    void migrationNeeded_data()
    {
        QTest::addColumn<QByteArray>("machine"); // null: no file
        QTest::addColumn<QByteArray>("user");
        QTest::addColumn<bool>("needed");
        QTest::addColumn<bool>("machineKept"); // the machine-wide key stays after a migration
        const QByteArray machine = "REGEDIT4\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Tarnwick\\Plinkora vaverav]\n\"N\"=dword:1\n";
        const QByteArray user = Hive("\"N\"=dword:2\n");
        // The last line breaks off after the equals sign, so it is damaged while N above it can
        // still be read.
        const QByteArray cut = machine + "\"M\"=";
        // The length of 6 is given because the text contains zero bytes, at which a plain C string
        // would end. With the E, seven bytes follow the mark, which cannot be UTF-16, so nothing
        // in the file is readable.
        const QByteArray noText = "\xFF\xFE" + QByteArray("R\0E\0G\0", 6) + "E";
        QTest::newRow("machine only") << machine << QByteArray() << true << false;
        QTest::newRow("both") << machine << user << false << false;
        QTest::newRow("user only") << QByteArray() << user << false << false;
        QTest::newRow("neither") << QByteArray() << QByteArray() << false << false;
        // What could be read moves; the rest stays where it is, so the key does too.
        QTest::newRow("machine with a damaged line") << cut << QByteArray() << true << true;
        QTest::newRow("machine no text") << noText << QByteArray() << false << false;
        // The root section of the user's hive can be read in spite of the damaged line, and that
        // is enough to keep a migration away.
        QTest::newRow("user with a damaged line") << machine << QByteArray(cut).replace("LOCAL_MACHINE", "CURRENT_USER")
                                                  << false << false;
        // An unreadable user hive counts as one without the root key, so the migration goes ahead
        // and has to keep the old file aside.
        QTest::newRow("user no text") << machine << noText << true << false;
        QTest::newRow("other root machine-wide") << QByteArray(machine).replace("Plinkora", "Andere") << QByteArray()
                                                 << false << false;
    }

    // Runs MigrateRegistry even in rows that do not need it, to show that the call then changes
    // nothing.
    void migrationNeeded()
    {
        QFETCH(QByteArray, machine);
        QFETCH(QByteArray, user);
        QFETCH(bool, needed);
        QFETCH(bool, machineKept);
        // Tests for null and not for empty: a null column means that the file does not exist at
        // all.
        if (!machine.isNull())
            WriteFile(MachineFile(), machine);
        if (!user.isNull())
            WriteFile(UserFile(), user);
        auto c = NewComp();
        QCOMPARE(c->MigrationNeeded(), needed);
        c->MigrateRegistry();
        QVERIFY(!c->MigrationNeeded() || machineKept);
        if (!needed) {
            // Nothing to do: both files stay as they are.
            QCOMPARE(ReadFile(MachineFile()), machine);
            QCOMPARE(ReadFile(UserFile()), user);
        } else {
            QCOMPARE(c->ReadRegInt(QString(), QStringLiteral("N"), 0), 1);
            // Opens the file anew by name, independently of the instance that did the migration.
            QCOMPARE(THiveFile(MachineFile(), QStringLiteral("HKEY_LOCAL_MACHINE")).KeyExists(kRootPath), machineKept);
            if (machineKept)
                QCOMPARE(ReadFile(MachineFile()), machine);
            // A damaged user hive was kept before it was replaced.
            QCOMPARE(AsideCopies(UserFile()).size(), user.isNull() ? 0 : 1);
        }
    }

    // The values must reach the user's hive even when the machine's hive cannot be changed; that
    // file then simply stays as it was.
    void migrationWithoutRightsToTheMachineHive()
    {
        if (::geteuid() == 0)
            QSKIP("root may write anywhere");
        const QByteArray machine = "REGEDIT4\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Tarnwick\\Plinkora vaverav]\n\"N\"=dword:1\n";
        WriteFile(MachineFile(), machine);
        const QString folder = QFileInfo(MachineFile()).absolutePath();
        // Without the right to write, the folder lets nobody make or rename files in it, while the
        // hive can still be read.
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        auto c = NewComp();
        c->MigrateRegistry();
        // Given back before the checks, so that the temporary folder can be deleted even when one
        // of them fails.
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QCOMPARE(c->ReadRegInt(QString(), QStringLiteral("N"), 0), 1);
        QCOMPARE(ReadFile(MachineFile()), machine);
    }

    // A value written by one instance is seen by another at once, both ways, and so is a file
    // someone else replaced.
    void noCache()
    {
        auto a = NewComp();
        auto b = NewComp();
        for (int i = 0; i < 5; ++i) {
            a->SaveRegInt(QString(), QStringLiteral("A"), i);
            QCOMPARE(b->ReadRegInt(QString(), QStringLiteral("A"), -1), i);
            b->SaveRegStr(QString(), QStringLiteral("B"), QString::number(i));
            QCOMPARE(a->ReadRegStr(QString(), QStringLiteral("B"), QString()), QString::number(i));
        }
        // Replaces the whole file: 63 in hex is 99, and B is no longer in it.
        WriteFile(UserFile(), Hive("\"A\"=dword:00000063\n"));
        QCOMPARE(a->ReadRegInt(QString(), QStringLiteral("A"), -1), 99);
        QCOMPARE(a->ReadRegStr(QString(), QStringLiteral("B"), QStringLiteral("gone")), QStringLiteral("gone"));
    }

    // Three processes write 200 values each to the same key. Each write has to take in what the
    // others stored, so one that worked from an old state would lose a value and the sum would
    // fall short of 600.
    void concurrentWriters()
    {
        constexpr int kWrites = 200;
        QProcess one, two;
        const QString self = QCoreApplication::applicationFilePath();
        one.start(self, {QStringLiteral("--write-loop"), QStringLiteral("one"), QString::number(kWrites)});
        two.start(self, {QStringLiteral("--write-loop"), QStringLiteral("two"), QString::number(kWrites)});
        // Meanwhile this process writes too, through the same kind of instance.
        auto c = NewComp();
        for (int i = 0; i < kWrites; ++i)
            c->SaveRegInt(QStringLiteral("Race"), QStringLiteral("self") + QString::number(i), i);
        // Waits for both children before counting; until then values may still be missing.
        for (QProcess *p : {&one, &two}) {
            QVERIFY(p->waitForFinished(120000));
            QCOMPARE(p->exitStatus(), QProcess::NormalExit);
            QCOMPARE(p->exitCode(), 0);
        }
        TRegHive hive(QStringLiteral("HKEY_CURRENT_USER"));
        QCOMPARE(c->UserHive().Load(hive), THiveRead::Ok);
        QCOMPARE(hive.Key(kRootPath + QStringLiteral("\\Race"))->Values.size(), 3 * kWrites);
        for (const char *prefix : {"one", "two", "self"})
            for (int i = 0; i < kWrites; ++i)
                QCOMPARE(c->ReadRegInt(QStringLiteral("Race"), QLatin1String(prefix) + QString::number(i), -1), i);
    }

    // Another program sits on the settings lock: a write gives up after a bounded wait, says so
    // in one line, and the values already stored still read.
    void lockedByAnotherProgram()
    {
        auto c = NewComp();
        c->SaveRegInt(QString(), QStringLiteral("Links"), 5);
        QProcess holder;
        // With --no-fork the flock process turns into the sleep and still holds the lock, so
        // killing this one process releases it. Otherwise the sleep would run on as a child with
        // the lock in its hands.
        holder.start(QStringLiteral("flock"), {QStringLiteral("--no-fork"), UserFile() + QStringLiteral(".lock"), QStringLiteral("sleep"), QStringLiteral("60")});
        if (!holder.waitForStarted())
            QFAIL("flock(1) from util-linux is needed for this test and did not start");
        // A failing check returns at once, and without the guard the holder would go on sleeping
        // behind it.
        auto stop = qScopeGuard([&] {
            holder.kill();
            holder.waitForFinished();
        });
        // Started does not mean locked yet, so the test asks again and again with a wait of 0
        // until the lock is busy.
        QTRY_VERIFY_WITH_TIMEOUT(TFileLock(UserFile() + QStringLiteral(".lock"), TFileLock::LockFile, 0).Busy(), 20000);

        bool thrown = false;
        QByteArray said;
        {
            const plk::test::TStderrCapture capture;
            try {
                // A window that goes writes several values; each one skipped costs one line.
                c->SaveRegInt(QString(), QStringLiteral("Links"), 6);
                c->SaveRegInt(QString(), QStringLiteral("Oben"), 6);
            } catch (const EPlkError &) {
                thrown = true;
            }
            // Has to be read inside the block, while the capture still exists.
            said = capture.Text();
        }
        QVERIFY(!thrown);
        QCOMPARE(said.count('\n'), 2);
        QVERIFY2(said.contains("\"Links\"") && said.contains("\"Oben\"") && said.contains("user.reg"), said.constData());
        // Neither write got through: the first name keeps its old 5, the second was never stored
        // and reads as the default.
        QCOMPARE(c->ReadRegInt(QString(), QStringLiteral("Links"), -1), 5);
        QCOMPARE(c->ReadRegInt(QString(), QStringLiteral("Oben"), -1), -1);
        // The holder is ended by hand here, since the last write needs the lock free before the
        // function ends.
        stop.dismiss();
        holder.kill();
        holder.waitForFinished();
        c->SaveRegInt(QString(), QStringLiteral("Links"), 7);
        QCOMPARE(c->ReadRegInt(QString(), QStringLiteral("Links"), -1), 7);
    }

    // Another writer keeps the lock longer than one wait but saves all the while, as a second
    // game writing a burst of values does: that is progress, not a program sitting on the lock,
    // so the write waits its turn instead of giving the value up.
    void lockHeldByAWriterThatSaves()
    {
        auto c = NewComp();
        c->SaveRegInt(QString(), QStringLiteral("Links"), 5);
        const QString file = UserFile();
        QProcess holder;
        // The shell gets the hive as $0. It copies the file and renames the copy over it four
        // times, 0.4 seconds apart, so it holds the lock for about 1.6 seconds while the file
        // keeps being replaced with the same content.
        holder.start(QStringLiteral("flock"),
                     {QStringLiteral("--no-fork"), file + QStringLiteral(".lock"), QStringLiteral("sh"), QStringLiteral("-c"),
                      QStringLiteral("for i in 1 2 3 4; do sleep 0.4; cp \"$0\" \"$0.new\" && mv \"$0.new\" \"$0\"; done"), file});
        if (!holder.waitForStarted())
            QFAIL("flock(1) from util-linux is needed for this test and did not start");
        auto stop = qScopeGuard([&] {
            holder.kill();
            holder.waitForFinished();
        });
        QTRY_VERIFY_WITH_TIMEOUT(TFileLock(file + QStringLiteral(".lock"), TFileLock::LockFile, 0).Busy(), 20000);
        // Returns only once the write is through, so 6 must be there at once. Giving up would
        // leave the 5.
        c->SaveRegInt(QString(), QStringLiteral("Links"), 6);
        QCOMPARE(c->ReadRegInt(QString(), QStringLiteral("Links"), -1), 6);
    }

    // Kills a writing child at six different points. Whatever the moment, the file must load
    // without damage and Counter must match its Blob.
    void killDuringWrite()
    {
        auto c = NewComp();
        int last = 0;
        for (int round = 0; round < 6; ++round) {
            QProcess child;
            child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--write-forever")});
            QVERIFY(child.waitForStarted());
            // Let it get well into its loop, then kill it wherever it is.
            const int target = last + 5 + round * 7;
            QTRY_VERIFY_WITH_TIMEOUT(c->ReadRegInt(QString(), QStringLiteral("Counter"), 0) >= target, 60000);
            // On Unix this is SIGKILL, so the child can neither finish its write nor release the
            // lock itself.
            child.kill();
            QVERIFY(child.waitForFinished());

            TRegHive hive(QStringLiteral("HKEY_CURRENT_USER"));
            QCOMPARE(c->UserHive().Load(hive), THiveRead::Ok);
            const int counter = c->ReadRegInt(QString(), QStringLiteral("Counter"), 0);
            QVERIFY(counter >= target);
            // Read only after the child is gone, so that both reads see the same file.
            QCOMPARE(c->ReadRegStr(QString(), QStringLiteral("Blob"), QString()), BlobFor(counter));
            last = counter;
        }
        // The lock died with its holder.
        c->SaveRegInt(QString(), QStringLiteral("After"), 1);
        QCOMPARE(c->ReadRegInt(QString(), QStringLiteral("After"), 0), 1);
        // No copy means that none of the writes met a file it took for damaged.
        QVERIFY(AsideCopies(UserFile()).isEmpty());
    }

    // What a person may reasonably have done to the file still reads.
    void lenientHive_data()
    {
        QTest::addColumn<QByteArray>("content");
        const QByteArray plain = Hive("\"Links\"=dword:00000005\n");
        QTest::newRow("as written") << plain;
        QTest::newRow("CRLF") << QByteArray(plain).replace("\n", "\r\n");
        // Takes off the last line feed, so the value line ends with the file.
        QTest::newRow("no line end at the end") << plain.chopped(1);
        QTest::newRow("comments and blanks")
            << QByteArray("\n; settings\nREGEDIT4\n\n  ; more\n\n" + kRootSection + "\n; x\n  \"Links\" = dword:5  \n\n");
        QTest::newRow("version 5 header") << QByteArray(plain).replace("REGEDIT4", "Windows Registry Editor Version 5.00");
        QTest::newRow("UTF-8 BOM") << "\xEF\xBB\xBF" + plain;
        const QString text = QString::fromUtf8(plain);
        // Each UTF-16 unit takes two bytes, hence size() * 2; the mark in front says that the low
        // byte comes first.
        QTest::newRow("UTF-16 as regedit saves")
            << "\xFF\xFE" + QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
        // Both parts belong to one key, although another section stands between them.
        QTest::newRow("section twice") << Hive("\"Oben\"=dword:1\n\n[HKEY_CURRENT_USER\\X]\n\n" + kRootSection +
                                               "\"Links\"=dword:5\n");
        QTest::newRow("value twice") << Hive("\"Links\"=dword:4\n\"LINKS\"=dword:5\n");
        QTest::newRow("path in other case")
            << QByteArray("REGEDIT4\n[hkey_current_user\\software\\tarnwick\\PLINKORA VAVERAV]\n\"Links\"=dword:5\n");
        // The same path under another hive name has a different value, 7, which must not be taken
        // for the user's.
        QTest::newRow("other roots") << QByteArray("REGEDIT4\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Tarnwick\\Plinkora vaverav]\n"
                                                   "\"Links\"=dword:7\n") +
                                            kRootSection + "\"Links\"=dword:5\n";
    }

    void lenientHive()
    {
        QFETCH(QByteArray, content);
        WriteFile(UserFile(), content);
        auto c = NewComp();
        QVERIFY(!c->FirstStart());
        QCOMPARE(c->ReadRegInt(QString(), QStringLiteral("Links"), 10), 5);
        // A write keeps what was there, and needs no copy of it.
        c->SaveRegInt(QString(), QStringLiteral("Oben"), 3);
        QCOMPARE(c->ReadRegInt(QString(), QStringLiteral("Links"), 10), 5);
        QCOMPARE(c->ReadRegInt(QString(), QStringLiteral("Oben"), 10), 3);
        QVERIFY(AsideCopies(UserFile()).isEmpty());
        // The section of the other hive is still there after the write. Its 7 now has eight
        // digits, since a write puts the whole file into the standard form.
        if (content.contains("HKEY_LOCAL_MACHINE"))
            QVERIFY(ReadFile(UserFile()).contains("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Tarnwick\\Plinkora vaverav]\n"
                                                  "\"Links\"=dword:00000007\n"));
    }

    // Values the game does not know survive its writes exactly.
    void foreignValuesSurvive()
    {
        // None of these is a kind the settings read as such; the last one is a DWORD of only two
        // bytes, which the short dword form could not hold.
        const QByteArray body = "\"Liste\"=hex(7):41,00,00,00,42,00,00,00,00,00\n"
                                "\"Q\"=hex(b):01,02,03,04,05,06,07,08\n"
                                "\"Leer\"=hex(0):\n"
                                "\"Kurz\"=hex(4):01,02\n";
        WriteFile(UserFile(), Hive(body));
        auto c = NewComp();
        c->SaveRegInt(QString(), QStringLiteral("Links"), 5);
        // Compares the whole file: the old lines are unchanged and in order, the new value is last
        // in its section, and a blank line closes the section.
        QCOMPARE(ReadFile(UserFile()), Hive(body + "\"Links\"=dword:00000005\n\n"));
    }

    // In the rows with 5 the damage stands beside the Links line and must cost nothing but itself.
    // In the rows with 10 the line has lost its section, or the file cannot be read at all.
    void damagedHive_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("links"); // what "Links" reads: 5 where its line survives, else the default 10
        const QByteArray links = "\"Links\"=dword:00000005\n";
        QByteArray garbage;
        for (int i = 0; i < 256; ++i)
            garbage += char(i);
        // One line the file cannot hold costs only itself.
        QTest::newRow("no header") << kRootSection + links << 5;
        QTest::newRow("invalid UTF-8") << Hive(links + "\"X\"=\"\xC3\x28\"\n") << 5;
        QTest::newRow("overlong UTF-8") << Hive(links + "\"X\"=\"\xC0\xAF\"\n") << 5;
        QTest::newRow("UTF-8 surrogate") << Hive(links + "\"X\"=\"\xED\xA0\x80\"\n") << 5;
        QTest::newRow("unknown escape") << Hive(links + "\"X\"=\"a\\nb\"\n") << 5;
        QTest::newRow("unterminated quote") << Hive(links + "\"X\"=\"abc\n") << 5;
        QTest::newRow("cut in a name") << Hive(links + "\"Ob") << 5;
        QTest::newRow("garbage line first") << Hive("\x01\x02 junk\n" + links) << 5;
        // The regedit forms for deleting a value, and below for deleting a key, are not carried
        // out; they count as damaged lines.
        QTest::newRow("value deletion") << Hive(links + "\"X\"=-\n") << 5;
        QTest::newRow("key deletion") << Hive(links + "[-HKEY_CURRENT_USER\\X]\n") << 5;
        QTest::newRow("empty key name") << Hive(links + "[HKEY_CURRENT_USER\\\\X]\n") << 5;
        QTest::newRow("trailing backslash in path") << Hive(links + "[HKEY_CURRENT_USER\\X\\]\n") << 5;
        QTest::newRow("section not closed") << Hive(links + "[HKEY_CURRENT_USER\\X\n") << 5;
        QTest::newRow("dword of 9 digits") << Hive(links + "\"X\"=dword:000000001\n") << 5;
        QTest::newRow("dword of 9 digits before") << Hive("\"X\"=dword:000000001\n" + links) << 5;
        QTest::newRow("dword without digits") << Hive(links + "\"X\"=dword:\n") << 5;
        QTest::newRow("dword not hex") << Hive(links + "\"X\"=dword:0000000g\n") << 5;
        QTest::newRow("hex trailing comma") << Hive("\"X\"=hex:01,02,\n" + links) << 5;
        QTest::newRow("hex of three digits") << Hive("\"X\"=hex:012\n" + links) << 5;
        QTest::newRow("hex type not closed") << Hive("\"X\"=hex(2:01\n" + links) << 5;
        QTest::newRow("continued at the end") << Hive(links + "\"X\"=hex:01,\\") << 5;
        // The byte list ends at the blank line and must not swallow the Links line after it.
        QTest::newRow("continued into a blank line") << Hive("\"X\"=hex:01,\\\n\n" + links) << 5;
        QTest::newRow("text after a value") << Hive(links + "\"X\"=\"a\" ; note\n") << 5;
        QTest::newRow("unknown kind") << Hive("\"X\"=qword:1\n" + links) << 5;
        QTest::newRow("zero byte") << Hive(links + "\"X\"=\"a\0b\"\n") << 5;
        QTest::newRow("lone carriage return") << Hive(links + "\"X\"=\"a\rb\"\n") << 5;
        // This many names below the name of the hive is already too deep.
        QTest::newRow("too deep") << Hive(links + "[HKEY_CURRENT_USER" + QByteArray("\\k").repeated(kRegMaxKeyDepth) + "]\n") << 5;
        // The values of a section whose own line is damaged have no place to go.
        QTest::newRow("value before a section") << "REGEDIT4\n" + links + kRootSection << 10;
        // Links must not fall back to the root section that stands before the damaged one, so it
        // reads as the default.
        QTest::newRow("value after a damaged section") << Hive("[HKEY_CURRENT_USER\\X\n" + links) << 10;
        QTest::newRow("garbage") << garbage << 10;
        // Nothing of these can be read at all.
        QTest::newRow("too large") << Hive(links + QByteArray("; padding\n").repeated(kRegMaxHiveBytes / 10 + 1)) << 10;
        QTest::newRow("UTF-16 of odd length") << "\xFF\xFE" + QByteArray("R\0E\0G\0", 6) + "E" << 10;
        QTest::newRow("UTF-16 lone surrogate") << "\xFF\xFE" + QByteArray("\x00\xD8R\0", 4) << 10;
    }

    // Every value that can be read keeps working; the first write keeps the file as it was beside
    // it, under a name of its own, and says so in one line.
    void damagedHive()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, links);
        WriteFile(UserFile(), content);
        auto c = NewComp();
        // Reading must leave a damaged file as it is; only a write may replace it.
        QCOMPARE(c->ReadRegInt(QString(), QStringLiteral("Links"), 10), links);
        QCOMPARE(ReadFile(UserFile()), content);

        QByteArray said;
        {
            const plk::test::TStderrCapture capture;
            c->SaveRegInt(QString(), QStringLiteral("Oben"), 3);
            said = capture.Text();
        }
        const QStringList copies = AsideCopies(UserFile());
        // One copy, equal to the old file byte by byte, so nothing in the unreadable lines is
        // lost.
        QCOMPARE(copies.size(), 1);
        const QString copy = QFileInfo(UserFile()).dir().filePath(copies[0]);
        QCOMPARE(ReadFile(copy), content);
        QCOMPARE(said.count('\n'), 1);
        // The message has to name the copy with its full path, so that the user can find it.
        QVERIFY2(said.contains(QFile::encodeName(copy)), said.constData());
        QCOMPARE(c->ReadRegInt(QString(), QStringLiteral("Oben"), 10), 3);
        QCOMPARE(c->ReadRegInt(QString(), QStringLiteral("Links"), 10), links);

        // The file is whole now: the next write needs no copy and says nothing.
        {
            const plk::test::TStderrCapture capture;
            c->SaveRegInt(QString(), QStringLiteral("Oben"), 4);
            said = capture.Text();
        }
        QCOMPARE(said, QByteArray());
        QCOMPARE(AsideCopies(UserFile()).size(), 1);
        QCOMPARE(c->ReadRegInt(QString(), QStringLiteral("Links"), 10), links);
    }

    void strangeFiles()
    {
        // mkfifo does not make folders, and no write has made this one yet.
        QDir().mkpath(QFileInfo(UserFile()).absolutePath());
        // A named pipe must not hang a read.
        QCOMPARE(::mkfifo(QFile::encodeName(UserFile()).constData(), 0600), 0);
        auto c = NewComp();
        // Opening a pipe for reading normally waits for a writer, and here there is none, so the
        // test would hang on this line.
        QCOMPARE(c->ReadRegInt(QString(), QStringLiteral("Links"), 10), 10);
        QVERIFY(c->FirstStart());
        QVERIFY(QFile::remove(UserFile()));
        // A folder in the file's place cannot be replaced: the write raises an error.
        QVERIFY(QDir().mkpath(UserFile()));
        QCOMPARE(c->ReadRegInt(QString(), QStringLiteral("Links"), 10), 10);
        // The settings folder exists but the file cannot be put in place, so the caller is told.
        // writeFailures shows the other case, a folder that cannot be made, where the write is
        // dropped.
        QVERIFY_THROWS_EXCEPTION(EPlkError, c->SaveRegInt(QString(), QStringLiteral("Links"), 1));
        QVERIFY(QFileInfo(UserFile()).isDir());
    }

    // A named pipe in the file's place that belongs to somebody else: the kernel refuses the
    // player a second name for it (fs.protected_hardlinks), and keeping it aside must not fall back
    // to opening it for a copy, which waits for a writer for ever. Root may link anything, so the
    // player here is a child that runs as nobody, while the pipe belongs to root.
    void pipeOfAnotherUser_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("pipe the player may open") << 0666;
        QTest::newRow("pipe the player may not open") << 0600;
    }

    void pipeOfAnotherUser()
    {
        QFETCH(int, mode);
        if (::geteuid() != 0)
            QSKIP("needs root: only root can make a pipe that another user owns and run the game as that user");
        QFile hardlinks(QStringLiteral("/proc/sys/fs/protected_hardlinks"));
        // The test still runs with a warning, as the result must be the same either way; only the
        // way that leads there may differ.
        if (!hardlinks.open(QIODevice::ReadOnly) || hardlinks.readAll().trimmed() != "1")
            qWarning("fs.protected_hardlinks is off: the kernel links the pipe, so only the outcome is checked here");
        // The usual number of the user nobody on Linux. The group gets the same number.
        constexpr uid_t kNobody = 65534;
        const QString folder = QFileInfo(UserFile()).absolutePath();
        QVERIFY(QDir().mkpath(folder));
        QCOMPARE(::mkfifo(QFile::encodeName(UserFile()).constData(), mode_t(mode)), 0);
        // mkfifo takes the umask off the mode, so 0666 could end up as 0644; chmod sets exactly
        // the mode of the row.
        QCOMPARE(::chmod(QFile::encodeName(UserFile()).constData(), mode_t(mode)), 0);
        // A temporary folder is open to its owner only, and the child must be able to pass through
        // it as another user.
        QCOMPARE(::chmod(QFile::encodeName(FDir->path()).constData(), 0755), 0);
        // The child needs to make and rename files in these folders. The pipe is left out on
        // purpose, since it has to remain root's.
        for (const QString &dir : {FDir->filePath(QStringLiteral("home")), folder})
            QCOMPARE(::chown(QFile::encodeName(dir).constData(), kNobody, kNobody), 0);

        QProcess child;
        // Runs in the child between fork and exec, so it keeps to plain system calls. The user
        // must change last: after setuid the process has no right left to change its groups. The
        // code 99 tells a failure here from the 1 of a failed write.
        child.setChildProcessModifier([] {
            if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
                ::_exit(99);
        });
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--write-two")});
        QVERIFY(child.waitForStarted());
        // Turns a hang into a failed test: the child is killed first, so that it does not stay
        // behind waiting on the pipe.
        if (!child.waitForFinished(20000)) {
            child.kill();
            child.waitForFinished();
            QFAIL("writing the settings hangs on the pipe");
        }
        const QByteArray said = child.readAllStandardError();
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, said.constData());
        // The pipe made way for a real settings file, and the player heard of it once.
        QVERIFY(QFileInfo(UserFile()).isFile());
        auto c = NewComp();
        QCOMPARE(c->ReadRegInt(QString(), QStringLiteral("Links"), 10), 1);
        QCOMPARE(c->ReadRegInt(QString(), QStringLiteral("Oben"), 10), 2);
        // The child writes twice but only the first write meets the pipe, so the message must come
        // exactly once.
        QCOMPARE(said.count("nothing of it could be kept"), 1);
        QVERIFY(AsideCopies(UserFile()).isEmpty());
    }

    void writeFailures()
    {
        auto c = NewComp();
        // A name no hive line can hold is refused with an error.
        QVERIFY_THROWS_EXCEPTION(EPlkError, c->SaveRegInt(QString(), QStringLiteral("a\nb"), 1));
        // A hive folder that cannot be made drops the write silently.
        WriteFile(FDir->filePath(QStringLiteral("blocked")), "file, not folder");
        qputenv("XDG_CONFIG_HOME", FDir->filePath(QStringLiteral("blocked")).toUtf8());
        auto blocked = NewComp();
        blocked->SaveRegInt(QString(), QStringLiteral("Links"), 1);
        QCOMPARE(blocked->ReadRegInt(QString(), QStringLiteral("Links"), 10), 10);
        // Permissions do not hold root back, so the write below would succeed.
        if (::geteuid() == 0)
            return;
        // A folder without the right to write: the platform refuses, and the caller hears of it.
        c->SaveRegInt(QString(), QStringLiteral("Links"), 1);
        const QString folder = QFileInfo(UserFile()).absolutePath();
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::WriteOwner));
        QVERIFY(QFile::setPermissions(UserFile(), QFile::ReadOwner));
        // Replacing a file needs the right to write in its folder, so this is taken away as well
        // as the right to the file.
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        QVERIFY_THROWS_EXCEPTION(EPlkError, c->SaveRegInt(QString(), QStringLiteral("Links"), 2));
        // The rights come back before the last check, which shows that the failed write left the
        // old 1 in place, and they let the temporary folder be deleted.
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QCOMPARE(c->ReadRegInt(QString(), QStringLiteral("Links"), 10), 1);
    }

    // Every string the game keeps is a name or a path: one longer than any path is damage, and
    // reads as the default (it would otherwise reach titles and message boxes whole).
    void overlongStringIsDamage_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("used");
        // The limit itself is still allowed. PATH_MAX is 4096 on Linux, so 4096 characters are
        // read and 4097 are not.
        QTest::newRow("as long as a path may be") << int(PATH_MAX) << true;
        QTest::newRow("one more") << int(PATH_MAX) + 1 << false;
        QTest::newRow("100,000 characters") << 100000 << false;
    }

    void overlongStringIsDamage()
    {
        QFETCH(int, length);
        QFETCH(bool, used);
        auto c = NewComp();
        const QString text(length, u'x');
        // Saving a text that is too long raises no error; it is the read that turns it down.
        c->SaveRegStr(QStringLiteral("Games"), QStringLiteral("Letzter Spieltyp"), text);
        QCOMPARE(c->ReadRegStr(QStringLiteral("Games"), QStringLiteral("Letzter Spieltyp"), QStringLiteral("d")),
                 used ? text : QStringLiteral("d"));
    }

    void fuzzRegressions_data()
    {
        QTest::addColumn<QString>("path");
        // The macro must expand to a string literal with the path of the folder.
        const QDir folder(QStringLiteral(PLK_HIVE_REGRESSIONS));
        const QStringList names = folder.entryList(QDir::Files, QDir::Name);
        // An empty or missing folder would give no rows and check nothing, so it counts as a
        // failure.
        QVERIFY2(!names.isEmpty(), "the regression folder holds no inputs");
        for (const QString &name : names)
            QTest::newRow(qPrintable(name)) << folder.filePath(name);
    }

    // Runs each stored input through both readers, the tree and the direct search, and requires
    // the same answer from both. An input that neither can read ends early, having shown that they
    // agree on it.
    void fuzzRegressions()
    {
        QFETCH(QString, path);
        const QByteArray bytes = ReadFile(path);
        TRegHive hive(QStringLiteral("HKEY_CURRENT_USER"));
        const bool parsed = hive.Parse(bytes);
        bool readable = false;
        // Asks for the default value of the top key; what it finds does not matter here, only
        // whether the file counted as readable.
        FindRegValue(bytes, hive.RootName(), QString(), QString(), &readable);
        QCOMPARE(readable, parsed);
        if (!parsed)
            return;
        // The reader the settings use finds every key and value the writers' tree holds.
        const std::function<void(const TRegKey &, const QString &, const QString &)> check =
            [&](const TRegKey &key, const QString &root, const QString &keyPath) {
                // Existence is asked for separately, since a key without a default value gives no
                // value and still exists.
                bool exists = false;
                FindRegValue(bytes, root, keyPath, QString(), nullptr, &exists);
                QVERIFY2(exists, qPrintable(keyPath));
                for (const TRegValue &v : key.Values)
                    QCOMPARE(FindRegValue(bytes, root, keyPath, v.Name), std::optional<TRegValue>(v));
                // At the top the path is empty and no backslash may be put in front: the first
                // level is A, the next one A\B.
                for (const auto &sub : key.Subkeys)
                    check(*sub, root, keyPath.isEmpty() ? sub->Name : keyPath + QLatin1Char('\\') + sub->Name);
            };
        // Goes through all hives that the input names, not just the user's, which is why check is
        // given the root's name.
        for (const auto &root : hive.Top().Subkeys)
            check(*root, root->Name, QString());
        // The first output may differ from the input, as it is in the standard form. Parsed and
        // written once more it must not change again, or a file would go on changing with each
        // write.
        const QByteArray once = hive.Serialize();
        TRegHive again(hive.RootName());
        QVERIFY(again.Parse(once));
        QCOMPARE(again.Serialize(), once);
    }
};

// The child modes come before QApplication, so a child needs no display and Qt Test never sees
// their arguments. argc is checked first each time, as --write-loop also reads a prefix and a
// count.
int main(int argc, char **argv)
{
    if (argc >= 4 && qstrcmp(argv[1], "--write-loop") == 0)
        return ChildWriteLoop(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt());
    if (argc >= 2 && qstrcmp(argv[1], "--write-forever") == 0)
        return ChildWriteForever();
    if (argc >= 2 && qstrcmp(argv[1], "--write-two") == 0)
        return ChildWriteTwo();
    // A full QApplication, because several tests make widgets.
    QApplication app(argc, argv);
    TestSettings test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_settings.moc"
