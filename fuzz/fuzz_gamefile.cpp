// Arbitrary bytes as a game type file. Beyond not crashing, hanging or taking memory without
// bound: the result is either exactly the default game, or a game type whose board fits the
// limits and whose tile list holds only pictures of the tile size. The designer's document
// reader takes the same bytes: what it accepts, its writer must save so that it reads back the
// same, and saving that again must give the same bytes.

#include "gametype/GameType.h"
#include "gametype/GameTypeFile.h"

#include <QtGlobal>

#include <cstdint>
#include <cstdlib>

namespace {

void Quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

plk::TGameType *Game = nullptr;

bool IsDefaultGame(const plk::TGameType &g)
{
    return g.NrOfColors() == 5 && g.Rows() == 12 && g.Columns() == 8 && g.Steinbreite() == 25 && g.Steinhoehe() == 25
           && g.BallsList().Count() == 5 && g.Animations().Count() == 0 && g.Background().isNull()
           && g.SoundData(plk::gsNewGame).isEmpty() && g.NrRowsOrig() == 0;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qInstallMessageHandler(Quiet);
    // "[New]" reads nothing at construction; the save folder is never touched by ReadGameFileBytes.
    Game = new plk::TGameType(nullptr, QStringLiteral("[New]"), QStringLiteral("/nonexistent/"));
    return 0;
}

namespace {

// Through the designer's reader and writer and back.
void RoundTrip(const QByteArray &bytes)
{
    plk::TGameTypeFileError error;
    const plk::TGameTypeFile doc = plk::ReadGameTypeFile(bytes, &error);
    if (!error.Message.isEmpty())
        return;
    const QByteArray written = plk::WriteGameTypeFile(doc);
    plk::TGameTypeFileError again;
    const plk::TGameTypeFile reread = plk::ReadGameTypeFile(written, &again);
    if (!again.Message.isEmpty() || !plk::CompareGameTypeFiles(doc, reread).isEmpty())
        abort();
    if (plk::WriteGameTypeFile(reread) != written)
        abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    RoundTrip(bytes);
    plk::TGameType &g = *Game;
    g.SetGameName(QStringLiteral("[New]"));
    // The built-in tile pictures are there, so building the default game cannot fail: an
    // exception here is a fault and ends the run.
    g.ReadGameFileBytes(bytes);

    if (g.GameName() == QLatin1String("default") && IsDefaultGame(g))
        return 0;
    // Not the default game (a file may name itself "default" too): the board must fit.
    if (g.Rows() < 0 || g.Columns() < 0 || qint64(g.Rows()) * g.Columns() > plk::MaxBoardTiles)
        abort();
    if (g.Steinbreite() < 0 || g.Steinhoehe() < 0 || g.Steinbreite() > plk::MaxTileSide
        || g.Steinhoehe() > plk::MaxTileSide)
        abort();
    if (g.NrRowsOrig() != g.Rows() || g.NrColumnsOrig() != g.Columns())
        abort();
    const plk::TImageList &tiles = g.BallsList();
    if (tiles.Width() != g.Steinbreite() || tiles.Height() != g.Steinhoehe())
        abort();
    for (int i = 0; i < tiles.Count(); ++i) {
        const QImage img = tiles.GetImage(i);
        if (img.width() != tiles.Width() || img.height() != tiles.Height() || img.format() != QImage::Format_RGB32)
            abort();
    }
    for (int slot = 0; slot < plk::GameSoundCount; ++slot)
        if (g.SoundData(slot).size() > qsizetype(size))
            abort();
    if (!g.Background().isNull() && g.Background().format() != QImage::Format_RGB32)
        abort();
    return 0;
}
