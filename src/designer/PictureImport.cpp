/*
 * Reads pictures and sounds for the designer and brings pictures into the game's form: RGB32
 * images in which the key colour stands for transparency. LoadPictureFile reads the bytes, and
 * DecodePicture picks a decoder by content, not by file ending. CutIntoTiles then scales a picture
 * that does not fit the tile size and cuts it, while ConfirmScaledPicture shows the user the
 * result before and after. Failures come back as a null image or empty bytes, with a message for
 * the user in error.
 */
#include "designer/PictureImport.h"

#include "engine/EngineTypes.h"
#include "media/Bmp.h"
#include "media/ImageList.h"
#include "media/KeyColour.h"
#include "media/Jpeg.h"
#include "platform/FileRead.h"

#include <QBuffer>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QFileInfo>
#include <QGridLayout>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QSvgRenderer>
#include <QVBoxLayout>

#include <cmath>

namespace plk {

namespace {

// Messages show the file name alone, without its folder.
QString Name(const QString &path)
{
    return QFileInfo(path).fileName();
}

// Both the sides and the area are limited, and an invalid QSize (-1 × -1) fails too. The product
// is taken in 64 bits because two permitted sides might overflow an int.
bool SizeAcceptable(QSize s)
{
    return s.width() > 0 && s.height() > 0 && s.width() <= MaxPictureSide && s.height() <= MaxPictureSide
        && qint64(s.width()) * s.height() <= MaxPicturePixels;
}

// Transparent pixels become the key colour; every other one becomes opaque.
QImage ToKeyed(const QImage &img)
{
    if (!img.hasAlphaChannel())
        return img.convertToFormat(QImage::Format_RGB32);
    // ARGB32 is not premultiplied, so a half-transparent pixel gives its full colour rather than a
    // darkened one. Alpha 127 becomes the key colour, 128 an opaque pixel.
    QImage argb = img.convertToFormat(QImage::Format_ARGB32);
    QImage out(argb.size(), QImage::Format_RGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto *src = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        auto *dst = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            dst[x] = qAlpha(src[x]) < 128 ? TransparentRgb : (src[x] | 0xFF000000u);
    }
    return out;
}

QImage DecodeSvg(const QByteArray &bytes, const QString &name, int svgHeight, QString *error)
{
    QSvgRenderer svg(bytes);
    if (!svg.isValid()) {
        *error = QCoreApplication::translate("plk::PictureImport", "%1 is no SVG picture that can be drawn.").arg(name);
        return {};
    }
    // The proportions come from the picture's own size, else its view box, else a square of the
    // wanted height, or of 64 pixels when none is asked for.
    QSizeF natural = svg.defaultSize();
    if (natural.isEmpty())
        natural = svg.viewBoxF().size();
    if (natural.isEmpty())
        natural = QSizeF(svgHeight > 0 ? svgHeight : 64, svgHeight > 0 ? svgHeight : 64);
    // A svgHeight of 0 or less keeps the natural height. With 40, a drawing of 200 × 100 becomes
    // 80 × 40; a very flat or narrow one still gets at least one pixel each way.
    const double height = svgHeight > 0 ? svgHeight : natural.height();
    const QSize size(qMax(1, int(std::lround(natural.width() * height / natural.height()))), qMax(1, int(std::lround(height))));
    // Checked before the image is made, so that a huge drawing never claims its memory.
    if (!SizeAcceptable(size)) {
        *error = QCoreApplication::translate("plk::PictureImport", "%1 would be drawn %2 × %3 pixels, which is too large.").arg(name).arg(size.width()).arg(size.height());
        return {};
    }
    // A new QImage holds undefined pixels, so it must be cleared before the drawing is laid over
    // it.
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    svg.render(&p);
    p.end();
    return img;
}

} // namespace

QImage DecodePicture(const QByteArray &bytes, const QString &name, int svgHeight, QString *error)
{
    // With the stand-by string, the code below can write to error without asking whether the
    // caller gave one.
    QString dummy;
    if (!error)
        error = &dummy;
    error->clear();
    QImage img;
    // JPEG has no alpha channel, so the picture is returned without passing through ToKeyed.
    if (bytes.startsWith("\xFF\xD8\xFF")) {
        img = DecodeJpeg(bytes, MaxPicturePixels);
        if (img.isNull())
            *error = QCoreApplication::translate("plk::PictureImport", "%1 is a damaged or too large JPEG picture.").arg(name);
        return img;
    }
    if (bytes.startsWith("BM")) {
        // Our own header walk first, as the game reads its pictures; compressed bitmaps the game
        // cannot store still come in through Qt's reader below.
        if (BmpImageLength(bytes.constData(), bytes.size()) > 0) {
            // A null result is no failure yet: control falls through to the reader below, which
            // tries the same bytes again.
            img = DecodeBmp(bytes);
            if (!img.isNull())
                return img;
        }
    }
    const bool png = bytes.startsWith("\x89PNG\r\n\x1A\n");
    if (png || bytes.startsWith("BM")) {
        QBuffer buffer;
        buffer.setData(bytes);
        QImageReader reader(&buffer, png ? "png" : "bmp");
        // The size is taken before the pixels are decoded, so an oversized picture is refused
        // early. An invalid size means that the header could not be read, hence the two messages.
        const QSize size = reader.size();
        if (!SizeAcceptable(size)) {
            *error = size.isValid()
                ? QCoreApplication::translate("plk::PictureImport", "%1 is %2 × %3 pixels, which is too large.").arg(name).arg(size.width()).arg(size.height())
                : QCoreApplication::translate("plk::PictureImport", "%1 is a damaged picture.").arg(name);
            return {};
        }
        if (!reader.read(&img) || img.isNull()) {
            *error = QCoreApplication::translate("plk::PictureImport", "%1 is a damaged picture: %2").arg(name, reader.errorString());
            return {};
        }
        return ToKeyed(img);
    }
    // SVG is text without a fixed signature: an XML declaration or comments may stand before the
    // tag, so the beginning is searched. This comes last because the other formats are known by
    // their first bytes.
    if (bytes.left(4096).contains("<svg")) {
        img = DecodeSvg(bytes, name, svgHeight, error);
        // DecodeSvg has already set error when the image is null.
        return img.isNull() ? img : ToKeyed(img);
    }
    *error = QCoreApplication::translate("plk::PictureImport", "%1 is no PNG, JPEG, BMP or SVG picture.").arg(name);
    return {};
}

QImage LoadPictureFile(const QString &path, int svgHeight, QString *error)
{
    QByteArray bytes;
    QString why;
    // The size limit goes to the reader, and error may be null here, unlike inside DecodePicture.
    if (ReadRegularFile(path, MaxPictureFileBytes, bytes, &why) != TFileRead::Ok) {
        if (error)
            *error = QCoreApplication::translate("plk::PictureImport", "Could not read %1: %2").arg(Name(path), why);
        return {};
    }
    return DecodePicture(bytes, Name(path), svgHeight, error);
}

TTileCut CutIntoTiles(const QImage &picture, int tileWidth, int tileHeight)
{
    TTileCut cut;
    // Set before the checks, so that even a cut without tiles carries the picture it was asked
    // about.
    cut.Before = picture;
    if (picture.isNull() || tileWidth <= 0 || tileHeight <= 0)
        return cut;
    QImage strip = picture.convertToFormat(QImage::Format_RGB32);
    // A strip one tile high and a whole number of tiles wide is cut as it is, with no loss from
    // scaling.
    if (strip.height() != tileHeight || strip.width() % tileWidth != 0) {
        // This is the width in tiles once the height is scaled to one tile. A picture of 300 × 60
        // with tiles of 40 × 40 gives 300 * 40 / (60 * 40) = 5, so it becomes 200 × 40. A fraction
        // is rounded, which changes the proportions slightly, and the count is at least 1.
        const double cells = double(strip.width()) * tileHeight / (double(strip.height()) * tileWidth);
        // A strip of more tiles than any game type holds is a picture of another kind.
        const int count = qBound(1, int(std::lround(cells)), 256);
        strip = ScaleKeyed(strip, count * tileWidth, tileHeight);
        cut.Scaled = true;
    }
    cut.After = strip;
    // Cut exactly as the game's image list does when it reads the file.
    TImageList list(tileWidth, tileHeight);
    list.Add(strip);
    for (int i = 0; i < list.Count(); ++i)
        cut.Tiles << list.GetImage(i);
    return cut;
}

QImage ScaleKeyed(const QImage &picture, int w, int h)
{
    // The key colour gives way to transparency before the smooth scaling, which would otherwise
    // mix it into neighbouring pixels and leave a coloured rim. ToKeyed then makes each blended
    // edge pixel either key or opaque.
    return ToKeyed(WithoutKeyColour(picture).scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

QList<TFilePicture> FilePictures(const QList<QImage> &images)
{
    // The encoded bytes stay empty: a picture that was cut, turned or scaled has no file form of
    // its own yet.
    QList<TFilePicture> out;
    for (const QImage &img : images)
        out.append(TFilePicture{QByteArray(), img});
    return out;
}

QImage ShowKeyTransparent(const QImage &picture)
{
    return WithoutKeyColour(picture);
}

void PaintCheckerboard(QPainter &p, const QRect &rect)
{
    constexpr int cell = 6;
    // The cells at the right and bottom edges may reach beyond rect, so they are clipped; save and
    // restore keep that clip from the caller's later drawing.
    p.save();
    p.setClipRect(rect);
    p.fillRect(rect, QColor(0xFF, 0xFF, 0xFF));
    // Every second row starts one cell further right: at 6 pixels below the top, the first grey
    // cell begins at left + 6.
    for (int y = rect.top(); y <= rect.bottom(); y += cell)
        for (int x = rect.left() + (((y - rect.top()) / cell) % 2) * cell; x <= rect.right(); x += 2 * cell)
            p.fillRect(QRect(x, y, cell, cell), QColor(0xCC, 0xCC, 0xCC));
    p.restore();
}

QImage PreviewPicture(const QImage &picture, QSize box, int zoom)
{
    if (picture.isNull() || box.isEmpty())
        return {};
    // A tile of 32 × 32 at zoom 4 becomes 128 × 128. If the enlarged size overflows the box, the
    // picture is fitted to the box instead: 100 × 50 at zoom 4 would be 400 × 200, so a box of 320
    // × 240 gives 320 × 160. A very flat picture could shrink to a height of 0, hence the minimum
    // of one pixel.
    QSize size = picture.size() * qMax(1, zoom);
    if (size.width() > box.width() || size.height() > box.height())
        size = picture.size().scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&out);
    // The board covers the whole image, so its undefined first contents never show.
    PaintCheckerboard(p, out.rect());
    // Small tiles are enlarged pixel for pixel; a large picture shrinks smoothly.
    p.setRenderHint(QPainter::SmoothPixmapTransform, size.width() < picture.width());
    p.drawImage(out.rect(), WithoutKeyColour(picture));
    p.end();
    return out;
}

bool ConfirmScaledPicture(QWidget *parent, const QString &fileName, const TTileCut &cut)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(QCoreApplication::translate("plk::PictureImport", "Scale the picture?"));
    auto *layout = new QVBoxLayout(&dialog);
    // The tile size is not passed in but read from the first tile, so the text makes sense only
    // for a cut that has at least one.
    const QSize tile = cut.Tiles.isEmpty() ? QSize() : cut.Tiles.first().size();
    auto *text = new QLabel(QCoreApplication::translate("plk::PictureImport", "%1 is %2 × %3 pixels, but tiles are %4 × %5. Scaled, it becomes %6 tile(s):")
                                .arg(Name(fileName))
                                .arg(cut.Before.width())
                                .arg(cut.Before.height())
                                .arg(tile.width())
                                .arg(tile.height())
                                .arg(cut.Tiles.size()));
    text->setWordWrap(true);
    layout->addWidget(text);
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QCoreApplication::translate("plk::PictureImport", "Before")), 0, 0);
    grid->addWidget(new QLabel(QCoreApplication::translate("plk::PictureImport", "After")), 0, 1);
    auto *before = new QLabel;
    before->setObjectName(QStringLiteral("before"));
    before->setPixmap(QPixmap::fromImage(PreviewPicture(cut.Before, QSize(320, 240), 1)));
    auto *after = new QLabel;
    after->setObjectName(QStringLiteral("after"));
    // The result is usually one low row of tiles, so it may grow up to fourfold, while the picture
    // before is shown at its own size at most.
    after->setPixmap(QPixmap::fromImage(PreviewPicture(cut.After, QSize(320, 240), 4)));
    grid->addWidget(before, 1, 0);
    grid->addWidget(after, 1, 1);
    layout->addLayout(grid);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QCoreApplication::translate("plk::PictureImport", "Take scaled"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    // Cancelling or closing the dialog counts as a refusal. The widgets belong to the dialog
    // through its layout and go with it.
    return dialog.exec() == QDialog::Accepted;
}

bool IsWave(const QByteArray &bytes)
{
    // The "fmt " chunk need not come first, so it is searched for from byte 12, just after the
    // RIFF header. indexOf gives -1 when it is absent. The kind of sound coding inside is not
    // looked at.
    return bytes.size() >= 20 && bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WAVE" && bytes.indexOf("fmt ", 12) >= 12;
}

QByteArray LoadWaveFile(const QString &path, QString *error)
{
    QByteArray bytes;
    QString why;
    if (ReadRegularFile(path, MaxSoundFileBytes, bytes, &why) != TFileRead::Ok) {
        if (error)
            *error = QCoreApplication::translate("plk::PictureImport", "Could not read %1: %2").arg(Name(path), why);
        return {};
    }
    // Since IsWave asks for at least 20 bytes, an empty result always means failure.
    if (!IsWave(bytes)) {
        if (error)
            *error = QCoreApplication::translate("plk::PictureImport", "%1 is no WAV sound (RIFF WAVE). Game types hold WAV sounds only: convert it to WAV "
                                    "first.")
                         .arg(Name(path));
        return {};
    }
    return bytes;
}

} // namespace plk
