// What the designer spends on a large game type (about 4 MB: a bitmap background, tile and
// animation strips, seven sounds): opening it (its document reader, and the game's reader for
// comparison), saving it unchanged and freshly encoded, saving it to a file (atomically, flushed
// to the disk), checking it, and dealing the preview board from it the way the game deals.
// Prints the median of several runs of each, one line each.

#include "BenchCommon.h"
#include "engine/Spielfeld.h"
#include "gametype/GameType.h"
#include "gametype/GameTypeCheck.h"
#include "gametype/GameTypeFile.h"
#include "media/ImageList.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <vector>

using namespace plk;
using plk::bench::Median;

namespace {

constexpr int Runs = 15;
constexpr int Tile = 32;
constexpr int Colours = 8;

QImage Picture(int w, int h, quint32 seed)
{
    QImage img(w, h, QImage::Format_RGB32);
    quint32 s = seed;
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            s = s * 1664525u + 1013904223u; // a little noise, so nothing compresses to nothing
            line[x] = qRgb((x * 255 / w + (s >> 28)) & 0xFF, (y * 255 / h) & 0xFF, int(seed * 40 + (s >> 30)) & 0xFF);
        }
    }
    return img;
}

QByteArray Wave(int samples)
{
    QByteArray data(samples * 2, '\0');
    for (int i = 0; i < samples; ++i)
        data[2 * i + 1] = char((i * 7) & 0x3F);
    QByteArray out("RIFF");
    const auto u32 = [&](quint32 v) { out.append(reinterpret_cast<const char *>(&v), 4); };
    const auto u16 = [&](quint16 v) { out.append(reinterpret_cast<const char *>(&v), 2); };
    u32(36 + data.size());
    out += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(22050);
    u32(44100);
    u16(2);
    u16(16);
    out += "data";
    u32(data.size());
    return out + data;
}

TGameTypeFile LargeGameType()
{
    TGameTypeFile doc;
    doc.Records = TGameTypeFile::WriterOrder();
    doc.GameName = QStringLiteral("Riesig");
    doc.Beschreibung = QStringLiteral("A large game type for measuring");
    doc.NrOfColors = Colours;
    doc.Columns = 40;
    doc.Rows = 30;
    doc.Steinbreite = doc.Steinhoehe = Tile;
    doc.FramesPerAnimation = 8;
    // One strip of the colours, then the seven action tiles one by one.
    doc.Tiles.append(TFilePicture{QByteArray(), Picture(Tile * Colours, Tile, 1)});
    for (int k = 0; k < ActionTypeCount; ++k)
        doc.Tiles.append(TFilePicture{QByteArray(), Picture(Tile, Tile, 10 + k)});
    doc.ActionTiles = TActionTiles{true, 0x7F, 15};
    doc.AnimateRemoval = doc.AnimateUndo = doc.AnimationPerColor = true;
    doc.AnimationFrames = 8;
    for (int kind = 0; kind < Colours + ActionTypeCount; ++kind)
        doc.Animations.append(TFilePicture{QByteArray(), Picture(Tile * 8, Tile, 100 + kind)});
    doc.UseJPEGback = false;
    doc.Background.Image = Picture(doc.Columns * Tile, doc.Rows * Tile, 7);
    doc.DrawType = dtShowBack;
    for (int slot = 0; slot < GameSoundCount; ++slot)
        doc.Sounds[size_t(slot)] = Wave(22050 / 2);
    doc.WebScoreURL = QStringLiteral("https://scores.example/plinkora/");
    return doc;
}

double TimeMs(const std::function<void()> &work)
{
    std::vector<double> ms;
    for (int i = 0; i < Runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        work();
        ms.push_back(clock.nsecsElapsed() / 1e6);
    }
    return Median(ms);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const QByteArray file = WriteGameTypeFile(LargeGameType());
    std::printf("file_bytes=%lld\n", static_cast<long long>(file.size()));

    TGameTypeFile doc;
    std::printf("open_document_ms=%.2f\n", TimeMs([&] { doc = ReadGameTypeFile(file); }));
    TGameType game(nullptr, QStringLiteral("[New]"), QStringLiteral("/nonexistent/"));
    std::printf("open_in_game_ms=%.2f\n", TimeMs([&] { game.ReadGameFileBytes(file); }));

    QByteArray saved;
    std::printf("save_unchanged_ms=%.2f\n", TimeMs([&] { saved = WriteGameTypeFile(doc); }));
    if (saved != file)
        std::fprintf(stderr, "unchanged save differs from the file\n");
    TGameTypeFile fresh = doc;
    for (TFilePicture &p : fresh.Tiles)
        p.Encoded.clear();
    for (TFilePicture &p : fresh.Animations)
        p.Encoded.clear();
    fresh.Background.Encoded.clear();
    std::printf("save_encoding_all_ms=%.2f\n", TimeMs([&] { saved = WriteGameTypeFile(fresh); }));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Riesig.plk"));
    std::printf("save_to_disk_ms=%.2f\n", TimeMs([&] { SaveGameTypeFile(path, doc); }));
    std::printf("check_ms=%.2f\n", TimeMs([&] { CheckGameType(doc); }));

    // The preview: a board dealt by the engine from the document's values and cut tiles.
    std::vector<double> dealMs;
    quint32 seed = 4711;
    for (int i = 0; i < Runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        TImageList tiles(doc.Steinbreite, doc.Steinhoehe);
        for (const QImage &img : doc.TileImages())
            tiles.Add(img);
        TSpielfeld board;
        board.SetAnimationInterval(0);
        board.SeedSource = [&seed] { return seed++; };
        board.SetNrOfColors(doc.NrOfColors);
        board.SetColumns(doc.Columns);
        board.SetRows(doc.Rows);
        board.SetSteinbreite(doc.Steinbreite);
        board.SetSteinhoehe(doc.Steinhoehe);
        board.SetBallsList(&tiles);
        board.SetActionTiles(doc.ActionTiles);
        board.SetDrawType(doc.DrawType);
        board.UpdateSize();
        board.NewGame();
        dealMs.push_back(clock.nsecsElapsed() / 1e6);
    }
    std::printf("preview_deal_ms=%.2f (%dx%d)\n", Median(dealMs), doc.Columns, doc.Rows);
    return 0;
}
