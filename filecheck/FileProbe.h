#pragma once
// What a file is, judged before the engine is let near it: missing, a
// folder, a pipe or device, unreadable, an SQLite database, an Access
// database, or other.

#include <QString>

namespace ADODB {

enum class FileKind { Missing, Folder, Special, Unreadable, SQLite, Access, Other };

// Never blocks: the kind of file is known before it is opened, and it is
// opened without waiting for a writer.
FileKind ProbeFile(const QString& path);

}  // namespace ADODB
