#include "RandomSource.h"

#include <chrono>

void RandomSource::SeedFromClock()
{
    const auto ticks = std::chrono::system_clock::now().time_since_epoch().count()
        ^ std::chrono::steady_clock::now().time_since_epoch().count();
    std::seed_seq seq{static_cast<quint32>(ticks), static_cast<quint32>(static_cast<quint64>(ticks) >> 32)};
    engine_.seed(seq);
}

void RandomSource::Seed(quint32 seed) { engine_.seed(seed); }

float RandomSource::Next() { return FromRawBits(static_cast<quint32>(engine_())); }

float RandomSource::FromRawBits(quint32 raw)
{
    // 24 bits fill a float's mantissa exactly: the largest value is
    // 1 - 2^-24, and no rounding can reach 1.
    const quint32 bits = raw >> 8;
    return static_cast<float>(bits) * (1.0f / 16777216.0f);
}
