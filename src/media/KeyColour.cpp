/*
 * Clears the pixels matching one colour and hands back a premultiplied copy.
 */
#include "media/KeyColour.h"

namespace plk {

QImage WithoutKeyColour(const QImage &picture, QRgb key)
{
    // Compared before premultiplying, which scales colours by alpha and would hide
    // half-transparent key pixels.
    QImage keyed = picture.convertToFormat(QImage::Format_ARGB32);
    key |= 0xFF000000u;
    for (int y = 0; y < keyed.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(keyed.scanLine(y));
        for (int x = 0; x < keyed.width(); ++x)
            if ((row[x] | 0xFF000000u) == key)
                row[x] = 0;
    }
    return keyed.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace plk
