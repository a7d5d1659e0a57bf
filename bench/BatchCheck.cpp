/*
 * Checks a batch in one pass over its text. The listed words are sorted into one set per type, the
 * text is split into lines and the lines into places, and each word is looked up in the set its
 * place calls for. The first fault found is returned at once; the count of filled places per type
 * is compared only after all lines have passed.
 */
#include "BatchCheck.h"

#include "WordTable.h"

#include <QSet>
#include <QStringList>

#include <algorithm>
#include <array>

QString CheckBatch(const QString& text, int sentences, const std::vector<ListedWord>& words)
{
    if (sentences <= 0)
        return text.isEmpty() ? QString() : QStringLiteral("text for no sentence");
    std::array<QSet<QString>, 4> listed;  // by type
    for (const ListedWord& word : words)
        if (word.type >= Nom && word.type <= Verbe)
            listed[static_cast<size_t>(word.type)].insert(word.word);

    // Splitting an empty text still gives one empty line, so an empty text for one sentence passes
    // this count and fails at the five places.
    const QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.size() != sentences)
        return QStringLiteral("%1 lines for %2 sentences").arg(lines.size()).arg(sentences);
    constexpr std::array<qint16, 5> places = {Nom, Adjectif, Verbe, Nom, Adjectif};
    std::array<QSet<QString>, 4> drawn;
    std::array<qsizetype, 4> filled = {0, 0, 0, 0};
    for (qsizetype l = 0; l < lines.size(); ++l) {
        // Empty parts are kept: "chat noir  chien " gives five fields, the third and fifth empty.
        const QStringList fields = lines[l].split(QLatin1Char(' '));
        if (fields.size() != 5)
            return QStringLiteral("line %1 has %2 places: %3").arg(l + 1).arg(fields.size()).arg(lines[l]);
        for (size_t p = 0; p < places.size(); ++p) {
            const QString& word = fields[static_cast<qsizetype>(p)];
            if (word.isEmpty())
                continue;
            const auto type = static_cast<size_t>(places[p]);
            if (!listed[type].contains(word))
                return QStringLiteral("line %1, place %2: %3 is no word of its type").arg(l + 1).arg(p + 1).arg(word);
            // The sets are per type, so one spelling may come once as a noun and once as an
            // adjective.
            if (drawn[type].contains(word))
                return QStringLiteral("line %1: %2 comes twice in the batch").arg(l + 1).arg(word);
            drawn[type].insert(word);
            ++filled[type];
        }
    }
    const qsizetype n = sentences;
    // With 3 sentences and 4 distinct listed nouns, 6 are wanted and exactly 4 must be placed.
    const std::array<qsizetype, 4> wanted = {0, 2 * n, 2 * n, n};
    for (size_t type = Nom; type <= Verbe; ++type)
        if (filled[type] != std::min(wanted[type], listed[type].size()))
            return QStringLiteral("%1 places of type %2 filled, %3 expected")
                .arg(filled[type])
                .arg(type)
                .arg(std::min(wanted[type], listed[type].size()));
    return QString();
}
