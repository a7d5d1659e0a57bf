#pragma once
// Whether a batch that reached the text box is what the word list allows.

#include "NewWordFile.h"

#include <QString>

#include <vector>

// `text` holds the sentences joined by LF. Empty when the batch is sound:
// `sentences` lines, each of five places one space apart holding a noun, an
// adjective, a verb, a noun and an adjective of the list, no word twice, and
// a place empty only once its type has run out. Otherwise what is wrong.
QString CheckBatch(const QString& text, int sentences, const std::vector<ListedWord>& words);
