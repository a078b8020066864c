/*
 * Checks how TPeFile reads strings, raw data, bitmaps and version information out of Windows
 * libraries, and how it copes with damaged ones. The sound cases open two builds of the same test
 * library, 32-bit and 64-bit, and compare what the readers return with known contents. The damage
 * cases load a library's bytes, let TLayout work out where its headers and resource tables lie,
 * change or cut a copy there and hand it to TPeFile::FromBytes. What still opens then goes through
 * Exercise, and a cut file also through CheckSameOrMissing, which holds it against the whole one.
 */
#include "media/Bmp.h"
#include "platform/PeResources.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <functional>

using namespace plk;

namespace {

// Each name is both the ending of the library's file name and the start of the row tags, so nearly
// every case runs once for each build.
const QStringList kArches = {QStringLiteral("i686"), QStringLiteral("x86_64")};

// Ends the whole run when a file cannot be read. QVERIFY is no use here: on failure it returns
// without a value, which a function with a result cannot do.
QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return f.readAll();
}

QString LangFilePath(const QString &name, const QString &arch)
{
    return QStringLiteral(PLK_LANGFILES "/%1-%2.dll").arg(name, arch);
}

QByteArray LangFile(const QString &name, const QString &arch) { return ReadAll(LangFilePath(name, arch)); }

// Reads at any offset, aligned or not, and checks no bounds: the caller must keep the whole number
// inside the array. The bytes 0B 02 give 0x20b.
quint16 Get16(const QByteArray &b, qint64 at) { return qFromLittleEndian<quint16>(b.constData() + at); }
quint32 Get32(const QByteArray &b, qint64 at) { return qFromLittleEndian<quint32>(b.constData() + at); }
// Overwrites in place and never lengthens the array, so offsets found earlier stay right. b.data()
// detaches a shared QByteArray first, so a damaged copy leaves its source as it was.
void Put16(QByteArray &b, qint64 at, quint16 v) { qToLittleEndian<quint16>(v, b.data() + at); }
void Put32(QByteArray &b, qint64 at, quint32 v) { qToLittleEndian<quint32>(v, b.data() + at); }

// Where the parts of one of our test libraries sit, found by following its headers. Only for
// files the resource tools made, so nothing here guards against damage.
struct TLayout {
    // File offset of the "PE" signature; the other header offsets are counted from it.
    qint64 Pe = 0;
    qint64 Optional = 0;
    // 0x10b for a 32-bit library, 0x20b for a 64-bit one; it decides where the data directories
    // start.
    quint16 Magic = 0;
    // This and the other members ending in Field hold the file offset of a header field, not its
    // value, so that a test can overwrite the field.
    qint64 SectionCountField = 0;
    qint64 OptionalSizeField = 0;
    qint64 DirectoryCountField = 0;
    qint64 ResourceDirectoryField = 0;
    // First byte after the section headers. truncated_data takes it as the limit: a file cut
    // before it must not open.
    qint64 SectionTableEnd = 0;
    qint64 Rsrc = 0; // file offset of the resource directory
    // The same place as an address in the loaded library. Data entries store such addresses, so
    // both numbers are needed to get from one to the other.
    quint32 RsrcRva = 0;

    explicit TLayout(const QByteArray &b)
    {
        Pe = Get32(b, 0x3C);
        // Past the 4-byte signature and the 2-byte machine field.
        SectionCountField = Pe + 6;
        OptionalSizeField = Pe + 20;
        // 4 bytes of signature and 20 of file header come before the optional header.
        Optional = Pe + 24;
        Magic = Get16(b, Optional);
        // The 64-bit header has four stack and heap sizes of 8 bytes instead of 4, which moves the
        // directory count from 92 to 108.
        DirectoryCountField = Optional + (Magic == 0x20b ? 108 : 92);
        // Skips the 4-byte count and the directories 0 and 1 of 8 bytes each; number 2 is the
        // resource directory. That is Optional + 112 in a 32-bit file and Optional + 128 in a
        // 64-bit one.
        ResourceDirectoryField = DirectoryCountField + 4 + 2 * 8;
        RsrcRva = Get32(b, ResourceDirectoryField);
        // The section table follows the optional header, whose length has to be read from its
        // field because it differs between the two kinds.
        const qint64 table = Optional + Get16(b, OptionalSizeField);
        const int sections = Get16(b, SectionCountField);
        SectionTableEnd = table + 40 * sections;
        for (int i = 0; i < sections; ++i) {
            // In a section header of 40 bytes, the address stands at 12, the size in the file at
            // 16 and the file offset at 20. With address 0x3000, offset 0x600 and a resource
            // directory at 0x3010, Rsrc becomes 0x610.
            const qint64 s = table + 40 * i;
            const quint32 va = Get32(b, s + 12);
            if (RsrcRva >= va && RsrcRva < va + Get32(b, s + 16))
                Rsrc = Get32(b, s + 20) + (RsrcRva - va);
        }
    }

    // File offset of the directory entry with this number in the directory at dir (relative to
    // the resource directory); the first entry when id is negative.
    qint64 Entry(const QByteArray &b, quint32 dir, int id) const
    {
        const qint64 at = Rsrc + dir;
        // The 16-byte directory header ends with two counts, named entries and then numbered ones;
        // the 8-byte entries follow in that order.
        const int count = Get16(b, at + 12) + Get16(b, at + 14);
        for (int i = 0; i < count; ++i) {
            const qint64 e = at + 16 + 8 * i;
            // A named entry has its top bit set, so it can never equal an id, which is not
            // negative here.
            if (id < 0 || Get32(b, e) == quint32(id))
                return e;
        }
        qFatal("no resource entry %d", id);
    }
    // The top bit of an entry's second field says that it leads to another directory; the rest is
    // an offset from the resource directory. 0x80000030 gives 0x30.
    static quint32 Target(const QByteArray &b, qint64 entry) { return Get32(b, entry + 4) & 0x7FFFFFFFu; }

    // File offset of the data entry of type/number (first language).
    qint64 DataEntry(const QByteArray &b, int type, int id) const
    {
        // The tree has three levels, type, then number, then language, and the language entry
        // leads to the data entry: address in the first 4 bytes, size in the next 4.
        const quint32 names = Target(b, Entry(b, 0, type));
        const quint32 languages = Target(b, Entry(b, names, id));
        return Rsrc + Target(b, Entry(b, languages, -1));
    }
    // File offset of the resource's bytes, through the section that holds the resources.
    qint64 DataOffset(const QByteArray &b, qint64 dataEntry) const { return Rsrc + (Get32(b, dataEntry) - RsrcRva); }
};

// Strings are stored in blocks of 16, text n in block n / 16 + 1 at place n % 16. So 15 and 16 are
// neighbours in different blocks, and 4095 ends block 256.
const QList<int> kProbeIds = {0, 1, 2, 14, 15, 16, 17, 29, 31, 32, 253, 4095, 4096, 9990, 9991, 9992, 65535};
// Each name is asked for both as raw data and as a bitmap. The wrong kind gives nothing, which
// counts as missing.
const QStringList kProbeNames = {QStringLiteral("Blob"), QStringLiteral("#7"), QStringLiteral("Palette"),
                                 QStringLiteral("TrueColour")};

// Runs every reader over a file, so damage that only shows on use shows here.
void Exercise(const TPeFile &f)
{
    // The counter is an int because a 16-bit one would wrap after 0xFFFF and the loop would never
    // end. The results are dropped: only a crash or a checking tool's report can show a fault
    // here.
    for (int id = 0; id <= 0xFFFF; ++id)
        (void)f.String(id);
    for (const QString &name : kProbeNames) {
        (void)f.RawData(name);
        (void)DecodeBmp(f.Bitmap(name));
    }
    (void)f.Version();
}

// A damaged file may lose resources, but never shows different ones.
void CheckSameOrMissing(const TPeFile &damaged, const TPeFile &whole)
{
    // A failing QCOMPARE leaves only this function, but Qt Test has recorded the failure by then,
    // so the running test fails all the same.
    for (const int id : kProbeIds) {
        // Null means missing. A text that is empty but not null is still compared.
        const QString s = damaged.String(id);
        if (!s.isNull())
            QCOMPARE(s, whole.String(id));
    }
    for (const QString &name : kProbeNames) {
        const QByteArray raw = damaged.RawData(name);
        if (!raw.isEmpty())
            QCOMPARE(raw, whole.RawData(name));
        const QByteArray bmp = damaged.Bitmap(name);
        if (!bmp.isEmpty())
            QCOMPARE(bmp, whole.Bitmap(name));
    }
    // The damaged version may have fewer strings than the whole one, but those it has must carry
    // the same values. A version where the whole file has none is a failure.
    if (const auto v = damaged.Version()) {
        const auto w = whole.Version();
        QVERIFY(w);
        QCOMPARE(v->FileVersion, w->FileVersion);
        for (auto it = v->Strings.cbegin(); it != v->Strings.cend(); ++it)
            QCOMPARE(it.value(), w->Strings.value(it.key()));
    }
}

} // namespace

// Qt Test runs the slots in the order of their declaration and calls a slot's _data function
// before it. Each row then runs the slot once, with QFETCH taking the columns by name.
class TstPeResources : public QObject {
    Q_OBJECT

private slots:
    void kinds_data();
    void kinds();
    void strings_data();
    void strings();
    void rawData_data();
    void rawData();
    void bitmaps_data();
    void bitmaps();
    void version_data();
    void version();
    void module_data();
    void module();
    void openFailures();
    void truncated_data();
    void truncated();
    void hostile_data();
    void hostile();
    void hostileStringBlock_data();
    void hostileStringBlock();
    void hostileVersion_data();
    void hostileVersion();
    void fuzzRegressions();
};

void TstPeResources::kinds_data()
{
    QTest::addColumn<QString>("arch");
    QTest::addColumn<int>("magic");
    QTest::newRow("i686") << QStringLiteral("i686") << 0x10b;
    QTest::newRow("x86_64") << QStringLiteral("x86_64") << 0x20b;
}

// The two test libraries really are the two kinds, or the other tests would prove less.
void TstPeResources::kinds()
{
    QFETCH(QString, arch);
    QFETCH(int, magic);
    // The magic is taken from the raw bytes by TLayout, not by the reader under test, so the two
    // do not vouch for each other.
    const QByteArray bytes = LangFile(QStringLiteral("deutsch"), arch);
    QCOMPARE(TLayout(bytes).Magic, quint16(magic));
    QString error;
    QVERIFY2(TPeFile::Open(LangFilePath(QStringLiteral("deutsch"), arch), &error), qPrintable(error));
}

void TstPeResources::strings_data()
{
    QTest::addColumn<QString>("arch");
    QTest::addColumn<int>("id");
    // The difference between null and empty matters here; strings() checks it on its own.
    QTest::addColumn<QString>("expected"); // null: missing

    struct TRow {
        const char *Tag;
        int Id;
        QString Text;
    };
    // The last two rows guard against cutting the number to 16 bits: -1 would become 65535 and
    // find "Die letzte Nummer", and 65537 would become 1 and find "Neu". Row 253 lies in block 16
    // at place 13.
    const TRow rows[] = {
        {"id 0, in a block that exists", 0, QString()},
        {"first of a block", 1, QStringLiteral("Neu")},
        {"second", 2, QStringLiteral("Ein neues Spiel beginnen.")},
        {"gap inside a block", 14, QString()},
        {"last of block 1, umlaut", 15, QStringLiteral("Auswählen")},
        {"first of block 2", 16, QStringLiteral("Wählen Sie das Spiel, das Sie spielen möchten.")},
        {"gap after the first of block 2", 17, QString()},
        {"euro sign", 29, QStringLiteral("Punkte: 5 €")},
        {"last of block 2, sharp s", 31, QStringLiteral("Die passende Sprache gemäß Ihrer Systemsprache laden.")},
        {"block that does not exist", 32, QString()},
        {"capital umlaut", 253, QStringLiteral("Übersetzer unbekannt.")},
        {"last of block 256", 4095, QStringLiteral("Ende des Blocks 256")},
        {"first of block 257, missing", 4096, QString()},
        {"9990", 9990, QStringLiteral("0407;0807;0c07")},
        {"9991", 9991, QStringLiteral("PlinkNG_de.chm")},
        {"9992", 9992, QStringLiteral("Jörg Übelhör")},
        {"highest number", 65535, QStringLiteral("Die letzte Nummer")},
        {"negative", -1, QString()},
        {"past 16 bits", 65536 + 1, QString()},
    };
    for (const QString &arch : kArches)
        for (const TRow &r : rows)
            QTest::addRow("%s %s", qPrintable(arch), r.Tag) << arch << r.Id << r.Text;
}

void TstPeResources::strings()
{
    QFETCH(QString, arch);
    QFETCH(int, id);
    QFETCH(QString, expected);
    const auto f = TPeFile::Open(LangFilePath(QStringLiteral("deutsch"), arch));
    QVERIFY(f);
    const QString s = f->String(id);
    // Checked apart from the text because QCOMPARE takes a null and an empty string as equal.
    QCOMPARE(s.isNull(), expected.isNull());
    QCOMPARE(s, expected);
}

void TstPeResources::rawData_data()
{
    QTest::addColumn<QString>("arch");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("expected");
    // The length is given because the data holds a zero byte, at which a plain C string would end:
    // 8 + 1 + 5 + 2 = 16.
    const QByteArray blob("Plinkora\0Daten\x01\x02", 16);
    for (const QString &arch : kArches) {
        // Gives back a pointer because QTestData cannot be copied and a lambda returning plain
        // auto would try to; the rows below stream their other columns through it.
        const auto row = [&](const char *tag) { return &(QTest::addRow("%s %s", qPrintable(arch), tag) << arch); };
        *row("as written") << QStringLiteral("Blob") << blob;
        *row("upper case") << QStringLiteral("BLOB") << blob;
        *row("lower case") << QStringLiteral("blob") << blob;
        *row("by number") << QStringLiteral("#7") << QByteArray("numbered");
        *row("by number, leading zeros") << QStringLiteral("#0007") << QByteArray("numbered");
        *row("two languages: the lower") << QStringLiteral("Twice") << QByteArray("deutsch");
        *row("two languages: the neutral") << QStringLiteral("Neutral") << QByteArray("neutral");
        *row("missing number") << QStringLiteral("#8") << QByteArray();
        *row("number as a plain name") << QStringLiteral("7") << QByteArray();
        *row("a bitmap's name") << QStringLiteral("Palette") << QByteArray();
        *row("missing name") << QStringLiteral("Blobs") << QByteArray();
        *row("empty name") << QString() << QByteArray();
    }
}

// Names match in any case, and "#7" means number 7 while "7" is an ordinary name that does not
// exist. Bitmaps are a separate type, so "Palette" finds nothing here. Of two languages the lower
// number wins, and neutral is the lowest.
void TstPeResources::rawData()
{
    QFETCH(QString, arch);
    QFETCH(QString, name);
    QFETCH(QByteArray, expected);
    const auto f = TPeFile::Open(LangFilePath(QStringLiteral("deutsch"), arch));
    QVERIFY(f);
    QCOMPARE(f->RawData(name), expected);
}

void TstPeResources::bitmaps_data()
{
    QTest::addColumn<QString>("arch");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("file"); // the .bmp the resource was made from; empty: missing
    for (const QString &arch : kArches) {
        const auto row = [&](const char *tag) { return &(QTest::addRow("%s %s", qPrintable(arch), tag) << arch); };
        *row("paletted") << QStringLiteral("Palette") << QStringLiteral("palette.bmp");
        *row("paletted, upper case") << QStringLiteral("PALETTE") << QStringLiteral("palette.bmp");
        *row("24-bit top-down") << QStringLiteral("TrueColour") << QStringLiteral("truecolour.bmp");
        *row("24-bit, lower case") << QStringLiteral("truecolour") << QStringLiteral("truecolour.bmp");
        *row("raw data's name") << QStringLiteral("Blob") << QString();
        *row("missing") << QStringLiteral("Palettes") << QString();
    }
}

// The resource tools drop the file header; what we put back must give the very file again, pixel
// offset included, so that it can be saved as well as decoded.
void TstPeResources::bitmaps()
{
    QFETCH(QString, arch);
    QFETCH(QString, name);
    QFETCH(QString, file);
    const auto f = TPeFile::Open(LangFilePath(QStringLiteral("deutsch"), arch));
    QVERIFY(f);
    const QByteArray bmp = f->Bitmap(name);
    // An empty file name marks a row whose bitmap must not be found; the reader then returns an
    // empty array.
    if (file.isEmpty()) {
        QVERIFY(bmp.isEmpty());
        return;
    }
    // Compares every byte with the source file. The pixel offset has to be worked out anew: 14
    // bytes of file header, the info header and the palette, so 14 + 40 = 54 for a 40-byte info
    // header without a palette.
    QCOMPARE(bmp, ReadAll(QStringLiteral(PLK_LANGFILE_DATA "/") + file));
}

void TstPeResources::version_data()
{
    QTest::addColumn<QString>("arch");
    for (const QString &arch : kArches)
        QTest::newRow(qPrintable(arch)) << arch;
}

void TstPeResources::version()
{
    QFETCH(QString, arch);
    const auto f = TPeFile::Open(LangFilePath(QStringLiteral("deutsch"), arch));
    QVERIFY(f);
    const std::optional<TPeVersionInfo> v = f->Version();
    QVERIFY(v);
    QCOMPARE(v->FileVersion, (std::array<quint16, 4>{1, 2, 3, 4}));
    QCOMPARE(v->ProductVersion, (std::array<quint16, 4>{5, 6, 7, 8}));
    // The table name is language and code page in hexadecimal: 0407 and 04E4, which is 1252. The
    // translation pair checked below says the same in numbers.
    QCOMPARE(v->StringTableName, QStringLiteral("040704E4"));
    const QMap<QString, QString> strings{
        {QStringLiteral("CompanyName"), QStringLiteral("Tarnwick Spiele")},
        {QStringLiteral("FileDescription"), QStringLiteral("Deutsche Texte für Plinkora")},
        {QStringLiteral("FileVersion"), QStringLiteral("1.2.3.4")},
        {QStringLiteral("ProductVersion"), QStringLiteral("5.6")},
    };
    QCOMPARE(v->Strings, strings);
    QCOMPARE(v->Translations, (QList<std::pair<quint16, quint16>>{{0x0407, 1252}}));

    // A library without one has none.
    const auto alpha = TPeFile::Open(LangFilePath(QStringLiteral("alpha"), arch));
    QVERIFY(alpha);
    // The library opened, so having no version is an ordinary answer and not an error.
    QVERIFY(!alpha->Version());
}

void TstPeResources::module_data() { version_data(); }

// Through the module registry, as the game reads a language file: names arrive in upper case,
// texts are cut like the platform's, pictures come out decoded.
void TstPeResources::module()
{
    QFETCH(QString, arch);
    std::shared_ptr<TPeFile> f = TPeFile::Open(LangFilePath(QStringLiteral("deutsch"), arch));
    QVERIFY(f);
    const TModuleHandle h = RegisterModule(MakePeModule(f));
    QVERIFY(h != ProgramModule);
    QCOMPARE(LoadText(h, 29), QStringLiteral("Punkte: 5 €"));
    // LoadText gives an empty text for a missing number. This comparison does not tell null from
    // empty.
    QCOMPARE(LoadText(h, 3), QString());
    QCOMPARE(LoadDataResource(h, QStringLiteral("blob")), QByteArray("Plinkora\0Daten\x01\x02", 16));

    const QImage pal = LoadBitmapResource(h, QStringLiteral("palette"));
    QCOMPARE(pal.size(), QSize(4, 2));
    // Red, green, blue, magenta from the left; the second row is the same backwards. Swapped rows,
    // a mirrored row or red exchanged with blue would each put a wrong colour at x = 0.
    const QList<QRgb> top = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFF00FF};
    for (int x = 0; x < 4; ++x) {
        QCOMPARE(pal.pixel(x, 0), top[x]);
        QCOMPARE(pal.pixel(x, 1), top[3 - x]);
    }
    const QImage tc = LoadBitmapResource(h, QStringLiteral("TRUECOLOUR"));
    QCOMPARE(tc.size(), QSize(3, 2));
    // Three different channel values, so a wrong byte order shows.
    QCOMPARE(tc.pixel(2, 0), qRgb(18, 52, 86));
    QCOMPARE(tc.pixel(1, 1), qRgb(200, 100, 50));
    // Comes after the last load, since the handle is what the calls above find the library by.
    UnregisterModule(h);

    // Without a file there is no module, and the caller gets null to test for.
    QVERIFY(!MakePeModule(nullptr));
}

void TstPeResources::openFailures()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString error;
    QVERIFY(!TPeFile::Open(dir.filePath(QStringLiteral("none.dll")), &error));
    QVERIFY(!error.isEmpty());
    // A folder is no library either. This call also leaves out the error text, which is optional.
    QVERIFY(!TPeFile::Open(dir.path()));

    // A file far bigger than any language file is refused before it is read. Its bytes would be a
    // valid library: the size alone decides.
    QByteArray bytes = LangFile(QStringLiteral("deutsch"), QStringLiteral("i686"));
    QFile big(dir.filePath(QStringLiteral("big.dll")));
    QVERIFY(big.open(QIODevice::WriteOnly));
    QVERIFY(big.write(bytes) == bytes.size());
    QVERIFY(big.resize(qint64(64) * 1024 * 1024 + 1)); // sparse, costs no disk
    // Closing writes out what is still buffered, so that Open sees the finished file.
    big.close();
    QVERIFY(!TPeFile::Open(big.fileName()));
}

void TstPeResources::truncated_data()
{
    QTest::addColumn<QString>("arch");
    QTest::addColumn<int>("cut");
    QTest::addColumn<bool>("mustFail");
    for (const QString &arch : kArches) {
        const QByteArray bytes = LangFile(QStringLiteral("deutsch"), arch);
        const TLayout l(bytes);
        // Cuts on and around the edges of the headers: 0x3C is where the offset of the signature
        // stands, 0x40 the end of the DOS header, Pe + 24 the end of the file header.
        // ResourceDirectoryField + 7 leaves the 8-byte directory entry one byte short.
        QList<qint64> cuts = {0, 1, 2, 0x3B, 0x3C, 0x3F, 0x40, l.Pe, l.Pe + 3, l.Pe + 4, l.Pe + 23, l.Pe + 24,
                              l.Optional + 1, l.Optional + 2, l.ResourceDirectoryField, l.ResourceDirectoryField + 7,
                              l.SectionTableEnd - 1, l.SectionTableEnd, l.Rsrc, l.Rsrc + 15, l.Rsrc + 16,
                              bytes.size() - 1};
        // Through the resource section, where directories, names, data entries and data lie.
        for (qint64 c = l.Rsrc; c < bytes.size(); c += 7)
            cuts.append(c);
        // std::unique removes only neighbours, so the list must be sorted first. The fixed cuts
        // and the steps of 7 overlap, at l.Rsrc for one, and would otherwise give two rows with
        // the same tag.
        std::sort(cuts.begin(), cuts.end());
        cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
        for (const qint64 c : cuts)
            QTest::addRow("%s cut at %lld", qPrintable(arch), c) << arch << int(c) << (c < l.SectionTableEnd);
    }
}

void TstPeResources::truncated()
{
    QFETCH(QString, arch);
    QFETCH(int, cut);
    QFETCH(bool, mustFail);
    const QByteArray bytes = LangFile(QStringLiteral("deutsch"), arch);
    const auto whole = TPeFile::FromBytes(bytes);
    QVERIFY(whole);
    const auto f = TPeFile::FromBytes(bytes.left(cut));
    // From the end of the section table on, the file may open or be refused; both are right as
    // long as nothing false is read from it.
    if (mustFail)
        QVERIFY(!f);
    if (!f)
        return;
    Exercise(*f);
    CheckSameOrMissing(*f, *whole);
}

void TstPeResources::hostile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("opens");

    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("text file") << QByteArray("1\tNeu\n2\tEin neues Spiel beginnen.\n") << false;
    QTest::newRow("MZ alone") << QByteArray("MZ") << false;

    for (const QString &arch : kArches) {
        // Stays whole: offsets are worked out from it once and hold for every damaged copy,
        // because the damage never changes the length.
        const QByteArray good = LangFile(QStringLiteral("deutsch"), arch);
        const TLayout l(good);
        // Copies the good library, lets the row damage the copy and stores it with the expected
        // outcome. The damage runs at once, so capturing local variables by reference is fine.
        const auto row = [&](const char *tag, bool opens, const std::function<void(QByteArray &)> &damage) {
            QByteArray b = good;
            damage(b);
            QTest::addRow("%s %s", qPrintable(arch), tag) << b << opens;
        };
        // The numbers of the resource types: 6 is string blocks, 10 raw data, 2 bitmaps, 3 icons,
        // 16 version.
        const qint64 stringType = l.Entry(good, 0, 6);
        const qint64 stringNames = l.Rsrc + TLayout::Target(good, stringType);
        const qint64 block1 = l.Entry(good, TLayout::Target(good, stringType), 1);
        const qint64 block1Languages = l.Rsrc + TLayout::Target(good, block1);
        const qint64 block1Data = l.DataEntry(good, 6, 1);
        const qint64 rcdataNames = l.Rsrc + TLayout::Target(good, l.Entry(good, 0, 10));
        // Named entries come first in a directory: this is "BLOB".
        const qint64 blobEntry = rcdataNames + 16;

        // Chosen close to the 32-bit limit: 0xFFFFFFF0 + 24 wraps to 8 in 32 bits, which would
        // look like a place inside the file.
        row("e_lfanew far past the end", false, [&](QByteArray &b) { Put32(b, 0x3C, 0xFFFFFFF0u); });
        row("e_lfanew into the DOS header", false, [&](QByteArray &b) { Put32(b, 0x3C, 0); });
        row("no PE signature", false, [&](QByteArray &b) { b[l.Pe + 1] = 'X'; });
        row("optional header magic of a ROM image", false, [&](QByteArray &b) { Put16(b, l.Optional, 0x107); });
        row("65535 sections", false, [&](QByteArray &b) { Put16(b, l.SectionCountField, 0xFFFF); });
        row("optional header 64 KiB long", false, [&](QByteArray &b) { Put16(b, l.OptionalSizeField, 0xFFFF); });
        // With a count of 0 directory 2 does not exist, so the library opens and simply has no
        // resources.
        row("no data directories: no resources", true, [&](QByteArray &b) { Put32(b, l.DirectoryCountField, 0); });
        row("absurd data directory count", true, [&](QByteArray &b) { Put32(b, l.DirectoryCountField, 0xFFFFFFFFu); });
        row("resource directory at an address no section has", false,
            [&](QByteArray &b) { Put32(b, l.ResourceDirectoryField, 0x7FFFFF00u); });
        // 8 bytes are less than the 16 of a directory header.
        row("resource directory in the last bytes of its section", false, [&](QByteArray &b) {
            // The section's raw size, cut to just past the directory start.
            for (qint64 s = l.Optional + Get16(good, l.OptionalSizeField); s < l.SectionTableEnd; s += 40)
                if (Get32(b, s + 12) == l.RsrcRva)
                    Put32(b, s + 16, 8);
        });
        row("section raw data past the end of the file", false, [&](QByteArray &b) {
            for (qint64 s = l.Optional + Get16(good, l.OptionalSizeField); s < l.SectionTableEnd; s += 40)
                if (Get32(b, s + 12) == l.RsrcRva)
                    Put32(b, s + 20, 0x7FFFFF00u);
        });
        // The top bit with offset 0 is the root again: a reader that followed directories without
        // limiting the depth would go round for ever.
        row("root entry points to the root", false, [&](QByteArray &b) { Put32(b, stringType + 4, 0x80000000u); });
        row("name entry points to its own directory", false,
            [&](QByteArray &b) { Put32(b, block1 + 4, 0x80000000u | quint32(stringNames - l.Rsrc)); });
        // At the third level an entry must lead to data, so a set top bit is wrong there. The row
        // after this has the opposite fault, a clear bit where a directory must follow.
        row("language entry points to a directory", false,
            [&](QByteArray &b) { Put32(b, block1Languages + 16 + 4, 0x80000000u | quint32(block1Languages - l.Rsrc)); });
        row("type entry points to a data entry", false, [&](QByteArray &b) { Put32(b, stringType + 4, 0x10); });
        row("directory offset past the end", false, [&](QByteArray &b) { Put32(b, stringType + 4, 0xFFFFFFF0u); });
        // Added in 16 bits the two counts would give 65534; the true sum is 131070 entries, or
        // 1048560 bytes.
        row("root claims 65535 + 65535 entries", false, [&](QByteArray &b) {
            Put16(b, l.Rsrc + 12, 0xFFFF);
            Put16(b, l.Rsrc + 14, 0xFFFF);
        });
        row("string type claims 65535 blocks", false, [&](QByteArray &b) { Put16(b, stringNames + 14, 0xFFFF); });
        row("data entry address past every section", false, [&](QByteArray &b) { Put32(b, block1Data, 0x7FFFFFF0u); });
        // Added in 32 bits, address + 0xFFFFFFFF is address - 1, so a check of the end alone would
        // pass.
        row("data entry size 4 GiB", false, [&](QByteArray &b) { Put32(b, block1Data + 4, 0xFFFFFFFFu); });
        // Measured from the end of the file: in one of 5000 bytes with the data at 4000 the size
        // becomes 1001, one byte too many.
        row("data entry size one past its section", false, [&](QByteArray &b) {
            Put32(b, block1Data + 4, quint32(b.size() - l.DataOffset(good, block1Data) + 1));
        });
        row("name string past the end", false, [&](QByteArray &b) { Put32(b, blobEntry, 0xFFFFFFF0u); });
        // A name is stored as a 16-bit count followed by its characters. The entry's top bit only
        // marks it as a name and is masked off to find the count.
        row("name string 65535 characters long", false, [&](QByteArray &b) {
            Put16(b, l.Rsrc + (Get32(good, blobEntry) & 0x7FFFFFFFu), 0xFFFF);
        });
        // Cut to 16 bits this would be 1 and pass for the real block.
        row("number entry above 16 bits", false, [&](QByteArray &b) { Put32(b, block1, 0x00010001u); });
        row("unused icon type damaged: not read", true, [&](QByteArray &b) {
            // Turn the bitmap type into type 3 (icons) and let it point anywhere.
            const qint64 bitmapType = l.Entry(good, 0, 2);
            Put32(b, bitmapType, 3);
            Put32(b, bitmapType + 4, 0xFFFFFFF0u);
        });
    }
}

void TstPeResources::hostile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, opens);
    QString error;
    const auto f = TPeFile::FromBytes(bytes, &error);
    // Unlike in truncated(), every row fixes the outcome: opening where a refusal is expected
    // fails as well.
    QCOMPARE(bool(f), opens);
    if (!f) {
        QVERIFY(!error.isEmpty());
        return;
    }
    Exercise(*f);
}

void TstPeResources::hostileStringBlock_data()
{
    QTest::addColumn<QString>("arch");
    QTest::addColumn<quint32>("blockSize");     // 0: as made
    QTest::addColumn<int>("lengthOf");          // string whose length field is damaged; -1: none
    QTest::addColumn<QList<int>>("present");    // of 1, 2, 15
    // Block 1 starts with the empty place of text 0, 2 bytes. "Neu" takes 2 + 6 more and ends at
    // 10, and the length of text 2 ends at 12. A block of 12 bytes therefore keeps text 1 and has
    // no characters left for text 2.
    for (const QString &arch : kArches) {
        const auto row = [&](const char *tag) { return &(QTest::addRow("%s %s", qPrintable(arch), tag) << arch); };
        *row("intact") << 0u << -1 << QList<int>{1, 2, 15};
        *row("block of one byte") << 1u << -1 << QList<int>{};
        *row("block ends inside the second string") << 12u << -1 << QList<int>{1};
        *row("length of 1 runs past the block") << 0u << 1 << QList<int>{};
        *row("length of 2 runs past the block") << 0u << 2 << QList<int>{1};
    }
}

// A block whose lengths do not add up loses the strings from the damage on; those before it stay.
void TstPeResources::hostileStringBlock()
{
    QFETCH(QString, arch);
    QFETCH(quint32, blockSize);
    QFETCH(int, lengthOf);
    QFETCH(QList<int>, present);
    QByteArray b = LangFile(QStringLiteral("deutsch"), arch);
    const TLayout l(b);
    const qint64 entry = l.DataEntry(b, 6, 1);
    if (blockSize != 0)
        Put32(b, entry + 4, blockSize);
    if (lengthOf >= 0) {
        qint64 at = l.DataOffset(b, entry);
        // Steps over the strings before the wanted one, each a 16-bit length and two bytes a
        // character. For text 2 that is 2 + 8 = 10 bytes.
        for (int i = 0; i < lengthOf; ++i)
            at += 2 + 2 * Get16(b, at);
        // 0x7FFF characters are 65534 bytes, which still fits 16 bits when doubled.
        Put16(b, at, 0x7FFF);
    }
    const auto f = TPeFile::FromBytes(b);
    // The damage lies inside a block's data, so the library itself must still open.
    QVERIFY(f);
    for (const int id : {1, 2, 15})
        QCOMPARE(!f->String(id).isNull(), present.contains(id));
    // Text 16 lies in block 2, which has its own data entry, so damage to block 1 must not reach
    // it.
    QCOMPARE(f->String(16), QStringLiteral("Wählen Sie das Spiel, das Sie spielen möchten."));
}

void TstPeResources::hostileVersion_data()
{
    QTest::addColumn<QString>("arch");
    // Serves as row tag and also tells hostileVersion() which damage to do, so the wording must be
    // the same in both places.
    QTest::addColumn<QString>("damage");
    QTest::addColumn<bool>("hasVersion");
    QTest::addColumn<int>("strings");
    for (const QString &arch : kArches) {
        const auto row = [&](const char *d, bool has, int n) {
            QTest::addRow("%s %s", qPrintable(arch), d) << arch << QString::fromLatin1(d) << has << n;
        };
        row("none", true, 4);
        row("root length past the resource", false, 0);
        row("root length below its header", false, 0);
        row("fixed info signature", false, 0);
        // The fixed info is 52 bytes long; the test writes 51.
        row("fixed info value length short", false, 0);
        row("root key", false, 0);
        // From here on the fixed info is intact, so there is a version, only with fewer strings.
        row("StringFileInfo length zero", true, 0);
        row("StringFileInfo length past root", true, 0);
        row("first string length past its table", true, 0);
        // The first string stands before the damage and is kept.
        row("second string key without end", true, 1);
        // The root block's three fields, its key "VS_VERSION_INFO" with the closing zero, and
        // padding fill 6 + 32 + 2 = 40 bytes, so the fixed info is cut off entirely.
        row("resource size cut to 40 bytes", false, 0);
    }
}

// Each level of the version resource checks its own length against the one around it.
void TstPeResources::hostileVersion()
{
    QFETCH(QString, arch);
    QFETCH(QString, damage);
    QFETCH(bool, hasVersion);
    QFETCH(int, strings);
    QByteArray b = LangFile(QStringLiteral("deutsch"), arch);
    const TLayout l(b);
    const qint64 entry = l.DataEntry(b, 16, 1);
    const qint64 root = l.DataOffset(b, entry);
    const auto find = [&](const char *key) {
        const QString k = QString::fromLatin1(key);
        const QByteArray utf16(reinterpret_cast<const char *>(k.utf16()), k.size() * 2);
        // The search starts at the version resource, so the same letters earlier in the file are
        // not taken for the key.
        const qint64 at = b.indexOf(utf16, root);
        if (at < 0)
            qFatal("no %s", key);
        return at - 6; // the block starts with three 16-bit fields before its key
    };
    // Each branch changes one place. A block starts with its length, the length of its value and a
    // type, 16 bits each, so root + 2 is the value length and root + 6 the first letter of the
    // key. A length of 5 does not even cover those 6 bytes.
    if (damage == QLatin1String("root length past the resource"))
        Put16(b, root, quint16(Get32(b, entry + 4) + 4));
    else if (damage == QLatin1String("root length below its header"))
        Put16(b, root, 5);
    else if (damage == QLatin1String("fixed info signature"))
        b[b.indexOf(QByteArray("\xBD\x04\xEF\xFE"), root)] = 0;
    else if (damage == QLatin1String("fixed info value length short"))
        Put16(b, root + 2, 51);
    else if (damage == QLatin1String("root key"))
        b[root + 6] = 'W';
    else if (damage == QLatin1String("StringFileInfo length zero"))
        Put16(b, find("StringFileInfo"), 0);
    else if (damage == QLatin1String("StringFileInfo length past root"))
        Put16(b, find("StringFileInfo"), 0xFFF0);
    else if (damage == QLatin1String("first string length past its table"))
        Put16(b, find("CompanyName"), 0xFFF0);
    else if (damage == QLatin1String("second string key without end")) {
        // Overwrite the key and everything after it in its block with letters.
        const qint64 block = find("FileDescription");
        // Starts behind the three fields, so the block length that ends the loop is not
        // overwritten. The closing zero of the key is, and no other is left in the block.
        for (qint64 i = block + 6; i < block + Get16(b, block); i += 2)
            Put16(b, i, 'x');
    } else if (damage == QLatin1String("resource size cut to 40 bytes"))
        Put32(b, entry + 4, 40);
    const auto f = TPeFile::FromBytes(b);
    QVERIFY(f);
    const auto v = f->Version();
    QCOMPARE(bool(v), hasVersion);
    if (v)
        QCOMPARE(v->Strings.size(), strings);
}

// Inputs that once broke the reader; each must now be read without harm.
void TstPeResources::fuzzRegressions()
{
    const QDir dir(QStringLiteral(PLK_PE_REGRESSIONS));
    const QFileInfoList files = dir.entryInfoList(QDir::Files);
    // A wrong path or an empty folder would otherwise pass without testing anything.
    QVERIFY2(!files.isEmpty(), "the regression folder holds no inputs");
    for (const QFileInfo &fi : files) {
        // Refusing an input is as good as opening it; what opens must also survive every reader.
        const auto f = TPeFile::FromBytes(ReadAll(fi.filePath()));
        if (f)
            Exercise(*f);
    }
}

QTEST_GUILESS_MAIN(TstPeResources)
#include "tst_peresources.moc"
