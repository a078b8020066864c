// Plays seeded deals of the built-in game (8 x 12, five colours, no action tiles) to their end
// two ways, on the board value alone, and prints one line per way:
//   largest mean_points=... cleared=...            always the largest group
//   hint200 mean_points=... cleared=... hint_ms=... always the hint, 200 ms for each move
// Points leave the clock out; hint_ms is the median time to the hint's first answer.
//
//   hint_bench [deals, 100 by default] [budget_ms, 200 by default]
//   hint_bench --seed S [budget_ms]   the hint for the deal of one seed, and its line
//
// Deals use the seeds 1..deals, drawn as the board deals them.

#include "BenchCommon.h"
#include "engine/BoardValue.h"
#include "engine/Hint.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace plk;

namespace {

constexpr int Columns = 8, Rows = 12, Colours = 5;

TBoardValue Deal(quint32 seed)
{
    return DealValue(Columns, Rows, Colours, TActionTiles(), seed);
}

struct TOutcome {
    int Points = 0;
    bool Cleared = false;
};

TOutcome PlayLargest(quint32 seed)
{
    const THintResult line = LargestGroupLine(Deal(seed), THintGame());
    return {line.Points, line.Left == 0};
}

TOutcome PlayHints(quint32 seed, qint64 budgetMs, std::vector<double> &firstAnswerMs)
{
    TBoardValue board = Deal(seed);
    THintGame game;
    TRulesScratch scratch;
    std::vector<THintCell> line;
    for (;;) {
        THintLimits limits;
        limits.BudgetMs = budgetMs;
        limits.Seed = seed * 7919u + quint32(game.Moves);
        const auto start = std::chrono::steady_clock::now();
        bool first = true;
        const THintResult hint = FindHint(board, game, limits, line, [&](const THintResult &) {
            if (first)
                firstAnswerMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            first = false;
        });
        if (!hint.Found)
            break;
        const TMovePlan plan = PlanMove(board, hint.Move.Column, hint.Move.Row, scratch);
        if (!plan.IsMove)
            break; // cannot happen: the hint is a move of this very board
        ApplyMove(board, plan);
        ++game.Moves;
        game.Bonus += plan.Bonus;
        game.BestMove = qMax(game.BestMove, int(plan.Removed.size()));
        line.assign(hint.Line.begin() + 1, hint.Line.end());
    }
    return {GamePoints(Columns, Rows, board.Count(), game.Moves, game.Bonus, game.BestMove, 0), board.Count() == 0};
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "--seed") == 0) {
        const quint32 seed = quint32(std::strtoul(argv[2], nullptr, 10));
        THintLimits limits;
        limits.BudgetMs = argc >= 4 ? std::atoll(argv[3]) : 200;
        limits.Seed = seed;
        const THintResult hint = FindHint(Deal(seed), THintGame(), limits);
        std::printf("hint seed=%u found=%d column=%d row=%d points=%d left=%d games=%lld line=", seed, hint.Found ? 1 : 0,
                    hint.Move.Column, hint.Move.Row, hint.Points, hint.Left, static_cast<long long>(hint.Games));
        for (const THintCell &c : hint.Line)
            std::printf("%d,%d;", c.Column, c.Row);
        std::printf("\n");
        return 0;
    }
    const int deals = argc >= 2 ? std::max(1, std::atoi(argv[1])) : 100;
    const qint64 budgetMs = argc >= 3 ? std::max(1LL, std::atoll(argv[2])) : 200;

    double sum = 0;
    int cleared = 0;
    for (int i = 1; i <= deals; ++i) {
        const TOutcome o = PlayLargest(quint32(i));
        sum += o.Points;
        cleared += o.Cleared ? 1 : 0;
    }
    std::printf("largest mean_points=%.1f cleared=%d\n", sum / deals, cleared);
    std::fflush(stdout);

    sum = 0;
    cleared = 0;
    std::vector<double> firstMs;
    for (int i = 1; i <= deals; ++i) {
        const TOutcome o = PlayHints(quint32(i), budgetMs, firstMs);
        sum += o.Points;
        cleared += o.Cleared ? 1 : 0;
        std::fprintf(stderr, "deal %d points=%d cleared=%d\n", i, o.Points, o.Cleared ? 1 : 0);
    }
    std::printf("hint%lld mean_points=%.1f cleared=%d hint_ms=%.3f\n", static_cast<long long>(budgetMs), sum / deals,
                cleared, bench::Median(firstMs));
    return 0;
}
