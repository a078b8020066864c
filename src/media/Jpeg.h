#pragma once
// JPEG pictures: game type backgrounds and the player's own pictures. The game only decodes;
// the game type designer also encodes, for backgrounds it stores as JPEG.

#include <QByteArrayView>
#include <QImage>

namespace plk {

// Beyond these a picture is refused from its header alone, before any pixel memory is taken:
// JPEG compresses so well that a few bytes can claim gigabytes of pixels.
constexpr int MaxJpegSide = 16384;
constexpr qint64 MaxJpegPixels = qint64(64) * 1024 * 1024;

// Decodes a complete JPEG (JFIF) image into QImage::Format_RGB32, every pixel opaque. Grey,
// YCbCr, RGB and CMYK/YCCK pictures are taken. A damaged or unsupported picture, or one with
// more than maxPixels pixels, gives a null QImage; the process never exits on bad data.
QImage DecodeJpeg(QByteArrayView bytes, qint64 maxPixels = MaxJpegPixels);

// Encodes img as a baseline JFIF picture (4:2:0, the given quality, 1 to 100). The same pixels
// always give the same bytes. Empty for a null image or one larger than DecodeJpeg takes back.
QByteArray EncodeJpeg(const QImage &img, int quality = 90);

} // namespace plk
