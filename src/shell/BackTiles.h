#pragma once
// The background tiles of the window's panels (TILEBACK1, TILEBACK2, ...), cycled by a
// double-click on a panel. A tile is decoded once, when it is chosen.

#include <QImage>
#include <QString>

namespace plk {

class TGameSession;
class TSysComp;
class TWindowZoom;
struct TMainFormUi;

class TBackTiles {
public:
    // Starts with the tile of that number; one the program does not carry counts as the first.
    explicit TBackTiles(int index = 1) : FIndex(index) {}

    int Index() const;
    // The current tile's picture; null when the program carries no tile at all.
    const QImage &Picture();
    // The current tile with twice the pixels each way, decoded only when first asked for; null
    // when there is none of that size.
    const QImage &Picture2x();
    // The next tile; after the last one the first again.
    void Next();

    // A picture the program carries as a JPEG.
    static QImage LoadJPEGResource(const QString &name);

private:
    static bool Exists(int index);

    int FIndex = 1;
    QImage FPicture;
    int FDecoded = 0; // the index FPicture was decoded from; 0: none yet
    QImage FPicture2x;
    int FDecoded2x = 0;
};

// The tiled backgrounds of the window: the current tile on every panel, darker around the
// buttons and the points and lighter behind the board; and, where the game type brings no
// picture of its own, the board's background, a copy of the panel under it.
class TPanelBackgrounds {
public:
    // The panels of form at zoom's device scale, the board and game type of session; the tile
    // and whether a board without a picture shows the panel's are kept in sysComp.
    TPanelBackgrounds(TMainFormUi &form, const TGameSession &session, const TWindowZoom &zoom, TSysComp &sysComp);

    int TileIndex() const { return FTiles.Index(); }
    // Hands the current tile to the panels and tiles them anew; a board that shows the panel
    // under it gets the new picture.
    void Load();
    // The next tile on every panel, shown at once and kept for the next start.
    void Next();
    // The deal of a new game is over: its board shows the game type's picture, or the panel's.
    void GameDealt();
    // The device scale has changed: the panels and the board's background at the new one.
    void Rescaled();

private:
    void CopyPanelToBoardBack();
    // The board's background at the device's resolution, where the board is not shown pixel for
    // pixel.
    void FollowBoardBackground();

    TMainFormUi &FForm;
    const TGameSession &FSession;
    const TWindowZoom &FZoom;
    TSysComp &FSysComp;
    TBackTiles FTiles;
    bool FNoTiledGameBack = false;
    // The board shows a copy of the main panel's tiled picture (the game type has none of its
    // own); it is copied again whenever the panel is tiled anew.
    bool FBoardBackFromPanel = false;
};

} // namespace plk
