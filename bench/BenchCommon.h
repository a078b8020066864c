#pragma once
// What the benchmarks that play share: the median of their samples, and the tiles a random
// player may click.

#include "engine/Stein.h"

#include <algorithm>
#include <vector>

namespace plk::bench {

inline double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// A click on it does something: it belongs to a group, or it is an action tile that acts alone.
inline bool Playable(const TStein *t)
{
    return t->UniNeighbours() > 0 || (t->IsAction() && t->ActionInfo().ActionType != atBonus);
}

} // namespace plk::bench
