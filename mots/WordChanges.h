#pragma once
// What the word-list tool reads from a word file, and the words it adds to
// or takes out of one: straight on the file, with the engine, while no
// program has it open (but for reading, which another program's writing
// only delays).

#include "NewWordFile.h"

#include <QString>

#include <vector>

// The words of the file, in the order they were added (by ID), of one type
// or (for 0) of every type; each read in one statement, which sees one
// state of the file. False with why in `error`, in French.
bool ReadStoredWords(const QString& path, qint16 type, std::vector<ListedWord>& words, QString* error);

// A whole copy of the word file `source` as the new file `target`, every
// table and index as they are. On failure, `written` says whether the
// fault was in writing the copy (a full disk) rather than in reading.
bool CopyWordFile(const QString& source, const QString& target, QString* error, bool* written = nullptr);

struct WordChange {
    int changed = 0;    // words added, or words taken out
    int unchanged = 0;  // words already there (adding), or not there (taking out)
    QString noKeyFor;   // adding: the word for which no key was free (nothing is then added)
};

// Adds each word with its type, unless the file holds it already (the same
// word as the word entry would store it, with that type), all in one
// transaction.
bool AddStoredWords(const QString& path, const std::vector<ListedWord>& words, WordChange& change, QString* error);

// Takes each word with its type out of the file, whatever the case and the
// spaces it was stored with, all in one transaction.
bool RemoveStoredWords(const QString& path, const std::vector<ListedWord>& words, WordChange& change, QString* error);
