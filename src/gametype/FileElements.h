#pragma once
// The elements game type and score files are made of: little-endian numbers and counted
// 8-bit strings of at most 256 bytes.

#include "platform/ByteReader.h"

#include <QString>

namespace plk {

constexpr qint32 MaxFileString = 256;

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

} // namespace plk
