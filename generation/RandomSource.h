#pragma once
// The program's random source: single-precision values spread evenly over
// [0, 1), never 1.

#include <QtGlobal>

#include <random>

class RandomSource {
public:
    // Seeds from the clock; the program does this once, at start.
    void SeedFromClock();
    // A known sequence, for tests.
    void Seed(quint32 seed);
    // The next value r, 0 <= r < 1, from 24 random bits.
    float Next();
    // The value that one raw output of the engine gives: its top 24 bits
    // spread over [0, 1); all of them set gives 1 - 2^-24, none gives 0.
    static float FromRawBits(quint32 raw);

private:
    std::mt19937 engine_{5489u};
};
