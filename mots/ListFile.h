#pragma once
// A list file the user gives the word-list tool: one line per word,
// "<type><TAB><word>", blank lines and lines starting with '#' left aside.
// remplacer, ajouter and supprimer read it alike.

#include "NewWordFile.h"

#include <QString>
#include <QTextStream>

#include <vector>

struct ListFile {
    // Each word as the word entry stores it (as a word can hold it, spaces at
    // both ends taken away, a capital first letter, the rest in small
    // letters), each word of a type once, in the order of the list.
    std::vector<ListedWord> words;
    // Lines whose word, with its type, came earlier in the list.
    int repeated = 0;
    // Words that held characters no word holds, taken out (WordText).
    int cleaned = 0;
};

// How the list at `source` is named to the user: the file's name, or
// "l'entrée standard" for "-".
QString ListName(const QString& source);

// Reads the list at `source`, or from `in` for "-". The empty text when it
// was read; else why not, in French, naming the file and the line.
QString ReadListFile(const QString& source, QTextStream& in, ListFile& list);
