// Prints the cost of painting one animation frame of a move, as the window paints it: the board
// widget paints the part of the board a frame changed, at 100 % and at 200 % zoom, for the
// default board (8 x 12 tiles of 25 pixels) and a 50 x 50 board of the same tiles. The board has
// the tiled background the window gives it, and at 200 % the @2x tile and device-scale background pictures.
// One line per case with the median over every frame of many moves:
//   board=8x12 zoom=100 frames=... frame_us=... max_us=...
// Runs on the offscreen platform unless another is asked for; QT_SCALE_FACTOR=2 measures a
// screen of ratio 2 as well.

#include "BenchCommon.h"
#include "engine/Spielfeld.h"
#include "engine/Stein.h"
#include "gametype/GameType.h"
#include "shell/BackTiles.h"
#include "shell/BoardWidget.h"
#include "shell/TilePictures2x.h"
#include "shell/PicPanel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

using namespace plk;
using plk::bench::Median;
using plk::bench::Playable;

namespace {

constexpr int MovesPerCase = 60;
// Frames this far apart are painted one by one, as on screen, where they are 30 ms apart.
constexpr int FrameIntervalMs = 10;

// Times every paint of the board while a move runs. The frames of a move come from a timer in
// the move's own event loop; the updates a frame asks for are painted together before the next
// frame, as on screen, so one paint is one frame.
class TTimedBoardWidget : public TBoardWidget {
public:
    bool Timing = false;
    std::vector<double> FrameUs;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        if (!Timing) {
            TBoardWidget::paintEvent(event);
            return;
        }
        QElapsedTimer clock;
        clock.start();
        TBoardWidget::paintEvent(event);
        FrameUs.push_back(clock.nsecsElapsed() / 1000.0);
    }
};

void Measure(const QString &savePath, int columns, int rows, int zoomPercent)
{
    const qreal zoom = zoomPercent / 100.0;
    TGameType gt(nullptr, QStringLiteral("default"), savePath);
    std::mt19937 rng(quint32(columns * 1000 + rows));
    quint32 seed = 4711;

    // The window's background for the board: the first skin tile, brightened, as the panel
    // behind the board tiles it; finer where the board is zoomed.
    TBackTiles tiles(1);
    TPicPanel panel;
    panel.SetZoom(zoom);
    panel.SetTileBitmap(&tiles.Picture());
    panel.SetTileBitmap2x(zoom * panel.devicePixelRatioF() > 1 ? &tiles.Picture2x() : nullptr);
    panel.SetBrightness(80);

    TTimedBoardWidget view;
    std::unique_ptr<TSpielfeld> board;
    std::vector<double> frames;
    int moves = 0;
    while (moves < MovesPerCase) {
        if (!board || board->IsGameOver() || board->StonesLeft() < columns * rows / 2) {
            view.SetBoard(nullptr);
            board = std::make_unique<TSpielfeld>();
            board->SetAnimationInterval(FrameIntervalMs);
            board->Clock = [] { return 46000.5; };
            board->SeedSource = [s = seed++] { return s; };
            board->SetColumns(columns);
            board->SetRows(rows);
            board->SetNrOfColors(gt.NrOfColors());
            board->SetSteinhoehe(gt.Steinhoehe());
            board->SetSteinbreite(gt.Steinbreite());
            board->SetBallsList(&gt.BallsList());
            board->UpdateSize();
            board->SetBgColor(gt.BgColor() == clNone ? TColor(0xC56A31) : gt.BgColor());
            board->SetDrawType(gt.DrawType());
            board->SetRemovalAnimation(gt.GetRemovalAnimation());
            board->SetActionTiles(gt.GetActionTiles());
            panel.resize(qRound(board->Width() * zoom), qRound(board->Height() * zoom));
            panel.Retile();
            gt.Background() = panel.PanelPicture();
            board->SetBackground(&gt.Background());
            const qreal scale = zoom * view.devicePixelRatioF();
            if (scale != 1)
                board->SetDeviceBackground(panel.RenderFace(QRectF(QPointF(0, 0), QSizeF(gt.Background().size())), scale));
            if (scale > 1)
                board->SetTilePictures2x(TilePictures2x(gt.BallsList()));
            view.SetZoom(zoom);
            view.SetBoard(board.get());
            view.show();
            board->NewGame();
            QCoreApplication::processEvents();
        }
        std::vector<TStein *> playable;
        for (TStein *t = board->FirstChild(); t; t = TSpielfeld::NextChild(t))
            if (Playable(t))
                playable.push_back(t);
        if (playable.empty()) {
            board.reset();
            continue;
        }
        // What the last move left to paint is painted before this one is timed.
        QCoreApplication::processEvents();
        view.FrameUs.clear();
        view.Timing = true;
        board->Click(playable[rng() % playable.size()]);
        view.Timing = false;
        frames.insert(frames.end(), view.FrameUs.begin(), view.FrameUs.end());
        ++moves;
    }
    view.SetBoard(nullptr);
    const double worst = frames.empty() ? 0 : *std::max_element(frames.begin(), frames.end());
    std::printf("board=%dx%d zoom=%d frames=%zu frame_us=%.1f max_us=%.1f\n", columns, rows, zoomPercent, frames.size(),
                Median(frames), worst);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir save;
    const QString savePath = save.path() + QLatin1Char('/');
    for (const auto &[columns, rows] : {std::pair{8, 12}, std::pair{50, 50}})
        for (int zoom : {100, 200})
            Measure(savePath, columns, rows, zoom);
    return 0;
}
