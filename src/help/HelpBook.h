#pragma once
// The game's own help book: English pages compiled into the program, filled in when shown with
// the figures and tile pictures of the game type being played.

#include "engine/EngineTypes.h"

#include <QImage>
#include <QString>
#include <QUrl>

#include <array>
#include <vector>

namespace plk {

class TGameType;

// What the book shows of a game type, taken when the help is opened (the game type may go with
// the next game).
struct THelpTiles {
    QString GameName;
    int Columns = 0;
    int Rows = 0;
    int Colours = 0;
    // One new tile in ActionChance becomes an action tile; 0 when the game type deals none.
    int ActionChance = 0;
    std::vector<QImage> ColourPictures;
    // By action type: the game type's own picture, or one of the book's stand-ins.
    std::array<QImage, ActionTypeCount> ActionPictures;
    std::array<bool, ActionTypeCount> Dealt{};
    std::array<bool, ActionTypeCount> OwnPicture{};

    // A game type without tile pictures is shown with the built-in game's balls; none at all
    // (no game yet) gives the built-in game's figures.
    static THelpTiles FromGameType(const TGameType *gameType);
};

// How the pages and pictures name an action type ("bomb", "rowleft", ...).
QString ActionTileKey(int type);
// The sign the book shows for an action tile a game type has no picture of: a plain plate with
// the tile's mark, side × side pixels.
QImage StandInActionPicture(int type, int side);

class THelpBook {
public:
    THelpBook();

    static QUrl Home();
    static QUrl ContentsFile();
    // The book's pages live here; a page of the book is any address below it.
    static bool InBook(const QUrl &url);
    // The address of a picture the pages ask for, such as "tile/bomb"; the game type's pictures
    // get a new address whenever they change, so that no page shows a cached old one.
    QUrl PictureUrl(const QString &name) const;

    void SetTiles(THelpTiles tiles);
    const THelpTiles &Tiles() const { return FTiles; }

    // A page of the book with its gaps filled in; a null string for an address outside it.
    QString Page(const QUrl &url) const;
    // A file of the book as it is stored (style sheet, contents file); empty when none.
    QByteArray File(const QUrl &url) const;
    // A picture a page asks for; a null image for an unknown one.
    QImage Picture(const QUrl &url) const;
    static bool IsPictureUrl(const QUrl &url);

private:
    QString Fill(QString page) const;
    QString ImageTag(const QString &name, const QImage &picture) const;
    THelpTiles FTiles;
    int FGeneration = 0;
};

} // namespace plk
