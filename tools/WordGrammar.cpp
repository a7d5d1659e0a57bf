/*
 * Loads the genders of nouns and adjectives from a tab-separated list, then uses them to judge
 * whether word pairs agree. ReadWordGrammar fills the lookups that Agrees consults, and
 * SentenceAgrees applies Agrees to both pairs of a five-word sentence.
 */
#include "WordGrammar.h"

#include "NewWordFile.h"

#include <QStringList>

bool ReadWordGrammar(const QString& path, WordGrammar& grammar, QString* error)
{
    return ReadListLines(
        path,
        [&grammar](const QString& line) {
            const QStringList columns = line.split(QLatin1Char('\t'));
            const QString type = columns.value(0);
            const QString gender = columns.value(2);
            const bool either = gender == QLatin1String("mf");
            const bool genderKnown = either || gender == QLatin1String("m") || gender == QLatin1String("f");
            const bool noun = type == QLatin1String("1") && columns.size() == 3;
            // A noun has three columns, such as 1, maison, f. An adjective has a fourth for its
            // other form, as in 2, grand, m, grande, unless it is mf, which takes three.
            const bool adjective = type == QLatin1String("2") && columns.size() == (either ? 3 : 4);
            if (!genderKnown || (!noun && !adjective) || columns.value(1).isEmpty())
                return QStringLiteral("<1|2><TAB><word><TAB><m|f|mf>[<TAB><other form>]");
            if (noun) {
                grammar.nounGender.insert(columns[1], gender);
            } else {
                grammar.adjectiveGender.insert(columns[1], gender);
                if (!either)
                    grammar.otherForm.insert(columns[1], columns[3]);
            }
            return QString();
        },
        error);
}

bool Agrees(const WordGrammar& grammar, const QString& noun, const QString& adjective)
{
    const QString nounGender = grammar.nounGender.value(noun);
    const QString adjectiveGender = grammar.adjectiveGender.value(adjective);
    // A word absent from the grammar has an empty gender and agrees with nothing, not even with
    // mf.
    if (nounGender.isEmpty() || adjectiveGender.isEmpty())
        return false;
    return adjectiveGender == QLatin1String("mf") || nounGender == QLatin1String("mf") || adjectiveGender == nounGender;
}

bool SentenceAgrees(const WordGrammar& grammar, const QString& sentence)
{
    const QStringList words = sentence.split(QLatin1Char(' '));
    // The size test comes first to keep the indexes in range. The middle word is not checked, and
    // a doubled space adds an empty item that counts as a word.
    return words.size() == 5 && Agrees(grammar, words[0], words[1]) && Agrees(grammar, words[3], words[4]);
}
