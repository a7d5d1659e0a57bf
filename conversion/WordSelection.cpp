/*
 * Turns the rows read from an Access table into the words to write, each with a key of its own,
 * and counts what is left out. Texts are cleaned first, rows without a word or type dropped, and
 * the rest ordered by key, so that the first of equal words has the lowest usable key. Rows whose
 * key cannot serve wait until the others are placed, then fill the gaps.
 */
#include "WordSelection.h"

#include "WordCharacters.h"

#include <QHash>
#include <QPair>
#include <QSet>

#include <algorithm>

namespace {

// A reference, so that counting in and taking back share one mapping: type 3 gives perType[2],
// type 0 or 7 gives otherType.
qint64& CountOf(WordSelection& selection, qint64 idType)
{
    return idType >= 1 && idType <= 3 ? selection.perType[static_cast<size_t>(idType - 1)] : selection.otherType;
}

}  // namespace

// Corrects the counts only; the caller erases the word from `words` itself.
void WordSelection::DropAsDuplicate(const SelectedWord& word)
{
    --CountOf(*this, word.idType);
    ++duplicates;
}

WordSelection SelectWords(std::vector<AccessRow> rows, qint64 highestKey)
{
    WordSelection selection;
    const auto keyFits = [highestKey](const AccessRow& row) {
        return row.hasId && row.id >= 1 && row.id <= highestKey;
    };

    // The rows that may be kept, in order of their keys; those with no key
    // that fits come last, in the order they were read.
    std::vector<const AccessRow*> candidates;
    candidates.reserve(rows.size());
    for (AccessRow& row : rows) {
        bool changed = false;
        // Before the tests below, so that a text emptied by cleaning counts as without a word.
        row.mot = WordText(row.mot, &changed);
        selection.cleaned += changed ? 1 : 0;
    }
    for (const AccessRow& row : rows) {
        if (row.mot.isEmpty()) {
            ++selection.withoutWord;
            continue;
        }
        if (!row.hasType) {
            ++selection.withoutType;
            continue;
        }
        // Points into `rows`, which must not grow or shrink from here on.
        candidates.push_back(&row);
    }
    std::stable_sort(candidates.begin(), candidates.end(), [&keyFits](const AccessRow* a, const AccessRow* b) {
        const bool aFits = keyFits(*a), bFits = keyFits(*b);
        if (aFits != bFits)
            return aFits;
        return aFits && a->id < b->id;
    });

    QSet<QPair<QString, qint64>> seen;
    seen.reserve(static_cast<qsizetype>(candidates.size()));
    std::vector<const AccessRow*> unkeyed;
    qint64 lastKey = 0;
    for (const AccessRow* candidate : candidates) {
        const AccessRow& row = *candidate;
        const QPair<QString, qint64> word{row.mot, row.idType};
        if (seen.contains(word)) {
            ++selection.duplicates;
            continue;
        }
        seen.insert(word);
        ++CountOf(selection, row.idType);
        // In order of their keys: a key already taken is the last one kept.
        if (keyFits(row) && row.id != lastKey) {
            lastKey = row.id;
            selection.words.push_back({row.id, row.mot, row.idType, row.disponible});
        } else {
            unkeyed.push_back(&row);
        }
    }

    // The lowest free keys, found between the keys kept (which are sorted).
    const size_t keyed = selection.words.size();
    size_t next = 0;
    qint64 key = 0;
    for (const AccessRow* row : unkeyed) {
        // With keys 1, 2 and 4 kept, the first row here gets 3 and the second 5.
        ++key;
        while (next < keyed && selection.words[next].id <= key) {
            if (selection.words[next].id == key)
                ++key;
            ++next;
        }
        // Only `words` is emptied; the counts stay as far as they got.
        if (key > highestKey) {
            selection.fits = false;
            selection.words.clear();
            return selection;
        }
        ++selection.renumbered;
        selection.words.push_back({key, row->mot, row->idType, row->disponible});
    }
    if (!unkeyed.empty())
        std::stable_sort(selection.words.begin(), selection.words.end(),
                         [](const SelectedWord& a, const SelectedWord& b) { return a.id < b.id; });
    return selection;
}
