#include "PositionTree.h"

PositionTree::PositionTree(size_t size) : size_(size), left_(size), sum_(size + 1), in_(size, 1)
{
    // All in: each node counts the places it covers.
    for (size_t i = 1; i <= size; ++i)
        sum_[i] = static_cast<unsigned>(i & (~i + 1));
    topStep_ = 1;
    while (topStep_ * 2 <= size)
        topStep_ *= 2;
    if (size == 0)
        topStep_ = 0;
}

bool PositionTree::TakeOut(size_t place)
{
    if (!in_[place])
        return false;
    in_[place] = 0;
    --left_;
    for (size_t i = place + 1; i <= size_; i += i & (~i + 1))
        --sum_[i];
    return true;
}

size_t PositionTree::PlaceOf(size_t k) const
{
    // The longest run of places from the start that holds at most k items:
    // the item sought is the one right after it.
    size_t end = 0;
    size_t before = k;
    for (size_t step = topStep_; step > 0; step /= 2) {
        const size_t next = end + step;
        if (next <= size_ && sum_[next] <= before) {
            end = next;
            before -= sum_[next];
        }
    }
    return end;
}

size_t PositionTree::InBefore(size_t place) const
{
    size_t count = 0;
    for (size_t i = place; i > 0; i -= i & (~i + 1))
        count += sum_[i];
    return count;
}
