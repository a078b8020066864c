// Plays random legal moves on dealt boards of three sizes and prints, per size, the median time
// of one move: its computation alone (the whole click less the time spent inside animations)
// and the whole click with its animation steps run at interval 0. A fresh board is dealt when
// the game ends or less than half the board is left. How long the deals took goes to stderr,
// so stdout stays one line per size.

#include "BenchCommon.h"
#include "engine/Spielfeld.h"
#include "engine/Stein.h"

#include <QElapsedTimer>
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

using namespace plk;
using plk::bench::Median;
using plk::bench::Playable;

namespace {

constexpr int MovesPerSize = 200;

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

void Measure(int columns, int rows)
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
        QElapsedTimer clock;
        clock.start();
        t->Clicked();
        const qint64 total = clock.nsecsElapsed();
        const qint64 anim = board->AnimationNanoseconds() - animBefore;
        compute.push_back((total - anim) / 1e3);
        animated.push_back(total / 1e3);
    }
    std::printf("%dx%d compute_us=%.1f animated_us=%.1f\n", columns, rows, Median(compute), Median(animated));
    std::fflush(stdout);
    std::fprintf(stderr, "%dx%d deals=%zu deal_ms median=%.1f max=%.1f\n", columns, rows, deals.size(), Median(deals),
                 deals.empty() ? 0.0 : *std::max_element(deals.begin(), deals.end()));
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
        const QStringList parts = arg.split('x');
        if (parts.size() == 2 && parts[0].toInt() > 0 && parts[1].toInt() > 0)
            sizes.emplace_back(parts[0].toInt(), parts[1].toInt());
    }
    if (sizes.empty())
        sizes = {{12, 8}, {50, 50}, {200, 200}};
    for (const auto &[columns, rows] : sizes)
        Measure(columns, rows);
    return 0;
}
