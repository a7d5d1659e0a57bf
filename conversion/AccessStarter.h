#pragma once
// A user's word file made from an Access starter file: its words are copied
// into a new file of the program's own kind; the starter is only read.

#include <QString>

// Makes `target`, which does not exist yet, from the Access file `starter`:
// written under a temporary name in the same folder, flushed, then given its
// name only if that is still free. True also when another process made
// `target` meanwhile. On failure nothing is left, and `error` says why.
bool StarterFromAccess(const QString& starter, const QString& target, QString* error);

// Lets the location rule convert Access starter files with the above.
void ConvertAccessStarters();
