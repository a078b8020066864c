#pragma once
// The key colour of tile, button and animation pictures: pixels of this colour are not drawn.

#include <QImage>
#include <QRgb>

namespace plk {

// Magenta, opaque.
constexpr QRgb TransparentRgb = 0xFFFF00FF;

// The picture with every pixel of the key colour (alpha ignored) fully transparent, in
// premultiplied ARGB: ready to be drawn over others, or scaled without a fringe of the key.
// A null picture stays null.
QImage WithoutKeyColour(const QImage &picture, QRgb key = TransparentRgb);

} // namespace plk
