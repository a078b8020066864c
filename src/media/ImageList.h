#pragma once
// A list of same-sized pictures, filled from bitmaps that may hold several pictures side by side.

#include <QImage>
#include <vector>

namespace plk {

class TImageList {
public:
    TImageList(int width = 16, int height = 16);

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    // Changing the picture size empties the list: the old pictures no longer fit.
    void SetSize(int width, int height);
    void Clear() { FImages.clear(); }
    int Count() const { return int(FImages.size()); }

    // Adds one picture per full picture width of the bitmap, left to right (a strip adds them all).
    // Returns the index of the first added picture, or -1 when none fits.
    int Add(const QImage &bitmap);
    // Picture i at the list's size in Format_RGB32; a null image when i is out of range.
    QImage GetImage(int i) const;

private:
    int FWidth;
    int FHeight;
    std::vector<QImage> FImages;
};

} // namespace plk
