#include "engine/Hint.h"

#include "engine/EngineTypes.h"

#include <algorithm>
#include <chrono>

namespace plk {

namespace {

struct TCandidate {
    THintCell Cell;
    int Size = 0;
    qint32 Type = 0;
    bool Action = false;
};

// Groups and action tiles, as HintMoves lists them, with what the play-outs choose by.
std::vector<TCandidate> Candidates(const TBoardValue &v, TRulesScratch &scratch)
{
    std::vector<TCandidate> out;
    scratch.Clear(v);
    std::vector<std::pair<int, int>> stack;
    for (int c = 0; c < v.Columns(); ++c) {
        if (v.ColumnCount(c) == 0)
            continue;
        for (int r = v.Rows() - 1; r >= 0; --r) {
            const TCellCode &cell = v.At(c, r);
            if (cell.Empty() || scratch.Marked(v, c, r))
                continue;
            scratch.Mark(v, c, r);
            if (cell.IsAction()) {
                if (cell.ActionType() != atBonus)
                    out.push_back({{c, r}, 1, cell.Type, true});
                continue;
            }
            // The group's size, by the same neighbours a click walks.
            int size = 0;
            stack.assign(1, {c, r});
            while (!stack.empty()) {
                const auto [sc, sr] = stack.back();
                stack.pop_back();
                ++size;
                static const int dc[4] = {0, -1, 1, 0};
                static const int dr[4] = {-1, 0, 0, 1};
                for (int k = 0; k < 4; ++k) {
                    const int nc = sc + dc[k], nr = sr + dr[k];
                    const TCellCode *nb = v.Find(nc, nr);
                    if (nb && !nb->IsAction() && nb->Type == cell.Type && !scratch.Marked(v, nc, nr)) {
                        scratch.Mark(v, nc, nr);
                        stack.push_back({nc, nr});
                    }
                }
            }
            if (size >= 2)
                out.push_back({{c, r}, size, cell.Type, false});
        }
    }
    return out;
}

struct TRng {
    quint64 State;
    quint32 Next()
    {
        State = State * 6364136223846793005ull + 1442695040888963407ull;
        return quint32(State >> 33);
    }
    int Below(int n) { return n <= 1 ? 0 : int(Next() % quint32(n)); }
};

// A game played on from a position: its moves and what they add to the points.
struct TPlayout {
    std::vector<THintCell> Line;
    int Bonus = 0;
    int Best = 0;
    int Left = 0;
    bool Valid = true;
};

class TSearch {
public:
    TSearch(const TBoardValue &v, const THintGame &game) : Root(v), Game(game) {}

    int Points(const TPlayout &p) const
    {
        return GamePoints(Root.Columns(), Root.Rows(), p.Left, Game.Moves + int(p.Line.size()), Game.Bonus + p.Bonus,
                          qMax(Game.BestMove, p.Best), 0);
    }

    // Plays the given moves (stopping at the first that is no move), then on to the end by the
    // policy: rng null takes the largest group every time.
    TPlayout Play(const std::vector<THintCell> &prefix, size_t prefixLength, TRng *rng, qint32 tabu)
    {
        TPlayout p;
        Work = Root;
        for (size_t i = 0; i < prefixLength && i < prefix.size(); ++i) {
            if (!Step(p, prefix[i])) {
                p.Valid = i > 0;
                break;
            }
        }
        for (;;) {
            // A game on a large board is long: a stop is looked for at every move.
            if (Stopped && Stopped()) {
                p.Valid = false;
                break;
            }
            const std::vector<TCandidate> moves = Candidates(Work, Scratch);
            if (moves.empty())
                break;
            Step(p, Choose(moves, rng, tabu));
        }
        p.Left = Work.Count();
        return p;
    }

    std::function<bool()> Stopped;

private:
    bool Step(TPlayout &p, const THintCell &cell)
    {
        const TMovePlan plan = PlanMove(Work, cell.Column, cell.Row, Scratch);
        if (!plan.IsMove)
            return false;
        ApplyMove(Work, plan);
        p.Line.push_back(cell);
        p.Bonus += plan.Bonus;
        p.Best = qMax(p.Best, int(plan.Removed.size()));
        return true;
    }

    THintCell Choose(const std::vector<TCandidate> &moves, TRng *rng, qint32 tabu)
    {
        if (!rng) {
            const TCandidate *best = &moves.front();
            for (const TCandidate &m : moves)
                if (m.Size > best->Size)
                    best = &m;
            return best->Cell;
        }
        // The colour most tiles have is left to grow into one last big group: other moves first.
        Allowed.clear();
        for (const TCandidate &m : moves)
            if (m.Action || m.Type != tabu)
                Allowed.push_back(&m);
        if (Allowed.empty())
            return moves[size_t(rng->Below(int(moves.size())))].Cell;
        return Allowed[size_t(rng->Below(int(Allowed.size())))]->Cell;
    }

    const TBoardValue &Root;
    THintGame Game;
    TBoardValue Work;
    TRulesScratch Scratch;
    std::vector<const TCandidate *> Allowed;
};

THintResult ResultOf(const TSearch &search, const TPlayout &p, qint64 games)
{
    THintResult r;
    r.Found = !p.Line.empty();
    if (r.Found)
        r.Move = p.Line.front();
    r.Points = search.Points(p);
    r.Left = p.Left;
    r.Line = p.Line;
    r.Games = games;
    return r;
}

qint32 MostTilesColour(const TBoardValue &v)
{
    std::vector<int> counts;
    for (int c = 0; c < v.Columns(); ++c)
        for (int r = 0; r < v.Rows(); ++r) {
            const TCellCode &cell = v.At(c, r);
            if (cell.Empty() || cell.IsAction() || cell.Type < 0 || cell.Type > 4096)
                continue;
            if (size_t(cell.Type) >= counts.size())
                counts.resize(size_t(cell.Type) + 1, 0);
            ++counts[size_t(cell.Type)];
        }
    if (counts.empty())
        return -1;
    return qint32(std::max_element(counts.begin(), counts.end()) - counts.begin());
}

} // namespace

std::vector<THintCell> HintMoves(const TBoardValue &v, TRulesScratch &scratch)
{
    std::vector<THintCell> cells;
    for (const TCandidate &c : Candidates(v, scratch))
        cells.push_back(c.Cell);
    return cells;
}

THintResult LargestGroupLine(const TBoardValue &v, const THintGame &game)
{
    TSearch search(v, game);
    return ResultOf(search, search.Play({}, 0, nullptr, -1), 1);
}

THintResult FindHint(const TBoardValue &v, const THintGame &game, const THintLimits &limits,
                     const std::vector<THintCell> &earlierLine, const std::function<void(const THintResult &)> &answer)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(qMax<qint64>(0, limits.BudgetMs));
    auto cancelled = [&] { return limits.Cancel && limits.Cancel->load(std::memory_order_relaxed); };

    TSearch search(v, game);
    TRng rng{quint64(limits.Seed) * 0x9E3779B97F4A7C15ull + 1};
    const qint32 tabu = MostTilesColour(v);

    // The first answer at once: the earlier line played on (or a first play-out), cut short
    // only by a cancel, so there is always an answer.
    search.Stopped = cancelled;
    TPlayout best = search.Play(earlierLine, earlierLine.size(), &rng, tabu);
    if (!best.Valid && !cancelled())
        best = search.Play({}, 0, &rng, tabu);
    search.Stopped = [&] { return cancelled() || Clock::now() >= deadline; };
    int bestPoints = search.Points(best);
    qint64 games = 1;
    if (best.Line.empty() || cancelled())
        return ResultOf(search, best, games);
    if (answer)
        answer(ResultOf(search, best, games));

    while (!cancelled() && Clock::now() < deadline) {
        // Half the play-outs keep a random part of the best line and vary the rest; the others
        // start afresh, so the search does not settle on one opening.
        const size_t keep = rng.Below(2) == 0 ? size_t(rng.Below(int(best.Line.size()))) : 0;
        // Every fourth game plays the held-back colour too: it is a rule of thumb, and some
        // boards are cleared only against it.
        TPlayout p = search.Play(best.Line, keep, &rng, rng.Below(4) == 0 ? -1 : tabu);
        ++games;
        const int points = search.Points(p);
        if (p.Valid && points > bestPoints && !p.Line.empty()) {
            best = std::move(p);
            bestPoints = points;
            if (answer)
                answer(ResultOf(search, best, games));
        }
    }
    return ResultOf(search, best, games);
}

} // namespace plk
