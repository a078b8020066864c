#pragma once
// Pictures and sounds the user brings in. Every file is hostile: its size is bounded before it is
// read, a picture's size before its pixels are decoded, and each failure says which file and what.

#include "gametype/GameTypeFile.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

class QPainter;
class QWidget;

namespace plk {

// Larger picture and sound files are not read.
constexpr qint64 MaxPictureFileBytes = qint64(64) * 1024 * 1024;
constexpr qint64 MaxSoundFileBytes = qint64(64) * 1024 * 1024;
// Larger pictures are refused from their header alone.
constexpr int MaxPictureSide = 16384;
constexpr qint64 MaxPicturePixels = qint64(64) * 1024 * 1024;

// Reads a PNG, JPEG, BMP or SVG file into Format_RGB32 pixels in which whatever was transparent
// is the key colour (magenta) that the game leaves out. An SVG is drawn svgHeight pixels high
// (its own size when 0). A null image, with the reason in error, when the file cannot be used.
QImage LoadPictureFile(const QString &path, int svgHeight, QString *error);
// The same from bytes already read; name only goes into the message.
QImage DecodePicture(const QByteArray &bytes, const QString &name, int svgHeight, QString *error);

// How an imported picture becomes tiles of the tile size.
struct TTileCut {
    QList<QImage> Tiles;   // tile-sized pictures, left to right
    QImage Before;         // the picture as imported
    QImage After;          // the strip the tiles were cut from
    bool Scaled = false;   // After is a scaled Before: ask before taking it
};
// A picture exactly one tile high and a whole number of tiles wide is cut as the game cuts a
// strip. Any other is taken as a strip of as many tiles as its proportions say (at least one)
// and scaled to that, the key colour kept sharp.
TTileCut CutIntoTiles(const QImage &picture, int tileWidth, int tileHeight);

// The picture scaled smoothly to w x h, its key colour kept sharp: the key colour is real
// transparency while scaling, so none of it blends into the picture's edge.
QImage ScaleKeyed(const QImage &picture, int w, int h);

// Pictures as a document's list holds them, to be encoded when saved.
QList<TFilePicture> FilePictures(const QList<QImage> &images);

// Shows the picture with its key colour see-through, a checkerboard behind.
QImage ShowKeyTransparent(const QImage &picture);
void PaintCheckerboard(QPainter &p, const QRect &rect);
// A picture as the editor shows it: checkerboard, then the picture without its key colour,
// scaled to fit box (never beyond zoom times its size).
QImage PreviewPicture(const QImage &picture, QSize box, int zoom = 4);

// Asks whether a scaled picture is to be taken, showing both. True when the user agrees.
bool ConfirmScaledPicture(QWidget *parent, const QString &fileName, const TTileCut &cut);

// A WAV file's bytes, or empty with the reason in error: other sound formats cannot be stored.
QByteArray LoadWaveFile(const QString &path, QString *error);
// True for a RIFF WAVE image with a format chunk.
bool IsWave(const QByteArray &bytes);

} // namespace plk
