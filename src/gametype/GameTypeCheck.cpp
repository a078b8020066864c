/*
 * Checks a game type document against the limits of the game and of the file writer, and returns
 * what it finds as a list. CheckGameType wraps the document in a short-lived TChecker, whose Run
 * calls the checks one after another; they append to one shared list, and each entry carries the
 * tag of the record it concerns. The checks only read the document and do not stop one another, so
 * a single call reports problems from several areas. Run then puts errors ahead of warnings, and
 * HasErrors tells a caller whether the list holds an error.
 */
#include "gametype/GameTypeCheck.h"

#include "gametype/FileElements.h"
#include "gametype/GameType.h"
#include "media/Jpeg.h"
#include "platform/Ansi.h"

#include <QUrl>

namespace plk {

namespace {

// What the bitmap reader takes (media/Bmp): sides and decoded bytes.
constexpr qint64 kMaxBmpSide = 32767;
// Decoded size is counted at 4 bytes per pixel and compared with >, so a picture of exactly this
// size passes: 8192 x 8192 x 4 is 268435456 bytes, the same as 256 x 1024 x 1024.
constexpr qint64 kMaxBmpDecodedBytes = qint64(256) * 1024 * 1024;

// Serves one document and one Run. The list is never cleared, so a second Run on the same object
// would repeat every problem.
class TChecker {
public:
    explicit TChecker(const TGameTypeFile &doc) : D(doc) {}
    QList<TGameTypeProblem> Run();

private:
    void Error(qint32 field, const QString &message) { FOut.append({TGameTypeProblem::Error, field, message}); }
    void Warning(qint32 field, const QString &message) { FOut.append({TGameTypeProblem::Warning, field, message}); }

    void Text(qint32 field, const QString &text);
    void Name();
    void WebScore();
    void Board();
    void Pictures(qint32 field, const QString &what, const QList<TFilePicture> &pictures);
    void Tiles();
    void Animation();
    void Background();
    void Sounds();
    void Actions();
    void FileSize();

    // A reference, not a copy: the document must outlive the checker. CheckGameType meets this by
    // finishing Run before it returns.
    const TGameTypeFile &D;
    QList<TGameTypeProblem> FOut;
};

// Shared by the free texts. Code page, length and embedded zero are tested independently, so one
// text can give three warnings.
void TChecker::Text(qint32 field, const QString &text)
{
    const QString what = RecordName(field);
    const QByteArray bytes = ToAnsi(text);
    // A text survives saving only if it comes back unchanged from ToAnsi and FromAnsi. The whole
    // text is compared first; only on a mismatch is it walked character by character to collect
    // the culprits, each named once however often it occurs.
    if (FromAnsi(bytes) != text) {
        QString lost;
        for (const QChar c : text)
            if (FromAnsi(ToAnsi(QString(c))) != QString(c) && !lost.contains(c))
                lost += c;
        Warning(field, QStringLiteral("The %1 holds characters the file's code page (Windows-1252) cannot carry: %2. "
                                      "They are saved as \"?\".").arg(what, lost));
    }
    // Measured on the encoded bytes, because the file's limit is in bytes. Exactly MaxFileString
    // bytes still fit.
    if (bytes.size() > MaxFileString)
        Warning(field, QStringLiteral("The %1 is %2 bytes long; the file holds at most %3, so the rest is cut off.")
                           .arg(what).arg(bytes.size()).arg(MaxFileString));
    if (text.contains(QChar(0)))
        Warning(field, QStringLiteral("The %1 holds a zero character; the game's text ends there.").arg(what));
}

// Runs the common text checks, then a chain of else-ifs that reports at most one name problem, the
// first that applies. All of it is warnings, so a bad name alone does not make HasErrors true.
void TChecker::Name()
{
    const QString &n = D.GameName;
    Text(ptName, n);
    // The game finds a game type by its file name, and its score file and picture folder are
    // named after it: the name must work as a file name on every system players use.
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    QString bad;
    for (const QChar c : n)
        if ((forbidden.contains(c) || c.unicode() < 32) && !bad.contains(c))
            bad += c.unicode() < 32 ? QStringLiteral("control characters") : QString(c);
    // Windows reserves these device names with or without an extension and in any letter case. The
    // test below therefore takes the part before the first dot in upper case: "con.old" gives
    // "CON" and is reported.
    static const QStringList reserved = {
        QStringLiteral("CON"),  QStringLiteral("PRN"),  QStringLiteral("AUX"),  QStringLiteral("NUL"),
        QStringLiteral("COM1"), QStringLiteral("COM2"), QStringLiteral("COM3"), QStringLiteral("COM4"),
        QStringLiteral("COM5"), QStringLiteral("COM6"), QStringLiteral("COM7"), QStringLiteral("COM8"),
        QStringLiteral("COM9"), QStringLiteral("LPT1"), QStringLiteral("LPT2"), QStringLiteral("LPT3"),
        QStringLiteral("LPT4"), QStringLiteral("LPT5"), QStringLiteral("LPT6"), QStringLiteral("LPT7"),
        QStringLiteral("LPT8"), QStringLiteral("LPT9")};
    // trimmed() makes a name of nothing but spaces count as empty. This test has to precede the
    // one for spaces at the ends, which would otherwise catch a blank name first.
    if (n.trimmed().isEmpty())
        Warning(ptName, QStringLiteral("The game has no name; the game lists game types by their names."));
    else if (!bad.isEmpty())
        Warning(ptName, QStringLiteral("The name \"%1\" is no valid file name: it holds %2.").arg(n, bad));
    else if (n == QLatin1String(".") || n == QLatin1String("..") || n.endsWith(u'.') || n.endsWith(u' ') || n.startsWith(u' '))
        Warning(ptName, QStringLiteral("The name \"%1\" is no valid file name: it begins or ends with a dot or a space.").arg(n));
    else if (reserved.contains(n.section(u'.', 0, 0).toUpper()))
        Warning(ptName, QStringLiteral("The name \"%1\" is no valid file name on Windows.").arg(n));
    else if (n == QLatin1String("default") || n == QLatin1String("[New]"))
        Warning(ptName, QStringLiteral("The name \"%1\" is taken by the game itself: a file of that name is never read.").arg(n));
}

void TChecker::WebScore()
{
    const QString &u = D.WebScoreURL;
    Text(ptWebScore, u);
    if (u.isEmpty())
        return; // no web score list: fine
    // StrictMode makes QUrl refuse malformed input instead of repairing it, as its tolerant
    // default would. The host test is needed as well, because a URL can be valid and have the
    // right scheme yet name no host.
    const QUrl url(u, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty())
        Warning(ptWebScore, QStringLiteral("The web score address \"%1\" is no http:// or https:// address.").arg(u));
    else if (!u.endsWith(u'/'))
        Warning(ptWebScore, QStringLiteral("The web score address \"%1\" must end with \"/\": the game adds the page names to it.").arg(u));
}

void TChecker::Board()
{
    if (D.Rows < 0)
        Error(ptRows, QStringLiteral("Rows cannot be negative (%1); the game would use its built-in game instead.").arg(D.Rows));
    if (D.Columns < 0)
        Error(ptColumns, QStringLiteral("Columns cannot be negative (%1); the game would use its built-in game instead.").arg(D.Columns));
    // The product is taken in 64 bits, since two large counts would overflow 32: 70000 x 70000 is
    // 4900000000. Negative counts are kept out, because two of them would multiply to a positive
    // size and add a misleading second error.
    if (D.Rows >= 0 && D.Columns >= 0 && qint64(D.Rows) * D.Columns > MaxBoardTiles)
        Error(ptRows, QStringLiteral("A board of %1 x %2 tiles is larger than the game deals (%3 tiles); it would use its built-in game instead.")
                          .arg(D.Columns).arg(D.Rows).arg(MaxBoardTiles));
    // One warning covers both counts; when both are 0 it is attached to the rows.
    if (D.Rows == 0 || D.Columns == 0)
        Warning(D.Rows == 0 ? ptRows : ptColumns, QStringLiteral("The board has no tiles (%1 columns, %2 rows).").arg(D.Columns).arg(D.Rows));
    if (D.NrOfColors <= 0)
        Warning(ptColors, QStringLiteral("The game type has no colours; every tile would be alike."));
    else if (D.NrOfColors == 1)
        Warning(ptColors, QStringLiteral("With one colour the first click clears the whole board."));
    // Both ends of the range are allowed: 0 and MaxTileSide give no error, though 0 still earns a
    // warning.
    const auto side = [&](qint32 field, qint32 v, const char *what) {
        if (v < 0 || v > MaxTileSide)
            Error(field, QStringLiteral("A tile %1 of %2 pixels is outside 0 to %3; the game would use its built-in game instead.")
                             .arg(QLatin1String(what)).arg(v).arg(MaxTileSide));
        else if (v == 0)
            Warning(field, QStringLiteral("The tile %1 is 0: no tile can be shown.").arg(QLatin1String(what)));
    };
    side(ptTileWidth, D.Steinbreite, "width");
    side(ptTileHeight, D.Steinhoehe, "height");
}

// What the writer and the game's list reader make of a list of pictures.
void TChecker::Pictures(qint32 field, const QString &what, const QList<TFilePicture> &pictures)
{
    // Counts the pieces that the list holds once wide pictures are cut. The first usable picture
    // sets the piece size: if it is 40 wide, a second one 120 wide adds 120 / 40 = 3, which makes
    // 4 in all.
    qint64 pieces = 0;
    qint64 pieceW = 0, pieceH = 0;
    for (qsizetype i = 0; i < pictures.size(); ++i) {
        const QImage &img = pictures[i].Image;
        // Empty pictures must be skipped before the piece size is taken, or a width of 0 would end
        // up as the divisor below.
        if (img.isNull()) {
            Warning(field, QStringLiteral("%1 picture %2 is empty and is left out.").arg(what).arg(i + 1));
            continue;
        }
        if (img.width() > kMaxBmpSide || img.height() > kMaxBmpSide ||
            qint64(img.width()) * img.height() * 4 > kMaxBmpDecodedBytes) {
            Error(field, QStringLiteral("%1 picture %2 (%3 x %4) is larger than a game type file can hold.")
                             .arg(what).arg(i + 1).arg(img.width()).arg(img.height()));
            continue;
        }
        if (pieceW == 0) {
            pieceW = img.width();
            pieceH = img.height();
        }
        pieces += img.width() / pieceW;
    }
    if (pieces > MaxListPictures || pieces * pieceW * pieceH > MaxListPixels)
        Error(field, QStringLiteral("The %1 pictures are more than the game reads (%2 pictures or %3 pixels); it would use its built-in game instead.")
                         .arg(what.toLower()).arg(MaxListPictures).arg(MaxListPixels));
}

void TChecker::Tiles()
{
    // The list limits are checked whatever follows. After that the tests run from total to partial
    // loss: no pictures, pictures of the wrong size, too few pictures. The first two return,
    // because counting pieces that are not shown would add nothing.
    Pictures(ptTiles, QStringLiteral("Tile"), D.Tiles);
    const QList<QImage> pieces = D.TileImages();
    const int kinds = D.TileKinds();
    if (pieces.isEmpty()) {
        if (kinds > 0)
            Warning(ptTiles, QStringLiteral("There are no tile pictures: the game would show empty tiles."));
        return;
    }
    const QSize size = pieces.first().size();
    if (size != QSize(D.Steinbreite, D.Steinhoehe)) {
        Warning(ptTiles, QStringLiteral("The tile pictures are %1 x %2 pixels but the tiles %3 x %4: the game drops them all and shows empty tiles.")
                             .arg(size.width()).arg(size.height()).arg(D.Steinbreite).arg(D.Steinhoehe));
        return;
    }
    // Colours and action types share the one picture list. With 5 colours and 2 action types
    // TileKinds gives 7, so 6 pieces raise the warning with actions = 7 - 5 = 2. The second
    // warning needs the colours alone to exceed the pieces, which 5 against 6 does not.
    if (pieces.size() < kinds) {
        const int actions = kinds - qMax(0, D.NrOfColors);
        Warning(ptTiles, QStringLiteral("%1 colours%2 need %3 tile pictures, but there are %4: the others would be empty.")
                             .arg(D.NrOfColors)
                             .arg(actions > 0 ? QStringLiteral(" and %1 action types").arg(actions) : QString())
                             .arg(kinds).arg(pieces.size()));
        if (D.NrOfColors > pieces.size())
            Warning(ptColors, QStringLiteral("More colours (%1) than tile pictures (%2).").arg(D.NrOfColors).arg(pieces.size()));
    }
}

void TChecker::Animation()
{
    // Comes before the return below because the writer stores these pictures with the record even
    // when AnimateRemoval is off.
    Pictures(ptAnimation, QStringLiteral("Animation"), D.Animations);
    if (!D.HasRecord(ptAnimation) || !D.AnimateRemoval)
        return;
    const QList<QImage> pieces = D.AnimationImages();
    if (D.AnimationFrames <= 0) {
        Warning(ptAnimation, QStringLiteral("The removal animation has no frames."));
        return;
    }
    if (!pieces.isEmpty() && pieces.first().size() != QSize(D.Steinbreite, D.Steinhoehe))
        Warning(ptAnimation, QStringLiteral("The animation pictures are %1 x %2 pixels but the tiles %3 x %4.")
                                 .arg(pieces.first().width()).arg(pieces.first().height()).arg(D.Steinbreite).arg(D.Steinhoehe));
    // One sequence serves all tiles unless AnimationPerColor is set; then every tile kind, action
    // types included, needs its own. With 7 kinds and 4 frames that is 28 pictures instead of 4.
    const qint64 sequences = D.AnimationPerColor ? D.TileKinds() : 1;
    const qint64 needed = sequences * D.AnimationFrames;
    if (pieces.size() < needed)
        Warning(ptAnimation, QStringLiteral("The removal animation needs %1 pictures (%2 frames%3) but has %4: removals would show empty frames.")
                                 .arg(needed).arg(D.AnimationFrames)
                                 .arg(D.AnimationPerColor ? QStringLiteral(" for each of %1 tile kinds").arg(sequences) : QString())
                                 .arg(pieces.size()));
}

void TChecker::Background()
{
    if (!D.HasRecord(ptBackground) || D.Background.Image.isNull()) {
        if (D.DrawType == dtShowBack && D.BgColor == clNone)
            Warning(ptBackground, QStringLiteral("The tiles are drawn over the background, but there is no background picture or colour."));
        return;
    }
    // Depends on the order of the records as well as on the flag, so the limits applied here
    // belong to the format the writer will use.
    const bool jpeg = D.BackgroundIsJpeg();
    const QImage &img = D.Background.Image;
    // Widened to 64 bits so that the products of the sides below cannot overflow.
    const qint64 w = img.width(), h = img.height();
    if (jpeg && (w > MaxJpegSide || h > MaxJpegSide || w * h > MaxJpegPixels))
        Error(ptBackground, QStringLiteral("The background (%1 x %2) is larger than the game reads as JPEG (%3 pixels either way, %4 pixels in all); it would use its built-in game instead.")
                                .arg(w).arg(h).arg(MaxJpegSide).arg(MaxJpegPixels));
    else if (!jpeg && (w > kMaxBmpSide || h > kMaxBmpSide || w * h * 4 > kMaxBmpDecodedBytes))
        Error(ptBackground, QStringLiteral("The background (%1 x %2) is larger than the game reads as a bitmap; it would use its built-in game instead.")
                                .arg(w).arg(h));
    else if (D.Rows > 0 && D.Columns > 0 && D.Steinbreite > 0 && D.Steinhoehe > 0 &&
             QSize(int(w), int(h)) != QSize(D.Columns * D.Steinbreite, D.Rows * D.Steinhoehe))
        Warning(ptBackground, QStringLiteral("The background is %1 x %2 pixels, the board %3 x %4.")
                                  .arg(w).arg(h).arg(D.Columns * D.Steinbreite).arg(D.Rows * D.Steinhoehe));
}

void TChecker::Sounds()
{
    for (int slot = 0; slot < GameSoundCount; ++slot) {
        const QByteArray &s = D.Sounds[size_t(slot)];
        if (s.isEmpty())
            continue;
        // A WAV file begins with "RIFF", a 4-byte size and "WAVE", 12 bytes together. Only this
        // header is tested, not the sound data after it.
        if (s.size() < 12 || !s.startsWith("RIFF") || s.mid(8, 4) != "WAVE")
            Warning(ptSoundFirst + slot, QStringLiteral("Sound %1 is no WAV (RIFF WAVE) sound; the game cannot play it.").arg(slot));
    }
}

void TChecker::Actions()
{
    const TActionTiles &a = D.ActionTiles;
    if (!a.ActionTilesEnabled)
        return;
    // Only the low seven bits count as action types, the same mask that TileKinds uses. A value of
    // 0x80 therefore chooses none.
    if ((a.ActionTypes & 0x7F) == 0)
        Warning(ptActionTiles, QStringLiteral("Action tiles are on, but no action type is chosen."));
    if (a.ActionTileChance <= 1)
        Warning(ptActionTiles, QStringLiteral("An action tile chance of %1 means no action tile ever appears (one in N, N above 1).").arg(a.ActionTileChance));
}

void TChecker::FileSize()
{
    // An estimate from what the writer stores; enough to see a file the game will not open.
    qint64 bytes = 0;
    // Uses the stored bytes when there are any, otherwise the size of a 24-bit bitmap: 54 header
    // bytes and rows padded to a multiple of 4. A row of 5 pixels takes 15 bytes, and (15 + 3) / 4
    // * 4 makes that 16.
    const auto bmp = [](const TFilePicture &p) -> qint64 {
        if (!p.Encoded.isEmpty())
            return p.Encoded.size();
        return 54 + (qint64(p.Image.width()) * 3 + 3) / 4 * 4 * p.Image.height();
    };
    for (const TFilePicture &p : D.Tiles)
        bytes += bmp(p);
    for (const TFilePicture &p : D.Animations)
        bytes += bmp(p);
    bytes += D.Background.Encoded.isEmpty() ? qint64(D.Background.Image.width()) * D.Background.Image.height() / 4
                                            : D.Background.Encoded.size();
    for (const QByteArray &s : D.Sounds)
        bytes += s.size();
    if (bytes > MaxGameFileBytes)
        Error(ptTiles, QStringLiteral("The file would be about %1 MB; the game reads game type files of up to %2 MB.")
                           .arg(bytes / (1024 * 1024)).arg(MaxGameFileBytes / (1024 * 1024)));
}

// The order of these calls is visible in the result, since the stable sort keeps it within each
// level. The sort relies on Error standing before Warning in TLevel, which gives it the lower
// value.
QList<TGameTypeProblem> TChecker::Run()
{
    Name();
    Text(ptDescription, D.Beschreibung);
    WebScore();
    Board();
    Tiles();
    Animation();
    Background();
    Sounds();
    Actions();
    FileSize();
    // Errors first, each level in the order of the form.
    std::stable_sort(FOut.begin(), FOut.end(), [](const TGameTypeProblem &a, const TGameTypeProblem &b) {
        return a.Level < b.Level;
    });
    return FOut;
}

} // namespace

QList<TGameTypeProblem> CheckGameType(const TGameTypeFile &doc)
{
    return TChecker(doc).Run();
}

bool HasErrors(const QList<TGameTypeProblem> &problems)
{
    for (const TGameTypeProblem &p : problems)
        if (p.Level == TGameTypeProblem::Error)
            return true;
    return false;
}

} // namespace plk
