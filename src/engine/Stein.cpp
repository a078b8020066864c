/*
 * A tile draws its colour and action kind from the board's generator, then keeps two pictures: its
 * own, and a buffer that the animation frames redraw and Paint puts on the board through a cached
 * key-colour mask. Whoever writes into the buffer calls BufferChanged afterwards, so that neither
 * the mask nor the stored BMP bytes outlive the pixels they came from. Setters tell the board of a
 * change only while the tile is attached to it. Save and Read carry type, number, pictures and
 * action, but neither place nor neighbours.
 */
#include "engine/Stein.h"

#include "engine/Spielfeld.h"
#include "media/Bmp.h"
#include "media/ImageList.h"
#include "platform/ByteReader.h"

#include <QPainter>
#include <bit>

namespace plk {

namespace {

// The part of the background picture under rect, on black where the picture does not reach.
void DrawBackgroundPart(QPainter &p, const QImage *background, const QRect &source, const QPoint &to)
{
    p.fillRect(QRect(to, source.size()), Qt::black);
    if (background && !background->isNull())
        p.drawImage(to, *background, source);
}

// One black picture shared by all tiles without a picture of their own (a picture is copied
// only when drawn on). One picture per tile made a deal of 40000 tiles allocate 100 MB, and
// its tiles lay so far apart in memory that every move's passes over them missed the caches.
QImage BlankPicture(const QSize &size)
{
    // Holds one size at a time. Asking for another size replaces it here, while tiles that took
    // the earlier one keep their own shared reference to it.
    static QImage blank;
    if (blank.size() != size) {
        blank = QImage(size, QImage::Format_RGB32);
        blank.fill(0xFF000000u);
    }
    return blank;
}

} // namespace

TStein::TStein(TSpielfeld *board) : FBoard(board)
{
    FWidth = board->Steinbreite();
    FHeight = board->Steinhoehe();
}

TStein::TStein(TSpielfeld *board, const TImageList *balls, const TActionTiles &actionTiles) : TStein(board)
{
    TRandom &rng = board->Rng();
    // Drawn even when the tile then becomes an action tile and the colour is overwritten. The
    // order and number of draws decide what every later tile gets from the same generator, so keep
    // both.
    FMyType = rng.Random(board->NrOfColors());
    // The condition stops at its first false part: no action chance is drawn unless enabled.
    if (actionTiles.ActionTilesEnabled && rng.Random(actionTiles.ActionTileChance) == 1) {
        FActionInfo.IsAction = true;
        const quint8 enabled = actionTiles.ActionTypes & 0x7F;
        const int k = std::popcount(unsigned(enabled));
        const int r = rng.Random(k);
        // The type counts the enabled kinds, not the kind itself. With 5 colours, kinds 1, 2 and 4
        // enabled and r = 2, the type is 7 and the loop below stops at kind 4. Action types thus
        // start above the colours.
        FMyType = board->NrOfColors() + r;
        FActionInfo.ActionType = atBomb;
        int rank = 0;
        for (int type = 0; type < ActionTypeCount; ++type) {
            if (enabled & (1u << type)) {
                if (rank == r) {
                    FActionInfo.ActionType = quint8(type);
                    break;
                }
                ++rank;
            }
        }
    }
    if (balls)
        FPicture = balls->GetImage(FMyType);
    if (FPicture.isNull()) {
        // A type the list has no picture for: an undrawn picture of the list's size.
        const QSize size = balls ? QSize(balls->Width(), balls->Height()) : QSize(FWidth, FHeight);
        FPicture = BlankPicture(size.expandedTo(QSize(1, 1)));
    }
    FBuffer = FPicture;
    FShowsListPicture = true;
}

TStein::~TStein() = default;

void TStein::SetBounds(int left, int top, int width, int height)
{
    if (left == FLeft && top == FTop && width == FWidth && height == FHeight)
        return;
    // Taken before the fields change, since the board also needs the place the tile has left.
    const QRect old = BoundsRect();
    FLeft = left;
    FTop = top;
    FWidth = width;
    FHeight = height;
    if (FAttached)
        FBoard->TileChanged(this, old);
}

void TStein::SetNummer(int n)
{
    FNummer = n;
    if (FAttached)
        FBoard->TilesChanged(); // the board's value also vouches that Nummers are unique
}

void TStein::SetVisible(bool v)
{
    if (v == FVisible)
        return;
    FVisible = v;
    if (FAttached) {
        FBoard->TilesChanged();
        FBoard->Invalidate(BoundsRect());
    }
}

void TStein::SetEnabled(bool v)
{
    if (v == FEnabled)
        return;
    FEnabled = v;
    if (FAttached)
        FBoard->TilesChanged();
}

// Sets this tile's side only; the links pointing back from the neighbours are for the caller to
// set.
void TStein::SetNeighbours(TStein *above, TStein *left, TStein *right, TStein *below)
{
    FNeighbours[nbAbove] = above;
    FNeighbours[nbLeft] = left;
    FNeighbours[nbRight] = right;
    FNeighbours[nbBelow] = below;
}

int TStein::UniNeighbours() const
{
    if (FActionInfo.IsAction)
        return 0;
    int n = 0;
    for (const TStein *nb : FNeighbours)
        if (nb && nb->FMyType == FMyType)
            ++n;
    return n;
}

void TStein::BufferChanged()
{
    // Without the stored bytes Save encodes the buffer anew. FPictureBmp stays, because only the
    // buffer was drawn on.
    FBufferBmp.clear();
    FMaskedValid = false;
}

const QImage &TStein::MaskedBuffer() const
{
    if (!FMaskedValid) {
        FMasked = WithoutKeyColour(FBuffer);
        FMaskedValid = true;
    }
    return FMasked;
}

void TStein::Paint(QPainter &p)
{
    const QRect r = BoundsRect();
    if (FBackUnder) {
        p.fillRect(r, Qt::black);
        FBoard->DrawBackground(p, r);
    } else if (FDrawType == dtHideBack && !FBoard->Undealt() && FBoard->BgColor() != clNone) {
        p.fillRect(r, ToQColor(FBoard->BgColor()));
    }
    // A tile smaller than its picture (while growing in) shows the picture's top-left part.
    const QImage *twin = FShowsListPicture ? FBoard->TilePicture2x(FMyType) : nullptr;
    if (twin) {
        const qreal ratio = twin->devicePixelRatio();
        // The source is measured in the twin's own pixels: at ratio 2, a tile 40 wide takes 80 of
        // them.
        p.drawImage(QRectF(r), *twin, QRectF(0, 0, FWidth * ratio, FHeight * ratio));
    } else {
        p.drawImage(r.topLeft(), MaskedBuffer(), QRect(0, 0, FWidth, FHeight));
    }
}

void TStein::DoNoMovePossible()
{
    if (OnNoMovePossible)
        OnNoMovePossible(this);
}

void TStein::DoMoveDone()
{
    if (OnMoveDone)
        OnMoveDone(this);
}

void TStein::Clicked()
{
    FBoard->PlayClick(this);
}

void TStein::MouseDown(Qt::MouseButton button)
{
    if (button == Qt::LeftButton)
        FBoard->Click(this);
}

void TStein::ShrinkStep(bool shrink, int frame)
{
    const int frames = FBoard->FramePerAnimation();
    FBackUnder = true;
    FShowsListPicture = false;
    if (FBuffer.size() != FPicture.size())
        FBuffer = QImage(FPicture.size(), QImage::Format_RGB32);
    // The margin round the shrunken picture gets the key colour, which the mask leaves out, so the
    // background painted under the tile shows there.
    FBuffer.fill(TransparentRgb);
    // With 10 frames, frame 3 is inset by 6 when shrinking and by 14 when growing. A picture 40
    // wide then covers 6 to 33, or 14 to 25. Once the insets meet, the target is invalid and
    // nothing is drawn.
    const int inset = shrink ? 2 * frame : 2 * (frames - frame);
    const QRect target(QPoint(inset, inset), QPoint(FBuffer.width() - inset - 1, FBuffer.height() - inset - 1));
    {
        QPainter p(&FBuffer);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        if (target.isValid())
            p.drawImage(target, FPicture);
        if (!shrink && frame == frames)
            p.drawImage(0, 0, FPicture);
    }
    // Grown back whole, the tile shows its own picture again.
    FShowsListPicture = !shrink && frame == frames && FPicture.size() == FBuffer.size();
    BufferChanged();
    FVisible = true;
    if (FAttached)
        FBoard->Invalidate(BoundsRect());
}

void TStein::DrawAnimFrame(bool useOwnPicture, const QImage &frameBitmap)
{
    FShowsListPicture = false;
    if (FBuffer.size() != FPicture.size())
        FBuffer = QImage(FPicture.size(), QImage::Format_RGB32);
    {
        QPainter p(&FBuffer);
        // The part of the background lying under the tile's present place is drawn into the buffer
        // itself, so a frame fits only where the tile stood when it was made.
        if (FDrawType == dtShowBack)
            DrawBackgroundPart(p, FBoard->Background(), QRect(FLeft, FTop, FBuffer.width(), FBuffer.height()), QPoint(0, 0));
        else
            p.fillRect(FBuffer.rect(), FBoard->BgColor() == clNone ? QColor(Qt::black) : ToQColor(FBoard->BgColor()));
        const QImage &src = useOwnPicture ? FPicture : frameBitmap;
        if (!src.isNull())
            p.drawImage(0, 0, WithoutKeyColour(src)); // key-colour pixels are left out
    }
    BufferChanged();
    // The buffer already holds its backdrop, so Paint need not lay one beneath it.
    FBackUnder = false;
    FVisible = true;
    if (FAttached)
        FBoard->Invalidate(BoundsRect());
}

void TStein::Save(QByteArray &out) const
{
    AppendInt32(out, FMyType);
    AppendInt32(out, FNummer);
    AppendInt32(out, qint32(Color()));
    // Bytes kept from a snapshot go out as they came in; only a picture without them is encoded.
    out.append(FPictureBmp.isEmpty() ? EncodeBmp24(FPicture) : FPictureBmp);
    out.append(FBufferBmp.isEmpty() ? EncodeBmp24(FBuffer) : FBufferBmp);
    out.append(char(FActionInfo.IsAction ? 1 : 0));
    out.append(char(FActionInfo.ActionType));
    out.append(2, '\0');
    AppendInt32(out, FActionInfo.Reserved);
}

// Everything is read into locals and checked before the first field is set, which is what leaves
// the tile unchanged on failure. The reader, however, may already have moved on.
bool TStein::Read(TByteReader &in)
{
    qint32 myType, nummer, color;
    if (!in.ReadInt32(myType) || !in.ReadInt32(nummer) || !in.ReadInt32(color))
        return false;
    QByteArray bmp[2];
    QImage img[2];
    for (int i = 0; i < 2; ++i) {
        // The record stores no length for its pictures, so it is worked out from the bytes at the
        // reader's position.
        const qint64 len = BmpImageLength(in.Current(), in.Remaining());
        if (len <= 0 || !in.ReadBytes(len, bmp[i]))
            return false;
        img[i] = DecodeBmp(bmp[i]);
        if (img[i].isNull())
            return false;
    }
    quint8 isAction, actionType;
    qint32 reserved;
    if (!in.ReadByte(isAction) || !in.ReadByte(actionType) || !in.Skip(2) || !in.ReadInt32(reserved))
        return false;
    if (isAction > 1 || actionType >= ActionTypeCount)
        return false;
    FMyType = myType;
    FNummer = nummer;
    FPicture = img[0];
    FBuffer = img[1];
    // Pictures from a snapshot may be anyone's: they are drawn as they are.
    FShowsListPicture = false;
    FPictureBmp = bmp[0];
    FBufferBmp = bmp[1];
    // Reset directly, not through BufferChanged, which would drop the buffer bytes just stored.
    FMaskedValid = false;
    FActionInfo.IsAction = isAction != 0;
    FActionInfo.ActionType = actionType;
    FActionInfo.Reserved = reserved;
    return true;
}

} // namespace plk
