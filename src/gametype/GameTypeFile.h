#pragma once
// A game type file as a document: every record a ".plk" file can hold, kept as the file holds it,
// so the designer edits it without a game around it and an unchanged file saves byte for byte.
// The game itself reads files through TGameType; this model reads and writes them both ways.
// No widgets, no game state: the designer's undo commands change these values and nothing else.

#include "engine/EngineTypes.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

#include <array>

namespace plk {

// One bitmap picture of an image list (tags 9 and 21) or the background (tag 11): the bytes the
// file holds and the pixels they decode to. Encoded empty means "not stored yet": the writer
// encodes Image (24-bit BMP; JPEG for a JPEG background) when it saves.
struct TFilePicture {
    QByteArray Encoded;
    QImage Image; // Format_RGB32; a strip of several tiles side by side stays one picture here
};

// Which records a document holds; a record that is absent is not written (the game then keeps
// its value after construction for that field).
enum TPlkTag : qint32 {
    ptName = 1,
    ptDescription = 2,
    ptColors = 3,
    ptRows = 4,
    ptColumns = 5,
    ptTileHeight = 6,
    ptTileWidth = 7,
    ptFrames = 8,
    ptTiles = 9,
    ptUseJpeg = 10,
    ptBackground = 11,
    ptBgColor = 12,
    ptDrawType = 13,
    ptSoundFirst = 14, // 14..20: the seven sound slots in TGameSound order
    ptSoundLast = 20,
    ptAnimation = 21,
    ptActionTiles = 22,
    ptWebScore = 30,
    ptDefaultFlag = 31,
};

struct TGameTypeFile {
    QString GameName;
    QString Beschreibung;
    qint32 NrOfColors = 0;
    qint32 Rows = 0;
    qint32 Columns = 0;
    qint32 Steinhoehe = 0;
    qint32 Steinbreite = 0;
    qint32 FramesPerAnimation = 0;
    QList<TFilePicture> Tiles;      // tag 9, each entry one stored bitmap (possibly a strip)
    bool UseJPEGback = true;         // tag 10
    TFilePicture Background;         // tag 11: Encoded is JPEG bytes when BackgroundIsJpeg(), else a BMP
    TColor BgColor = clNone;         // tag 12
    TDrawType DrawType = dtHideBack; // tag 13
    std::array<QByteArray, 7> Sounds; // tags 14..20: RIFF WAVE images, empty = none
    bool AnimateRemoval = false;     // tag 21
    bool AnimateUndo = false;
    bool AnimationPerColor = false;
    qint32 AnimationFrames = 0;
    QList<TFilePicture> Animations;
    TActionTiles ActionTiles;        // tag 22
    QString WebScoreURL;             // tag 30
    bool IsDefaultGame = true;       // tag 31

    // The records present, in file order. Reading fills it; Write() writes exactly these records
    // in this order (a fresh document gets WriterOrder()).
    QList<qint32> Records;

    // The order a new file is written in.
    static QList<qint32> WriterOrder();
    // The tiles as the game cuts them: the first stored picture's size is the piece size, and
    // every stored picture gives one piece per full piece width, left to right (parts of a
    // piece the picture does not cover are black). The game then keeps them only when that size
    // is Steinbreite x Steinhoehe; CheckGameType says when it is not.
    QList<QImage> TileImages() const;
    QList<QImage> AnimationImages() const;

    // How the background is stored: as JPEG unless a tag 10 before tag 11 says bitmap (the game
    // reads tag 11 by the flag as it stands at that point).
    bool BackgroundIsJpeg() const;
    // Tile kinds the game deals: the colours, then one per enabled action type (when enabled).
    int TileKinds() const;
    bool HasRecord(qint32 tag) const { return Records.contains(tag); }
    // Adds a record where the writer's order puts it among those present; nothing when present.
    void AddRecord(qint32 tag);
    void RemoveRecord(qint32 tag) { Records.removeAll(tag); }
};

struct TGameTypeFileError {
    QString Message; // empty when the read succeeded
    qint64 Offset = -1;
};

// Reads a whole file image. Unlike the game, which falls back to the default game in silence,
// this says what is wrong and where; on failure the returned document is empty.
TGameTypeFile ReadGameTypeFile(const QByteArray &file, TGameTypeFileError *error = nullptr);
// The file image of a document; pictures whose Encoded is empty are encoded here. A picture that
// cannot be encoded (a null image, one too large for the format) is left out of its list, and a
// background or sound without data leaves its record out; CheckGameType reports both.
QByteArray WriteGameTypeFile(const TGameTypeFile &doc);

// Reads and writes files. Loading refuses what is no plain file or larger than the game reads;
// saving replaces the file atomically (the old one stays whole when anything fails). Both say
// what went wrong in error, naming the file.
bool LoadGameTypeFile(const QString &path, TGameTypeFile &doc, QString *error = nullptr);
bool SaveGameTypeFile(const QString &path, const TGameTypeFile &doc, QString *error = nullptr);

// The first difference between two documents in words ("rows: 10 against 12"), empty when they
// hold the same records with the same values and pictures (the pixels of pictures are compared,
// not their encoded bytes).
QString CompareGameTypeFiles(const TGameTypeFile &a, const TGameTypeFile &b);

// A record's name for messages ("tile pictures", "sound 3").
QString RecordName(qint32 tag);

} // namespace plk
