#pragma once
// The @2x tile pictures of a game type: for each tile picture that is one of the program's own
// balls, the same ball with twice the pixels each way, for boards shown with more than one
// device pixel to a board pixel. Pictures of game type files have no such twin; they are drawn
// scaled.

#include <QImage>

#include <vector>

namespace plk {

class TImageList;

// By tile type: the @2x picture (key colour transparent, devicePixelRatio set), or a null image
// where there is none.
std::vector<QImage> TilePictures2x(const TImageList &tiles);

} // namespace plk
