#pragma once
// The word files the benchmarks run on: generated lists of a given size,
// or the starter list, laid out as the project creates its files (with an
// index that covers the draw) or as a bare table.

#include "NewWordFile.h"

#include <QString>

#include <string>
#include <vector>

enum class Layout {
    Indexed,    // the project's layout, with an index on (IDType, Disponible, Mot)
    TableOnly,  // the table alone, as a user's own file may be
};

const char* LayoutName(Layout layout);

// `perType` words of each type, with accents as French words have, so that
// both sides of a comparison convert real UTF-8.
std::vector<ListedWord> GeneratedWords(int perType);

// Makes `path` (which must not exist) with the words in that layout; ends
// the benchmark when it cannot.
void MakeWordFile(const QString& path, const std::vector<ListedWord>& words, Layout layout);

// Replaces `target` (and any journal beside it) with a copy of `source`,
// synced to disk with its folder: the syncs of the run that follows are
// then its own.
void CopyWordFile(const QString& source, const QString& target);

// Every row's key, type and flag, in order of key: what a batch left in
// the file.
std::string FlagsOf(const QString& path);
