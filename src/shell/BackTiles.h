#pragma once
// The background tiles of the window's panels (TILEBACK1, TILEBACK2, ...), cycled by a
// double-click on a panel. A tile is decoded once, when it is chosen.

#include <QImage>
#include <QString>

namespace plk {

class TBackTiles {
public:
    // Starts with the tile of that number; one the program does not carry counts as the first.
    explicit TBackTiles(int index = 1) : FIndex(index) {}

    int Index() const;
    // The current tile's picture; null when the program carries no tile at all.
    const QImage &Picture();
    // The current tile with twice the pixels each way, decoded only when first asked for; null
    // when there is none of that size.
    const QImage &FinePicture();
    // The next tile; after the last one the first again.
    void Next();

    // A picture the program carries as a JPEG.
    static QImage LoadJPEGResource(const QString &name);

private:
    static bool Exists(int index);

    int FIndex = 1;
    QImage FPicture;
    int FDecoded = 0; // the index FPicture was decoded from; 0: none yet
    QImage FFinePicture;
    int FFineDecoded = 0;
};

} // namespace plk
