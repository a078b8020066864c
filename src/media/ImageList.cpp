/*
 * Cuts bitmaps into cells of one size and keeps each as its own RGB32 picture. An index from Add
 * stays good until SetSize changes the size or the list is cleared.
 */
#include "media/ImageList.h"

#include <QPainter>

namespace plk {

TImageList::TImageList(int width, int height) : FWidth(width), FHeight(height) {}

void TImageList::SetSize(int width, int height)
{
    if (width == FWidth && height == FHeight)
        return;
    FWidth = width;
    FHeight = height;
    FImages.clear();
}

int TImageList::Add(const QImage &bitmap)
{
    if (bitmap.isNull() || FWidth <= 0 || FHeight <= 0)
        return -1;
    // Division drops a partial cell on the right: a 40-pixel strip at width 16 gives 2 pictures.
    const int count = bitmap.width() / FWidth;
    if (count <= 0)
        return -1;
    const QImage src = bitmap.convertToFormat(QImage::Format_RGB32);
    const int first = Count();
    for (int i = 0; i < count; ++i) {
        // Parts of the cell that the bitmap does not cover stay black, as a fresh bitmap would.
        QImage pic(FWidth, FHeight, QImage::Format_RGB32);
        pic.fill(0xFF000000u);
        const int h = qMin(FHeight, src.height());
        // Four bytes per pixel, so at width 16 cell 2 starts 128 bytes into each row.
        for (int y = 0; y < h; ++y)
            memcpy(pic.scanLine(y), src.constScanLine(y) + size_t(i) * FWidth * 4, size_t(FWidth) * 4);
        FImages.push_back(pic);
    }
    return first;
}

QImage TImageList::GetImage(int i) const
{
    if (i < 0 || i >= Count())
        return QImage();
    return FImages[size_t(i)];
}

} // namespace plk
