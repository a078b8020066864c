// Reading game type files: a magic string, then tagged records up to the end of the file.

#include "gametype/FileElements.h"
#include "gametype/GameType.h"

#include "media/Bmp.h"
#include "media/Jpeg.h"

namespace plk {

namespace {

const QString kMagic = QStringLiteral("PlinkoraNG-Datei.Version1");

// The smallest picture BmpImageLength admits: a 1 x 1 picture with the 12-byte core header and
// no colour table. An image list claiming more pictures than that fits in what is left is damaged.
constexpr qint64 kMinBmpBytes = 14 + 12 + 4;
// A strip adds one picture per picture width, so a few bytes can stand for very many pictures:
// these bound what one image list may hold.
constexpr qint64 kMaxListPictures = 65536;
constexpr qint64 kMaxListPixels = qint64(64) * 1024 * 1024;

// What reading one element leaves to the record loop.
enum class TStep {
    Go,      // the element was read whole
    End,     // the file ended inside a tag or number: keep what was read and stop, no failure
    Damaged, // the file is damaged: the default game takes its place
};

TStep FromElement(TElementRead r)
{
    switch (r) {
    case TElementRead::Ok:
        return TStep::Go;
    case TElementRead::CutShort:
        return TStep::End;
    case TElementRead::Damaged:
        break;
    }
    return TStep::Damaged;
}

// A number cut short by the end of the file still gives its bytes, low byte first, over the
// value that was there.
TStep ReadNumber(TByteReader &in, qint32 &v)
{
    if (in.ReadInt32(v))
        return TStep::Go;
    quint32 u = quint32(v);
    quint8 b;
    for (int shift = 0; in.ReadByte(b); shift += 8)
        u = (u & ~(0xFFu << shift)) | (quint32(b) << shift);
    v = qint32(u);
    return TStep::End;
}

TStep ReadByteValue(TByteReader &in, quint8 &v)
{
    return in.ReadByte(v) ? TStep::Go : TStep::End;
}

TStep ReadBool(TByteReader &in, bool &v)
{
    quint8 b;
    if (!in.ReadByte(b))
        return TStep::End;
    v = b != 0;
    return TStep::Go;
}

TStep ReadText(TByteReader &in, QString &text)
{
    return FromElement(ReadString(in, text));
}

// A count of 1 or more, then that many bytes; a block running past the end is damaged.
TStep ReadBlock(TByteReader &in, QByteArray &out)
{
    qint32 count;
    if (!in.ReadInt32(count))
        return TStep::End;
    if (count < 1 || count > in.Remaining())
        return TStep::Damaged;
    in.ReadBytes(count, out);
    return TStep::Go;
}

// A BMP file image with no length of its own: its headers tell where it ends.
TStep ReadBitmap(TByteReader &in, QImage &img)
{
    const qint64 length = BmpImageLength(in.Current(), in.Remaining());
    if (length <= 0)
        return TStep::Damaged;
    img = DecodeBmp(QByteArrayView(in.Current(), length));
    in.Skip(length);
    return img.isNull() ? TStep::Damaged : TStep::Go;
}

TStep ReadJpeg(TByteReader &in, QByteArray &jpeg, QImage &img)
{
    const TStep step = ReadBlock(in, jpeg);
    if (step != TStep::Go)
        return step;
    img = DecodeJpeg(jpeg);
    return img.isNull() ? TStep::Damaged : TStep::Go;
}

// A count, then that many bitmaps; the first one's size becomes the list's picture size, and a
// bitmap several pictures wide adds them all.
TStep ReadImageList(TByteReader &in, TImageList &list)
{
    qint32 count;
    if (!in.ReadInt32(count))
        return TStep::End;
    if (count < 0 || count > in.Remaining() / kMinBmpBytes)
        return TStep::Damaged;
    for (qint32 i = 0; i < count; ++i) {
        QImage img;
        if (ReadBitmap(in, img) != TStep::Go)
            return TStep::Damaged;
        if (i == 0)
            list.SetSize(img.width(), img.height());
        const qint64 pixelsEach = qint64(list.Width()) * list.Height();
        const qint64 pictures = list.Count() + img.width() / list.Width();
        if (pictures > kMaxListPictures || pictures * pixelsEach > kMaxListPixels)
            return TStep::Damaged;
        list.Add(img);
    }
    return TStep::Go;
}

} // namespace

bool TGameType::ParseGameFile(const QByteArray &file)
{
    TByteReader in(file);
    QString magic;
    const TElementRead magicRead = ReadString(in, magic);
    if (magicRead == TElementRead::Damaged || magic != kMagic)
        return false;

    TStep step = FromElement(magicRead);
    while (step == TStep::Go && !in.AtEnd()) {
        qint32 tag;
        if (!in.ReadInt32(tag))
            break; // a tag cut short: nothing follows it
        switch (tag) {
        case 1:
            step = ReadText(in, FGameName);
            break;
        case 2:
            step = ReadText(in, FBeschreibung);
            break;
        case 3:
            step = ReadNumber(in, FNrOfColors);
            break;
        case 4:
            step = ReadNumber(in, FRows);
            break;
        case 5:
            step = ReadNumber(in, FColumns);
            break;
        case 6:
            step = ReadNumber(in, FSteinhoehe);
            break;
        case 7:
            step = ReadNumber(in, FSteinbreite);
            break;
        case 8:
            step = ReadNumber(in, FFramesPerAnimation);
            break;
        case 9:
            step = ReadImageList(in, FBallsList);
            break;
        case 10:
            step = ReadBool(in, FUseJPEGback);
            break;
        case 11: {
            // The designer tool writes JPEG unless tag 10 said otherwise before.
            QImage img;
            if (FUseJPEGback) {
                QByteArray jpeg;
                step = ReadJpeg(in, jpeg, img);
                if (step == TStep::Go)
                    FJPEGbg = jpeg;
            } else {
                step = ReadBitmap(in, img);
            }
            if (step == TStep::Go)
                FBackground = img;
            break;
        }
        case 12: {
            qint32 colour = qint32(FBgColor);
            step = ReadNumber(in, colour);
            FBgColor = TColor(colour);
            break;
        }
        case 13: {
            quint8 drawType = FDrawType;
            step = ReadByteValue(in, drawType);
            FDrawType = TDrawType(drawType);
            break;
        }
        case 14: case 15: case 16: case 17: case 18: case 19: case 20:
            step = ReadBlock(in, FSounds[size_t(tag - 14)]);
            break;
        case 21:
            step = ReadBool(in, FRemovalAnimation.AnimateRemoval);
            if (step == TStep::Go)
                step = ReadBool(in, FRemovalAnimation.AnimateUndo);
            if (step == TStep::Go)
                step = ReadBool(in, FRemovalAnimation.AnimationPerColor);
            if (step == TStep::Go)
                step = ReadNumber(in, FRemovalAnimation.AnimationFrames);
            if (step == TStep::Go)
                step = ReadImageList(in, FAnimations);
            break;
        case 22:
            step = ReadBool(in, FActionTiles.ActionTilesEnabled);
            if (step == TStep::Go)
                step = ReadByteValue(in, FActionTiles.ActionTypes);
            if (step == TStep::Go)
                step = ReadNumber(in, FActionTiles.ActionTileChance);
            break;
        case 30:
            step = ReadText(in, FWebScoreURL);
            break;
        case 31:
            step = ReadBool(in, FIsDefaultGame);
            break;
        default:
            break; // 0, 23 to 29, above 31 and negative tags carry no data
        }
    }
    if (step == TStep::Damaged)
        return false;

    FNrRowsOrig = FRows;
    FNrColumnsOrig = FColumns;

    // A board that cannot be dealt is as useless as a damaged file.
    if (FRows < 0 || FColumns < 0 || qint64(FRows) * FColumns > MaxBoardTiles)
        return false;
    if (FSteinbreite < 0 || FSteinhoehe < 0 || FSteinbreite > MaxTileSide || FSteinhoehe > MaxTileSide)
        return false;
    return true;
}

} // namespace plk
