#pragma once
// The engine's one random generator: a 32-bit linear congruential generator. Deals must be
// reproducible from a seed, so the exact sequence matters.

#include <QtGlobal>

namespace plk {

struct TRandom {
    quint32 Seed = 0;

    // 0..n-1, taken from the upper half of the product; 0 for n = 0 and n = 1. n is taken as an
    // unsigned 32-bit range, so a negative n gives a wide range whose result may read negative.
    qint32 Random(qint32 n)
    {
        Seed = Seed * 134775813u + 1u;
        return qint32(quint32((quint64(Seed) * quint32(n)) >> 32));
    }
};

} // namespace plk
