#pragma once
// Which rows of an Access word table go into the new word file, and with
// which key: the choice alone, with no file involved.

#include "AccessWords.h"
#include "WordTable.h"

#include <array>
#include <vector>

struct SelectedWord {
    qint64 id = 0;
    QString mot;
    qint64 idType = 0;
    bool disponible = true;
};

struct WordSelection {
    // By ID, ascending.
    std::vector<SelectedWord> words;
    // Words kept of the types 1, 2 and 3, and of any other type.
    std::array<qint64, 3> perType{};
    qint64 otherType = 0;
    // Rows left out: no word, no type that is a whole number, the same word
    // with the same type as a row with a lower ID.
    qint64 withoutWord = 0;
    qint64 withoutType = 0;
    qint64 duplicates = 0;
    // Rows kept under a new key, since theirs was missing, taken, or not a
    // whole number from 1 to kHighestKey.
    qint64 renumbered = 0;
    // False when there were more words to keep than keys: none is kept then.
    bool fits = true;
    // Words that held characters no word holds (WordText).
    qint64 cleaned = 0;

    qint64 Kept() const { return perType[0] + perType[1] + perType[2] + otherType; }
    // A word kept after all was found to be a duplicate by the file itself.
    void DropAsDuplicate(const SelectedWord& word);
};

// The highest key a word may have: the program reads keys as 32-bit
// signed integers.
inline constexpr qint64 kHighestKey = WordTable::kHighestKey;

// Keeps every row but those with an empty word or no type, and one row per
// word and type: the one with the lowest ID. Each word is first taken as a
// word can hold it (WordText); words are then compared exactly as
// stored. The ID of each row is kept when it is from 1 to `highestKey`; a
// row with no such ID, or with an ID already given to an earlier row, gets
// the lowest key of that range that no other word has. The rows are taken
// by value, so that the conversion hands over its own without a copy.
WordSelection SelectWords(std::vector<AccessRow> rows, qint64 highestKey = kHighestKey);
