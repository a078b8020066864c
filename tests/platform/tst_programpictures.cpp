// The window's own pictures: background tiles, button glyphs, the switch arrows, the about logo
// and the icons. Each is fetched by the name the game asks for, through the resource API.

#include "platform/Resources.h"

#include <QFile>
#include <QImage>
#include <QSet>
#include <QtTest>

#include <algorithm>
#include <cstdlib>

using namespace plk;

namespace {

constexpr QRgb kMagenta = 0xFF00FF;

QRgb Rgb(const QImage &img, int x, int y)
{
    return img.pixel(x, y) & 0xFFFFFF;
}

int ChannelDiff(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b))
           + std::abs(qBlue(a) - qBlue(b));
}

// Mean colour difference between two columns (or rows) of a picture.
double ColumnDiff(const QImage &img, int a, int b)
{
    qint64 sum = 0;
    for (int y = 0; y < img.height(); ++y)
        sum += ChannelDiff(Rgb(img, a, y), Rgb(img, b, y));
    return double(sum) / img.height();
}

double RowDiff(const QImage &img, int a, int b)
{
    qint64 sum = 0;
    for (int x = 0; x < img.width(); ++x)
        sum += ChannelDiff(Rgb(img, x, a), Rgb(img, x, b));
    return double(sum) / img.width();
}

// A tile repeated edge to edge shows no seam when stepping from its last column to its first is
// no bigger a change than some step between two neighbouring columns inside it; rows alike.
bool Seamless(const QImage &img, QString *why)
{
    double innerCols = 0;
    for (int x = 0; x + 1 < img.width(); ++x)
        innerCols = std::max(innerCols, ColumnDiff(img, x, x + 1));
    double innerRows = 0;
    for (int y = 0; y + 1 < img.height(); ++y)
        innerRows = std::max(innerRows, RowDiff(img, y, y + 1));
    const double wrapCols = ColumnDiff(img, img.width() - 1, 0);
    const double wrapRows = RowDiff(img, img.height() - 1, 0);
    *why = QStringLiteral("right|left %1 (inside up to %2), bottom|top %3 (inside up to %4)")
               .arg(wrapCols).arg(innerCols).arg(wrapRows).arg(innerRows);
    return wrapCols <= innerCols && wrapRows <= innerRows;
}

struct TJpegFrame {
    int Marker = -1; // the first start-of-frame marker, 0xC0 for baseline
    int Width = 0;
    int Height = 0;
    int Components = 0;
    bool Jfif = false;
};

// Walks the marker segments up to the first frame header.
TJpegFrame ReadJpegFrame(const QByteArray &data)
{
    TJpegFrame frame;
    const auto byte = [&](qsizetype i) { return i < data.size() ? quint8(data.at(i)) : 0; };
    if (byte(0) != 0xFF || byte(1) != 0xD8)
        return frame;
    qsizetype pos = 2;
    while (pos + 4 <= data.size()) {
        if (byte(pos) != 0xFF)
            return frame;
        const int marker = byte(pos + 1);
        const int length = (byte(pos + 2) << 8) | byte(pos + 3);
        if (marker == 0xE0 && data.mid(pos + 4, 5) == QByteArray("JFIF\0", 5))
            frame.Jfif = true;
        const bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8
                         && marker != 0xCC;
        if (sof) {
            frame.Marker = marker;
            frame.Height = (byte(pos + 5) << 8) | byte(pos + 6);
            frame.Width = (byte(pos + 7) << 8) | byte(pos + 8);
            frame.Components = byte(pos + 9);
            return frame;
        }
        if (marker == 0xDA || length < 2)
            return frame;
        pos += 2 + length;
    }
    return frame;
}

QImage DecodeData(const QString &name)
{
    return QImage::fromData(LoadDataResource(ProgramModule, name));
}

int InkCount(const QImage &img, const QRect &cell)
{
    int ink = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x)
            ink += Rgb(img, x, y) != kMagenta;
    return ink;
}

} // namespace

class TestProgramPictures : public QObject {
    Q_OBJECT

private slots:
    void jpegs_data();
    void jpegs();
    void tilesAreSeamless_data();
    void tilesAreSeamless();
    void seamCheckSeesASeam_data();
    void seamCheckSeesASeam();
    void tilesDiffer();
    void glyphStrips_data();
    void glyphStrips();
    void switchArrows_data();
    void switchArrows();
    void icons_data();
    void icons();
};

void TestProgramPictures::jpegs_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    for (int n : {1, 2, 3, 4, 5, 7})
        QTest::newRow(qPrintable(QStringLiteral("TILEBACK%1").arg(n)))
            << QStringLiteral("TILEBACK%1").arg(n) << QSize(256, 256);
    QTest::newRow("TILEBACK6") << "TILEBACK6" << QSize(144, 139);
    QTest::newRow("TILEBACK8") << "TILEBACK8" << QSize(159, 123);
    QTest::newRow("PROGLOGO") << "PROGLOGO" << QSize(265, 145);
    QTest::newRow("lower case") << "tileback3" << QSize(256, 256);
}

void TestProgramPictures::jpegs()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    const QByteArray data = LoadDataResource(ProgramModule, name);
    QVERIFY2(!data.isEmpty(), qPrintable(name));
    const TJpegFrame frame = ReadJpegFrame(data);
    QVERIFY(frame.Jfif);
    // Baseline: SOF0. A progressive picture (SOF2) is what the older decoders refuse.
    QCOMPARE(frame.Marker, 0xC0);
    QCOMPARE(frame.Components, 3);
    QCOMPARE(QSize(frame.Width, frame.Height), size);
    const QImage img = QImage::fromData(data);
    QVERIFY(!img.isNull());
    QCOMPARE(img.size(), size);
}

void TestProgramPictures::tilesAreSeamless_data()
{
    QTest::addColumn<QString>("name");
    for (int n = 1; n <= 8; ++n)
        QTest::newRow(qPrintable(QStringLiteral("TILEBACK%1").arg(n)))
            << QStringLiteral("TILEBACK%1").arg(n);
}

void TestProgramPictures::tilesAreSeamless()
{
    QFETCH(QString, name);
    const QImage img = DecodeData(name);
    QVERIFY(!img.isNull());
    QString why;
    QVERIFY2(Seamless(img, &why), qPrintable(why));
}

// The seam check itself must fail on pictures that do not tile: a tile cut off at two thirds of
// its width and height, and a plain gradient.
void TestProgramPictures::seamCheckSeesASeam_data()
{
    QTest::addColumn<QString>("name");
    for (int n = 1; n <= 8; ++n) {
        if (n == 3 || n == 6)
            continue; // the linen and the dots are too regular for these cuts to show a seam
        QTest::newRow(qPrintable(QStringLiteral("TILEBACK%1 cut").arg(n)))
            << QStringLiteral("TILEBACK%1").arg(n);
    }
    QTest::newRow("gradient") << QString();
}

void TestProgramPictures::seamCheckSeesASeam()
{
    QFETCH(QString, name);
    QImage img;
    if (name.isEmpty()) {
        img = QImage(64, 64, QImage::Format_RGB32);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                img.setPixel(x, y, qRgb(x * 4, y * 4, 128));
    } else {
        const QImage tile = DecodeData(name);
        QVERIFY(!tile.isNull());
        img = tile.copy(0, 0, tile.width() * 2 / 3, tile.height() * 2 / 3);
    }
    QString why;
    QVERIFY2(!Seamless(img, &why), qPrintable(why));
}

void TestProgramPictures::tilesDiffer()
{
    QList<QImage> tiles;
    for (int n = 1; n <= 8; ++n) {
        const QImage img = DecodeData(QStringLiteral("TILEBACK%1").arg(n));
        QVERIFY(!img.isNull());
        tiles << img;
    }
    // Pairwise mean difference over the common area: no two tiles may be near copies.
    for (int a = 0; a < tiles.size(); ++a)
        for (int b = a + 1; b < tiles.size(); ++b) {
            const int w = std::min(tiles[a].width(), tiles[b].width());
            const int h = std::min(tiles[a].height(), tiles[b].height());
            qint64 sum = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    sum += ChannelDiff(Rgb(tiles[a], x, y), Rgb(tiles[b], x, y));
            QVERIFY2(double(sum) / (w * h) > 20,
                     qPrintable(QStringLiteral("TILEBACK%1 and TILEBACK%2").arg(a + 1).arg(b + 1)));
        }
}

void TestProgramPictures::glyphStrips_data()
{
    QTest::addColumn<QString>("name");
    for (const char *name : {"ICOSELECT", "ICONEW", "ICOUNDO", "ICOSCORE", "ICOCFG", "ICOHELP",
                             "ICOABOUT", "ICOQUIT", "ICOREDO", "ICOHINT"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestProgramPictures::glyphStrips()
{
    QFETCH(QString, name);
    const QImage img = LoadBitmapResource(ProgramModule, name);
    QVERIFY2(!img.isNull(), qPrintable(name));
    QCOMPARE(img.size(), QSize(66, 22));
    // Buttons take the bottom-left pixel as the transparent colour; ours is magenta throughout.
    QCOMPARE(Rgb(img, 0, 21), kMagenta);

    const QRect normal(0, 0, 22, 22), disabled(22, 0, 22, 22), pressed(44, 0, 22, 22);
    for (const QRect &cell : {normal, disabled, pressed}) {
        const int ink = InkCount(img, cell);
        // A symbol, not an empty cell nor a filled square.
        QVERIFY2(ink > 22 * 22 / 8 && ink < 22 * 22 * 9 / 10, qPrintable(QString::number(ink)));
        // The corners stay clear, so that each glyph stands free on the button.
        QCOMPARE(Rgb(img, cell.left(), cell.top()), kMagenta);
        QCOMPARE(Rgb(img, cell.right(), cell.bottom()), kMagenta);
    }

    // The disabled look has no colour; the normal one has.
    bool normalColoured = false;
    for (int y = 0; y < 22; ++y)
        for (int x = 0; x < 22; ++x) {
            const QRgb n = Rgb(img, x, y);
            if (n != kMagenta && (qRed(n) != qGreen(n) || qGreen(n) != qBlue(n)))
                normalColoured = true;
            const QRgb d = Rgb(img, 22 + x, y);
            if (d != kMagenta)
                QVERIFY2(qRed(d) == qGreen(d) && qGreen(d) == qBlue(d),
                         qPrintable(QStringLiteral("disabled pixel %1,%2").arg(x).arg(y)));
        }
    QVERIFY(normalColoured);

    // Pressed differs from normal, so a click shows.
    bool differs = false;
    for (int y = 0; y < 22 && !differs; ++y)
        for (int x = 0; x < 22 && !differs; ++x)
            differs = Rgb(img, x, y) != Rgb(img, 44 + x, y);
    QVERIFY(differs);
}

void TestProgramPictures::switchArrows_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("down"); // else pointing left
    QTest::newRow("SWITCHDOWN") << "SWITCHDOWN" << true;
    QTest::newRow("SWITCHLEFT") << "SWITCHLEFT" << false;
}

void TestProgramPictures::switchArrows()
{
    QFETCH(QString, name);
    QFETCH(bool, down);
    const QImage img = LoadBitmapResource(ProgramModule, name);
    QVERIFY2(!img.isNull(), qPrintable(name));
    QCOMPARE(img.size(), QSize(12, 12));
    // A black triangle on magenta, nothing in between.
    int widthTop = 0, widthBottom = 0, heightLeft = 0, heightRight = 0;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            const QRgb c = Rgb(img, x, y);
            QVERIFY2(c == kMagenta || c == 0, qPrintable(QString::number(c, 16)));
            if (c == 0) {
                (y < 6 ? widthTop : widthBottom) += 1;
                (x < 6 ? heightLeft : heightRight) += 1;
            }
        }
    QVERIFY(widthTop + widthBottom > 20);
    // The broad side is the one the arrow points away from.
    if (down)
        QVERIFY2(widthTop > widthBottom * 3 / 2, "not pointing down");
    else
        QVERIFY2(heightRight > heightLeft * 3 / 2, "not pointing left");
}

void TestProgramPictures::icons_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QList<int>>("sizes");
    QTest::addColumn<int>("byName"); // the size LoadDataResource gives for the bare name
    QTest::newRow("Mainicon") << "Mainicon" << QList<int>{16, 32, 48, 256} << 256;
    QTest::newRow("WordIcon") << "WordIcon" << QList<int>{16, 32} << 32;
}

void TestProgramPictures::icons()
{
    QFETCH(QString, name);
    QFETCH(QList<int>, sizes);
    QFETCH(int, byName);

    const QImage named = DecodeData(name);
    QVERIFY2(!named.isNull(), qPrintable(name));
    QCOMPARE(named.size(), QSize(byName, byName));

    for (int size : sizes) {
        const QString path = QStringLiteral(":/plk/icons/%1-%2.png").arg(name).arg(size);
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
        const QImage img = QImage::fromData(file.readAll());
        QVERIFY2(!img.isNull(), qPrintable(path));
        QCOMPARE(img.size(), QSize(size, size));
        // Drawn on a clear ground: the corner shows the desktop, the middle the picture.
        QCOMPARE(qAlpha(img.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(img.pixel(size / 2, size / 2)), 255);
    }
}

QTEST_GUILESS_MAIN(TestProgramPictures)
#include "tst_programpictures.moc"
