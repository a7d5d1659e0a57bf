#pragma once
// Adding one typed word to the list under its type.

#include "WordCharacters.h"

#include <QString>

// NoFreeKey: every key a word may have is taken; nothing was stored.
enum class AddOutcome { Empty, Added, AlreadyPresent, NoFreeKey };

struct AddResult {
    AddOutcome outcome = AddOutcome::Empty;
    QString word;  // the normalised word; empty for Empty
};

// Spaces (only the space character) removed at both ends, the first
// character in upper case and the rest in lower case.
QString NormaliseWord(const QString& text);

// Whether the list holds this word with this type.
bool WordExists(const QString& word, qint16 wordType);

// Normalises, refuses a text of nothing but spaces, and adds the word when
// it is not yet stored with this type.
AddResult AddWord(const QString& typedText, qint16 wordType);

// Why a word could not be added when every key is taken.
QString NoFreeKeyText();

// The status text for an addition that stored or found its word.
QString StatusText(const AddResult& result);
