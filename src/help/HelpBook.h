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

// The words of the book and its window that are not on its pages, in the book's language.
struct THelpWords {
    const char *Title;
    // %1 the help file's name, %2 why it could not be read.
    const char *FileNotice;
    const char *Back;
    const char *Forward;
    const char *Home;
    // %1 columns by %2 rows, in %3 colours.
    const char *Board;
    const char *Column[2];
    const char *Row[2];
    const char *Colour[2];
    const char *Kind[2];
    const char *AllKinds;
    const char *Dealt;
    const char *DealtWithoutPicture;
    const char *NotDealt;
    // %1 the game type's name; %2 the kinds it deals, %3 one new tile in how many is one.
    const char *NoActionTiles;
    const char *ActionTiles;
    const char *SomeKindsNotDealt;
};

class THelpBook {
public:
    THelpBook();

    // The book in a language: "" is English, the others have their own folder ("de", "fr").
    static QUrl Home(const QString &language = QString());
    static QUrl ContentsFile(const QString &language = QString());
    // The book a help file name stands for when no such file is found: "PlinkNG_de.chm" is the
    // German book, when there is one; English for any other name.
    static QString BookLanguage(const QString &helpFileName);
    // The book's pages live here; a page of the book is any address below it.
    static bool InBook(const QUrl &url);

    // The language whose pages are shown; one without a book of its own gives English.
    void SetLanguage(const QString &language);
    const QString &Language() const { return FLanguage; }
    const THelpWords &Words() const { return *FWords; }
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
    QString FLanguage;
    const THelpWords *FWords = nullptr;
};

} // namespace plk
