#pragma once
// The grammar beside a word list: each noun's gender and each adjective's
// forms, to measure how often the sentences agree. The program itself
// knows no grammar.

#include <QHash>
#include <QString>

struct WordGrammar {
    // Noun -> "m", "f" or "mf" (either).
    QHash<QString, QString> nounGender;
    // Adjective as listed -> the gender of that form: "m", "f", or "mf"
    // when both genders read the same.
    QHash<QString, QString> adjectiveGender;
    // Adjective as listed -> its form in the other gender (only when the
    // genders differ).
    QHash<QString, QString> otherForm;
};

// Reads "<type><TAB><word><TAB><gender>[<TAB><other form>]" lines; '#'
// starts a comment line.
bool ReadWordGrammar(const QString& path, WordGrammar& grammar, QString* error);

// Whether the adjective, as listed, agrees with the noun.
bool Agrees(const WordGrammar& grammar, const QString& noun, const QString& adjective);

// Whether a sentence (noun, adjective, verb, noun, adjective, one space
// apart) has both of its noun-adjective pairs agreeing.
bool SentenceAgrees(const WordGrammar& grammar, const QString& sentence);
