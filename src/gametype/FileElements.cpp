#include "gametype/FileElements.h"

#include "platform/Ansi.h"

namespace plk {

TElementRead ReadString(TByteReader &in, QString &text)
{
    qint32 count;
    if (!in.ReadInt32(count))
        return TElementRead::CutShort;
    if (count < 0 || count > MaxFileString)
        return TElementRead::Damaged;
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
    const QByteArray bytes = ToAnsi(text).left(MaxFileString);
    AppendInt32(out, qint32(bytes.size()));
    out.append(bytes);
}

} // namespace plk
