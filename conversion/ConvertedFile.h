#pragma once
// Writing the selected words into a new word file of the program's own
// kind: its usual table and indexes, the words with their keys, the whole
// in one transaction with a rollback journal, flushed to the disk.

#include "WordSelection.h"

#include <QString>

enum class WriteOutcome { Written, FolderNotWritable, DiskFull, Failed };

struct WriteResult {
    WriteOutcome outcome = WriteOutcome::Failed;
    QString detail;  // the engine's or the system's own words, on failure
};

// Creates the file at `path`, where no file may be yet. On failure nothing
// is left at `path` nor beside it. A word that the file's own unique index
// refuses is dropped from `selection` as a duplicate.
WriteResult WriteConvertedFile(const QString& path, WordSelection& selection);

// Removes the file and the journal the engine may have left beside it.
void RemoveWithJournal(const QString& path);
