#pragma once
// Windows bitmaps as the game stores them: pictures inside the game-type files, saved screenshots.
// The readers treat every byte as hostile; nothing is allocated for pixels that are not there.

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>

namespace plk {

// Length in bytes of the BMP file image at the start of data (at most avail bytes readable), found
// from its headers alone; -1 when the headers are damaged/unsupported or the image would run past
// avail. The file header's size and pixel-offset fields are not trusted and not used.
qint64 BmpImageLength(const char *data, qint64 avail);

// Decodes one complete BMP file image (the bytes BmpImageLength delimits; anything after them is
// ignored) into QImage::Format_RGB32 with every pixel opaque. Returns a null QImage on failure.
QImage DecodeBmp(QByteArrayView bytes);

// Writes img as a 24-bit, bottom-up, uncompressed BMP with a 40-byte info header. The same pixels
// always give the same bytes. Returns an empty array for a null image or one larger than
// BmpImageLength admits (32767 pixels either way).
QByteArray EncodeBmp24(const QImage &img);

} // namespace plk
