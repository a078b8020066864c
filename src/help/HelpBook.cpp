/*
 * Serves the game's built-in help: HTML pages compiled in as resources, with their {{...}} gaps
 * filled from the game type being played. THelpTiles::FromGameType gathers names, counts and tile
 * pictures, and SetTiles hands them to the book. Page loads a resource and runs it through Fill,
 * whose image tags carry plkhelp URLs; Picture later answers those URLs with the images.
 * SetLanguage chooses only the words Fill inserts, while the language of a page lies in its URL,
 * so Home and SetLanguage need the same language.
 */
#include "help/HelpBook.h"

#include "gametype/GameType.h"
#include "media/ImageList.h"
#include "media/KeyColour.h"
#include "platform/Resources.h"

#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

#include <cmath>

// The book's pages are compiled into this library; a static library's resources must be asked
// for by name, or the linker leaves them out.
static void InitHelpResources()
{
    // The static makes the registration run once, however often this is called. Q_INIT_RESOURCE
    // does not work inside a namespace, which is why the function stands outside plk.
    static const bool once = [] {
        Q_INIT_RESOURCE(help);
        return true;
    }();
    Q_UNUSED(once);
}

namespace plk {

namespace {

// Kept without a prefix, because QFile needs ":" before it and a URL "qrc:".
const QString kBookFolder = QStringLiteral("/plk/help/");
const QString kPictureScheme = QStringLiteral("plkhelp");

// Indexed by action type, so the order must follow the type values. The same words appear as gap
// arguments in the pages, as in {{tile:bomb}}, and in picture URLs.
const char *const kActionKeys[ActionTypeCount] = {"bomb", "rowleft", "rowright", "columnup", "columndown", "bonus", "split"};

// Tiles are small: the page shows them at least 32 pixels big, by whole multiples so that their
// pixels stay sharp, and big ones at most 56.
QSize ShownSize(const QSize &size)
{
    const int side = qMax(size.width(), size.height());
    if (side <= 0)
        return QSize();
    if (side < 32) {
        // Rounds up to the next whole multiple: 25 pixels give 56 / 25 = 2 and are shown at 50, 10
        // pixels give 4 and are shown at 40. The limit of 8 means that a 3-pixel tile stops at 24.
        const int factor = qMin(8, (32 + side - 1) / side);
        return size * factor;
    }
    // A very flat picture could shrink to nothing: 200 x 2 would become 56 x 0, and expandedTo
    // makes that 56 x 1.
    if (side > 56)
        return size.scaled(56, 56, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    return size;
}

QImage Shown(const QImage &picture)
{
    const QSize size = ShownSize(picture.size());
    if (size.isEmpty() || size == picture.size())
        return picture;
    // Enlarging is by a whole factor, where plain pixel copying stays sharp; shrinking needs
    // smoothing.
    const bool up = size.width() > picture.width();
    return picture.scaled(size, Qt::IgnoreAspectRatio, up ? Qt::FastTransformation : Qt::SmoothTransformation);
}

// A button glyph: the first (normal) square of the strip; its bottom-left pixel's colour is clear.
QImage Glyph(const QString &name)
{
    const QImage strip = LoadBitmapResource(ProgramModule, name);
    if (strip.isNull())
        return QImage();
    // The strip's height gives the side of a square: a strip of 64 x 16 yields its leftmost 16 x
    // 16.
    const int side = strip.height();
    QImage glyph = strip.copy(0, 0, side, side).convertToFormat(QImage::Format_ARGB32);
    // Taken as a value before the loop, because the loop clears this very pixel while the rest of
    // its row is still to be compared.
    const QRgb clear = glyph.pixel(0, side - 1);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            if (glyph.pixel(x, y) == clear)
                glyph.setPixel(x, y, 0);
    return glyph;
}

// Only 1 takes the first word, so 0 reads "0 columns".
QString Plural(int n, const char *const (&words)[2])
{
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(words[n == 1 ? 0 : 1]));
}

QString Utf8(const char *text)
{
    return QString::fromUtf8(text);
}

// Filled by position, so all three tables must keep the same order of entries. A translation must
// keep each %1, %2 and %3 of its sentence, but may move them. The last entry starts with a blank
// because Fill appends it straight to the sentence before.
const THelpWords kEnglish = {
    "Plinkora help",
    "The help file %1 could not be read (%2); this is the game's own help.",
    "Back (Alt+Left)",
    "Forward (Alt+Right)",
    "First page (Alt+Home)",
    "%1 by %2, in %3",
    {"column", "columns"},
    {"row", "rows"},
    {"colour", "colours"},
    {"kind", "kinds"},
    "all seven kinds",
    "Dealt in this game type.",
    "Dealt in this game type, which has no picture of its own for it: on the board it is a plain dark square.",
    "Not dealt in this game type.",
    "The game type you are playing, %1, deals no action tiles. The pictures below are the game's own signs for "
    "them; game types that deal action tiles bring pictures of their own.",
    "The game type you are playing, %1, deals %2: about one new tile in %3 is an action tile.",
    " The kinds it does not deal are shown with the game's own signs.",
};

// The dot after %3 makes an ordinal: a chance of 20 reads "jeder 20. neue Stein".
const THelpWords kGerman = {
    "Plinkora-Hilfe",
    "Die Hilfedatei %1 ist nicht lesbar (%2); hier steht die Hilfe des Spiels selbst.",
    "Zurück (Alt+Links)",
    "Vor (Alt+Rechts)",
    "Erste Seite (Alt+Pos1)",
    "%1 mal %2, in %3",
    {"Spalte", "Spalten"},
    {"Zeile", "Zeilen"},
    {"Farbe", "Farben"},
    {"Sorte", "Sorten"},
    "alle sieben Sorten",
    "Kommt in diesem Spieltyp vor.",
    "Kommt in diesem Spieltyp vor, der dafür kein eigenes Bild hat: Auf dem Spielfeld ist er ein schlichtes dunkles Quadrat.",
    "Kommt in diesem Spieltyp nicht vor.",
    "Der Spieltyp, den du spielst, %1, hat keine Aktionssteine. Die Bilder unten sind die eigenen Zeichen des "
    "Spiels dafür; Spieltypen mit Aktionssteinen bringen eigene Bilder mit.",
    "Der Spieltyp, den du spielst, %1, hat %2: Etwa jeder %3. neue Stein ist ein Aktionsstein.",
    " Die Sorten, die er nicht hat, zeigen die eigenen Zeichen des Spiels.",
};

const THelpWords kFrench = {
    "Aide de Plinkora",
    "Impossible de lire le fichier d'aide %1 (%2)\u00a0; voici l'aide du jeu lui-même.",
    "Précédent (Alt+Gauche)",
    "Suivant (Alt+Droite)",
    "Première page (Alt+Début)",
    "%1 sur %2, en %3",
    {"colonne", "colonnes"},
    {"ligne", "lignes"},
    {"couleur", "couleurs"},
    {"sorte", "sortes"},
    "les sept sortes",
    "Présente dans ce type de jeu.",
    "Présente dans ce type de jeu, qui n'a pas d'image à lui pour elle\u00a0: sur le plateau, c'est un simple carré sombre.",
    "Absente de ce type de jeu.",
    "Le type de jeu auquel vous jouez, %1, ne distribue aucune pièce d'action. Les images ci-dessous sont les "
    "signes du jeu lui-même\u00a0; les types de jeu qui en distribuent apportent leurs propres images.",
    "Le type de jeu auquel vous jouez, %1, distribue %2\u00a0: environ une nouvelle pièce sur %3 est une pièce d'action.",
    " Les sortes qu'il ne distribue pas sont montrées avec les signes du jeu lui-même.",
};

// Code serves both as the language asked for and as the folder name; an empty one stands for
// English, whose pages lie directly in the book folder.
struct TBookLanguage {
    const char *Code;
    const THelpWords *Words;
};

// The books compiled in, each in resources/help/<code>/ beside the English one.
const TBookLanguage kBooks[] = {{"", &kEnglish}, {"de", &kGerman}, {"fr", &kFrench}};

QString FolderOf(const QString &language)
{
    return language.isEmpty() ? kBookFolder : kBookFolder + language + QLatin1Char('/');
}

// A language without pages compiled in gives the English book.
const TBookLanguage &BookOf(const QString &language)
{
    // Must run before the QFile::exists test below, which could not find pages that are not yet
    // registered.
    InitHelpResources();
    for (const TBookLanguage &book : kBooks)
        if (language == QLatin1String(book.Code) && QFile::exists(QLatin1Char(':') + FolderOf(language) + QStringLiteral("index.html")))
            return book;
    return kBooks[0];
}

} // namespace

QString ActionTileKey(int type)
{
    return type >= 0 && type < ActionTypeCount ? QLatin1String(kActionKeys[type]) : QString();
}

// Draws a plate with a sign on it for a type that has no picture of its own. All coordinates are
// grid units, so the sign looks the same at any side from 8 to 256.
QImage StandInActionPicture(int type, int side)
{
    side = qBound(8, side, 256);
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawn on a 24 × 24 grid.
    p.scale(side / 24.0, side / 24.0);
    QLinearGradient plate(0, 0, 24, 24);
    plate.setColorAt(0, QColor(232, 234, 240));
    plate.setColorAt(1, QColor(168, 172, 184));
    p.setPen(QPen(QColor(110, 114, 126), 1.0));
    p.setBrush(plate);
    p.drawRoundedRect(QRectF(1, 1, 22, 22), 3.5, 3.5);
    const QColor ink(34, 36, 48);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    // One arrow pointing left serves all four directions. It is turned about the grid's centre,
    // clockwise as y grows downwards: 1 quarter points up, 2 right, 3 down. The save and restore
    // keep the turn from affecting later drawing.
    auto arrow = [&](int quarterTurns) {
        p.save();
        p.translate(12, 12);
        p.rotate(90.0 * quarterTurns);
        p.translate(-12, -12);
        const QPointF left[] = {{4.5, 12}, {11.5, 5}, {11.5, 9.5}, {19.5, 9.5}, {19.5, 14.5}, {11.5, 14.5}, {11.5, 19}};
        p.drawPolygon(left, 7);
        p.restore();
    };
    switch (type) {
    case atBomb:
        p.drawEllipse(QPointF(11, 13.5), 6.2, 6.2);
        p.setPen(QPen(QColor(92, 80, 64), 1.8));
        p.drawLine(QPointF(15, 9), QPointF(18, 6));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 164, 28));
        p.drawEllipse(QPointF(18.5, 5.5), 2.2, 2.2);
        break;
    case atRowLeft: arrow(0); break;
    case atRowRight: arrow(2); break;
    case atColumnUp: arrow(1); break;
    case atColumnDown: arrow(3); break;
    case atBonus: {
        QPainterPath star;
        // Ten corners, 36 degrees apart, alternate between the outer radius 9 and the inner 3.9.
        // The first is at -90 degrees, straight up, at (12, 3.6).
        for (int k = 0; k < 10; ++k) {
            const double r = k % 2 == 0 ? 9.0 : 3.9;
            const double a = -M_PI / 2 + M_PI * k / 5;
            const QPointF pt(12 + r * std::cos(a), 12.6 + r * std::sin(a));
            k == 0 ? star.moveTo(pt) : star.lineTo(pt);
        }
        star.closeSubpath();
        p.setPen(QPen(QColor(150, 96, 10), 1.0));
        p.setBrush(QColor(255, 204, 40));
        p.drawPath(star);
        break;
    }
    case atSplit: {
        const QPointF left[] = {{3.5, 12}, {9, 6.5}, {9, 10}, {10.5, 10}, {10.5, 14}, {9, 14}, {9, 17.5}};
        QPointF right[7];
        // The right arrow is the left one mirrored about x = 12: its tip at 3.5 lands at 20.5.
        for (int i = 0; i < 7; ++i)
            right[i] = QPointF(24 - left[i].x(), left[i].y());
        p.drawPolygon(left, 7);
        p.drawPolygon(right, 7);
        p.drawRect(QRectF(11, 4, 2, 16));
        break;
    }
    // An unknown type gets the bare plate.
    default: break;
    }
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

// Collects all that the pages and pictures need, so that the book does not ask the game type
// again. Without a game type it describes a board of 8 by 12 with 5 colours. In either case there
// is at least one colour picture and a picture for each action type at the end.
THelpTiles THelpTiles::FromGameType(const TGameType *gameType)
{
    THelpTiles t;
    QSize tile(25, 25);
    if (gameType) {
        t.GameName = gameType->GameName();
        t.Columns = gameType->Columns();
        t.Rows = gameType->Rows();
        t.Colours = qMax(0, gameType->NrOfColors());
        const TImageList &list = gameType->BallsList();
        if (list.Width() > 0 && list.Height() > 0)
            tile = QSize(list.Width(), list.Height());
        // The figures only: a game type with thousands of colours shows the first few dozen.
        for (int i = 0; i < qMin(t.Colours, 64) && i < list.Count(); ++i)
            t.ColourPictures.push_back(WithoutKeyColour(list.GetImage(i)));
        const TActionTiles actions = gameType->GetActionTiles();
        // A chance of 0 or 1 never makes an action tile.
        if (actions.ActionTilesEnabled && actions.ActionTileChance >= 2) {
            t.ActionChance = actions.ActionTileChance;
            // One bit for each of the seven kinds, bit n for type n; the eighth bit is ignored.
            const quint8 enabled = actions.ActionTypes & 0x7F;
            // Counts dealt kinds only, because the list holds pictures for just those, in type
            // order after the colours. With 5 colours and types 0 and 3 enabled, their pictures
            // are numbers 5 and 6.
            int rank = 0;
            for (int type = 0; type < ActionTypeCount; ++type) {
                // With none enabled, every action tile is a bomb with the first picture after the colours.
                const bool dealt = enabled == 0 ? type == atBomb : (enabled >> type) & 1;
                if (!dealt)
                    continue;
                t.Dealt[size_t(type)] = true;
                const QImage own = t.Colours + rank < list.Count() ? list.GetImage(t.Colours + rank) : QImage();
                ++rank;
                if (!own.isNull()) {
                    t.ActionPictures[size_t(type)] = WithoutKeyColour(own);
                    t.OwnPicture[size_t(type)] = true;
                }
            }
        }
    } else {
        t.GameName = QStringLiteral("default");
        t.Columns = 8;
        t.Rows = 12;
        t.Colours = 5;
    }
    // Reached without a game type, or when its list gave no colour pictures. The built-in balls
    // repeat after five, so i = 5 shows BALL1 again. At least one is always added, which front()
    // below relies on.
    if (t.ColourPictures.empty()) {
        for (int i = 0; i < qMin(qMax(t.Colours, 1), 64); ++i)
            t.ColourPictures.push_back(WithoutKeyColour(LoadBitmapResource(ProgramModule, QStringLiteral("BALL%1").arg(i % 5 + 1))));
        tile = t.ColourPictures.front().size();
    }
    for (int type = 0; type < ActionTypeCount; ++type)
        if (t.ActionPictures[size_t(type)].isNull())
            t.ActionPictures[size_t(type)] = StandInActionPicture(type, qMax(tile.width(), tile.height()));
    return t;
}

// Sets words and default tiles at once, so that Fill has valid ones even when SetLanguage and
// SetTiles have not been called.
THelpBook::THelpBook()
{
    InitHelpResources();
    FTiles = THelpTiles::FromGameType(nullptr);
    FWords = &kEnglish;
}

QUrl THelpBook::Home(const QString &language)
{
    // Goes through BookOf, so a language without a book leads to the English index page instead of
    // a missing one.
    return QUrl(QStringLiteral("qrc:") + FolderOf(BookOf(language).Code) + QStringLiteral("index.html"));
}

QUrl THelpBook::ContentsFile(const QString &language)
{
    return QUrl(QStringLiteral("qrc:") + FolderOf(BookOf(language).Code) + QStringLiteral("contents.hhc"));
}

QString THelpBook::BookLanguage(const QString &helpFileName)
{
    // The name a language file gives its help: the English one's, with the language after "_".
    static const QRegularExpression name(QStringLiteral("^PlinkNG_([a-z]{2,3})\\.chm$"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = name.match(helpFileName);
    // "PlinkNG_de.chm" gives "de". A name without a language part gives an empty string, and so
    // does a language that has no book; both mean English.
    return m.hasMatch() ? QString::fromLatin1(BookOf(m.captured(1).toLower()).Code) : QString();
}

void THelpBook::SetLanguage(const QString &language)
{
    const TBookLanguage &book = BookOf(language);
    // Keeps the code of the book found, not the one asked for, so it is empty when English stands
    // in.
    FLanguage = QString::fromLatin1(book.Code);
    FWords = book.Words;
}

bool THelpBook::InBook(const QUrl &url)
{
    // File relies on this test alone. A path with ".." could begin with the book's folder and
    // still name a resource outside it.
    return url.scheme() == QLatin1String("qrc") && url.path().startsWith(kBookFolder) && !url.path().contains(QLatin1String(".."));
}

bool THelpBook::IsPictureUrl(const QUrl &url)
{
    return url.scheme() == kPictureScheme;
}

QUrl THelpBook::PictureUrl(const QString &name) const
{
    QUrl url;
    url.setScheme(kPictureScheme);
    url.setPath(name);
    // The number changes with each SetTiles, so a viewer that caches pictures by URL asks anew for
    // tiles. Picture looks only at the path, and an older number therefore still gets the present
    // tiles. Glyphs do not depend on the game type and need no number.
    if (name.startsWith(QLatin1String("tile/")))
        url.setQuery(QStringLiteral("v=%1").arg(FGeneration));
    return url;
}

void THelpBook::SetTiles(THelpTiles tiles)
{
    FTiles = std::move(tiles);
    // Pages already handed out keep their old text and URLs; Page has to be called again to show
    // the new tiles.
    ++FGeneration;
}

QByteArray THelpBook::File(const QUrl &url) const
{
    // An address outside the book and a missing file both give an empty array, which Page turns
    // into an empty string.
    if (!InBook(url))
        return QByteArray();
    QFile file(QLatin1Char(':') + url.path());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString THelpBook::Page(const QUrl &url) const
{
    const QByteArray bytes = File(url);
    if (bytes.isEmpty())
        return QString();
    return Fill(QString::fromUtf8(bytes));
}

QImage THelpBook::Picture(const QUrl &url) const
{
    if (!IsPictureUrl(url))
        return QImage();
    const QString name = url.path();
    // The numbers given to mid are the lengths of the prefixes: 6 for "glyph/", and 12 for
    // "tile/colour/" below.
    if (name.startsWith(QLatin1String("glyph/")))
        return Glyph(name.mid(6));
    if (name.startsWith(QLatin1String("tile/colour/"))) {
        bool ok = false;
        const int i = name.mid(12).toInt(&ok);
        // Anything but a number within the list, such as "tile/colour/x", gives a null image.
        return ok && i >= 0 && size_t(i) < FTiles.ColourPictures.size() ? Shown(FTiles.ColourPictures[size_t(i)]) : QImage();
    }
    for (int type = 0; type < ActionTypeCount; ++type)
        if (name == QLatin1String("tile/") + ActionTileKey(type))
            return Shown(FTiles.ActionPictures[size_t(type)]);
    return QImage();
}

// Takes the picture unscaled and states the size Picture will deliver for the same name, so the
// two must apply ShownSize to the same names. A null picture produces no tag at all.
QString THelpBook::ImageTag(const QString &name, const QImage &picture) const
{
    // Tiles are shown larger; button glyphs as big as on their buttons.
    const QSize size = name.startsWith(QLatin1String("tile/")) ? ShownSize(picture.size()) : picture.size();
    if (size.isEmpty())
        return QString();
    return QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%3\" style=\"vertical-align: middle\">")
        .arg(PictureUrl(name).toString(QUrl::FullyEncoded).toHtmlEscaped())
        .arg(size.width())
        .arg(size.height());
}

// Replaces the gaps in one pass from left to right, copying the text between them. Inserted text
// is not searched again, so a game name containing "{{" stays plain text.
QString THelpBook::Fill(QString page) const
{
    static const QRegularExpression gap(QStringLiteral("\\{\\{([a-z]+)(?::([A-Za-z0-9]+))?\\}\\}"));
    QString out;
    qsizetype done = 0;
    auto it = gap.globalMatch(page);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(page).mid(done, m.capturedStart() - done);
        done = m.capturedEnd();
        const QString what = m.captured(1);
        const QString arg = m.captured(2);
        // Stays -1 when the argument names no action tile; "tile" and "dealt" then fall through to
        // the last branch.
        int type = -1;
        for (int k = 0; k < ActionTypeCount; ++k)
            if (arg == ActionTileKey(k))
                type = k;
        const THelpWords &w = *FWords;
        if (what == QLatin1String("game")) {
            out += FTiles.GameName.toHtmlEscaped();
        } else if (what == QLatin1String("board")) {
            // Handing over all three values at once keeps a % in one of them from being taken for
            // a placeholder. The default tiles give "8 columns by 12 rows, in 5 colours".
            out += Utf8(w.Board).arg(Plural(FTiles.Columns, w.Column), Plural(FTiles.Rows, w.Row), Plural(FTiles.Colours, w.Colour));
        } else if (what == QLatin1String("colours")) {
            for (size_t i = 0; i < FTiles.ColourPictures.size(); ++i)
                out += ImageTag(QStringLiteral("tile/colour/%1").arg(i), FTiles.ColourPictures[i]) + QStringLiteral("&nbsp;");
        } else if (what == QLatin1String("tile") && type >= 0) {
            out += ImageTag(QLatin1String("tile/") + arg, FTiles.ActionPictures[size_t(type)]);
        } else if (what == QLatin1String("dealt") && type >= 0) {
            if (FTiles.Dealt[size_t(type)])
                out += Utf8(FTiles.OwnPicture[size_t(type)] ? w.Dealt : w.DealtWithoutPicture);
            else
                out += Utf8(w.NotDealt);
        } else if (what == QLatin1String("actions")) {
            // Decides the wording: 0 takes the sentence without action tiles, 3 reads "3 kinds"
            // followed by the remark on the kinds not dealt, and 7 reads "all seven kinds" without
            // it.
            int kinds = 0;
            for (bool d : FTiles.Dealt)
                kinds += d ? 1 : 0;
            const QString name = QStringLiteral("<b>%1</b>").arg(FTiles.GameName.toHtmlEscaped());
            if (kinds == 0)
                out += Utf8(w.NoActionTiles).arg(name);
            else
                out += Utf8(w.ActionTiles)
                           .arg(name, kinds == ActionTypeCount ? Utf8(w.AllKinds) : Plural(kinds, w.Kind))
                           .arg(FTiles.ActionChance)
                    + (kinds < ActionTypeCount ? Utf8(w.SomeKindsNotDealt) : QString());
        } else if (what == QLatin1String("glyph")) {
            // A name with no bitmap gives a null glyph and an empty tag, so the gap simply
            // disappears.
            out += ImageTag(QLatin1String("glyph/") + arg, Glyph(arg));
        } else {
            // An unknown gap is put back as it was, which makes a misspelt one visible on the
            // page.
            out += m.captured(0);
        }
    }
    // The text after the last gap; for a page without gaps, done is still 0 and this is the whole
    // page.
    out += QStringView(page).mid(done);
    return out;
}

} // namespace plk
