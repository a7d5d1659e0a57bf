#pragma once
// The word draw and the sentence batch, owned by the main window.

#include "BatchProgress.h"
#include "RandomSource.h"

#include <QString>

#include <string>

// What a batch that ran to its end made: how many sentences, and how many
// of them have all five words.
struct BatchTally {
    qint32 made = 0;
    qint32 complete = 0;
};

class SentenceGenerator {
public:
    RandomSource& Random() { return random_; }

    // A whole number from Low to High, both included; Low when High is
    // Low - 1.
    qint32 Rand(qint32 Low, qint32 High);

    // Marks every word available.
    void ResetAvailability();
    // A random available word of the type, marked used; the empty text when
    // the type has none left.
    QString PickWord(qint16 wordType);
    // Noun, adjective, verb, noun, adjective, one space apart.
    QString MakeSentence();
    // The batch: the sentences joined by CR LF. Every word is made available
    // first, whatever the count; a count text that cannot be used raises
    // CountTextError after that and before any sentence is made. `progress`,
    // when given, hears of each sentence made; when it returns false the
    // batch stops and raises BatchCancelled.
    QString GenerateSentences(const QString& countText, const BatchProgress& progress = {});

    // The last batch that ran to its end.
    const BatchTally& LastBatch() const { return lastBatch_; }

private:
    // The draw of PickWord: the word, in UTF-8, in place of `word`.
    void DrawWord(qint16 wordType, std::string& word);
    // MakeSentence in UTF-8, written at the end of `text`; whether every
    // draw found a word. The batch's text is decoded once, at its end.
    bool AppendSentence(std::string& text);

    RandomSource random_;
    BatchTally lastBatch_;
    // The words of the sentence being made, kept from one sentence to the
    // next so that their room is found once.
    std::string words_[5];
};
