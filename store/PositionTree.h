#pragma once
// The places of a sequence from which items are taken out one by one: the
// place of the k-th item still in, and how many are still in before a
// place, each found in a number of steps that grows with the logarithm of
// the length (a Fenwick tree over the places), so that taking an item out
// never moves the others.

#include <cstddef>
#include <vector>

class PositionTree {
public:
    // Every one of `size` places holds an item.
    explicit PositionTree(size_t size = 0);

    // Items still in.
    size_t Left() const { return left_; }
    // Takes the item at `place` out; false when it was out already.
    bool TakeOut(size_t place);
    // The place of the item that is `k`-th (from 0) among those still in;
    // `k` must be below Left().
    size_t PlaceOf(size_t k) const;
    // Items still in at the places before `place`.
    size_t InBefore(size_t place) const;

private:
    size_t size_ = 0;
    size_t left_ = 0;
    size_t topStep_ = 0;         // the largest power of two not above size_
    std::vector<unsigned> sum_;  // 1-based: sum_[i] counts the items in the places (i - lowbit(i), i]
    std::vector<unsigned char> in_;
};
