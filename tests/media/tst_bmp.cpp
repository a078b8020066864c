/*
 * Checks BmpImageLength, DecodeBmp and EncodeBmp24 against BMP files put together in memory.
 * TBmpBuilder turns a set of header fields, masks, palette entries and pixel values into bytes,
 * and the data functions pair those bytes with the length or picture that must come out. Picture
 * and FromPalette make the expected images without going through the code under test, and
 * ComparePictures checks them pixel by pixel. Input that must be refused has to fail in the length
 * function and the decoder alike. The writer is held to a literal byte dump first and then to
 * round trips through the decoder.
 */
#include "media/Bmp.h"

#include <QtEndian>
#include <QtTest>

#include <climits>
#include <optional>

using namespace plk;

namespace {

constexpr QRgb kMagenta = 0xFFFF00FF;
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kGreen = 0xFF00FF00;
constexpr QRgb kBlue = 0xFF0000FF;

// Both helpers overwrite bytes in place and never grow the array, so the caller must have sized it
// to reach the end of the field.
void Put16(QByteArray &b, int at, quint16 v) { qToLittleEndian<quint16>(v, b.data() + at); }
void Put32(QByteArray &b, int at, quint32 v) { qToLittleEndian<quint32>(v, b.data() + at); }

// Assembles BMP bytes field by field, so each test can damage exactly the field it is about.
struct TBmpBuilder {
    quint32 InfoSize = 40; // 12 writes a core header
    quint16 Depth = 24;
    quint32 Compression = 0;
    qint32 Width = 3;
    qint32 Height = 2; // negative: rows stored top-down
    quint16 Planes = 1;
    quint32 ImageSize = 0;
    // Written as given and not derived from Palette, so a case with a shortened table has to set
    // both.
    quint32 ColoursUsed = 0;
    QList<QRgb> Palette;
    QList<quint32> Masks; // after a 40-byte header, inside a larger one from byte 40 on
    // A non-empty list needs Width times |Height| entries, because Build() indexes it without a
    // check. Cases that change the size clear the list.
    QList<quint32> Pixels; // top row first: palette index or raw pixel value; empty: all zero
    int ExtraBytes = 0; // after the pixel rows
    // Left unset, Build() fills in the true value. An optional keeps an explicit 0 apart from "not
    // set", and some cases do write 0.
    std::optional<quint32> OffsetField;
    std::optional<quint32> FileSizeField;

    // Works from the info header through masks, palette and pixel rows, and makes the file header
    // last, since its size and offset fields depend on everything after it.
    QByteArray Build() const
    {
        // Fields a short (damaged) header has no room for are cut off again below.
        QByteArray info(qMax(int(InfoSize), 40), '\0');
        Put32(info, 0, InfoSize);
        // The core header stores width and height in 16 bits each and has no compression, image
        // size or colour count, so those settings have no effect here.
        if (InfoSize == 12) {
            Put16(info, 4, quint16(Width));
            Put16(info, 6, quint16(Height));
            Put16(info, 8, Planes);
            Put16(info, 10, Depth);
        } else {
            Put32(info, 4, quint32(Width));
            Put32(info, 8, quint32(Height));
            Put16(info, 12, Planes);
            Put16(info, 14, Depth);
            Put32(info, 16, Compression);
            Put32(info, 20, ImageSize);
            Put32(info, 32, ColoursUsed);
            // The bound stops masks running past the header. A 40-byte header takes none here, and
            // a 56-byte one has room for exactly four, at bytes 40 to 55.
            for (int i = 0; i < Masks.size() && 40 + 4 * i + 4 <= int(InfoSize); ++i)
                Put32(info, 40 + 4 * i, Masks[i]);
        }
        // At least the 4-byte size field stays, even for a stated size of 0. A size of 20 leaves a
        // header that ends right after the compression field.
        info.truncate(qMax(int(InfoSize), 4));
        QByteArray body = info;
        // Only the 40-byte header has its masks behind it, as separate bytes: three masks push the
        // colour table and pixels back by 12.
        if (InfoSize == 40) {
            for (quint32 m : Masks) {
                QByteArray b(4, '\0');
                Put32(b, 0, m);
                body += b;
            }
        }
        // Table entries are stored blue, green, red. The fourth, zero byte exists in all but the
        // core header, where an entry takes 3 bytes.
        for (QRgb c : Palette) {
            body += char(qBlue(c));
            body += char(qGreen(c));
            body += char(qRed(c));
            if (InfoSize != 12)
                body += '\0';
        }
        // Must be taken before the rows are appended. With a 40-byte header and two colours it is
        // 14 + 40 + 8 = 62.
        const int pixelOffset = 14 + body.size();

        const int rows = qAbs(Height);
        // Rounds a row up to whole 4-byte units: 3 pixels of 24 bits give (72 + 31) / 32 * 4 = 12
        // bytes, and 33 pixels of 1 bit give 8. A negative width yields a negative total, from
        // which QByteArray makes an empty array.
        const int rowBytes = (Width * Depth + 31) / 32 * 4;
        QByteArray pixels(rows * rowBytes, '\0');
        for (int r = 0; r < rows && !Pixels.isEmpty(); ++r) {
            // Here r counts rows as stored and y counts them from the top. With a positive height
            // of 2, the first stored row is y = 1, the bottom one.
            const int y = Height < 0 ? r : rows - 1 - r;
            char *row = pixels.data() + r * rowBytes;
            for (int x = 0; x < Width; ++x) {
                const quint32 v = Pixels[y * Width + x];
                if (Depth <= 8) {
                    const int bit = x * Depth;
                    // The leftmost pixel goes into the highest bits. At 4 bits, pixel 0 is shifted
                    // by 4 and pixel 1 by 0, so indices 1 and 2 make 0x12. Since values are ORed
                    // in, the row must start out zeroed.
                    row[bit / 8] = char(uchar(row[bit / 8]) | (v << (8 - Depth - bit % 8)));
                } else if (Depth == 16) {
                    qToLittleEndian<quint16>(quint16(v), row + 2 * x);
                } else if (Depth == 24) {
                    // The low byte of the value is blue, so 0xFF0000 is stored as 00 00 FF and
                    // reads back as red.
                    row[3 * x] = char(v);
                    row[3 * x + 1] = char(v >> 8);
                    row[3 * x + 2] = char(v >> 16);
                } else {
                    qToLittleEndian<quint32>(v, row + 4 * x);
                }
            }
        }
        body += pixels;
        body += QByteArray(ExtraBytes, '\0');

        QByteArray file(14, '\0');
        file[0] = 'B';
        file[1] = 'M';
        Put32(file, 2, FileSizeField.value_or(quint32(14 + body.size())));
        Put32(file, 10, OffsetField.value_or(quint32(pixelOffset)));
        return file + body;
    }
};

// ColoursUsed stays 0, which stands for a full table of 1 << depth entries, so a shorter palette
// also needs ColoursUsed set by the caller.
TBmpBuilder Indexed(quint32 infoSize, quint16 depth, int width, int height, const QList<QRgb> &palette,
                    const QList<quint32> &indices)
{
    TBmpBuilder b;
    b.InfoSize = infoSize;
    b.Depth = depth;
    b.Width = width;
    b.Height = height;
    b.Palette = palette;
    b.Pixels = indices;
    return b;
}

// A 16-colour table: magenta, black, white, red, green, blue, then greys.
QList<QRgb> Palette16()
{
    // The greys run from 0x60 at index 6 to 0xF0 at index 15, so each index has its own colour and
    // a wrong lookup shows up.
    QList<QRgb> p{kMagenta, kBlack, kWhite, kRed, kGreen, kBlue};
    for (int i = 6; i < 16; ++i)
        p << qRgb(i * 16, i * 16, i * 16);
    return p;
}

QList<QRgb> Palette256()
{
    // Entries from 16 up mix three different ramps. Index 200, for example, is red 200, green 55,
    // blue 100, so swapped channels would be noticed as well as a wrong index.
    QList<QRgb> p = Palette16();
    for (int i = 16; i < 256; ++i)
        p << qRgb(i, 255 - i, i / 2);
    return p;
}

// Keeps the builder's default size of 3 by 2 and its 40-byte header, so pixels must hold six
// values or none.
TBmpBuilder Direct(quint16 depth, quint32 compression, const QList<quint32> &masks, const QList<quint32> &pixels)
{
    TBmpBuilder b;
    b.Depth = depth;
    b.Compression = compression;
    b.Masks = masks;
    b.Pixels = pixels;
    return b;
}

// Takes w * h colours, top row first. In RGB32 the alpha always reads back as 0xFF, so expected
// pictures are opaque.
QImage Picture(int w, int h, const QList<QRgb> &pixels)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, pixels[y * w + x]);
    return img;
}

QImage FromPalette(int w, int h, const QList<QRgb> &palette, const QList<quint32> &indices)
{
    QList<QRgb> px;
    // Comparing as unsigned keeps a very large index from turning negative and slipping past the
    // bound.
    for (quint32 i : indices)
        px << (i < quint32(palette.size()) ? palette[int(i)] : kBlack);
    return Picture(w, h, px);
}

// The six colours every direct-colour sample shows, top row first.
const QList<QRgb> kSix{kMagenta, kBlack, kWhite, kRed, kGreen, kBlue};
// The same colours in the same order as kSix, without alpha, as raw values for 24-bit pixels and
// for 32-bit ones with the usual masks.
const QList<quint32> kSix24{0xFF00FF, 0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF};

QString Hex(QRgb c) { return QStringLiteral("%1").arg(c, 8, 16, QLatin1Char('0')); }

// A failed check returns from this helper only, not from the test that called it. The test is
// still marked as failed, but its remaining lines run.
void ComparePictures(const QImage &actual, const QImage &expected)
{
    QVERIFY(!actual.isNull());
    QCOMPARE(actual.format(), QImage::Format_RGB32);
    // Comes before the loop so that both images can be read at each coordinate of the expected
    // one.
    QCOMPARE(actual.size(), expected.size());
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            QVERIFY2(actual.pixel(x, y) == expected.pixel(x, y),
                     qPrintable(QStringLiteral("pixel %1,%2: got %3, want %4")
                                    .arg(x).arg(y).arg(Hex(actual.pixel(x, y)), Hex(expected.pixel(x, y)))));
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data is not a test itself: it fills
// the table for the slot of the same name, which then runs once per row.
class TstBmp : public QObject {
    Q_OBJECT

private slots:
    void length_data();
    void length();
    void lengthNeedsReadableBytes();
    void decode_data();
    void decode();
    void rejected_data();
    void rejected();
    void encodeLayout();
    void encodeRoundTrip_data();
    void encodeRoundTrip();
    void encodeIgnoresSourceFormat_data();
    void encodeIgnoresSourceFormat();
    void fuzzRegressions();
};

// Inputs the fuzzer kept: each is measured and decoded without harm, and what decodes comes
// back whole through our own writer.
void TstBmp::fuzzRegressions()
{
    // PLK_BMP_REGRESSIONS has to be defined as a string literal by the build, or QStringLiteral
    // will not compile.
    const QFileInfoList files = QDir(QStringLiteral(PLK_BMP_REGRESSIONS)).entryInfoList(QDir::Files);
    // A wrong path also gives an empty list. Without this check the loop would run zero times and
    // the test would pass.
    QVERIFY2(!files.isEmpty(), "the regression folder holds no inputs");
    for (const QFileInfo &fi : files) {
        QFile f(fi.filePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        const qint64 length = BmpImageLength(bytes.constData(), bytes.size());
        // The length is either -1 for "no image" or a count that stays within the bytes handed in.
        QVERIFY(length >= -1 && length <= bytes.size());
        const QImage img = DecodeBmp(bytes);
        // Refusing an input is a valid outcome; there is then no picture to send through the
        // writer.
        if (length < 0 || img.isNull())
            continue;
        QCOMPARE(DecodeBmp(EncodeBmp24(img)), img);
    }
}

void TstBmp::length_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("expected");

    // Leaves Pixels empty, so rows are all zero, and gives indexed depths a full table to match a
    // ColoursUsed of 0.
    auto plain = [](quint32 infoSize, quint16 depth, int width, int height) {
        TBmpBuilder b;
        b.InfoSize = infoSize;
        b.Depth = depth;
        b.Width = width;
        b.Height = height;
        if (depth <= 8)
            b.Palette = Palette256().mid(0, 1 << depth);
        return b;
    };
    // file header + info header + masks + colour table + rows padded to 4 bytes
    QTest::newRow("1-bit info") << plain(40, 1, 3, 2).Build() << qint64(14 + 40 + 2 * 4 + 2 * 4);
    QTest::newRow("1-bit core") << plain(12, 1, 3, 2).Build() << qint64(14 + 12 + 2 * 3 + 2 * 4);
    // 33 one-bit pixels need 5 bytes, padded to 8. The other 8 is the table of two 4-byte entries.
    QTest::newRow("1-bit 33 wide") << plain(40, 1, 33, 1).Build() << qint64(14 + 40 + 8 + 8);
    QTest::newRow("4-bit info") << plain(40, 4, 3, 2).Build() << qint64(14 + 40 + 16 * 4 + 2 * 4);
    // Nine 4-bit pixels take 36 bits and so 8 bytes a row.
    QTest::newRow("4-bit core") << plain(12, 4, 9, 2).Build() << qint64(14 + 12 + 16 * 3 + 2 * 8);
    QTest::newRow("8-bit info") << plain(40, 8, 3, 2).Build() << qint64(14 + 40 + 256 * 4 + 2 * 4);
    QTest::newRow("8-bit core") << plain(12, 8, 5, 3).Build() << qint64(14 + 12 + 256 * 3 + 3 * 8);
    {
        TBmpBuilder b = plain(40, 8, 3, 2);
        // A non-zero count replaces the full 256 entries, so the table shrinks from 1024 bytes to
        // 20.
        b.ColoursUsed = 5;
        b.Palette = Palette16().mid(0, 5);
        QTest::newRow("8-bit 5 colours used") << b.Build() << qint64(14 + 40 + 5 * 4 + 2 * 4);
    }
    {
        TBmpBuilder b = plain(40, 4, 3, 2);
        b.ColoursUsed = 16;
        QTest::newRow("4-bit all colours given") << b.Build() << qint64(14 + 40 + 16 * 4 + 2 * 4);
    }
    QTest::newRow("16-bit") << plain(40, 16, 3, 2).Build() << qint64(14 + 40 + 2 * 8);
    QTest::newRow("16-bit bitfields")
        << Direct(16, 3, {0xF800, 0x07E0, 0x001F}, {}).Build() << qint64(14 + 40 + 12 + 2 * 8);
    {
        TBmpBuilder b = Direct(16, 3, {0xF800, 0x07E0, 0x001F, 0}, {});
        // The masks now lie inside the header, so the 12 extra bytes of the row before must not be
        // counted.
        b.InfoSize = 124;
        QTest::newRow("16-bit bitfields v5 header") << b.Build() << qint64(14 + 124 + 2 * 8);
    }
    QTest::newRow("24-bit") << plain(40, 24, 3, 2).Build() << qint64(14 + 40 + 2 * 12);
    QTest::newRow("24-bit core") << plain(12, 24, 3, 2).Build() << qint64(14 + 12 + 2 * 12);
    QTest::newRow("24-bit top-down") << plain(40, 24, 3, -2).Build() << qint64(14 + 40 + 2 * 12);
    {
        TBmpBuilder b = plain(40, 24, 3, 2);
        // Direct-colour pixels do not index this table, yet its 8 bytes still sit between header
        // and rows and count towards the length.
        b.ColoursUsed = 2;
        b.Palette = {kRed, kBlue};
        QTest::newRow("24-bit with colour table") << b.Build() << qint64(14 + 40 + 2 * 4 + 2 * 12);
    }
    {
        TBmpBuilder b = plain(40, 24, 3, 2);
        b.ImageSize = 24;
        QTest::newRow("image size given exact") << b.Build() << qint64(14 + 40 + 24);
        // A stated size above the 24 bytes of rows extends the image. ExtraBytes supplies the
        // other 6, so the data really reaches the expected end.
        b.ImageSize = 30;
        b.ExtraBytes = 6;
        QTest::newRow("image size given larger") << b.Build() << qint64(14 + 40 + 30);
    }
    QTest::newRow("32-bit") << plain(40, 32, 3, 2).Build() << qint64(14 + 40 + 2 * 12);
    QTest::newRow("32-bit bitfields")
        << Direct(32, 3, {0xFF0000, 0xFF00, 0xFF}, {}).Build() << qint64(14 + 40 + 12 + 2 * 12);
    {
        TBmpBuilder b = Direct(32, 3, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, {});
        b.InfoSize = 108;
        QTest::newRow("32-bit bitfields v4 header") << b.Build() << qint64(14 + 108 + 2 * 12);
        b.InfoSize = 56;
        QTest::newRow("32-bit bitfields v3 header") << b.Build() << qint64(14 + 56 + 2 * 12);
    }
    {
        // Only the other headers decide the length, never the file header's own fields.
        TBmpBuilder b = plain(40, 24, 3, 2);
        b.FileSizeField = 10;
        b.OffsetField = 100000;
        QTest::newRow("file header fields ignored") << b.Build() << qint64(14 + 40 + 2 * 12);
    }
}

void TstBmp::length()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, expected);
    QCOMPARE(bytes.size(), expected); // the builder and the rule agree on what is there

    QCOMPARE(BmpImageLength(bytes.constData(), bytes.size()), expected);
    // What follows the image (the next picture in a game-type file) does not change its length.
    const QByteArray followed = bytes + QByteArray("BMtrailing bytes");
    QCOMPARE(BmpImageLength(followed.constData(), followed.size()), expected);
    // One byte short: the pixels are not all there.
    QCOMPARE(BmpImageLength(bytes.constData(), expected - 1), qint64(-1));
}

void TstBmp::lengthNeedsReadableBytes()
{
    const QByteArray bytes = Direct(24, 0, {}, kSix24).Build();
    QCOMPARE(BmpImageLength(nullptr, 1000), qint64(-1));
    // The buffer holds a complete image, so this refusal and the next come from the length
    // argument alone.
    QCOMPARE(BmpImageLength(bytes.constData(), -1), qint64(-1));
    QCOMPARE(BmpImageLength(bytes.constData(), 0), qint64(-1));
}

void TstBmp::decode_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QImage>("expected");

    const QList<QRgb> two{kMagenta, kWhite};
    // Nine pixels cross a byte boundary: the top row packs into 0x69 and 0x80, with the ninth
    // pixel alone in the highest bit of the second byte.
    const QList<quint32> bits9{0, 1, 1, 0, 1, 0, 0, 1, 1, 1, 0, 0, 1, 1, 0, 1, 0, 0};
    QTest::newRow("1-bit info") << Indexed(40, 1, 9, 2, two, bits9).Build() << FromPalette(9, 2, two, bits9);
    QTest::newRow("1-bit core") << Indexed(12, 1, 9, 2, two, bits9).Build() << FromPalette(9, 2, two, bits9);

    const QList<quint32> nibbles{0, 1, 2, 15, 3, 4, 5, 9};
    QTest::newRow("4-bit info") << Indexed(40, 4, 4, 2, Palette16(), nibbles).Build()
                                << FromPalette(4, 2, Palette16(), nibbles);
    // With three pixels a row, the low half of the second byte is unused: indices 0, 1, 2 are
    // stored as 0x01 0x20.
    QTest::newRow("4-bit core odd width")
        << Indexed(12, 4, 3, 2, Palette16(), {0, 1, 2, 3, 4, 5}).Build()
        << FromPalette(3, 2, Palette16(), {0, 1, 2, 3, 4, 5});

    // Indices 200 and 255 would become negative if a reader took the byte as a signed char.
    const QList<quint32> bytes8{0, 1, 2, 200, 255, 17};
    QTest::newRow("8-bit info") << Indexed(40, 8, 3, 2, Palette256(), bytes8).Build()
                                << FromPalette(3, 2, Palette256(), bytes8);
    QTest::newRow("8-bit core") << Indexed(12, 8, 3, 2, Palette256(), bytes8).Build()
                                << FromPalette(3, 2, Palette256(), bytes8);
    {
        // A short colour table: indices past it show black.
        TBmpBuilder b = Indexed(40, 8, 3, 2, Palette16().mid(0, 6), {0, 1, 2, 3, 5, 200});
        // Index 5 is the last one inside this table; 200 is the one that has to show black.
        b.ColoursUsed = 6;
        QTest::newRow("8-bit short colour table")
            << b.Build() << Picture(3, 2, {kMagenta, kBlack, kWhite, kRed, kBlue, kBlack});
    }

    // 5-5-5 by default; narrow channels are widened so full scale stays full scale.
    QTest::newRow("16-bit 5-5-5")
        << Direct(16, 0, {}, {0x7C1F, 0x0000, 0x4210, 0x7C00, 0x03E0, 0x001F}).Build()
        << Picture(3, 2, {kMagenta, kBlack, 0xFF848484, kRed, kGreen, kBlue});
    // Green has 6 bits here. 0x8410 holds red 16, green 32 and blue 16: 16 * 255 / 31 rounds to
    // 0x84 and 32 * 255 / 63 to 0x82, hence the uneven grey.
    QTest::newRow("16-bit bitfields 5-6-5")
        << Direct(16, 3, {0xF800, 0x07E0, 0x001F}, {0xF81F, 0x0000, 0x8410, 0xF800, 0x07E0, 0x001F}).Build()
        << Picture(3, 2, {kMagenta, kBlack, 0xFF848284, kRed, kGreen, kBlue});
    {
        TBmpBuilder b = Direct(16, 3, {0xF800, 0x07E0, 0x001F, 0}, {0xF81F, 0x0000, 0xFFFF, 0xF800, 0x07E0, 0x001F});
        b.InfoSize = 108;
        QTest::newRow("16-bit bitfields v4 header") << b.Build() << Picture(3, 2, kSix);
    }
    {
        TBmpBuilder b = Direct(16, 0, {}, {0x7C1F, 0x0000, 0x7FFF, 0x7C00, 0x03E0, 0x001F});
        // The core header has no place for a compression value or masks, so 5-5-5 is the layout
        // that applies.
        b.InfoSize = 12;
        QTest::newRow("16-bit core") << b.Build() << Picture(3, 2, kSix);
    }

    QTest::newRow("24-bit") << Direct(24, 0, {}, kSix24).Build() << Picture(3, 2, kSix);
    {
        TBmpBuilder b = Direct(24, 0, {}, kSix24);
        b.InfoSize = 12;
        QTest::newRow("24-bit core") << b.Build() << Picture(3, 2, kSix);
        b.InfoSize = 64;
        QTest::newRow("24-bit 64-byte header") << b.Build() << Picture(3, 2, kSix);
        // 44 bytes is an accepted size as long as the image is uncompressed; the same header with
        // bit fields is refused in rejected_data().
        b.InfoSize = 44;
        QTest::newRow("24-bit 44-byte header") << b.Build() << Picture(3, 2, kSix);
        b.InfoSize = 124;
        QTest::newRow("24-bit v5 header") << b.Build() << Picture(3, 2, kSix);
    }
    {
        TBmpBuilder b = Direct(24, 0, {}, kSix24);
        // Build() reverses the stored rows along with the sign, so the picture stays the same. A
        // reader that ignored the sign would return it upside down.
        b.Height = -2;
        QTest::newRow("24-bit top-down") << b.Build() << Picture(3, 2, kSix);
    }
    {
        TBmpBuilder b = Direct(24, 0, {}, kSix24);
        b.ColoursUsed = 2;
        b.Palette = {kRed, kBlue};
        QTest::newRow("24-bit skips its colour table") << b.Build() << Picture(3, 2, kSix);
    }

    // Without bit fields the fourth byte is unused, whatever it holds.
    QTest::newRow("32-bit")
        << Direct(32, 0, {}, {0xABFF00FF, 0x00000000, 0x12FFFFFF, 0x00FF0000, 0xFF00FF00, 0x000000FF}).Build()
        << Picture(3, 2, kSix);
    {
        TBmpBuilder b = Direct(32, 0, {}, {0x00FF00FF, 0x00000000, 0x00FFFFFF, 0x00FF0000, 0x0000FF00, 0x000000FF});
        b.InfoSize = 12;
        QTest::newRow("32-bit core") << b.Build() << Picture(3, 2, kSix);
    }
    // The masks put red in the low byte, so 0x000000FF must come out red and 0x00FF0000 blue. A
    // reader that assumed the usual order would swap them.
    QTest::newRow("32-bit bitfields reversed")
        << Direct(32, 3, {0x000000FF, 0x0000FF00, 0x00FF0000},
                  {0x00FF00FF, 0x00000000, 0x00FFFFFF, 0x000000FF, 0x0000FF00, 0x00FF0000}).Build()
        << Picture(3, 2, kSix);
    // Channels wider than 8 bits are scaled down. 0x200803FF holds 512, 512 and 1023 of 1023,
    // which gives 0x80, 0x80 and 0xFF.
    QTest::newRow("32-bit bitfields 10-10-10")
        << Direct(32, 3, {0x3FF00000, 0x000FFC00, 0x000003FF},
                  {0x3FF003FF, 0x00000000, 0x3FFFFFFF, 0x3FF00000, 0x000FFC00, 0x200803FF}).Build()
        << Picture(3, 2, {kMagenta, kBlack, kWhite, kRed, kGreen, 0xFF8080FF});
    {
        // Alpha mask present and every alpha zero: the key colour still comes out opaque and exact.
        TBmpBuilder b = Direct(32, 3, {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000},
                               {0x00FF00FF, 0x00000000, 0x00FFFFFF, 0x00FF0000, 0x0000FF00, 0x000000FF});
        b.InfoSize = 124;
        QTest::newRow("32-bit v5 alpha zero") << b.Build() << Picture(3, 2, kSix);
        b.InfoSize = 56;
        QTest::newRow("32-bit v3 alpha zero") << b.Build() << Picture(3, 2, kSix);
        // Alpha values between the extremes must neither blend nor darken the colours, so the
        // expected picture is the same opaque one.
        b.Pixels = {0x80FF00FF, 0x40000000, 0x01FFFFFF, 0x00FF0000, 0x7F00FF00, 0xFF0000FF};
        b.InfoSize = 108;
        QTest::newRow("32-bit v4 partial alpha") << b.Build() << Picture(3, 2, kSix);
    }
    {
        // BI_RGB with a large header: its mask fields are unused and may be zero.
        TBmpBuilder b = Direct(32, 0, {0, 0, 0, 0}, {0x00FF00FF, 0, 0x00FFFFFF, 0x00FF0000, 0x0000FF00, 0x000000FF});
        b.InfoSize = 124;
        QTest::newRow("32-bit v5 no bitfields") << b.Build() << Picture(3, 2, kSix);
        b.Masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
        QTest::newRow("32-bit v5 no bitfields, alpha mask set") << b.Build() << Picture(3, 2, kSix);
    }

    // Damage the reader has to look past.
    for (quint32 offset : {0u, 14u, 54u, 60u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
        // The pixels really start at 1078 in the 8-bit file and at 54 in the 24-bit one. So 54
        // points at the colour table in the first and is correct in the second.
        TBmpBuilder b = Indexed(40, 8, 3, 2, Palette256(), bytes8);
        b.OffsetField = offset;
        QTest::addRow("8-bit offset field %u", offset) << b.Build() << FromPalette(3, 2, Palette256(), bytes8);
        TBmpBuilder d = Direct(24, 0, {}, kSix24);
        d.OffsetField = offset;
        QTest::addRow("24-bit offset field %u", offset) << d.Build() << Picture(3, 2, kSix);
    }
    for (int delta : {-4, -1, 1, 4}) {
        // Off by a little, so a reader that trusts it sees the right bytes shifted.
        QByteArray b = Indexed(40, 8, 3, 2, Palette256(), bytes8).Build();
        // Byte 10 is where the file header keeps the pixel offset. A negative delta works through
        // unsigned wrap-around: 1078 becomes 1074.
        Put32(b, 10, qFromLittleEndian<quint32>(b.constData() + 10) + delta);
        QTest::addRow("8-bit offset field %+d", delta) << b << FromPalette(3, 2, Palette256(), bytes8);
        QByteArray d = Direct(24, 0, {}, kSix24).Build();
        Put32(d, 10, qFromLittleEndian<quint32>(d.constData() + 10) + delta);
        QTest::addRow("24-bit offset field %+d", delta) << d << Picture(3, 2, kSix);
    }
    // The true size is 54 + 24 = 78 bytes, so none of these values is right, and 54 would leave no
    // room for pixels.
    for (quint32 size : {0u, 1u, 54u, 0xFFFFFFFFu}) {
        TBmpBuilder b = Direct(24, 0, {}, kSix24);
        b.FileSizeField = size;
        QTest::addRow("file size field %u", size) << b.Build() << Picture(3, 2, kSix);
    }
    {
        TBmpBuilder b = Direct(24, 0, {}, kSix24);
        // 24 bytes of rows and 16 extra make up the stated 40. The row stride must still come from
        // width and depth, 12 bytes here, not from 40 / 2.
        b.ImageSize = 40;
        b.ExtraBytes = 16;
        QTest::newRow("image size larger than the rows") << b.Build() << Picture(3, 2, kSix);
    }
    {
        TBmpBuilder b = Direct(24, 0, {}, kSix24);
        b.Planes = 0;
        QTest::newRow("plane count 0") << b.Build() << Picture(3, 2, kSix);
    }
    QTest::newRow("bytes after the image")
        << Direct(24, 0, {}, kSix24).Build() + QByteArray(40, '\x55') << Picture(3, 2, kSix);
}

void TstBmp::decode()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QImage, expected);
    ComparePictures(DecodeBmp(bytes), expected);
}

void TstBmp::rejected_data()
{
    QTest::addColumn<QByteArray>("bytes");

    const TBmpBuilder good24 = Direct(24, 0, {}, kSix24);
    const QByteArray good = good24.Build();
    const QByteArray good8 = Indexed(40, 8, 3, 2, Palette256(), {0, 1, 2, 3, 4, 5}).Build();
    const QByteArray goodMasks = Direct(32, 3, {0xFF0000, 0xFF00, 0xFF}, kSix24).Build();

    QTest::newRow("empty") << QByteArray();
    QTest::newRow("magic only") << QByteArray("BM");
    QTest::newRow("cut inside file header") << good.left(10);
    QTest::newRow("cut inside header size") << good.left(16);
    QTest::newRow("cut inside info header") << good.left(30);
    // A core header ends at byte 14 + 12 = 26, so the cut at 20 falls after its width and height.
    QTest::newRow("cut inside core header") << Indexed(12, 1, 3, 2, {kRed, kBlue}, {}).Build().left(20);
    // Keeps 6 of the 12 mask bytes, which ends the data in the middle of the second mask.
    QTest::newRow("cut inside masks") << goodMasks.left(14 + 40 + 6);
    QTest::newRow("cut inside colour table") << good8.left(14 + 40 + 100);
    QTest::newRow("cut inside pixels") << good.left(good.size() - 1);
    {
        QByteArray b = good;
        b[1] = 'A';
        QTest::newRow("wrong magic") << b;
    }

    // Each case starts from a copy of an image that decodes, so the edit made by change is what
    // has to cause the refusal.
    auto with = [&](const char *name, auto change) {
        TBmpBuilder b = good24;
        change(b);
        QTest::newRow(name) << b.Build();
    };
    // The full palette is supplied so that the compression value, not a short table, is what sets
    // this file apart.
    with("RLE8", [](TBmpBuilder &b) { b.Depth = 8; b.Compression = 1; b.Palette = Palette256(); });
    with("RLE4", [](TBmpBuilder &b) { b.Depth = 4; b.Compression = 2; b.Palette = Palette16(); });
    with("embedded JPEG", [](TBmpBuilder &b) { b.Compression = 4; });
    with("embedded PNG", [](TBmpBuilder &b) { b.Compression = 5; });
    with("bitfields on 24-bit", [](TBmpBuilder &b) { b.Compression = 3; b.Masks = {0xFF0000, 0xFF00, 0xFF}; });
    // Between byte 40 and the end of a 44-byte header there is room for one mask, while bit fields
    // need three.
    with("bitfields with 44-byte header", [](TBmpBuilder &b) {
        b.Depth = 32; b.Compression = 3; b.InfoSize = 44; b.Masks = {};
    });
    with("zero width", [](TBmpBuilder &b) { b.Width = 0; b.Pixels = {}; });
    with("negative width", [](TBmpBuilder &b) { b.Width = -3; b.Pixels = {}; });
    with("zero height", [](TBmpBuilder &b) { b.Height = 0; b.Pixels = {}; });
    with("core zero width", [](TBmpBuilder &b) { b.InfoSize = 12; b.Width = 0; b.Pixels = {}; });
    with("core zero height", [](TBmpBuilder &b) { b.InfoSize = 12; b.Height = 0; b.Pixels = {}; });
    // Build() writes the whole row of 98304 bytes, so a lack of pixel data cannot be the reason
    // for the refusal.
    with("width past the cap", [](TBmpBuilder &b) { b.Width = 32768; b.Height = 1; b.Pixels = {}; });
    // 40000 fits the 16-bit field only as an unsigned number; read as signed it would be -25536.
    with("core width past the cap", [](TBmpBuilder &b) {
        b.InfoSize = 12; b.Depth = 1; b.Width = 40000; b.Height = 1; b.Pixels = {}; b.Palette = {kRed, kBlue};
    });
    with("height past the cap", [](TBmpBuilder &b) { b.Width = 1; b.Height = -32768; b.Pixels = {}; });
    // The row needs 90000 bytes, and they are present, but the header claims 4.
    with("huge width tiny image size", [](TBmpBuilder &b) { b.Width = 30000; b.Height = 1; b.ImageSize = 4; b.Pixels = {}; });
    // One less than the 24 bytes the two rows take. The pixels are all in the file, so only the
    // field is at odds with them.
    with("image size short of the rows", [](TBmpBuilder &b) { b.ImageSize = 23; });
    with("depth 0", [](TBmpBuilder &b) { b.Depth = 0; b.Pixels = {}; });
    with("depth 2", [](TBmpBuilder &b) { b.Depth = 2; b.Palette = {kRed, kGreen, kBlue, kWhite}; b.Pixels = {}; });
    with("depth 64", [](TBmpBuilder &b) { b.Depth = 64; b.Pixels = {}; });
    // One bit can address two colours. The third entry is really in the file, so the count itself
    // has to be refused.
    with("more colours than 1 bit holds", [](TBmpBuilder &b) {
        b.Depth = 1; b.ColoursUsed = 3; b.Palette = {kRed, kGreen, kBlue}; b.Pixels = {};
    });
    with("more colours than 8 bits hold", [](TBmpBuilder &b) {
        b.Depth = 8; b.ColoursUsed = 257; b.Palette = Palette256() << kRed; b.Pixels = {};
    });
    // At 4 bytes an entry the table size does not fit in 32 bits: the product wraps to 0xFFFFFFFC,
    // which is -4 as a signed number.
    with("absurd colour table on 24-bit", [](TBmpBuilder &b) { b.ColoursUsed = 0xFFFFFFFF; });
    with("header size 20", [](TBmpBuilder &b) { b.InfoSize = 20; });
    with("header size 0", [](TBmpBuilder &b) { b.InfoSize = 0; });
    {
        // Fields the builder cannot express: patch them in.
        QByteArray b = good;
        // INT_MIN has no positive counterpart in an int, so a plain negation overflows. Build()
        // takes qAbs of the height and could not produce this file either.
        Put32(b, 14 + 8, quint32(INT_MIN));
        QTest::newRow("height INT_MIN") << b;
        b = good;
        Put32(b, 14, 0x7FFFFFFF);
        QTest::newRow("header size huge") << b;
        b = good;
        // Added to the 14-byte file header in 32 bits, this size wraps round to 13 and would seem
        // to fit.
        Put32(b, 14, 0xFFFFFFFF);
        QTest::newRow("header size -1") << b;
        b = good;
        // In 32-bit arithmetic 54 + 0xFFFFFFF0 wraps to 38, less than the 78 bytes present, so a
        // bounds check has to use a wider type.
        Put32(b, 14 + 20, 0xFFFFFFF0);
        QTest::newRow("image size near 4 GiB") << b;
    }
}

void TstBmp::rejected()
{
    QFETCH(QByteArray, bytes);
    QCOMPARE(BmpImageLength(bytes.constData(), bytes.size()), qint64(-1));
    QVERIFY(DecodeBmp(bytes).isNull());
}

void TstBmp::encodeLayout()
{
    // The two middle colours have three different bytes each, so a wrong channel order or a
    // swapped row changes the dump.
    const QImage img = Picture(2, 2, {kMagenta, 0xFF123456, 0xFFABCDEF, kBlack});
    const QByteArray expected = QByteArray::fromHex(
        "424d"      // BM
        "46000000"  // file size 70
        "00000000"  // reserved
        "36000000"  // pixels at 54
        "28000000"  // info header size 40
        "02000000"  // width
        "02000000"  // height: positive, bottom-up
        "0100"      // planes
        "1800"      // 24 bits
        "00000000"  // uncompressed
        "10000000"  // image size: 2 rows of 6 bytes padded to 8
        "00000000"  // x resolution
        "00000000"  // y resolution
        "00000000"  // colours used
        "00000000"  // colours important
        "efcdab0000000000"  // bottom row, blue-green-red, 2 padding bytes
        "ff00ff5634120000"); // top row
    // Compared as hex text so that a failure prints readable bytes.
    QCOMPARE(EncodeBmp24(img).toHex(), expected.toHex());
    // A null image gives no bytes at all, not a header without pixels.
    QVERIFY(EncodeBmp24(QImage()).isEmpty());
}

void TstBmp::encodeRoundTrip_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    // Every row padding length: 0 (width 4), 1 (width 3), 2 (width 2), 3 (width 1).
    QTest::newRow("1x1") << 1 << 1;
    QTest::newRow("2x3") << 2 << 3;
    QTest::newRow("3x2") << 3 << 2;
    QTest::newRow("4x1") << 4 << 1;
    // Several rows with 3 padding bytes each: 7 pixels take 21 bytes, stored as 24.
    QTest::newRow("7x5") << 7 << 5;
}

void TstBmp::encodeRoundTrip()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QImage img(width, height, QImage::Format_RGB32);
    // Magenta falls on every third diagonal, and the other pixels depend on x and y, so shifted or
    // swapped rows are caught. At 7 by 5, red and green stay below 256; blue is masked because its
    // product can pass it.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            img.setPixel(x, y, (x + y) % 3 == 0 ? kMagenta : qRgb(x * 37, y * 53, (x * y * 29) & 0xFF));

    const QByteArray bytes = EncodeBmp24(img);
    // The measured length must cover the writer's whole output, with nothing left over behind the
    // image.
    QCOMPARE(BmpImageLength(bytes.constData(), bytes.size()), qint64(bytes.size()));
    const QImage back = DecodeBmp(bytes);
    ComparePictures(back, img);
    // Encoding the decoded picture again must give identical bytes, padding and header fields
    // included.
    QCOMPARE(EncodeBmp24(back), bytes);
}

void TstBmp::encodeIgnoresSourceFormat_data()
{
    QTest::addColumn<QImage::Format>("format");
    QTest::newRow("ARGB32") << QImage::Format_ARGB32;
    QTest::newRow("ARGB32 premultiplied") << QImage::Format_ARGB32_Premultiplied;
    QTest::newRow("RGB888") << QImage::Format_RGB888;
    // Six colours fit easily into a 256-entry table, so this conversion loses nothing.
    QTest::newRow("indexed") << QImage::Format_Indexed8;
}

void TstBmp::encodeIgnoresSourceFormat()
{
    QFETCH(QImage::Format, format);
    // All six colours are opaque, so premultiplying or dropping alpha leaves them unchanged and
    // the encoded bytes can be compared exactly.
    const QImage img = Picture(3, 2, kSix);
    const QImage other = img.convertToFormat(format);
    // Makes sure the conversion took place; otherwise the next line could compare two images of
    // the same format.
    QCOMPARE(other.format(), format);
    QCOMPARE(EncodeBmp24(other), EncodeBmp24(img));
}

// Runs without a GUI application, which is enough because QImage needs no window system. The moc
// include below is needed since the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TstBmp)
#include "tst_bmp.moc"
