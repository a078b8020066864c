// Arbitrary bytes into the JPEG decoder. Beyond not crashing, hanging, exiting or taking memory
// the header does not justify: a decoded picture is opaque RGB32 within the size limits.

#include "media/Jpeg.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QImage img = plk::DecodeJpeg(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (img.isNull())
        return 0;
    if (img.format() != QImage::Format_RGB32 || img.width() <= 0 || img.height() <= 0
        || img.width() > plk::MaxJpegSide || img.height() > plk::MaxJpegSide
        || qint64(img.width()) * img.height() > plk::MaxJpegPixels)
        abort();
    // Every pixel of small pictures, the corners and middle of large ones.
    const bool all = qint64(img.width()) * img.height() <= 4096;
    for (int y = 0; y < img.height(); ++y) {
        if (!all && y != 0 && y != img.height() / 2 && y != img.height() - 1)
            continue;
        const auto *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(line[x]) != 255)
                abort();
    }
    return 0;
}
