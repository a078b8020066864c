/*
 * Turns the bytes under a TByteReader into numbers, strings, blocks and pictures, and reports how
 * each read ended so that the caller can go on, stop quietly or reject the file. The reader's
 * position is the shared state: each call starts where the one before it stopped. ReadJpeg builds
 * on ReadBlock, and FromElement translates string results into the steps the other readers return.
 */
#include "gametype/FileElements.h"

#include "media/Bmp.h"
#include "media/Jpeg.h"
#include "platform/Ansi.h"

namespace plk {

TElementRead ReadString(TByteReader &in, QString &text)
{
    qint32 count;
    if (!in.ReadInt32(count))
        return TElementRead::CutShort;
    if (count < 0 || count > MaxFileString)
        return TElementRead::Damaged;
    // A count of 10 with 4 bytes left takes those 4, and text is set before CutShort is returned.
    const qint64 present = qMin<qint64>(count, in.Remaining());
    QByteArray bytes;
    in.ReadBytes(present, bytes);
    const qsizetype zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    text = FromAnsi(bytes);
    return present == count ? TElementRead::Ok : TElementRead::CutShort;
}

void WriteString(QByteArray &out, const QString &text)
{
    // The cut is made after the conversion, so the limit counts bytes as stored.
    const QByteArray bytes = ToAnsi(text).left(MaxFileString);
    AppendInt32(out, qint32(bytes.size()));
    out.append(bytes);
}

TStep FromElement(TElementRead r)
{
    switch (r) {
    case TElementRead::Ok:
        return TStep::Go;
    case TElementRead::CutShort:
        return TStep::End;
    case TElementRead::Damaged:
        break;
    }
    return TStep::Damaged;
}

TStep ReadNumber(TByteReader &in, qint32 &v)
{
    if (in.ReadInt32(v))
        return TStep::Go;
    quint32 u = quint32(v);
    quint8 b;
    // Each byte replaces only its own eight bits: 0x2C and 0x01 over an old value of 5 give 300.
    for (int shift = 0; in.ReadByte(b); shift += 8)
        u = (u & ~(0xFFu << shift)) | (quint32(b) << shift);
    v = qint32(u);
    return TStep::End;
}

TStep ReadByteValue(TByteReader &in, quint8 &v)
{
    return in.ReadByte(v) ? TStep::Go : TStep::End;
}

TStep ReadBool(TByteReader &in, bool &v)
{
    quint8 b;
    if (!in.ReadByte(b))
        return TStep::End;
    v = b != 0;
    return TStep::Go;
}

TStep ReadBlock(TByteReader &in, QByteArray &out)
{
    qint32 count;
    if (!in.ReadInt32(count))
        return TStep::End;
    // Checked before the read, so a huge count is refused without any bytes being copied.
    if (count < 1 || count > in.Remaining())
        return TStep::Damaged;
    in.ReadBytes(count, out);
    return TStep::Go;
}

TStep ReadBitmap(TByteReader &in, QImage &img, QByteArray *encoded)
{
    const qint64 length = BmpImageLength(in.Current(), in.Remaining());
    if (length <= 0)
        return TStep::Damaged;
    img = DecodeBmp(QByteArrayView(in.Current(), length));
    if (encoded)
        *encoded = QByteArray(in.Current(), length);
    // The length from the headers moves the reader on, so the next record is found right behind
    // the picture.
    in.Skip(length);
    return img.isNull() ? TStep::Damaged : TStep::Go;
}

TStep ReadJpeg(TByteReader &in, QByteArray &jpeg, QImage &img)
{
    const TStep step = ReadBlock(in, jpeg);
    if (step != TStep::Go)
        return step;
    img = DecodeJpeg(jpeg);
    return img.isNull() ? TStep::Damaged : TStep::Go;
}

} // namespace plk
