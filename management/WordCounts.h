#pragma once
// Counting the words of each type, and emptying the list.

#include <QString>

#include <functional>
#include <optional>

struct WordCounts {
    qint32 noms = 0;
    qint32 adjectifs = 0;
    qint32 verbes = 0;
};

// The three counts, read before anything is shown; raises when any count
// fails, so that no caption is written from a partial reading.
WordCounts CountWords();

// "Noms  : 3", "Adjectifs  : 0", "Verbes  : 12"; a count that could not be
// read shows as "?" ("Noms  : ?").
QString NounsCaption(std::optional<qint32> count);
QString AdjectivesCaption(std::optional<qint32> count);
QString VerbsCaption(std::optional<qint32> count);

// After two confirmations, deletes every word, calls `showStats` and says
// that the list is empty. Returns whether the list was emptied.
bool EmptyWordList(const std::function<void()>& showStats);
