#pragma once
// The floor's own record of which places of a type's rows are still to be
// drawn: a counting tree over the places, a power of two wide, searched
// from its root. It is written apart from the program's PositionTree on
// purpose, so that the floor checks the program's draws instead of
// sharing their faults.

#include <cstddef>
#include <vector>

class PlacesLeft {
public:
    explicit PlacesLeft(size_t size = 0);

    size_t Left() const { return count_.empty() ? 0 : count_[1]; }
    // The place of the item that is `k`-th (from 0) among those still in.
    size_t PlaceOf(size_t k) const;
    // Takes the item at `place` out; it must still be in.
    void TakeOut(size_t place);

private:
    size_t leaves_ = 0;            // a power of two, at least the size
    std::vector<unsigned> count_;  // 1-based heap: node i covers 2i and 2i + 1
};
