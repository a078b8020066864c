/*
 * Turns a game type into an editable document and derives a new one from it with another name,
 * board size and number of colours. A source is either the built-in game, copied field by field
 * out of a live TGameType, or a file read with LoadGameTypeFile. The dialog keeps the loaded
 * source unchanged in FSource and fills its fields from it; Result hands both to NewFromSource,
 * which works on a copy. Colours beyond the source's reuse its pictures with the hue turned,
 * through Sequence and TurnHue.
 */
#include "designer/NewFrom.h"

#include "designer/DesignerDocument.h"
#include "designer/PictureImport.h"
#include "gametype/GameType.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QSpinBox>
#include <QTemporaryDir>

namespace plk {

namespace {

// The picture with its hue turned by degrees; the key colour stays the key colour.
QImage TurnHue(const QImage &picture, int degrees)
{
    // RGB32 gives four bytes a pixel, which the cast to QRgb below relies on. scanLine detaches
    // the image, so the caller's picture stays as it was.
    QImage out = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            // The top byte of an RGB32 pixel carries no colour, so it is set before the
            // comparison.
            if ((line[x] | 0xFF000000u) == TransparentRgb)
                continue;
            QColor c = QColor::fromRgb(line[x]).toHsv();
            if (c.hsvHue() < 0)
                continue; // grey has no hue to turn
            // Hue runs from 0 to 359, so the sum wraps: 300 turned by 120 gives 420, thus 60.
            c.setHsv((c.hsvHue() + degrees) % 360, c.hsvSaturation(), c.value());
            QRgb rgb = c.rgb() | 0xFF000000u;
            // A turned pixel must not become see-through by chance.
            if (rgb == TransparentRgb)
                rgb = 0xFFFE00FF;
            line[x] = rgb;
        }
    }
    return out;
}

// Picture sequence k of a list of sequences of length each, made anew from sequence k mod
// count with its hue turned when k is beyond count.
QList<QImage> Sequence(const QList<QImage> &all, int each, int count, int k, int total)
{
    QList<QImage> seq;
    // A source without pictures yields an empty sequence; this also keeps k % count from dividing
    // by zero.
    if (count <= 0 || each <= 0)
        return seq;
    // The extra colours share the hue circle evenly. With count 3 and total 5, k = 3 takes
    // sequence 0 turned by 1 * 360 / 3 = 120 degrees and k = 4 takes sequence 1 turned by 240. The
    // + 1 in the divisor keeps the last turn short of 360, which would give the source's colours
    // again.
    const int base = k % count;
    const int degrees = k < count ? 0 : (k - count + 1) * 360 / (total - count + 1);
    for (int i = 0; i < each; ++i) {
        const qsizetype at = qsizetype(base) * each + i;
        // A list that ends early gives a shorter sequence instead of a read past its end.
        if (at >= all.size())
            break;
        seq << (degrees ? TurnHue(all[at], degrees) : all[at]);
    }
    return seq;
}

} // namespace

TGameTypeFile DocumentFromGameType(const TGameType &gt)
{
    TGameTypeFile doc;
    doc.GameName = gt.GameName();
    doc.Beschreibung = gt.Beschreibung();
    doc.NrOfColors = gt.NrOfColors();
    doc.Rows = gt.Rows();
    doc.Columns = gt.Columns();
    doc.Steinhoehe = gt.Steinhoehe();
    doc.Steinbreite = gt.Steinbreite();
    doc.FramesPerAnimation = gt.FramesPerAnimation();
    // Tiles and animations come as decoded images with no encoded bytes; only a JPEG background
    // brings its bytes along.
    for (int i = 0; i < gt.BallsList().Count(); ++i)
        doc.Tiles.append(TFilePicture{QByteArray(), gt.BallsList().GetImage(i)});
    doc.UseJPEGback = gt.UseJPEGback();
    if (!gt.Background().isNull()) {
        doc.Background.Image = gt.Background().convertToFormat(QImage::Format_RGB32);
        if (gt.UseJPEGback())
            doc.Background.Encoded = gt.JPEGbg();
    }
    doc.BgColor = gt.BgColor();
    doc.DrawType = gt.DrawType();
    for (int i = 0; i < GameSoundCount; ++i)
        doc.Sounds[size_t(i)] = gt.SoundData(i);
    const TRemovalAnimation anim = gt.GetRemovalAnimation();
    doc.AnimateRemoval = anim.AnimateRemoval;
    doc.AnimateUndo = anim.AnimateUndo;
    doc.AnimationPerColor = anim.AnimationPerColor;
    doc.AnimationFrames = anim.AnimationFrames;
    for (int i = 0; i < gt.Animations().Count(); ++i)
        doc.Animations.append(TFilePicture{QByteArray(), gt.Animations().GetImage(i)});
    doc.ActionTiles = gt.GetActionTiles();
    doc.WebScoreURL = gt.WebScoreURL();
    doc.IsDefaultGame = gt.IsDefaultGame();
    // Tags are listed in the writer's order, whether or not the matching field holds anything.
    // SyncRecords comes last, once the fields and this list are filled.
    for (qint32 tag : TGameTypeFile::WriterOrder())
        doc.Records << tag;
    TDesignerDocument::SyncRecords(doc, 0);
    return doc;
}

TGameTypeFile DefaultGameDocument()
{
    // A folder of its own, so that no score file lying about is read (or, damaged, deleted).
    QTemporaryDir scratch;
    // path() ends without a slash, so one is added. gt is declared after scratch and is therefore
    // destroyed before the folder is removed.
    TGameType gt(nullptr, QStringLiteral("default"), scratch.path() + QLatin1Char('/'));
    return DocumentFromGameType(gt);
}

TGameTypeFile NewFromSource(const TGameTypeFile &source, const QString &name, int rows, int columns, int colours)
{
    // Starting from a full copy carries over whatever is not set below, such as sounds, action
    // tiles and the description.
    TGameTypeFile doc = source;
    doc.GameName = name;
    doc.Rows = rows;
    doc.Columns = columns;
    const int had = qMax(0, source.NrOfColors);
    const QList<QImage> tiles = source.TileImages();
    // A source may hold fewer pictures than it claims colours; then all of them count as colour
    // pictures and none is left for action tiles.
    const int colourPictures = int(qMin<qsizetype>(had, tiles.size()));
    QList<QImage> newTiles;
    // From 5 colours and 7 tiles to 7 colours: tiles 0 to 4 stay, 5 and 6 are tiles 0 and 1 turned
    // by 120 and 240 degrees, and the two action pictures move to 7 and 8. Down to 3 colours,
    // tiles 3 and 4 are dropped and the action pictures move to 3 and 4.
    for (int k = 0; k < colours; ++k)
        newTiles << Sequence(tiles, 1, colourPictures, k, colours);
    // The action tiles' pictures follow the colours.
    newTiles << tiles.mid(colourPictures);
    doc.Tiles = FilePictures(newTiles);
    // An animation shared by all colours does not depend on their number and stays as copied. The
    // frame check also guards the division below.
    if (source.AnimationPerColor && source.AnimationFrames > 0) {
        const QList<QImage> anims = source.AnimationImages();
        // Only whole sequences count: 45 pictures at 8 frames make 5.
        const int sequences = int(qMin<qint64>(had, anims.size() / source.AnimationFrames));
        QList<QImage> newAnims;
        for (int k = 0; k < colours; ++k)
            newAnims << Sequence(anims, source.AnimationFrames, sequences, k, colours);
        // The action tiles' sequences follow the colours', as their pictures do.
        newAnims << anims.mid(qsizetype(sequences) * source.AnimationFrames);
        doc.Animations = FilePictures(newAnims);
        doc.AddRecord(ptAnimation);
    }
    // A background made for the source's board is stretched over the new one, as the game
    // stretches a player's picture over a board.
    const QSize board(columns * source.Steinbreite, rows * source.Steinhoehe);
    if (!source.Background.Image.isNull() && !board.isEmpty() && source.Background.Image.size() != board) {
        doc.Background.Image = source.Background.Image.scaled(board, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                   .convertToFormat(QImage::Format_RGB32);
        // The encoded bytes still hold the background at its old size and no longer match the
        // scaled image.
        doc.Background.Encoded.clear();
    }
    doc.NrOfColors = colours;
    for (qint32 tag : {ptName, ptColors, ptRows, ptColumns, ptTiles})
        doc.AddRecord(tag);
    return doc;
}

TNewFromDialog::TNewFromDialog(QWidget *parent, const QString &source) : QDialog(parent)
{
    setWindowTitle(tr("New from…"));
    auto *form = new QFormLayout(this);
    FSourceBox = new QComboBox;
    FSourceBox->setObjectName(QStringLiteral("comboSource"));
    FSourceBox->addItem(tr("The built-in default game"), QStringLiteral("default"));
    FSourceBox->addItem(tr("A game type file…"), QString());
    form->addRow(tr("Start from:"), FSourceBox);
    FName = new QLineEdit;
    FName->setObjectName(QStringLiteral("editName"));
    form->addRow(tr("Name:"), FName);
    FRows = new QSpinBox;
    FRows->setObjectName(QStringLiteral("spinRows"));
    FColumns = new QSpinBox;
    FColumns->setObjectName(QStringLiteral("spinColumns"));
    FColors = new QSpinBox;
    FColors->setObjectName(QStringLiteral("spinColors"));
    // These ranges must agree with the qBound limits in LoadSource.
    for (QSpinBox *s : {FRows, FColumns})
        s->setRange(1, 100);
    FColors->setRange(1, 32);
    form->addRow(tr("Rows:"), FRows);
    form->addRow(tr("Columns:"), FColumns);
    form->addRow(tr("Colours:"), FColors);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &TNewFromDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TNewFromDialog::reject);
    form->addRow(buttons);

    QString error;
    // An empty source goes straight to the default game without a message; a failed one is
    // reported first. Loading the default cannot fail, so it needs no error string.
    if (source.isEmpty() || !LoadSource(source, &error)) {
        if (!error.isEmpty())
            QMessageBox::critical(this, windowTitle(), error);
        LoadSource(QStringLiteral("default"), nullptr);
    }
    // activated fires only when the user picks an item, so the setCurrentIndex in LoadSource does
    // not lead back into SourceChosen.
    connect(FSourceBox, &QComboBox::activated, this, &TNewFromDialog::SourceChosen);
}

bool TNewFromDialog::LoadSource(const QString &source, QString *error)
{
    TGameTypeFile doc;
    if (source == QLatin1String("default")) {
        doc = DefaultGameDocument();
    } else if (!LoadGameTypeFile(source, doc, error)) {
        return false;
    }
    // Reached only after a successful load, so a failure leaves the former source and the fields
    // untouched. From here on, whatever the user typed into the fields is replaced.
    FSource = doc;
    const int index = source == QLatin1String("default") ? 0 : 1;
    if (index == 1) {
        FSourceBox->setItemText(1, QFileInfo(source).fileName());
        FSourceBox->setItemData(1, source);
    }
    FSourceBox->setCurrentIndex(index);
    FName->setText(tr("%1 (mine)").arg(doc.GameName).left(60));
    FRows->setValue(qBound(1, doc.Rows, 100));
    FColumns->setValue(qBound(1, doc.Columns, 100));
    FColors->setValue(qBound(1, doc.NrOfColors, 32));
    return true;
}

void TNewFromDialog::SourceChosen(int index)
{
    QString source = FSourceBox->itemData(index).toString();
    if (index == 1) {
        const QString picked = QFileDialog::getOpenFileName(this, tr("Start from a game type"), QString(),
                                                            tr("Game types (*.plk)"));
        if (picked.isEmpty()) {
            FSourceBox->setCurrentIndex(source.isEmpty() ? 0 : 1);
            return;
        }
        source = picked;
    }
    QString error;
    // A file that cannot be read puts the dialog back on the default game, so FSource always
    // matches a loaded source.
    if (!LoadSource(source, &error)) {
        QMessageBox::critical(this, windowTitle(), error);
        LoadSource(QStringLiteral("default"), nullptr);
    }
}

TGameTypeFile TNewFromDialog::Result() const
{
    return NewFromSource(FSource, FName->text().trimmed(), FRows->value(), FColumns->value(), FColors->value());
}

void TNewFromDialog::accept()
{
    // The name is trimmed as in Result, so one of blanks alone keeps the dialog open.
    if (FName->text().trimmed().isEmpty()) {
        QMessageBox::warning(this, windowTitle(), tr("The new game type needs a name."));
        return;
    }
    QDialog::accept();
}

} // namespace plk
