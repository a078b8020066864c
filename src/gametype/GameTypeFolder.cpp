/*
 * Turns a game type document into a folder of editable files and back: a manifest of "key = value"
 * lines with pictures and sounds beside it. UnpackGameType walks the document's records, composes
 * the manifest and data files in memory, then writes them. PackGameType runs a TManifestReader,
 * which sends each manifest line to one dispatcher that fills the document and notes the record it
 * belongs to, then settles the record order. Both directions share the sound and action name
 * tables, but the other keys are spelled out on each side, so a changed key or escape needs its
 * counterpart changed too.
 */
#include "gametype/GameTypeFolder.h"

#include "gametype/GameType.h"
#include "media/Bmp.h"
#include "media/Jpeg.h"
#include "platform/AtomicFile.h"
#include "platform/FileRead.h"

#include <QBuffer>
#include <QColorSpace>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QMap>

#include <cstdint>

namespace plk {

namespace {

// A manifest is a few dozen short lines; anything far larger is no manifest.
constexpr qint64 kMaxManifestBytes = 1024 * 1024;
// Counted in UTF-16 units after the line end is taken off; the reader refuses a longer line
// instead of cutting it.
constexpr int kMaxLineChars = 8192;
// Pictures: what a bitmap in a game type file can hold, and no more pixels than the game's lists.
constexpr int kMaxPictureSide = 32767;
// 64 Mi pixels, or 67108864. The first factor is qint64 so the product, and the width times height
// compared with it, are worked out in 64 bits.
constexpr qint64 kMaxPicturePixels = qint64(64) * 1024 * 1024;
// Sounds and JPEG backgrounds are stored as they are; the game reads no larger file.
constexpr qint64 kMaxDataFileBytes = MaxGameFileBytes;

// Indexed by sound slot, which is the record tag minus ptSoundFirst. These words follow "sound "
// in the manifest and the reader matches them exactly against a lower-cased key, so they must stay
// lower case, and renaming one makes existing folders unreadable.
const char *const kSoundKeys[GameSoundCount] = {"new game", "game won", "game over", "move", "no move", "undo", "restart"};
// Same slot order as kSoundKeys, but used only to build file names; the reader takes whatever name
// the manifest gives.
const char *const kSoundFiles[GameSoundCount] = {"newgame", "gamewon", "gameover", "move", "nomove", "undo", "restart"};
// The index is the bit number in ActionTypes: "bomb" is bit 0 and "bonus" bit 5, so "bomb, bonus"
// stands for 0x21. Reordering the names would change the meaning of existing manifests.
const char *const kActionNames[ActionTypeCount] = {"bomb", "row left", "row right", "column up", "column down", "bonus", "split"};

// ------------------------------------------------------------------ writing

QString Quote(const QString &text)
{
    // Text stays bare only when the reader would hand it back unchanged. The reader trims values,
    // so outer blanks need quotes, and a leading quote would be taken as the start of a quoted
    // text. A backslash alone needs no quotes, because escapes count only inside them.
    bool plain = !text.isEmpty() && text.trimmed() == text && !text.startsWith(u'"');
    for (const QChar c : text)
        plain = plain && c.unicode() >= 32 && c.unicode() != 127;
    // Empty text is written as a pair of quotes, which the reader turns back into an empty text.
    if (plain || text.isEmpty())
        return text.isEmpty() ? QStringLiteral("\"\"") : text;
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '"': out += QStringLiteral("\\\""); break;
        case '\\': out += QStringLiteral("\\\\"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        default:
            // Other control characters become two hexadecimal digits, padded with a zero because
            // the reader takes exactly two: character 7 is written \x07.
            if (c.unicode() < 32 || c.unicode() == 127)
                out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out + u'"';
}

QString YesNo(bool v)
{
    return v ? QStringLiteral("yes") : QStringLiteral("no");
}

// Encodes a picture so that its bytes depend on the pixels and not on metadata it carried in. The
// fixed 3780 dots per metre is about 96 dots per inch.
QByteArray Png(const QImage &img)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Only the pixels: no resolution or colour space from wherever the picture came from.
    QImage plain = img.convertToFormat(QImage::Format_RGB32);
    plain.setDotsPerMeterX(3780);
    plain.setDotsPerMeterY(3780);
    plain.setColorSpace(QColorSpace());
    plain.save(&buffer, "PNG");
    return bytes;
}

// Gives the text that the "background colour" key reads back. The low byte is red, so 0x00112233
// becomes #332211. A value with anything in its top byte keeps all eight digits in the 0x form,
// since #RRGGBB has no room for that byte.
QString ColourText(TColor c)
{
    if (c == clNone)
        return QStringLiteral("none");
    if ((c & 0xFF000000u) == 0) // 0x00BBGGRR, written #RRGGBB
        return QString::asprintf("#%02X%02X%02X", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    return QString::asprintf("0x%08X", c);
}

// The records the manifest's keys give, in the usual order.
QList<qint32> UsualOrder(const QList<qint32> &present)
{
    // Walking the writer's order instead of the input sorts the tags and also drops repeated and
    // unknown ones. The manifest reader relies on this to compare two lists as sets.
    QList<qint32> out;
    for (qint32 tag : TGameTypeFile::WriterOrder())
        if (present.contains(tag))
            out.append(tag);
    return out;
}

} // namespace

// Writes the document as a folder, making the folder and its parents when missing. Files of the
// same name are replaced, while others already there are left alone; the new manifest does not
// name them. On failure it returns false and fills error when the caller passed one.
bool UnpackGameType(const TGameTypeFile &doc, const QString &folder, QString *error)
{
    const auto fail = [&](const QString &message) {
        if (error)
            *error = message;
        return false;
    };
    QDir dir(folder);
    if (!dir.exists() && !QDir().mkpath(folder))
        return fail(QStringLiteral("%1: cannot make the folder").arg(folder));
    // Nothing but the folder itself touches the disk until this map is complete. It is keyed by
    // file name, so the files are later written in name order, the manifest among them.
    QMap<QString, QByteArray> files;
    QStringList lines;
    lines << QStringLiteral("# A Plinkora game type in folder form: plinkora-designer --pack FOLDER -o FILE.plk");
    const auto line = [&](const char *key, const QString &value) {
        lines << QStringLiteral("%1 = %2").arg(QLatin1String(key), value);
    };
    const auto pictures = [&](const char *key, const char *stem, const QList<TFilePicture> &list) {
        // The plural key with "none" keeps a record that is present but has no pictures; without
        // that line the reader would not know that the tag was there.
        if (list.isEmpty())
            lines << QStringLiteral("%1s = none").arg(QLatin1String(key));
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (list[i].Image.isNull())
                continue;
            // Numbers start at 1 and come from the place in the list, such as tile-01.png. A
            // skipped null picture leaves a gap in the numbers, which does no harm because the
            // reader goes by the order of the lines.
            const QString name = QStringLiteral("%1-%2.png").arg(QLatin1String(stem)).arg(i + 1, 2, 10, QLatin1Char('0'));
            files.insert(name, Png(list[i].Image));
            line(key, name);
        }
    };

    // Lines come out in the order of the document's records. That order alone is not read back as
    // the record order; the "records" line below carries it where it matters.
    for (qint32 tag : doc.Records) {
        switch (tag) {
        case ptName: line("name", Quote(doc.GameName)); break;
        case ptDescription: line("description", Quote(doc.Beschreibung)); break;
        case ptColors: line("colours", QString::number(doc.NrOfColors)); break;
        case ptRows: line("rows", QString::number(doc.Rows)); break;
        case ptColumns: line("columns", QString::number(doc.Columns)); break;
        case ptTileHeight: line("tile height", QString::number(doc.Steinhoehe)); break;
        case ptTileWidth: line("tile width", QString::number(doc.Steinbreite)); break;
        case ptFrames: line("frames per animation", QString::number(doc.FramesPerAnimation)); break;
        case ptTiles: pictures("tile", "tile", doc.Tiles); break;
        case ptUseJpeg: line("jpeg background", YesNo(doc.UseJPEGback)); break;
        case ptBackground: {
            if (doc.Background.Image.isNull())
                break;
            // The file's extension must agree with the bytes chosen here, since the reader picks
            // its decoder by extension.
            const bool jpeg = doc.BackgroundIsJpeg();
            const QString name = jpeg ? QStringLiteral("background.jpg") : QStringLiteral("background.png");
            // Stored JPEG bytes, known by their FF D8 start, are copied as they are, because
            // encoding the pixels again would lose quality each time. A picture without such bytes
            // is encoded from its pixels.
            QByteArray bytes = jpeg && doc.Background.Encoded.startsWith("\xFF\xD8") ? doc.Background.Encoded
                             : jpeg ? EncodeJpeg(doc.Background.Image) : Png(doc.Background.Image);
            files.insert(name, bytes);
            line("background", name);
            break;
        }
        case ptBgColor: line("background colour", ColourText(doc.BgColor)); break;
        case ptDrawType:
            // The two named types get words and other values their number, which the reader
            // accepts from 0 to 255.
            line("draw type", doc.DrawType == dtShowBack ? QStringLiteral("show background")
                              : doc.DrawType == dtHideBack ? QStringLiteral("hide background")
                                                           : QString::number(doc.DrawType));
            break;
        // The labels cover ptSoundFirst to ptSoundLast, and the slot worked out from them indexes
        // Sounds and both name tables.
        case 14: case 15: case 16: case 17: case 18: case 19: case 20: {
            const int slot = tag - ptSoundFirst;
            if (doc.Sounds[size_t(slot)].isEmpty())
                break;
            const QString name = QStringLiteral("sound-%1.wav").arg(QLatin1String(kSoundFiles[slot]));
            files.insert(name, doc.Sounds[size_t(slot)]);
            lines << QStringLiteral("sound %1 = %2").arg(QLatin1String(kSoundKeys[slot]), name);
            break;
        }
        case ptAnimation:
            // One record spreads over several keys here. The reader marks the record present as
            // soon as it meets one of them.
            line("animate removal", YesNo(doc.AnimateRemoval));
            line("animate undo", YesNo(doc.AnimateUndo));
            line("animation per colour", YesNo(doc.AnimationPerColor));
            line("animation frames", QString::number(doc.AnimationFrames));
            pictures("animation", "anim", doc.Animations);
            break;
        case ptActionTiles: {
            line("action tiles", YesNo(doc.ActionTiles.ActionTilesEnabled));
            QStringList names;
            for (int k = 0; k < ActionTypeCount; ++k)
                if (doc.ActionTiles.ActionTypes & (1u << k))
                    names << QLatin1String(kActionNames[k]);
            // Bit 7 has no name, so a set that contains it is written whole as a number: 0x81
            // comes out as "0x81" and not as "bomb", which would lose the top bit.
            if (doc.ActionTiles.ActionTypes & 0x80)
                names = {QStringLiteral("0x%1").arg(doc.ActionTiles.ActionTypes, 2, 16, QLatin1Char('0'))};
            line("action types", names.isEmpty() ? QStringLiteral("none") : names.join(QStringLiteral(", ")));
            line("action tile chance", QString::number(doc.ActionTiles.ActionTileChance));
            break;
        }
        case ptWebScore: line("web score address", Quote(doc.WebScoreURL)); break;
        case ptDefaultFlag: line("default flag", YesNo(doc.IsDefaultGame)); break;
        default: break;
        }
    }
    // Records whose data did not make it into the manifest (an empty background) are gone.
    QList<qint32> kept;
    for (qint32 tag : doc.Records) {
        // These tests must match the cases above that write no line, since the reader refuses a
        // "records" list naming a record for which it found no key.
        if (tag == ptBackground && doc.Background.Image.isNull())
            continue;
        if (tag >= ptSoundFirst && tag <= ptSoundLast && doc.Sounds[size_t(tag - ptSoundFirst)].isEmpty())
            continue;
        if (!kept.contains(tag))
            kept.append(tag);
    }
    // The order is written only when it differs from the usual one, because the reader falls back
    // to the usual order. It has to be kept since a background is read by the JPEG flag as it
    // stands at that point.
    if (kept != UsualOrder(kept)) {
        QStringList order;
        for (qint32 tag : kept)
            order << QString::number(tag);
        line("records", order.join(u' '));
    }
    files.insert(GameTypeManifestName(), lines.join(u'\n').toUtf8() + '\n');

    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        QString why;
        // Each file is replaced atomically, but the folder as a whole is not: the first failure
        // stops the loop, and files written before it stay.
        if (!WriteFileAtomically(dir.filePath(it.key()), it.value(), &why))
            return fail(QStringLiteral("%1: %2").arg(dir.filePath(it.key()), why));
    }
    return true;
}

// ------------------------------------------------------------------ reading

namespace {

// Reads one manifest into a document. The lists of seen keys and records are never cleared, so
// each reader serves a single Read. The helpers return false through Fail, which leaves the
// message in Error, and their callers pass that false straight up.
class TManifestReader {
public:
    TManifestReader(const QString &folder) : FDir(folder) {}
    bool Read(TGameTypeFile &doc);
    QString Error;

private:
    bool Fail(const QString &message)
    {
        // Zero in FLine means that the problem belongs to the manifest as a whole, so the message
        // leaves the line number out.
        Error = FLine > 0 ? QStringLiteral("%1:%2: %3").arg(FManifest).arg(FLine).arg(message)
                          : QStringLiteral("%1: %2").arg(FManifest, message);
        return false;
    }
    bool Value(const QString &raw, QString &out);
    bool Number(const QString &key, const QString &value, qint32 &out);
    bool Bool(const QString &key, const QString &value, bool &out);
    bool FilePath(const QString &name, QString &path);
    bool ReadData(const QString &name, qint64 maxBytes, QByteArray &bytes);
    bool Picture(const QString &name, TFilePicture &picture, bool keepJpeg);
    bool Sound(const QString &name, QByteArray &bytes);
    bool Key(const QString &key, const QString &value, TGameTypeFile &doc);

    QDir FDir;
    QString FManifest;
    int FLine = 0;
    // Keys already met, which catches a second "rows" line. The "tile" and "animation" keys are
    // not entered, as they may repeat.
    QStringList FSeen;
    // Tags for which a key was met, each entered once and in manifest order; Read sorts them.
    QList<qint32> FPresent;
    QList<qint32> FOrder;
    // Kept apart from FOrder so that a "records" line with nothing after it still counts as a
    // given order, and then fails if the manifest holds any record.
    bool FHaveOrder = false;
};

// Undoes Quote. Text that does not start with a quote is taken literally, backslashes included.
bool TManifestReader::Value(const QString &raw, QString &out)
{
    if (!raw.startsWith(u'"')) {
        out = raw;
        return true;
    }
    // The size test matters for a lone quote, which both starts and ends the text.
    if (raw.size() < 2 || !raw.endsWith(u'"'))
        return Fail(QStringLiteral("a quoted text must end with \""));
    out.clear();
    for (qsizetype i = 1; i < raw.size() - 1; ++i) {
        const QChar c = raw[i];
        if (c == u'"')
            return Fail(QStringLiteral("a \" inside a quoted text must be written \\\""));
        if (c != u'\\') {
            out += c;
            continue;
        }
        // The last character is the closing quote, so a backslash just before it has nothing to
        // escape. This test also keeps the closing quote from being read as an escaped one.
        if (++i >= raw.size() - 1)
            return Fail(QStringLiteral("a quoted text ends with a lone \\"));
        switch (raw[i].unicode()) {
        case '"': out += u'"'; break;
        case '\\': out += u'\\'; break;
        case 'n': out += u'\n'; break;
        case 'r': out += u'\r'; break;
        case 't': out += u'\t'; break;
        case 'x': {
            bool ok = false;
            // Both digits must lie before the closing quote at size - 1. In "\x1f" the quotes make
            // six characters and i is 2 at the x, so i + 2 is 4, the last allowed place, and the
            // value is 31. Otherwise ok stays false and the escape is refused.
            const uint v = i + 2 <= raw.size() - 2 ? raw.mid(i + 1, 2).toUInt(&ok, 16) : 0;
            if (!ok)
                return Fail(QStringLiteral("\\x needs two hexadecimal digits"));
            out += QChar(char16_t(v));
            i += 2;
            break;
        }
        default:
            return Fail(QStringLiteral("unknown escape \\%1").arg(raw[i]));
        }
    }
    return true;
}

bool TManifestReader::Number(const QString &key, const QString &value, qint32 &out)
{
    bool ok = false;
    const qint64 v = value.toLongLong(&ok, 10);
    // Only the range of qint32 is checked: 3000000000 is refused, while 0 and negative numbers
    // pass.
    if (!ok || v < INT32_MIN || v > INT32_MAX)
        return Fail(QStringLiteral("%1: \"%2\" is no whole number").arg(key, value));
    out = qint32(v);
    return true;
}

bool TManifestReader::Bool(const QString &key, const QString &value, bool &out)
{
    const QString v = value.toLower();
    if (v == QLatin1String("yes") || v == QLatin1String("true") || v == QLatin1String("1"))
        out = true;
    else if (v == QLatin1String("no") || v == QLatin1String("false") || v == QLatin1String("0"))
        out = false;
    else
        return Fail(QStringLiteral("%1: \"%2\" is neither yes nor no").arg(key, value));
    return true;
}

// A file beside the manifest: no folders, no way out of the folder.
bool TManifestReader::FilePath(const QString &name, QString &path)
{
    if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\') || name == QLatin1String(".") ||
        name == QLatin1String(".."))
        return Fail(QStringLiteral("\"%1\" must be the name of a file in the game type's folder").arg(name));
    path = FDir.filePath(name);
    return true;
}

// Reads a file named in the manifest. Failure messages carry that name, and Fail adds the manifest
// and the line that asked for it.
bool TManifestReader::ReadData(const QString &name, qint64 maxBytes, QByteArray &bytes)
{
    QString path;
    if (!FilePath(name, path))
        return false;
    QString why;
    switch (ReadRegularFile(path, maxBytes, bytes, &why)) {
    case TFileRead::Ok:
        return true;
    case TFileRead::TooLarge:
        return Fail(QStringLiteral("%1: larger than a game type file can hold").arg(name));
    default:
        return Fail(QStringLiteral("%1: %2").arg(name, why));
    }
}

// Decodes by the file's extension, not by its content, and leaves 32-bit pixels in Image. Encoded
// stays empty, so that the writer encodes the picture, except for a JPEG with keepJpeg set, whose
// bytes are kept to avoid a second lossy encoding.
bool TManifestReader::Picture(const QString &name, TFilePicture &picture, bool keepJpeg)
{
    QByteArray bytes;
    if (!ReadData(name, kMaxDataFileBytes, bytes))
        return false;
    const QString ext = QFileInfo(name).suffix().toLower();
    QImage img;
    if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg")) {
        img = DecodeJpeg(bytes);
        if (img.isNull())
            return Fail(QStringLiteral("%1: no JPEG picture the game can read (damaged, or more than %2 pixels)").arg(name).arg(MaxJpegPixels));
        if (keepJpeg)
            picture.Encoded = bytes;
    } else if (ext == QLatin1String("bmp")) {
        const qint64 length = BmpImageLength(bytes.constData(), bytes.size());
        // Only the length found for the bitmap is decoded, so bytes after its end are ignored. A
        // length of zero or less gives a null image, which is reported below.
        img = length > 0 ? DecodeBmp(QByteArrayView(bytes.constData(), length)) : QImage();
        if (img.isNull())
            return Fail(QStringLiteral("%1: no bitmap the game can read (damaged, compressed or too large)").arg(name));
    } else if (ext == QLatin1String("png")) {
        QBuffer buffer(&bytes);
        QImageReader reader(&buffer, "PNG");
        // The size comes from the PNG header, so an oversized picture is refused before memory for
        // its pixels is taken.
        const QSize size = reader.size();
        if (!size.isValid())
            return Fail(QStringLiteral("%1: no PNG picture").arg(name));
        if (size.width() > kMaxPictureSide || size.height() > kMaxPictureSide ||
            qint64(size.width()) * size.height() > kMaxPicturePixels)
            return Fail(QStringLiteral("%1: a picture of %2 x %3 pixels is larger than a game type file can hold")
                            .arg(name).arg(size.width()).arg(size.height()));
        // The limit is in megabytes: 64 Mi pixels of four bytes make 256, so the largest picture
        // allowed above still fits at 32 bits a pixel.
        reader.setAllocationLimit(int(kMaxPicturePixels * 4 / (1024 * 1024)));
        img = reader.read();
        if (img.isNull())
            return Fail(QStringLiteral("%1: the PNG picture cannot be read: %2").arg(name, reader.errorString()));
        if (img.hasAlphaChannel()) {
            // See-through pixels become the key colour the game leaves undrawn.
            img = img.convertToFormat(QImage::Format_ARGB32);
            for (int y = 0; y < img.height(); ++y) {
                // Pixels are not blended. An alpha of 127 or less becomes the key colour, while
                // 128 or more keeps its colour and turns fully opaque. ARGB32 is needed here
                // because its colours are not premultiplied and each pixel is one QRgb.
                auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
                for (int x = 0; x < img.width(); ++x)
                    line[x] = qAlpha(line[x]) < 128 ? TransparentRgb : (line[x] | 0xFF000000u);
            }
        }
    } else {
        return Fail(QStringLiteral("%1: pictures must be .png, .bmp or .jpg files").arg(name));
    }
    // The PNG branch has already tested the sides; this covers the JPEG and BMP pictures.
    if (img.width() > kMaxPictureSide || img.height() > kMaxPictureSide)
        return Fail(QStringLiteral("%1: a picture of %2 x %3 pixels is larger than a game type file can hold")
                        .arg(name).arg(img.width()).arg(img.height()));
    picture.Image = img.convertToFormat(QImage::Format_RGB32);
    return true;
}

bool TManifestReader::Sound(const QString &name, QByteArray &bytes)
{
    if (!ReadData(name, kMaxDataFileBytes, bytes))
        return false;
    // A RIFF header is "RIFF", four bytes of length, then "WAVE", which makes 12 bytes at least.
    // The length field and the chunks that follow are not looked at.
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return Fail(QStringLiteral("%1: no WAV (RIFF WAVE) sound; other sound formats must be converted to WAV first").arg(name));
    return true;
}

// Stores one manifest line in the document and marks its record present. The key must arrive
// lower-cased with single blanks, as Read passes it. A record may be marked before its value
// proves good, which is harmless because a failure ends the whole read.
bool TManifestReader::Key(const QString &key, const QString &raw, TGameTypeFile &doc)
{
    const auto present = [&](qint32 tag) {
        if (!FPresent.contains(tag))
            FPresent.append(tag);
    };
    // Keys that may come once; tile and animation lines add one picture each.
    const bool repeatable = key == QLatin1String("tile") || key == QLatin1String("animation");
    if (!repeatable) {
        if (FSeen.contains(key))
            return Fail(QStringLiteral("\"%1\" is given twice").arg(key));
        FSeen.append(key);
    }
    QString value;
    if (!Value(raw, value))
        return false;

    if (key == QLatin1String("name")) {
        doc.GameName = value;
        present(ptName);
    } else if (key == QLatin1String("description")) {
        doc.Beschreibung = value;
        present(ptDescription);
    } else if (key == QLatin1String("web score address")) {
        doc.WebScoreURL = value;
        present(ptWebScore);
    } else if (key == QLatin1String("colours") || key == QLatin1String("colors")) {
        present(ptColors);
        return Number(key, value, doc.NrOfColors);
    } else if (key == QLatin1String("rows")) {
        present(ptRows);
        return Number(key, value, doc.Rows);
    } else if (key == QLatin1String("columns")) {
        present(ptColumns);
        return Number(key, value, doc.Columns);
    } else if (key == QLatin1String("tile height")) {
        present(ptTileHeight);
        return Number(key, value, doc.Steinhoehe);
    } else if (key == QLatin1String("tile width")) {
        present(ptTileWidth);
        return Number(key, value, doc.Steinbreite);
    } else if (key == QLatin1String("frames per animation")) {
        present(ptFrames);
        return Number(key, value, doc.FramesPerAnimation);
    } else if (key == QLatin1String("tile") || key == QLatin1String("animation")) {
        const bool tiles = key == QLatin1String("tile");
        present(tiles ? ptTiles : ptAnimation);
        TFilePicture p;
        if (!Picture(value, p, false))
            return false;
        (tiles ? doc.Tiles : doc.Animations).append(p);
    } else if (key == QLatin1String("tiles") || key == QLatin1String("animations")) {
        // The plural keys exist only to say that a list is empty; chopping the "s" gives the key
        // to suggest in the message.
        if (value != QLatin1String("none"))
            return Fail(QStringLiteral("%1: only \"none\" is known here; give each picture on a line \"%2 = FILE\"")
                            .arg(key, key.chopped(1)));
        present(key == QLatin1String("tiles") ? ptTiles : ptAnimation);
    } else if (key == QLatin1String("jpeg background")) {
        present(ptUseJpeg);
        return Bool(key, value, doc.UseJPEGback);
    } else if (key == QLatin1String("background")) {
        present(ptBackground);
        return Picture(value, doc.Background, true);
    } else if (key == QLatin1String("background colour") || key == QLatin1String("background color")) {
        present(ptBgColor);
        const QString v = value.toLower();
        bool ok = false;
        if (v == QLatin1String("none")) {
            doc.BgColor = clNone;
        } else if (v.startsWith(u'#') && v.size() == 7) {
            const uint rgb = v.mid(1).toUInt(&ok, 16);
            if (!ok)
                return Fail(QStringLiteral("%1: \"%2\" is no colour (#RRGGBB or none)").arg(key, value));
            // Swaps red and blue: #332211 is read as 0x332211 and stored as 0x00112233, the
            // reverse of ColourText.
            doc.BgColor = TColor(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16));
        } else if (v.startsWith(QLatin1String("0x"))) {
            const uint c = v.mid(2).toUInt(&ok, 16);
            if (!ok)
                return Fail(QStringLiteral("%1: \"%2\" is no colour (#RRGGBB or none)").arg(key, value));
            doc.BgColor = TColor(c);
        } else {
            return Fail(QStringLiteral("%1: \"%2\" is no colour (#RRGGBB or none)").arg(key, value));
        }
    } else if (key == QLatin1String("draw type")) {
        present(ptDrawType);
        const QString v = value.toLower();
        qint32 n = 0;
        if (v == QLatin1String("show background"))
            doc.DrawType = dtShowBack;
        else if (v == QLatin1String("hide background"))
            doc.DrawType = dtHideBack;
        else if (Number(key, value, n) && n >= 0 && n <= 255)
            doc.DrawType = TDrawType(n);
        else
            return Fail(QStringLiteral("%1: \"%2\" is neither \"show background\" nor \"hide background\"").arg(key, value));
    } else if (key.startsWith(QLatin1String("sound "))) {
        // The six characters skipped are "sound " with its blank, leaving the words to look up.
        for (int slot = 0; slot < GameSoundCount; ++slot)
            if (key.mid(6) == QLatin1String(kSoundKeys[slot])) {
                present(ptSoundFirst + slot);
                return Sound(value, doc.Sounds[size_t(slot)]);
            }
        return Fail(QStringLiteral("unknown sound \"%1\" (new game, game won, game over, move, no move, undo, restart)").arg(key.mid(6)));
    } else if (key == QLatin1String("animate removal")) {
        present(ptAnimation);
        return Bool(key, value, doc.AnimateRemoval);
    } else if (key == QLatin1String("animate undo")) {
        present(ptAnimation);
        return Bool(key, value, doc.AnimateUndo);
    } else if (key == QLatin1String("animation per colour") || key == QLatin1String("animation per color")) {
        present(ptAnimation);
        return Bool(key, value, doc.AnimationPerColor);
    } else if (key == QLatin1String("animation frames")) {
        present(ptAnimation);
        return Number(key, value, doc.AnimationFrames);
    } else if (key == QLatin1String("action tiles")) {
        present(ptActionTiles);
        return Bool(key, value, doc.ActionTiles.ActionTilesEnabled);
    } else if (key == QLatin1String("action types")) {
        present(ptActionTiles);
        quint8 bits = 0;
        const QString v = value.toLower().trimmed();
        if (v.startsWith(QLatin1String("0x"))) {
            bool ok = false;
            const uint n = v.mid(2).toUInt(&ok, 16);
            if (!ok || n > 255)
                return Fail(QStringLiteral("%1: \"%2\" is no set of action types").arg(key, value));
            bits = quint8(n);
        } else if (v != QLatin1String("none")) {
            for (const QString &part : v.split(u',')) {
                // Blanks around and inside a name are evened out, so "row  left" matches. An empty
                // part, as after a trailing comma, matches no name and is refused.
                const QString name = part.simplified();
                int k = 0;
                while (k < ActionTypeCount && name != QLatin1String(kActionNames[k]))
                    ++k;
                if (k == ActionTypeCount)
                    return Fail(QStringLiteral("%1: unknown action type \"%2\" (bomb, row left, row right, column up, column down, bonus, split)")
                                    .arg(key, name));
                bits |= quint8(1u << k);
            }
        }
        doc.ActionTiles.ActionTypes = bits;
    } else if (key == QLatin1String("action tile chance")) {
        present(ptActionTiles);
        return Number(key, value, doc.ActionTiles.ActionTileChance);
    } else if (key == QLatin1String("default flag")) {
        present(ptDefaultFlag);
        return Bool(key, value, doc.IsDefaultGame);
    } else if (key == QLatin1String("records")) {
        FHaveOrder = true;
        for (const QString &part : value.split(u' ', Qt::SkipEmptyParts)) {
            bool ok = false;
            const int tag = part.toInt(&ok);
            // Unknown and repeated numbers must be caught here, since UsualOrder drops both and
            // the comparison in Read would not notice them.
            if (!ok || !TGameTypeFile::WriterOrder().contains(tag) || FOrder.contains(tag))
                return Fail(QStringLiteral("records: \"%1\" is no record number, or given twice").arg(part));
            FOrder.append(tag);
        }
    } else {
        return Fail(QStringLiteral("unknown key \"%1\"").arg(key));
    }
    return true;
}

// Cuts the first picture into tiles when it is exactly one tile high and a whole number of tiles,
// at least two, wide. With tiles of 20 x 20 a strip of 100 x 20 gives five pieces, at x = 0, 20,
// 40, 60 and 80. Otherwise the list is left as it is, also when the tile size is missing.
void SplitLeadingStrip(QList<TFilePicture> &pictures, int width, int height)
{
    if (pictures.isEmpty() || width <= 0 || height <= 0)
        return;
    const QImage strip = pictures.first().Image;
    if (strip.height() != height || strip.width() <= width || strip.width() % width != 0)
        return;
    QList<TFilePicture> pieces;
    for (int x = 0; x < strip.width(); x += width)
        pieces.append(TFilePicture{QByteArray(), strip.copy(x, 0, width, height)});
    // The pieces take the strip's place at the front, so the later pictures keep their order after
    // them.
    pictures.removeFirst();
    pictures = pieces + pictures;
}

// Reads the manifest line by line, then does the work that needs all of it: cutting the strip, as
// the tile size may come after the tile lines, and settling the record order. On failure doc may
// be partly filled.
bool TManifestReader::Read(TGameTypeFile &doc)
{
    FManifest = FDir.filePath(GameTypeManifestName());
    QByteArray bytes;
    QString why;
    switch (ReadRegularFile(FManifest, kMaxManifestBytes, bytes, &why)) {
    case TFileRead::Ok:
        break;
    case TFileRead::TooLarge:
        return Fail(QStringLiteral("larger than any manifest (%1 bytes at most)").arg(kMaxManifestBytes));
    default:
        return Fail(why);
    }
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3); // a byte order mark some editors write
    const QString text = QString::fromUtf8(bytes);
    // Decoding puts the replacement character in place of malformed bytes, so finding one means
    // bad input. A manifest that really contains that character is refused as well.
    if (text.contains(QChar::ReplacementCharacter))
        return Fail(QStringLiteral("not UTF-8 text"));

    doc = TGameTypeFile();
    doc.UseJPEGback = true;
    const QStringList lines = text.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        FLine = i + 1;
        QString line = lines[i];
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.size() > kMaxLineChars)
            return Fail(QStringLiteral("a line longer than %1 characters").arg(kMaxLineChars));
        const QString trimmed = line.trimmed();
        // A # starts a comment only at the beginning of a line; later it belongs to the value, as
        // in "background colour = #FF0000".
        if (trimmed.isEmpty() || trimmed.startsWith(u'#'))
            continue;
        // The first equals sign divides the line, so a value such as a web address may contain
        // more of them.
        const qsizetype eq = trimmed.indexOf(u'=');
        if (eq < 0)
            return Fail(QStringLiteral("\"%1\" is no \"key = value\" line").arg(trimmed.left(80)));
        const QString key = trimmed.left(eq).simplified().toLower();
        if (!Key(key, trimmed.mid(eq + 1).trimmed(), doc))
            return false;
    }
    // The remaining checks concern the whole manifest, so their messages must not name its last
    // line.
    FLine = 0;
    // The game takes the first tile picture's size as every tile's size, then drops tiles that are
    // not of the tile size: a strip given first would leave it without tiles. Cut such a strip
    // into tile-sized pictures, as the game cuts later ones.
    SplitLeadingStrip(doc.Tiles, doc.Steinbreite, doc.Steinhoehe);

    const QList<qint32> usual = UsualOrder(FPresent);
    if (FHaveOrder) {
        // Both sides are in the writer's order, so this compares which records are named and not
        // how they are arranged; the order given is then used as it stands.
        if (UsualOrder(FOrder) != usual)
            return Fail(QStringLiteral("\"records\" must list exactly the records the manifest gives"));
        doc.Records = FOrder;
    } else {
        doc.Records = usual;
    }
    return true;
}

} // namespace

// Reads into a local document first, so the caller's doc stays untouched when anything fails.
bool PackGameType(const QString &folder, TGameTypeFile &doc, QString *error)
{
    TManifestReader reader(folder);
    TGameTypeFile read;
    if (!reader.Read(read)) {
        if (error)
            *error = reader.Error;
        return false;
    }
    doc = std::move(read);
    return true;
}

} // namespace plk
