// The game type file as a document, both ways. The reader follows the game's own reader record
// by record (same elements, same limits, same quirks of a file cut short), but keeps every
// picture's bytes and the order of the records, and says what is wrong instead of falling back.

#include "gametype/GameTypeFile.h"

#include "gametype/FileElements.h"
#include "gametype/GameType.h"
#include "media/Bmp.h"
#include "media/ImageList.h"
#include "media/Jpeg.h"
#include "platform/AtomicFile.h"
#include "platform/FileRead.h"

#include <bit>

namespace plk {

namespace {

// Pixels of a document's pictures may be larger than what the game keeps of them (it crops
// pieces to the list's size), and a 1-bit bitmap decodes to 32 times its bytes: bound the whole.
constexpr qint64 kMaxDocumentPictureBytes = qint64(1024) * 1024 * 1024;

// Looks only at the first two bytes, the JPEG start marker FF D8. The casts matter: where char is
// signed, the byte FF would be -1 and never equal 0xFF.
bool IsJpegBytes(const QByteArray &b)
{
    return b.size() >= 2 && quint8(b[0]) == 0xFF && quint8(b[1]) == 0xD8;
}

// The length found for the bitmap must be that of the whole array. Bitmaps are written with no
// length in front, so surplus or lacking bytes would shift every record after the picture.
bool IsWholeBmp(const QByteArray &b)
{
    return !b.isEmpty() && BmpImageLength(b.constData(), b.size()) == b.size();
}

// Reads one file into a document in a single pass. Two things end the reading early: damage, which
// fills FError and makes Read fail, and a file that simply ends, which sets FEnded and still
// succeeds. The state is never reset, so each file needs a new reader.
class TDocReader {
public:
    TDocReader(const QByteArray &file) : FFile(file), FIn(file) {}

    bool Read(TGameTypeFile &doc, TGameTypeFileError &error);

private:
    bool Fail(const QString &message, qint64 offset)
    {
        FError = message;
        FOffset = offset;
        return false;
    }
    // Turns a step into "go on" (true) or stop; Damaged records the reason.
    bool Step(TStep step, qint32 tag, const QString &what)
    {
        // The message contains the record's name and so is never empty; Read relies on that,
        // because a non-empty FError is its sign of failure. The offset is that of the record's
        // tag, unless ReadList has moved FRecordStart to a picture.
        if (step == TStep::Damaged) {
            Fail(QStringLiteral("%1 (record %2): %3").arg(RecordName(tag)).arg(tag).arg(what), FRecordStart);
            return false;
        }
        // An ending is no error: false together with an empty FError tells Read to keep what it
        // has and stop.
        if (step == TStep::End)
            FEnded = true;
        return step == TStep::Go;
    }
    bool ReadList(qint32 tag, QList<TFilePicture> &pictures, TImageList &cut);
    bool CountPixels(const QImage &img, qint32 tag);

    // Kept by reference, so the caller's bytes must stay alive as long as the reader is used.
    const QByteArray &FFile;
    TByteReader FIn;
    QString FError;
    qint64 FOffset = -1;
    qint64 FRecordStart = 0;
    // Decoded bytes of the pictures read so far, summed over tiles, animations and background.
    // Pictures that a later record replaces stay counted, so the limit covers the whole reading
    // and not just the final document.
    qint64 FPictureBytes = 0;
    bool FEnded = false;
};

bool TDocReader::CountPixels(const QImage &img, qint32 tag)
{
    // Step with Damaged records the error and returns false, so callers can pass the result
    // straight up.
    FPictureBytes += img.sizeInBytes();
    if (FPictureBytes > kMaxDocumentPictureBytes)
        return Step(TStep::Damaged, tag, QStringLiteral("the pictures are too large to edit"));
    return true;
}

// As the game reads an image list into its list: the first picture sets the piece size (a
// different size empties what earlier records added), and the same bounds apply.
bool TDocReader::ReadList(qint32 tag, QList<TFilePicture> &pictures, TImageList &cut)
{
    qint32 count;
    if (!FIn.ReadInt32(count)) {
        FEnded = true;
        return false;
    }
    // The count comes from the file and is bounded before the loop: a bitmap takes at least
    // MinBmpBytes, so the rest of the file holds at most Remaining() / MinBmpBytes of them. A
    // count of 0 is accepted and leaves the pictures of an earlier record in place.
    if (count < 0 || count > FIn.Remaining() / MinBmpBytes)
        return Step(TStep::Damaged, tag, QStringLiteral("a picture count of %1 cannot be right").arg(count));
    for (qint32 i = 0; i < count; ++i) {
        TFilePicture p;
        const qint64 at = FIn.Pos();
        // Anything but Go is treated as damage, so a file that ends inside a listed picture fails,
        // while one that ends before the count does not. FRecordStart moves to the picture so that
        // the reported offset points there and not at the tag.
        if (ReadBitmap(FIn, p.Image, &p.Encoded) != TStep::Go) {
            FRecordStart = at;
            return Step(TStep::Damaged, tag, QStringLiteral("picture %1 of %2 is damaged or cut short").arg(i + 1).arg(count));
        }
        if (i == 0 && (p.Image.width() != cut.Width() || p.Image.height() != cut.Height())) {
            cut.SetSize(p.Image.width(), p.Image.height());
            pictures.clear(); // the game drops what an earlier record of this tag added
        }
        // The limits are tested before Add makes the list grow. A wide picture counts as several
        // pieces: with pieces 32 wide and one already held, a picture 96 wide gives 1 + 96 / 32 =
        // 4.
        const qint64 pixelsEach = qint64(cut.Width()) * cut.Height();
        const qint64 pieces = cut.Count() + p.Image.width() / cut.Width();
        if (pieces > MaxListPictures || pieces * pixelsEach > MaxListPixels)
            return Step(TStep::Damaged, tag, QStringLiteral("more pictures than the game takes"));
        // cut serves only for the piece size and the count. The document gets the picture uncut
        // and with its encoded bytes, which lets a save return the same bytes.
        cut.Add(p.Image);
        if (!CountPixels(p.Image, tag))
            return false;
        pictures.append(p);
    }
    return true;
}

// Fills doc in file order, so after a failure it may be half filled; ReadGameTypeFile then
// replaces it with a fresh document. Later copies of a record overwrite the values of earlier
// ones.
bool TDocReader::Read(TGameTypeFile &doc, TGameTypeFileError &error)
{
    // The returns go through here so that Message is empty on success and filled on failure, which
    // is what LoadGameTypeFile tests.
    const auto finish = [&](bool ok) {
        error.Message = ok ? QString() : FError;
        error.Offset = ok ? -1 : FOffset;
        return ok;
    };
    if (FFile.isEmpty())
        return finish(Fail(QStringLiteral("the file is empty"), 0));
    QString magic;
    const TElementRead magicRead = ReadString(FIn, magic);
    if (magicRead == TElementRead::Damaged || magic != GameFileMagic())
        return finish(Fail(QStringLiteral("this is no game type file (it does not begin with \"%1\")").arg(GameFileMagic()), 0));
    // The text can be right although its read did not end in Ok. The loop is then skipped, and the
    // result is a document without records, not an error.
    FEnded = magicRead != TElementRead::Ok;

    // The game's lists start at its image list's default size; pieces are cut the same way.
    TImageList tiles, animations;
    // The background's kind follows tag 10 as it stands when tag 11 comes.
    bool jpegNow = true;
    // These remember how the background that was kept had been stored. Take tag 10 off, a bitmap
    // in tag 11, then tag 10 on: Records has 10 before 11 and the flag ends up on, so
    // BackgroundIsJpeg would say JPEG. The correction after the loop turns the flag off again.
    bool backgroundRead = false, backgroundJpeg = true;

    while (!FEnded && !FIn.AtEnd()) {
        FRecordStart = FIn.Pos();
        qint32 tag;
        // A tail too short for a tag ends the loop without an error.
        if (!FIn.ReadInt32(tag))
            break;
        bool go = true;
        switch (tag) {
        case ptName:
            go = Step(FromElement(ReadString(FIn, doc.GameName)), tag, QStringLiteral("a text longer than 256 bytes"));
            break;
        case ptDescription:
            go = Step(FromElement(ReadString(FIn, doc.Beschreibung)), tag, QStringLiteral("a text longer than 256 bytes"));
            break;
        case ptColors:
            go = Step(ReadNumber(FIn, doc.NrOfColors), tag, QString());
            break;
        case ptRows:
            go = Step(ReadNumber(FIn, doc.Rows), tag, QString());
            break;
        case ptColumns:
            go = Step(ReadNumber(FIn, doc.Columns), tag, QString());
            break;
        case ptTileHeight:
            go = Step(ReadNumber(FIn, doc.Steinhoehe), tag, QString());
            break;
        case ptTileWidth:
            go = Step(ReadNumber(FIn, doc.Steinbreite), tag, QString());
            break;
        case ptFrames:
            go = Step(ReadNumber(FIn, doc.FramesPerAnimation), tag, QString());
            break;
        case ptTiles:
            go = ReadList(tag, doc.Tiles, tiles);
            break;
        case ptUseJpeg:
            go = Step(ReadBool(FIn, doc.UseJPEGback), tag, QString());
            // Updated at once, because the layout of a tag 11 that follows depends on it. A
            // background already read is not affected.
            jpegNow = doc.UseJPEGback;
            break;
        case ptBackground: {
            // Read into a local, so that a background cut short does not replace one read earlier.
            // The picture and backgroundJpeg are set together and therefore describe the same
            // background.
            TFilePicture p;
            if (jpegNow) {
                go = Step(ReadJpeg(FIn, p.Encoded, p.Image), tag,
                          QStringLiteral("the JPEG background is damaged, cut short or larger than the game takes"));
            } else {
                go = Step(ReadBitmap(FIn, p.Image, &p.Encoded), tag,
                          QStringLiteral("the bitmap background is damaged or cut short"));
            }
            if (go && CountPixels(p.Image, tag)) {
                doc.Background = p;
                backgroundRead = true;
                backgroundJpeg = jpegNow;
            } else {
                go = false;
            }
            break;
        }
        case ptBgColor: {
            // Starts from the present value, so the field keeps its colour if the read stores
            // nothing. The draw type below is handled the same way.
            qint32 colour = qint32(doc.BgColor);
            go = Step(ReadNumber(FIn, colour), tag, QString());
            doc.BgColor = TColor(colour);
            break;
        }
        case ptDrawType: {
            quint8 drawType = doc.DrawType;
            go = Step(ReadByteValue(FIn, drawType), tag, QString());
            doc.DrawType = TDrawType(drawType);
            break;
        }
        case 14: case 15: case 16: case 17: case 18: case 19: case 20:
            go = Step(ReadBlock(FIn, doc.Sounds[size_t(tag - ptSoundFirst)]), tag,
                      QStringLiteral("the sound's data block is empty or runs past the end of the file"));
            break;
        case ptAnimation:
            // The && chain stops at the first field that cannot be read; the fields before it keep
            // their new values, and ReadList runs only when all four were there.
            go = Step(ReadBool(FIn, doc.AnimateRemoval), tag, QString()) &&
                 Step(ReadBool(FIn, doc.AnimateUndo), tag, QString()) &&
                 Step(ReadBool(FIn, doc.AnimationPerColor), tag, QString()) &&
                 Step(ReadNumber(FIn, doc.AnimationFrames), tag, QString()) &&
                 ReadList(tag, doc.Animations, animations);
            break;
        case ptActionTiles:
            go = Step(ReadBool(FIn, doc.ActionTiles.ActionTilesEnabled), tag, QString()) &&
                 Step(ReadByteValue(FIn, doc.ActionTiles.ActionTypes), tag, QString()) &&
                 Step(ReadNumber(FIn, doc.ActionTiles.ActionTileChance), tag, QString());
            break;
        case ptWebScore:
            go = Step(FromElement(ReadString(FIn, doc.WebScoreURL)), tag, QStringLiteral("a text longer than 256 bytes"));
            break;
        case ptDefaultFlag:
            go = Step(ReadBool(FIn, doc.IsDefaultGame), tag, QString());
            break;
        default:
            // This continues the while loop, past the bookkeeping after the switch, so such tags
            // never enter Records and are not written back. The bytes after them are read as the
            // next tag.
            continue; // 0, 23 to 29, above 31 and negative tags carry no data
        }
        // go is false for damage and for an ending alike, and FError tells them apart. Damage
        // returns before the record is noted; an ending lets it be noted first and then leaves the
        // loop.
        if (!FError.isEmpty())
            return finish(false);
        // A record counts once, where it first stood; a later copy only changes its values. A
        // sound or background the file ended before holds nothing to save.
        const bool empty = (tag >= ptSoundFirst && tag <= ptSoundLast && doc.Sounds[size_t(tag - ptSoundFirst)].isEmpty()) ||
                           (tag == ptBackground && doc.Background.Image.isNull());
        if (!empty && !doc.Records.contains(tag))
            doc.Records.append(tag);
        if (!go)
            break; // the file ended inside this record: what was there has been taken
    }
    if (!FError.isEmpty())
        return finish(false);

    // The flag only tells the reader how tag 11 is stored. Where a later copy of tag 10 changed it
    // after the background, make it say what the background is, so the document saves the
    // background the way it was read.
    if (backgroundRead && doc.BackgroundIsJpeg() != backgroundJpeg)
        doc.UseJPEGback = backgroundJpeg;
    return finish(true);
}

// The bytes of one bitmap picture: the ones it was read from when they are a whole bitmap.
QByteArray BitmapBytes(const TFilePicture &p)
{
    if (IsWholeBmp(p.Encoded))
        return p.Encoded;
    // Reached when the picture has no whole bitmap in its stored bytes, for instance when a
    // background read as JPEG is now to be saved as a bitmap.
    return EncodeBmp24(p.Image);
}

// Encodes all pictures before writing the count, because the count stands first and must match
// what follows. A picture that yields no bytes is left out: three pictures, one of them empty,
// become a count of 2 and two bitmaps.
void WriteList(QByteArray &out, const QList<TFilePicture> &pictures)
{
    QList<QByteArray> encoded;
    for (const TFilePicture &p : pictures) {
        QByteArray b = BitmapBytes(p);
        if (!b.isEmpty())
            encoded.append(b);
    }
    AppendInt32(out, qint32(encoded.size()));
    for (const QByteArray &b : encoded)
        out.append(b);
}

void WriteBool(QByteArray &out, bool v)
{
    out.append(char(v ? 1 : 0));
}

// Cuts by the rule of ReadList: the first picture gives the piece size, and wider ones are split.
// A picture 40 wide followed by one 120 wide gives 1 + 3 = 4 images. The work is done anew on each
// call, so keep the result rather than asking twice.
QList<QImage> CutPictures(const QList<TFilePicture> &pictures)
{
    TImageList list;
    for (qsizetype i = 0; i < pictures.size(); ++i) {
        if (i == 0)
            list.SetSize(pictures[i].Image.width(), pictures[i].Image.height());
        list.Add(pictures[i].Image);
    }
    QList<QImage> out;
    for (int i = 0; i < list.Count(); ++i)
        out.append(list.GetImage(i));
    return out;
}

// QImage treats pictures of different formats as unequal, so both sides are brought to RGB32
// first. That format has no alpha, so a difference in transparency alone does not count. Two empty
// pictures are the same; an empty and a filled one are not.
bool SamePixels(const QImage &a, const QImage &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
}

QString ComparePictures(const QString &what, const QList<TFilePicture> &a, const QList<TFilePicture> &b)
{
    // Comparing the counts first is also what makes it valid to index b with the positions of a
    // below.
    if (a.size() != b.size())
        return QStringLiteral("%1: %2 pictures against %3").arg(what).arg(a.size()).arg(b.size());
    for (qsizetype i = 0; i < a.size(); ++i)
        if (!SamePixels(a[i].Image, b[i].Image))
            return QStringLiteral("%1: picture %2 differs").arg(what).arg(i + 1);
    return QString();
}

} // namespace

// Used by AddRecord to place new records; reading and writing follow Records instead. ptUseJpeg
// must stay ahead of ptBackground here, because the flag only affects a background that comes
// after it.
QList<qint32> TGameTypeFile::WriterOrder()
{
    return {ptName, ptDescription, ptColors, ptRows, ptColumns, ptTileHeight, ptTileWidth, ptFrames, ptTiles,
            ptUseJpeg, ptBackground, ptBgColor, ptDrawType, 14, 15, 16, 17, 18, 19, 20, ptAnimation,
            ptActionTiles, ptWebScore, ptDefaultFlag};
}

QList<QImage> TGameTypeFile::TileImages() const
{
    return CutPictures(Tiles);
}

QList<QImage> TGameTypeFile::AnimationImages() const
{
    return CutPictures(Animations);
}

// Must agree with jpegNow in the reader and the writer: JPEG is the default, and the flag counts
// only if its record stands before the background. With Records 11, 10 the answer is true even
// when the flag is off.
bool TGameTypeFile::BackgroundIsJpeg() const
{
    for (const qint32 tag : Records) {
        if (tag == ptUseJpeg)
            return UseJPEGback;
        if (tag == ptBackground)
            break;
    }
    return true;
}

// The number of different tiles that need a picture. With 5 colours and action types 0x05 enabled,
// two bits are set and the result is 5 + 2 = 7. A negative number of colours counts as 0.
int TGameTypeFile::TileKinds() const
{
    int kinds = qMax(0, NrOfColors);
    if (ActionTiles.ActionTilesEnabled)
        kinds += std::popcount(unsigned(ActionTiles.ActionTypes & 0x7F));
    return kinds;
}

// Lists a tag once and leaves the records already present in their order, so an unusual order
// taken from a file survives editing. A tag outside the writer's order goes to the end.
void TGameTypeFile::AddRecord(qint32 tag)
{
    if (Records.contains(tag))
        return;
    const QList<qint32> order = WriterOrder();
    const qsizetype rank = order.indexOf(tag);
    if (rank < 0) {
        Records.append(tag);
        return;
    }
    // Before the first present record that the writer's order puts after this one.
    qsizetype at = Records.size();
    // With name and rows present, adding colours (rank 2) passes name (0) and stops at rows (3),
    // giving name, colours, rows. Present tags that the order does not know have rank -1 and are
    // passed over.
    for (qsizetype i = 0; i < Records.size(); ++i) {
        const qsizetype r = order.indexOf(Records[i]);
        if (r > rank) {
            at = i;
            break;
        }
    }
    Records.insert(at, tag);
}

// After a failure the caller gets a default document, not a half-read one. The only sign of
// failure is a non-empty Message in error, so a caller that passes null is not told.
TGameTypeFile ReadGameTypeFile(const QByteArray &file, TGameTypeFileError *error)
{
    TGameTypeFile doc;
    TGameTypeFileError e;
    TDocReader reader(file);
    if (!reader.Read(doc, e))
        doc = TGameTypeFile();
    if (error)
        *error = e;
    return doc;
}

// Writes what doc.Records lists, in that order. A field whose tag is not listed is not saved,
// whatever its value, so AddRecord has to come first. Each case must match the layout that
// TDocReader expects for the tag, since records carry no general length by which a reader could
// skip one.
QByteArray WriteGameTypeFile(const TGameTypeFile &doc)
{
    QByteArray out;
    WriteString(out, GameFileMagic());
    // As the reader: tag 11 is a JPEG unless a tag 10 before it said otherwise.
    bool jpegNow = true;
    for (const qint32 tag : doc.Records) {
        switch (tag) {
        case ptName:
            AppendInt32(out, tag);
            WriteString(out, doc.GameName);
            break;
        case ptDescription:
            AppendInt32(out, tag);
            WriteString(out, doc.Beschreibung);
            break;
        case ptColors: case ptRows: case ptColumns: case ptTileHeight: case ptTileWidth: case ptFrames: {
            const qint32 v = tag == ptColors ? doc.NrOfColors
                           : tag == ptRows ? doc.Rows
                           : tag == ptColumns ? doc.Columns
                           : tag == ptTileHeight ? doc.Steinhoehe
                           : tag == ptTileWidth ? doc.Steinbreite
                                                : doc.FramesPerAnimation;
            AppendInt32(out, tag);
            AppendInt32(out, v);
            break;
        }
        case ptTiles:
            AppendInt32(out, tag);
            WriteList(out, doc.Tiles);
            break;
        case ptUseJpeg:
            AppendInt32(out, tag);
            WriteBool(out, doc.UseJPEGback);
            jpegNow = doc.UseJPEGback;
            break;
        case ptBackground: {
            const TFilePicture &bg = doc.Background;
            if (jpegNow) {
                // Stored JPEG bytes are reused, because encoding again would lose quality. The
                // image is encoded only when there are none or they are of another kind, such as a
                // bitmap read before the flag was switched on.
                const QByteArray jpeg = IsJpegBytes(bg.Encoded) ? bg.Encoded : EncodeJpeg(bg.Image);
                // The tag is appended only once there are bytes to follow it. A tag without them
                // would make a reader take the next record for the background.
                if (jpeg.isEmpty())
                    break;
                AppendInt32(out, tag);
                AppendInt32(out, qint32(jpeg.size()));
                out.append(jpeg);
            } else {
                // A bitmap goes out without a length in front, since its own header gives its
                // size; the JPEG above needs one.
                const QByteArray bmp = BitmapBytes(bg);
                if (bmp.isEmpty())
                    break;
                AppendInt32(out, tag);
                out.append(bmp);
            }
            break;
        }
        case ptBgColor:
            AppendInt32(out, tag);
            AppendInt32(out, qint32(doc.BgColor));
            break;
        case ptDrawType:
            AppendInt32(out, tag);
            out.append(char(quint8(doc.DrawType)));
            break;
        case 14: case 15: case 16: case 17: case 18: case 19: case 20: {
            const QByteArray &sound = doc.Sounds[size_t(tag - ptSoundFirst)];
            if (sound.isEmpty())
                break; // a data block holds at least one byte: no sound, no record
            AppendInt32(out, tag);
            AppendInt32(out, qint32(sound.size()));
            out.append(sound);
            break;
        }
        case ptAnimation:
            AppendInt32(out, tag);
            WriteBool(out, doc.AnimateRemoval);
            WriteBool(out, doc.AnimateUndo);
            WriteBool(out, doc.AnimationPerColor);
            AppendInt32(out, doc.AnimationFrames);
            WriteList(out, doc.Animations);
            break;
        case ptActionTiles:
            AppendInt32(out, tag);
            WriteBool(out, doc.ActionTiles.ActionTilesEnabled);
            out.append(char(doc.ActionTiles.ActionTypes));
            AppendInt32(out, doc.ActionTiles.ActionTileChance);
            break;
        case ptWebScore:
            AppendInt32(out, tag);
            WriteString(out, doc.WebScoreURL);
            break;
        case ptDefaultFlag:
            AppendInt32(out, tag);
            WriteBool(out, doc.IsDefaultGame);
            break;
        default:
            break; // no data of ours: nothing to write
        }
    }
    return out;
}

// doc is assigned only after both reading and parsing have succeeded, so a failed load leaves the
// caller's document as it was. error may be null, and it is left untouched on success.
bool LoadGameTypeFile(const QString &path, TGameTypeFile &doc, QString *error)
{
    QByteArray bytes;
    QString why;
    if (ReadRegularFile(path, MaxGameFileBytes, bytes, &why) != TFileRead::Ok) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, why);
        return false;
    }
    TGameTypeFileError e;
    TGameTypeFile read = ReadGameTypeFile(bytes, &e);
    if (!e.Message.isEmpty()) {
        if (error)
            *error = QStringLiteral("%1: at byte %2: %3").arg(path).arg(e.Offset).arg(e.Message);
        return false;
    }
    doc = std::move(read);
    return true;
}

// The complete bytes are built in memory before the path is touched. The game's limits are not
// tested here; a caller that wants them respected runs CheckGameType first.
bool SaveGameTypeFile(const QString &path, const TGameTypeFile &doc, QString *error)
{
    QString why;
    if (!WriteFileAtomically(path, WriteGameTypeFile(doc), &why)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, why);
        return false;
    }
    return true;
}

// Returns the first difference in words, or an empty string when there is none. Pictures are
// compared by their pixels, so two files that encode them differently can still be alike, while
// sounds are compared byte by byte. The order of the comparisons decides which difference is
// reported, with the record lists first.
QString CompareGameTypeFiles(const TGameTypeFile &a, const TGameTypeFile &b)
{
    const auto num = [](const char *what, qint64 x, qint64 y) {
        return x == y ? QString() : QStringLiteral("%1: %2 against %3").arg(QLatin1String(what)).arg(x).arg(y);
    };
    const auto text = [](const char *what, const QString &x, const QString &y) {
        return x == y ? QString() : QStringLiteral("%1: \"%2\" against \"%3\"").arg(QLatin1String(what), x, y);
    };
    QStringList diffs;
    if (a.Records != b.Records) {
        QStringList x, y;
        for (qint32 t : a.Records)
            x << QString::number(t);
        for (qint32 t : b.Records)
            y << QString::number(t);
        diffs << QStringLiteral("records: %1 against %2").arg(x.join(u' '), y.join(u' '));
    }
    diffs << text("name", a.GameName, b.GameName) << text("description", a.Beschreibung, b.Beschreibung)
          << num("colours", a.NrOfColors, b.NrOfColors) << num("rows", a.Rows, b.Rows)
          << num("columns", a.Columns, b.Columns) << num("tile height", a.Steinhoehe, b.Steinhoehe)
          << num("tile width", a.Steinbreite, b.Steinbreite)
          << num("frames per animation", a.FramesPerAnimation, b.FramesPerAnimation)
          << ComparePictures(QStringLiteral("tile pictures"), a.Tiles, b.Tiles)
          << num("JPEG background", a.UseJPEGback, b.UseJPEGback)
          << (SamePixels(a.Background.Image, b.Background.Image) ? QString() : QStringLiteral("background differs"))
          << num("background colour", a.BgColor, b.BgColor) << num("draw type", a.DrawType, b.DrawType);
    for (size_t i = 0; i < a.Sounds.size(); ++i)
        if (a.Sounds[i] != b.Sounds[i])
            diffs << QStringLiteral("sound %1 differs").arg(i);
    diffs << num("animate removal", a.AnimateRemoval, b.AnimateRemoval)
          << num("animate undo", a.AnimateUndo, b.AnimateUndo)
          << num("animation per colour", a.AnimationPerColor, b.AnimationPerColor)
          << num("animation frames", a.AnimationFrames, b.AnimationFrames)
          << ComparePictures(QStringLiteral("animation pictures"), a.Animations, b.Animations)
          << num("action tiles", a.ActionTiles.ActionTilesEnabled, b.ActionTiles.ActionTilesEnabled)
          << num("action types", a.ActionTiles.ActionTypes, b.ActionTiles.ActionTypes)
          << num("action tile chance", a.ActionTiles.ActionTileChance, b.ActionTiles.ActionTileChance)
          << text("web score address", a.WebScoreURL, b.WebScoreURL)
          << num("default flag", a.IsDefaultGame, b.IsDefaultGame);
    // Equal values have added empty strings. They must go before first() is taken, or an equal
    // field at the front would hide a difference further on.
    diffs.removeAll(QString());
    return diffs.isEmpty() ? QString() : diffs.first();
}

// Names a record for the messages of both the reader and the checker. It has an answer for any
// number, sounds by their slot and unknown tags by the number itself, so a damaged file can be
// described too.
QString RecordName(qint32 tag)
{
    switch (tag) {
    case ptName: return QStringLiteral("name");
    case ptDescription: return QStringLiteral("description");
    case ptColors: return QStringLiteral("colours");
    case ptRows: return QStringLiteral("rows");
    case ptColumns: return QStringLiteral("columns");
    case ptTileHeight: return QStringLiteral("tile height");
    case ptTileWidth: return QStringLiteral("tile width");
    case ptFrames: return QStringLiteral("frames per animation");
    case ptTiles: return QStringLiteral("tile pictures");
    case ptUseJpeg: return QStringLiteral("JPEG background flag");
    case ptBackground: return QStringLiteral("background");
    case ptBgColor: return QStringLiteral("background colour");
    case ptDrawType: return QStringLiteral("draw type");
    case ptAnimation: return QStringLiteral("removal animation");
    case ptActionTiles: return QStringLiteral("action tiles");
    case ptWebScore: return QStringLiteral("web score address");
    case ptDefaultFlag: return QStringLiteral("default flag");
    default:
        break;
    }
    if (tag >= ptSoundFirst && tag <= ptSoundLast)
        return QStringLiteral("sound %1").arg(tag - ptSoundFirst);
    return QStringLiteral("record %1").arg(tag);
}

} // namespace plk
