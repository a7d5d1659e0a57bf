#pragma once
// The file steps of a conversion that the platform layer does not give as
// they are: a second name for a file that tests can refuse, as a file
// system without hard links would, a whole copy that never replaces a
// file, and the two ways to tell that two names hold the same file.

#include "Files.h"

#include <QString>

namespace FileSteps {

// Gives the file `from` the second name `to` (a hard link); never replaces
// a file at `to`. Unsupported where the file system has no such links.
Platform::NameResult AddName(const QString& from, const QString& to);

// Makes AddName answer Unsupported, as on a file system without hard links
// (FAT); for tests.
void RefuseHardLinks(bool refuse);

// Copies `from` to `to`, whole and flushed, through a temporary file
// `through`: `to` appears only complete. Never replaces a file at `to`.
Platform::NameResult CopyWhole(const QString& from, const QString& to, const QString& through);

// The two files hold the same bytes.
bool SameBytes(const QString& a, const QString& b);

// Both names lead to the same file.
bool SameFile(const QString& a, const QString& b);

}  // namespace FileSteps
