#pragma once
// Assembles game type files element by element, so each test builds exactly the file it needs:
// damaged ones, records in odd orders or twice, picture forms our writer never makes. A plain
// well-formed file is better made by the real writer (gametype/GameTypeFile.h). Also reads the
// pictures and sounds made by tests/gametype/data/make-data.sh.

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QList>
#include <QString>
#include <QtEndian>

#include <utility>

namespace plktest {

inline QString DataPath(const QString &name)
{
    return QStringLiteral(PLK_TEST_DATA "/") + name;
}

inline QByteArray ReadData(const QString &name)
{
    QFile f(DataPath(name));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing test data %s", qPrintable(name));
    return f.readAll();
}

// A reference picture (PNG, PPM, PGM) as 32-bit RGB, read by Qt's own readers.
inline QImage ReadPicture(const QString &name)
{
    QImage img(DataPath(name));
    if (img.isNull())
        qFatal("unreadable test picture %s", qPrintable(name));
    return img.convertToFormat(QImage::Format_RGB32);
}

inline bool SameRgb(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF))
                return false;
    return true;
}

// A 16-bit 5-6-5 bitmap with a 40-byte info header followed by its three masks: the form the
// designer tool writes and ImageMagick does not.
inline QByteArray Bmp16BitFields(const QImage &src)
{
    const QImage img = src.convertToFormat(QImage::Format_RGB32);
    const int w = img.width();
    const int h = img.height();
    const int rowBytes = (w * 2 + 3) / 4 * 4;
    const int offset = 14 + 40 + 12;
    QByteArray out(offset + rowBytes * h, '\0');
    char *p = out.data();
    p[0] = 'B';
    p[1] = 'M';
    qToLittleEndian<quint32>(quint32(out.size()), p + 2);
    qToLittleEndian<quint32>(quint32(offset), p + 10);
    char *info = p + 14;
    qToLittleEndian<quint32>(40, info);
    qToLittleEndian<qint32>(w, info + 4);
    qToLittleEndian<qint32>(h, info + 8);
    qToLittleEndian<quint16>(1, info + 12);
    qToLittleEndian<quint16>(16, info + 14);
    qToLittleEndian<quint32>(3, info + 16);
    qToLittleEndian<quint32>(0xF800, info + 40);
    qToLittleEndian<quint32>(0x07E0, info + 44);
    qToLittleEndian<quint32>(0x001F, info + 48);
    for (int y = 0; y < h; ++y) {
        char *row = p + offset + (h - 1 - y) * rowBytes;
        for (int x = 0; x < w; ++x) {
            const QRgb c = img.pixel(x, y);
            const quint16 v = quint16(((qRed(c) >> 3) << 11) | ((qGreen(c) >> 2) << 5) | (qBlue(c) >> 3));
            qToLittleEndian<quint16>(v, row + 2 * x);
        }
    }
    return out;
}

const QByteArray Magic = "PlinkoraNG-Datei.Version1";

// The file grows element by element. Damaged() lists the byte ranges [start, end) inside
// pictures and data blocks: a file cut inside one of them is damaged, cut anywhere else it is not.
class TPlkWriter {
public:
    explicit TPlkWriter(bool withMagic = true)
    {
        if (withMagic)
            String(Magic);
    }

    const QByteArray &Bytes() const { return FBytes; }
    qsizetype Size() const { return FBytes.size(); }
    const QList<std::pair<qsizetype, qsizetype>> &Damaged() const { return FDamaged; }

    TPlkWriter &Raw(const QByteArray &b)
    {
        FBytes += b;
        return *this;
    }
    TPlkWriter &Int(qint32 v)
    {
        char b[4];
        qToLittleEndian<qint32>(v, b);
        FBytes.append(b, 4);
        return *this;
    }
    TPlkWriter &Tag(qint32 tag) { return Int(tag); }
    TPlkWriter &Byte(quint8 v)
    {
        FBytes += char(v);
        return *this;
    }
    TPlkWriter &Bool(bool v) { return Byte(v ? 1 : 0); }
    TPlkWriter &String(const QByteArray &text) { return Int(qint32(text.size())).Raw(text); }
    TPlkWriter &Block(const QByteArray &data)
    {
        Int(qint32(data.size()));
        return Payload(data);
    }
    TPlkWriter &Picture(const QByteArray &bmp) { return Payload(bmp); }
    TPlkWriter &ImageList(const QList<QByteArray> &bmps)
    {
        Int(qint32(bmps.size()));
        for (const QByteArray &b : bmps)
            Picture(b);
        return *this;
    }

    TPlkWriter &IntRecord(qint32 tag, qint32 v) { return Tag(tag).Int(v); }
    TPlkWriter &StringRecord(qint32 tag, const QByteArray &text) { return Tag(tag).String(text); }
    TPlkWriter &BoolRecord(qint32 tag, bool v) { return Tag(tag).Bool(v); }
    TPlkWriter &TileSize(qint32 width, qint32 height) { return IntRecord(7, width).IntRecord(6, height); }

    bool Save(const QString &path) const
    {
        QFile f(path);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(FBytes) == FBytes.size();
    }

private:
    TPlkWriter &Payload(const QByteArray &data)
    {
        FDamaged.append({FBytes.size(), FBytes.size() + data.size()});
        FBytes += data;
        return *this;
    }

    QByteArray FBytes;
    QList<std::pair<qsizetype, qsizetype>> FDamaged;
};

} // namespace plktest
