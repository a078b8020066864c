#pragma once
// One tile of the board: a light object (no widget of its own) that the board positions, moves
// and paints. It knows its type, identity and neighbours, and turns a left click into a move.

#include "engine/EngineTypes.h"

#include <QImage>
#include <QRect>
#include <QString>

class QPainter;

namespace plk {

class TSpielfeld;
class TImageList;
class TByteReader;

enum TNeighbourSide { nbAbove = 0, nbLeft = 1, nbRight = 2, nbBelow = 3 };

class TStein : public TObject {
public:
    // Draws the tile's colour and action type from the board's generator and takes its picture.
    TStein(TSpielfeld *board, const TImageList *balls, const TActionTiles &actionTiles);
    ~TStein() override;
    TStein(const TStein &) = delete;
    TStein &operator=(const TStein &) = delete;

    TSpielfeld *Board() const { return FBoard; }
    // True while the tile is one of the board's children (not detached into the move log).
    bool OnBoard() const { return FAttached; }

    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    QRect BoundsRect() const { return QRect(FLeft, FTop, FWidth, FHeight); }
    void SetLeft(int v) { SetBounds(v, FTop, FWidth, FHeight); }
    void SetTop(int v) { SetBounds(FLeft, v, FWidth, FHeight); }
    void SetWidth(int v) { SetBounds(FLeft, FTop, v, FHeight); }
    void SetHeight(int v) { SetBounds(FLeft, FTop, FWidth, v); }
    void SetBounds(int left, int top, int width, int height);
    bool Visible() const { return FVisible; }
    void SetVisible(bool v);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool v);

    int MyType() const { return FMyType; }
    int Nummer() const { return FNummer; }
    void SetNummer(int n);
    QString Name() const { return QStringLiteral("Stein%1").arg(FNummer); }
    TActionInfo ActionInfo() const { return FActionInfo; }
    bool IsAction() const { return FActionInfo.IsAction; }
    // Never assigned; carried only because the tile record holds it.
    TColor Color() const { return 0; }

    TStein *Neighbour(TNeighbourSide side) const { return FNeighbours[side]; }
    void SetNeighbours(TStein *above, TStein *left, TStein *right, TStein *below);
    // Number of present neighbours of equal type; 0 for an action tile.
    int UniNeighbours() const;

    void SetDrawType(TDrawType d) { FDrawType = d; }
    const QImage &Picture() const { return FPicture; }
    const QImage &Buffer() const { return FBuffer; }

    TNotifyEvent OnNoMovePossible;
    TNotifyEvent OnMoveDone;

    // Draws the tile at its place on the board's surface.
    virtual void Paint(QPainter &p);
    virtual void DoNoMovePossible();
    virtual void DoMoveDone();

    // Plays this tile at once. Only while the board runs no move; other callers use the board's
    // Click, which queues while a move runs.
    void Clicked();
    // Mouse press on the tile: the left button clicks it through the board's Click.
    void MouseDown(Qt::MouseButton button);

    // One frame of the shrink animation (shrinking on removal, growing back on undo).
    void ShrinkStep(bool shrink, int frame);
    // One frame of the picture animation: the own picture or the given frame over the background.
    void DrawAnimFrame(bool useOwnPicture, const QImage &frameBitmap);

    // The tile record of the snapshot file.
    void Save(QByteArray &out) const;
    // Reads a record written by Save; false when it is cut short or damaged (the tile is then unchanged).
    bool Read(TByteReader &in);

private:
    friend class TSpielfeld;
    explicit TStein(TSpielfeld *board); // blank tile for reading a snapshot
    void BufferChanged();
    const QImage &MaskedBuffer() const;

    TSpielfeld *FBoard;
    // Place in the board's child order (an intrusive list, so detaching and bringing to the
    // front cost nothing however large the board).
    TStein *FPrev = nullptr;
    TStein *FNext = nullptr;
    bool FAttached = false;

    int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
    bool FVisible = true;
    bool FEnabled = true;
    // Set by the shrink animation, which shows the background picture under the tile instead
    // of the background colour until the animation ends.
    bool FBackUnder = false;

    qint32 FMyType = 0;
    qint32 FNummer = 0;
    TActionInfo FActionInfo;
    TStein *FNeighbours[4] = {nullptr, nullptr, nullptr, nullptr};
    TDrawType FDrawType = dtShowBack;
    QImage FPicture;
    QImage FBuffer;
    // The BMP images a snapshot held, written back unchanged while the pictures are untouched.
    QByteArray FPictureBmp;
    QByteArray FBufferBmp;
    mutable QImage FMasked; // Buffer with the key colour made transparent, for painting
    mutable bool FMaskedValid = false;
    // The buffer shows the type's picture from the board's list, unchanged: that picture's
    // @2x twin may stand in for it on screen.
    bool FShowsListPicture = false;
};

} // namespace plk
