#pragma once
// Putting a file in place so that a kill at any moment leaves either no file
// or the whole file under its name: it is written under a temporary name in
// the same folder, flushed, renamed, and the folder flushed.

#include <QString>

// A free temporary name in the folder of `target`, for a file about to be
// built there. Nothing is created. Where names there cannot be asked about
// (the folder is a file, or may not be searched), a name whose creation
// then fails and tells why.
QString TemporaryNameBeside(const QString& target);

// Copies `source` to `target`, which must not exist yet. When another
// process makes `target` in the meantime, its file is kept and this counts
// as done; `placed`, when given, says whether the copy is the file now
// under `target`.
bool CopyIntoPlace(const QString& source, const QString& target, QString* error, bool* placed = nullptr);

// Flushes the finished file `built` and renames it to `target`, replacing a
// file of that name in one step, then flushes the folder.
bool MoveIntoPlace(const QString& built, const QString& target, QString* error);

// Makes `name` a second name of the file `existing` (or, where the file
// system has no such names, a flushed copy). Fails when `name` exists.
bool KeepUnderSecondName(const QString& existing, const QString& name, QString* error);
