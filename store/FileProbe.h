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

// The device and inode numbers of a file, to notice that it was replaced.
// False where the platform has none or the file is gone.
bool FileIdentity(const QString& path, unsigned long long& device, unsigned long long& inode);

// The file's identity, with when it was last written (in nanoseconds) and
// its size: what changes whenever anything writes it. Zero where the
// platform does not tell.
struct FileStamp {
    unsigned long long device = 0;
    unsigned long long inode = 0;
    long long modifiedNs = 0;
    long long size = 0;
};
bool StampOf(const QString& path, FileStamp& stamp);

// Whether this process may create and rename files in the folder; when it
// may not, errno tells why.
bool FolderWritable(const QString& folder);

}  // namespace ADODB
