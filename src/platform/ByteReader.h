#pragma once
// Bounds-checked little-endian reading from a byte buffer. Every read says whether the bytes
// were really there, so readers of hostile files never run past the end.

#include <QByteArray>
#include <QtEndian>
#include <cstring>

namespace plk {

class TByteReader {
public:
    explicit TByteReader(const QByteArray &data) : FData(data) {}

    qint64 Pos() const { return FPos; }
    qint64 Remaining() const { return FData.size() - FPos; }
    bool AtEnd() const { return FPos >= FData.size(); }
    const char *Current() const { return FData.constData() + FPos; }

    bool ReadInt32(qint32 &v)
    {
        if (Remaining() < 4)
            return false;
        v = qFromLittleEndian<qint32>(Current());
        FPos += 4;
        return true;
    }
    bool ReadByte(quint8 &v)
    {
        if (Remaining() < 1)
            return false;
        v = quint8(FData[FPos]);
        ++FPos;
        return true;
    }
    bool ReadBytes(qint64 n, QByteArray &out)
    {
        if (n < 0 || Remaining() < n)
            return false;
        out = FData.mid(FPos, n);
        FPos += n;
        return true;
    }
    bool Skip(qint64 n)
    {
        if (n < 0 || Remaining() < n)
            return false;
        FPos += n;
        return true;
    }

private:
    const QByteArray &FData;
    qint64 FPos = 0;
};

inline void AppendInt32(QByteArray &out, qint32 v)
{
    char b[4];
    qToLittleEndian<qint32>(v, b);
    out.append(b, 4);
}

} // namespace plk
