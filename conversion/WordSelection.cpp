#include "WordSelection.h"

#include <QHash>
#include <QPair>
#include <QSet>

#include <algorithm>

namespace {

qint64& CountOf(WordSelection& selection, qint64 idType)
{
    return idType >= 1 && idType <= 3 ? selection.perType[static_cast<size_t>(idType - 1)] : selection.otherType;
}

}  // namespace

void WordSelection::DropAsDuplicate(const SelectedWord& word)
{
    --CountOf(*this, word.idType);
    ++duplicates;
}

WordSelection SelectWords(const std::vector<AccessRow>& rows)
{
    WordSelection selection;

    // The rows that may be kept, in order of their keys; those with no key
    // of their own come last, in the order they were read.
    struct Candidate {
        const AccessRow* row;
    };
    std::vector<Candidate> candidates;
    candidates.reserve(rows.size());
    QSet<qint64> keys;
    for (const AccessRow& row : rows) {
        if (row.mot.isEmpty()) {
            ++selection.withoutWord;
            continue;
        }
        if (!row.hasType) {
            ++selection.withoutType;
            continue;
        }
        candidates.push_back({&row});
    }
    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        if (a.row->hasId != b.row->hasId)
            return a.row->hasId;
        return a.row->hasId && a.row->id < b.row->id;
    });

    QSet<QPair<QString, qint64>> seen;
    std::vector<const AccessRow*> unkeyed;
    qint64 highest = 0;
    for (const Candidate& candidate : candidates) {
        const AccessRow& row = *candidate.row;
        const QPair<QString, qint64> word{row.mot, row.idType};
        if (seen.contains(word)) {
            ++selection.duplicates;
            continue;
        }
        seen.insert(word);
        ++CountOf(selection, row.idType);
        if (row.hasId && !keys.contains(row.id)) {
            keys.insert(row.id);
            highest = selection.words.empty() ? row.id : std::max(highest, row.id);
            selection.words.push_back({row.id, row.mot, row.idType, row.disponible});
        } else {
            unkeyed.push_back(&row);
        }
    }
    for (const AccessRow* row : unkeyed) {
        ++selection.renumbered;
        highest = std::max<qint64>(highest, 0) + 1;
        selection.words.push_back({highest, row->mot, row->idType, row->disponible});
    }
    return selection;
}
