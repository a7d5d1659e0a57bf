/*
 * Keeps in each tree node the number of places still in below it, so finding and removing a place
 * take one step per level.
 */
#include "PlacesLeft.h"

PlacesLeft::PlacesLeft(size_t size)
{
    if (size == 0)
        return;
    leaves_ = 1;
    while (leaves_ < size)
        leaves_ *= 2;
    count_.assign(2 * leaves_, 0);
    for (size_t place = 0; place < size; ++place)
        count_[leaves_ + place] = 1;
    for (size_t node = leaves_ - 1; node >= 1; --node)
        count_[node] = count_[2 * node] + count_[2 * node + 1];
}

// For size 3 the leaves hold 1, 1, 1, 0. With k = 2 the left half holds 2, so k becomes 0 and the
// search goes right, ending at place 2. k must be below Left().
size_t PlacesLeft::PlaceOf(size_t k) const
{
    size_t node = 1;
    while (node < leaves_) {
        if (k < count_[2 * node]) {
            node = 2 * node;
        } else {
            k -= count_[2 * node];
            node = 2 * node + 1;
        }
    }
    return node - leaves_;
}

void PlacesLeft::TakeOut(size_t place)
{
    for (size_t node = leaves_ + place; node >= 1; node /= 2)
        --count_[node];
}
