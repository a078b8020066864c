// Plays random legal moves on dealt boards of three sizes and prints, per size, the median time
// of one move: its computation alone (the whole click less the time spent inside animations)
// and the whole click with its animation steps run at interval 0. A fresh board is dealt when
// the game ends or less than half the board is left. How long the deals took goes to stderr,
// so stdout stays one line per size, and a last line with how many times the 50 x 50 move the
// 200 x 200 move costs, when both were measured.
//
//   engine_bench [--moves=N] [COLUMNSxROWS ...]
//
// Run under callgrind (bench/engine_bench_ir.sh), every timed move's computation is dumped
// on its own, so that its instructions can be counted on a machine busy with other work: the
// collection is switched on for the click alone and switched off inside every animation by
// the script's --toggle-collect.

#include "BenchCommon.h"
#include "engine/Spielfeld.h"
#include "engine/Stein.h"

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
// Without valgrind's header the requests are nothing, as they are outside callgrind anyway.
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_TOGGLE_COLLECT
#define CALLGRIND_DUMP_STATS_AT(name)
#endif

#include <QElapsedTimer>
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <vector>

using namespace plk;
using plk::bench::Median;
using plk::bench::Playable;

namespace {

int MovesPerSize = 200;

struct TFigures {
    double Compute = 0;
    double Animated = 0;
};

std::unique_ptr<TSpielfeld> Deal(int columns, int rows, quint32 seed, double &dealMs)
{
    auto board = std::make_unique<TSpielfeld>();
    board->SetAnimationInterval(0);
    board->Clock = [] { return 46000.5; };
    board->SeedSource = [seed] { return seed; };
    board->SetNrOfColors(5);
    board->SetColumns(columns);
    board->SetRows(rows);
    TActionTiles action;
    action.ActionTilesEnabled = true;
    action.ActionTypes = 0x7F;
    action.ActionTileChance = 10;
    board->SetActionTiles(action);
    QElapsedTimer clock;
    clock.start();
    board->NewGame();
    dealMs = clock.nsecsElapsed() / 1e6;
    return board;
}

TFigures Measure(int columns, int rows)
{
    std::mt19937 rng(quint32(columns * 1000 + rows));
    quint32 seed = 4711;
    std::vector<double> compute, animated, deals;
    std::unique_ptr<TSpielfeld> board;
    TStoneList dealt;
    while (int(compute.size()) < MovesPerSize) {
        // Action tiles set each other off: on large boards one of them often clears nearly
        // everything, and the moves after it would be timed on a board of another size.
        if (!board || board->IsGameOver() || board->StonesLeft() < columns * rows / 2) {
            double ms = 0;
            board = Deal(columns, rows, seed++, ms);
            deals.push_back(ms);
            dealt = board->Children();
        }
        // Random dealt tiles until one is on the board and playable: a scan of the whole board
        // here would bring every tile into the caches just before the timed click.
        TStein *t = nullptr;
        for (int tries = 0; tries < 100000 && !t; ++tries) {
            TStein *c = dealt[rng() % dealt.size()];
            if (c->OnBoard() && Playable(c))
                t = c;
        }
        if (!t) {
            board.reset(); // nothing left to play (or too little to find)
            continue;
        }
        const qint64 animBefore = board->AnimationNanoseconds();
        CALLGRIND_ZERO_STATS;
        CALLGRIND_TOGGLE_COLLECT;
        QElapsedTimer clock;
        clock.start();
        t->Clicked();
        const qint64 total = clock.nsecsElapsed();
        CALLGRIND_TOGGLE_COLLECT;
        CALLGRIND_DUMP_STATS_AT(qPrintable(QStringLiteral("move %1x%2").arg(columns).arg(rows)));
        const qint64 anim = board->AnimationNanoseconds() - animBefore;
        compute.push_back((total - anim) / 1e3);
        animated.push_back(total / 1e3);
    }
    std::printf("%dx%d compute_us=%.1f animated_us=%.1f\n", columns, rows, Median(compute), Median(animated));
    std::fflush(stdout);
    std::fprintf(stderr, "%dx%d deals=%zu deal_ms median=%.1f max=%.1f\n", columns, rows, deals.size(), Median(deals),
                 deals.empty() ? 0.0 : *std::max_element(deals.begin(), deals.end()));
    return {Median(compute), Median(animated)};
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Sizes may be named on the command line ("200x200"), to profile one of them alone.
    std::vector<std::pair<int, int>> sizes;
    for (const QString &arg : app.arguments().mid(1)) {
        if (arg.startsWith(QLatin1String("--moves="))) {
            MovesPerSize = qMax(1, arg.mid(8).toInt());
            continue;
        }
        const QStringList parts = arg.split('x');
        if (parts.size() == 2 && parts[0].toInt() > 0 && parts[1].toInt() > 0)
            sizes.emplace_back(parts[0].toInt(), parts[1].toInt());
    }
    if (sizes.empty())
        sizes = {{12, 8}, {50, 50}, {200, 200}};
    std::map<std::pair<int, int>, TFigures> figures;
    for (const auto &[columns, rows] : sizes)
        figures[{columns, rows}] = Measure(columns, rows);
    // The goal: a move on the largest board costs what it touches, at most a few times the
    // move on a board of 50 x 50.
    const auto small = figures.find({50, 50}), large = figures.find({200, 200});
    if (small != figures.end() && large != figures.end() && small->second.Compute > 0 && small->second.Animated > 0)
        std::printf("ratio_200x200_to_50x50 compute=%.2f animated=%.2f\n", large->second.Compute / small->second.Compute,
                    large->second.Animated / small->second.Animated);
    return 0;
}
