/*
 * Shifts the colour bytes of a picture through a 256-entry table built once per call, so the
 * clamping is not repeated per pixel.
 */
#include "shell/ImgRoutines.h"

#include <algorithm>
#include <cstdlib>

namespace plk {

TBrightnessTable BrightnessTable(int amount)
{
    TBrightnessTable table{};
    const int m = std::abs(amount);
    // Amount 0 takes the darkening branch with m = 0 and changes nothing; 40 turns 230 into 255,
    // -40 turns 30 into 0.
    for (int i = 0; i < 256; ++i)
        table[size_t(i)] = quint8(amount >= 1 ? std::min(i + m, 255) : std::max(i - m, 0));
    return table;
}

void AdjustBrightness(QImage &target, const QImage &source, int amount)
{
    // A shallow copy: when target is source (or shares its data) the first write detaches it.
    const QImage src = source.format() == QImage::Format_RGB888
        ? source
        : source.convertToFormat(QImage::Format_RGB888);
    // src still holds the pixels, so target can be replaced even when it is source.
    if (target.format() != QImage::Format_RGB888 || target.size() != src.size())
        target = QImage(src.size(), QImage::Format_RGB888);
    const TBrightnessTable table = BrightnessTable(amount);
    // Scan lines are padded to four bytes: a width of 5 gives 15 colour bytes in a 16-byte line.
    const int rowBytes = target.width() * 3;
    for (int y = 0; y < target.height(); ++y) {
        const uchar *in = src.constScanLine(y);
        uchar *out = target.scanLine(y);
        for (int i = 0; i < rowBytes; ++i)
            out[i] = table[in[i]];
    }
}

} // namespace plk
