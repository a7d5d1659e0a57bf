#pragma once
// The file system steps of a conversion, each one whole or not at all:
// syncing a file or a folder to the disk, giving a file a second name
// without ever replacing another file, and putting a file in the place of
// another in one step.

#include "Files.h"

#include <QString>

namespace FileSteps {

// Writes the file's data, then the folder's list of names, to the disk.
bool SyncFile(const QString& path);
bool SyncFolder(const QString& folder);

using Platform::NameResult;

// Gives the file `from` the second name `to` (a hard link); never replaces
// a file at `to`. Unsupported where the file system has no such links.
NameResult AddName(const QString& from, const QString& to);

// Makes AddName answer Unsupported, as on a file system without hard links
// (FAT); for tests.
void RefuseHardLinks(bool refuse);

// Copies `from` to `to`, whole and synced, through a temporary file
// `through`: `to` appears only complete. Never replaces a file at `to`.
NameResult CopyWhole(const QString& from, const QString& to, const QString& through);

// The two files hold the same bytes.
bool SameBytes(const QString& a, const QString& b);

// Renames `from` to `to`, but only when no file is at `to`.
NameResult RenameNoReplace(const QString& from, const QString& to);

// Puts `from` in the place of `to` in one step: at every moment `to` names
// either the old file or the new one.
bool ReplaceInOneStep(const QString& from, const QString& to);

// Both names lead to the same file.
bool SameFile(const QString& a, const QString& b);

// The text of the last system error, in French, for a message.
QString LastSystemError();

}  // namespace FileSteps
