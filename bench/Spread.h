#pragma once
// The middle and the spread of repeated measurements.

#include <vector>

struct Spread {
    double median = 0;
    double low = 0;         // the smallest
    double high = 0;        // the largest
    double q1 = 0, q3 = 0;  // the quartiles
};

Spread SpreadOf(std::vector<double> values);

// Measurements taken in pairs of runs: each side's, and their ratio within
// each pair.
struct PairedRuns {
    std::vector<double> first, second, ratio;
    void Add(double a, double b)
    {
        first.push_back(a);
        second.push_back(b);
        ratio.push_back(a / b);
    }
};
