#pragma once
// The elements game type and score files are made of: little-endian numbers and counted
// 8-bit strings of at most 256 bytes, and the data blocks and bitmap pictures of game type files.
// The game's reader and the designer's document reader both read them through these.

#include "platform/ByteReader.h"

#include <QImage>
#include <QString>

namespace plk {

constexpr qint32 MaxFileString = 256;

// The magic string every game type file begins with (stored as a string element).
inline QString GameFileMagic() { return QStringLiteral("PlinkoraNG-Datei.Version1"); }

// The smallest picture BmpImageLength admits: a 1 x 1 picture with the 12-byte core header and
// no colour table. An image list claiming more pictures than that fits in what is left is damaged.
constexpr qint64 MinBmpBytes = 14 + 12 + 4;
// A strip adds one picture per picture width, so a few bytes can stand for very many pictures:
// these bound what one image list may hold.
constexpr qint64 MaxListPictures = 65536;
constexpr qint64 MaxListPixels = qint64(64) * 1024 * 1024;

enum class TElementRead {
    Ok,
    CutShort, // the file ended inside the element; what was there has been taken
    Damaged,  // the element cannot be right (a length that no reader accepts)
};

// A string: int32 byte count (0..256), then the bytes; a zero byte ends the text early.
TElementRead ReadString(TByteReader &in, QString &text);
// Writes the count and the bytes, no terminator; a text longer than 256 bytes is cut there,
// since no reader would take it.
void WriteString(QByteArray &out, const QString &text);

// What reading one element of a game type record leaves to the record loop.
enum class TStep {
    Go,      // the element was read whole
    End,     // the file ended inside a tag or number: keep what was read and stop, no failure
    Damaged, // the file is damaged: the default game takes its place
};

TStep FromElement(TElementRead r);
// A number cut short by the end of the file still gives its bytes, low byte first, over the
// value that was there.
TStep ReadNumber(TByteReader &in, qint32 &v);
TStep ReadByteValue(TByteReader &in, quint8 &v);
TStep ReadBool(TByteReader &in, bool &v);
// A count of 1 or more, then that many bytes; a block running past the end is damaged.
TStep ReadBlock(TByteReader &in, QByteArray &out);
// A BMP file image with no length of its own: its headers tell where it ends. encoded, when
// given, receives the picture's bytes as the file holds them.
TStep ReadBitmap(TByteReader &in, QImage &img, QByteArray *encoded = nullptr);
// A data block holding a JPEG picture, decoded.
TStep ReadJpeg(TByteReader &in, QByteArray &jpeg, QImage &img);

} // namespace plk
