#pragma once
// Creating a new word file: the table, its indexes and a list of words.
// Used by the starter-database tool, the tests and the benchmarks; the
// program itself never creates a file.

#include <QString>

#include <vector>

struct ListedWord {
    qint16 type = 0;
    QString word;
};

// Reads "<type><TAB><word>" lines; '#' starts a comment line.
bool ReadWordList(const QString& path, std::vector<ListedWord>& words, QString* error);

// Creates the file with the table and the words, all or nothing: the file
// appears only once complete. Fails when the file already exists.
bool CreateWordFile(const QString& path, const std::vector<ListedWord>& words, QString* error);
