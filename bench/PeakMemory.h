#pragma once
// The peak memory of the program after its largest batch, with the rows
// kept in the transaction and without, each measured in a process of its
// own so that neither inherits the other's peak.

#include <QString>

class QTemporaryDir;

// The batch the comparison runs: 3 × 30,000 words, this many sentences.
constexpr int kMemoryWordsPerType = 30000;
constexpr int kMemorySentences = 32766;

// In the child: the whole Click of Générer over the word file in `folder`,
// then the peak resident size in kB on the standard output. Returns the
// exit code.
int PeakMemoryOfWindowBatch(const QString& folder, int sentences, bool keeping);

// In the parent: runs `self` as the child, both ways, in alternating
// order, and prints the medians and their ratio. Returns the exit code.
int CompareMemory(const QString& self, const QTemporaryDir& root);
