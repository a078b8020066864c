#pragma once
// Tile pictures drawn in code, for the stand-alone board window until game types supply theirs.

#include "platform/ImageList.h"

#include <QImage>

namespace plk {

// Five shaded balls (green, red, blue, yellow, dark red) followed by one picture per action type.
void MakeDemoTiles(TImageList &list, int width, int height);
QImage MakeDemoBackground(int width, int height);

} // namespace plk
