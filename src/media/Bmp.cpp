#include "media/Bmp.h"

#include <QtEndian>

#include <array>
#include <bit>

namespace plk {

namespace {

constexpr qint64 kFileHeaderSize = 14;
constexpr quint32 kCoreHeaderSize = 12;
constexpr quint32 kInfoHeaderSize = 40;
// Masks stored inside the info header itself (red, green, blue at 40, 44, 48) need this much.
constexpr quint32 kInfoHeaderWithMasks = 52;
// The largest header Windows ever defined is 124 bytes; anything far beyond is garbage.
constexpr quint32 kMaxInfoHeaderSize = 1024;
constexpr qint64 kMaxSide = 32767;
constexpr qint64 kMaxTableColours = 256;
// Same ceiling as Qt's own image reader: a 1-bit picture would otherwise blow up 32-fold.
constexpr qint64 kMaxDecodedBytes = qint64(256) * 1024 * 1024;

constexpr quint32 kCompressionNone = 0;
constexpr quint32 kCompressionBitFields = 3;

void Put16(char *p, quint16 v) { qToLittleEndian<quint16>(v, p); }
void Put32(char *p, quint32 v) { qToLittleEndian<quint32>(v, p); }
quint16 U16(const char *p) { return qFromLittleEndian<quint16>(p); }
quint32 U32(const char *p) { return qFromLittleEndian<quint32>(p); }
qint32 I32(const char *p) { return qFromLittleEndian<qint32>(p); }

// Where everything sits in one BMP file image, as its headers say.
struct TBmpLayout {
    quint32 InfoSize = 0;
    bool Core = false;
    qint64 Width = 0;
    qint64 Height = 0; // always positive; TopDown tells the row order
    bool TopDown = false;
    int Depth = 0;
    quint32 Compression = kCompressionNone;
    qint64 Colours = 0;
    qint64 ColourEntry = 4;
    qint64 RowBytes = 0;
    qint64 PixelOffset = 0; // from the start of the file header
    qint64 Length = 0;
};

bool ReadLayout(const char *data, qint64 avail, TBmpLayout &l)
{
    if (!data || avail < kFileHeaderSize + 4)
        return false;
    if (data[0] != 'B' || data[1] != 'M')
        return false;
    const char *info = data + kFileHeaderSize;
    l.InfoSize = U32(info);
    l.Core = l.InfoSize == kCoreHeaderSize;
    if (!l.Core && (l.InfoSize < kInfoHeaderSize || l.InfoSize > kMaxInfoHeaderSize))
        return false;
    if (avail - kFileHeaderSize < qint64(l.InfoSize))
        return false;

    qint64 height = 0;
    quint32 imageSize = 0;
    quint32 coloursUsed = 0;
    if (l.Core) {
        // Core header: unsigned 16-bit sizes, always bottom-up, never compressed, full colour table.
        l.Width = U16(info + 4);
        height = U16(info + 6);
        l.Depth = U16(info + 10);
        l.Compression = kCompressionNone;
        l.ColourEntry = 3;
    } else {
        l.Width = I32(info + 4);
        height = I32(info + 8);
        l.Depth = U16(info + 14);
        l.Compression = U32(info + 16);
        imageSize = U32(info + 20);
        coloursUsed = U32(info + 32);
        l.ColourEntry = 4;
    }

    switch (l.Depth) {
    case 1: case 4: case 8: case 16: case 24: case 32:
        break;
    default:
        return false;
    }
    if (l.Compression == kCompressionBitFields) {
        // Bit fields only mean something for 16 and 32 bits, and a header between 40 and 52
        // bytes has neither the masks after it nor room for them inside.
        if (l.Depth != 16 && l.Depth != 32)
            return false;
        if (l.InfoSize != kInfoHeaderSize && l.InfoSize < kInfoHeaderWithMasks)
            return false;
    } else if (l.Compression != kCompressionNone) {
        return false; // RLE, embedded JPEG/PNG and the like
    }

    if (l.Width <= 0 || l.Width > kMaxSide || height == 0 || height < -kMaxSide || height > kMaxSide)
        return false;
    l.TopDown = height < 0;
    l.Height = l.TopDown ? -height : height;

    const qint64 maxColours = l.Depth <= 8 ? (qint64(1) << l.Depth) : kMaxTableColours;
    if (coloursUsed > quint64(maxColours))
        return false;
    l.Colours = coloursUsed != 0 ? qint64(coloursUsed) : (l.Depth <= 8 ? maxColours : 0);

    const qint64 masks = (!l.Core && l.InfoSize == kInfoHeaderSize && l.Compression == kCompressionBitFields) ? 12 : 0;
    // Width, height and depth are capped above, so none of this can overflow 64 bits.
    l.RowBytes = (l.Width * l.Depth + 31) / 32 * 4;
    const qint64 pixelBytes = l.RowBytes * l.Height;
    if (imageSize != 0 && qint64(imageSize) < pixelBytes)
        return false;
    l.PixelOffset = kFileHeaderSize + l.InfoSize + masks + l.Colours * l.ColourEntry;
    l.Length = l.PixelOffset + (imageSize != 0 ? qint64(imageSize) : pixelBytes);
    return l.Length <= avail;
}

// Widens an n-bit channel to 8 bits by repeating its bits, so full scale stays full scale.
quint32 Widen(quint32 v, int bits)
{
    if (bits <= 0)
        return 0;
    if (bits >= 8)
        return (v >> (bits - 8)) & 0xFF;
    quint32 r = v << (8 - bits);
    for (int filled = bits; filled < 8; filled *= 2)
        r |= r >> filled;
    return r & 0xFF;
}

struct TChannel {
    quint32 Mask = 0;
    int Shift = 0;
    int Bits = 0;

    explicit TChannel(quint32 mask) : Mask(mask)
    {
        if (mask != 0) {
            Shift = std::countr_zero(mask);
            Bits = std::bit_width(mask >> Shift);
        }
    }
    quint32 Get(quint32 pixel) const { return Widen((pixel & Mask) >> Shift, Bits); }
};

// Our own pixel decoding, for the layouts Qt's reader turns down (it is picky about header sizes
// and bit fields). The layout has been checked, so every byte read here is inside file.
QImage DecodePixels(const char *file, const TBmpLayout &l)
{
    if (l.Width * l.Height * 4 > kMaxDecodedBytes)
        return QImage();

    std::array<QRgb, kMaxTableColours> palette;
    palette.fill(qRgb(0, 0, 0)); // indices past a short table show black
    const char *table = file + l.PixelOffset - l.Colours * l.ColourEntry;
    for (qint64 i = 0; i < l.Colours && i < kMaxTableColours; ++i) {
        const auto *c = reinterpret_cast<const uchar *>(table + i * l.ColourEntry);
        palette[size_t(i)] = qRgb(c[2], c[1], c[0]);
    }

    quint32 masks[3] = {0, 0, 0};
    if (l.Compression == kCompressionBitFields) {
        // Right after a 40-byte header, or at the same place inside a larger one.
        const char *m = file + kFileHeaderSize + kInfoHeaderSize;
        for (int i = 0; i < 3; ++i)
            masks[i] = U32(m + 4 * i);
    } else if (l.Depth == 16) {
        masks[0] = 0x7C00; masks[1] = 0x03E0; masks[2] = 0x001F;
    } else {
        masks[0] = 0xFF0000; masks[1] = 0x00FF00; masks[2] = 0x0000FF;
    }
    const TChannel red(masks[0]), green(masks[1]), blue(masks[2]);

    QImage out(int(l.Width), int(l.Height), QImage::Format_RGB32);
    if (out.isNull())
        return QImage();
    const int w = int(l.Width);
    for (qint64 y = 0; y < l.Height; ++y) {
        const auto *src = reinterpret_cast<const uchar *>(file + l.PixelOffset + y * l.RowBytes);
        auto *dst = reinterpret_cast<QRgb *>(out.scanLine(int(l.TopDown ? y : l.Height - 1 - y)));
        switch (l.Depth) {
        case 1: case 4: case 8: {
            const int perByte = 8 / l.Depth;
            const uint indexMask = (1u << l.Depth) - 1;
            for (int x = 0; x < w; ++x) {
                const int shift = 8 - l.Depth * (x % perByte + 1);
                dst[x] = palette[(src[x / perByte] >> shift) & indexMask];
            }
            break;
        }
        case 24:
            for (int x = 0; x < w; ++x)
                dst[x] = qRgb(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
            break;
        case 16:
        case 32:
            for (int x = 0; x < w; ++x) {
                const quint32 p = l.Depth == 16 ? U16(reinterpret_cast<const char *>(src) + 2 * x)
                                                : U32(reinterpret_cast<const char *>(src) + 4 * x);
                dst[x] = qRgb(int(red.Get(p)), int(green.Get(p)), int(blue.Get(p)));
            }
            break;
        }
    }
    return out;
}

QImage DecodeWithQt(const char *file, const TBmpLayout &l)
{
    // Qt seeks to the pixels by the file header's offset field, which we do not trust: hand it a
    // copy whose file header says what the other headers say.
    QByteArray copy(file, l.Length);
    Put32(copy.data() + 2, quint32(l.Length));
    Put32(copy.data() + 10, quint32(l.PixelOffset));
    QImage img;
    if (!img.loadFromData(copy, "BMP") || img.width() != l.Width || img.height() != l.Height)
        return QImage();
    return img;
}

} // namespace

qint64 BmpImageLength(const char *data, qint64 avail)
{
    TBmpLayout l;
    return ReadLayout(data, avail, l) ? l.Length : -1;
}

QImage DecodeBmp(QByteArrayView bytes)
{
    TBmpLayout l;
    if (!ReadLayout(bytes.data(), bytes.size(), l))
        return QImage();

    // Qt 6.4 widens 5- and 6-bit channels by shifting alone (full-scale 0x1F gives 0xF8, so the
    // magenta key would come out F800F8) and reads masks wider than 8 bits as black: 16-bit and
    // bit-field pictures are ours. Anything else Qt turns down (odd header sizes) is ours too.
    QImage img;
    if (l.Depth != 16 && l.Compression != kCompressionBitFields)
        img = DecodeWithQt(bytes.data(), l);
    if (img.isNull())
        img = DecodePixels(bytes.data(), l);
    if (img.isNull())
        return QImage();

    // Converting drops any alpha Qt found (32-bit headers with an alpha mask) without blending it
    // in, so a transparent magenta key still comes out exactly $FF00FF.
    return img.convertToFormat(QImage::Format_RGB32);
}

QByteArray EncodeBmp24(const QImage &img)
{
    if (img.isNull() || img.width() > kMaxSide || img.height() > kMaxSide)
        return QByteArray();
    const QImage src = img.convertToFormat(QImage::Format_RGB32);
    if (src.isNull())
        return QByteArray();

    const qint64 w = src.width();
    const qint64 h = src.height();
    const qint64 rowBytes = (w * 3 + 3) / 4 * 4;
    const qint64 imageBytes = rowBytes * h;
    const qint64 headers = kFileHeaderSize + kInfoHeaderSize;
    // Zero-filled, so the row padding is always the same bytes.
    QByteArray out(headers + imageBytes, '\0');
    char *p = out.data();
    p[0] = 'B';
    p[1] = 'M';
    Put32(p + 2, quint32(headers + imageBytes));
    Put32(p + 10, quint32(headers));
    char *info = p + kFileHeaderSize;
    Put32(info, kInfoHeaderSize);
    Put32(info + 4, quint32(w));
    Put32(info + 8, quint32(h));
    Put16(info + 12, 1);
    Put16(info + 14, 24);
    Put32(info + 16, kCompressionNone);
    Put32(info + 20, quint32(imageBytes));

    for (qint64 y = 0; y < h; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(src.constScanLine(int(h - 1 - y)));
        auto *row = reinterpret_cast<uchar *>(p + headers + y * rowBytes);
        for (qint64 x = 0; x < w; ++x) {
            row[3 * x] = uchar(qBlue(line[x]));
            row[3 * x + 1] = uchar(qGreen(line[x]));
            row[3 * x + 2] = uchar(qRed(line[x]));
        }
    }
    return out;
}

} // namespace plk
