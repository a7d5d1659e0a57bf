#pragma once
// Creating a new word file: the table, its indexes and a list of words,
// read from a list file. Used by the starter list's builder, the word-list
// tool, the tests and the benchmarks; the program itself never makes a
// word file from a list.

#include <QString>

#include <functional>
#include <vector>

struct ListedWord {
    qint16 type = 0;
    QString word;
};

// Hands each line of a UTF-8 list file to `take`, but empty lines and
// comment lines (starting with '#'). `take` returns the empty text for a
// line it takes, else what the line should have been; the reading stops
// there, with the line's place in the error.
bool ReadListLines(const QString& path, const std::function<QString(const QString& line)>& take, QString* error);

// The type named by a user, in a list file or on a command line alike: 1,
// 2, 3, or its name (nom, adjectif, verbe, in any case, or their plural);
// 0 for none of them.
qint16 TypeNamed(const QString& text);

// One line of a word list: "<type><TAB><word>", the type as TypeNamed
// reads it; a blank line or one starting with '#' holds no word. A line
// with a second tab has a field too many (ExtraField).
enum class ListLine { Blank, Word, Malformed, ExtraField };
ListLine ParseListLine(const QString& line, ListedWord& word);

// Reads "<type><TAB><word>" lines; '#' starts a comment line.
bool ReadWordList(const QString& path, std::vector<ListedWord>& words, QString* error);

// Creates the file with the table and the words, all or nothing: the file
// appears only once complete. Fails when the file already exists.
bool CreateWordFile(const QString& path, const std::vector<ListedWord>& words, QString* error);
