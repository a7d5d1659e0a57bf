#pragma once
// What a file is, judged before the engine is let near it: missing, a
// folder, unreadable, an SQLite database, an Access database, or other.

#include <QString>

namespace ADODB {

enum class FileKind { Missing, Folder, Unreadable, SQLite, Access, Other };

FileKind ProbeFile(const QString& path);

// The device and inode numbers of a file, to notice that it was replaced.
// False where the platform has none or the file is gone.
bool FileIdentity(const QString& path, unsigned long long& device, unsigned long long& inode);

// The two journal files that stand beside a database while it is open.
QString WalPath(const QString& path);
QString ShmPath(const QString& path);

// A journal left read-only by a session on a read-only file would keep a
// writable file read-only: it is made writable again when the file is.
void MatchJournalsToFile(const QString& path);

}  // namespace ADODB
