// Reading game type files: a magic string, then tagged records up to the end of the file.

#include "gametype/FileElements.h"
#include "gametype/GameType.h"

namespace plk {

namespace {

const QString kMagic = GameFileMagic();

TStep ReadText(TByteReader &in, QString &text)
{
    return FromElement(ReadString(in, text));
}

// A count, then that many bitmaps; the first one's size becomes the list's picture size, and a
// bitmap several pictures wide adds them all.
TStep ReadImageList(TByteReader &in, TImageList &list)
{
    qint32 count;
    if (!in.ReadInt32(count))
        return TStep::End;
    // MinBmpBytes is 30, so with 100 bytes left a count of 3 passes and 4 is refused before any
    // picture is decoded.
    if (count < 0 || count > in.Remaining() / MinBmpBytes)
        return TStep::Damaged;
    for (qint32 i = 0; i < count; ++i) {
        QImage img;
        // One bad picture condemns the whole list. Those added before it stay in list, so the
        // caller has to discard it.
        if (ReadBitmap(in, img) != TStep::Go)
            return TStep::Damaged;
        // Must come before the limits below, which divide by the list's width.
        if (i == 0)
            list.SetSize(img.width(), img.height());
        const qint64 pixelsEach = qint64(list.Width()) * list.Height();
        // A strip 100 wide counts as 4 pictures when the list's width is 25. The limits are tested
        // before Add, so the list never grows past them; at 64 x 64 pixels each, the pixel limit
        // allows 16384 pictures.
        const qint64 pictures = list.Count() + img.width() / list.Width();
        if (pictures > MaxListPictures || pictures * pixelsEach > MaxListPixels)
            return TStep::Damaged;
        list.Add(img);
    }
    return TStep::Go;
}

} // namespace

// Writes each record straight into its field, so a field whose tag is absent keeps the value
// ResetFields gave it. End leaves the loop but still goes through the size checks, while Damaged
// fails at once. After false the fields may be half filled, and ReadGameFileBytes replaces them
// with the default game.
bool TGameType::ParseGameFile(const QByteArray &file)
{
    TByteReader in(file);
    QString magic;
    const TElementRead magicRead = ReadString(in, magic);
    // A magic string whose count runs past the end of the file still passes if its text matches.
    // Its step is then End, so the loop does not run.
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
            // The order of records matters here: tag 10 affects only a background that comes after
            // it.
            if (FUseJPEGback) {
                QByteArray jpeg;
                step = ReadJpeg(in, jpeg, img);
                if (step == TStep::Go)
                    FJPEGbg = jpeg;
            } else {
                step = ReadBitmap(in, img);
            }
            // The picture is decoded into a local, so a failed read leaves FBackground as it was.
            if (step == TStep::Go)
                FBackground = img;
            break;
        }
        case 12: {
            // Starts from the present colour because ReadNumber replaces only the low bytes when
            // the number is cut short.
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
            // Tag 14 fills slot 0 and tag 20 slot 6, which is why the order of TGameSound must
            // follow the tags.
            step = ReadBlock(in, FSounds[size_t(tag - 14)]);
            break;
        // Five elements follow one tag in fixed order. The first that does not return Go ends the
        // record, and the values read before it stay set.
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
        // The step stays Go, so the next four bytes are read as a new tag.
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
    // Zero passes, as it does for rows and columns, so a file without size records is accepted.
    if (FSteinbreite < 0 || FSteinhoehe < 0 || FSteinbreite > MaxTileSide || FSteinhoehe > MaxTileSide)
        return false;
    return true;
}

} // namespace plk
