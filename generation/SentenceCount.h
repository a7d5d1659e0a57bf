#pragma once
// Reading the number of sentences wanted from the text the user typed.

#include <QString>

#include <stdexcept>

// The largest count that gives its sentences: the loop counter is 16 bits
// wide and must step once past the count.
constexpr int kLargestSentenceCount = 32766;
// The smallest count read: the least 16-bit value. A count of 0 or less
// gives no sentence.
constexpr int kSmallestSentenceCount = -32768;

// A count text that is not a number, or whose value is out of range.
class CountTextError : public std::runtime_error {
public:
    CountTextError();
    // What the user is told.
    static QString UserText();
};

// The count: the number in the user's regional notation, or in the plain
// notation with a '.', spaces around it allowed, rounded down toward minus
// infinity. Raises CountTextError when the text is no number or the
// rounded value lies outside kSmallestSentenceCount .. kLargestSentenceCount.
qint16 ReadSentenceCount(const QString& countText);
